-- The EMPMAST database.

CREATE TABLE EMPMAST (
    UNIQUEKEY       varchar(22),
    NAME            varchar(40),
    CALLNO          char(5),
    UNIT            varchar(10),
    PERNO           varchar(15),
    HIDE            bit,
    LNAME           varchar(20),
    FNAME           varchar(15),
    MNAME           varchar(15),
    AGENCY          varchar(4),
    TITLE           varchar(5),
    ISAPPARATUS     bit,
    SSN             varchar(11),
    RANK            varchar(30),
    EMPID           varchar(15),
    BADGE_NUMBER    varchar(15),
    PrimaryAgency   varchar(4),
    Office_No       varchar(20),
    DIVISION        varchar(22),
    Unit_Pos        varchar(40)
);
CREATE UNIQUE INDEX EMPMAST_UNIQUEKEY ON EMPMAST (UNIQUEKEY);
CREATE INDEX EMPMAST_CALLNO ON EMPMAST (CALLNO);
CREATE INDEX EMPMAST_PERNO ON EMPMAST (PERNO);
CREATE INDEX EMPMAST_LNAME_FNAME ON EMPMAST (LNAME, FNAME);

CREATE TABLE Users (
    UniqueKey                  varchar(22),
    UserName                   varchar(15),
    PerNo                      varchar(15),
    WindowsUserName            varchar(30),
    UseWindowsAuthentication   bit,
    EncryptedPassword          varchar(100),
    PwdLastChanged             datetime,
    PwdChangeNow               bit
);
CREATE UNIQUE INDEX Users_UniqueKey ON Users (UniqueKey);
CREATE INDEX Users_PerNo ON Users (PerNo);
CREATE UNIQUE INDEX Users_UserName ON Users (UserName);

CREATE TABLE SavedSearches (
    UniqueKey       varchar(22),
    ProgramName     varchar(30),
    PerNo           varchar(15),
    SearchName      varchar(100),
    SearchState     varchar(max),
    SearchSummary   varchar(max)
);
CREATE UNIQUE INDEX SavedSearches_UniqueKey ON SavedSearches (UniqueKey);
CREATE INDEX SavedSearches_PerNo ON SavedSearches (PerNo);

CREATE TABLE CFG_EMPMAST_ID_TYPE (
    UniqueKey     varchar(22),
    Description   varchar(50)
);
CREATE UNIQUE INDEX CFG_EMPMAST_ID_TYPE_UniqueKey ON CFG_EMPMAST_ID_TYPE (UniqueKey);

CREATE TABLE CfgEmpMastHistType (
    UniqueKey     varchar(22),
    Description   varchar(50)
);
CREATE UNIQUE INDEX CfgEmpMastHistType_UniqueKey ON CfgEmpMastHistType (UniqueKey);

CREATE TABLE CfgEmpMastHistFields (
    UniqueKey   varchar(22),
    TableName   varchar(50),
    FieldName   varchar(50)
);
CREATE UNIQUE INDEX CfgEmpMastHistFields_UniqueKey ON CfgEmpMastHistFields (UniqueKey);

CREATE TABLE LoginHistory (
    UniqueKey         varchar(22) NOT NULL,
    LoginSessionKey   varchar(22),
    UserName          varchar(15),
    Success           bit,
    PrimaryLogin      bit,
    ModuleName        varchar(128),
    ModuleVersion     varchar(128),
    ComputerName      varchar(30),
    LoginDateTime     datetime,
    LogoutDateTime    datetime
);
CREATE UNIQUE INDEX LoginHistory_UniqueKey ON LoginHistory (UniqueKey);
CREATE INDEX LoginHistory_LoginSessionKey ON LoginHistory (LoginSessionKey);

CREATE TABLE PasswordRules (
    UniqueKey    varchar(22) NOT NULL,
    MinLength    int,
    MaxLength    int,
    MinLetters   int,
    MinDigits    int,
    MaxAgeDays   int
);
CREATE UNIQUE INDEX PasswordRules_UniqueKey ON PasswordRules (UniqueKey);
