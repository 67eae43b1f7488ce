-- The UserAccess database.

CREATE TABLE AccessV4 (
    SUITE       varchar(20),
    MODULE      varchar(20),
    SECTION     varchar(30),
    LEVEL       varchar(2),
    PERNO       varchar(15),
    UNIQUEKEY   varchar(22)
);
CREATE UNIQUE INDEX AccessV4_UNIQUEKEY ON AccessV4 (UNIQUEKEY);
CREATE INDEX AccessV4_PERNO ON AccessV4 (PERNO);
CREATE INDEX AccessV4_Grant ON AccessV4 (PERNO, SUITE, MODULE, SECTION);

CREATE TABLE UAMODULES (
    SUITE         varchar(20),
    MODULE        varchar(20),
    SECTION       varchar(30),
    LEVEL         varchar(2),
    MODULEDESC    varchar(100),
    SECTIONDESC   varchar(100),
    LEVELDESC     varchar(100),
    AVAILABLE     bit,
    UNIQUEKEY     varchar(22)
);
CREATE UNIQUE INDEX UAMODULES_UNIQUEKEY ON UAMODULES (UNIQUEKEY);
