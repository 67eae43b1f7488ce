/*
 * Publishes a user's edit of a record as a row in RMS..RMSEditFlags and reads back the rows others
 * hold on the same record. SetActive drives the writing side: it drops the cached list, then
 * inserts the row or resets the session. The reading side starts in MatchingFlags, which loads the
 * rows once and serves the count, lock and name methods from that cache. Both sides share one
 * connection, opened by Connect on first need, so a flag can look for other holders without ever
 * being activated. Connection string, record type, record key and user must be set before either
 * side is used.
 */
#include "foundation/utRMSEditFlags.h"

#include "foundation/utAppInfo.h"
#include "foundation/utConfigInfo.h"
#include "foundation/utTransLog.h"
#include "platform/core/WinPath.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QStringList>

namespace {

// A relative Data Source is the site's, beside its configuration file (a
// laptop's included).
QString SiteConfigFolder() {
    return ExtractFilePath(TTervalaIni().TervalaIni());
}

}  // namespace

// Program and computer name are filled in here, but the setters stay open to a caller who wants
// other values in the row.
TTvEditFlag::TTvEditFlag() : FConnection(std::make_unique<db::Connection>()) {
    FConnection->SetLockTimeout(-1);
    SetProgramName(ExtractFileName(GetThisModuleFileName()));
    SetComputerName(GetComputerNameStr());
}

TTvEditFlag::~TTvEditFlag() {
    Deactivate();
}

// The cached list is emptied on each real change, so a reference or pointer obtained from
// MatchingFlags earlier must not be used across this call. Without a change of state the list
// stays as first read.
void TTvEditFlag::SetActive(bool value) {
    if (value == active_) return;
    matchingFlags_.clear();
    FMatchingFlagsLoaded = false;
    value ? Activate() : Deactivate();
}

// The handle outlives deactivation: opening reads the whole site's schema,
// which would cost every section opening of the report editor.
void TTvEditFlag::Connect() {
    // An open handle is reused only for the same connection string; after SetConnectionString with
    // another value, the next use closes it and opens a new one.
    if (FConnection->IsOpen() && connectedTo_ == connectionString_) return;
    FConnection->Close();
    FConnection->Open(connectionString_, SiteConfigFolder());
    connectedTo_ = connectionString_;
}

void TTvEditFlag::Activate() {
    Connect();
    const QString key = CreateUniqueKey();
    try {
        FConnection->Execute(
            QStringLiteral("INSERT RMS..RMSEditFlags (UniqueKey, RecordType, RecordKey, UserPerNo, "
                           "ComputerName, ProgramName, StartDateTime, ExclusiveLock) VALUES "
                           "(:UniqueKey, :RecordType, :RecordKey, :UserPerNo, :ComputerName, "
                           ":ProgramName, :StartDateTime, :ExclusiveLock)"),
            {{QStringLiteral("UniqueKey"), key},
             {QStringLiteral("RecordType"), RecordType().left(10)},
             {QStringLiteral("RecordKey"), RecordKey().left(30)},
             {QStringLiteral("UserPerNo"), UserPerNo().left(15)},
             {QStringLiteral("ComputerName"), ComputerName().left(30)},
             {QStringLiteral("ProgramName"), ProgramName().left(30)},
             {QStringLiteral("StartDateTime"), DateTimeToQDateTime(Now())},
             {QStringLiteral("ExclusiveLock"), ExclusiveLock()}});
    } catch (...) {
        // Closing ends the session, so nothing of a failed insert stays behind, and the next
        // Connect finds the handle closed and opens it again.
        FConnection->Close();
        throw;
    }
    // Key and state are set only after the insert has succeeded, so a throw leaves the flag
    // inactive and without a key.
    flagKey_ = key;
    active_ = true;
}

void TTvEditFlag::Deactivate() {
    // The row goes with the connection's session.
    FConnection->ResetSession();
    flagKey_.clear();
    active_ = false;
}

void TTvEditFlag::LoadMatchingFlags() {
    if (FMatchingFlagsLoaded) return;
    Connect();
    // The left join keeps a flag whose UserPerNo has no EmpMast row, so that holder still counts
    // and can still lock. The loop below reads columns by position, so the select list and the
    // indexes 3 to 9 must change together.
    const std::unique_ptr<db::Result> rows = FConnection->Query(
        QStringLiteral(
            "SELECT F.UniqueKey, F.RecordType, F.RecordKey, F.UserPerNo, UserFullName = "
            "E.[Name],   UserCallNo = E.[CallNo], F.ComputerName, F.ProgramName, "
            "F.StartDateTime, F.ExclusiveLock FROM RMS..RMSEditFlags F (readuncommitted)   "
            "LEFT JOIN EmpMast..EmpMast E (readuncommitted) ON E.PerNo = F.UserPerNo WHERE "
            "F.RecordType = :RecordType AND F.RecordKey = :RecordKey AND F.UniqueKey <> "
            ":ExcludeFlagKey ORDER BY F.StartDateTime"),
        {{QStringLiteral("RecordType"), RecordType()},
         {QStringLiteral("RecordKey"), RecordKey()},
         {QStringLiteral("ExcludeFlagKey"), flagKey_}});
    const auto text = [&](qsizetype row, int column) {
        return rows->Value(row, column).toString().trimmed();
    };
    for (qsizetype row = 0; row < rows->RowCount(); ++row) {
        auto info = std::make_unique<TTvEditFlagInfo>();
        info->SetRecordType(RecordType());
        info->SetRecordKey(RecordKey());
        info->SetUserPerNo(text(row, 3));
        info->UserFullName = text(row, 4);
        info->UserCallNo = text(row, 5);
        info->SetComputerName(text(row, 6));
        info->SetProgramName(text(row, 7));
        info->StartDateTime = QDateTimeToDateTime(rows->Value(row, 8).toDateTime());
        info->SetExclusiveLock(rows->Value(row, 9).toBool());
        matchingFlags_.push_back(std::move(info));
    }
    // Set last, so a query that throws is tried again at the next use.
    FMatchingFlagsLoaded = true;
}

const TTvEditFlagList& TTvEditFlag::MatchingFlags() {
    LoadMatchingFlags();
    return matchingFlags_;
}

int TTvEditFlag::MatchingFlagCount() {
    return static_cast<int>(MatchingFlags().size());
}

bool TTvEditFlag::LockedExclusive() {
    for (const auto& flag : MatchingFlags())
        if (flag->ExclusiveLock()) return true;
    return false;
}

QString TTvEditFlag::UserFullNames(const QString& ADelimiter, bool AIncludeCallNo,
                                   bool exclusiveOnly) {
    QStringList names;
    for (const auto& flag : MatchingFlags()) {
        // exclusiveOnly limits the call numbers, not the names. With an exclusive holder A (call
        // number 12) and a plain holder B (15), it gives "A (Call No: 12)" and "B"; without it, B
        // shows 15 as well.
        const bool withCallNo = AIncludeCallNo && !flag->UserCallNo.isEmpty() &&
                                (!exclusiveOnly || flag->ExclusiveLock());
        names << (withCallNo
                      ? QStringLiteral("%1 (Call No: %2)").arg(flag->UserFullName, flag->UserCallNo)
                      : flag->UserFullName);
    }
    return names.join(ADelimiter);
}

QString TTvEditFlag::GetMatchingFlagUserFullNames(const QString& ADelimiter, bool AIncludeCallNo) {
    return UserFullNames(ADelimiter, AIncludeCallNo, false);
}

QString TTvEditFlag::GetExclusiveLocksUserFullNames(const QString& ADelimiter,
                                                    bool AIncludeCallNo) {
    return UserFullNames(ADelimiter, AIncludeCallNo, true);
}
