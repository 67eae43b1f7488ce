-- The CFG database.

CREATE TABLE ConnectLib (
    UniqueKey    varchar(22),
    ProgramID    varchar(30),
    UseInitial   bit,
    ConnString   varchar(1000),
    HelpFile     varchar(255),
    LogFile      varchar(255)
);
CREATE UNIQUE INDEX ConnectLib_UniqueKey ON ConnectLib (UniqueKey);
CREATE UNIQUE INDEX ConnectLib_ProgramID ON ConnectLib (ProgramID);

CREATE TABLE CFGAGNCY (
    UNIQUEKEY    varchar(22),
    ORG_ABBREV   varchar(4),
    ORG          varchar(50),
    ORG_COUNTY   varchar(30),
    ORG_STATE    varchar(20),
    ORG_STATEA   char(2),
    ORG_HEAD     varchar(40),
    ORG_TITLE    varchar(40),
    ORG_ADD      varchar(50),
    ORG_CITY     varchar(30),
    ORG_ZIP      varchar(10),
    ORG_MADD     varchar(50),
    ORG_MCITY    varchar(30),
    ORG_MSTATE   char(2),
    ORG_MZIP     varchar(10),
    ORG_PHONE    varchar(20),
    ORI          varchar(9),
    Pop_Served   int,
    [PRIMARY]    bit,
    ServerKey    varchar(22),
    UseNIBRS     bit
);
CREATE UNIQUE INDEX CFGAGNCY_UNIQUEKEY ON CFGAGNCY (UNIQUEKEY);
CREATE INDEX ORG_ABBREV ON CFGAGNCY (ORG_ABBREV);

CREATE TABLE CFGUNIT (
    UNIQUEKEY          varchar(22),
    ORG_ABBREV         varchar(4),
    ORG_UNIT           varchar(10),
    GEO_PRIMARY_AREA   varchar(10),
    ARCHIVE            bit
);
CREATE UNIQUE INDEX CFGUNIT_UNIQUEKEY ON CFGUNIT (UNIQUEKEY);

CREATE TABLE CFGSTATE (
    UNIQUEKEY   varchar(22),
    CODE        char(2),
    DESCRIPT    varchar(30)
);
CREATE UNIQUE INDEX CFGSTATE_UNIQUEKEY ON CFGSTATE (UNIQUEKEY);

CREATE TABLE CFGHAIR (
    UNIQUEKEY     varchar(22),
    CODE          varchar(3),
    DESCRIPT      varchar(30),
    FBI_KEYLINK   varchar(22)
);
CREATE UNIQUE INDEX CFGHAIR_UNIQUEKEY ON CFGHAIR (UNIQUEKEY);

CREATE TABLE CFGEYES (
    UNIQUEKEY     varchar(22),
    CODE          varchar(3),
    DESCRIPT      varchar(30),
    FBI_KEYLINK   varchar(22)
);
CREATE UNIQUE INDEX CFGEYES_UNIQUEKEY ON CFGEYES (UNIQUEKEY);

CREATE TABLE CFGRACE (
    UNIQUEKEY     varchar(22),
    RACE          varchar(2),
    DESCRIPT      varchar(30),
    FBI_KEYLINK   varchar(22),
    CODE          varchar(2)
);
CREATE UNIQUE INDEX CFGRACE_UNIQUEKEY ON CFGRACE (UNIQUEKEY);

CREATE TABLE CFGGEND (
    UNIQUEKEY     varchar(22),
    GENDER        varchar(2),
    DESCRIPT      varchar(30),
    FBI_KEYLINK   varchar(22),
    CODE          varchar(1)
);
CREATE UNIQUE INDEX CFGGEND_UNIQUEKEY ON CFGGEND (UNIQUEKEY);

CREATE TABLE CFGSTATES (
    UNIQUEKEY     varchar(22),
    State         char(2),
    Description   varchar(30)
);
CREATE UNIQUE INDEX CFGSTATES_UNIQUEKEY ON CFGSTATES (UNIQUEKEY);

CREATE TABLE VEHCLR (
    UNIQUEKEY   varchar(22),
    CODE        varchar(3),
    DESCRIPT    varchar(30)
);
CREATE UNIQUE INDEX VEHCLR_UNIQUEKEY ON VEHCLR (UNIQUEKEY);

CREATE TABLE NCICCODE (
    UNIQUEKEY   varchar(22),
    CODE        varchar(10),
    DESCRIPT    varchar(50),
    NCICCODE    varchar(10)
);
CREATE UNIQUE INDEX NCICCODE_UNIQUEKEY ON NCICCODE (UNIQUEKEY);

CREATE TABLE VEHSTYLE (
    UNIQUEKEY   varchar(22),
    CODE        varchar(3),
    BODYSTYLE   varchar(30)
);
CREATE UNIQUE INDEX VEHSTYLE_UNIQUEKEY ON VEHSTYLE (UNIQUEKEY);

CREATE TABLE CfgChoices (
    UniqueKey    varchar(22),
    GroupID      int,
    ChoiceID     int,
    SubGroupID   int,
    LongDescr    varchar(75),
    Include      bit,
    [Default]    bit,
    Priority     int
);
CREATE UNIQUE INDEX CfgChoices_UniqueKey ON CfgChoices (UniqueKey);
CREATE INDEX CfgChoices_GroupID ON CfgChoices (GroupID, ChoiceID);
CREATE INDEX CfgChoices_ChoiceID ON CfgChoices (ChoiceID);

CREATE TABLE CfgNextNumber (
    UNIQUEKEY    varchar(22),
    TYPE         varchar(3),
    AGENCY       varchar(4),
    NEXTNUMBER   int
);
CREATE UNIQUE INDEX CfgNextNumber_UNIQUEKEY ON CfgNextNumber (UNIQUEKEY);

CREATE TABLE CFGRANK (
    UNIQUEKEY   varchar(22),
    RANK        varchar(30)
);
CREATE UNIQUE INDEX CFGRANK_UNIQUEKEY ON CFGRANK (UNIQUEKEY);

CREATE TABLE CFGPUNIT (
    UNIQUEKEY   varchar(22),
    UNITPOS     varchar(30)
);
CREATE UNIQUE INDEX CFGPUNIT_UNIQUEKEY ON CFGPUNIT (UNIQUEKEY);

CREATE TABLE CFGPOSIT (
    UNIQUEKEY   varchar(22),
    POSITION    varchar(30)
);
CREATE UNIQUE INDEX CFGPOSIT_UNIQUEKEY ON CFGPOSIT (UNIQUEKEY);

CREATE TABLE CFGINTEL (
    UNIQUEKEY   varchar(22)
);
CREATE UNIQUE INDEX CFGINTEL_UNIQUEKEY ON CFGINTEL (UNIQUEKEY);

CREATE TABLE CfgTerminateReason (
    UniqueKey     varchar(22),
    Description   varchar(50)
);
CREATE UNIQUE INDEX CfgTerminateReason_UniqueKey ON CfgTerminateReason (UniqueKey);

CREATE TABLE CFGRACE_FBI (
    UNIQUEKEY      varchar(22),
    RACE_ID        varchar(22),
    FBI_RACECODE   varchar(2),
    FBI_RACEDESC   varchar(30)
);
CREATE UNIQUE INDEX CFGRACE_FBI_UNIQUEKEY ON CFGRACE_FBI (UNIQUEKEY);

CREATE TABLE CFGHAIR_FBI (
    UNIQUEKEY      varchar(22),
    HAIR_ID        varchar(22),
    FBI_HAIRCODE   varchar(3),
    FBI_HAIRDESC   varchar(30)
);
CREATE UNIQUE INDEX CFGHAIR_FBI_UNIQUEKEY ON CFGHAIR_FBI (UNIQUEKEY);

CREATE TABLE CFGEYES_FBI (
    UNIQUEKEY      varchar(22),
    EYES_ID        varchar(22),
    FBI_EYESCODE   varchar(3),
    FBI_EYESDESC   varchar(30)
);
CREATE UNIQUE INDEX CFGEYES_FBI_UNIQUEKEY ON CFGEYES_FBI (UNIQUEKEY);

CREATE TABLE CFGGEND_FBI (
    UNIQUEKEY      varchar(22),
    FBI_KEYLINK    varchar(22),
    FBI_GENDCODE   varchar(2)
);
CREATE UNIQUE INDEX CFGGEND_FBI_UNIQUEKEY ON CFGGEND_FBI (UNIQUEKEY);

CREATE TABLE GANGCFG (
    UNIQUEKEY   varchar(22),
    NAME        varchar(50)
);
CREATE UNIQUE INDEX GANGCFG_UNIQUEKEY ON GANGCFG (UNIQUEKEY);

CREATE TABLE CfgAGNCYAPP (
    UniqueKey     varchar(22),
    Description   varchar(50),
    Type          varchar(20)
);
CREATE UNIQUE INDEX CfgAGNCYAPP_UniqueKey ON CfgAGNCYAPP (UniqueKey);

CREATE TABLE CFGDIVISIONS (
    UNIQUEKEY   varchar(22),
    DIVISION    varchar(50)
);
CREATE UNIQUE INDEX CFGDIVISIONS_UNIQUEKEY ON CFGDIVISIONS (UNIQUEKEY);

CREATE TABLE AREACODE (
    UNIQUEKEY   varchar(22),
    AREACODE    char(3)
);
CREATE UNIQUE INDEX AREACODE_UNIQUEKEY ON AREACODE (UNIQUEKEY);

CREATE TABLE CFGLOGO (
    UNIQUEKEY    varchar(22),
    AGENCY       varchar(22),
    AgencyLogo   varbinary(max)
);
CREATE UNIQUE INDEX CFGLOGO_UNIQUEKEY ON CFGLOGO (UNIQUEKEY);

CREATE TABLE CfgPropertyType (
    UniqueKey          varchar(22),
    Description        varchar(50),
    Include            bit,
    Vehicle            bit,
    IncludePawnPurge   bit,
    Firearm            bit,
    LastModified       datetime,
    ModifiedBy         varchar(15)
);
CREATE UNIQUE INDEX CfgPropertyType_UniqueKey ON CfgPropertyType (UniqueKey);

CREATE TABLE CfgCourtTypes (
    UniqueKey   varchar(22),
    CourtDesc   varchar(50),
    CourtCode   varchar(10),
    Include     bit
);
CREATE UNIQUE INDEX CfgCourtTypes_UniqueKey ON CfgCourtTypes (UniqueKey);

CREATE TABLE SharedINI (
    VariableGroup   varchar(50),
    VariableId      varchar(50),
    VariableValue   varchar(255),
    UNIQUEKEY       varchar(22)
);
CREATE UNIQUE INDEX SharedINI_UNIQUEKEY ON SharedINI (UNIQUEKEY);
-- One value per group and identifier: a second insert fails instead of leaving two.
CREATE UNIQUE INDEX SharedINI_Variable ON SharedINI (VariableGroup, VariableId);

CREATE TABLE CfgAgencyUCRSystemMap (
    UniqueKey      varchar(22),
    FK_Agency      varchar(22),
    FK_UCRSystem   varchar(22)
);
CREATE UNIQUE INDEX CfgAgencyUCRSystemMap_UniqueKey ON CfgAgencyUCRSystemMap (UniqueKey);

CREATE TABLE CfgUCRSystem (
    UniqueKey     varchar(22),
    Description   varchar(50)
);
CREATE UNIQUE INDEX CfgUCRSystem_UniqueKey ON CfgUCRSystem (UniqueKey);

CREATE TABLE FSS_AFIS (
    REF_NUM         int,
    ChargeNum       int,
    FSN             varchar(12),
    AON             varchar(5),
    ACL             varchar(2),
    ACD             varchar(2),
    JUV             bit,
    FCICCODEV       varchar(13),
    FSDESC          varchar(70),
    VIOLATIONCODE   varchar(10),
    UNIQUEKEY       varchar(22),
    INACTIVE        bit
);
CREATE UNIQUE INDEX FSS_AFIS_UNIQUEKEY ON FSS_AFIS (UNIQUEKEY);
CREATE INDEX FSN ON FSS_AFIS (FSN);

CREATE TABLE CfgUcrNibrsChoices (
    CodeID        int,
    Code          varchar(4),
    Description   varchar(100),
    UniqueKey     varchar(22)
);
CREATE UNIQUE INDEX CfgUcrNibrsChoices_UniqueKey ON CfgUcrNibrsChoices (UniqueKey);

CREATE TABLE FssUcrNibrsXref (
    CodeID      int,
    ChargeNum   int,
    TypeID      int,
    [Default]   bit,
    UNIQUEKEY   varchar(22)
);
CREATE UNIQUE INDEX FssUcrNibrsXref_UNIQUEKEY ON FssUcrNibrsXref (UNIQUEKEY);

CREATE TABLE FSS_Category (
    ChargeNum   int,
    ChoiceID    int,
    UNIQUEKEY   varchar(22)
);
CREATE UNIQUE INDEX FSS_Category_UNIQUEKEY ON FSS_Category (UNIQUEKEY);

CREATE TABLE CfgViolationTypes (
    UniqueKey     varchar(22),
    Description   varchar(50),
    Include       bit,
    SortOrder     int
);
CREATE UNIQUE INDEX CfgViolationTypes_UniqueKey ON CfgViolationTypes (UniqueKey);

CREATE TABLE CfgStateCounty (
    UniqueKey   varchar(22),
    County      varchar(50),
    State       char(2)
);
CREATE UNIQUE INDEX CfgStateCounty_UniqueKey ON CfgStateCounty (UniqueKey);

CREATE TABLE CFGGOC (
    UNIQUEKEY   varchar(22),
    GOC         varchar(10),
    DESCRIPTION varchar(50)
);
CREATE UNIQUE INDEX CFGGOC_UNIQUEKEY ON CFGGOC (UNIQUEKEY);

CREATE TABLE StateChoices (
    UniqueKey     varchar(22),
    State         char(2),
    Description   varchar(30)
);
CREATE UNIQUE INDEX StateChoices_UniqueKey ON StateChoices (UniqueKey);

CREATE TABLE CfgCountry (
    UniqueKey     varchar(22),
    Code          varchar(3),
    Description   varchar(50),
    Include       bit
);
CREATE UNIQUE INDEX CfgCountry_UniqueKey ON CfgCountry (UniqueKey);

CREATE TABLE CfgSRR (
    UniqueKey     varchar(22),
    Code          varchar(10),
    Description   varchar(50),
    Include       bit
);
CREATE UNIQUE INDEX CfgSRR_UniqueKey ON CfgSRR (UniqueKey);

-- The standard business types, and the site's, each under a standard one.
CREATE TABLE CfgBusinessTypeStandard (
    UniqueKey     varchar(22),
    Code          int,
    Description   varchar(50)
);
CREATE UNIQUE INDEX CfgBusinessTypeStandard_UniqueKey ON CfgBusinessTypeStandard (UniqueKey);

CREATE TABLE CfgBusinessType (
    UniqueKey      varchar(22),
    Code           int,
    Description    varchar(50),
    StandardCode   int,
    Include        bit
);
CREATE UNIQUE INDEX CfgBusinessType_UniqueKey ON CfgBusinessType (UniqueKey);

CREATE TABLE CfgOffenseReportPersonType (
    UniqueKey     varchar(22),
    Code          varchar(2),
    Description   varchar(30),
    Enabled       bit
);
CREATE UNIQUE INDEX CfgOffenseReportPersonType_UniqueKey ON CfgOffenseReportPersonType (UniqueKey);

CREATE TABLE CFGGNXTN (
    UNIQUEKEY   varchar(22)
);
CREATE UNIQUE INDEX CFGGNXTN_UNIQUEKEY ON CFGGNXTN (UNIQUEKEY);

CREATE TABLE CfgServer (
    UniqueKey     varchar(22),
    Description   varchar(50)
);
CREATE UNIQUE INDEX CfgServer_UniqueKey ON CfgServer (UniqueKey);

CREATE TABLE CFGIBRS (
    UNIQUEKEY     varchar(22),
    UCRCODE       varchar(4),
    IBRSCODE      varchar(4),
    DESCRIPTION   varchar(100)
);
CREATE UNIQUE INDEX CFGIBRS_UNIQUEKEY ON CFGIBRS (UNIQUEKEY);

CREATE TABLE CfgLinkView (
    UniqueKey            varchar(22) NOT NULL,
    LinkType             varchar(20),
    Title                varchar(50),
    Description          varchar(255),
    ShortCut             varchar(20),
    StoredProcName       varchar(128),
    KeyFieldNames        varchar(255),
    HideKeyColumns       bit,
    IconStoredProcName   varchar(128),
    IconKeyFieldName     varchar(128),
    IconLegendEnabled    bit,
    Enabled              bit
);
CREATE UNIQUE INDEX CfgLinkView_UniqueKey ON CfgLinkView (UniqueKey);

CREATE TABLE CfgLinkViewDetail (
    UniqueKey              varchar(22) NOT NULL,
    LinkViewFKey           varchar(22),
    Title                  varchar(50),
    StoredProcName         varchar(128),
    MasterKeyFieldNames    varchar(255),
    DetailKeyFieldNames    varchar(255),
    HideDetailKeyColumns   bit,
    KeyFieldNames          varchar(255),
    HideKeyColumns         bit,
    Enabled                bit
);
CREATE UNIQUE INDEX CfgLinkViewDetail_UniqueKey ON CfgLinkViewDetail (UniqueKey);
CREATE INDEX CfgLinkViewDetail_LinkViewFKey ON CfgLinkViewDetail (LinkViewFKey);

CREATE TABLE CfgLinkViewCommand (
    UniqueKey        varchar(22) NOT NULL,
    LinkViewFKey     varchar(22),
    Enabled          bit,
    Title            varchar(50),
    Description      varchar(255),
    CommandType      varchar(50),
    DefaultCommand   bit,
    ShortCut         varchar(20),
    FileName         varchar(255),
    CommandLine      varchar(1000),
    Operation        varchar(20),
    StoredProcName   varchar(128),
    Params           varchar(1000),
    ErrorMessages    varchar(1000)
);
CREATE UNIQUE INDEX CfgLinkViewCommand_UniqueKey ON CfgLinkViewCommand (UniqueKey);
CREATE INDEX CfgLinkViewCommand_LinkViewFKey ON CfgLinkViewCommand (LinkViewFKey);

-- Procedures the site defines as data: only reading statements, parameters
-- declared as T-SQL declares them.
CREATE TABLE CfgSiteProcedure (
    UniqueKey        varchar(22) NOT NULL,
    ProcedureName    varchar(128) NOT NULL,
    Parameters       varchar(2000),
    Body             varchar(max),
    Description      varchar(255),
    Enabled          bit
);
CREATE UNIQUE INDEX CfgSiteProcedure_UniqueKey ON CfgSiteProcedure (UniqueKey);
CREATE UNIQUE INDEX CfgSiteProcedure_ProcedureName ON CfgSiteProcedure (ProcedureName);

-- The pictures link viewers show for a column's values, by group.
CREATE TABLE CfgLinkViewIcon (
    UniqueKey        varchar(22) NOT NULL,
    IconGroup        varchar(30),
    IconKey          varchar(20),
    Icon             varbinary(max),
    Description      varchar(60)
);
CREATE UNIQUE INDEX CfgLinkViewIcon_UniqueKey ON CfgLinkViewIcon (UniqueKey);

CREATE TABLE CfgReports (
    UniqueKey            varchar(22) NOT NULL,
    Title                varchar(100),
    FileName             varchar(255),
    SingleRecordRpt      bit,
    ReportNumParamName   varchar(50)
);
CREATE UNIQUE INDEX CfgReports_UniqueKey ON CfgReports (UniqueKey);

CREATE TABLE CfgReportApplicability (
    UniqueKey       varchar(22) NOT NULL,
    FK_Report       varchar(22),
    ProgramGroup    varchar(20),
    ReportType      varchar(20),
    DefaultReport   bit
);
CREATE UNIQUE INDEX CfgReportApplicability_UniqueKey ON CfgReportApplicability (UniqueKey);

CREATE TABLE CfgIPCamera (
    UniqueKey       varchar(22) NOT NULL,
    AgencyFKey      varchar(22),
    CameraName      varchar(25),
    CameraURL       varchar(100),
    UserName        varchar(25),
    Password        varchar(15),
    RotationAngle   int
);
CREATE UNIQUE INDEX CfgIPCamera_UniqueKey ON CfgIPCamera (UniqueKey);
CREATE INDEX CfgIPCamera_AgencyFKey ON CfgIPCamera (AgencyFKey);

CREATE TABLE CfgSubjectResistanceChoices (
    UniqueKey          varchar(22) NOT NULL,
    Description        varchar(50),
    SupplementalData   varchar(50),
    Include            bit,
    Category           int
);
CREATE UNIQUE INDEX CfgSubjectResistanceChoices_UniqueKey ON CfgSubjectResistanceChoices (UniqueKey);

CREATE TABLE CfgNumberSequence (
    UniqueKey      varchar(22) NOT NULL,
    NumberType     varchar(3) NOT NULL,
    Agency         varchar(4) NOT NULL,
    SequenceYear   int NOT NULL,
    LastNumber     int NOT NULL
);
CREATE UNIQUE INDEX CfgNumberSequence_UniqueKey ON CfgNumberSequence (UniqueKey);
CREATE UNIQUE INDEX CfgNumberSequence_Sequence ON CfgNumberSequence (NumberType, Agency, SequenceYear);

CREATE TABLE CfgPropertyUCRConfiguration (
    UniqueKey           varchar(22) NOT NULL,
    PropertyType        varchar(50),
    UCRPropertyCode     varchar(2),
    UCRDescription      varchar(50),
    NIBRSPropertyCode   varchar(2),
    NIBRSDescription    varchar(50)
);
CREATE UNIQUE INDEX CfgPropertyUCRConfiguration_UniqueKey ON CfgPropertyUCRConfiguration (UniqueKey);
