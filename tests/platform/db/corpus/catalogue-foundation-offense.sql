-- @ table CFG.ConnectLib
CREATE TABLE ConnectLib (ProgramID varchar(30), UseInitial bit, ConnString varchar(1000), HelpFile varchar(255), LogFile varchar(255))
-- @ table CFG.CFGAGNCY
CREATE TABLE CFGAGNCY (UNIQUEKEY varchar(22), ORG_ABBREV varchar(4), ORG varchar(50), ORG_COUNTY varchar(30), ORG_STATE varchar(20), ORG_STATEA char(2), ORG_HEAD varchar(40), ORG_TITLE varchar(40), ORG_ADD varchar(50), ORG_CITY varchar(30), ORG_ZIP varchar(10), ORG_MADD varchar(50), ORG_MCITY varchar(30), ORG_MSTATE char(2), ORG_MZIP varchar(10), ORG_PHONE varchar(20), ORI varchar(9), Pop_Served int, [PRIMARY] bit, ServerKey varchar(22), UseNIBRS bit)
-- @ table CFG.CFGUNIT
CREATE TABLE CFGUNIT (UNIQUEKEY varchar(22), ORG_ABBREV varchar(4), ORG_UNIT varchar(10), GEO_PRIMARY_AREA varchar(10), ARCHIVE bit)
-- @ table CFG.CFGSTATE
CREATE TABLE CFGSTATE (UNIQUEKEY varchar(22), CODE char(2), DESCRIPT varchar(30))
-- @ table CFG.CFGHAIR
CREATE TABLE CFGHAIR (UNIQUEKEY varchar(22), CODE varchar(3), DESCRIPT varchar(30), FBI_KEYLINK varchar(22))
-- @ table CFG.CFGEYES
CREATE TABLE CFGEYES (UNIQUEKEY varchar(22), CODE varchar(3), DESCRIPT varchar(30), FBI_KEYLINK varchar(22))
-- @ table CFG.CFGRACE
CREATE TABLE CFGRACE (UNIQUEKEY varchar(22), RACE varchar(2), DESCRIPT varchar(30), FBI_KEYLINK varchar(22))
-- @ table CFG.CFGGEND
CREATE TABLE CFGGEND (UNIQUEKEY varchar(22), GENDER varchar(2), DESCRIPT varchar(30), FBI_KEYLINK varchar(22))
-- @ table CFG.CFGSTATES
CREATE TABLE CFGSTATES (UNIQUEKEY varchar(22), State char(2), Description varchar(30))
-- @ table CFG.VEHCLR
CREATE TABLE VEHCLR (UNIQUEKEY varchar(22), CODE varchar(3), DESCRIPT varchar(30))
-- @ table CFG.NCICCODE
CREATE TABLE NCICCODE (UNIQUEKEY varchar(22), CODE varchar(10), DESCRIPT varchar(50))
-- @ table CFG.VEHSTYLE
CREATE TABLE VEHSTYLE (UNIQUEKEY varchar(22), CODE varchar(3), BODYSTYLE varchar(30))
-- @ table CFG.CfgChoices
CREATE TABLE CfgChoices (UniqueKey varchar(22), GroupID int, ChoiceID int, SubGroupID int, LongDescr varchar(75), Include bit, [Default] bit, Priority int)
-- @ table CFG.CfgNextNumber
CREATE TABLE CfgNextNumber (UNIQUEKEY varchar(22), TYPE varchar(3), AGENCY varchar(4), NEXTNUMBER int)
-- @ table CFG.CFGRANK
CREATE TABLE CFGRANK (UNIQUEKEY varchar(22), RANK varchar(30))
-- @ table CFG.CFGPUNIT
CREATE TABLE CFGPUNIT (UNIQUEKEY varchar(22), UNITPOS varchar(30))
-- @ table CFG.CFGPOSIT
CREATE TABLE CFGPOSIT (UNIQUEKEY varchar(22), POSITION varchar(30))
-- @ table CFG.CFGINTEL
CREATE TABLE CFGINTEL (UNIQUEKEY varchar(22))
-- @ table CFG.CfgTerminateReason
CREATE TABLE CfgTerminateReason (UniqueKey varchar(22), Description varchar(50))
-- @ table CFG.CFGRACE_FBI
CREATE TABLE CFGRACE_FBI (UNIQUEKEY varchar(22), RACE_ID varchar(22), FBI_RACECODE varchar(2), FBI_RACEDESC varchar(30))
-- @ table CFG.CFGHAIR_FBI
CREATE TABLE CFGHAIR_FBI (UNIQUEKEY varchar(22), HAIR_ID varchar(22), FBI_HAIRCODE varchar(3), FBI_HAIRDESC varchar(30))
-- @ table CFG.CFGEYES_FBI
CREATE TABLE CFGEYES_FBI (UNIQUEKEY varchar(22), EYES_ID varchar(22), FBI_EYESCODE varchar(3), FBI_EYESDESC varchar(30))
-- @ table CFG.CFGGEND_FBI
CREATE TABLE CFGGEND_FBI (UNIQUEKEY varchar(22), FBI_KEYLINK varchar(22), FBI_GENDCODE varchar(2))
-- @ table CFG.GANGCFG
CREATE TABLE GANGCFG (UNIQUEKEY varchar(22), NAME varchar(50))
-- @ table CFG.CfgAGNCYAPP
CREATE TABLE CfgAGNCYAPP (UniqueKey varchar(22), Description varchar(50), Type varchar(20))
-- @ table CFG.CFGDIVISIONS
CREATE TABLE CFGDIVISIONS (UNIQUEKEY varchar(22), DIVISION varchar(50))
-- @ table CFG.AREACODE
CREATE TABLE AREACODE (UNIQUEKEY varchar(22), AREACODE char(3))
-- @ table CFG.CFGLOGO
CREATE TABLE CFGLOGO (UNIQUEKEY varchar(22), AGENCY varchar(22), AgencyLogo varbinary(max))
-- @ table CFG.CfgPropertyType
CREATE TABLE CfgPropertyType (UniqueKey varchar(22), Description varchar(50), Include bit, Vehicle bit, IncludePawnPurge bit, Firearm bit, LastModified datetime, ModifiedBy varchar(15))
-- @ table CFG.CfgCourtTypes
CREATE TABLE CfgCourtTypes (UniqueKey varchar(22), CourtDesc varchar(50), CourtCode varchar(10), Include bit)
-- @ table CFG.SharedINI
CREATE TABLE SharedINI (VariableGroup varchar(50), VariableId varchar(50), VariableValue varchar(255), UNIQUEKEY varchar(22))
-- @ table CFG.CfgAgencyUCRSystemMap
CREATE TABLE CfgAgencyUCRSystemMap (UniqueKey varchar(22), FK_Agency varchar(22), FK_UCRSystem varchar(22))
-- @ table CFG.CfgUCRSystem
CREATE TABLE CfgUCRSystem (UniqueKey varchar(22), Description varchar(50))
-- @ table CFG.FSS_AFIS
CREATE TABLE FSS_AFIS (REF_NUM int, ChargeNum int, FSN varchar(12), AON varchar(5), ACL varchar(2), ACD varchar(2), JUV bit, FCICCODEV varchar(13), FSDESC varchar(70), VIOLATIONCODE varchar(10), UNIQUEKEY varchar(22), INACTIVE bit)
-- @ table CFG.CfgUcrNibrsChoices
CREATE TABLE CfgUcrNibrsChoices (CodeID int, Code varchar(4), Description varchar(100), UniqueKey varchar(22))
-- @ table CFG.FssUcrNibrsXref
CREATE TABLE FssUcrNibrsXref (CodeID int, ChargeNum int, TypeID int, [Default] bit, UNIQUEKEY varchar(22))
-- @ table CFG.FSS_Category
CREATE TABLE FSS_Category (ChargeNum int, ChoiceID int, UNIQUEKEY varchar(22))
-- @ table CFG.CfgViolationTypes
CREATE TABLE CfgViolationTypes (UniqueKey varchar(22), Description varchar(50), Include bit, SortOrder int)
-- @ table CFG.CfgStateCounty
CREATE TABLE CfgStateCounty (UniqueKey varchar(22), County varchar(50), State char(2))
-- @ table CFG.CFGGOC
CREATE TABLE CFGGOC (UNIQUEKEY varchar(22), GOC varchar(10), DESCRIPT varchar(50))
-- @ table CFG.StateChoices
CREATE TABLE StateChoices (UniqueKey varchar(22), State char(2), Description varchar(30))
-- @ table CFG.CfgOffenseReportPersonType
CREATE TABLE CfgOffenseReportPersonType (UniqueKey varchar(22), Code varchar(2), Description varchar(30), Enabled bit)
-- @ table CAD.CADGEO
CREATE TABLE CADGEO (UNIQUEKEY varchar(22), STREET varchar(30))
-- @ table CAD.CFG_PGEO
CREATE TABLE CFG_PGEO (UNIQUEKEY varchar(22), GEO_PRIMARY_AREA varchar(10))
-- @ table CAD.CADCall_RepNo
CREATE TABLE CADCall_RepNo (UniqueKey varchar(22), OffenseNo char(15), IncidentNo char(15))
-- @ table MCT_WEB.PAGE_GTW
CREATE TABLE PAGE_GTW (UNIQUEKEY varchar(22), GATEWAY varchar(30))
-- @ table MCT_WEB.PAGE_TXQ
CREATE TABLE PAGE_TXQ (UNIQUEKEY varchar(22))
-- @ table EMPMAST.EMPMAST
CREATE TABLE EMPMAST (UNIQUEKEY varchar(22), NAME varchar(40), CALLNO char(5), UNIT varchar(10), PERNO varchar(15), HIDE bit, LNAME varchar(20), FNAME varchar(15), MNAME varchar(15), AGENCY varchar(4), TITLE varchar(5), ISAPPARATUS bit, SSN varchar(11), RANK varchar(30), EMPID varchar(15), BADGE_NUMBER varchar(15), PrimaryAgency varchar(4), Office_No varchar(20), DIVISION varchar(22))
-- @ table EMPMAST.Users
CREATE TABLE Users (UserName varchar(15), PerNo varchar(15), WindowsUserName varchar(30), UseWindowsAuthentication bit, EncryptedPassword varchar(100), PwdLastChanged datetime, PwdChangeNow bit)
-- @ table EMPMAST.SavedSearches
CREATE TABLE SavedSearches (UniqueKey varchar(22), ProgramName varchar(30), PerNo varchar(15), SearchName varchar(100), SearchState varchar(max), SearchSummary varchar(max))
-- @ table EMPMAST.CFG_EMPMAST_ID_TYPE
CREATE TABLE CFG_EMPMAST_ID_TYPE (UniqueKey varchar(22), Description varchar(50))
-- @ table EMPMAST.CfgEmpMastHistType
CREATE TABLE CfgEmpMastHistType (UniqueKey varchar(22), Description varchar(50))
-- @ table EMPMAST.CfgEmpMastHistFields
CREATE TABLE CfgEmpMastHistFields (UniqueKey varchar(22), TableName varchar(50), FieldName varchar(50))
-- @ table UserAccess.AccessV4
CREATE TABLE AccessV4 (SUITE varchar(20), MODULE varchar(20), SECTION varchar(30), LEVEL varchar(2), PERNO varchar(15), UNIQUEKEY varchar(22))
-- @ table UserAccess.UAMODULES
CREATE TABLE UAMODULES (SUITE varchar(20), MODULE varchar(20), SECTION varchar(30), LEVEL varchar(2), MODULEDESC varchar(100), SECTIONDESC varchar(100), LEVELDESC varchar(100), AVAILABLE bit, UNIQUEKEY varchar(22))
-- @ table RMS.RMSEditFlags
CREATE TABLE RMSEditFlags (UniqueKey varchar(22), RecordType varchar(10), RecordKey varchar(30), UserPerNo varchar(15), ComputerName varchar(30), ProgramName varchar(30), StartDateTime datetime, ExclusiveLock bit)
-- @ table RMS.DisseminationLog
CREATE TABLE DisseminationLog ([DateTime] datetime, Module varchar(30), ReportNo char(15), PerNo varchar(15), Description varchar(100), PurposeID int, Entity varchar(100), Notes varchar(max), Cost money, UniqueKey varchar(22))
-- @ table RMS.PrintPurpose
CREATE TABLE PrintPurpose (PurposeID int, ShortDesc varchar(50), Include bit)
-- @ table RMS.RMS_Linked_Reports
CREATE TABLE RMS_Linked_Reports (ReportNum char(15), LinkToReportNum char(15), Date datetime, Time datetime, UserName varchar(15), UserPerNo varchar(15), Comment varchar(255), UniqueKey varchar(22))
-- @ table RMS.CIC_Entry
CREATE TABLE CIC_Entry (UniqueKey varchar(22), ReportFKey varchar(22), ItemFKey varchar(22), ReportType char(1), NICNumber varchar(10), ItemCategory int, ItemDescription varchar(255), EventDateTime datetime, Comments varchar(max), EventCategory int, USERPERNO varchar(15))
-- @ table RMS.SRR_SubjectResistance
CREATE TABLE SRR_SubjectResistance (UniqueKey varchar(22), OFFENSENO char(15), OffenseReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), ReportDateTime datetime, IncidentDateTime datetime, Finished bit, Approved bit, RptOfficerName varchar(40), RptOfficerPerNo varchar(15), ForwardForApprovalUnit varchar(10))
-- @ table RMS.MasterIndexes.Vehicle
CREATE TABLE MasterIndexes.Vehicle (UniqueKey varchar(22), MVINo varchar(15), VIN varchar(25), Make varchar(20), Model varchar(20), [Year] int, VehicleType varchar(20), BodyStyle varchar(20), BodyTypeCategory varchar(20), Doors int, Condition varchar(20), SpecialFunction varchar(20), RegistrationTag varchar(10), RegistrationDecal varchar(10), RegistrationExpiration datetime, RegistrationState char(2), RegistrationIsPermanent bit, CreatedDate datetime, Value money, OtherDescription varchar(255))
-- @ table RMS.MasterIndexes.VehiclePerson
CREATE TABLE MasterIndexes.VehiclePerson (UniqueKey varchar(22), VehicleKey varchar(22), PersonKey varchar(22), CreatedDate datetime)
-- @ table RMS.MasterIndexes.VehicleBusiness
CREATE TABLE MasterIndexes.VehicleBusiness (UniqueKey varchar(22), VehicleKey varchar(22), BusinessKey varchar(22), CreatedDate datetime)
-- @ table MNI.MNI
CREATE TABLE MNI (UniqueKey varchar(22), ECSOID varchar(15), B_CITY varchar(30), B_STATE char(2), B_NATION varchar(30))
-- @ table MBI.MBI
CREATE TABLE MBI (UniqueKey varchar(22), ECSOBID varchar(15))
-- @ table PAWN.PAWN_PRP
CREATE TABLE PAWN_PRP (UniqueKey varchar(22), PAWNTICKNO varchar(15), SERNO varchar(30), FK_PropertyType varchar(22), DESCRIPT varchar(50), BRAND varchar(30), MODELNO varchar(30), OAN varchar(30))
-- @ table PAWN.Pawn_Hit
CREATE TABLE Pawn_Hit ([DATE] datetime, [TIME] char(5), DESCRIPT varchar(50), HITTEXT varchar(max), UNIQUEKEY varchar(22), OffPropKey varchar(22), HitStatus int, PawnRepNo varchar(15))
-- @ table MOBILE.CFGMobile
CREATE TABLE CFGMobile (UniqueKey varchar(22), username varchar(10), agencyname varchar(40), agencyabbrev varchar(4), callno varchar(5), area varchar(10), sub1 varchar(10), sub2 varchar(10), sub3 varchar(10))
-- @ table MOBILEFORMSSERVER.CfgRMSDefaults
CREATE TABLE CfgRMSDefaults (UniqueKey varchar(22), OffenseReportUseBoatCharges bit, OffenseReportShowVessel bit)
-- @ table EVIDENCE.Evp_Prp
CREATE TABLE Evp_Prp (UniqueKey varchar(22), EvpNo varchar(15), ExhibitNo int, LocNo int, AnalysisID varchar(22), PersonOwnerFKey varchar(22), PersonSeizedFromFKey varchar(22), PersonReleasedToFKey varchar(22), OFFREPNAME varchar(40), OFFREPNO char(5))
-- @ table EVIDENCE.CFG_AnalysisStatus
CREATE TABLE CFG_AnalysisStatus (UniqueKey varchar(22), Description varchar(50), Include bit, [Default] bit)
-- @ table EVIDENCE.CFG_AnalysisType
CREATE TABLE CFG_AnalysisType (UniqueKey varchar(22), Description varchar(50), Include bit)
-- @ table EVIDENCE.Evp_Per
CREATE TABLE Evp_Per (UniqueKey varchar(22), EvpNo varchar(15), PersonType varchar(2), Name varchar(50), MNINo varchar(15))
-- @ table EVIDENCE.EvidenceAnalysis
CREATE TABLE EvidenceAnalysis (UniqueKey varchar(22), EvpNo varchar(15), TypeID varchar(22), Description varchar(150), StatusID varchar(22), Effective datetime, Performer varchar(15), PerformerName varchar(40), PerformerUnit varchar(40), Created datetime, CreatedBy varchar(15), Modified datetime, ModifiedBy varchar(15))
-- @ table OFFENSE.Offense
CREATE TABLE Offense (UniqueKey varchar(22) NOT NULL, OFFENSENO char(15), OFFDESC varchar(60), DISP01 char(4), DISP02 char(4), DISP03 char(4), DISP04 char(4), CAD_INCID char(15), OCCUR_DATE datetime, OCCUR_TIME char(5), OCCUR_DAT2 datetime, OCCUR_TIM2 char(5), REP_DATE datetime, REP_TIME char(5), SUP_DATE datetime, SUP_TIME char(5), ARR_DATE datetime, ARR_TIME char(5), COMP_DATE datetime, COMP_TIME char(5), OC_HOUSENU char(8), OC_QUAD char(2), OC_STREET varchar(30), OC_HOUSESU varchar(10), OC_CITY varchar(30), OC_STATE char(2), OC_ZIP varchar(10), OC_ZONE varchar(10), OC_DISTGRD varchar(10), OC_LAWSUB2 varchar(10), OC_LAWSUB3 varchar(10), OC_NOPRIM bit, OC_INHABIT bit, OC_LATITUDE varchar(20), OC_LONGITUDE varchar(20), OC_COUNTY varchar(50), OC_CITYNO varchar(10), OC_COUNTYNO varchar(10), B_ECSOBID varchar(15), B_BUSINESS varchar(50), B_CONTACT varchar(40), B_PHONE varchar(20), B_HOUSENU char(8), B_QUAD char(2), B_STREET varchar(30), B_HOUSESU varchar(10), B_CITY varchar(30), B_STATE char(2), B_ZIP varchar(10), B_ZONE varchar(10), B_DISTGRD varchar(10), B_GEOSUB2 varchar(10), B_GEOSUB3 varchar(10), B_ECSOBIDB varchar(15), WEAPON bit, WEAPON_01 bit, WEAPON_02 bit, WEAPON_03 bit, WEAPON_04 bit, TARGET_01 bit, TARGET_02 bit, TARGET_03 bit, TARGET_04 bit, TARGET_05 bit, TARGET_06 bit, TARGET_07 bit, TARGET_08 bit, TARGET_09 bit, TARGET_10 bit, TARGET_11 bit, TARGET_12 bit, ENTRYM_01 bit, ENTRYM_02 bit, ENTRYM_03 bit, ENTRYM_04 bit, ENTRYM_05 bit, ENTRYM_06 bit, ENTRYM_07 bit, ENTRYM_08 bit, ENTRYM_09 bit, ENTRYM_10 bit, ENTRYM_11 bit, ENTRYM_12 bit, ENTRYM_13 bit, PENTRY_01 bit, PENTRY_02 bit, PENTRY_03 bit, PENTRY_04 bit, PENTRY_05 bit, PENTRY_06 bit, PENTRY_07 bit, PENTRY_08 bit, PENTRY_09 bit, PENTRY_10 bit, PENTRY_11 bit, POEVIS_01 bit, POEVIS_02 bit, POEVIS_03 bit, POEVIS_04 bit, POEXIT_01 bit, POEXIT_02 bit, POEXIT_03 bit, POEXIT_04 bit, POEXIT_05 bit, POEXIT_06 bit, POEXIT_07 bit, POEXIT_08 bit, POEXIT_09 bit, POEXIT_10 bit, POEXIT_11 bit, SUSACT_01 bit, SUSACT_02 bit, SUSACT_03 bit, SUSACT_04 bit, SUSACT_05 bit, SUSACT_06 bit, SUSACT_07 bit, SUSACT_08 bit, SUSACT_09 bit, SUSACT_10 bit, SUSACT_11 bit, SUSACT_12 bit, SUSACT_13 bit, SUSACT_14 bit, SUSACT_15 bit, SUSACT_16 bit, SUSACT_17 bit, SUSACT_18 bit, SUSACT_19 bit, SUSACT_20 bit, SUSACT_21 bit, SUSACT_22 bit, SUSACT_23 bit, SUSACT_24 bit, SUSACT_25 bit, SUSACT_26 bit, SUSACT_27 bit, SUSACT_28 bit, SUSACT_29 bit, WEATHR_01 bit, WEATHR_02 bit, WEATHR_03 bit, WEATHR_04 bit, WEATHR_05 bit, WEATHR_06 bit, WEATHR_07 bit, WEATHR_08 bit, SCRTYU_01 bit, SCRTYU_02 bit, SCRTYU_03 bit, SCRTYU_04 bit, SCRTYU_05 bit, SCRTYU_06 bit, SCRTYU_07 bit, SCRTYU_08 bit, SCRTYU_09 bit, SCRTYU_10 bit, SCRTYU_11 bit, SCRTYU_12 bit, SCRTYU_13 bit, SCRTYU_14 bit, CRIMESCENE bit, ID_OFF varchar(5), ID_OFFNAME varchar(40), ID_OFFPERNO varchar(15), ID_EXP1 varchar(40), ID_EXP2 varchar(40), ID_EXP3 varchar(40), ID_EXP4 varchar(40), PHYEVID varchar(1), LCLEARED bit, L_SCONCUR bit, L_SPTLFU bit, L_SINVFU bit, L_ICONCUR bit, L_IPTLFU bit, L_IINVFU bit, CLEARDATE datetime, CLEAR_AJ varchar(1), OFFREPNO char(5), OFFREPNAME varchar(40), OFFREPUNIT varchar(10), OFFREPPERNO varchar(15), [FORWARD] varchar(10), FINISHED varchar(1), SUPAPPROVE varchar(1), SUPNO char(5), SUPNAME varchar(40), SUPDATE datetime, SUPTIME char(5), SUPPERNO varchar(15), CSSNO char(5), CSSNAME varchar(40), CSSDATE datetime, CSSTIME char(5), CSSPERNO varchar(15), INVASSNO char(5), INVASSNAME varchar(40), REPTAKER varchar(15), REPTAKERPERNO varchar(15), REPTAKERD datetime, REPTAKERT char(5), REPTAKERDE datetime, REPTAKERTE char(5), UCRREVIEWPERNO varchar(15), UCRREVIEWER varchar(15), UCRREVIEWD datetime, INVASSPERNO varchar(15), ExceptClearType int, OffenseStatus int, OffenseStatusModifiedDateTime datetime, ArrestNo char(15), FirearmType int, FirearmDescription varchar(100), LocationDescr varchar(100), LocationCategory int, LocationType int, LightingCond int, LocationStatus int, ClearanceType int, Circumstances int, TRANSMITTED bit, XMITTED_ON datetime, CHECKEDOUT bit, CHECKEDOUTON datetime, CHECKEDOUTUSER varchar(15), CheckedOutPending datetime, NUMOFCLEARANCES int, CASENO varchar(15), NUM_OFFENSES int, NUM_VICTIMS int, NUM_OFFENDERS int, NUM_VEH_STOLEN int, JUV_FHP varchar(1), FORCED_ENTRY bit, DISP_TIME datetime, OBTS varchar(15), NUM_ARRESTED int, CASESTATUS varchar(10), SUPREPNO varchar(15), LOC_TYPE_FHP varchar(2), TYPE_WEAPON_FHP varchar(2), ORI varchar(9), EnteredInCIC char(1), OfficerCompleted bit, OfficerCompletedDateTime datetime, ReportDateTime datetime, ReportCompletedDateTime datetime, StatuteLimitationsDate datetime)
-- @ table OFFENSE.Off_Per
CREATE TABLE Off_Per (UNIQUEKEY varchar(22), OFFENSENO char(15), OFFENSENOB char(15), OffenseReportUniqueFKey varchar(22), TYPE char(1), CodeNumber int, ECSOID varchar(15), ECSOID_BAK varchar(15), CODE varchar(2), LNAME varchar(20), FNAME varchar(15), MNAME varchar(15), TITLE varchar(5), DOB datetime, APPROX_AGE varchar(5), RACE varchar(2), SEX varchar(2), HEIGHT varchar(6), WEIGHT varchar(10), HAIR varchar(3), EYES varchar(3), SSN varchar(11), OCA varchar(15), IDNO varchar(25), IDSTATE char(2), IDTYPE varchar(5), ETHNICITY int, IsUnknown bit, Statement varchar(max), STREETNUM char(8), STREETDIR char(2), STREET varchar(30), APTLOT varchar(10), CITY varchar(30), STATE char(2), ZIP varchar(10), GEOAREA varchar(10), GEOSUB1 varchar(10), GEOSUB2 varchar(10), GEOSUB3 varchar(10), County varchar(50), LATITUDE varchar(20), LONGITUDE varchar(20), BIRTHPLACE varchar(50), NATION varchar(30), VictimStatus int, ExtentOfInjury int, Residence int, VicRelToOff int, Occu_MbiNo varchar(15), LeoOnDutyAgency varchar(4))
-- @ table OFFENSE.Off_Afss
CREATE TABLE Off_Afss (UNIQUEKEY varchar(22), OFFENSENO char(15), OFFENSENOB char(15), OffenseReportUniqueFKey varchar(22), CHARGENUM int, FSN varchar(12), FSDESC varchar(70), FCICCODEV varchar(13), UCRTYPE int, NIBRSTYPE int, COUNTS int, DV bit, HC bit, GangRelated bit, GamblingRelated bit, GOC varchar(10), ACL varchar(2), ACD varchar(2), AON varchar(5), ADN varchar(5), CargoTheft bit, MentalHealth bit, UCR varchar(4), NCIC varchar(4), Priority int, CriminalGangActivity1 int, CriminalGangActivity2 int, CriminalGangActivity3 int, LocationType int, FSS_RecNo int)
-- @ table OFFENSE.Off_Nar
CREATE TABLE Off_Nar (UNIQUEKEY varchar(22), OFFENSENO char(15), OFFENSENOB char(15), OffenseReportUniqueFKey varchar(22), SORTORDER int, DATE datetime, TIME datetime, TYPE char(1), NARRATIVE varchar(max), OFFREPNAME varchar(40), OFFREPNO char(5), OFFREPPERNO varchar(15), REPTAKER varchar(15), REPTAKERPERNO varchar(15), Approved bit, FINISHED bit)
-- @ table OFFENSE.OFF_NARI
CREATE TABLE OFF_NARI (UNIQUEKEY varchar(22), DESCRIPTION varchar(50), NARRATIVE varchar(max))
-- @ table OFFENSE.Off_Prp
CREATE TABLE Off_Prp (UNIQUEKEY varchar(22), OFFENSENO char(15), OffenseReportUniqueFKey varchar(22), CODE varchar(2), SERNO varchar(30), OAN varchar(30), DESCRIPT varchar(50), BRAND varchar(30), MODELNO varchar(30), QUANTITY int, FK_PropertyType varchar(22), EvpNo varchar(15), EvdSubmitterPerNo varchar(15), RECOVERED datetime)
-- @ table OFFENSE.Off_Veh
CREATE TABLE Off_Veh (UNIQUEKEY varchar(22), OFFENSENO char(15), OFFENSENOB char(15), OffenseReportUniqueFKey varchar(22), CODE1 char(1), CODE2 char(2), YEAR varchar(4), MAKE varchar(20), MODEL varchar(20), VIN varchar(25), TAG varchar(10), STATE char(2), COLORSOLID varchar(3), DATE datetime, DECALEXP datetime, AreaStolen int, OwnerVerification int, ConditionID int, FK_PropertyType varchar(22), PersonUniqueFKey varchar(22), BusinessUniqueFKey varchar(22))
-- @ table OFFENSE.Off_Vessels
CREATE TABLE Off_Vessels (UniqueKey varchar(22), OffenseNo char(15), OffenseNoB char(15), OffenseReportUniqueFKey varchar(22), VesselYear varchar(4), VesselMake varchar(20), VesselType varchar(20), VesselHIN varchar(20), VesselRegNo varchar(20), VesselRegExpires datetime, AreaStolen int, OwnerVerification int, ConditionID int, FK_PropertyType varchar(22))
-- @ table OFFENSE.OFF_BUSINESS
CREATE TABLE OFF_BUSINESS (UNIQUEKEY varchar(22), OFFENSENO char(15), OFFENSENOB char(15), OffenseReportUniqueFKey varchar(22), MBINO varchar(15), BUSINESSTYPE int, BUSINESS varchar(50), CONTACT varchar(40), PHONE varchar(20), STREETNUM char(8), STREETDIR char(2), STREET varchar(30), APTLOT varchar(10), CITY varchar(30), STATE char(2), ZIP varchar(10), GEOAREA varchar(10), GEOSUB1 varchar(10), GEOSUB2 varchar(10), GEOSUB3 varchar(10), County varchar(50), LATITUDE varchar(20), LONGITUDE varchar(20))
-- @ table OFFENSE.Off_BusChargeXref
CREATE TABLE Off_BusChargeXref (UNIQUEKEY varchar(22), BUSINESSID varchar(22), CHARGEID varchar(22), Priority int)
-- @ table OFFENSE.Off_PerXref
CREATE TABLE Off_PerXref (UNIQUEKEY varchar(22), PERSON1ID varchar(22), PERSON2ID varchar(22), RELPER1TOPER2 int, Priority int)
-- @ table OFFENSE.Off_PerChargeXref
CREATE TABLE Off_PerChargeXref (UNIQUEKEY varchar(22), PERSONID varchar(22), CHARGEID varchar(22), Priority int)
-- @ table OFFENSE.OFF_WEAPON
CREATE TABLE OFF_WEAPON (UNIQUEKEY varchar(22), OFFENSENO char(15), WEAPON int, WEAPONFEATURE1 int, WEAPONDESCR varchar(100), PRIORITY int)
-- @ table OFFENSE.Off_WeaponXref
CREATE TABLE Off_WeaponXref (UNIQUEKEY varchar(22), OFFENSENO char(15), WEAPONID varchar(22), LINK varchar(22), LINKTYPE char(1))
-- @ table OFFENSE.Off_Agencies
CREATE TABLE Off_Agencies (UniqueKey varchar(22), OffenseNo char(15), ID int, AgencyAbbrev varchar(4), AgencyReportNo varchar(20), Username varchar(15), UserPerNo varchar(15))
-- @ table OFFENSE.Off_BRSS
CREATE TABLE Off_BRSS (UniqueKey varchar(22), OffenseNo char(15), OffenseNoB char(15), OffenseReportUniqueFKey varchar(22), Violation varchar(12), ViolationDescription varchar(70), UCRTYPE int, Priority int)
-- @ table OFFENSE.Off_DVSupplement
CREATE TABLE Off_DVSupplement (UniqueKey varchar(22), OffenseNo char(15), VictimFKey varchar(22), OffenderFKey varchar(22))
-- @ table OFFENSE.Off_DVSuppCharge
CREATE TABLE Off_DVSuppCharge (UniqueKey varchar(22), DVSupplementFKey varchar(22), ChargeFKey varchar(22))
-- @ table OFFENSE.Off_Log
CREATE TABLE Off_Log (KEY1 varchar(30), KEY2 varchar(30), KEY3 varchar(50), EVENT_DATE datetime, EVENT_TIME datetime, EVENT_STAMP datetime, EVENT int, EVENT_TABLE varchar(30), USER_ID varchar(15), USER_KEY varchar(15), NOTE1 varchar(500), NOTE2 varchar(500), NOTE3 varchar(500), UNIQUEKEY varchar(22))
-- @ table OFFENSE.OFF_USER
CREATE TABLE OFF_USER (UNIQUEKEY varchar(22), USERNAME varchar(15), FORWARDTO varchar(10))
-- @ table OFFENSE.Off_BoolToText
CREATE TABLE Off_BoolToText (UniqueKey varchar(22), FieldName varchar(50), TrueText varchar(50), FalseText varchar(50))
-- @ table OFFENSE.CaseAttachments
CREATE TABLE CaseAttachments (UniqueKey varchar(22), AttachedToFKey varchar(22))
-- @ table OFFENSE.CaseInvTasks
CREATE TABLE CaseInvTasks (UniqueKey varchar(22), CaseNumber char(15), DateDue datetime, Completed bit)
-- @ table OFFENSE.CaseInvTeam
CREATE TABLE CaseInvTeam (UniqueKey varchar(22), CaseNumber char(15), PerNo varchar(15), RoleID int, DateAssigned datetime)
-- @ table OFFENSE.CaseRestrictedAccess
CREATE TABLE CaseRestrictedAccess (UniqueKey varchar(22), CaseNumber char(15), OffenseNumber char(15))
-- @ table OFFENSE.CaseSolvability
CREATE TABLE CaseSolvability (UniqueKey varchar(22), CaseNumber char(15), SuspenseDate datetime, ReviewDate datetime, Score int)
-- @ table OFFENSE.CaseSolvabilityResponses
CREATE TABLE CaseSolvabilityResponses (UniqueKey varchar(22), CaseNumber char(15))
-- @ table OFFENSE.CfgCaseRoles
CREATE TABLE CfgCaseRoles (UniqueKey varchar(22), ChoiceID int, Description varchar(50), Include bit, Priority int)
-- @ table OFFENSE.CfgSolvabilityQuestions
CREATE TABLE CfgSolvabilityQuestions (UniqueKey varchar(22))
-- @ table ARREST.Arrest
CREATE TABLE Arrest (UniqueKey varchar(22), ArrestNo char(15), OffenseNo char(15), OffenseReportUniqueFKey varchar(22), ArrestReportPersonFKey varchar(22), Finished varchar(1), ArrSupApp varchar(1), ARRSUPNAME varchar(40), ARRSUPDATE datetime, ARRSUPTIME char(5), REPTAKERDE datetime, REPTAKERTE char(5), RepOffPerNo varchar(15), RepOffName varchar(40), RepOffUnit varchar(10), RepOffNo char(5), Other varchar(15), LName varchar(20), FName varchar(15), MName varchar(15), Title varchar(5), DOB datetime, Approx_Age varchar(5), Race varchar(2), Sex varchar(2), Height varchar(6), Weight varchar(10), Hair varchar(3), Eyes varchar(3), ECSOID varchar(15), OTTIC bit, ArrestType varchar(5), WARSTATUS varchar(5), ReportDate datetime, ReportTime char(5), CourtCaseNo varchar(20), JUDBOND money, LEOBOND money, LJBONDFLAG int)
-- @ table ARREST.Arr_Per
CREATE TABLE Arr_Per (UniqueKey varchar(22), ArrestReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), ArrestNo char(15), ECSOID varchar(15), ECSOID_BAK varchar(15), CODE varchar(2), LNAME varchar(20), FNAME varchar(15), MNAME varchar(15), TITLE varchar(5), DOB datetime, APPROX_AGE varchar(5), RACE varchar(2), SEX varchar(2), HEIGHT varchar(6), WEIGHT varchar(10), HAIR varchar(3), EYES varchar(3), SSN varchar(11), OCA varchar(15), IDNO varchar(25), IDSTATE char(2), IDTYPE varchar(5), ETHNICITY int, IsUnknown bit, Statement varchar(max), HouseNu varchar(8), Quad char(2), Street varchar(30), HouseSu varchar(10), City varchar(30), State char(2), Zip varchar(10), DistGrid varchar(10), Zone varchar(10), GeoSub2 varchar(10), GeoSub3 varchar(10), County varchar(50), Latitude varchar(20), Longitude varchar(20), ECSOIDBAK varchar(15))
-- @ table ARREST.Arr_PC
CREATE TABLE Arr_PC (UniqueKey varchar(22), ArrestNo char(15), ProbCause varchar(max))
-- @ table ARREST.Arr_Afss
CREATE TABLE Arr_Afss (UniqueKey varchar(22), ArrestNo char(15), ChargeNum int, FSN varchar(12))
-- @ table ARREST.Arr_Log
CREATE TABLE Arr_Log (KEY1 varchar(30), KEY2 varchar(30), KEY3 varchar(50), EVENT_DATE datetime, EVENT_TIME datetime, EVENT_STAMP datetime, EVENT int, EVENT_TABLE varchar(30), USER_ID varchar(15), USER_KEY varchar(15), NOTE1 varchar(500), NOTE2 varchar(500), NOTE3 varchar(500), UNIQUEKEY varchar(22))
-- @ table ARREST.CfgArrType
CREATE TABLE CfgArrType (UniqueKey varchar(22), GroupID int, ArrestType varchar(5), WarStatus varchar(5), ShortDescription varchar(20), LongDescription varchar(50))
-- @ table CFG.CFGGNXTN
CREATE TABLE CFGGNXTN (UNIQUEKEY varchar(22))
-- @ table CFG.CfgServer
CREATE TABLE CfgServer (UniqueKey varchar(22), Description varchar(50))
-- @ table CFG.CFGIBRS
CREATE TABLE CFGIBRS (UNIQUEKEY varchar(22))
-- @ view CAD.vwtv_CfgGeoAreaNames
CREATE TABLE vwtv_CfgGeoAreaNames (GEO_PRIMARY_NAME varchar(50), GEO_LAW_SUB1_NAME varchar(50), GEO_LAW_SUB2_NAME varchar(50), GEO_LAW_SUB3_NAME varchar(50), GEO_FIRE_SUB1_NAME varchar(50), GEO_FIRE_SUB2_NAME varchar(50), GEO_FIRE_SUB3_NAME varchar(50), GEO_EMS_SUB1_NAME varchar(50), GEO_EMS_SUB2_NAME varchar(50), GEO_EMS_SUB3_NAME varchar(50))
-- @ view CAD.vwtv_OffenseDispoCodes
CREATE TABLE vwtv_OffenseDispoCodes (Code char(4), DESCRIPT varchar(50), StatuteNumber1 varchar(12), StatuteNumber2 varchar(12), StatuteNumber3 varchar(12))
-- @ view CAD.vwtv_OffenseCheckNumber
CREATE TABLE vwtv_OffenseCheckNumber (OFFENSENO char(15), INCIDENTNO char(15))
-- @ view ARREST.vwtv_Arr_Per
CREATE TABLE vwtv_Arr_Per (UniqueKey varchar(22), ArrestReportUniqueFKey varchar(22), OffenseReportPersonUniqueFKey varchar(22), CODE varchar(2))
-- @ view master.sys.databases
CREATE TABLE sys.databases (name nvarchar(128), database_id int)
-- @ function tvadmin.fntv_GetUniqueID(@guid uniqueidentifier) returns varchar(22)
-- @ function EMPMAST.fntv_CheckPassword(@UserName varchar(15), @Password varchar(15)) returns bit
-- @ function EMPMAST.fntv_EncryptPassword(@Password varchar(15)) returns varchar(100)
-- @ function OFFENSE.fntv_PersonHasOffenseAccess(@OffenseNo varchar(15), @PerNo varchar(15)) returns bit
-- @ function OFFENSE.fntv_GetReportApprovalStatus(@OffenseNo varchar(15)) returns int
-- @ function OFFENSE.fntv_VehicleEnteredInCIC(@VehicleKey varchar(22)) returns bit
-- @ function CFG.fntv_IsJuvenile2(@DOB datetime, @OccurDate datetime, @CurrentDate datetime, @PersonCode varchar(2)) returns int
-- @ function CFG.fntv_AgeOnDate(@DOB datetime, @OnDate datetime) returns int
-- @ function CFG.JustTheDate(@Value datetime) returns datetime
-- @ function MNI.fntv_MakeFullName(@FName varchar(15), @MName varchar(15), @LName varchar(20), @Title varchar(5)) returns varchar(60)
-- @ function ARREST.fntv_GetBasePaperType(@ArrestType varchar(5)) returns char(1)
-- @ function MOBILEFORMSSERVER.fntv_GetCfgLookupChoicesDisplayValue(@LookupName varchar(100), @StoreValue varchar(100)) returns varchar(255)
-- @ function EVIDENCE.fntv_GetNextExhibitNo(@OffenseNo varchar(15)) returns int
-- @ tvf CAD.fntv_GetOffenseCallHistory(@FromReceivedDate datetime, @ToReceivedDate datetime, @OfficerPerNo varchar(15), @IncidentNo varchar(15), @OffenseNo varchar(15)) returns (UniqueKey varchar(22), OffenseNo char(15), IncidentNo char(15), OfficerCallNo char(5), OfficerPerNo varchar(15), ReceivedDate datetime, ReceivedTime datetime, ArrivedDate datetime, ArrivedTime datetime, CompletedDate datetime, CompletedTime datetime, Code1 char(4), Code2 char(4), Code3 char(4), Code4 char(4), DispatchHouseNumber char(8), DispatchStreetDirection char(2), DispatchAptLotNumber varchar(10), DispatchStreetName varchar(30), DispatchCity varchar(30), DispatchState char(2), DispatchZip varchar(10), DispatchGeoArea varchar(4), DispatchGeoLawSub1 varchar(4), DispatchGeoLawSub2 varchar(4), DispatchGeoLawSub3 varchar(4), DispatchLatitude float, DispatchLongitude float, DispatchCounty varchar(50), OccurHouseNumber char(8), OccurStreetDirection char(2), OccurAptLotNumber varchar(10), OccurStreetName varchar(30), OccurCity varchar(30), OccurState char(2), OccurZip varchar(10), OccurGeoArea varchar(4), OccurGeoLawSub1 varchar(4), OccurGeoLawSub2 varchar(4), OccurGeoLawSub3 varchar(4), OccurLatitude float, OccurLongitude float, OccurCounty varchar(50))
-- @ tvf RMS.fntv_IsItemEnteredInCIC(@ItemKey varchar(22)) returns (EnteredInCIC bit)
-- @ procedure CFG.tvsp_GetNextNumber(@NumberType varchar(3), @Agency varchar(4), @ServerKey varchar(22), @NextNumber varchar(15) output) returns int
-- @ procedure CFG.tvsp_GetPropertyItemUCRConfiguration() returns int
-- @ procedure EMPMAST.tvsp_Login(@UserName varchar(15), @Password varchar(15), @PasswordExpired bit output, @ErrorMessage varchar(300) output, @PrimaryLogin bit, @ModuleName varchar(128), @ModuleVersion varchar(128), @LoginSessionKey varchar(22) output) returns int
-- @ procedure EMPMAST.tvsp_Logout(@LoginSessionKey varchar(22)) returns int
-- @ procedure EMPMAST.tvsp_WriteLoginHistory(@UserName varchar(15), @Success bit, @PrimaryLogin bit, @ModuleName varchar(128), @ModuleVersion varchar(128), @LoginSessionKey varchar(22) output) returns int
-- @ procedure EMPMAST.tvsp_CheckPasswordStrength(@UserName varchar(15), @Password varchar(15), @ErrorMessage varchar(300) output) returns bit
-- @ procedure RMS.tvsp_GetOffenseReportPropertyFirearmFinishList() returns int
-- @ procedure RMS.tvsp_GetOffenseReportPropertyFirearmTypeList() returns int
-- @ procedure MOBILEFORMSSERVER.sptv_GetMFCfgLookupChoicesList(@LookupName varchar(100)) returns int
-- @ procedure OFFENSE.sptv_ApproveNarrative(@PerNo varchar(15), @NarrativeKey varchar(22), @ErrorMsg varchar(255) output) returns int
-- @ procedure EVIDENCE.sptv_AddNewEvidenceRecord(@inUserName varchar(15), @inAgency varchar(4), @inServerKey varchar(22), @outNewEvpNo varchar(15) output) returns int
-- @ procedure EVIDENCE.sptv_ImportOffenseProperty(@inEvpNo varchar(15), @inOffPrpUniqueKey varchar(22)) returns int
-- @ fulltext OFFENSE.Off_Nar(Narrative)
-- @ index OFFENSE.Offense OFFNO (OFFENSENO ASC)
-- @ index OFFENSE.Offense IX_Offense_RepDate (REP_DATE DESC, OFFENSENO DESC)
-- @ index ARREST.Arrest ARRESTNO (ARRESTNO ASC)
-- @ index CFG.CFGAGNCY ORG_ABBREV (ORG_ABBREV ASC)
-- @ index CFG.FSS_AFIS FSN (FSN ASC)
