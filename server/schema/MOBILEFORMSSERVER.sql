-- The MOBILEFORMSSERVER database.

CREATE TABLE CfgRMSDefaults (
    UniqueKey                     varchar(22),
    OffenseReportUseBoatCharges   bit,
    OffenseReportShowVessel       bit
);
CREATE UNIQUE INDEX CfgRMSDefaults_UniqueKey ON CfgRMSDefaults (UniqueKey);

CREATE TABLE CfgValidationRulesDepData (
    UniqueKey                    varchar(22) NOT NULL,
    UniqueFKey                   varchar(22),
    GroupName                    int,
    GroupMember                  int,
    LogicalOperator              int,
    IfFieldNameDataRule          int,
    IfFieldNameIsValue           varchar(255),
    IfIsFieldName                varchar(128),
    ThenFieldNameDataRule        int,
    ThenFieldName                varchar(128),
    ThenFieldNameShouldBeValue   varchar(255),
    ThenShouldBeFieldName        varchar(128)
);
CREATE UNIQUE INDEX CfgValidationRulesDepData_UniqueKey ON CfgValidationRulesDepData (UniqueKey);
CREATE INDEX CfgValidationRulesDepData_UniqueFKey ON CfgValidationRulesDepData (UniqueFKey);

CREATE TABLE CfgMobileFormsWebServices (
    UniqueKey        varchar(22) NOT NULL,
    WebServiceType   int,
    URL              varchar(255),
    Enabled          bit,
    Description      varchar(100)
);
CREATE UNIQUE INDEX CfgMobileFormsWebServices_UniqueKey ON CfgMobileFormsWebServices (UniqueKey);

CREATE TABLE CfgBoatingViolations (
    UniqueKey               varchar(22) NOT NULL,
    Violation               varchar(20),
    ViolationCode           varchar(20),
    ViolationTypeCode       varchar(10),
    ViolationLevelCode      varchar(10),
    ViolationDescription    varchar(500),
    ViolationInstructions   varchar(500),
    BAL                     bit,
    FineAmount              money
);
CREATE UNIQUE INDEX CfgBoatingViolations_UniqueKey ON CfgBoatingViolations (UniqueKey);

CREATE TABLE CfgBoatingViolationType (
    UniqueKey           varchar(22) NOT NULL,
    ViolationTypeCode   varchar(10),
    ViolationType       varchar(50)
);
CREATE UNIQUE INDEX CfgBoatingViolationType_UniqueKey ON CfgBoatingViolationType (UniqueKey);

CREATE TABLE CfgBoatingViolationLevel (
    UniqueKey                  varchar(22) NOT NULL,
    ViolationLevelCode         varchar(10),
    ViolationLevel             varchar(50),
    CourtAppearanceMandatory   bit,
    NotesToViolator            varchar(500)
);
CREATE UNIQUE INDEX CfgBoatingViolationLevel_UniqueKey ON CfgBoatingViolationLevel (UniqueKey);

CREATE TABLE CfgBoatingViolationsCodes (
    UniqueKey                   varchar(22) NOT NULL,
    ViolationUniqueFKey         varchar(22),
    CodeViolation               varchar(20),
    CodeViolationDescription    varchar(500),
    CodeViolationInstructions   varchar(500),
    CodeViolationLevelCode      varchar(10),
    County                      varchar(25),
    FineAmount                  money,
    ViolationOverride           varchar(20)
);
CREATE UNIQUE INDEX CfgBoatingViolationsCodes_UniqueKey ON CfgBoatingViolationsCodes (UniqueKey);
CREATE INDEX CfgBoatingViolationsCodes_ViolationUniqueFKey ON CfgBoatingViolationsCodes (ViolationUniqueFKey);

CREATE TABLE CfgBoatingViolationsCountyFines (
    UniqueKey             varchar(22) NOT NULL,
    ViolationUniqueFKey   varchar(22),
    County                varchar(25),
    FineAmount            money
);
CREATE UNIQUE INDEX CfgBoatingViolationsCountyFines_UniqueKey ON CfgBoatingViolationsCountyFines (UniqueKey);
CREATE INDEX CfgBoatingViolationsCountyFines_ViolationUniqueFKey ON CfgBoatingViolationsCountyFines (ViolationUniqueFKey);

CREATE TABLE CfgBoatingViolationsCodesCountyFines (
    UniqueKey                 varchar(22) NOT NULL,
    ViolationCodeUniqueFKey   varchar(22),
    County                    varchar(25),
    FineAmount                money
);
CREATE UNIQUE INDEX CfgBoatingViolationsCodesCountyFines_UniqueKey ON CfgBoatingViolationsCodesCountyFines (UniqueKey);
CREATE INDEX CfgBoatingViolationsCodesCountyFines_ViolationCodeUniqueFKey ON CfgBoatingViolationsCodesCountyFines (ViolationCodeUniqueFKey);

CREATE TABLE CfgValidationRuleGroups (
    UniqueKey   varchar(22) NOT NULL,
    GroupName   varchar(50),
    State       char(2)
);
CREATE UNIQUE INDEX CfgValidationRuleGroups_UniqueKey ON CfgValidationRuleGroups (UniqueKey);

CREATE TABLE CfgValidationRules (
    UniqueKey         varchar(22) NOT NULL,
    TableName         varchar(128),
    RuleType          int,
    ActionType        int,
    IfFieldName       varchar(128),
    MessageToUser     varchar(255),
    FieldMaxSize      int,
    DateNoPast        bit,
    DateNoFuture      bit,
    SQLStatement      varchar(max),
    GroupUniqueFKey   varchar(22),
    Description       varchar(255)
);
CREATE UNIQUE INDEX CfgValidationRules_UniqueKey ON CfgValidationRules (UniqueKey);
CREATE INDEX CfgValidationRules_GroupUniqueFKey ON CfgValidationRules (GroupUniqueFKey);

CREATE TABLE CfgLookupChoices (
    UniqueKey      varchar(22) NOT NULL,
    LookupName     varchar(100),
    StoreValue     varchar(100),
    DisplayValue   varchar(255),
    SortOrder      int
);
CREATE UNIQUE INDEX CfgLookupChoices_UniqueKey ON CfgLookupChoices (UniqueKey);
CREATE INDEX CfgLookupChoices_LookupName ON CfgLookupChoices (LookupName, SortOrder);
-- Validation rules with the name and state of their group.
CREATE VIEW vwtv_ValidationRules AS
SELECT R.UniqueKey, R.TableName, R.RuleType, R.ActionType, R.IfFieldName, R.MessageToUser, R.FieldMaxSize,
       R.DateNoPast, R.DateNoFuture, R.SQLStatement, R.GroupUniqueFKey, G.GroupName, R.Description, G.State
  FROM CfgValidationRules R LEFT JOIN CfgValidationRuleGroups G ON G.UniqueKey = R.GroupUniqueFKey;

