-- The RMS database.

-- Edit flags: each row is owned by the session that wrote it and vanishes with it.
CREATE SESSION TABLE RMSEditFlags (
    UniqueKey       varchar(22),
    RecordType      varchar(10),
    RecordKey       varchar(30),
    UserPerNo       varchar(15),
    ComputerName    varchar(30),
    ProgramName     varchar(30),
    StartDateTime   datetime,
    ExclusiveLock   bit
);

CREATE TABLE DisseminationLog (
    DateTime      datetime,
    Module        varchar(30),
    ReportNo      char(15),
    PerNo         varchar(15),
    Description   varchar(100),
    PurposeID     int,
    Entity        varchar(100),
    Notes         varchar(max),
    Cost          money,
    UniqueKey     varchar(22)
);
CREATE UNIQUE INDEX DisseminationLog_UniqueKey ON DisseminationLog (UniqueKey);
CREATE INDEX DisseminationLog_PerNo ON DisseminationLog (PerNo);

CREATE TABLE PrintPurpose (
    UniqueKey   varchar(22),
    PurposeID   int,
    ShortDesc   varchar(50),
    Include     bit
);
CREATE UNIQUE INDEX PrintPurpose_UniqueKey ON PrintPurpose (UniqueKey);

CREATE TABLE RMS_Linked_Reports (
    ReportNum         char(15),
    LinkToReportNum   char(15),
    Date              datetime,
    Time              datetime,
    UserName          varchar(15),
    UserPerNo         varchar(15),
    Comment           varchar(255),
    UniqueKey         varchar(22)
);
CREATE UNIQUE INDEX RMS_Linked_Reports_UniqueKey ON RMS_Linked_Reports (UniqueKey);
CREATE INDEX RMS_Linked_Reports_UserPerNo ON RMS_Linked_Reports (UserPerNo);

CREATE TABLE CIC_Entry (
    UniqueKey             varchar(22),
    ReportFKey            varchar(22),
    ItemFKey              varchar(22),
    ReportType            char(1),
    NICNumber             varchar(10),
    ItemCategory          int,
    ItemDescription       varchar(255),
    EventDateTime         datetime,
    Comments              varchar(max),
    EventCategory         int,
    USERPERNO             varchar(15),
    ReportNumber          varchar(15),
    ItemType              int,
    Method                int,
    StateTrackingNumber   varchar(10),
    RequestID             varchar(22),
    ResponseID            varchar(22),
    ResponseMessageData   varchar(max)
);
CREATE UNIQUE INDEX CIC_Entry_UniqueKey ON CIC_Entry (UniqueKey);
CREATE INDEX CIC_Entry_ReportFKey ON CIC_Entry (ReportFKey);
CREATE INDEX CIC_Entry_ItemFKey ON CIC_Entry (ItemFKey);
CREATE INDEX CIC_Entry_USERPERNO ON CIC_Entry (USERPERNO);

CREATE TABLE SRR_SubjectResistance (
    UniqueKey                       varchar(22),
    OFFENSENO                       char(15),
    OffenseReportUniqueFKey         varchar(22),
    OffenseReportPersonUniqueFKey   varchar(22),
    ReportDateTime                  datetime,
    IncidentDateTime                datetime,
    Finished                        bit,
    Approved                        bit,
    RptOfficerName                  varchar(40),
    RptOfficerPerNo                 varchar(15),
    ForwardForApprovalUnit          varchar(10),
    DateTime                        datetime,
    ModifiedBy                      varchar(30),
    LocationType                    varchar(22),
    StreetNum                       varchar(8),
    StreetDir                       varchar(2),
    Street                          varchar(30),
    AptLot                          varchar(5),
    City                            varchar(18),
    State                           char(2),
    Zip                             varchar(10),
    GEOArea                         varchar(4),
    GEOSub1                         varchar(4),
    GEOSub2                         varchar(4),
    GEOSub3                         varchar(4),
    Longitude                       float,
    Latitude                        float,
    ReasonForForce                  varchar(22),
    ResistanceOccurred              varchar(22),
    UnderInfluenceAlcohol           bit,
    UnderInfluenceDrugs             bit,
    ExtentOfInjury                  varchar(22),
    MedicalTreatment                bit,
    RptOfficerCallNo                varchar(5),
    RptOfficerUnit                  varchar(35),
    ApprovalPerNo                   varchar(15),
    ApprovalName                    varchar(40),
    ApprovalUnit                    varchar(35),
    ApprovalDateTime                datetime,
    PhotosTaken                     bit,
    -- "[EXPUNGED]" or "[SEALED]": the subject's name as this report shows it.
    SubjectSealMarker               varchar(10)
);
CREATE UNIQUE INDEX SRR_SubjectResistance_UniqueKey ON SRR_SubjectResistance (UniqueKey);
CREATE INDEX SRR_SubjectResistance_OFFENSENO ON SRR_SubjectResistance (OFFENSENO);
CREATE INDEX SRR_SubjectResistance_OffenseReportUniqueFKey ON SRR_SubjectResistance (OffenseReportUniqueFKey);
CREATE INDEX SRR_SubjectResistance_OffenseReportPersonUniqueFKey ON SRR_SubjectResistance (OffenseReportPersonUniqueFKey);

CREATE TABLE Vehicle (
    UniqueKey                 varchar(22),
    MVINo                     varchar(15),
    VIN                       varchar(25),
    Make                      varchar(20),
    Model                     varchar(20),
    Year                      varchar(4),
    VehicleType               int,
    BodyStyle                 varchar(20),
    BodyTypeCategory          varchar(20),
    Doors                     int,
    Condition                 int,
    SpecialFunction           varchar(20),
    RegistrationTag           varchar(10),
    RegistrationDecal         varchar(10),
    RegistrationExpiration    datetime,
    RegistrationState         char(2),
    RegistrationIsPermanent   bit,
    CreatedDate               datetime,
    Value                     int,
    OtherDescription          varchar(255)
);
CREATE UNIQUE INDEX Vehicle_UniqueKey ON Vehicle (UniqueKey);
CREATE INDEX Vehicle_MVINo ON Vehicle (MVINo);
CREATE INDEX Vehicle_RegistrationTag ON Vehicle (RegistrationTag);

-- A master vehicle's colours by body location (1 body, 2 top, 3 bottom).
CREATE TABLE VehicleColor (
    UniqueKey      varchar(22),
    VehicleKey     varchar(22),
    BodyLocation   int,
    Color          varchar(3)
);
CREATE UNIQUE INDEX VehicleColor_UniqueKey ON VehicleColor (UniqueKey);
CREATE INDEX VehicleColor_VehicleKey ON VehicleColor (VehicleKey);

-- A master vehicle's distinctive features, one row per feature code.
CREATE TABLE VehicleFeature (
    UniqueKey    varchar(22),
    VehicleKey   varchar(22),
    Feature      int
);
CREATE UNIQUE INDEX VehicleFeature_UniqueKey ON VehicleFeature (UniqueKey);
CREATE INDEX VehicleFeature_VehicleKey ON VehicleFeature (VehicleKey);

-- The last master-vehicle number drawn ("MVI" and six digits), one row; a
-- new vehicle draws the next inside its writing transaction.
CREATE TABLE MVI_Sequence (
    UniqueKey    varchar(22) NOT NULL,
    LastNumber   int NOT NULL
);
CREATE UNIQUE INDEX MVI_Sequence_UniqueKey ON MVI_Sequence (UniqueKey);

CREATE TABLE VehiclePerson (
    UniqueKey     varchar(22),
    VehicleKey    varchar(22),
    PersonKey     varchar(22),
    CreatedDate   datetime
);
CREATE UNIQUE INDEX VehiclePerson_UniqueKey ON VehiclePerson (UniqueKey);
CREATE INDEX VehiclePerson_VehicleKey ON VehiclePerson (VehicleKey);
CREATE INDEX VehiclePerson_PersonKey ON VehiclePerson (PersonKey);

CREATE TABLE VehicleBusiness (
    UniqueKey     varchar(22),
    VehicleKey    varchar(22),
    BusinessKey   varchar(22),
    CreatedDate   datetime
);
CREATE UNIQUE INDEX VehicleBusiness_UniqueKey ON VehicleBusiness (UniqueKey);
CREATE INDEX VehicleBusiness_VehicleKey ON VehicleBusiness (VehicleKey);
CREATE INDEX VehicleBusiness_BusinessKey ON VehicleBusiness (BusinessKey);

CREATE TABLE SRR_Employees (
    UniqueKey                       varchar(22) NOT NULL,
    OffenseReportUniqueFKey         varchar(22),
    OffenseReportPersonUniqueFKey   varchar(22),
    DateTime                        datetime,
    ModifiedBy                      varchar(30),
    FKReport                        varchar(22),
    OffenseNo                       char(15),
    PerNo                           varchar(15),
    Name                            varchar(40),
    CallNo                          varchar(5),
    Unit                            varchar(40),
    ControlMeasureReason            varchar(22),
    ExtentOfInjury                  varchar(22),
    MedicalTreatment                bit,
    AssistingOfficerUniqueFKey      varchar(22)
);
CREATE UNIQUE INDEX SRR_Employees_UniqueKey ON SRR_Employees (UniqueKey);
CREATE INDEX SRR_Employees_OffenseReportUniqueFKey ON SRR_Employees (OffenseReportUniqueFKey);
CREATE INDEX SRR_Employees_OffenseReportPersonUniqueFKey ON SRR_Employees (OffenseReportPersonUniqueFKey);
CREATE INDEX SRR_Employees_OffenseNo ON SRR_Employees (OffenseNo);
CREATE INDEX SRR_Employees_PerNo ON SRR_Employees (PerNo);
CREATE INDEX SRR_Employees_CallNo ON SRR_Employees (CallNo);
CREATE INDEX SRR_Employees_AssistingOfficerUniqueFKey ON SRR_Employees (AssistingOfficerUniqueFKey);

CREATE TABLE SRR_ControlMeasures (
    UniqueKey                       varchar(22) NOT NULL,
    OffenseReportUniqueFKey         varchar(22),
    OffenseReportPersonUniqueFKey   varchar(22),
    DateTime                        datetime,
    ModifiedBy                      varchar(30),
    FKEmployee                      varchar(22),
    ControlType                     varchar(22),
    Effective                       bit,
    SupplementalData                varchar(50),
    ModelNo                         varchar(30),
    SerialNo                        varchar(30),
    Distance                        varchar(10),
    Penetration                     bit,
    HeavyClothing                   bit,
    TimeApplied                     varchar(10),
    Notes                           varchar(max)
);
CREATE UNIQUE INDEX SRR_ControlMeasures_UniqueKey ON SRR_ControlMeasures (UniqueKey);
CREATE INDEX SRR_ControlMeasures_OffenseReportUniqueFKey ON SRR_ControlMeasures (OffenseReportUniqueFKey);
CREATE INDEX SRR_ControlMeasures_OffenseReportPersonUniqueFKey ON SRR_ControlMeasures (OffenseReportPersonUniqueFKey);

CREATE TABLE SRR_Injuries (
    UniqueKey                       varchar(22) NOT NULL,
    OffenseReportUniqueFKey         varchar(22),
    OffenseReportPersonUniqueFKey   varchar(22),
    DateTime                        datetime,
    ModifiedBy                      varchar(30),
    FKPerson                        varchar(22),
    InjuryLocation                  varchar(22)
);
CREATE UNIQUE INDEX SRR_Injuries_UniqueKey ON SRR_Injuries (UniqueKey);
CREATE INDEX SRR_Injuries_OffenseReportUniqueFKey ON SRR_Injuries (OffenseReportUniqueFKey);
CREATE INDEX SRR_Injuries_OffenseReportPersonUniqueFKey ON SRR_Injuries (OffenseReportPersonUniqueFKey);

CREATE TABLE SRR_Resistance (
    UniqueKey                       varchar(22) NOT NULL,
    OffenseReportUniqueFKey         varchar(22),
    OffenseReportPersonUniqueFKey   varchar(22),
    DateTime                        datetime,
    ModifiedBy                      varchar(30),
    FKPerson                        varchar(22),
    ResistanceType                  varchar(22)
);
CREATE UNIQUE INDEX SRR_Resistance_UniqueKey ON SRR_Resistance (UniqueKey);
CREATE INDEX SRR_Resistance_OffenseReportUniqueFKey ON SRR_Resistance (OffenseReportUniqueFKey);
CREATE INDEX SRR_Resistance_OffenseReportPersonUniqueFKey ON SRR_Resistance (OffenseReportPersonUniqueFKey);

CREATE TABLE SRR_Witness (
    UniqueKey                       varchar(22) NOT NULL,
    OffenseReportUniqueFKey         varchar(22),
    OffenseReportPersonUniqueFKey   varchar(22),
    DateTime                        datetime,
    ModifiedBy                      varchar(30),
    FKReport                        varchar(22),
    OffenseNo                       char(15),
    MNINo                           varchar(15),
    Name                            varchar(50),
    FName                           varchar(20),
    MName                           varchar(20),
    LName                           varchar(25),
    Title                           varchar(5),
    Race                            varchar(2),
    Sex                             varchar(1),
    Age                             varchar(10),
    PersonUniqueKey                 varchar(22)
);
CREATE UNIQUE INDEX SRR_Witness_UniqueKey ON SRR_Witness (UniqueKey);
CREATE INDEX SRR_Witness_OffenseReportUniqueFKey ON SRR_Witness (OffenseReportUniqueFKey);
CREATE INDEX SRR_Witness_OffenseReportPersonUniqueFKey ON SRR_Witness (OffenseReportPersonUniqueFKey);
CREATE INDEX SRR_Witness_OffenseNo ON SRR_Witness (OffenseNo);
CREATE INDEX SRR_Witness_PersonUniqueKey ON SRR_Witness (PersonUniqueKey);
CREATE INDEX SRR_Witness_LName_FName ON SRR_Witness (LName, FName);

CREATE TABLE SRR_Narrative (
    UniqueKey                       varchar(22) NOT NULL,
    OffenseReportUniqueFKey         varchar(22),
    OffenseReportPersonUniqueFKey   varchar(22),
    DateTime                        datetime,
    ModifiedBy                      varchar(30),
    FKReport                        varchar(22),
    Narrative                       varchar(max),
    RptOffPerNo                     varchar(15),
    RptOffName                      varchar(40),
    RptOffCallNo                    varchar(5),
    RptOffUnit                      varchar(40),
    DateAdded                       datetime,
    RptTaker                        varchar(30),
    RptTakerPerNo                   varchar(15),
    Finished                        bit,
    Approved                        bit,
    ForwardForApprovalUnit          varchar(35),
    ApprovalPerNo                   varchar(15),
    ApprovalName                    varchar(40),
    ApprovalUnit                    varchar(35),
    ApprovalDateTime                datetime,
    AssistingOfficerUniqueFKey      varchar(22)
);
CREATE UNIQUE INDEX SRR_Narrative_UniqueKey ON SRR_Narrative (UniqueKey);
CREATE INDEX SRR_Narrative_OffenseReportUniqueFKey ON SRR_Narrative (OffenseReportUniqueFKey);
CREATE INDEX SRR_Narrative_OffenseReportPersonUniqueFKey ON SRR_Narrative (OffenseReportPersonUniqueFKey);
CREATE INDEX SRR_Narrative_AssistingOfficerUniqueFKey ON SRR_Narrative (AssistingOfficerUniqueFKey);

-- The file's bytes come last, as in CaseAttachments.
CREATE TABLE SRR_Attachments (
    UniqueKey                       varchar(22) NOT NULL,
    AttachedToFKey                  varchar(22),
    OffenseReportUniqueFKey         varchar(22),
    OffenseReportPersonUniqueFKey   varchar(22),
    FileName                        varchar(255),
    Comments                        varchar(max),
    AddedByFKey                     varchar(22),
    DateAdded                       datetime,
    Description                     varchar(50),
    Attachment                      varbinary(max)
);
CREATE UNIQUE INDEX SRR_Attachments_UniqueKey ON SRR_Attachments (UniqueKey);
CREATE INDEX SRR_Attachments_AttachedToFKey ON SRR_Attachments (AttachedToFKey);
CREATE INDEX SRR_Attachments_OffenseReportUniqueFKey ON SRR_Attachments (OffenseReportUniqueFKey);
CREATE INDEX SRR_Attachments_OffenseReportPersonUniqueFKey ON SRR_Attachments (OffenseReportPersonUniqueFKey);
CREATE INDEX SRR_Attachments_AddedByFKey ON SRR_Attachments (AddedByFKey);

CREATE TABLE SRR_Log (
    UNIQUEKEY     varchar(22) NOT NULL,
    KEY1          varchar(22),
    KEY2          varchar(22),
    KEY3          varchar(22),
    EVENT         int,
    EVENT_TABLE   varchar(50),
    USER_ID       varchar(30),
    USER_KEY      varchar(15),
    NOTE1         varchar(max),
    NOTE2         varchar(max),
    NOTE3         varchar(max),
    EVENT_DATE    datetime,
    EVENT_TIME    char(8),
    EVENT_STAMP   datetime
);
CREATE UNIQUE INDEX SRR_Log_UNIQUEKEY ON SRR_Log (UNIQUEKEY);
CREATE INDEX SRR_Log_USER_KEY ON SRR_Log (USER_KEY);
CREATE INDEX SRR_Log_EVENT_DATE ON SRR_Log (EVENT_DATE);

CREATE TABLE NIBRS_SubmissionID (
    UniqueKey      varchar(22) NOT NULL,
    ReportFKey     varchar(22),
    SubmissionID   varchar(36)
);
CREATE UNIQUE INDEX NIBRS_SubmissionID_UniqueKey ON NIBRS_SubmissionID (UniqueKey);
CREATE INDEX NIBRS_SubmissionID_ReportFKey ON NIBRS_SubmissionID (ReportFKey);

CREATE TABLE NIBRS_SubmissionLog (
    UniqueKey         varchar(22) NOT NULL,
    ReportKey         varchar(22),
    SubmissionID      varchar(36),
    ReportOrvNumber   varchar(15),
    Message           varchar(max),
    Response          varchar(max),
    Successful        bit,
    EntryDateTime     datetime
);
CREATE UNIQUE INDEX NIBRS_SubmissionLog_UniqueKey ON NIBRS_SubmissionLog (UniqueKey);
CREATE INDEX NIBRS_SubmissionLog_ReportKey ON NIBRS_SubmissionLog (ReportKey);

CREATE TABLE CfgPropertyFirearmChoices (
    UniqueKey      varchar(22) NOT NULL,
    ListName       varchar(10),
    StoreValue     varchar(10),
    DisplayValue   varchar(50),
    SortOrder      int
);
CREATE UNIQUE INDEX CfgPropertyFirearmChoices_UniqueKey ON CfgPropertyFirearmChoices (UniqueKey);
CREATE INDEX CfgPropertyFirearmChoices_ListName ON CfgPropertyFirearmChoices (ListName, SortOrder);
