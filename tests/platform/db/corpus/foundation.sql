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
-- @ TdtmAccess.sqlUsers_SelectAll: user lookup by login name
SELECT /* 000042-000000 */ UserName, PerNo  FROM USERS (readuncommitted)
where USERNAME = 'JSMITH'
-- @ TdtmAccess.GetLoginName: sqlUsers_SelectAll by personnel number
SELECT /* 000042-000000 */ UserName, PerNo  FROM USERS (readuncommitted)
where PERNO = '00417'
-- @ TdtmAccess.sqlEmpMast_Select
SELECT PERNO, SSN, FNAME, MNAME, LNAME, UNIT, RANK, NAME, EMPID,BADGE_NUMBER FROM EMPMAST WHERE PERNO = :PerNo
-- @ TdtmAccess.qryFindEmployeeByUserName
SELECT Users.UserName, EmpMast.* FROM Users LEFT JOIN EmpMast ON (Users.PerNo = EmpMast.PerNo) WHERE UserName = :UserName
-- @ TdtmAccess.qryFindUserByWindowsUserName
SELECT * FROM Users WHERE WindowsUserName = :WindowsUserName
-- @ TdtmAccess.qryMaxFieldLength
SELECT COLUMNPROPERTY(OBJECT_ID('USERS'), :Field, 'PRECISION') AS LENGTH
-- @ TdtmAccess.qryCheckPassword
SELECT dbo.fntv_CheckPassword (:UserName, :Password) AS Valid
-- @ TdtmAccess.qryUpdatePassword: update and row count batch
UPDATE Users SET EncryptedPassword = dbo.fntv_EncryptPassword (:Password), PwdLastChanged = GETDATE(), PwdChangeNow = 0 WHERE UserName = :UserName

SELECT @@ROWCOUNT AS Successful
-- @ TdtmAccess.qryCfgAgncy
SELECT ORG_STATEA FROM CFGAGNCY WHERE ORG_ABBREV = :AGCY_ABBREVIATION
-- @ TdtmAccess.tvsp_Login
{:RETURN_VALUE = CALL tvsp_Login (:UserName, :Password, :PasswordExpired, :ErrorMessage, :PrimaryLogin, :ModuleName, :ModuleVersion, :LoginSessionKey)}
-- @ TdtmAccess.tvsp_Logout
{:RETURN_VALUE = CALL tvsp_Logout (:LoginSessionKey)}
-- @ TdtmAccess.tvsp_WriteLoginHistory
{:RETURN_VALUE = CALL tvsp_WriteLoginHistory (:UserName, :Success, :PrimaryLogin, :ModuleName, :ModuleVersion, :LoginSessionKey)}
-- @ TdtmAccess.tvsp_CheckPasswordStrength
{:RETURN_VALUE = CALL tvsp_CheckPasswordStrength (:UserName, :Password, :ErrorMessage)}
-- @ TdtmAccess.GetEmployeeNameByPerNo
SELECT TOP 1 [Name] FROM EmpMast WITH (NOLOCK) WHERE PerNo = :PerNo
-- @ TdtmAccess.GetTelephone
SELECT ISNULL((SELECT Office_No FROM EmpMast JOIN Users ON Users.PerNo = EmpMast.PerNo WHERE UserName = :UserName), '')
-- @ TdtmAccess.GetPrimaryAgency
SELECT ORG_ABBREV FROM CFGAGNCY WHERE [PRIMARY] = 1
-- @ TdtmAccess.GetAgencyNameFromAbrev: agency name (written from its description)
SELECT ORG FROM CFGAGNCY WHERE ORG_ABBREV = :AgencyAbbrev
-- @ TUserAccessHelper.GetLoginPerNo
SELECT TOP 1 PerNo FROM dbo.Users WHERE UserName = :UserName
-- @ TUserAccessHelper.GetAccessLevelByPerNo
SELECT TOP 1 [Level] FROM AccessV4 WHERE PerNo = :PerNo AND Suite = :Suite AND Module = :Module AND Section = :Section
-- @ TdtmAccess.qryHasOffenseAccess: HasOffenseAccess
SELECT Offense.dbo.fntv_PersonHasOffenseAccess (:OffenseNo, :PerNo) AS HasAccess
-- @ TdtmAccess.qryModules: UAMODULES query
SELECT * FROM UAMODULES
-- @ TdtmAccess.AddAccessLevel: look for the level definition (written from its description)
SELECT * FROM UAMODULES WHERE SUITE = 'RMS' AND MODULE = 'OFFENSE' AND SECTION = 'CIC' AND LEVEL = 'FA'
-- @ TdtmAccess.DeleteAccessLevel: level definition
DELETE FROM UAMODULES WHERE SUITE = 'RMS' AND MODULE = 'OFFENSE' AND SECTION = 'CIC' AND LEVEL = 'FA'
-- @ TdtmAccess.DeleteAccessLevel: grants of the level
 DELETE FROM ACCESSv4 WHERE SUITE = 'RMS' AND MODULE = 'OFFENSE' AND SECTION = 'CIC' AND LEVEL = 'FA'
-- @ TdtmAccess.AddUserAccess: grants of the user
SELECT SUITE, MODULE, SECTION, LEVEL, PERNO, UNIQUEKEY FROM ACCESSv4 WHERE SUITE = 'RMS' AND MODULE = 'OFFENSE' AND SECTION = 'CIC' AND PERNO = '00417'
-- @ TdtmAccess.qryAccessV4_SelectAll
SELECT * FROM ACCESSv4
-- @ TTvEditFlag.SetActive: insert the flag row
INSERT RMS..RMSEditFlags (UniqueKey, RecordType, RecordKey, UserPerNo, ComputerName, ProgramName, StartDateTime, ExclusiveLock) VALUES (:UniqueKey, :RecordType, :RecordKey, :UserPerNo, :ComputerName, :ProgramName, :StartDateTime, :ExclusiveLock)
-- @ TTvEditFlag.GetMatchingFlags
SELECT F.UniqueKey, F.RecordType, F.RecordKey, F.UserPerNo, UserFullName = E.[Name],   UserCallNo = E.[CallNo], F.ComputerName, F.ProgramName, F.StartDateTime, F.ExclusiveLock FROM RMS..RMSEditFlags F (readuncommitted)   LEFT JOIN EmpMast..EmpMast E (readuncommitted) ON E.PerNo = F.UserPerNo WHERE F.RecordType = :RecordType AND F.RecordKey = :RecordKey AND F.UniqueKey <> :ExcludeFlagKey ORDER BY F.StartDateTime
-- @ TfrmDisseminationLog.FormCreate: purposes
SELECT * FROM PrintPurpose WHERE Include = 1 ORDER BY ShortDesc
-- @ TfrmDisseminationLog.WriteDisseminationLog: switch
SELECT VariableValue FROM SharedIni WHERE VariableGroup = 'Printing' and VariableID = 'DisseminationLog'
-- @ TfrmDisseminationLog.WriteDisseminationLog: personnel number of the user
SELECT PerNo FROM Users WHERE UserName = 'JSMITH'
-- @ TfrmDisseminationLog.WriteDisseminationLog: entry with every value
INSERT INTO DisseminationLog([DateTime], [Module], [ReportNo], [PerNo], [Description], [PurposeID], [Entity], [Notes], [Cost], [UniqueKey]) VALUES(GetDate(), 'OFFENSE', 'SO26OFF000123', '00417', 'Offense Report', 3, 'State Attorney''s Office', 'Copy for court', 12.50, '0{8qLdYQlDxm4ZHMU9g|tl')
-- @ TfrmDisseminationLog.WriteDisseminationLog: entry with empty values
INSERT INTO DisseminationLog([DateTime], [Module], [ReportNo], [PerNo], [Description], [PurposeID], [Entity], [Notes], [Cost], [UniqueKey]) VALUES(GetDate(), 'OFFENSE', 'SO26OFF000123', '00417', 'Offense Report', null, null, null, null, '018qLdYQlDxm4ZHMU9gytl')
-- @ TfraSavedSearches.qrySavedSearches
SELECT UniqueKey, ProgramName, PerNo, SearchName, SearchState, SearchSummary FROM SavedSearches WHERE ProgramName = :ProgramName AND PerNo = :PerNo ORDER BY SearchName
-- @ TdtmCharges.tblFSS_AFIS
SELECT * FROM FSS_AFIS WHERE INACTIVE = 0 ORDER BY FSN,  ACL DESC
-- @ TdtmCharges.tblCfgUcrNibrsChoices
SELECT * FROM CfgUcrNibrsChoices ORDER BY Code;
-- @ TdtmCharges.tblFssUcrXref
SELECT F.*, C.Code UcrCode, C.Description UcrDescription, C.Code + ' - ' + C.Description UcrCodeDescr FROM FssUcrNibrsXref F LEFT JOIN CfgUcrNibrsChoices C ON (F.CodeID = C.CodeID) WHERE F.TypeID = 1 /* 1 = UCR */ AND F.ChargeNum = :ChargeNum ORDER BY F.ChargeNum;
-- @ TdtmCharges.tblFssNibrsXref
SELECT F.*, C.Code NibrsCode, C.Description NibrsDescription, C.Code + ' - ' + C.Description NibrsCodeDescr FROM FssUcrNibrsXref F LEFT JOIN CfgUcrNibrsChoices C ON (F.CodeID = C.CodeID) WHERE F.TypeID = 2 /* 2 = NIBRS */ AND F.ChargeNum = :ChargeNum ORDER BY F.ChargeNum;
-- @ TdtmCharges.tblFSS_Category
SELECT F.*, C.LongDescr ChoiceDescription FROM FSS_Category F LEFT JOIN CfgChoices C ON (F.ChoiceID = C.ChoiceID) WHERE F.ChargeNum = :ChargeNum ORDER BY F.ChargeNum;
-- @ TdtmCharges.qryFssUcrXref
SELECT F.CodeID, F.ChargeNum, F.TypeID, F."Default", F.UniqueKey, C.Code, C.Description, C.Code + ' - ' + C.Description CodeDescrCalc FROM CfgUcrNibrsChoices C, FssUcrNibrsXref F WHERE (C.CodeID = F.CodeID) AND (F.TypeID=1) AND F.ChargeNum = :ChargeNum ORDER BY F.ChargeNum, C.Code;
-- @ TdtmCharges.qryViolationTypes
SELECT UniqueKey, Description, Include FROM CFG.dbo.CfgViolationTypes ORDER BY SortOrder
-- @ TdtmCharges.usqlFssUcrXref: modify
update FssUcrNibrsXref
set
  CodeID = :CodeID,
  ChargeNum = :ChargeNum,
  TypeID = :TypeID,
  "Default" = :Default,
  UNIQUEKEY = :UNIQUEKEY
where
  UNIQUEKEY = :OLD_UNIQUEKEY
-- @ TdtmCharges.usqlFssUcrXref: insert
insert into FssUcrNibrsXref
  (CodeID, ChargeNum, TypeID, "Default", UNIQUEKEY)
values
  (:CodeID, :ChargeNum, :TypeID, :Default, :UNIQUEKEY)
-- @ TdtmCharges.usqlFssUcrXref: delete
delete from FssUcrNibrsXref
where
  UNIQUEKEY = :OLD_UNIQUEKEY
-- @ TdtmCharges.usqlFssNibrsXref: modify
update FssUcrNibrsXref
set
  CodeID = :CodeID,
  ChargeNum = :ChargeNum,
  TypeID = :TypeID,
  "Default" = :Default,
  UNIQUEKEY = :UNIQUEKEY
where
  UNIQUEKEY = :OLD_UNIQUEKEY
-- @ TdtmCharges.usqlFssNibrsXref: insert
insert into FssUcrNibrsXref
  (CodeID, ChargeNum, TypeID, "Default", UNIQUEKEY)
values
  (:CodeID, :ChargeNum, :TypeID, :Default, :UNIQUEKEY)
-- @ TdtmCharges.usqlFssNibrsXref: delete
delete from FssUcrNibrsXref
where
  UNIQUEKEY = :OLD_UNIQUEKEY
-- @ TdtmCharges.usql_qryFssUcrXref: modify
update FssUcrNibrsXref
set
  CodeID = :CodeID,
  ChargeNum = :ChargeNum,
  TypeID = :TypeID,
  "Default" = :Default,
  UNIQUEKEY = :UNIQUEKEY
where
  UNIQUEKEY = :OLD_UNIQUEKEY
-- @ TdtmCharges.usql_qryFssUcrXref: insert
insert into FssUcrNibrsXref
  (CodeID, ChargeNum, TypeID, "Default", UNIQUEKEY)
values
  (:CodeID, :ChargeNum, :TypeID, :Default, :UNIQUEKEY)
-- @ TdtmCharges.usql_qryFssUcrXref: delete
delete from FssUcrNibrsXref
where
  UNIQUEKEY = :OLD_UNIQUEKEY
-- @ TdtmCharges.usqlFSS_Category: modify
update FSS_Category
set
  ChargeNum = :ChargeNum,
  ChoiceID = :ChoiceID,
  UNIQUEKEY = :UNIQUEKEY
where
  UNIQUEKEY = :OLD_UNIQUEKEY
-- @ TdtmCharges.usqlFSS_Category: insert
insert into FSS_Category
  (ChargeNum, ChoiceID, UNIQUEKEY)
values
  (:ChargeNum, :ChoiceID, :UNIQUEKEY)
-- @ TdtmCharges.usqlFSS_Category: delete
delete from FSS_Category
where
  UNIQUEKEY = :OLD_UNIQUEKEY
-- @ TdtmCounties.qryCfgCounties
SELECT *
FROM CfgStateCounty
ORDER BY
County, State
-- @ TdtmCounties.FilterByState: state of the primary agency
SELECT CASE          WHEN Len(Agency.ORG_STATE) = 2          THEN Agency.ORG_STATE        ELSE IsNull(State.Code, '')        END AS State FROM CFGAGNCY Agency LEFT JOIN CfgState State   ON Agency.Org_State = State.Descript WHERE [Primary] = 1
-- @ TfrmSearchEmpMast.qryEmpMast: without a current employee
SELECT CallNo = RTrim(LTrim(CallNo)), [Name], PerNo, Unit, Agency
FROM EmpMast.dbo.EmpMast
WHERE Hide <> 1
AND IsNull(IsApparatus, 0) <> 1


-- @ TfrmSearchEmpMast.qryEmpMast: with the removal row, sorted by name
SELECT CallNo = RTrim(LTrim(CallNo)), [Name], PerNo, Unit, Agency
FROM EmpMast.dbo.EmpMast
WHERE Hide <> 1
AND IsNull(IsApparatus, 0) <> 1

UNION ALL SELECT CallNo = NULL, [Name] = '<Remove Reporting Officer>', PerNo = '<Remove>', Unit = NULL, Agency = NULL
ORDER BY Name,Unit,CallNo
-- @ TTvGridSorter.SetSortOrder: employee lookup by unit, descending
SELECT CallNo = RTrim(LTrim(CallNo)), [Name], PerNo, Unit, Agency
FROM EmpMast.dbo.EmpMast
WHERE Hide <> 1
AND IsNull(IsApparatus, 0) <> 1


ORDER BY UNIT DESC,NAME DESC
-- @ TTvGridSorter.SetSortOrder: employee lookup by call number
SELECT CallNo = RTrim(LTrim(CallNo)), [Name], PerNo, Unit, Agency
FROM EmpMast.dbo.EmpMast
WHERE Hide <> 1
AND IsNull(IsApparatus, 0) <> 1

UNION ALL SELECT CallNo = NULL, [Name] = '<Remove Lead Investigator>', PerNo = '<Remove>', Unit = NULL, Agency = NULL
ORDER BY CallNo
-- @ TFullTextFilter.GetFilterStr: is the column full-text indexed
SELECT IsNull(COLUMNPROPERTY(OBJECT_ID(:Table),:Column, :Property), 0)
-- @ TdtmMastCfg.tblCFGRACE: table dataset
SELECT * FROM CFGRACE
-- @ TdtmMastCfg.tblCFGGEND: table dataset
SELECT * FROM CFGGEND
-- @ TdtmMastCfg.tblCFGGNXTN: table dataset
SELECT * FROM CFGGNXTN
-- @ TdtmMastCfg.tblCFGINTEL: table dataset
SELECT * FROM CFGINTEL
-- @ TdtmMastCfg.tblPAGE_TXQ: table dataset
SELECT * FROM PAGE_TXQ
-- @ TdtmMastCfg.tblCFGGEND_FBI: table dataset
SELECT * FROM CFGGEND_FBI
-- @ TdtmMastCfg.tblCFGServer: table dataset
SELECT * FROM CfgServer
-- @ TdtmMastCfg.tblIBRSXRef: table dataset
SELECT * FROM CFGIBRS
-- @ TdtmMastCfg.tblCfgSolvabilityQuestions: table dataset
SELECT * FROM CfgSolvabilityQuestions
