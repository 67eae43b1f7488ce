-- @ table EMPMAST.Users
CREATE TABLE Users (UserName varchar(15) NOT NULL, PerNo varchar(10), WindowsUserName varchar(128), EncryptedPassword varchar(255), PwdLastChanged datetime, PwdChangeNow bit)
-- @ table EMPMAST.EmpMast
CREATE TABLE EmpMast (PERNO varchar(10), SSN varchar(11), FNAME varchar(20), MNAME varchar(20), LNAME varchar(30), UNIT varchar(10), RANK varchar(10), NAME varchar(50), EMPID varchar(10), BADGE_NUMBER varchar(10), Office_No varchar(20))
-- @ table CFG.CFGAGNCY
CREATE TABLE CFGAGNCY (ORG_ABBREV varchar(10), ORG_STATEA varchar(2), ORG_STATE varchar(30), [PRIMARY] bit)
-- @ table CFG.CfgState
CREATE TABLE CfgState (Code varchar(2), Descript varchar(30))
-- @ table OFFENSE.Offense
CREATE TABLE Offense (UNIQUEKEY varchar(22) NOT NULL, OFFENSENO char(15), REP_DATE datetime, OC_STREET varchar(40), UNIT_COUNT int)
-- @ table RMS.CIC_Entry
CREATE TABLE CIC_Entry (ReportFKey varchar(22), ReportType char(1), NICNumber varchar(20))
-- @ table OFFENSE.OFF_NAR
CREATE TABLE OFF_NAR (UNIQUEKEY varchar(22), OFFENSENO char(15), NARRATIVE text)
-- @ fulltext OFFENSE.OFF_NAR(NARRATIVE)
-- @ table MNI.MNI
CREATE TABLE MNI (UniqueKey varchar(22), ECSOID varchar(15), LName varchar(30), FName varchar(20), MName varchar(20), Title varchar(10), Race char(1), Sex char(1), DOB datetime)
-- @ table MNI.MNI_ADD
CREATE TABLE MNI_ADD (UniqueKey varchar(22), ECSOID varchar(15), HouseNu varchar(10), Street varchar(40), City varchar(30), State char(2), Zip varchar(10), [From] datetime, [To] datetime, FKPHONENUM varchar(22), CURRENTADD bit, DATE datetime)
-- @ table MNI.MNI_OCCU
CREATE TABLE MNI_OCCU (UniqueKey varchar(22), ECSOID varchar(15), Title varchar(30), BUSINESS varchar(50), Street varchar(40), [From] datetime, [To] datetime, FKPhoneNum varchar(22), DATE datetime)
-- @ table MNI.MNI_PHONE
CREATE TABLE MNI_PHONE (UniqueKey varchar(22), Phone varchar(20))
-- @ table OFFENSE.Off_Attachments
CREATE TABLE Off_Attachments (UniqueKey varchar(22), FileName varchar(255), Attachment varbinary(max))
-- @ function OFFENSE.fntv_GetNextExhibitNo(@OffenseNo varchar(15)) returns int
-- @ function EMPMAST.fntv_CheckPassword(@UserName varchar(15), @Password varchar(15)) returns bit
-- @ function EMPMAST.fntv_EncryptPassword(@Password varchar(15)) returns varchar(255)
-- @ function tvadmin.fntv_GetUniqueID(@guid uniqueidentifier) returns varchar(22)
-- @ function ARREST.fntv_IsServed(@a varchar(22), @b varchar(22), @ArrestNo varchar(15)) returns bit
-- @ procedure EMPMAST.tvsp_Login(@UserName varchar(15), @Password varchar(15), @PasswordExpired bit output, @ErrorMessage varchar(300) output, @PrimaryLogin bit, @ModuleName varchar(128), @ModuleVersion varchar(128), @LoginSessionKey varchar(22) output) returns int
-- @ procedure EMPMAST.tvsp_Logout(@LoginSessionKey varchar(22)) returns int
-- @ table EVIDENCE.Evp_Prp
CREATE TABLE Evp_Prp (EvpNo varchar(15), AnalysisID varchar(22), ExhibitNo int, LocNo varchar(10))
-- @ table EVIDENCE.Cfg_AnalysisStatus
CREATE TABLE Cfg_AnalysisStatus (UniqueKey varchar(22), [Default] bit)
-- @ table CFG.CfgUcrNibrsChoices
CREATE TABLE CfgUcrNibrsChoices (CodeID int, Code varchar(4), Description varchar(100))
-- @ table CFG.FssUcrNibrsXref
CREATE TABLE FssUcrNibrsXref (CodeID int, ChargeNum int, TypeID int, [Default] bit, UNIQUEKEY varchar(22))
-- @ table ARREST.Arr_Per
CREATE TABLE Arr_Per (UniqueKey varchar(22), ArrestReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22))
-- @ table ARREST.Arrest
CREATE TABLE Arrest (UniqueKey varchar(22), ArrestNo varchar(15), Finished bit, ArrSupApp bit, ARRESTTYPE int, ArrestReportPersonFKey varchar(22))
-- @ table ARREST.CfgArrType
CREATE TABLE CfgArrType (ArrestType int, GroupId int, LongDescription varchar(50))
-- @ table OFFENSE.OFF_PER
CREATE TABLE OFF_PER (UNIQUEKEY varchar(22), ECSOID varchar(15), LNAME varchar(30), CODE varchar(4))
-- @ table CAD.CADGEO
CREATE TABLE CADGEO (STREET varchar(40), CROSS1 varchar(40), CROSS2 varchar(40), ODD_EVEN char(1), RANGE_FROM int, RANGE_TO int, DIRECTION varchar(2), QK_PLACE varchar(10), PLACENAME varchar(50))
-- @ table OFFENSE.CaseSolvability
CREATE TABLE CaseSolvability (CaseNumber varchar(15), SuspenseDate datetime, SuspenseDays int)
-- @ table OFFENSE.CfgSolvabilityRecommendations
CREATE TABLE CfgSolvabilityRecommendations (UniqueKey varchar(22), ScoreLow int, ScoreHigh int, CaseStatusChoiceID int)
-- @ table CFG.CfgChoices
CREATE TABLE CfgChoices (GroupID int, ChoiceID int, LongDescr varchar(60))
-- @ table OFFENSE.CaseSolvabilityResponses
CREATE TABLE CaseSolvabilityResponses (UniqueKey varchar(22), CaseNumber varchar(15), QuestionFKey varchar(22), Answer bit)
-- @ table OFFENSE.CfgSolvabilityQuestions
CREATE TABLE CfgSolvabilityQuestions (UniqueKey varchar(22), Include bit)
-- @ table OFFENSE.CfgCaseActivity
CREATE TABLE CfgCaseActivity (UniqueKey varchar(22), Description varchar(50), Include bit)
-- @ view MOBILEFORMSSERVER.vwtv_ValidationRules
CREATE TABLE vwtv_ValidationRules (UniqueKey varchar(22), TableName varchar(50), RuleType int, ActionType int, IfFieldName varchar(50), SQLStatement varchar(max))
