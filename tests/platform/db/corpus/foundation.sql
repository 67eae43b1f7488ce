-- @ TTvConfigInfo.GetConnectString: ConnectLib lookup of the connection string
SELECT ConnString, UseInitial FROM ConnectLib (readuncommitted) WHERE ProgramID = 'OFFENSE'
-- @ TTvConfigInfo.GetHelpPath: ConnectLib lookup of the help file
SELECT HelpFile, UseInitial FROM ConnectLib (readuncommitted) WHERE ProgramID = 'CFG'
-- @ TTvConfigInfo.GetLogPath: ConnectLib lookup of the log file
SELECT LogFile, UseInitial FROM ConnectLib (readuncommitted) WHERE ProgramID = 'O''NEIL'
-- @ TTvConfigInfo.GetProgramList
SELECT ProgramID FROM ConnectLib (readuncommitted) ORDER BY ProgramID
-- @ TTvMSQuery.InternalEdit: take the record lock (lock table)
CREATE TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Offense.0{8qLdYQlDxm4ZHMU9g|tl](  DatabaseName VARCHAR(30),  TableName    VARCHAR(100),  UniqueKey    VARCHAR(22),  ComputerName VARCHAR(30),  UserName     VARCHAR(30),  ProgramName  VARCHAR(30),  TimeLocked   DateTime)
-- @ TTvMSQuery.InternalEdit: take the record lock (holder row)
INSERT INTO [tempdb].[dbo].[##LOCK-OFFENSE.Offense.0{8qLdYQlDxm4ZHMU9g|tl]  (DatabaseName, TableName, UniqueKey, ComputerName, UserName, ProgramName, TimeLocked) VALUES   ('OFFENSE', 'Offense', '0{8qLdYQlDxm4ZHMU9g|tl', 'WS-RECORDS01', 'jo''brien', 'Offense.exe', '12/10/2026 8:40:00 AM')
-- @ TTvMSQuery.InternalEdit: read the lock holder for the lock error
SELECT * FROM [tempdb].[dbo].[##LOCK-OFFENSE.Offense.0{8qLdYQlDxm4ZHMU9g|tl]
-- @ TTvMSQuery.InternalPost: release the record lock
DROP TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Offense.0{8qLdYQlDxm4ZHMU9g|tl]
-- @ TTvMSTable.InternalDelete: take the record lock of a child row (lock table)
CREATE TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Off_Per.3zz0000000000000000000](  DatabaseName VARCHAR(30),  TableName    VARCHAR(100),  UniqueKey    VARCHAR(22),  ComputerName VARCHAR(30),  UserName     VARCHAR(30),  ProgramName  VARCHAR(30),  TimeLocked   DateTime)
-- @ TTvMSTable.InternalDelete: release the record lock of a child row
DROP TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Off_Per.3zz0000000000000000000]
-- @ WriteTransLog: empty log dataset opened with the condition 1 = 2
SELECT * FROM Off_Log WHERE 1 = 2
-- @ WriteTransLogByInsert
INSERT Off_Log(KEY1, KEY2, KEY3, EVENT_DATE, EVENT_TIME, EVENT_STAMP, EVENT, EVENT_TABLE, USER_ID, USER_KEY, NOTE1, NOTE2, NOTE3, UNIQUEKEY) VALUES (:KEY1, :KEY2, :KEY3, :EVENT_DATE, :EVENT_TIME, :EVENT_STAMP, :EVENT, :EVENT_TABLE, :USER_ID, :USER_KEY, :NOTE1, :NOTE2, :NOTE3, :UNIQUEKEY)
-- @ DatabaseExists
select count(*) from sys.databases where name = :DBName
-- @ TTvMSSearchQuery.SetTableName: statement of a table query
SELECT *
FROM Offense
-- @ TTvMSSearchQuery.SetIndexName: ORDER BY of a descending index
SELECT *
FROM Offense
ORDER BY REP_DATE DESC,OFFENSENO DESC
-- @ TdtmMastCfg.tblCFGAGNCY: table dataset
SELECT * FROM CFGAGNCY ORDER BY "PRIMARY", ORG_ABBREV
-- @ TdtmMastCfg.tblCFGUNIT: table dataset
SELECT * FROM CFGUNIT ORDER BY ORG_ABBREV, ORG_UNIT, GEO_PRIMARY_AREA
-- @ TdtmMastCfg.tblCFGSTATE: table dataset
SELECT * FROM CFGSTATE ORDER BY CODE
-- @ TdtmMastCfg.tblCFGHAIR: table dataset
SELECT * FROM CFGHAIR ORDER BY CODE
-- @ TdtmMastCfg.tblCFGEYES: table dataset
SELECT * FROM CFGEYES ORDER BY CODE
-- @ TdtmMastCfg.tblCfgStates: table dataset
SELECT * FROM CFGSTATES ORDER BY State
-- @ TdtmMastCfg.tblVehClr: table dataset
SELECT * FROM VEHCLR ORDER BY DESCRIPT
-- @ TdtmMastCfg.tblNCICCode: table dataset
SELECT * FROM NCICCODE ORDER BY DESCRIPT
-- @ TdtmMastCfg.tblVehStyle: table dataset
SELECT * FROM VEHSTYLE ORDER BY BODYSTYLE
-- @ TdtmMastCfg.tblCfgChoices: table dataset
SELECT * FROM CfgChoices ORDER BY GroupID, Priority, LongDescr
-- @ TdtmMastCfg.tblNextNumber: table dataset
SELECT * FROM CfgNextNumber ORDER BY TYPE
-- @ TdtmMastCfg.tblCADGEO: table dataset on the CAD connection
SELECT * FROM CADGEO ORDER BY STREET
-- @ TdtmMastCfg.tblEmpMast: table dataset
SELECT * FROM EMPMAST ORDER BY CALLNO
-- @ TdtmMastCfg.tblPAGE_GTW: table dataset
SELECT * FROM PAGE_GTW ORDER BY GATEWAY
-- @ TdtmMastCfg.tblCFG_PGEO: table dataset
SELECT * FROM CFG_PGEO ORDER BY GEO_PRIMARY_AREA
-- @ TdtmMastCfg.tblCFGRANK: table dataset
SELECT * FROM CFGRANK ORDER BY RANK
-- @ TdtmMastCfg.tblCFGPUNIT: table dataset
SELECT * FROM CFGPUNIT ORDER BY UNITPOS
-- @ TdtmMastCfg.tblCFGPOSIT: table dataset
SELECT * FROM CFGPOSIT ORDER BY POSITION
-- @ TdtmMastCfg.tblCfgTerminateReason: table dataset
SELECT * FROM CfgTerminateReason ORDER BY Description
-- @ TdtmMastCfg.tblCfgEmpMastHistType: table dataset
SELECT * FROM CfgEmpMastHistType ORDER BY Description
-- @ TdtmMastCfg.tblCFGRACE_FBI: table dataset
SELECT * FROM CFGRACE_FBI ORDER BY FBI_RACECODE
-- @ TdtmMastCfg.tblCFGHAIR_FBI: table dataset
SELECT * FROM CFGHAIR_FBI ORDER BY FBI_HAIRCODE
-- @ TdtmMastCfg.tblCFGEYES_FBI: table dataset
SELECT * FROM CFGEYES_FBI ORDER BY FBI_EYESCODE
-- @ TdtmMastCfg.tblGANGCFG: table dataset
SELECT * FROM GANGCFG ORDER BY NAME
-- @ TdtmMastCfg.tblCfgApp: table dataset
SELECT * FROM CfgAGNCYAPP ORDER BY Description, Type
-- @ TdtmMastCfg.tblCFGDivisions: table dataset
SELECT * FROM CFGDIVISIONS ORDER BY Division
-- @ TdtmMastCfg.tblCFG_EMPMAST_ID_TYPE: table dataset
SELECT * FROM dbo.CFG_EMPMAST_ID_TYPE ORDER BY Description
-- @ TdtmMastCfg.tblCfgEmpMastHistFields: table dataset
SELECT * FROM CfgEmpMastHistFields ORDER BY TableName, FieldName
-- @ TdtmMastCfg.tblAREACODE: default area code at creation
SELECT * FROM AREACODE
-- @ TdtmMastCfg.tblCFG_CAD: geo-area level names
SELECT * FROM vwtv_CfgGeoAreaNames
-- @ TdtmMastCfg.qryEmpMast
SELECT UNIQUEKEY, NAME, CALLNO, UNIT, PERNO, HIDE, LNAME, FNAME, MNAME, AGENCY, TITLE, ISAPPARATUS FROM EMPMAST
ORDER BY CALLNO
-- @ TdtmMastCfg.tblCFGLOGO
SELECT L.* FROM CFGLOGO L LEFT JOIN CFGAGNCY A ON L.AGENCY = A.UNIQUEKEY WHERE A."PRIMARY" = 1
-- @ TdtmMastCfg.qryCFGLOGOList
SELECT * FROM CFGLOGO WHERE AGENCY = :CurrentAgency
-- @ TdtmMastCfg.qryCFGUnits: units with their use by employees (written from its description)
SELECT U.ORG_UNIT, U.GEO_PRIMARY_AREA, U.ORG_ABBREV, U.ARCHIVE, U.UNIQUEKEY,
  CASE WHEN EXISTS (SELECT * FROM EMPMAST.DBO.EMPMAST E (READUNCOMMITTED) WHERE E.HIDE = 0 AND E.AGENCY = U.ORG_ABBREV AND E.UNIT = U.ORG_UNIT) THEN 'In Use' ELSE '' END AS InUseByEmployee
FROM CFGUNIT U
-- @ TdtmMastCfg.qryProperty
SELECT UniqueKey, Description, Include, Vehicle, IncludePawnPurge, Firearm, LastModified, ModifiedBy FROM CFG..CfgPropertyType Property WHERE UniqueKey = :UniqueKey
-- @ TdtmMastCfg.qryCfgCourt
SELECT UniqueKey, CourtDesc, CourtCode, Include FROM CfgCourtTypes
-- @ TdtmMastCfg.qryCfgCaseRoles
SELECT * FROM CfgCaseRoles WHERE ChoiceID <> 111001 ORDER BY Include DESC, Priority, Description
-- @ TdtmMastCfg.qryOffSectionCfg: section settings (written from its description)
SELECT * FROM SharedINI WHERE VariableGroup = 'RMS_SectionCfg' ORDER BY VariableID
-- @ TdtmMastCfg.qrySharedIni
SELECT VariableValue FROM SHAREDINI WHERE VariableGroup = :VariableGroup AND VariableId = :VariableId
-- @ TdtmMastCfg.qryUpdateSharedIni
UPDATE SharedIni SET VariableGroup = :VariableGroup, VariableId = :VariableId, VariableValue = :VariableValue WHERE VariableGroup = :VariableGroup AND VariableId = :VariableId
-- @ TdtmMastCfg.qryInsertSharedIni
INSERT INTO SharedIni (VariableGroup, VariableId, VariableValue,UniqueKey) VALUES (:VariableGroup, :VariableId, :VariableValue, tvadmin.dbo.fntv_GetUniqueID(NEWID()))
-- @ TdtmMastCfg.tvsp_GetNextNum: tvsp_GetNextNumber call
{:RETURN_VALUE = CALL tvsp_GetNextNumber;1(:NumberType, :Agency, :ServerKey, :NextNumber)}
-- @ TdtmMastCfg.GetServerKey: by agency abbreviation
SELECT TOP 1 ServerKey FROM CfgAgncy WHERE Org_Abbrev = :AgencyAbbrev
-- @ TdtmMastCfg.GetServerKey: primary agency
SELECT TOP 1 ServerKey FROM CfgAgncy WHERE [Primary] = 1
-- @ TdtmMastCfg.PrimaryAgencyHasUCRSystem
SELECT COUNT(Agency.UniqueKey) FROM CfgAgncy Agency LEFT JOIN CfgAgencyUCRSystemMap MAP ON [MAP].FK_Agency = Agency.UNIQUEKEY LEFT JOIN CfgUCRSystem UCR ON UCR.UniqueKey = [MAP].FK_UCRSystem WHERE [PRIMARY] = 1 AND UCR.UniqueKey IS NOT NULL
-- @ TdtmMastCfg.GetEmployeeDivision: employee's division key
SELECT DIVISION FROM EMPMAST (READUNCOMMITTED) WHERE PERNO = :PERNO
-- @ TdtmMastCfg.GetEmployeeDivision: division name
SELECT DIVISION FROM CFGDivisions (READUNCOMMITTED) WHERE UNIQUEKEY = :DIVISIONFOREIGNKEY
-- @ TdtmSharedINI.qryGetVariableValue
Select [VariableGroup], [VariableId], [VariableValue], [UNIQUEKEY] from SharedINI where VariableGroup = :VariableGroup and VariableId = :VariableId
-- @ TdtmSharedINI.qryCountVariableId
Select Count(VariableId) as VariableCount from SharedINI where VariableGroup = :VariableGroup and VariableId = :VariableId
-- @ TdtmSharedINI.qryUpdateVariableValue
UPDATE SharedIni SET VariableGroup = :VariableGroup, VariableId = :VariableId, VariableValue = :VariableValue WHERE VariableGroup = :VariableGroup AND VariableId = :VariableId
-- @ TdtmSharedINI.qryInsertVariableValue
INSERT INTO SharedIni (VariableGroup, VariableId, VariableValue,UniqueKey) VALUES (:VariableGroup, :VariableId, :VariableValue, tvadmin.dbo.fntv_GetUniqueID(NEWID()))
