-- The PAWN database.

CREATE TABLE PAWN_PRP (
    UniqueKey         varchar(22),
    PAWNTICKNO        varchar(15),
    SERNO             varchar(30),
    FK_PropertyType   varchar(22),
    DESCRIPT          varchar(50),
    BRAND             varchar(30),
    MODELNO           varchar(30),
    OAN               varchar(30)
);
CREATE UNIQUE INDEX PAWN_PRP_UniqueKey ON PAWN_PRP (UniqueKey);
CREATE INDEX PAWN_PRP_SERNO ON PAWN_PRP (SERNO);
CREATE INDEX PAWN_PRP_OAN ON PAWN_PRP (OAN);

CREATE TABLE Pawn_Hit (
    DATE         datetime,
    TIME         char(5),
    DESCRIPT     varchar(50),
    HITTEXT      varchar(max),
    UNIQUEKEY    varchar(22),
    OffPropKey   varchar(22),
    HitStatus    int,
    PawnRepNo    varchar(15)
);
CREATE UNIQUE INDEX Pawn_Hit_UNIQUEKEY ON Pawn_Hit (UNIQUEKEY);
CREATE INDEX Pawn_Hit_OffPropKey ON Pawn_Hit (OffPropKey);
