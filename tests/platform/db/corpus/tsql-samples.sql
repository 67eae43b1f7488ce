-- @ TdtmAccess.sqlUsers_SelectAll: user lookup
SELECT /* 000042-000000 */ UserName, PerNo  FROM USERS (readuncommitted)
where USERNAME = 'JSMITH'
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
-- @ TdtmAccess.qryUpdatePassword
UPDATE Users SET EncryptedPassword = dbo.fntv_EncryptPassword (:Password), PwdLastChanged = GETDATE(), PwdChangeNow = 0 WHERE UserName = :UserName

SELECT @@ROWCOUNT AS Successful
-- @ TdtmAccess.qryCfgAgncy
SELECT ORG_STATEA FROM CFGAGNCY WHERE ORG_ABBREV = :AGCY_ABBREVIATION
-- @ TdtmAccess.tvsp_Login
{:RETURN_VALUE = CALL tvsp_Login (:UserName, :Password, :PasswordExpired, :ErrorMessage, :PrimaryLogin, :ModuleName, :ModuleVersion, :LoginSessionKey)}
-- @ TdtmAccess.tvsp_Logout
{:RETURN_VALUE = CALL tvsp_Logout (:LoginSessionKey)}
-- @ TdtmAccess.GetUserName: employee name
SELECT TOP 1 [Name] FROM EmpMast WITH (NOLOCK) WHERE PerNo = :PerNo
-- @ TdtmAccess.GetOfficeNo
SELECT ISNULL((SELECT Office_No FROM EmpMast JOIN Users ON Users.PerNo = EmpMast.PerNo WHERE UserName = :UserName), '')
-- @ TdtmAccess.GetPrimaryAgency
SELECT ORG_ABBREV FROM CFGAGNCY WHERE [PRIMARY] = 1
-- @ FindNearestKey: nearest report
SELECT TOP 1 UniqueKey FROM (SELECT TOP 100 PERCENT UNIQUEKEY, OFFENSENO, REP_DATE FROM OFFENSE (READUNCOMMITTED) ORDER BY OFFENSENO) AS X WHERE (OFFENSENO >= '14OFF000123') ORDER BY OFFENSENO
-- @ DatabaseExists
select count(*) from sys.databases where name = :DBName
-- @ TTvMSQuery.LockTable: create
CREATE TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Offense.{0A1B2C3D-4E5F}](  DatabaseName VARCHAR(128),  TableName    VARCHAR(128),  UniqueKey    VARCHAR(22),  ComputerName VARCHAR(64),  UserName     VARCHAR(30),  ProgramName  VARCHAR(64),  TimeLocked   DateTime)
-- @ TTvMSQuery.LockTable: holder row
INSERT INTO [tempdb].[dbo].[##LOCK-OFFENSE.Offense.{0A1B2C3D-4E5F}]  (DatabaseName, TableName, UniqueKey, ComputerName, UserName, ProgramName, TimeLocked) VALUES   ('OFFENSE', 'Offense', '{0A1B2C3D-4E5F}', 'WS01', 'JSMITH', 'Offense', '12/10/2026 8:40:00 AM')
-- @ TTvMSQuery.LockError: holder
SELECT * FROM [tempdb].[dbo].[##LOCK-OFFENSE.Offense.{0A1B2C3D-4E5F}]
-- @ TTvMSQuery.UnlockTable
DROP TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Offense.{0A1B2C3D-4E5F}]
-- @ TMniPersonFinder: person with current address and occupation
SELECT MNI.UniqueKey, MNI.ECSOID, LName, FName, MName, MNI.Title, Race, Sex, DOB, A.HouseNu, A.Street, A.City, A.State, A.Zip, P.Phone, A.[From], A.[To], O.Title O_Title, O.BUSINESS O_Business, O.Street O_Street, OP.Phone O_Phone, O.[From] O_From, O.[To] O_To
FROM MNI
OUTER APPLY
(
	SELECT TOP 1 HouseNu, Street, City, State, Zip, [From], [To], FKPHONENUM
	FROM MNI_ADD
	WHERE ECSOID = MNI.ECSOID
	ORDER BY CURRENTADD DESC, DATE DESC, STREET
) A
LEFT JOIN MNI_PHONE P ON P.UniqueKey = A.FKPHONENUM
OUTER APPLY
(
	SELECT TOP 1 Title, BUSINESS, Street, [From], [To], FKPhoneNum
	FROM MNI_OCCU
	WHERE ECSOID = MNI.ECSOID
	ORDER BY DATE DESC
) O
LEFT JOIN MNI_PHONE OP ON OP.UniqueKey = O.FKPHONENUM
WHERE MNI.ECSOID = :MNINo
-- @ TdtmAttachments.IsVarBinary
SELECT c.user_type_id 'TypeId' FROM sys.columns c INNER JOIN sys.types t ON c.user_type_id = t.user_type_id WHERE c.object_id = OBJECT_ID('Off_Attachments') and c.Name = 'Attachment' 
-- @ TdtmAttachments.LoadFromFile: placeholder
Update Off_Attachments Set Attachment = 42 where UniqueKey = :uniqueKey
-- @ TdtmAttachments.LoadFromFile: block
Update Off_Attachments Set Attachment .Write(:Value,:Offset, :Size) Where UniqueKey = :uniqueKey
-- @ TdtmAttachments.SaveAttachmentToFile: length
SELECT ISNULL(DATALENGTH(Attachment), 0) FROM Off_Attachments WHERE UniqueKey = :UniqueKey
-- @ TdtmAttachments.SaveAttachmentToFile: chunk
SELECT AttachmentChunk = SUBSTRING(CONVERT(varbinary(max), Attachment), :Offset, :Count) FROM Off_Attachments WHERE UniqueKey = :UniqueKey
-- @ GetNextExhibitNo
SELECT :NextExhibitNo = dbo.fntv_GetNextExhibitNo(:OffenseNo)
-- @ SetDefaultAnalysisStatus
UPDATE Evp_Prp SET AnalysisID = (SELECT UniqueKey FROM Cfg_AnalysisStatus WHERE [Default] = 1) WHERE EvpNo = :EvpNo
-- @ TdtmCfgMaster.qryFssUcrXref
SELECT F.CodeID, F.ChargeNum, F.TypeID, F."Default", F.UniqueKey, C.Code, C.Description, C.Code + ' - ' + C.Description CodeDescrCalc FROM CfgUcrNibrsChoices C, FssUcrNibrsXref F WHERE (C.CodeID = F.CodeID) AND (F.TypeID=1) AND F.ChargeNum = :ChargeNum ORDER BY F.ChargeNum, C.Code;
-- @ TdtmCfgMaster.qryFssUcrXref: insert
insert into FssUcrNibrsXref (CodeID, ChargeNum, TypeID, "Default", UNIQUEKEY) values (:CodeID, :ChargeNum, :TypeID, :Default, :UNIQUEKEY)
-- @ TdtmCfgMaster.qryStateOfPrimaryAgency
SELECT CASE          WHEN Len(Agency.ORG_STATE) = 2          THEN Agency.ORG_STATE        ELSE IsNull(State.Code, '')        END AS State FROM CFGAGNCY Agency LEFT JOIN CfgState State   ON Agency.Org_State = State.Descript WHERE [Primary] = 1
-- @ TFullTextFilter.IsFullTextIndexed
SELECT IsNull(COLUMNPROPERTY(OBJECT_ID(:Table),:Column, :Property), 0)
-- @ TfraRMSSearch.qrySearch: narrative full-text and NIC number
SELECT A.UniqueKey, A.OFFENSENO FROM Offense A (readuncommitted) WHERE (/*NIC Number*/A.UniqueKey = ANY (SELECT ReportFKey FROM RMS..CIC_Entry WHERE ReportType = 'O' AND ((NICNumber = 'X1')))) AND (/*Narrative*/OFFENSENO IN (SELECT OFFENSENO FROM OFF_NAR WHERE (CONTAINS(NARRATIVE,'"burglary"'))))
-- @ TfraRMSSearch.qrySearch: soundex and prefix
SELECT A.UniqueKey FROM Offense A (readuncommitted) WHERE (OFFENSENO LIKE '14OFF%') AND (SOUNDEX(OC_STREET) = SOUNDEX('MAIN'))
-- @ TfrmOff_Person.CheckLinkedArrestReports
SELECT DISTINCT Arrest.ArrestNo, Arrest.Finished, Arrest.ArrSupApp, Arrest.dbo.fntv_IsServed ('','', Arrest.ArrestNo) AS Served, CfgArrType.LongDescription FROM Arrest.dbo.Arr_Per LEFT JOIN Arrest.dbo.Arrest ON Arr_Per.ArrestReportUniqueFKey = Arrest.UniqueKey LEFT JOIN Arrest.dbo.CfgArrType ON ARREST.ARRESTTYPE = CfgArrType.ArrestType AND CfgArrType.GroupId = 1WHERE Arr_per.UniqueKey <> Arrest.ArrestReportPersonFKey AND Arr_per.OffenseReportPersonUniqueFKey = '0A1B2C3D4E5F6G7H8I9J0K'
-- @ TdtmOffense.tblOffPerSearch
SELECT Max(convert(int, SUBSTRING(ECSOID,9,7))) AS NOLINKECSOID
FROM OFF_PER
WHERE  (SUBSTRING(ECSOID,1,6) = 'NOLINK') AND (SUBSTRING(ECSOID,7,2) = :CurrYear)
-- @ TdtmCfgMaster.qryCADGEO: cross streets
SELECT * FROM CADGEO WHERE (LEFT(CROSS1,4) = 'MAIN'  OR LEFT(CROSS2,4) = 'MAIN') AND (LEFT(STREET, 3) = 'ELM') ORDER BY STREET, CROSS1, CROSS2
-- @ TdtmCfgMaster.qryCADGEO: street
SELECT * FROM CADGEO WHERE STREET LIKE 'MAIN%' AND (ODD_EVEN = 'O' OR ODD_EVEN = 'A') AND RANGE_FROM <= 101 AND RANGE_TO >= 101
-- @ TdtmCase.qryUpdateSuspenseDate
UPDATE CaseSolvability SET SuspenseDate = CAST((GETDATE() + 0.5) - 1 as Integer) + SuspenseDays WHERE SuspenseDays > 0 AND CaseNumber = :CaseNumber
-- @ TdtmCase.qryCfgSolvabilityRecommendations
SELECT R.UniqueKey, R.ScoreLow, R.ScoreHigh, Points = CONVERT(varchar(3), R.ScoreLow) + ' - ' + CONVERT(varchar(3), R.ScoreHigh), CaseStatus = C.LongDescr FROM CfgSolvabilityRecommendations R LEFT JOIN Cfg..CfgChoices C ON C.ChoiceID = R.CaseStatusChoiceID ORDER BY R.ScoreLow
-- @ TdtmCase.sqlAddCaseSolvabilityResponses
INSERT INTO CaseSolvabilityResponses (UniqueKey, CaseNumber, QuestionFKey, Answer) SELECT TvAdmin.dbo.fntv_GetUniqueID(NEWID()), :CaseNumber, Q.UniqueKey, CONVERT(bit, 0) FROM CfgSolvabilityQuestions Q WHERE Q.Include = 1 AND NOT EXISTS (SELECT 1 FROM CaseSolvabilityResponses R WHERE R.CaseNumber = :CaseNumber AND R.QuestionFKey = Q.UniqueKey)
-- @ TdtmCase.qryCfgCaseActivity
SELECT UniqueKey, Description FROM CfgCaseActivity WITH (NOLOCK) WHERE Include = 1 ORDER BY Description
-- @ TdtmValidation.ResolveRules
SELECT *
FROM vwtv_ValidationRules
WHERE (TableName = 'OFF_PER') AND ( (RuleType = 0) OR (RuleType = 1) OR (RuleType = 2) OR (RuleType = 6) OR (RuleType = 8) )
ORDER BY TableName, ActionType, IfFieldName
-- @ TdtmValidation.RunRuleStatement: sample rule
SELECT :Result = CASE WHEN EXISTS (SELECT 1 FROM Off_Per WHERE UNIQUEKEY = :UniqueKey AND LNAME IS NULL) THEN 0 ELSE 1 END
-- @ TfraOFFSearch.CreateFilters: date range, numeric range, null options
SELECT A.UniqueKey FROM Offense A (readuncommitted) WHERE (REP_DATE BETWEEN '12/10/2026' AND '12/10/2026 11:59:59 PM') AND (REP_DATE <= '12/9/2026 11:59:59 PM') AND ((OFFENSENO LIKE '%') OR (OFFENSENO IS NULL)) AND ((UNIT_COUNT BETWEEN 0 AND 5) or (UNIT_COUNT is null)) AND ((OC_STREET = '') or (OC_STREET IS NULL)) AND (/*Access Restricted*/OffenseNo IN ('14OFF000001', '14OFF000002'))
-- @ TfraOFFSearch.CreateFilters: sub-query criteria
SELECT A.UniqueKey FROM Offense A (readuncommitted) WHERE (/*Solvability Score*/OFFENSENO = ANY (SELECT Offense.OffenseNo FROM Offense LEFT JOIN CaseSolvability ON Offense.OffenseNo = CaseSolvability.CaseNumber WHERE ((CaseSolvability.SuspenseDays BETWEEN 1 AND 10))))
