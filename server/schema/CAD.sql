-- The CAD database.

CREATE TABLE CADGEO (
    UNIQUEKEY          varchar(22),
    STREET             varchar(30),
    DIRECTION          varchar(2),
    RANGE_FROM         int,
    RANGE_TO           int,
    ODD_EVEN           char(1),
    CROSS1             varchar(30),
    CROSS2             varchar(30),
    CROSS1_LOOKUP      bit,
    CROSS2_LOOKUP      bit,
    CITY               varchar(18),
    STATE              char(2),
    ZIP                varchar(10),
    GEO_PRIMARY_AREA   varchar(4),
    GEO_LAW_SUB1       varchar(4),
    GEO_LAW_SUB2       varchar(4),
    GEO_LAW_SUB3       varchar(4),
    GEO_FIRE_SUB1      varchar(4),
    GEO_FIRE_SUB2      varchar(4),
    GEO_FIRE_SUB3      varchar(4),
    GEO_EMS_SUB1       varchar(4),
    GEO_EMS_SUB2       varchar(4),
    GEO_EMS_SUB3       varchar(4),
    PLACENAME          varchar(55),
    QK_PLACE           varchar(10),
    DIR1               varchar(55),
    DIR2               varchar(55),
    DIR3               varchar(55),
    DIR4               varchar(55),
    DIR5               varchar(55),
    MAP_Y              varchar(20),
    MAP_X              varchar(20)
);
CREATE UNIQUE INDEX CADGEO_UNIQUEKEY ON CADGEO (UNIQUEKEY);
CREATE INDEX IX_CADGEO_STREET ON CADGEO (STREET, RANGE_FROM);
-- Enter on a short street text asks for a quick key first, and the place
-- search looks names up by prefix.
CREATE INDEX IX_CADGEO_QK_PLACE ON CADGEO (QK_PLACE);
CREATE INDEX IX_CADGEO_PLACENAME ON CADGEO (PLACENAME);

CREATE TABLE CFG_PGEO (
    UNIQUEKEY          varchar(22),
    GEO_PRIMARY_AREA   varchar(10)
);
CREATE UNIQUE INDEX CFG_PGEO_UNIQUEKEY ON CFG_PGEO (UNIQUEKEY);

CREATE TABLE CADCall_RepNo (
    UniqueKey    varchar(22),
    OffenseNo    char(15),
    IncidentNo   char(15)
);
CREATE UNIQUE INDEX CADCall_RepNo_UniqueKey ON CADCall_RepNo (UniqueKey);
CREATE INDEX CADCall_RepNo_OffenseNo ON CADCall_RepNo (OffenseNo);
CREATE INDEX CADCall_RepNo_IncidentNo ON CADCall_RepNo (IncidentNo);

CREATE TABLE CADCall (
    UniqueKey                 varchar(22) NOT NULL,
    OffenseNo                 char(15),
    IncidentNo                char(15),
    OfficerCallNo             char(5),
    OfficerPerNo              varchar(15),
    ReceivedDate              datetime,
    ReceivedTime              datetime,
    ArrivedDate               datetime,
    ArrivedTime               datetime,
    CompletedDate             datetime,
    CompletedTime             datetime,
    Code1                     char(4),
    Code2                     char(4),
    Code3                     char(4),
    Code4                     char(4),
    DispatchHouseNumber       char(8),
    DispatchStreetDirection   char(2),
    DispatchAptLotNumber      varchar(10),
    DispatchStreetName        varchar(30),
    DispatchCity              varchar(30),
    DispatchState             char(2),
    DispatchZip               varchar(10),
    DispatchGeoArea           varchar(4),
    DispatchGeoLawSub1        varchar(4),
    DispatchGeoLawSub2        varchar(4),
    DispatchGeoLawSub3        varchar(4),
    DispatchLatitude          float,
    DispatchLongitude         float,
    DispatchCounty            varchar(50),
    OccurHouseNumber          char(8),
    OccurStreetDirection      char(2),
    OccurAptLotNumber         varchar(10),
    OccurStreetName           varchar(30),
    OccurCity                 varchar(30),
    OccurState                char(2),
    OccurZip                  varchar(10),
    OccurGeoArea              varchar(4),
    OccurGeoLawSub1           varchar(4),
    OccurGeoLawSub2           varchar(4),
    OccurGeoLawSub3           varchar(4),
    OccurLatitude             float,
    OccurLongitude            float,
    OccurCounty               varchar(50)
);
CREATE UNIQUE INDEX CADCall_UniqueKey ON CADCall (UniqueKey);
CREATE INDEX CADCall_OffenseNo ON CADCall (OffenseNo);
CREATE INDEX CADCall_IncidentNo ON CADCall (IncidentNo);
CREATE INDEX CADCall_ReceivedDate ON CADCall (ReceivedDate);

CREATE TABLE CFGDISPO (
    UniqueKey        varchar(22) NOT NULL,
    Code             char(4),
    DESCRIPT         varchar(50),
    StatuteNumber1   varchar(12),
    StatuteNumber2   varchar(12),
    StatuteNumber3   varchar(12),
    Offense          bit
);
CREATE UNIQUE INDEX CFGDISPO_UniqueKey ON CFGDISPO (UniqueKey);

CREATE TABLE CfgGeoAreaLevels (
    UniqueKey            varchar(22) NOT NULL,
    GEO_PRIMARY_NAME     varchar(50),
    GEO_LAW_SUB1_NAME    varchar(50),
    GEO_LAW_SUB2_NAME    varchar(50),
    GEO_LAW_SUB3_NAME    varchar(50),
    GEO_FIRE_SUB1_NAME   varchar(50),
    GEO_FIRE_SUB2_NAME   varchar(50),
    GEO_FIRE_SUB3_NAME   varchar(50),
    GEO_EMS_SUB1_NAME    varchar(50),
    GEO_EMS_SUB2_NAME    varchar(50),
    GEO_EMS_SUB3_NAME    varchar(50)
);
CREATE UNIQUE INDEX CfgGeoAreaLevels_UniqueKey ON CfgGeoAreaLevels (UniqueKey);
-- The names of the geo-area levels, as the site configures them.
CREATE VIEW vwtv_CfgGeoAreaNames AS
SELECT GEO_PRIMARY_NAME, GEO_LAW_SUB1_NAME, GEO_LAW_SUB2_NAME, GEO_LAW_SUB3_NAME, GEO_FIRE_SUB1_NAME, GEO_FIRE_SUB2_NAME, GEO_FIRE_SUB3_NAME, GEO_EMS_SUB1_NAME, GEO_EMS_SUB2_NAME, GEO_EMS_SUB3_NAME FROM CfgGeoAreaLevels;

-- Disposition codes that offense reports take over from calls.
CREATE VIEW vwtv_OffenseDispoCodes AS
SELECT Code, DESCRIPT, StatuteNumber1, StatuteNumber2, StatuteNumber3 FROM CFGDISPO WHERE Offense = 1;

-- Report and incident numbers that dispatch calls carry.
CREATE VIEW vwtv_OffenseCheckNumber AS
SELECT OffenseNo AS OFFENSENO, IncidentNo AS INCIDENTNO FROM CADCall;

