-- The MNI database.

CREATE TABLE MNI (
    UniqueKey    varchar(22),
    ECSOID       varchar(15),
    B_CITY       varchar(30),
    B_STATE      char(2),
    B_NATION     varchar(30),
    LNAME        varchar(25),
    FNAME        varchar(20),
    MNAME        varchar(20),
    TITLE        varchar(5),
    RACE         varchar(2),
    SEX          varchar(1),
    ETHNICITY    int,
    APPROX_AGE   varchar(10),
    DOB          datetime,
    HEIGHT       varchar(5),
    WEIGHT       int,
    HAIR         varchar(3),
    EYES         varchar(3),
    SSN          varchar(11),
    IDNO         varchar(25),
    IDSTATE      char(2),
    IDTYPE       varchar(10),
    OCA          varchar(20),
    B_COUNTY     varchar(25),
    CITIZEN_OF   varchar(20),
    I_LEO        bit,
    I_STATEATT   bit,
    Arrest       bit,
    WarAct       bit,
    WarOth       bit
);
CREATE UNIQUE INDEX MNI_UniqueKey ON MNI (UniqueKey);
CREATE INDEX MNI_ECSOID ON MNI (ECSOID);
CREATE INDEX MNI_LNAME_FNAME ON MNI (LNAME, FNAME);

CREATE TABLE MNI_ADD (
    UNIQUEKEY    varchar(22) NOT NULL,
    ECSOID       varchar(15),
    HOUSENU      varchar(8),
    QUAD         varchar(2),
    STREET       varchar(30),
    HOUSESU      varchar(5),
    CITY         varchar(18),
    COUNTY       varchar(25),
    STATE        char(2),
    ZIP          varchar(10),
    ZONE         varchar(4),
    DISTGRID     varchar(4),
    GEOSUB2      varchar(4),
    GEOSUB3      varchar(4),
    LATITUDE     float,
    LONGITUDE    float,
    [FROM]       varchar(10),
    [TO]         varchar(10),
    FKPHONENUM   varchar(22),
    DATE         datetime,
    COMMENT      varchar(255),
    EMAIL        varchar(100),
    CURRENTADD   bit,
    VERIFYADD    bit
);
CREATE UNIQUE INDEX MNI_ADD_UNIQUEKEY ON MNI_ADD (UNIQUEKEY);
CREATE INDEX MNI_ADD_ECSOID ON MNI_ADD (ECSOID);

CREATE TABLE MNI_OCCU (
    UNIQUEKEY    varchar(22) NOT NULL,
    ECSOID       varchar(15),
    ECSOID_BAK   varchar(15),
    TITLE        varchar(30),
    BUSINESS     varchar(50),
    HOUSENU      varchar(8),
    QUAD         varchar(2),
    STREET       varchar(30),
    HOUSESU      varchar(5),
    CITY         varchar(18),
    COUNTY       varchar(25),
    STATE        char(2),
    ZIP          varchar(10),
    ZONE         varchar(4),
    DISTGRID     varchar(4),
    GEOSUB2      varchar(4),
    GEOSUB3      varchar(4),
    PATROL       varchar(4),
    TRACT        varchar(10),
    LATITUDE     float,
    LONGITUDE    float,
    [FROM]       varchar(10),
    [TO]         varchar(10),
    BEGIN        varchar(10),
    [END]        varchar(10),
    FKPHONENUM   varchar(22),
    COMMENT      varchar(255),
    DATE         datetime,
    MBINO        varchar(15)
);
CREATE UNIQUE INDEX MNI_OCCU_UNIQUEKEY ON MNI_OCCU (UNIQUEKEY);
CREATE INDEX MNI_OCCU_ECSOID ON MNI_OCCU (ECSOID);

CREATE TABLE MNI_PHONE (
    UniqueKey       varchar(22) NOT NULL,
    MniNo           varchar(15),
    Phone           varchar(20),
    PhoneType       int,
    PrimaryNumber   bit,
    [From]          datetime,
    [To]            datetime,
    Date            datetime
);
CREATE UNIQUE INDEX MNI_PHONE_UniqueKey ON MNI_PHONE (UniqueKey);

CREATE TABLE MNI_AKA (
    UNIQUEKEY   varchar(22) NOT NULL,
    ECSOID      varchar(15),
    LNAME       varchar(25),
    FNAME       varchar(20),
    MNAME       varchar(20),
    TITLE       varchar(5),
    DOB         datetime,
    DATE        datetime
);
CREATE UNIQUE INDEX MNI_AKA_UNIQUEKEY ON MNI_AKA (UNIQUEKEY);
CREATE INDEX MNI_AKA_ECSOID ON MNI_AKA (ECSOID);
CREATE INDEX MNI_AKA_LNAME_FNAME ON MNI_AKA (LNAME, FNAME);

CREATE TABLE MNI_SNAM (
    UNIQUEKEY    varchar(22) NOT NULL,
    ECSOID       varchar(15),
    STREETNAME   varchar(30),
    DATE         datetime
);
CREATE UNIQUE INDEX MNI_SNAM_UNIQUEKEY ON MNI_SNAM (UNIQUEKEY);
CREATE INDEX MNI_SNAM_ECSOID ON MNI_SNAM (ECSOID);

CREATE TABLE MNI_LOG (
    UNIQUEKEY    varchar(22) NOT NULL,
    MNINO        varchar(15),
    OLD_MNINO    varchar(15),
    USERNAME     varchar(30),
    DATE         datetime,
    TIME         char(5),
    LNAME        varchar(25),
    FNAME        varchar(20),
    MNAME        varchar(20),
    TITLE        varchar(5),
    DOB          datetime,
    RACE         varchar(2),
    SEX          varchar(1),
    LOG_ACTION   varchar(50)
);
CREATE UNIQUE INDEX MNI_LOG_UNIQUEKEY ON MNI_LOG (UNIQUEKEY);
CREATE INDEX MNI_LOG_LNAME_FNAME ON MNI_LOG (LNAME, FNAME);

-- The last master-name number drawn ("MNI" and at least six digits), one row;
-- a new record draws the next inside its writing transaction.
CREATE TABLE MNI_Sequence (
    UniqueKey    varchar(22) NOT NULL,
    LastNumber   int NOT NULL
);
CREATE UNIQUE INDEX MNI_Sequence_UniqueKey ON MNI_Sequence (UniqueKey);
