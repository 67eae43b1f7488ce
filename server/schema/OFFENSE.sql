-- The OFFENSE database.

CREATE TABLE Offense (
    UniqueKey                       varchar(22) NOT NULL,
    OFFENSENO                       char(15),
    OFFDESC                         varchar(60),
    DISP01                          char(4),
    DISP02                          char(4),
    DISP03                          char(4),
    DISP04                          char(4),
    CAD_INCID                       char(15),
    OCCUR_DATE                      datetime,
    OCCUR_TIME                      char(5),
    OCCUR_DAT2                      datetime,
    OCCUR_TIM2                      char(5),
    REP_DATE                        datetime,
    REP_TIME                        char(5),
    SUP_DATE                        datetime,
    SUP_TIME                        char(5),
    ARR_DATE                        datetime,
    ARR_TIME                        char(5),
    COMP_DATE                       datetime,
    COMP_TIME                       char(5),
    OC_HOUSENU                      char(8),
    OC_QUAD                         char(2),
    OC_STREET                       varchar(30),
    OC_HOUSESU                      varchar(10),
    OC_CITY                         varchar(30),
    OC_STATE                        char(2),
    OC_ZIP                          varchar(10),
    OC_ZONE                         varchar(10),
    OC_DISTGRD                      varchar(10),
    OC_LAWSUB2                      varchar(10),
    OC_LAWSUB3                      varchar(10),
    OC_NOPRIM                       bit,
    OC_INHABIT                      bit,
    OC_LATITUDE                     varchar(20),
    OC_LONGITUDE                    varchar(20),
    OC_COUNTY                       varchar(50),
    OC_CITYNO                       varchar(10),
    OC_COUNTYNO                     varchar(10),
    B_ECSOBID                       varchar(15),
    B_BUSINESS                      varchar(50),
    B_CONTACT                       varchar(40),
    B_PHONE                         varchar(20),
    B_HOUSENU                       char(8),
    B_QUAD                          char(2),
    B_STREET                        varchar(30),
    B_HOUSESU                       varchar(10),
    B_CITY                          varchar(30),
    B_STATE                         char(2),
    B_ZIP                           varchar(10),
    B_ZONE                          varchar(10),
    B_DISTGRD                       varchar(10),
    B_GEOSUB2                       varchar(10),
    B_GEOSUB3                       varchar(10),
    B_ECSOBIDB                      varchar(15),
    WEAPON                          bit,
    WEAPON_01                       bit,
    WEAPON_02                       bit,
    WEAPON_03                       bit,
    WEAPON_04                       bit,
    TARGET_01                       bit,
    TARGET_02                       bit,
    TARGET_03                       bit,
    TARGET_04                       bit,
    TARGET_05                       bit,
    TARGET_06                       bit,
    TARGET_07                       bit,
    TARGET_08                       bit,
    TARGET_09                       bit,
    TARGET_10                       bit,
    TARGET_11                       bit,
    TARGET_12                       bit,
    ENTRYM_01                       bit,
    ENTRYM_02                       bit,
    ENTRYM_03                       bit,
    ENTRYM_04                       bit,
    ENTRYM_05                       bit,
    ENTRYM_06                       bit,
    ENTRYM_07                       bit,
    ENTRYM_08                       bit,
    ENTRYM_09                       bit,
    ENTRYM_10                       bit,
    ENTRYM_11                       bit,
    ENTRYM_12                       bit,
    ENTRYM_13                       bit,
    PENTRY_01                       bit,
    PENTRY_02                       bit,
    PENTRY_03                       bit,
    PENTRY_04                       bit,
    PENTRY_05                       bit,
    PENTRY_06                       bit,
    PENTRY_07                       bit,
    PENTRY_08                       bit,
    PENTRY_09                       bit,
    PENTRY_10                       bit,
    PENTRY_11                       bit,
    POEVIS_01                       bit,
    POEVIS_02                       bit,
    POEVIS_03                       bit,
    POEVIS_04                       bit,
    POEXIT_01                       bit,
    POEXIT_02                       bit,
    POEXIT_03                       bit,
    POEXIT_04                       bit,
    POEXIT_05                       bit,
    POEXIT_06                       bit,
    POEXIT_07                       bit,
    POEXIT_08                       bit,
    POEXIT_09                       bit,
    POEXIT_10                       bit,
    POEXIT_11                       bit,
    SUSACT_01                       bit,
    SUSACT_02                       bit,
    SUSACT_03                       bit,
    SUSACT_04                       bit,
    SUSACT_05                       bit,
    SUSACT_06                       bit,
    SUSACT_07                       bit,
    SUSACT_08                       bit,
    SUSACT_09                       bit,
    SUSACT_10                       bit,
    SUSACT_11                       bit,
    SUSACT_12                       bit,
    SUSACT_13                       bit,
    SUSACT_14                       bit,
    SUSACT_15                       bit,
    SUSACT_16                       bit,
    SUSACT_17                       bit,
    SUSACT_18                       bit,
    SUSACT_19                       bit,
    SUSACT_20                       bit,
    SUSACT_21                       bit,
    SUSACT_22                       bit,
    SUSACT_23                       bit,
    SUSACT_24                       bit,
    SUSACT_25                       bit,
    SUSACT_26                       bit,
    SUSACT_27                       bit,
    SUSACT_28                       bit,
    SUSACT_29                       bit,
    WEATHR_01                       bit,
    WEATHR_02                       bit,
    WEATHR_03                       bit,
    WEATHR_04                       bit,
    WEATHR_05                       bit,
    WEATHR_06                       bit,
    WEATHR_07                       bit,
    WEATHR_08                       bit,
    SCRTYU_01                       bit,
    SCRTYU_02                       bit,
    SCRTYU_03                       bit,
    SCRTYU_04                       bit,
    SCRTYU_05                       bit,
    SCRTYU_06                       bit,
    SCRTYU_07                       bit,
    SCRTYU_08                       bit,
    SCRTYU_09                       bit,
    SCRTYU_10                       bit,
    SCRTYU_11                       bit,
    SCRTYU_12                       bit,
    SCRTYU_13                       bit,
    SCRTYU_14                       bit,
    CRIMESCENE                      bit,
    ID_OFF                          varchar(5),
    ID_OFFNAME                      varchar(40),
    ID_OFFPERNO                     varchar(15),
    ID_EXP1                         varchar(40),
    ID_EXP2                         varchar(40),
    ID_EXP3                         varchar(40),
    ID_EXP4                         varchar(40),
    PHYEVID                         varchar(1),
    LCLEARED                        bit,
    L_SCONCUR                       bit,
    L_SPTLFU                        bit,
    L_SINVFU                        bit,
    L_ICONCUR                       bit,
    L_IPTLFU                        bit,
    L_IINVFU                        bit,
    CLEARDATE                       datetime,
    CLEAR_AJ                        varchar(1),
    OFFREPNO                        char(5),
    OFFREPNAME                      varchar(40),
    OFFREPUNIT                      varchar(10),
    OFFREPPERNO                     varchar(15),
    FORWARD                         varchar(10),
    FINISHED                        varchar(1),
    SUPAPPROVE                      varchar(1),
    SUPNO                           char(5),
    SUPNAME                         varchar(40),
    SUPDATE                         datetime,
    SUPTIME                         char(5),
    SUPPERNO                        varchar(15),
    CSSNO                           char(5),
    CSSNAME                         varchar(40),
    CSSDATE                         datetime,
    CSSTIME                         char(5),
    CSSPERNO                        varchar(15),
    INVASSNO                        char(5),
    INVASSNAME                      varchar(40),
    REPTAKER                        varchar(15),
    REPTAKERPERNO                   varchar(15),
    REPTAKERD                       datetime,
    REPTAKERT                       char(5),
    REPTAKERDE                      datetime,
    REPTAKERTE                      char(5),
    UCRREVIEWPERNO                  varchar(15),
    UCRREVIEWER                     varchar(15),
    UCRREVIEWD                      datetime,
    INVASSPERNO                     varchar(15),
    ExceptClearType                 int,
    OffenseStatus                   int,
    OffenseStatusModifiedDateTime   datetime,
    ArrestNo                        char(15),
    FirearmType                     int,
    FirearmDescription              varchar(100),
    LocationDescr                   varchar(100),
    LocationCategory                int,
    LocationType                    int,
    LightingCond                    int,
    LocationStatus                  int,
    ClearanceType                   int,
    Circumstances                   int,
    TRANSMITTED                     bit,
    XMITTED_ON                      datetime,
    CHECKEDOUT                      bit,
    CHECKEDOUTON                    datetime,
    CHECKEDOUTUSER                  varchar(15),
    CheckedOutPending               datetime,
    NUMOFCLEARANCES                 int,
    CASENO                          varchar(15),
    NUM_OFFENSES                    int,
    NUM_VICTIMS                     int,
    NUM_OFFENDERS                   int,
    NUM_VEH_STOLEN                  int,
    JUV_FHP                         varchar(1),
    FORCED_ENTRY                    bit,
    DISP_TIME                       datetime,
    OBTS                            varchar(15),
    NUM_ARRESTED                    int,
    CASESTATUS                      varchar(10),
    SUPREPNO                        varchar(15),
    LOC_TYPE_FHP                    varchar(2),
    TYPE_WEAPON_FHP                 varchar(2),
    ORI                             varchar(9),
    EnteredInCIC                    char(1),
    OfficerCompleted                bit,
    OfficerCompletedDateTime        datetime,
    ReportDateTime                  datetime,
    ReportCompletedDateTime         datetime,
    StatuteLimitationsDate          datetime
);
CREATE UNIQUE INDEX Offense_UniqueKey ON Offense (UniqueKey);
CREATE UNIQUE INDEX OFFNO ON Offense (OFFENSENO);
CREATE INDEX Offense_OCCUR_DATE ON Offense (OCCUR_DATE);
CREATE INDEX Offense_OFFREPPERNO ON Offense (OFFREPPERNO);
CREATE INDEX Offense_INVASSPERNO ON Offense (INVASSPERNO);
CREATE INDEX Offense_ArrestNo ON Offense (ArrestNo);
CREATE INDEX Offense_OC_STREET_OC_HOUSENU ON Offense (OC_STREET, OC_HOUSENU);
CREATE INDEX IX_Offense_RepDate ON Offense (REP_DATE DESC, OFFENSENO DESC);

CREATE TABLE Off_Per (
    UNIQUEKEY                 varchar(22),
    OFFENSENO                 char(15),
    OFFENSENOB                char(15),
    OffenseReportUniqueFKey   varchar(22),
    TYPE                      char(1),
    CodeNumber                int,
    ECSOID                    varchar(15),
    ECSOID_BAK                varchar(15),
    CODE                      varchar(2),
    LNAME                     varchar(20),
    FNAME                     varchar(15),
    MNAME                     varchar(15),
    TITLE                     varchar(5),
    DOB                       datetime,
    APPROX_AGE                varchar(5),
    RACE                      varchar(2),
    SEX                       varchar(2),
    HEIGHT                    varchar(6),
    WEIGHT                    int,
    HAIR                      varchar(3),
    EYES                      varchar(3),
    SSN                       varchar(11),
    OCA                       varchar(15),
    IDNO                      varchar(25),
    IDSTATE                   char(2),
    IDTYPE                    varchar(5),
    ETHNICITY                 int,
    IsUnknown                 bit,
    Statement                 varchar(max),
    STREETNUM                 char(8),
    STREETDIR                 char(2),
    STREET                    varchar(30),
    APTLOT                    varchar(10),
    CITY                      varchar(30),
    STATE                     char(2),
    ZIP                       varchar(10),
    GEOAREA                   varchar(10),
    GEOSUB1                   varchar(10),
    GEOSUB2                   varchar(10),
    GEOSUB3                   varchar(10),
    County                    varchar(50),
    LATITUDE                  float,
    LONGITUDE                 float,
    BIRTHPLACE                varchar(50),
    NATION                    varchar(30),
    VictimStatus              int,
    ExtentOfInjury            int,
    Residence                 int,
    VicRelToOff               int,
    Occu_MbiNo                varchar(15),
    LeoOnDutyAgency           varchar(4),
    PHONE                     varchar(14),
    [FROM]                    varchar(10),
    [TO]                      varchar(10),
    OCCU_APTLOT               varchar(5),
    OCCU_BUSINESS             varchar(50),
    OCCU_CITY                 varchar(18),
    OCCU_COUNTY               varchar(25),
    OCCU_FROM                 varchar(10),
    OCCU_GEOAREA              varchar(4),
    OCCU_GEOSUB1              varchar(4),
    OCCU_GEOSUB2              varchar(4),
    OCCU_GEOSUB3              varchar(4),
    OCCU_LATITUDE             float,
    OCCU_LONGITUDE            float,
    OCCU_PHONE                varchar(14),
    OCCU_POSITION             varchar(30),
    OCCU_STATE                char(2),
    OCCU_STREET               varchar(30),
    OCCU_STREETDIR            varchar(2),
    OCCU_STREETNUM            varchar(8),
    OCCU_TO                   varchar(10),
    OCCU_ZIP                  varchar(10),
    CALCAGE                   varchar(10),
    AGEONDATE                 int,
    arrest                    bit,
    VICSTAT                   int,
    VictimType                int,
    OffenderKnown             bit,
    RapeExam                  bit,
    RapeTreated               bit,
    SuspectedOfUsing1         int,
    SuspectedOfUsing2         int,
    SuspectedOfUsing3         int,
    HomicideCircumstances     int,
    HOMICIDECIRCUMSTANCES2    int,
    JustHomicideCircum        int,
    LawEnforceActivity        int,
    LawEnforcementAssignment  int,
    CLTHNG_01                 bit,
    CLTHNG_02                 bit,
    CLTHNG_03                 bit,
    CLTHNG_04                 bit,
    CLTHNG_05                 bit,
    CLTHNG_06                 bit,
    CLTHNG_07                 bit,
    CLTHNG_08                 bit,
    CLTHNG_09                 bit,
    CLTHNG_10                 bit,
    CLTHNG_11                 bit,
    CLTHNG_12                 bit,
    CLTHNG_13                 bit,
    CLTHNG_14                 bit,
    CLTHNG_15                 bit,
    ClothingDescr             varchar(100),
    GENAPP_01                 bit,
    GENAPP_02                 bit,
    GENAPP_03                 bit,
    GENAPP_04                 bit,
    GENAPP_05                 bit,
    GENAPP_06                 bit,
    GENAPP_07                 bit,
    GENAPP_08                 bit,
    GENAPP_09                 bit,
    GENAPP_10                 bit,
    GENAPP_11                 bit,
    GENAPP_12                 bit,
    GENAPP_13                 bit,
    GENAPP_14                 bit,
    GENAPP_15                 bit,
    GENAPP_16                 bit,
    GENAPP_17                 bit,
    DEMEAN_01                 bit,
    DEMEAN_02                 bit,
    DEMEAN_03                 bit,
    DEMEAN_04                 bit,
    DEMEAN_05                 bit,
    DEMEAN_06                 bit,
    DEMEAN_07                 bit,
    DEMEAN_08                 bit,
    DEMEAN_09                 bit,
    DEMEAN_10                 bit,
    DEMEAN_11                 bit,
    DEMEAN_12                 bit,
    DEMEAN_13                 bit,
    Destination               varchar(50),
    Wanted                    varchar(50),
    INJURYTYPE2               int,
    INJURYTYPE3               int,
    INJURYTYPE4               int,
    INJURYTYPE5               int,
    MAIDEN_NAME               varchar(20),
    NICKNAME                  varchar(20),
    OBTS                      varchar(15)
);
CREATE UNIQUE INDEX Off_Per_UNIQUEKEY ON Off_Per (UNIQUEKEY);
CREATE INDEX Off_Per_OFFENSENO ON Off_Per (OFFENSENO);
CREATE INDEX Off_Per_OffenseReportUniqueFKey ON Off_Per (OffenseReportUniqueFKey);
CREATE INDEX Off_Per_ECSOID ON Off_Per (ECSOID);
CREATE INDEX Off_Per_LNAME_FNAME ON Off_Per (LNAME, FNAME);

CREATE TABLE Off_Afss (
    UNIQUEKEY                 varchar(22),
    OFFENSENO                 char(15),
    OFFENSENOB                char(15),
    OffenseReportUniqueFKey   varchar(22),
    CHARGENUM                 int,
    FSN                       varchar(12),
    FSDESC                    varchar(70),
    FCICCODEV                 varchar(13),
    UCRTYPE                   int,
    NIBRSTYPE                 int,
    COUNTS                    int,
    DV                        bit,
    HC                        bit,
    GangRelated               bit,
    GamblingRelated           bit,
    GOC                       varchar(10),
    ACL                       varchar(2),
    ACD                       varchar(2),
    AON                       varchar(5),
    ADN                       varchar(5),
    CargoTheft                bit,
    MentalHealth              bit,
    UCR                       varchar(4),
    NCIC                      varchar(4),
    Priority                  int,
    CriminalGangActivity1     int,
    CriminalGangActivity2     int,
    CriminalGangActivity3     int,
    LocationType              int,
    FSS_RecNo                 int,
    LocationCategory          int,
    LocationStatus            int,
    RAPE                      bit,
    RAPELOCATION              int,
    BiasMotivation            int,
    DrugTaskForceRelated      varchar(10)
);
CREATE UNIQUE INDEX Off_Afss_UNIQUEKEY ON Off_Afss (UNIQUEKEY);
CREATE INDEX Off_Afss_OFFENSENO ON Off_Afss (OFFENSENO);
CREATE INDEX Off_Afss_OffenseReportUniqueFKey ON Off_Afss (OffenseReportUniqueFKey);

CREATE TABLE Off_Nar (
    UNIQUEKEY                 varchar(22),
    OFFENSENO                 char(15),
    OFFENSENOB                char(15),
    OffenseReportUniqueFKey   varchar(22),
    SORTORDER                 int,
    DATE                      datetime,
    TIME                      datetime,
    TYPE                      char(1),
    NARRATIVE                 varchar(max),
    OFFREPNAME                varchar(40),
    OFFREPNO                  char(5),
    OFFREPPERNO               varchar(15),
    REPTAKER                  varchar(15),
    REPTAKERPERNO             varchar(15),
    Approved                  bit,
    FINISHED                  bit,
    SUPNAME                   varchar(40),
    SUPDATE                   datetime,
    SUPTIME                   char(5),
    NarrativeDescription      varchar(50),
    EDITDATE                  datetime,
    EDITTIME                  datetime
);
CREATE UNIQUE INDEX Off_Nar_UNIQUEKEY ON Off_Nar (UNIQUEKEY);
CREATE INDEX Off_Nar_OFFENSENO ON Off_Nar (OFFENSENO);
CREATE INDEX Off_Nar_OffenseReportUniqueFKey ON Off_Nar (OffenseReportUniqueFKey);
CREATE INDEX Off_Nar_OFFREPPERNO ON Off_Nar (OFFREPPERNO);
CREATE FULLTEXT INDEX ON Off_Nar (Narrative);

CREATE TABLE OFF_NARI (
    UNIQUEKEY     varchar(22),
    DESCRIPTION   varchar(50),
    INSERT_TEXT   varchar(max)
);
CREATE UNIQUE INDEX OFF_NARI_UNIQUEKEY ON OFF_NARI (UNIQUEKEY);

CREATE TABLE Off_Prp (
    UNIQUEKEY                 varchar(22),
    OFFENSENO                 char(15),
    OffenseReportUniqueFKey   varchar(22),
    CODE                      varchar(2),
    SERNO                     varchar(30),
    OAN                       varchar(30),
    DESCRIPT                  varchar(50),
    BRAND                     varchar(30),
    MODELNO                   varchar(30),
    QUANTITY                  int,
    FK_PropertyType           varchar(22),
    EvpNo                     varchar(15),
    EvdSubmitterPerNo         varchar(15),
    RECOVERED                 datetime,
    PersonOwnerFKey           varchar(22),
    PersonSeizedFromFKey      varchar(22),
    PersonReleasedToFKey      varchar(22),
    NCICCODE                  varchar(10),
    VALUE                     money,
    VALRECOVER                money,
    RECEIPT                   varchar(20),
    TheftLocationCode         varchar(20),
    RecoveredLocationCode     varchar(20),
    FirearmCaliber            varchar(6),
    FirearmBarrelLength       varchar(6),
    FirearmFinish             varchar(25),
    FirearmType               varchar(25),
    PersonReleasedToDateTime  datetime,
    DrugType1                 int,
    DrugQuantity1             numeric(12, 3),
    DrugMeasurement1          int,
    DrugActivity1             int,
    PropertyType              int
);
CREATE UNIQUE INDEX Off_Prp_UNIQUEKEY ON Off_Prp (UNIQUEKEY);
CREATE INDEX Off_Prp_OFFENSENO ON Off_Prp (OFFENSENO);
CREATE INDEX Off_Prp_OffenseReportUniqueFKey ON Off_Prp (OffenseReportUniqueFKey);
CREATE INDEX Off_Prp_EvpNo ON Off_Prp (EvpNo);
CREATE INDEX Off_Prp_PersonOwnerFKey ON Off_Prp (PersonOwnerFKey);
CREATE INDEX Off_Prp_PersonSeizedFromFKey ON Off_Prp (PersonSeizedFromFKey);
CREATE INDEX Off_Prp_PersonReleasedToFKey ON Off_Prp (PersonReleasedToFKey);

CREATE TABLE Off_Veh (
    UNIQUEKEY                 varchar(22),
    OFFENSENO                 char(15),
    OFFENSENOB                char(15),
    OffenseReportUniqueFKey   varchar(22),
    CODE1                     char(1),
    CODE2                     char(2),
    YEAR                      varchar(4),
    MAKE                      varchar(20),
    MODEL                     varchar(20),
    VIN                       varchar(25),
    TAG                       varchar(10),
    STATE                     char(2),
    COLORSOLID                varchar(3),
    DATE                      datetime,
    DECALEXP                  datetime,
    AreaStolen                int,
    OwnerVerification         int,
    ConditionID               int,
    FK_PropertyType           varchar(22),
    PersonUniqueFKey          varchar(22),
    BusinessUniqueFKey        varchar(22),
    MVINo                     varchar(15),
    BODYSTYLE                 varchar(3),
    DOORS                     varchar(2),
    COLORTOP                  varchar(3),
    COLORBOT                  varchar(3),
    OTHER                     varchar(255),
    DECAL                     varchar(10),
    Value                     int,
    TagColorBackgrnd          varchar(3),
    TagColorLetters           varchar(3),
    IS_CB                     bit,
    IS_CLOCK                  bit,
    IS_DECOPNT                bit,
    IS_JACKED                 bit,
    IS_LOUD                   bit,
    IS_LOWRIDE                bit,
    IS_MPART                  bit,
    IS_PLETTER                bit,
    IS_PRIMER                 bit,
    IS_RADIO                  bit,
    IS_STICKER                bit,
    IS_TINT                   bit,
    IS_VTOP                   bit,
    IS_RUST                   bit,
    IS_DLEFT                  bit,
    IS_DRIGHT                 bit,
    IS_DFRONT                 bit,
    IS_DREAR                  bit,
    IS_CONV                   bit,
    IS_RIMS                   bit,
    IS_EXCEL                  bit,
    IS_GOOD                   bit,
    IS_FAIR                   bit,
    IS_POOR                   bit,
    IS_VANDAL                 bit,
    IS_WRECK                  bit,
    IS_STRIP                  bit,
    IS_BURN                   bit,
    RECOVERED                 datetime,
    VALRECOVER                int,
    RECVRDCODE                varchar(2),
    RECOFFICER                varchar(40),
    RECOFFPERNO               varchar(15),
    RecoveredLocationCode     int,
    TheftLocationCode         int,
    OwnerVerOther             varchar(30),
    TOWEDBY                   varchar(30),
    TOWEDTO                   varchar(30),
    DISPATCHER                varchar(30),
    InsurancePolicyNo         varchar(20),
    InsurerName               varchar(40),
    InsurerStreetNum          varchar(8),
    InsurerStreetDir          varchar(2),
    InsurerStreet             varchar(30),
    InsurerAptLot             varchar(5),
    InsurerCity               varchar(18),
    InsurerState              char(2),
    InsurerZip                varchar(10),
    InsurerPhone              varchar(14),
    ECSOID                    varchar(15)
);
CREATE UNIQUE INDEX Off_Veh_UNIQUEKEY ON Off_Veh (UNIQUEKEY);
CREATE INDEX Off_Veh_OFFENSENO ON Off_Veh (OFFENSENO);
CREATE INDEX Off_Veh_OffenseReportUniqueFKey ON Off_Veh (OffenseReportUniqueFKey);
CREATE INDEX Off_Veh_PersonUniqueFKey ON Off_Veh (PersonUniqueFKey);
CREATE INDEX Off_Veh_BusinessUniqueFKey ON Off_Veh (BusinessUniqueFKey);

CREATE TABLE Off_Vessels (
    UniqueKey                 varchar(22),
    OffenseNo                 char(15),
    OffenseNoB                char(15),
    OffenseReportUniqueFKey   varchar(22),
    VesselYear                varchar(4),
    VesselMake                varchar(20),
    VesselType                varchar(20),
    VesselHIN                 varchar(20),
    VesselRegNo               varchar(20),
    VesselRegExpires          datetime,
    AreaStolen                int,
    OwnerVerification         int,
    ConditionID               int,
    FK_PropertyType           varchar(22),
    OwnerUniqueFKey           varchar(22),
    BusinessUniqueFKey        varchar(22),
    OperatorUniqueFKey        varchar(22),
    VesselRegState            char(2),
    VesselHP                  varchar(10),
    VesselLength              varchar(10),
    VesselLengthType          char(1),
    VesselColor               varchar(20),
    VesselFuel                varchar(20),
    VesselPropulsion          varchar(20)
);
CREATE UNIQUE INDEX Off_Vessels_UniqueKey ON Off_Vessels (UniqueKey);
CREATE INDEX Off_Vessels_OffenseNo ON Off_Vessels (OffenseNo);
CREATE INDEX Off_Vessels_OffenseReportUniqueFKey ON Off_Vessels (OffenseReportUniqueFKey);
CREATE INDEX Off_Vessels_OwnerUniqueFKey ON Off_Vessels (OwnerUniqueFKey);
CREATE INDEX Off_Vessels_BusinessUniqueFKey ON Off_Vessels (BusinessUniqueFKey);
CREATE INDEX Off_Vessels_OperatorUniqueFKey ON Off_Vessels (OperatorUniqueFKey);

CREATE TABLE OFF_BUSINESS (
    UNIQUEKEY                 varchar(22),
    OFFENSENO                 char(15),
    OFFENSENOB                char(15),
    OffenseReportUniqueFKey   varchar(22),
    MBINO                     varchar(15),
    BUSINESSTYPE              int,
    BUSINESS                  varchar(50),
    CONTACT                   varchar(40),
    PHONE                     varchar(20),
    STREETNUM                 char(8),
    STREETDIR                 char(2),
    STREET                    varchar(30),
    APTLOT                    varchar(10),
    CITY                      varchar(30),
    STATE                     char(2),
    ZIP                       varchar(10),
    GEOAREA                   varchar(10),
    GEOSUB1                   varchar(10),
    GEOSUB2                   varchar(10),
    GEOSUB3                   varchar(10),
    County                    varchar(50),
    LATITUDE                  float,
    LONGITUDE                 float,
    VICTIMTYPE                int
);
CREATE UNIQUE INDEX OFF_BUSINESS_UNIQUEKEY ON OFF_BUSINESS (UNIQUEKEY);
CREATE INDEX OFF_BUSINESS_OFFENSENO ON OFF_BUSINESS (OFFENSENO);
CREATE INDEX OFF_BUSINESS_OffenseReportUniqueFKey ON OFF_BUSINESS (OffenseReportUniqueFKey);

-- The last placeholder number drawn per kind (ECSOID for persons, MBINO for
-- businesses) and two-digit year, so that two users never draw the same one.
CREATE TABLE Off_NoLinkNumbers (
    UniqueKey    varchar(22) NOT NULL,
    Kind         varchar(10) NOT NULL,
    YearDigits   char(2) NOT NULL,
    LastNumber   int NOT NULL
);
CREATE UNIQUE INDEX Off_NoLinkNumbers_UniqueKey ON Off_NoLinkNumbers (UniqueKey);
CREATE UNIQUE INDEX Off_NoLinkNumbers_Kind_YearDigits ON Off_NoLinkNumbers (Kind, YearDigits);

CREATE TABLE Off_BusChargeXref (
    UNIQUEKEY    varchar(22),
    BUSINESSID   varchar(22),
    CHARGEID     varchar(22),
    Priority     int,
    OffenseNo    char(15)
);
CREATE UNIQUE INDEX Off_BusChargeXref_UNIQUEKEY ON Off_BusChargeXref (UNIQUEKEY);
CREATE INDEX Off_BusChargeXref_OffenseNo ON Off_BusChargeXref (OffenseNo);
CREATE INDEX Off_BusChargeXref_BUSINESSID ON Off_BusChargeXref (BUSINESSID);

CREATE TABLE Off_PerXref (
    UNIQUEKEY       varchar(22),
    PERSON1ID       varchar(22),
    PERSON2ID       varchar(22),
    RELPER1TOPER2   int,
    Priority        int,
    OffenseNo       char(15)
);
CREATE UNIQUE INDEX Off_PerXref_UNIQUEKEY ON Off_PerXref (UNIQUEKEY);
CREATE INDEX Off_PerXref_OffenseNo ON Off_PerXref (OffenseNo);

CREATE TABLE Off_PerChargeXref (
    UNIQUEKEY   varchar(22),
    PERSONID    varchar(22),
    CHARGEID    varchar(22),
    Priority    int,
    OffenseNo   char(15)
);
CREATE UNIQUE INDEX Off_PerChargeXref_UNIQUEKEY ON Off_PerChargeXref (UNIQUEKEY);

CREATE TABLE OFF_WEAPON (
    UNIQUEKEY        varchar(22),
    OFFENSENO        char(15),
    WEAPON           int,
    WEAPONFEATURE1   int,
    WEAPONFEATURE2   int,
    WEAPONFEATURE3   int,
    WEAPONFEATURE4   int,
    WEAPONFEATURE5   int,
    WEAPONFEATURE6   int,
    WEAPONFEATURE7   int,
    WEAPONFEATURE8   int,
    WEAPONFEATURE9   int,
    WEAPONFEATURE10  int,
    WEAPONFEATURE11  int,
    WEAPONFEATURE12  int,
    WEAPONFEATURE13  int,
    WEAPONFEATURE14  int,
    WEAPONFEATURE15  int,
    WEAPONFEATURE16  int,
    WEAPONFEATURE17  int,
    WEAPONDESCR      varchar(100),
    PRIORITY         int,
    FirearmMake      varchar(40),
    FirearmModelNo   varchar(25),
    FirearmCaliber   varchar(6),
    FirearmType      varchar(25),
    FirearmFinish    varchar(25),
    FirearmBarrelLength varchar(6)
);
CREATE UNIQUE INDEX OFF_WEAPON_UNIQUEKEY ON OFF_WEAPON (UNIQUEKEY);
CREATE INDEX OFF_WEAPON_OFFENSENO ON OFF_WEAPON (OFFENSENO);

CREATE TABLE Off_WeaponXref (
    UNIQUEKEY   varchar(22),
    OFFENSENO   char(15),
    WEAPONID    varchar(22),
    LINK        varchar(22),
    LINKTYPE    char(1)
);
CREATE UNIQUE INDEX Off_WeaponXref_UNIQUEKEY ON Off_WeaponXref (UNIQUEKEY);
CREATE INDEX Off_WeaponXref_OFFENSENO ON Off_WeaponXref (OFFENSENO);

CREATE TABLE Off_Agencies (
    UniqueKey                 varchar(22),
    OffenseNo                 char(15),
    ID                        int,
    AgencyAbbrev              varchar(4),
    AgencyReportNo            varchar(20),
    Username                  varchar(15),
    UserPerNo                 varchar(15),
    OffenseReportUniqueFKey   varchar(22),
    PerNo                     varchar(15),
    Rank                      varchar(25),
    Name                      varchar(40),
    CallNo                    varchar(5),
    IDNo                      varchar(15),
    ContactPhone              varchar(14),
    OrgUnit                   varchar(40),
    Unit                      varchar(40),
    Agency                    varchar(50),
    Comment                   varchar(500)
);
CREATE UNIQUE INDEX Off_Agencies_UniqueKey ON Off_Agencies (UniqueKey);
CREATE INDEX Off_Agencies_OffenseNo ON Off_Agencies (OffenseNo);
CREATE INDEX Off_Agencies_UserPerNo ON Off_Agencies (UserPerNo);
CREATE INDEX Off_Agencies_OffenseReportUniqueFKey ON Off_Agencies (OffenseReportUniqueFKey);
CREATE INDEX Off_Agencies_PerNo ON Off_Agencies (PerNo);
CREATE INDEX Off_Agencies_CallNo ON Off_Agencies (CallNo);

CREATE TABLE Off_BRSS (
    UniqueKey                 varchar(22),
    OffenseNo                 char(15),
    OffenseNoB                char(15),
    OffenseReportUniqueFKey   varchar(22),
    Violation                 varchar(20),
    ViolationDescription      varchar(500),
    UCRTYPE                   int,
    Priority                  int,
    ViolationUniqueKey        varchar(22),
    ViolationCode             varchar(20),
    ViolationTypeCode         varchar(10),
    ViolationType             varchar(50),
    ViolationLevelCode        varchar(10),
    ViolationLevel            varchar(50),
    ViolationLevelCourtAppearanceMandatory bit,
    ViolationInstructions     varchar(500),
    CodeViolation             varchar(20),
    CodeViolationDescription  varchar(500),
    CodeViolationInstructions varchar(500),
    CodeViolationCounty       varchar(25),
    CodeViolationUniqueKey    varchar(22),
    DescriptionOfViolations   varchar(500),
    MailFineAmount            money,
    HowWasFineCalculated      varchar(max)
);
CREATE UNIQUE INDEX Off_BRSS_UniqueKey ON Off_BRSS (UniqueKey);
CREATE INDEX Off_BRSS_OffenseNo ON Off_BRSS (OffenseNo);
CREATE INDEX Off_BRSS_OffenseReportUniqueFKey ON Off_BRSS (OffenseReportUniqueFKey);

CREATE TABLE Off_DVSupplement (
    UniqueKey           varchar(22),
    OffenseNo           char(15),
    VictimFKey          varchar(22),
    OffenderFKey        varchar(22),
    StatementOfRights   int,
    -- What the officer saw of each: Boolean flags, choices of CfgChoices.
    VictimInflByAlcohol         bit,
    VictimInflByDrugs           bit,
    VictimInflByMentalIllness   bit,
    VictimInflByOther           bit,
    VictimInflByOtherDesc       varchar(50),
    OffenderInflByAlcohol       bit,
    OffenderInflByDrugs         bit,
    OffenderInflByMentalIllness bit,
    OffenderInflByOther         bit,
    OffenderInflByOtherDesc     varchar(50),
    VictimInjury                int,
    OffenderInjury              int,
    VictimMedical               int,
    OffenderMedical             int,
    VictimOffenderRel           int,
    HowWasAggressorIdentified01 varchar(100),
    -- The questions' answers are texts that the print reads as written:
    -- "1"/"0"/"2", "True"/"False" and "YES"/"NO"/"UNK".
    VictimOffenderLiveTogether    varchar(1),
    VictimOffenderAreParents      varchar(5),
    ChildrenInvolved              varchar(5),
    ChildrenPresent               varchar(5),
    VictimPregnant                varchar(5),
    FamilyServicesNotified        varchar(5),
    FamilyServicesCaseNo          varchar(20),
    PriorVictimOffenderComplaints varchar(3),
    PriorComplaintsCount          varchar(10),
    RestrainingOrder              varchar(5),
    CourtCaseNo                   varchar(20),
    PriorRestrainingOrders        varchar(3),
    ScenePhotographs              varchar(5),
    VictimPhotographs             varchar(5),
    ReportedVia911                varchar(5),
    ReportedVia911CallerName      varchar(50),
    Firearm                       varchar(5),
    FirearmDesc                   varchar(50),
    Knife                         varchar(5),
    KnifeDesc                     varchar(50),
    OtherDangerousWeapon          varchar(5),
    OtherDangerousWeaponDesc      varchar(50),
    HandsFistsFeet                varchar(5),
    HandsFistsFeetDesc            varchar(50),
    Verbal                        varchar(5),
    VerbalDesc                    varchar(50),
    OtherWeapon                   varchar(5),
    OtherWeaponDesc               varchar(50),
    WeaponCausingMostInjury       varchar(100),
    AbuseType01                   varchar(100),
    AbuseType02                   varchar(100),
    AbuseType03                   varchar(100),
    VictimObservations            varchar(max),
    Advised                       bit,
    Counseled                     bit,
    RemovedFromPremises           bit,
    Sheltered                     bit,
    PoliceActionAtScene01         varchar(100),
    PoliceActionAtScene02         varchar(100),
    PoliceActionAtScene03         varchar(100),
    ReasonNoArrest01              varchar(100),
    ReferredVictimTo              varchar(100),
    Other                         varchar(100)
);
CREATE UNIQUE INDEX Off_DVSupplement_UniqueKey ON Off_DVSupplement (UniqueKey);
CREATE INDEX Off_DVSupplement_OffenseNo ON Off_DVSupplement (OffenseNo);
CREATE INDEX Off_DVSupplement_VictimFKey ON Off_DVSupplement (VictimFKey);
CREATE INDEX Off_DVSupplement_OffenderFKey ON Off_DVSupplement (OffenderFKey);

CREATE TABLE Off_DVSuppCharge (
    UniqueKey          varchar(22),
    DVSupplementFKey   varchar(22),
    ChargeFKey         varchar(22),
    OffenseNo          char(15)
);
CREATE UNIQUE INDEX Off_DVSuppCharge_UniqueKey ON Off_DVSuppCharge (UniqueKey);
CREATE INDEX Off_DVSuppCharge_DVSupplementFKey ON Off_DVSuppCharge (DVSupplementFKey);
CREATE INDEX Off_DVSuppCharge_ChargeFKey ON Off_DVSuppCharge (ChargeFKey);
CREATE INDEX Off_DVSuppCharge_OffenseNo ON Off_DVSuppCharge (OffenseNo);

CREATE TABLE Off_Log (
    KEY1          varchar(30),
    KEY2          varchar(30),
    KEY3          varchar(50),
    EVENT_DATE    datetime,
    EVENT_TIME    datetime,
    EVENT_STAMP   datetime,
    EVENT         int,
    EVENT_TABLE   varchar(30),
    USER_ID       varchar(15),
    USER_KEY      varchar(15),
    NOTE1         varchar(500),
    NOTE2         varchar(500),
    NOTE3         varchar(500),
    UNIQUEKEY     varchar(22)
);
CREATE UNIQUE INDEX Off_Log_UNIQUEKEY ON Off_Log (UNIQUEKEY);
CREATE INDEX Off_Log_EVENT_DATE ON Off_Log (EVENT_DATE);
CREATE INDEX Off_Log_USER_KEY ON Off_Log (USER_KEY);

CREATE TABLE OFF_USER (
    UNIQUEKEY   varchar(22),
    USERNAME    varchar(15),
    FORWARDTO   varchar(10)
);
CREATE UNIQUE INDEX OFF_USER_UNIQUEKEY ON OFF_USER (UNIQUEKEY);

CREATE TABLE Off_BoolToText (
    UniqueKey   varchar(22),
    FieldName   varchar(50),
    TrueText    varchar(50),
    FalseText   varchar(50)
);
CREATE UNIQUE INDEX Off_BoolToText_UniqueKey ON Off_BoolToText (UniqueKey);

-- The file's bytes come last: SQLite sets a value of zero bytes in place, for
-- the blocks to be written into, only when no later column of the row holds data.
CREATE TABLE CaseAttachments (
    UniqueKey        varchar(22),
    AttachedToFKey   varchar(22),
    FileName         varchar(255),
    Comments         varchar(max),
    AddedByFKey      varchar(22),
    DateAdded        datetime,
    Description      varchar(50),
    Attachment       varbinary(max)
);
CREATE UNIQUE INDEX CaseAttachments_UniqueKey ON CaseAttachments (UniqueKey);
CREATE INDEX CaseAttachments_AttachedToFKey ON CaseAttachments (AttachedToFKey);
CREATE INDEX CaseAttachments_AddedByFKey ON CaseAttachments (AddedByFKey);

CREATE TABLE CaseInvTasks (
    UniqueKey         varchar(22),
    CaseNumber        char(15),
    DateDue           datetime,
    Completed         bit,
    Description       varchar(max),
    AssignedToPerNo   varchar(15),
    AssignedByPerNo   varchar(15),
    DateAssigned      datetime,
    DateCompleted     datetime
);
CREATE UNIQUE INDEX CaseInvTasks_UniqueKey ON CaseInvTasks (UniqueKey);
CREATE INDEX CaseInvTasks_CaseNumber ON CaseInvTasks (CaseNumber);

CREATE TABLE CaseInvTeam (
    UniqueKey      varchar(22),
    CaseNumber     char(15),
    PerNo          varchar(15),
    RoleID         int,
    DateAssigned   datetime
);
CREATE UNIQUE INDEX CaseInvTeam_UniqueKey ON CaseInvTeam (UniqueKey);
CREATE INDEX CaseInvTeam_CaseNumber ON CaseInvTeam (CaseNumber);
CREATE INDEX CaseInvTeam_PerNo ON CaseInvTeam (PerNo);

CREATE TABLE CaseRestrictedAccess (
    UniqueKey           varchar(22),
    CaseNumber          char(15),
    OffenseNumber       char(15),
    AccessRestriction   int
);
CREATE UNIQUE INDEX CaseRestrictedAccess_UniqueKey ON CaseRestrictedAccess (UniqueKey);
CREATE INDEX CaseRestrictedAccess_CaseNumber ON CaseRestrictedAccess (CaseNumber);
CREATE INDEX CaseRestrictedAccess_OffenseNumber ON CaseRestrictedAccess (OffenseNumber);

CREATE TABLE CaseSolvability (
    UniqueKey      varchar(22),
    CaseNumber     char(15),
    SuspenseDate   datetime,
    ReviewDate     datetime,
    Score          int,
    SuspenseDays   int,
    ReviewDays     int
);
CREATE UNIQUE INDEX CaseSolvability_UniqueKey ON CaseSolvability (UniqueKey);
CREATE INDEX CaseSolvability_CaseNumber ON CaseSolvability (CaseNumber);

CREATE TABLE CaseSolvabilityResponses (
    UniqueKey      varchar(22),
    CaseNumber     char(15),
    QuestionFKey   varchar(22),
    Answer         bit
);
CREATE UNIQUE INDEX CaseSolvabilityResponses_UniqueKey ON CaseSolvabilityResponses (UniqueKey);
CREATE INDEX CaseSolvabilityResponses_CaseNumber ON CaseSolvabilityResponses (CaseNumber);
CREATE INDEX CaseSolvabilityResponses_QuestionFKey ON CaseSolvabilityResponses (QuestionFKey);

CREATE TABLE CfgCaseRoles (
    UniqueKey     varchar(22),
    ChoiceID      int,
    Description   varchar(50),
    Include       bit,
    Priority      int
);
CREATE UNIQUE INDEX CfgCaseRoles_UniqueKey ON CfgCaseRoles (UniqueKey);

CREATE TABLE CfgSolvabilityQuestions (
    UniqueKey      varchar(22),
    QuestionText   varchar(255),
    Weight         int,
    SortOrder      int,
    Include        bit
);
CREATE UNIQUE INDEX CfgSolvabilityQuestions_UniqueKey ON CfgSolvabilityQuestions (UniqueKey);

CREATE TABLE CaseInvTimeLog (
    UniqueKey             varchar(22) NOT NULL,
    CaseNumber            varchar(15),
    CreatedDateTime       datetime,
    EventBeginDateTime    datetime,
    EventEndDateTime      datetime,
    PerNo                 varchar(15),
    CfgCaseActivityFKey   varchar(22),
    InvestigationHours    decimal(6, 2)
);
CREATE UNIQUE INDEX CaseInvTimeLog_UniqueKey ON CaseInvTimeLog (UniqueKey);
CREATE INDEX CaseInvTimeLog_CaseNumber ON CaseInvTimeLog (CaseNumber);
CREATE INDEX CaseInvTimeLog_PerNo ON CaseInvTimeLog (PerNo);
CREATE INDEX CaseInvTimeLog_CfgCaseActivityFKey ON CaseInvTimeLog (CfgCaseActivityFKey);

CREATE TABLE CfgCaseActivity (
    UniqueKey     varchar(22) NOT NULL,
    Description   varchar(50),
    Include       bit
);
CREATE UNIQUE INDEX CfgCaseActivity_UniqueKey ON CfgCaseActivity (UniqueKey);

CREATE TABLE CfgSolvabilityRecommendations (
    UniqueKey            varchar(22) NOT NULL,
    ScoreLow             int,
    ScoreHigh            int,
    CaseStatusChoiceID   int,
    SuspenseDays         int,
    ReviewDays           int
);
CREATE UNIQUE INDEX CfgSolvabilityRecommendations_UniqueKey ON CfgSolvabilityRecommendations (UniqueKey);
