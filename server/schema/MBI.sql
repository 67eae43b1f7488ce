-- The MBI database.

CREATE TABLE MBI (
    UniqueKey         varchar(22),
    ECSOBID           varchar(15),
    BUSINESS          varchar(50),
    DECALNO           varchar(20),
    FK_BusinessType   int,
    Comment           varchar(255),
    CONTACT           varchar(40),
    PHONE1            varchar(14),
    HOUSENU           varchar(8),
    QUAD              varchar(2),
    STREET            varchar(30),
    HOUSESU           varchar(5),
    CITY              varchar(18),
    STATE             char(2),
    ZIP               varchar(10),
    ZONE              varchar(4),
    DISTGRID          varchar(4),
    GEOSUB2           varchar(4),
    GEOSUB3           varchar(4),
    LATITUDE          float,
    LONGITUDE         float,
    COUNTY            varchar(25)
);
CREATE UNIQUE INDEX MBI_UniqueKey ON MBI (UniqueKey);
CREATE INDEX MBI_ECSOBID ON MBI (ECSOBID);

-- The last master-business number drawn ("MBI" and at least six digits), one
-- row; a new business draws the next inside its writing transaction.
CREATE TABLE MBI_Sequence (
    UniqueKey    varchar(22) NOT NULL,
    LastNumber   int NOT NULL
);
CREATE UNIQUE INDEX MBI_Sequence_UniqueKey ON MBI_Sequence (UniqueKey);
