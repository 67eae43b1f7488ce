-- The TervalaCOM database.

CREATE TABLE CICRequests (
    UniqueKey   varchar(22) NOT NULL,
    RawData     varchar(max)
);
CREATE UNIQUE INDEX CICRequests_UniqueKey ON CICRequests (UniqueKey);

CREATE TABLE CICReplies (
    UniqueKey      varchar(22) NOT NULL,
    RawCICReturn   varchar(max)
);
CREATE UNIQUE INDEX CICReplies_UniqueKey ON CICReplies (UniqueKey);
