-- The ARREST database.

CREATE TABLE Arrest (
    UniqueKey                 varchar(22),
    ArrestNo                  char(15),
    OffenseNo                 char(15),
    OffenseReportUniqueFKey   varchar(22),
    ArrestReportPersonFKey    varchar(22),
    Finished                  varchar(1),
    ArrSupApp                 varchar(1),
    ARRSUPNAME                varchar(40),
    ARRSUPDATE                datetime,
    ARRSUPTIME                char(5),
    REPTAKERDE                datetime,
    REPTAKERTE                char(5),
    RepOffPerNo               varchar(15),
    RepOffName                varchar(40),
    RepOffUnit                varchar(10),
    RepOffNo                  char(5),
    Other                     varchar(15),
    LName                     varchar(20),
    FName                     varchar(15),
    MName                     varchar(15),
    Title                     varchar(5),
    DOB                       datetime,
    Approx_Age                varchar(5),
    Race                      varchar(2),
    Sex                       varchar(2),
    Height                    varchar(6),
    Weight                    varchar(10),
    Hair                      varchar(3),
    Eyes                      varchar(3),
    ECSOID                    varchar(15),
    OTTIC                     bit,
    ArrestType                varchar(5),
    WARSTATUS                 varchar(5),
    ReportDate                datetime,
    ReportTime                char(5),
    CourtCaseNo               varchar(20),
    JUDBOND                   money,
    LEOBOND                   money,
    LJBONDFLAG                int,
    OCCUR_DATE                datetime,
    OCCUR_TIME                char(5),
    OCCUR_DAT2                datetime,
    OCCUR_TIM2                char(5),
    OC_HOUSENU                char(8),
    OC_QUAD                   char(2),
    OC_STREET                 varchar(30),
    OC_HOUSESU                varchar(10),
    OC_CITY                   varchar(30),
    OC_STATE                  char(2),
    OC_ZIP                    varchar(10),
    OC_ZONE                   varchar(10),
    OC_DISTGRD                varchar(10),
    DGEO_LAW_SUB2             varchar(10),
    DGEO_LAW_SUB3             varchar(10),
    OC_LATITUDE               varchar(20),
    OC_LONGITUDE              varchar(20),
    OC_COUNTY                 varchar(50),
    OC_CITYNO                 varchar(10),
    OC_COUNTYNO               varchar(10)
);
CREATE UNIQUE INDEX Arrest_UniqueKey ON Arrest (UniqueKey);
CREATE INDEX ARRESTNO ON Arrest (ARRESTNO);
CREATE INDEX Arrest_OffenseNo ON Arrest (OffenseNo);
CREATE INDEX Arrest_OffenseReportUniqueFKey ON Arrest (OffenseReportUniqueFKey);
CREATE INDEX Arrest_ArrestReportPersonFKey ON Arrest (ArrestReportPersonFKey);
CREATE INDEX Arrest_ECSOID ON Arrest (ECSOID);
CREATE INDEX Arrest_OCCUR_DATE ON Arrest (OCCUR_DATE);
CREATE INDEX Arrest_LName_FName ON Arrest (LName, FName);

CREATE TABLE Arr_Per (
    UniqueKey                       varchar(22),
    ArrestReportUniqueFKey          varchar(22),
    OffenseReportPersonUniqueFKey   varchar(22),
    ArrestNo                        char(15),
    ECSOID                          varchar(15),
    ECSOID_BAK                      varchar(15),
    CODE                            varchar(2),
    LNAME                           varchar(20),
    FNAME                           varchar(15),
    MNAME                           varchar(15),
    TITLE                           varchar(5),
    DOB                             datetime,
    APPROX_AGE                      varchar(5),
    RACE                            varchar(2),
    SEX                             varchar(2),
    HEIGHT                          varchar(6),
    WEIGHT                          varchar(10),
    HAIR                            varchar(3),
    EYES                            varchar(3),
    SSN                             varchar(11),
    OCA                             varchar(15),
    IDNO                            varchar(25),
    IDSTATE                         char(2),
    IDTYPE                          varchar(5),
    ETHNICITY                       int,
    IsUnknown                       bit,
    Statement                       varchar(max),
    HouseNu                         varchar(8),
    Quad                            char(2),
    Street                          varchar(30),
    HouseSu                         varchar(10),
    City                            varchar(30),
    State                           char(2),
    Zip                             varchar(10),
    DistGrid                        varchar(10),
    Zone                            varchar(10),
    GeoSub2                         varchar(10),
    GeoSub3                         varchar(10),
    County                          varchar(50),
    Latitude                        varchar(20),
    Longitude                       varchar(20),
    ECSOIDBAK                       varchar(15),
    SHOWCODE                        char(1)
);
CREATE UNIQUE INDEX Arr_Per_UniqueKey ON Arr_Per (UniqueKey);
CREATE INDEX Arr_Per_ArrestReportUniqueFKey ON Arr_Per (ArrestReportUniqueFKey);
CREATE INDEX Arr_Per_OffenseReportPersonUniqueFKey ON Arr_Per (OffenseReportPersonUniqueFKey);
CREATE INDEX Arr_Per_ArrestNo ON Arr_Per (ArrestNo);
CREATE INDEX Arr_Per_ECSOID ON Arr_Per (ECSOID);
CREATE INDEX Arr_Per_LNAME_FNAME ON Arr_Per (LNAME, FNAME);

CREATE TABLE Arr_PC (
    UniqueKey   varchar(22),
    ArrestNo    char(15),
    ProbCause   varchar(max)
);
CREATE UNIQUE INDEX Arr_PC_UniqueKey ON Arr_PC (UniqueKey);
CREATE INDEX Arr_PC_ArrestNo ON Arr_PC (ArrestNo);

CREATE TABLE Arr_Afss (
    UniqueKey   varchar(22),
    ArrestNo    char(15),
    ChargeNum   int,
    FSN         varchar(12),
    GOC         varchar(10),
    ACL         varchar(2),
    ACD         varchar(2),
    AON         varchar(5),
    COUNTS      int,
    FCICCODEV   varchar(13),
    FSDESC      varchar(70),
    ADN         varchar(5),
    DV          bit,
    HC          bit,
    CargoTheft  bit,
    MentalHealth bit,
    UCR         varchar(4),
    NCIC        varchar(4),
    UCRTYPE     int,
    NIBRSTYPE   int,
    Priority    int,
    CriminalGangActivity1 int,
    CriminalGangActivity2 int,
    CriminalGangActivity3 int,
    LocationType int,
    FSS_RecNo   int
);
CREATE UNIQUE INDEX Arr_Afss_UniqueKey ON Arr_Afss (UniqueKey);
CREATE INDEX Arr_Afss_ArrestNo ON Arr_Afss (ArrestNo);

CREATE TABLE Arr_Log (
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
CREATE UNIQUE INDEX Arr_Log_UNIQUEKEY ON Arr_Log (UNIQUEKEY);
CREATE INDEX Arr_Log_EVENT_DATE ON Arr_Log (EVENT_DATE);
CREATE INDEX Arr_Log_USER_KEY ON Arr_Log (USER_KEY);

CREATE TABLE CfgArrType (
    UniqueKey          varchar(22),
    GroupID            int,
    ArrestType         varchar(5),
    WarStatus          varchar(5),
    ShortDescription   varchar(20),
    LongDescription    varchar(50),
    BasePaperType      char(1)
);
CREATE UNIQUE INDEX CfgArrType_UniqueKey ON CfgArrType (UniqueKey);
-- Arrest persons with their arrest report and the report person they came from.
CREATE VIEW vwtv_Arr_Per AS
SELECT P.UniqueKey AS UNIQUEKEY, P.ArrestReportUniqueFKey, P.OffenseReportPersonUniqueFKey, P.CODE, P.SHOWCODE, P.ECSOID, P.DOB,
       A.ArrestNo AS ARRESTNO, A.ArrestType AS ARRESTTYPE, A.WARSTATUS
  FROM Arr_Per P LEFT JOIN Arrest A ON A.UniqueKey = P.ArrestReportUniqueFKey;

