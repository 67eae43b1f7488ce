#pragma once

#include "platform/core/Exceptions.h"
#include "platform/db/datasets/Query.h"
#include "platform/db/datasets/StoredProc.h"
#include "platform/db/datasets/Table.h"

#include <QDateTime>
#include <QStringList>

// A row held by another editor: the holder as its lock table names it.
class ETvDBLockError : public EDatabaseError {
public:
    ETvDBLockError(QString message, QString databaseName, QString tableName, QString uniqueKey,
                   QString computerName, QString userName, QString programName,
                   QDateTime timeLocked);

    const QString& DatabaseName() const { return databaseName_; }
    const QString& TableName() const { return tableName_; }
    const QString& UniqueKey() const { return uniqueKey_; }
    const QString& ComputerName() const { return computerName_; }
    const QString& UserName() const { return userName_; }
    const QString& ProgramName() const { return programName_; }
    const QDateTime& TimeLocked() const { return timeLocked_; }

private:
    QString databaseName_;
    QString tableName_;
    QString uniqueKey_;
    QString computerName_;
    QString userName_;
    QString programName_;
    QDateTime timeLocked_;
};

// The dataset options with the system's defaults: trailing blanks of VARCHAR
// values go when read, and generated statements quote their names (the
// engine always does).
class TTvMSDataSetOptions {
public:
    explicit TTvMSDataSetOptions(db::SqlDataSet& dataSet) : dataSet_(dataSet) {
        dataSet.SetTrimVarChar(true);
    }
    bool TrimVarChar() const { return dataSet_.TrimVarChar(); }
    void SetTrimVarChar(bool value) { dataSet_.SetTrimVarChar(value); }
    bool QuoteNames() const { return true; }

private:
    db::SqlDataSet& dataSet_;
};

// The record lock of one dataset: a global temporary table in tempdb whose
// name encodes the row, made on the dataset's connection. Every workstation
// that edits the row tries to make the same table; the server lets one have it.
class RecordLock {
public:
    bool Make() const { return make_; }
    void SetMake(bool value) { make_ = value; }
    const QString& LockTableName() const { return name_; }

    // Locks the dataset's current row (ETvDBLockError when another editor
    // holds it). False when no lock was taken: locks are off, the dataset has
    // no UniqueKey, or it holds this row's lock already.
    bool Take(db::SqlDataSet& dataSet);
    // The same for the row of the key in the table, with no dataset.
    bool Take(db::Database& database, const QString& table, const QString& key);
    // Drops the lock table; its errors are ignored (a connection that ended
    // took the table with it).
    void Release(db::SqlDataSet& dataSet);
    void Release(db::Database& database);

private:
    // The owning database and own name of the table that a statement names,
    // as the catalogue gives them; looked up again when the schema changes.
    struct Owner {
        const void* catalogue = nullptr;
        quint64 version = 0;
        QString database;  // of the connection
        QString table;     // as the statement names it
        QString databaseName;
        QString tableName;
    };
    const Owner& OwnerOf(db::Connection& connection, const QString& table);
    // The lock table's name and the statements that make and drop it, kept
    // for the last row locked: an editor locks the same row again and again.
    struct Statements {
        QString databaseName;
        QString tableName;
        QString key;
        QString name;
        QString make;
        QString drop;
    };
    const Statements& StatementsOf(const Owner& owner, const QString& key);

    bool make_ = true;
    QString name_;  // empty when no lock is held
    Owner owner_;
    Statements statements_;
};

// What the locking query, table and stored procedure add to their base: a
// record lock from the start of an edit to its post or cancel, and for the
// span of a delete, wrapped round the base dataset's internal steps.
template <typename Base>
class LockingDataSet : public Base {
public:
    explicit LockingDataSet(QObject* owner = nullptr) : Base(owner), options_(*this) {
        this->SetRefreshOptions(db::RefreshOption::BeforeEdit);
    }
    // The lock goes with the dataset (the base's destructor would not reach
    // InternalClose here). As in the classic dataset, a dataset being destroyed
    // runs no close events: their handlers' owner may be half gone.
    ~LockingDataSet() override {
        this->BeforeClose = nullptr;
        this->AfterClose = nullptr;
        this->Close();
    }

    bool RecordLocksMake() const { return lock_.Make(); }
    // Only stores the flag: a lock held when it goes off stays until the
    // connection ends.
    void SetRecordLocksMake(bool value) { lock_.SetMake(value); }
    // The same flag under its second name.
    bool RecordLocksCheck() const { return RecordLocksMake(); }
    void SetRecordLocksCheck(bool value) { SetRecordLocksMake(value); }
    QString TvVersion() const { return QStringLiteral("2.1"); }
    TTvMSDataSetOptions& Options() { return options_; }

    // Runs inside a post, after the row is written and before the dataset
    // leaves edit or insert, while the row's lock is still held: what must
    // commit with the row (its audit row) belongs here, where a failure fails
    // the post and leaves the row to post again.
    std::function<void(db::DataSet&)> OnRowWritten;

    // Whether the current row is being edited, here or elsewhere. In browse
    // state it tries an edit, which runs the edit events, and cancels it.
    bool IsLocked() {
        if (!lock_.Make() || !this->Active() || this->IsEmpty()) return false;
        if (this->State() == db::DataSetState::Edit || this->State() == db::DataSetState::Insert)
            return true;
        bool locked = false;
        try {
            this->Edit();
        } catch (const std::exception&) {
            locked = true;
        }
        if (this->State() == db::DataSetState::Edit) this->Cancel();
        return locked;
    }

protected:
    // The lock comes first, so that the row read again for the edit is the current one.
    void InternalEdit() override {
        const bool taken = lock_.Take(*this);
        try {
            Base::InternalEdit();
        } catch (...) {
            if (taken) lock_.Release(*this);
            throw;
        }
    }
    // A failed post leaves the edit and its lock until Cancel or Close.
    void InternalPost() override {
        Base::InternalPost();
        if (OnRowWritten) OnRowWritten(*this);
        if (this->State() == db::DataSetState::Edit) lock_.Release(*this);
    }
    void InternalCancel() override {
        Base::InternalCancel();
        if (this->State() == db::DataSetState::Edit) lock_.Release(*this);
    }
    // From edit state the edit's lock serves; a delete that fails there
    // leaves the edit with its lock.
    void InternalDelete() override {
        const bool taken = lock_.Take(*this);
        try {
            Base::InternalDelete();
        } catch (...) {
            if (taken) lock_.Release(*this);
            throw;
        }
        lock_.Release(*this);
    }
    void InternalClose() override {
        Base::InternalClose();
        lock_.Release(*this);
    }

private:
    RecordLock lock_;
    TTvMSDataSetOptions options_;
};

// The base of the locking queries (the search query derives from it too).
class TTvCustomMSQuery : public LockingDataSet<db::Query> {
    Q_OBJECT

public:
    explicit TTvCustomMSQuery(QObject* owner = nullptr) : LockingDataSet(owner) {}
};

// The locking query. Ordering by an index belongs to the search query, so
// the index settings must stay at their defaults here.
class TTvMSQuery : public TTvCustomMSQuery {
    Q_OBJECT

public:
    using TTvCustomMSQuery::TTvCustomMSQuery;

    const QString& IndexName() const { return indexName_; }
    void SetIndexName(const QString& value) { indexName_ = value; }
    // The index definitions by name.
    QStringList& IndexDefs() { return indexDefs_; }
    const QString& TableName() const { return tableName_; }
    void SetTableName(const QString& value) { tableName_ = value; }
    bool AutoLoadIndexDefs() const { return autoLoadIndexDefs_; }
    void SetAutoLoadIndexDefs(bool value) { autoLoadIndexDefs_ = value; }

    // Raises "TTvMSQuery 'qryX' must be converted to TTvMSSearchQuery" when
    // an index setting is not at its default.
    void Loaded() override;

private:
    QString indexName_;
    QStringList indexDefs_;
    QString tableName_;
    bool autoLoadIndexDefs_ = true;
};

class TTvMSTable : public LockingDataSet<db::Table> {
    Q_OBJECT

public:
    using LockingDataSet::LockingDataSet;
};

class TTvMSStoredProc : public LockingDataSet<db::StoredProc> {
    Q_OBJECT

public:
    using LockingDataSet::LockingDataSet;
};
