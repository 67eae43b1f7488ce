/*
 * Moves one large column value into or out of a row in blocks. WriteBlob and ReadBlob both check
 * the address against the catalogue and look up the row's rowid, then return a writer or reader
 * that works on that rowid from its own running position. Statements on the same connection close
 * its open blob handles, so each block first reopens the handle if necessary. A write runs in the
 * connection's transaction or in one started here, and a value that was not finished is undone
 * with that transaction.
 */
#include "platform/db/Blob.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ConnectionImpl.h"

#include <algorithm>
#include <atomic>
#include <optional>

// The blob channel on SQLite's incremental blob I/O: the value is set to its
// size in zero bytes by one statement, then written and read in place, block
// by block, without any statement holding it whole.

namespace db {

namespace {

// Room kept in a row for the columns beside its large value: SQLite's length
// limit holds for the whole row.
constexpr qint64 RowRoom = 1 << 20;
// sqlite3_blob_read and _write take int sizes.
constexpr qint64 LargestCall = 1 << 30;

std::atomic<qint64> maxBlobSizeForTesting{0};

// The column and the key column of a table, as SQLite names them.
struct BlobTarget {
    QString schema;  // "main", or the database of a file of its own
    QString table;
    QString column;
    QString keyColumn;

    QString Described() const { return table + u'.' + column; }
    QByteArray From() const {
        return (sqlite::QuotedName(schema) + u'.' + sqlite::QuotedName(table)).toUtf8();
    }
};

// Turns the names of an address into the catalogue's own spelling, ignoring case for columns.
// Views and session-owned tables are refused as if they did not exist, since their values are not
// stored in a site table that a rowid could address.
BlobTarget Resolve(const SiteCatalogue& catalogue, const BlobAddress& address) {
    const auto table = catalogue.FindTable(address.table);
    if (!table || table->isView || table->sessionOwned)
        throw EDatabaseError(QStringLiteral("Invalid object name '%1'.").arg(address.table), 208);
    const auto column = [&](const QString& name) {
        for (const ColumnInfo& c : table->columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) return c.name;
        throw EDatabaseError(QStringLiteral("Invalid column name '%1'.").arg(name), 207);
    };
    return {table->attachedAs.isEmpty() ? QStringLiteral("main") : table->attachedAs, table->name,
            column(address.column), column(address.keyColumn)};
}

// Runs one statement on the connection's handle; onRow sees each row.
void Run(Connection::Impl& d, const QByteArray& sql, const std::vector<QVariant>& values,
         const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(d.handle, sql.constData(), sql.size(), &stmt, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < static_cast<int>(values.size()); ++i)
        rc = sqlite::Bind(stmt, i + 1, values[i]);
    // SQLITE_OK here means prepared and bound; an error from either step skips the loop and
    // reaches Fail with its own code. The statement is finalized before that, because Fail can
    // throw.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && onRow) onRow(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) d.Fail(rc, sql);
}

struct BlobRow {
    qint64 rowid = 0;
    qint64 size = 0;
};

// The one row whose key column holds the key; none without a row.
std::optional<BlobRow> FindRow(Connection::Impl& d, const BlobTarget& target, const QVariant& key) {
    // Two rows are enough to tell a unique key from an ambiguous one, hence the LIMIT 2. A null
    // value has a null length, which is read as 0.
    std::vector<BlobRow> rows;
    Run(d,
        "SELECT rowid, length(" + sqlite::QuotedName(target.column).toUtf8() + ") FROM " +
            target.From() + " WHERE " + sqlite::QuotedName(target.keyColumn).toUtf8() +
            " = ?1 LIMIT 2",
        {key}, [&](sqlite3_stmt* stmt) {
            rows.push_back({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1)});
        });
    if (rows.size() > 1)
        throw EDatabaseError(QStringLiteral("More than one row of %1 has the %2 '%3'.")
                                 .arg(target.table, target.keyColumn, key.toString()));
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// Opens the handle of an incremental blob when a statement has closed it.
void Reopen(Connection::Impl& d, OpenBlob& blob, const BlobTarget& target, qint64 rowid,
            bool writing) {
    // A handle that is still open is used again, so a run of blocks with no statement between them
    // opens it once.
    if (blob.handle) return;
    const int rc = sqlite3_blob_open(
        d.handle, target.schema.toUtf8().constData(), target.table.toUtf8().constData(),
        target.column.toUtf8().constData(), rowid, writing ? 1 : 0, &blob.handle);
    if (rc != SQLITE_OK) {
        blob.Close();
        d.Fail(rc, ("value of " + target.Described()).toUtf8());
    }
}

// Keeps an open blob where the connection's statements close it.
class BlobRegistration {
public:
    // The list keeps the address of the blob, not a copy, so the blob must stay in place while
    // registered. That is why copying is ruled out, and why the destructor takes the address out
    // again.
    BlobRegistration(Connection::Impl& d, OpenBlob& blob) : d_(d), blob_(blob) {
        d_.openBlobs.push_back(&blob_);
    }
    ~BlobRegistration() {
        blob_.Close();
        std::erase(d_.openBlobs, &blob_);
    }
    BlobRegistration(const BlobRegistration&) = delete;
    BlobRegistration& operator=(const BlobRegistration&) = delete;

private:
    Connection::Impl& d_;
    OpenBlob& blob_;
};

// Follows the announced size with written_, which is also the offset of the next block. A handle
// that was closed between two blocks can therefore be reopened without losing the place.
class SqliteBlobWriter final : public BlobWriter {
public:
    SqliteBlobWriter(Connection::Impl& d, BlobTarget target, qint64 rowid, qint64 size,
                     bool ownTransaction)
        : d_(d),
          target_(std::move(target)),
          rowid_(rowid),
          size_(size),
          ownTransaction_(ownTransaction),
          registration_(d, blob_) {}

    ~SqliteBlobWriter() override {
        blob_.Close();
        // A transaction that the writer merely joined is left to its owner. The test of
        // inTransaction covers a caller that ended the writer's own transaction meanwhile, where
        // Rollback would throw.
        if (ownTransaction_ && !finished_ && d_.inTransaction) {
            try {
                d_.owner.Rollback();
            } catch (const Exception&) {
                // The connection ends the transaction anyway.
            }
        }
    }

    void Write(const char* data, qint64 size) override {
        if (size <= 0) return;
        // Compared with what is left rather than by adding, which cannot overflow. With 10 bytes
        // announced and 6 written, a block of 5 exceeds the remaining 4 and is refused before any
        // of it is stored.
        if (size > size_ - written_)
            throw EDatabaseError(
                QStringLiteral("The value of %1 was announced with %2 bytes; more came.")
                    .arg(target_.Described())
                    .arg(size_));
        // The flag falls when the transaction is committed or rolled back, also when SQLite rolls
        // it back by itself after an error. A block written then would be committed on its own,
        // outside any transaction.
        if (!d_.writing)
            throw EDatabaseError(
                QStringLiteral("The transaction of %1 ended while the value of %2 was written.")
                    .arg(d_.owner.Description(), target_.Described()));
        // Counted once for each call with data, however many pieces the loop below needs.
        CountSiteWrite();
        const WriteClaim claim(d_);
        Reopen(d_, blob_, target_, rowid_, true);
        // A block of 1,610,612,736 bytes goes in two pieces, 1,073,741,824 and 536,870,912. The
        // offset of each piece is what earlier calls wrote plus what this call has done.
        for (qint64 done = 0; done < size;) {
            const int n = static_cast<int>(std::min(size - done, LargestCall));
            if (const int rc = sqlite3_blob_write(blob_.handle, data + done, n,
                                                  static_cast<int>(written_ + done));
                rc != SQLITE_OK)
                d_.Fail(rc, ("value of " + target_.Described()).toUtf8());
            done += n;
        }
        // Moved on only after the last piece, so a block that failed halfway does not count and
        // Finish will miss its bytes.
        written_ += size;
    }

    void Finish() override {
        blob_.Close();
        // Throwing here leaves finished_ false, so the destructor still rolls back a transaction
        // of the writer's own.
        if (written_ != size_)
            throw EDatabaseError(
                QStringLiteral("The value of %1 was announced with %2 bytes; %3 came.")
                    .arg(target_.Described())
                    .arg(size_)
                    .arg(written_));
        finished_ = true;
        if (ownTransaction_) d_.owner.Commit();
    }

private:
    Connection::Impl& d_;
    BlobTarget target_;
    qint64 rowid_;
    qint64 size_;
    qint64 written_ = 0;
    bool ownTransaction_;
    bool finished_ = false;
    // Declared before the registration, which refers to it: members are destroyed in reverse
    // order, so the registration goes first.
    OpenBlob blob_;
    BlobRegistration registration_;
};

using IdleReadTwin = Connection::Impl::IdleReadTwin;

// Ends a read twin's snapshot and keeps the twin for its connection's next
// read, unless that connection closed meanwhile or keeps another already.
void GiveBack(std::unique_ptr<Connection> twin, sqlite3* handle,
              const std::weak_ptr<IdleReadTwin>& home, quint64 version) {
    const auto idle = home.lock();
    if (!twin || !idle || idle->twin) return;
    // Ends the BEGIN of ReadBlob. A twin kept with its transaction open would show the next read
    // an old snapshot.
    if (sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    idle->twin = std::move(twin);
    // ReadBlob takes the twin again only while the catalogue still has this version.
    idle->version = version;
}

// Reads through the connection's own handle inside its write transaction,
// else through a read-only twin whose transaction holds the snapshot. The
// twin goes back to its connection when the read ends, its snapshot released.
class SqliteBlobReader final : public BlobReader {
public:
    SqliteBlobReader(std::unique_ptr<Connection> twin, Connection::Impl& d, BlobTarget target,
                     BlobRow row, std::weak_ptr<IdleReadTwin> home, quint64 version)
        : twin_(std::move(twin)),
          d_(d),
          target_(std::move(target)),
          row_(row),
          home_(std::move(home)),
          version_(version),
          registration_(d, blob_) {}
    ~SqliteBlobReader() override {
        blob_.Close();
        GiveBack(std::move(twin_), d_.handle, home_, version_);
    }

    qint64 Size() const override { return row_.size; }

    qint64 Read(char* data, qint64 maxSize) override {
        // May return less than asked for, so callers repeat until 0: a value of 10 bytes read with
        // room for 4 comes as 4, 4, 2 and then 0.
        const qint64 n = std::min({maxSize, row_.size - position_, LargestCall});
        if (n <= 0) return 0;
        Reopen(d_, blob_, target_, row_.rowid, false);
        if (const int rc = sqlite3_blob_read(blob_.handle, data, static_cast<int>(n),
                                             static_cast<int>(position_));
            rc != SQLITE_OK)
            d_.Fail(rc, ("value of " + target_.Described()).toUtf8());
        position_ += n;
        return n;
    }

private:
    std::unique_ptr<Connection> twin_;  // closes after the registration below
    Connection::Impl& d_;
    BlobTarget target_;
    BlobRow row_;
    std::weak_ptr<IdleReadTwin> home_;
    quint64 version_;
    qint64 position_ = 0;
    OpenBlob blob_;
    BlobRegistration registration_;
};

}  // namespace

std::unique_ptr<BlobWriter> Connection::WriteBlob(const BlobAddress& address, qint64 size) {
    d_->RequireOpen();
    BlobTarget target = Resolve(*d_->catalogue, address);
    // Checked before any transaction starts, so a size out of range leaves the connection as it
    // was.
    if (size < 0 || size > MaxBlobSize())
        throw EDatabaseError(
            QStringLiteral("A value of %1 bytes does not fit into %2: a row holds at most %3.")
                .arg(size)
                .arg(target.Described())
                .arg(MaxBlobSize()));
    // Remembered before StartTransaction changes the answer: it decides whether the catch below,
    // Finish and the writer's destructor may end the transaction.
    const bool ownTransaction = !d_->inTransaction;
    if (ownTransaction) StartTransaction();
    try {
        CountSiteWrite();
        const WriteClaim claim(*d_);
        // Takes the write lock before the row is looked up, so that no other connection can delete
        // or replace the row between the search and the UPDATE.
        d_->BeginWrite();
        // The statements below do not pass through RunStep, which closes open blobs for ordinary
        // statements, so it is done here.
        d_->CloseBlobs();
        const std::optional<BlobRow> row = FindRow(*d_, target, address.key);
        if (!row)
            throw EDatabaseError(QStringLiteral("No row of %1 has the %2 '%3'.")
                                     .arg(target.table, target.keyColumn, address.key.toString()));
        Run(*d_,
            "UPDATE " + target.From() + " SET " + sqlite::QuotedName(target.column).toUtf8() +
                " = zeroblob(?1) WHERE rowid = ?2",
            {size, row->rowid});
        return std::make_unique<SqliteBlobWriter>(*d_, std::move(target), row->rowid, size,
                                                  ownTransaction);
    } catch (...) {
        if (ownTransaction) Rollback();
        throw;
    }
}

std::unique_ptr<BlobReader> Connection::ReadBlob(const BlobAddress& address) {
    d_->RequireOpen();
    BlobTarget target = Resolve(*d_->catalogue, address);
    std::unique_ptr<Connection> twin;
    const quint64 version = d_->catalogue->Version();
    // The test is for a write that has begun, not for an open transaction: before its first write
    // a transaction has nothing of its own to show, and a twin serves it as well.
    if (!d_->writing) {
        Impl::IdleReadTwin& idle = *d_->idleReadTwin;
        if (idle.twin && idle.version == version) {
            // Moving the twin out leaves the place empty, so a second reader opened meanwhile gets
            // a twin of its own. The name and the timeout may have changed since the twin was last
            // used.
            twin = std::move(idle.twin);
            twin->d_->programName = d_->programName;
            twin->d_->lockTimeout = d_->lockTimeout;
            twin->d_->ApplyLockTimeout();
        } else {
            idle.twin.reset();
            twin = std::make_unique<Connection>();
            d_->OpenReadTwin(*twin);
        }
        // A plain BEGIN takes its snapshot at the first read, which is FindRow below. The size
        // found there and the bytes read later thus belong to the same state.
        sqlite::Exec(twin->d_->handle, "BEGIN");
    }
    Impl& reader = twin ? *twin->d_ : *d_;
    const std::optional<BlobRow> row = FindRow(reader, target, address.key);
    if (!row) {
        GiveBack(std::move(twin), reader.handle, d_->idleReadTwin, version);
        return nullptr;
    }
    return std::make_unique<SqliteBlobReader>(std::move(twin), reader, std::move(target), *row,
                                              d_->idleReadTwin, version);
}

qint64 Connection::MaxBlobSize() const {
    d_->RequireOpen();
    // Zero means that no test size is set. Otherwise the engine's limit is asked for, -1 leaving
    // it unchanged: a limit of 1,000,000,000 would allow 998,951,424 bytes.
    if (const qint64 size = maxBlobSizeForTesting) return size;
    return sqlite3_limit(d_->handle, SQLITE_LIMIT_LENGTH, -1) - RowRoom;
}

void SetMaxBlobSizeForTesting(qint64 size) {
    maxBlobSizeForTesting = size;
}

}  // namespace db
