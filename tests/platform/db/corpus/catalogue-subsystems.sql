-- @ table OFFENSE.Off_Per
CREATE TABLE Off_Per (UniqueKey varchar(22) NOT NULL, OffenseNo char(15), OffenseNoB char(15), OffenseReportUniqueFKey varchar(22), CODE varchar(2), ECSOID varchar(15), ECSOID_BAK varchar(15), LNAME varchar(25), FNAME varchar(20), MNAME varchar(20), TITLE varchar(5), RACE varchar(2), SEX varchar(1), ETHNICITY int, APPROX_AGE varchar(10), DOB datetime, HEIGHT varchar(5), WEIGHT int, HAIR varchar(3), EYES varchar(3), SSN varchar(11), IDNO varchar(25), IDSTATE char(2), IDTYPE varchar(10), OCA varchar(20), BIRTHPLACE varchar(30), NATION varchar(20), STREETNUM varchar(8), STREETDIR varchar(2), STREET varchar(30), APTLOT varchar(5), CITY varchar(18), COUNTY varchar(25), STATE char(2), ZIP varchar(10), GEOAREA varchar(4), GEOSUB1 varchar(4), GEOSUB2 varchar(4), GEOSUB3 varchar(4), LATITUDE float, LONGITUDE float, PHONE varchar(14), [FROM] varchar(10), [TO] varchar(10), OCCU_APTLOT varchar(5), OCCU_BUSINESS varchar(50), OCCU_CITY varchar(18), OCCU_COUNTY varchar(25), OCCU_FROM varchar(10), OCCU_GEOAREA varchar(4), OCCU_GEOSUB1 varchar(4), OCCU_GEOSUB2 varchar(4), OCCU_GEOSUB3 varchar(4), OCCU_LATITUDE float, OCCU_LONGITUDE float, OCCU_PHONE varchar(14), OCCU_POSITION varchar(30), OCCU_STATE char(2), OCCU_STREET varchar(30), OCCU_STREETDIR varchar(2), OCCU_STREETNUM varchar(8), OCCU_TO varchar(10), OCCU_ZIP varchar(10), ISUNKNOWN bit, CALCAGE varchar(10), AGEONDATE int, arrest bit, STATEMENT varchar(max), Residence int, ExtentOfInjury int, VicRelToOff int, VICSTAT int, VictimType int, OffenderKnown bit)
-- @ table OFFENSE.Offense
CREATE TABLE Offense (UniqueKey varchar(22) NOT NULL, OFFENSENO char(15), OFFDESC varchar(50), OCCUR_DATE datetime, OCCUR_TIME char(5), REP_DATE datetime, REP_TIME char(5), OC_HOUSENU varchar(8), OC_QUAD varchar(2), OC_STREET varchar(30), OC_HOUSESU varchar(5), OC_CITY varchar(18), OC_STATE char(2), OC_ZIP varchar(10), OC_ZONE varchar(4), OC_DISTGRD varchar(4), OC_LAWSUB2 varchar(4), OC_LAWSUB3 varchar(4), OC_LATITUDE float, OC_LONGITUDE float, OC_County varchar(25), OFFREPNO varchar(5), OFFREPNAME varchar(40), OFFREPUNIT varchar(35), OFFREPPERNO varchar(15), [FORWARD] varchar(35), CAD_INCID varchar(20), OfficerCompleted bit, OfficerCompletedDateTime datetime, SUPAPPROVE char(1), INVASSNO varchar(5), INVASSNAME varchar(40), InvAssPerNo varchar(15), OffenseStatus int, OffenseStatusModifiedDateTime datetime, EnteredInCIC char(1))
-- @ table OFFENSE.Off_Afss
CREATE TABLE Off_Afss (UniqueKey varchar(22) NOT NULL, OFFENSENO char(15), OFFENSENOB char(15), FSN varchar(20), FCICCODEV varchar(20), FSDESC varchar(255), COUNTS int)
-- @ table OFFENSE.OFF_BUSINESS
CREATE TABLE OFF_BUSINESS (UniqueKey varchar(22) NOT NULL, OffenseNo char(15), OffenseReportUniqueFKey varchar(22), MBINO varchar(15), BUSINESS varchar(50), CONTACT varchar(40), PHONE varchar(14), STREETNUM varchar(8), STREETDIR varchar(2), STREET varchar(30), APTLOT varchar(5), CITY varchar(18), STATE char(2), ZIP varchar(10), GEOAREA varchar(4), GEOSUB1 varchar(4), GEOSUB2 varchar(4), GEOSUB3 varchar(4), LATITUDE float, LONGITUDE float, COUNTY varchar(25), BUSINESSTYPE int, VICTIMTYPE int)
-- @ table OFFENSE.Off_WeaponXref
CREATE TABLE Off_WeaponXref (UniqueKey varchar(22) NOT NULL, OffenseNo char(15), WeaponID varchar(22), Link varchar(22), LinkType char(1))
-- @ table OFFENSE.Off_PerXref
CREATE TABLE Off_PerXref (UNIQUEKEY varchar(22) NOT NULL, OffenseNo char(15), Person1ID varchar(22), Person2ID varchar(22), RelPer1ToPer2 int, Priority int)
-- @ table OFFENSE.Off_DVSupplement
CREATE TABLE Off_DVSupplement (UniqueKey varchar(22) NOT NULL, OffenseNo char(15), StatementOfRights int, VictimFKey varchar(22), OffenderFKey varchar(22))
-- @ table OFFENSE.Off_DVSuppCharge
CREATE TABLE Off_DVSuppCharge (UniqueKey varchar(22) NOT NULL, OffenseNo char(15), DVSupplementFKey varchar(22), ChargeFKey varchar(22))
-- @ table OFFENSE.Off_Agencies
CREATE TABLE Off_Agencies (UniqueKey varchar(22) NOT NULL, OffenseNo char(15), OffenseReportUniqueFKey varchar(22), PerNo varchar(15), [Rank] varchar(25), Name varchar(40), CallNo varchar(5), IDNo varchar(15), ContactPhone varchar(14), OrgUnit varchar(40), Unit varchar(40), AgencyAbbrev varchar(10), Agency varchar(50), AgencyReportNo varchar(20), Comment varchar(500))
-- @ table OFFENSE.Off_Vessels
CREATE TABLE Off_Vessels (UniqueKey varchar(22) NOT NULL, OffenseNo char(15), OffenseNoB char(15), OffenseReportUniqueFKey varchar(22), OwnerUniqueFKey varchar(22), BusinessUniqueFKey varchar(22), OperatorUniqueFKey varchar(22))
-- @ table OFFENSE.Off_BRSS
CREATE TABLE Off_BRSS (UniqueKey varchar(22) NOT NULL, OffenseNo char(15), OffenseNoB char(15), OffenseReportUniqueFKey varchar(22), Priority int, Violation varchar(20))
-- @ table OFFENSE.CaseAttachments
CREATE TABLE CaseAttachments (UniqueKey varchar(22) NOT NULL, AttachedToFKey varchar(22), FileName varchar(255), Attachment varbinary(max), Comments varchar(max), AddedByFKey varchar(22), DateAdded datetime, Description varchar(50))
-- @ table OFFENSE.CaseInvTeam
CREATE TABLE CaseInvTeam (UniqueKey varchar(22) NOT NULL, CaseNumber varchar(15), PerNo varchar(15), RoleID int, DateAssigned datetime)
-- @ table OFFENSE.CaseInvTasks
CREATE TABLE CaseInvTasks (UniqueKey varchar(22) NOT NULL, CaseNumber varchar(15), Description varchar(max), AssignedToPerNo varchar(15), AssignedByPerNo varchar(15), DateAssigned datetime, DateDue datetime, DateCompleted datetime, Completed bit)
-- @ table OFFENSE.CaseSolvability
CREATE TABLE CaseSolvability (UniqueKey varchar(22) NOT NULL, CaseNumber varchar(15), SuspenseDays int, ReviewDays int, Score int, SuspenseDate datetime, ReviewDate datetime)
-- @ table OFFENSE.CaseSolvabilityResponses
CREATE TABLE CaseSolvabilityResponses (UniqueKey varchar(22) NOT NULL, CaseNumber varchar(15), QuestionFKey varchar(22), Answer bit)
-- @ table OFFENSE.CaseRestrictedAccess
CREATE TABLE CaseRestrictedAccess (UniqueKey varchar(22) NOT NULL, CaseNumber varchar(15), OffenseNumber varchar(15), AccessRestriction int)
-- @ table OFFENSE.CaseInvTimeLog
CREATE TABLE CaseInvTimeLog (UniqueKey varchar(22) NOT NULL, CaseNumber varchar(15), CreatedDateTime datetime, EventBeginDateTime datetime, EventEndDateTime datetime, PerNo varchar(15), CfgCaseActivityFKey varchar(22), InvestigationHours decimal(6, 2))
-- @ table OFFENSE.CfgCaseRoles
CREATE TABLE CfgCaseRoles (UniqueKey varchar(22) NOT NULL, ChoiceID int, Description varchar(50), Priority int, Include bit)
-- @ table OFFENSE.CfgCaseActivity
CREATE TABLE CfgCaseActivity (UniqueKey varchar(22) NOT NULL, Description varchar(50), Include bit)
-- @ table OFFENSE.CfgSolvabilityQuestions
CREATE TABLE CfgSolvabilityQuestions (UniqueKey varchar(22) NOT NULL, QuestionText varchar(255), Weight int, SortOrder int, Include bit)
-- @ table OFFENSE.CfgSolvabilityRecommendations
CREATE TABLE CfgSolvabilityRecommendations (UniqueKey varchar(22) NOT NULL, ScoreLow int, ScoreHigh int, CaseStatusChoiceID int, SuspenseDays int, ReviewDays int)
-- @ table MNI.MNI
CREATE TABLE MNI (UNIQUEKEY varchar(22) NOT NULL, ECSOID varchar(15), LNAME varchar(25), FNAME varchar(20), MNAME varchar(20), TITLE varchar(5), RACE varchar(2), SEX varchar(1), ETHNICITY int, APPROX_AGE varchar(10), DOB datetime, HEIGHT varchar(5), WEIGHT int, HAIR varchar(3), EYES varchar(3), SSN varchar(11), IDNO varchar(25), IDSTATE char(2), IDTYPE varchar(10), OCA varchar(20), B_CITY varchar(30), B_COUNTY varchar(25), B_STATE char(2), B_NATION varchar(20), CITIZEN_OF varchar(20), I_LEO bit, I_STATEATT bit, Arrest bit, WarAct bit, WarOth bit)
-- @ table MNI.MNI_ADD
CREATE TABLE MNI_ADD (UNIQUEKEY varchar(22) NOT NULL, ECSOID varchar(15), HOUSENU varchar(8), QUAD varchar(2), STREET varchar(30), HOUSESU varchar(5), CITY varchar(18), COUNTY varchar(25), STATE char(2), ZIP varchar(10), ZONE varchar(4), DISTGRID varchar(4), GEOSUB2 varchar(4), GEOSUB3 varchar(4), LATITUDE float, LONGITUDE float, [FROM] varchar(10), [TO] varchar(10), FKPHONENUM varchar(22), [DATE] datetime, COMMENT varchar(255), EMAIL varchar(100), CURRENTADD bit, VERIFYADD bit)
-- @ table MNI.MNI_OCCU
CREATE TABLE MNI_OCCU (UNIQUEKEY varchar(22) NOT NULL, ECSOID varchar(15), ECSOID_BAK varchar(15), TITLE varchar(30), BUSINESS varchar(50), HOUSENU varchar(8), QUAD varchar(2), STREET varchar(30), HOUSESU varchar(5), CITY varchar(18), COUNTY varchar(25), STATE char(2), ZIP varchar(10), ZONE varchar(4), DISTGRID varchar(4), GEOSUB2 varchar(4), GEOSUB3 varchar(4), PATROL varchar(4), TRACT varchar(10), LATITUDE float, LONGITUDE float, [FROM] varchar(10), [TO] varchar(10), [BEGIN] varchar(10), [END] varchar(10), FKPHONENUM varchar(22), COMMENT varchar(255), [DATE] datetime, MBINO varchar(15))
-- @ table MNI.MNI_PHONE
CREATE TABLE MNI_PHONE (UniqueKey varchar(22) NOT NULL, MniNo varchar(15), Phone varchar(20), PhoneType int, PrimaryNumber bit, [From] datetime, [To] datetime, [Date] datetime)
-- @ table MNI.MNI_AKA
CREATE TABLE MNI_AKA (UNIQUEKEY varchar(22) NOT NULL, ECSOID varchar(15), LNAME varchar(25), FNAME varchar(20), MNAME varchar(20), TITLE varchar(5), DOB datetime, [DATE] datetime)
-- @ table MNI.MNI_SNAM
CREATE TABLE MNI_SNAM (UNIQUEKEY varchar(22) NOT NULL, ECSOID varchar(15), STREETNAME varchar(30), [DATE] datetime)
-- @ table MNI.MNI_LOG
CREATE TABLE MNI_LOG (UNIQUEKEY varchar(22) NOT NULL, MNINO varchar(15), OLD_MNINO varchar(15), USERNAME varchar(30), [DATE] datetime, [TIME] char(5), LNAME varchar(25), FNAME varchar(20), MNAME varchar(20), TITLE varchar(5), DOB datetime, RACE varchar(2), SEX varchar(1), LOG_ACTION varchar(50))
-- @ table MBI.MBI
CREATE TABLE MBI (UNIQUEKEY varchar(22) NOT NULL, ECSOBID varchar(15), BUSINESS varchar(50), DECALNO varchar(20), FK_BusinessType int, Comment varchar(255), CONTACT varchar(40), PHONE1 varchar(14), HOUSENU varchar(8), QUAD varchar(2), STREET varchar(30), HOUSESU varchar(5), CITY varchar(18), STATE char(2), ZIP varchar(10), [ZONE] varchar(4), DISTGRID varchar(4), GEOSUB2 varchar(4), GEOSUB3 varchar(4), LATITUDE float, LONGITUDE float, COUNTY varchar(25))
-- @ view ARREST.vwtv_Arr_Per
CREATE TABLE vwtv_Arr_Per (UNIQUEKEY varchar(22), ARRESTNO varchar(15), ARRESTTYPE varchar(2), WARSTATUS varchar(2), CODE varchar(2), SHOWCODE char(1), ECSOID varchar(15), DOB datetime)
-- @ table ARREST.Arrest
CREATE TABLE Arrest (UniqueKey varchar(22) NOT NULL, ARRESTNO varchar(15), ARRESTTYPE varchar(2), WARSTATUS varchar(2), REPORTDATE datetime, REPOFFNAME varchar(40), OFFENSENO char(15), FINISHED char(1), ArrSupApp char(1), OTTIC bit, OCCUR_DATE datetime, ArrestReportPersonFKey varchar(22), LName varchar(25), FName varchar(20), MName varchar(20), Title varchar(5), DOB datetime, Approx_Age varchar(10), Race varchar(2), Sex varchar(1), Height varchar(5), Weight int, Hair varchar(3), Eyes varchar(3), OffenseReportUniqueFKey varchar(22))
-- @ table ARREST.Arr_Per
CREATE TABLE Arr_Per (UniqueKey varchar(22) NOT NULL, ArrestReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22))
-- @ table ARREST.CfgArrType
CREATE TABLE CfgArrType (UniqueKey varchar(22) NOT NULL, ArrestType varchar(2), WarStatus varchar(2), GroupID int, ShortDescription varchar(20), LongDescription varchar(50))
-- @ table CFG.CfgOffenseReportPersonType
CREATE TABLE CfgOffenseReportPersonType (UniqueKey varchar(22) NOT NULL, Code varchar(2), Description varchar(30), Enabled bit)
-- @ table CFG.CfgChoices
CREATE TABLE CfgChoices (UniqueKey varchar(22) NOT NULL, ChoiceID int, GroupID int, SubGroupID int, LongDescr varchar(100), Priority int, Include bit)
-- @ table CFG.CfgLinkView
CREATE TABLE CfgLinkView (UniqueKey varchar(22) NOT NULL, LinkType varchar(20), Title varchar(50), Description varchar(255), ShortCut varchar(20), StoredProcName varchar(128), KeyFieldNames varchar(255), HideKeyColumns bit, IconStoredProcName varchar(128), IconKeyFieldName varchar(128), IconLegendEnabled bit, Enabled bit)
-- @ table CFG.CfgLinkViewDetail
CREATE TABLE CfgLinkViewDetail (UniqueKey varchar(22) NOT NULL, LinkViewFKey varchar(22), Title varchar(50), StoredProcName varchar(128), MasterKeyFieldNames varchar(255), DetailKeyFieldNames varchar(255), HideDetailKeyColumns bit, KeyFieldNames varchar(255), HideKeyColumns bit, Enabled bit)
-- @ table CFG.CfgLinkViewCommand
CREATE TABLE CfgLinkViewCommand (UniqueKey varchar(22) NOT NULL, LinkViewFKey varchar(22), Enabled bit, Title varchar(50), Description varchar(255), CommandType varchar(50), DefaultCommand bit, ShortCut varchar(20), FileName varchar(255), CommandLine varchar(1000), Operation varchar(20), StoredProcName varchar(128), Params varchar(1000), ErrorMessages varchar(1000))
-- @ table CFG.CfgReports
CREATE TABLE CfgReports (UniqueKey varchar(22) NOT NULL, Title varchar(100), FileName varchar(255), SingleRecordRpt bit, ReportNumParamName varchar(50))
-- @ table CFG.CfgReportApplicability
CREATE TABLE CfgReportApplicability (UniqueKey varchar(22) NOT NULL, FK_Report varchar(22), ProgramGroup varchar(20), ReportType varchar(20), DefaultReport bit)
-- @ table CFG.CFGAGNCY
CREATE TABLE CFGAGNCY (UniqueKey varchar(22) NOT NULL, ORG_ABBREV varchar(10), ORG varchar(50), ORG_STATEA char(2), [Primary] bit, UseNIBRS bit)
-- @ table CFG.CfgIPCamera
CREATE TABLE CfgIPCamera (UniqueKey varchar(22) NOT NULL, AgencyFKey varchar(22), CameraName varchar(25), CameraURL varchar(100), UserName varchar(25), [Password] varchar(15), RotationAngle int)
-- @ table CFG.CfgSubjectResistanceChoices
CREATE TABLE CfgSubjectResistanceChoices (UniqueKey varchar(22) NOT NULL, Description varchar(50), SupplementalData varchar(50), Include bit, Category int)
-- @ table CFG.CFGRACE
CREATE TABLE CFGRACE (UniqueKey varchar(22) NOT NULL, CODE varchar(2), DESCRIPT varchar(30))
-- @ table CFG.CFGGEND
CREATE TABLE CFGGEND (UniqueKey varchar(22) NOT NULL, CODE varchar(1), DESCRIPT varchar(30))
-- @ table CFG.CfgPropertyType
CREATE TABLE CfgPropertyType (UniqueKey varchar(22) NOT NULL, Description varchar(50), Include bit, Vehicle bit, Firearm bit)
-- @ table CFG.NCICCODE
CREATE TABLE NCICCODE (UniqueKey varchar(22) NOT NULL, NCICCODE varchar(10), DESCRIPT varchar(50))
-- @ table CFG.SharedINI
CREATE TABLE SharedINI (UniqueKey varchar(22) NOT NULL, VariableGroup varchar(50), VariableId varchar(50), VariableValue varchar(255))
-- @ table CFG.CfgAgencyUCRSystemMap
CREATE TABLE CfgAgencyUCRSystemMap (UniqueKey varchar(22) NOT NULL, FK_Agency varchar(22), FK_UCRSystem varchar(22))
-- @ table CAD.CADGEO
CREATE TABLE CADGEO (UniqueKey varchar(22) NOT NULL, STREET varchar(30), DIRECTION varchar(2), RANGE_FROM int, RANGE_TO int, ODD_EVEN char(1), CROSS1 varchar(30), CROSS2 varchar(30), CROSS1_LOOKUP bit, CROSS2_LOOKUP bit, CITY varchar(18), STATE char(2), ZIP varchar(10), GEO_PRIMARY_AREA varchar(4), GEO_LAW_SUB1 varchar(4), GEO_LAW_SUB2 varchar(4), GEO_LAW_SUB3 varchar(4), GEO_FIRE_SUB1 varchar(4), GEO_FIRE_SUB2 varchar(4), GEO_FIRE_SUB3 varchar(4), GEO_EMS_SUB1 varchar(4), GEO_EMS_SUB2 varchar(4), GEO_EMS_SUB3 varchar(4), PLACENAME varchar(55), QK_PLACE varchar(10), DIR1 varchar(55), DIR2 varchar(55), DIR3 varchar(55), DIR4 varchar(55), DIR5 varchar(55), MAP_Y varchar(20), MAP_X varchar(20))
-- @ table EMPMAST.EMPMAST
CREATE TABLE EMPMAST (UNIQUEKEY varchar(22) NOT NULL, PERNO varchar(15), NAME varchar(40), CALLNO varchar(5), UNIT varchar(35), HIDE bit, LNAME varchar(25), FNAME varchar(20), MNAME varchar(20), AGENCY varchar(10), TITLE varchar(5), ISAPPARATUS bit, [Rank] varchar(25), EmpID varchar(15), Office_No varchar(14), Unit_Pos varchar(40))
-- @ table RMS.SRR_SubjectResistance
CREATE TABLE SRR_SubjectResistance (UniqueKey varchar(22) NOT NULL, OffenseReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), DateTime datetime, ModifiedBy varchar(30), OffenseNo char(15), ReportDateTime datetime, IncidentDateTime datetime, LocationType varchar(22), StreetNum varchar(8), StreetDir varchar(2), Street varchar(30), AptLot varchar(5), City varchar(18), State char(2), Zip varchar(10), GEOArea varchar(4), GEOSub1 varchar(4), GEOSub2 varchar(4), GEOSub3 varchar(4), Longitude float, Latitude float, ReasonForForce varchar(22), ResistanceOccurred varchar(22), UnderInfluenceAlcohol bit, UnderInfluenceDrugs bit, ExtentOfInjury varchar(22), MedicalTreatment bit, RptOfficerPerNo varchar(15), RptOfficerName varchar(40), RptOfficerCallNo varchar(5), RptOfficerUnit varchar(35), ForwardForApprovalUnit varchar(35), ApprovalPerNo varchar(15), ApprovalName varchar(40), ApprovalUnit varchar(35), ApprovalDateTime datetime, PhotosTaken bit)
-- @ table RMS.SRR_Employees
CREATE TABLE SRR_Employees (UniqueKey varchar(22) NOT NULL, OffenseReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), DateTime datetime, ModifiedBy varchar(30), FKReport varchar(22), OffenseNo char(15), PerNo varchar(15), Name varchar(40), CallNo varchar(5), Unit varchar(40), ControlMeasureReason varchar(22), ExtentOfInjury varchar(22), MedicalTreatment bit, AssistingOfficerUniqueFKey varchar(22))
-- @ table RMS.SRR_ControlMeasures
CREATE TABLE SRR_ControlMeasures (UniqueKey varchar(22) NOT NULL, OffenseReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), DateTime datetime, ModifiedBy varchar(30), FKEmployee varchar(22), ControlType varchar(22), Effective bit, SupplementalData varchar(50), ModelNo varchar(30), SerialNo varchar(30), Distance varchar(10), Penetration bit, HeavyClothing bit, TimeApplied varchar(10), Notes varchar(max))
-- @ table RMS.SRR_Injuries
CREATE TABLE SRR_Injuries (UniqueKey varchar(22) NOT NULL, OffenseReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), DateTime datetime, ModifiedBy varchar(30), FKPerson varchar(22), InjuryLocation varchar(22))
-- @ table RMS.SRR_Resistance
CREATE TABLE SRR_Resistance (UniqueKey varchar(22) NOT NULL, OffenseReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), DateTime datetime, ModifiedBy varchar(30), FKPerson varchar(22), ResistanceType varchar(22))
-- @ table RMS.SRR_Witness
CREATE TABLE SRR_Witness (UniqueKey varchar(22) NOT NULL, OffenseReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), DateTime datetime, ModifiedBy varchar(30), FKReport varchar(22), OffenseNo char(15), MNINo varchar(15), Name varchar(50), FName varchar(20), MName varchar(20), LName varchar(25), Title varchar(5), Race varchar(2), Sex varchar(1), Age varchar(10), PersonUniqueKey varchar(22))
-- @ table RMS.SRR_Narrative
CREATE TABLE SRR_Narrative (UniqueKey varchar(22) NOT NULL, OffenseReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), DateTime datetime, ModifiedBy varchar(30), FKReport varchar(22), Narrative varchar(max), RptOffPerNo varchar(15), RptOffName varchar(40), RptOffCallNo varchar(5), RptOffUnit varchar(40), DateAdded datetime, RptTaker varchar(30), RptTakerPerNo varchar(15), Finished bit, Approved bit, ForwardForApprovalUnit varchar(35), ApprovalPerNo varchar(15), ApprovalName varchar(40), ApprovalUnit varchar(35), ApprovalDateTime datetime, AssistingOfficerUniqueFKey varchar(22))
-- @ table RMS.SRR_Attachments
CREATE TABLE SRR_Attachments (UniqueKey varchar(22) NOT NULL, AttachedToFKey varchar(22), OffenseReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), FileName varchar(255), Attachment varbinary(max), Comments varchar(max), AddedByFKey varchar(22), DateAdded datetime, Description varchar(50))
-- @ table RMS.SRR_Log
CREATE TABLE SRR_Log (UNIQUEKEY varchar(22) NOT NULL, KEY1 varchar(22), KEY2 varchar(22), KEY3 varchar(22), EVENT int, EVENT_TABLE varchar(50), USER_ID varchar(30), USER_KEY varchar(15), NOTE1 varchar(max), NOTE2 varchar(max), NOTE3 varchar(max), EVENT_DATE datetime, EVENT_TIME char(8), EVENT_STAMP datetime)
-- @ table RMS.CIC_Entry
CREATE TABLE CIC_Entry (UniqueKey varchar(22) NOT NULL, ReportFKey varchar(22), ReportNumber varchar(15), ItemFKey varchar(22), ItemCategory int, ItemType int, ItemDescription varchar(255), ReportType char(1), UserPerNo varchar(15), EventDateTime datetime, EventCategory int, Method int, NICNumber varchar(10), StateTrackingNumber varchar(10), RequestID varchar(22), ResponseID varchar(22), ResponseMessageData varchar(max), Comments varchar(100))
-- @ table RMS.NIBRS_SubmissionID
CREATE TABLE NIBRS_SubmissionID (UniqueKey varchar(22) NOT NULL, ReportFKey varchar(22), SubmissionID varchar(36))
-- @ table RMS.NIBRS_SubmissionLog
CREATE TABLE NIBRS_SubmissionLog (UniqueKey varchar(22) NOT NULL, ReportKey varchar(22), SubmissionID varchar(36), ReportOrvNumber varchar(15), Message varchar(max), Response varchar(max), Successful bit, EntryDateTime datetime)
-- @ table EVIDENCE.Evp_Prp
CREATE TABLE Evp_Prp (UniqueKey varchar(22) NOT NULL, EvpNo varchar(15), OffenseNo char(15), ExhibitNo varchar(10), LocNo bigint, AnalysisID varchar(22), PersonOwnerFKey varchar(22), PersonSeizedFromFKey varchar(22), PersonReleasedToFKey varchar(22), OFFREPNAME varchar(40), OFFREPNO varchar(5), Recovered datetime, Article varchar(50), FK_PropertyType varchar(22), Brand varchar(30), ModelNo varchar(30), SerNo varchar(30), OAN varchar(20), Descript varchar(255), Evidence bit, EnterD datetime, DrugType varchar(30), DrugQuantity float, DrugMeasurement varchar(30))
-- @ table EVIDENCE.Evp_Per
CREATE TABLE Evp_Per (UniqueKey varchar(22) NOT NULL, EvpNo varchar(15), PersonType varchar(2), Name varchar(50), MNINo varchar(15))
-- @ table EVIDENCE.EvidenceAnalysis
CREATE TABLE EvidenceAnalysis (UniqueKey varchar(22) NOT NULL, EvpNo varchar(15), TypeID varchar(22), Description varchar(150), StatusID varchar(22), Effective datetime, Performer varchar(15), PerformerName varchar(40), PerformerUnit varchar(40), Created datetime, CreatedBy varchar(15), Modified datetime, ModifiedBy varchar(15))
-- @ table EVIDENCE.Cfg_AnalysisStatus
CREATE TABLE Cfg_AnalysisStatus (UniqueKey varchar(22) NOT NULL, Description varchar(50), Include bit, [Default] bit)
-- @ table EVIDENCE.CFG_AnalysisType
CREATE TABLE CFG_AnalysisType (UniqueKey varchar(22) NOT NULL, Description varchar(50), Include bit)
-- @ table EVIDENCE.EVP_LOC
CREATE TABLE EVP_LOC (UNIQUEKEY varchar(22) NOT NULL, LOCNO bigint, BUILDING varchar(30), ROOM varchar(30), SUBLOC1 varchar(30), SUBLOC2 varchar(30), SUBLOC3 varchar(30), DropOffPoint bit)
-- @ view MOBILEFORMSSERVER.vwtv_ValidationRules
CREATE TABLE vwtv_ValidationRules (UniqueKey varchar(22), TableName varchar(128), RuleType int, ActionType int, IfFieldName varchar(128), MessageToUser varchar(255), FieldMaxSize int, DateNoPast bit, DateNoFuture bit, SQLStatement varchar(max), GroupUniqueFKey varchar(22), GroupName varchar(50), Description varchar(255), State char(2))
-- @ table MOBILEFORMSSERVER.CfgValidationRulesDepData
CREATE TABLE CfgValidationRulesDepData (UniqueKey varchar(22) NOT NULL, UniqueFKey varchar(22), GroupName int, GroupMember int, LogicalOperator int, IfFieldNameDataRule int, IfFieldNameIsValue varchar(255), IfIsFieldName varchar(128), ThenFieldNameDataRule int, ThenFieldName varchar(128), ThenFieldNameShouldBeValue varchar(255), ThenShouldBeFieldName varchar(128))
-- @ table MOBILEFORMSSERVER.CfgMobileFormsWebServices
CREATE TABLE CfgMobileFormsWebServices (UniqueKey varchar(22) NOT NULL, WebServiceType int, URL varchar(255), [Enabled] bit, [Description] varchar(100))
-- @ table MOBILEFORMSSERVER.CfgBoatingViolations
CREATE TABLE CfgBoatingViolations (UniqueKey varchar(22) NOT NULL, Violation varchar(20), ViolationCode varchar(20), ViolationTypeCode varchar(10), ViolationLevelCode varchar(10), ViolationDescription varchar(500), ViolationInstructions varchar(500), BAL bit, FineAmount money)
-- @ table MOBILEFORMSSERVER.CfgBoatingViolationType
CREATE TABLE CfgBoatingViolationType (UniqueKey varchar(22) NOT NULL, ViolationTypeCode varchar(10), ViolationType varchar(50))
-- @ table MOBILEFORMSSERVER.CfgBoatingViolationLevel
CREATE TABLE CfgBoatingViolationLevel (UniqueKey varchar(22) NOT NULL, ViolationLevelCode varchar(10), ViolationLevel varchar(50), CourtAppearanceMandatory bit, NotesToViolator varchar(500))
-- @ table MOBILEFORMSSERVER.CfgBoatingViolationsCodes
CREATE TABLE CfgBoatingViolationsCodes (UniqueKey varchar(22) NOT NULL, ViolationUniqueFKey varchar(22), CodeViolation varchar(20), CodeViolationDescription varchar(500), CodeViolationInstructions varchar(500), CodeViolationLevelCode varchar(10), County varchar(25), FineAmount money, ViolationOverride varchar(20))
-- @ table MOBILEFORMSSERVER.CfgBoatingViolationsCountyFines
CREATE TABLE CfgBoatingViolationsCountyFines (UniqueKey varchar(22) NOT NULL, ViolationUniqueFKey varchar(22), County varchar(25), FineAmount money)
-- @ table MOBILEFORMSSERVER.CfgBoatingViolationsCodesCountyFines
CREATE TABLE CfgBoatingViolationsCodesCountyFines (UniqueKey varchar(22) NOT NULL, ViolationCodeUniqueFKey varchar(22), County varchar(25), FineAmount money)
-- @ table TervalaCOM.CICRequests
CREATE TABLE CICRequests (UniqueKey varchar(22) NOT NULL, RawData varchar(max))
-- @ table TervalaCOM.CICReplies
CREATE TABLE CICReplies (UniqueKey varchar(22) NOT NULL, RawCICReturn varchar(max))
-- @ function OFFENSE.fntv_PersonHasOffenseAccess(@OffenseNo varchar(15), @PerNo varchar(15)) returns bit
-- @ procedure OFFENSE.sptv_ApproveNarrative(@PerNo varchar(15), @NarrativeKey varchar(22), @ErrorMsg varchar(255) output) returns int
-- @ procedure OFFENSE.tvsp_GetOffenseReportDVSupplement(@SupplementKey varchar(22)) returns int
-- @ procedure OFFENSE.tvsp_GetOffenseReportDVSuppCharges(@SupplementKey varchar(22)) returns int
-- @ procedure OFFENSE.sptv_LinkViewCaseArrestReports(@OffenseNo varchar(15), @PerNo varchar(15), @ReturnRecordSet bit, @RecordCount int output, @UserHasAccess bit output, @HighPriorityRecords int output, @JuvenileInfoRestricted bit output) returns int
-- @ procedure OFFENSE.sptv_LinkViewArrestTypeIcons() returns int
-- @ procedure OFFENSE.sptv_LinkViewCaseArrestCharges(@OffenseNo varchar(15)) returns int
-- @ procedure OFFENSE.sptv_GetCaseDocumentFile(@OffenseNo varchar(15), @DocumentKey varchar(22)) returns int
-- @ procedure OFFENSE.sptv_GetCADCallNarrativeText(@IncidentNo varchar(20)) returns int
-- @ function MNI.fntv_MakeFullName(@FName varchar(20), @MName varchar(20), @LName varchar(25), @Title varchar(5)) returns varchar(75)
-- @ function ARREST.fntv_IsServed(@LName varchar(25), @FName varchar(20), @ArrestNo varchar(15)) returns bit
-- @ function ARREST.fntv_GetBasePaperType(@ArrestType varchar(2)) returns char(1)
-- @ function CFG.fntv_IsJuvenile2(@DOB datetime, @OnDate datetime, @Today datetime, @Code varchar(10)) returns bit
-- @ function CFG.JustTheDate(@Value datetime) returns datetime
-- @ index CAD.CADGEO IX_CADGEO_STREET (STREET ASC, RANGE_FROM ASC)
-- @ tvf RMS.fntv_IsItemEnteredInCIC(@ItemKey varchar(22)) returns (EnteredInCIC bit)
-- @ function RMS.fntv_ULTRA_XML_GenerateReport(@Action int, @ReportType int, @SubmissionID varchar(36)) returns varchar(max)
-- @ procedure RMS.sptv_CICEntry_GetStolenArticle(@UniqueKey varchar(22), @PerNo varchar(15), @IsEntry bit) returns int
-- @ procedure RMS.sptv_CICEntry_GetStolenGun(@UniqueKey varchar(22), @PerNo varchar(15), @IsEntry bit) returns int
-- @ procedure RMS.sptv_CICEntry_GetStolenVehicle(@UniqueKey varchar(22), @PerNo varchar(15), @IsEntry bit) returns int
-- @ procedure RMS.sptv_CICEntry_GetStolenBoat(@UniqueKey varchar(22), @PerNo varchar(15), @IsEntry bit) returns int
-- @ procedure EVIDENCE.sptv_AddNewEvidenceRecord(@inUserName varchar(30), @inAgency varchar(10), @inServerKey varchar(50), @outNewEvpNo varchar(15) output) returns int
-- @ procedure EVIDENCE.sptv_ImportOffenseProperty(@inEvpNo varchar(15), @inOffPrpUniqueKey varchar(22)) returns int
-- @ function EVIDENCE.fntv_GetNextExhibitNo(@OffenseNo varchar(15)) returns int
-- @ function tvadmin.fntv_GetUniqueID(@guid uniqueidentifier) returns varchar(22)
