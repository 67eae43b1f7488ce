-- The MOBILE database.

CREATE TABLE CFGMobile (
    UniqueKey      varchar(22),
    username       varchar(10),
    agencyname     varchar(40),
    agencyabbrev   varchar(4),
    callno         varchar(5),
    area           varchar(10),
    sub1           varchar(10),
    sub2           varchar(10),
    sub3           varchar(10)
);
CREATE UNIQUE INDEX MOBILE.CFGMobile_UniqueKey ON CFGMobile (UniqueKey);
CREATE INDEX MOBILE.CFGMobile_callno ON CFGMobile (callno);

CREATE TABLE SavedSearches (
    UniqueKey       varchar(22),
    ProgramName     varchar(30),
    PerNo           varchar(15),
    SearchName      varchar(100),
    SearchState     varchar(max),
    SearchSummary   varchar(max)
);
CREATE UNIQUE INDEX MOBILE.SavedSearches_UniqueKey ON SavedSearches (UniqueKey);
CREATE INDEX MOBILE.SavedSearches_PerNo ON SavedSearches (PerNo);
