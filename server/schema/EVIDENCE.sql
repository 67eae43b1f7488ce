-- The EVIDENCE database.

CREATE TABLE Evp_Prp (
    UniqueKey              varchar(22),
    EvpNo                  varchar(15),
    ExhibitNo              int,
    LocNo                  bigint,
    AnalysisID             varchar(22),
    PersonOwnerFKey        varchar(22),
    PersonSeizedFromFKey   varchar(22),
    PersonReleasedToFKey   varchar(22),
    OFFREPNAME             varchar(40),
    OFFREPNO               char(5),
    OffenseNo              char(15),
    Recovered              datetime,
    Article                varchar(50),
    FK_PropertyType        varchar(22),
    Brand                  varchar(30),
    ModelNo                varchar(30),
    SerNo                  varchar(30),
    OAN                    varchar(20),
    Descript               varchar(255),
    Evidence               bit,
    EnterD                 datetime,
    DrugType               varchar(30),
    DrugQuantity           float,
    DrugMeasurement        varchar(30),
    VALUE                  money,
    VALRECOVER             money,
    ARCHIVE                bit,
    COURTNO                varchar(20),
    STATENO                varchar(20),
    FEDERALNO              varchar(20),
    ENTERBY                varchar(30),
    SMNINO                 varchar(15),
    SNAME                  varchar(50),
    VMNINO                 varchar(15),
    VNAME                  varchar(50),
    NOTES                  varchar(max),
    OFFDESC                varchar(60),
    YEAR                   varchar(4)
);
CREATE UNIQUE INDEX Evp_Prp_UniqueKey ON Evp_Prp (UniqueKey);
CREATE INDEX Evp_Prp_EvpNo ON Evp_Prp (EvpNo);
CREATE INDEX Evp_Prp_PersonOwnerFKey ON Evp_Prp (PersonOwnerFKey);
CREATE INDEX Evp_Prp_PersonSeizedFromFKey ON Evp_Prp (PersonSeizedFromFKey);
CREATE INDEX Evp_Prp_PersonReleasedToFKey ON Evp_Prp (PersonReleasedToFKey);
CREATE INDEX Evp_Prp_OffenseNo ON Evp_Prp (OffenseNo);

CREATE TABLE CFG_AnalysisStatus (
    UniqueKey     varchar(22),
    Description   varchar(50),
    Include       bit,
    [Default]     bit
);
CREATE UNIQUE INDEX CFG_AnalysisStatus_UniqueKey ON CFG_AnalysisStatus (UniqueKey);

CREATE TABLE CFG_AnalysisType (
    UniqueKey     varchar(22),
    Description   varchar(50),
    Include       bit
);
CREATE UNIQUE INDEX CFG_AnalysisType_UniqueKey ON CFG_AnalysisType (UniqueKey);

CREATE TABLE Evp_Per (
    UniqueKey    varchar(22),
    EvpNo        varchar(15),
    PersonType   varchar(2),
    Name         varchar(50),
    MNINo        varchar(15)
);
CREATE UNIQUE INDEX Evp_Per_UniqueKey ON Evp_Per (UniqueKey);
CREATE INDEX Evp_Per_EvpNo ON Evp_Per (EvpNo);

CREATE TABLE EvidenceAnalysis (
    UniqueKey       varchar(22),
    EvpNo           varchar(15),
    TypeID          varchar(22),
    Description     varchar(150),
    StatusID        varchar(22),
    Effective       datetime,
    Performer       varchar(15),
    PerformerName   varchar(40),
    PerformerUnit   varchar(40),
    Created         datetime,
    CreatedBy       varchar(15),
    Modified        datetime,
    ModifiedBy      varchar(15)
);
CREATE UNIQUE INDEX EvidenceAnalysis_UniqueKey ON EvidenceAnalysis (UniqueKey);
CREATE INDEX EvidenceAnalysis_EvpNo ON EvidenceAnalysis (EvpNo);

CREATE TABLE EVP_LOC (
    UNIQUEKEY      varchar(22) NOT NULL,
    LOCNO          bigint,
    BUILDING       varchar(30),
    ROOM           varchar(30),
    SUBLOC1        varchar(30),
    SUBLOC2        varchar(30),
    SUBLOC3        varchar(30),
    DropOffPoint   bit
);
CREATE UNIQUE INDEX EVP_LOC_UNIQUEKEY ON EVP_LOC (UNIQUEKEY);
