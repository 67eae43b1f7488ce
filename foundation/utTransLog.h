#pragma once

#include <QString>
#include <cstdint>

class TTvSQLDatabase;
namespace db {
class DataSet;
}

// A new 22-character UniqueKey from a new GUID.
QString CreateUniqueKey();

// The audited actions, stored as the log's integer EVENT.
enum TtvTransEventType : std::uint8_t {
    etAdd,
    etUpdate,
    etDelete,
    etImport,
    etReimport,
    etSent,
    etKeyChange,
    etCheckOut,
    etCheckIn,
    etApprove,
    etUnapprove,
    etUcrOverride,
    etUcrReview,
    etFinish,
    etUnfinish,
    etAssign,
    etStatusChange,
    etPrint,
    etPrintPreview,
    etView,
    etSeal,
    etExpunge,
    etMerge,
    etExport,
    etLogIn,
    etLogOut,
    etReActivateCall,
    etEditCallTimes,
    etEditCallNote,
    etDeleteCallNote,
    etEditTsdr,
    etDeleteTsdr,
    etDispositionChange,
    etUndoCheckOut,
    etCancel,
    etReassign,
    etArchive,
    etUnarchive,
};

// The event byte of a reusable event object that holds no pending event.
inline constexpr TtvTransEventType NoPendingTransEvent = static_cast<TtvTransEventType>(255);

// One audited action: one row of a module's log table.
struct TtvTransEvent {
    QString sKEY1;
    QString sKEY2;
    QString sKEY3;
    TtvTransEventType tvEVENT = etAdd;
    QString sEVENT_TABLE;
    QString sUSER_ID;
    QString sUSER_KEY;
    QString sNOTE1;
    QString sNOTE2;
    QString sNOTE3;
};

// Appends the event to the log table of the dataset (a table or a query): to
// the dataset itself when open, else through a copy of it that opens empty.
// Outside a transaction it never raises: a failure is shown in an error box
// and the audited action goes on. Inside one the failure goes to the caller,
// so that no change commits without its audit row and no box is shown while
// the write lock is held.
void WriteTransLog(db::DataSet& DataSet, const TtvTransEvent& Event);

// Appends the event with one INSERT; errors reach the caller, and the row
// belongs to the caller's transaction.
void WriteTransLogByInsert(TTvSQLDatabase& Database, const QString& TableName,
                           const TtvTransEvent& Event);
