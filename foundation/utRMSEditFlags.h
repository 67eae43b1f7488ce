#pragma once

#include "platform/core/DateTime.h"

#include <QString>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

// What an edit flag says: who edits which record, from where.
class TTvEditFlagBase {
public:
    virtual ~TTvEditFlagBase() = default;

    QString ComputerName() const { return FComputerName; }
    virtual void SetComputerName(const QString& value) { FComputerName = value; }
    QString RecordKey() const { return FRecordKey; }
    virtual void SetRecordKey(const QString& value) { FRecordKey = value; }
    QString RecordType() const { return FRecordType; }
    virtual void SetRecordType(const QString& value) { FRecordType = value; }
    QString ProgramName() const { return FProgramName; }
    virtual void SetProgramName(const QString& value) { FProgramName = value; }
    QString UserPerNo() const { return FUserPerNo; }
    virtual void SetUserPerNo(const QString& value) { FUserPerNo = value; }
    bool ExclusiveLock() const { return FExclusiveLock; }
    virtual void SetExclusiveLock(bool value) { FExclusiveLock = value; }

private:
    QString FComputerName;
    QString FRecordKey;
    QString FRecordType;
    QString FProgramName;
    QString FUserPerNo;
    bool FExclusiveLock = false;
};

// Another holder's flag as read back.
class TTvEditFlagInfo : public TTvEditFlagBase {
public:
    TDateTime StartDateTime = 0;
    QString UserFullName;
    QString UserCallNo;
};

using TTvEditFlagList = std::vector<std::unique_ptr<TTvEditFlagInfo>>;

// Tells other workstations that a user edits a record, and finds out who else
// does, without locking the record. The flag's row belongs to the flag's own
// connection, which is its own session: the row exists while the flag is
// active and goes when it is dropped or its holder ends or dies. No site
// transaction stays open meanwhile, so a flag never blocks a reader or a writer.
class TTvEditFlag : public TTvEditFlagBase {
public:
    TTvEditFlag();
    ~TTvEditFlag() override;
    TTvEditFlag(const TTvEditFlag&) = delete;
    TTvEditFlag& operator=(const TTvEditFlag&) = delete;

    QString ConnectionString() const { return connectionString_; }
    void SetConnectionString(const QString& value) { connectionString_ = value; }

    bool Active() const { return active_; }
    // Setting the value it has does nothing.
    void SetActive(bool value);
    QString FlagKey() const { return flagKey_; }

    // Flags of other holders on the same record, earliest first, read at the
    // first use after a change; an inactive flag counts its own earlier ones too.
    const TTvEditFlagList& MatchingFlags();
    int MatchingFlagCount();
    bool LockedExclusive();

    // Full names joined by ADelimiter; with AIncludeCallNo, "Name (Call No: n)"
    // for a holder with a call number.
    QString GetMatchingFlagUserFullNames(const QString& ADelimiter, bool AIncludeCallNo);
    // The same, with call numbers only for holders of an exclusive flag.
    QString GetExclusiveLocksUserFullNames(const QString& ADelimiter, bool AIncludeCallNo);

private:
    void Connect();
    void Activate();
    void Deactivate();
    void LoadMatchingFlags();
    QString UserFullNames(const QString& ADelimiter, bool AIncludeCallNo, bool exclusiveOnly);

    std::unique_ptr<db::Connection> FConnection;
    QString connectionString_;
    QString connectedTo_;  // the connection string the open handle was opened with
    bool active_ = false;
    QString flagKey_;
    TTvEditFlagList matchingFlags_;
    bool FMatchingFlagsLoaded = false;
};
