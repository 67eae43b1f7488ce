#include "platform/db/SessionStore.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/db/LruCache.h"
#include "platform/db/SessionFile.h"
#include "platform/db/Sqlite.h"
#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/SqlType.h"
#include "platform/os/Files.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace db {

namespace {

// Waits on another process's store write are a few statements long; this only
// ends a wait on a process that hangs.
constexpr int kBusyTimeoutMs = 10000;

// No index by session: the store holds the live sessions' locks and flags,
// a few hundred rows that a session's end reads whole in less than a lock
// would spend keeping such an index at every step. Stores made with those
// indexes lose them.
// A temporary table made with its first row (a record lock with its holder)
// keeps that row in its own entry: making and dropping a lock each write one
// page of the store.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS temp_tables("
    "  name_key TEXT PRIMARY KEY, name TEXT NOT NULL, session TEXT NOT NULL,"
    "  columns BLOB NOT NULL, cells BLOB) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS rows("
    "  id INTEGER PRIMARY KEY, table_key TEXT NOT NULL, session TEXT NOT NULL,"
    "  cells BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS rows_table ON rows(table_key);"
    "DROP INDEX IF EXISTS temp_tables_session;"
    "DROP INDEX IF EXISTS rows_session;";

// A name's identity ignores letter case.
QString FoldedKey(QLatin1StringView prefix, const QString& name) {
    const std::optional<QString> lower = AsciiLower(name);
    return prefix + (lower ? *lower : name.toCaseFolded());
}

QString TempKey(const QString& name) {
    return FoldedKey(QLatin1StringView("temp:"), name);
}

QString OwnedKey(const QString& name) {
    return FoldedKey(QLatin1StringView("owned:"), name);
}

QByteArray Pack(const QVariantList& values) {
    // Room for a record lock's row at once: the stream would grow it in steps.
    QByteArray bytes;
    bytes.reserve(512);
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << values;
    return bytes;
}

QVariantList Unpack(const QByteArray& bytes) {
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_0);
    QVariantList values;
    stream >> values;
    return values;
}

QByteArray PackColumns(const std::vector<SessionColumn>& columns) {
    QVariantList values;
    for (const SessionColumn& c : columns)
        values << c.name << c.type;
    return Pack(values);
}

// A temporary table's columns with their declared types read.
struct TableColumns {
    std::vector<SessionColumn> columns;
    std::vector<tsql::TypeInfo> types;
};

TableColumns UnpackColumns(const QByteArray& bytes) {
    const QVariantList values = Unpack(bytes);
    TableColumns table;
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        table.columns.push_back({values[i].toString(), values[i + 1].toString()});
        table.types.push_back(tsql::ParseDeclaredType(table.columns.back().type));
    }
    return table;
}

const char* const kDeleteOwnTempTable =
    "DELETE FROM temp_tables WHERE name_key = ? AND session = ?";

const char* const kInsertFreeTempTable =
    "INSERT INTO temp_tables(name_key, name, session, columns, cells) "
    "VALUES (?, ?, ?, ?, ?) ON CONFLICT(name_key) DO NOTHING";

[[noreturn]] void ThrowInvalidObject(const QString& name) {
    throw EDatabaseError(QStringLiteral("Invalid object name '%1'.").arg(name), 208);
}

// Rows for temporary tables, packed as Pack packs them, value by value: a
// text column keeps its last text and that text's packed form, as a process's
// record locks differ from one to the next only in their key and time.
class RowPacker {
public:
    QByteArray Pack(const std::shared_ptr<const TableColumns>& definition, const TempRow& given) {
        const std::vector<SessionColumn>& declared = definition->columns;
        const qsizetype count = qsizetype(declared.size());
        if (given.values.size() != (given.columns.isEmpty() ? count : given.columns.size()))
            throw EDatabaseError(QStringLiteral("Column name or number of supplied values does "
                                                "not match table definition."),
                                 213);
        if (definition != definition_) {
            definition_ = definition;
            kept_.assign(declared.size(), {});
        }
        // By declared column: the value given last, and its stored value unless
        // the column keeps that text packed.
        std::vector<const QVariant*> source(declared.size(), nullptr);
        std::vector<QVariant> stored(declared.size());
        std::vector<bool> reuse(declared.size(), false);
        for (qsizetype i = 0; i < given.values.size(); ++i) {
            const qsizetype at = ColumnOf(declared, given, i);
            const QVariant& value = given.values[i];
            source[at] = &value;
            reuse[at] = IsKept(at, value);
            if (!reuse[at]) stored[at] = ToStoredValue(value, definition->types[at]);
        }
        QByteArray bytes;
        bytes.reserve(512);  // a record lock's row at once
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_6_0);
        stream << quint32(count);  // as a list's size
        for (std::size_t at = 0; at < declared.size(); ++at) {
            Kept& kept = kept_[at];
            if (reuse[at]) {
                stream.writeRawData(kept.packed.constData(), int(kept.packed.size()));
                continue;
            }
            const qsizetype start = bytes.size();
            stream << stored[at];
            const QVariant* value = source[at];
            if (value && value->typeId() == QMetaType::QString && definition->types[at].IsText())
                kept = {value->toString(), bytes.mid(start)};
            else
                kept = {};
        }
        return bytes;
    }

private:
    struct Kept {
        QString text;       // as given
        QByteArray packed;  // empty when nothing is kept
    };

    // The declared column of the given value i. Named as declared and in that
    // order (a record lock's row) is found at once; any other naming is looked for.
    static qsizetype ColumnOf(const std::vector<SessionColumn>& declared, const TempRow& given,
                              qsizetype i) {
        const qsizetype count = qsizetype(declared.size());
        if (given.columns.isEmpty() || (i < count && declared[i].name == given.columns[i]))
            return i;
        // Letter case folds one code unit to one: names of other lengths differ.
        const QString& name = given.columns[i];
        qsizetype at = 0;
        while (at < count && (declared[at].name.size() != name.size() ||
                              declared[at].name.compare(name, Qt::CaseInsensitive)))
            ++at;
        if (at == count)
            throw EDatabaseError(QStringLiteral("Invalid column name '%1'.").arg(name), 207);
        return at;
    }
    // Whether the value is the text whose packed form the column keeps.
    bool IsKept(std::size_t at, const QVariant& value) const {
        const Kept& kept = kept_[at];
        return !kept.packed.isEmpty() && value.typeId() == QMetaType::QString &&
               value.toString() == kept.text;
    }

    std::shared_ptr<const TableColumns> definition_;
    std::vector<Kept> kept_;
};

}  // namespace

// The store's own SQLite handle with its statements prepared once.
class SessionStoreDatabase {
public:
    explicit SessionStoreDatabase(const QString& path) : path_(path) {
        // Every user of the site writes the store, as they write the site
        // file, and nobody else reads it.
        if (!os::MakeGroupOnlyFile(path))
            throw EDatabaseError(QStringLiteral("Cannot create the session store %1: %2")
                                     .arg(QDir::toNativeSeparators(path),
                                          QString::fromLocal8Bit(std::strerror(errno))));
        const int rc = sqlite::Open(QFile::encodeName(path), &handle_, SQLITE_OPEN_READWRITE);
        try {
            if (rc != SQLITE_OK) Fail();
            sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
            Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
            Exec(kSchema);
            AddFirstRowColumn();
        } catch (const EDatabaseError&) {
            sqlite3_close(handle_);
            throw;
        }
    }
    ~SessionStoreDatabase() {
        for (const auto& [sql, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(handle_);
    }

    void Exec(const char* sql) {
        if (sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
    }

    [[noreturn]] void Fail() const {
        throw EDatabaseError(
            QStringLiteral("The session store %1 failed: %2")
                .arg(QDir::toNativeSeparators(path_), QString::fromUtf8(sqlite3_errmsg(handle_))));
    }

    // One statement without rows, prepared once: the store's transactions
    // are a few statements long, and parsing their BEGIN and COMMIT again
    // each time would cost as much as the statements themselves.
    void Run(const char* sql) {
        sqlite3_stmt* statement = Prepare(sql);
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail();
    }

    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt*& statement = statements_[sql];
        if (!statement && sqlite3_prepare_v3(handle_, sql, -1, SQLITE_PREPARE_PERSISTENT,
                                             &statement, nullptr) != SQLITE_OK)
            Fail();
        return statement;
    }

    QByteArray PackRow(const std::shared_ptr<const TableColumns>& definition, const TempRow& row) {
        return rows_.Pack(definition, row);
    }

    qint64 LastRowId() const { return sqlite3_last_insert_rowid(handle_); }
    // The rows the last statement wrote.
    int Changes() const { return sqlite3_changes(handle_); }

    // A table definition packed as stored, with its columns read: the last
    // one is kept, as every record lock's table has the same.
    struct PackedDefinition {
        QByteArray packed;
        std::shared_ptr<const TableColumns> columns;
    };
    const PackedDefinition& Packed(const std::vector<SessionColumn>& columns) {
        if (!lastPacked_.columns || columns != lastPacked_.columns->columns) {
            lastPacked_.packed = PackColumns(columns);
            lastPacked_.columns = Columns(lastPacked_.packed);
        }
        return lastPacked_;
    }

    // The columns of a stored table definition, read once per definition:
    // every record lock's table has the same.
    std::shared_ptr<const TableColumns> Columns(const QByteArray& packed) {
        if (const auto* known = columns_.Find(packed)) return *known;
        return columns_.Insert(packed, std::make_shared<const TableColumns>(UnpackColumns(packed)));
    }

    // The temporary tables, by key, that this process's sessions gave rows
    // after their first: only the holder writes a table's rows, and only
    // these have rows to drop with them.
    std::set<QString> tablesWithRows;

private:
    // A store made before a table's entry kept its first row gains the
    // column, under the store's write lock so that one process adds it.
    void AddFirstRowColumn() {
        if (HasFirstRowColumn()) return;
        Exec("BEGIN IMMEDIATE");
        try {
            if (!HasFirstRowColumn()) Exec("ALTER TABLE temp_tables ADD COLUMN cells BLOB");
            Exec("COMMIT");
        } catch (const EDatabaseError&) {
            sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    bool HasFirstRowColumn() {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle_,
                               "SELECT 1 FROM pragma_table_info('temp_tables') WHERE name = 'cells'",
                               -1, &statement, nullptr) != SQLITE_OK)
            Fail();
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail();
        return rc == SQLITE_ROW;
    }

    QString path_;
    sqlite3* handle_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;  // keyed by the literal's address
    LruCache<QByteArray, std::shared_ptr<const TableColumns>> columns_{16};
    PackedDefinition lastPacked_;
    RowPacker rows_;
};

namespace {

// One run of a cached statement with its arguments (keys as texts, packed
// values as blobs); reset when it goes out of scope.
class Query {
public:
    Query(SessionStoreDatabase& db, const char* sql, std::initializer_list<QVariant> arguments)
        : db_(db), statement_(db.Prepare(sql)) {
        int index = 1;
        for (const QVariant& value : arguments)
            Bind(index++, value);
    }
    // The bindings stay: every run binds all its arguments, and a binding
    // that stays keeps its memory for the next.
    ~Query() { sqlite3_reset(statement_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool Next() {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) db_.Fail();
        return false;
    }
    void Run() {
        while (Next()) {
        }
    }
    QString Text(int column) const {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
            sqlite3_column_bytes(statement_, column));
    }
    QByteArray Bytes(int column) const {
        const void* data = sqlite3_column_blob(statement_, column);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement_, column));
    }
    qint64 Integer(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    void Bind(int index, const QVariant& value) {
        int rc = SQLITE_OK;
        if (!value.isValid()) {
            rc = sqlite3_bind_null(statement_, index);
        } else if (value.metaType().id() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(statement_, index, bytes.constData(), bytes.size(),
                                     SQLITE_TRANSIENT);
        } else {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(statement_, index, text.constData(), text.size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK) db_.Fail();
    }

    SessionStoreDatabase& db_;
    sqlite3_stmt* statement_;
};

// A write transaction of the store that rolls back unless committed. A
// durable one is synced at its commit: the deletion of a session's rows must
// outlast a power loss before the session's file may go.
class Transaction {
public:
    enum Durability { Lazy, Durable };

    explicit Transaction(SessionStoreDatabase& db, Durability durability = Lazy)
        : db_(db), durable_(durability == Durable) {
        if (durable_) db_.Run("PRAGMA synchronous=FULL");
        db_.Run("BEGIN IMMEDIATE");
    }
    ~Transaction() {
        try {
            if (!committed_) db_.Run("ROLLBACK");
        } catch (const EDatabaseError&) {  // SQLite may have rolled back already
        }
        try {
            if (durable_) db_.Run("PRAGMA synchronous=NORMAL");
        } catch (const EDatabaseError&) {  // only costs later commits a sync
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        db_.Run("COMMIT");
        committed_ = true;
    }

private:
    SessionStoreDatabase& db_;
    bool durable_;
    bool committed_ = false;
};

// Removes a session's rows and tables, inside the caller's write transaction.
void DeleteSessionRows(SessionStoreDatabase& db, const QString& session) {
    Query(db, "DELETE FROM rows WHERE session = ?", {session}).Run();
    Query(db, "DELETE FROM temp_tables WHERE session = ?", {session}).Run();
}

struct TempTable {
    QString holder;
    std::shared_ptr<const TableColumns> definition;  // null when not asked for
    QByteArray firstRow;                             // packed; empty when none
};

enum class Read { Holder, Whole };

// The liveness of the sessions one operation meets, each tested once.
class Liveness {
public:
    Liveness(QString folder, QString self) : folder_(std::move(folder)), self_(std::move(self)) {}

    bool IsAlive(const QString& session) {
        if (session == self_) return true;
        const auto known = known_.find(session);
        if (known != known_.end()) return known->second;
        const bool alive = SessionFile::IsAlive(folder_, session);
        known_.emplace(session, alive);
        if (!alive) dead_ << session;
        return alive;
    }
    const QStringList& Dead() const { return dead_; }

private:
    QString folder_;
    QString self_;
    std::map<QString, bool> known_;
    QStringList dead_;
};

// The temporary table under the key when a live session holds it: its holder,
// and its definition and first row when the whole is asked for. A dead
// holder's state goes at once, inside the caller's write transaction, so a
// stale table never blocks a CREATE.
std::optional<TempTable> VisibleTable(SessionStoreDatabase& db, const QString& key,
                                      Liveness& liveness, Read read = Read::Whole) {
    const bool whole = read == Read::Whole;
    TempTable table;
    QByteArray columns;
    {
        Query q(db,
                whole ? "SELECT session, columns, cells FROM temp_tables WHERE name_key = ?"
                      : "SELECT session FROM temp_tables WHERE name_key = ?",
                {key});
        if (!q.Next()) return std::nullopt;
        table.holder = q.Text(0);
        if (whole) {
            columns = q.Bytes(1);
            table.firstRow = q.Bytes(2);
        }
    }
    if (!liveness.IsAlive(table.holder)) {
        DeleteSessionRows(db, table.holder);
        return std::nullopt;
    }
    if (whole) table.definition = db.Columns(columns);
    return table;
}

// A stored row handed out by the table's declared types.
QVariantList UnpackedRow(const TableColumns& definition, const QByteArray& packed) {
    QVariantList row = Unpack(packed);
    for (qsizetype i = 0; i < row.size() && i < qsizetype(definition.types.size()); ++i)
        row[i] = FromStoredValue(row[i], definition.types[i]);
    return row;
}

// A free name, the usual case, is taken by one statement of its own, which
// SQLite makes a write transaction waited for as BEGIN IMMEDIATE's is. False
// when the name is taken or the row refused: the caller looks at those.
bool CreateFreeTempTable(SessionStoreDatabase& db, const QString& session, const QString& key,
                         const QString& name, const std::vector<SessionColumn>& columns,
                         const TempRow* firstRow) {
    const auto& definition = db.Packed(columns);
    QVariant cells;
    try {
        if (firstRow) cells = db.PackRow(definition.columns, *firstRow);
    } catch (const EDatabaseError&) {
        return false;
    }
    Query(db, kInsertFreeTempTable, {key, name, session, definition.packed, cells}).Run();
    return db.Changes() == 1;
}

}  // namespace

SessionStore::SessionStore(const QString& siteFile)
    : siteFile_(QFileInfo(siteFile).absoluteFilePath()),
      folder_(siteFile_ + QStringLiteral("-sessions")) {}

SessionStore::~SessionStore() = default;

SessionStoreDatabase& SessionStore::Db() {
    if (!db_)
        db_ = std::make_unique<SessionStoreDatabase>(siteFile_ + QStringLiteral("-sessions.db"));
    return *db_;
}

void SessionStore::ClearSessions(const QStringList& dead) {
    if (dead.isEmpty()) return;
    try {
        SessionStoreDatabase& db = Db();
        Transaction transaction(db, Transaction::Durable);
        for (const QString& session : dead)
            DeleteSessionRows(db, session);
        transaction.Commit();
    } catch (const EDatabaseError&) {
        // Housekeeping after the caller's work is done: the rows stay invisible
        // and the next reader or session start clears them. Failing here would
        // report a lock that was taken as refused.
        return;
    }
    // Only now, with no row naming them: a file goes after its rows.
    for (const QString& session : dead)
        SessionFile::Remove(folder_, session);
}

// Runs a step on the temporary tables under the store's write lock, so that
// the test of a name and what follows from it are one: no other session can
// create or drop the name in between, and one name has one holder. The dead
// holders the step meets are cleared with it, and their files after that.
template <typename Step>
auto SessionStore::Write(const QString& session, Step step) {
    std::lock_guard lock(mutex_);
    SessionStoreDatabase& db = Db();
    Liveness liveness(folder_, session);
    Transaction transaction(db);
    auto result = step(db, liveness);
    transaction.Commit();
    ClearSessions(liveness.Dead());
    return result;
}

void SessionStore::CreateTempTable(const QString& session, const QString& name,
                                   const std::vector<SessionColumn>& columns,
                                   const TempRow* firstRow) {
    const QString key = TempKey(name);
    {
        std::lock_guard lock(mutex_);
        if (CreateFreeTempTable(Db(), session, key, name, columns, firstRow)) return;
    }
    // The creator counts as a live holder too: its own second CREATE is refused.
    Write(session, [&](SessionStoreDatabase& db, Liveness& liveness) {
        const auto refuseTaken = [&] {
            if (VisibleTable(db, key, liveness, Read::Holder))
                throw EDatabaseError(
                    QStringLiteral("There is already an object named '%1' in the database.")
                        .arg(name),
                    2714);
        };
        const auto& definition = db.Packed(columns);
        QVariant cells;
        try {
            if (firstRow) cells = db.PackRow(definition.columns, *firstRow);
        } catch (const EDatabaseError&) {
            refuseTaken();  // a name in use is the first refusal
            throw;
        }
        // A dead holder's table gives way to this one.
        const auto insert = [&](const char* sql) {
            Query(db, sql, {key, name, session, definition.packed, cells}).Run();
            return db.Changes() == 1;
        };
        if (insert(kInsertFreeTempTable)) return true;
        refuseTaken();
        return insert("INSERT INTO temp_tables(name_key, name, session, columns, cells) "
                      "VALUES (?, ?, ?, ?, ?)");
    });
}

void SessionStore::InsertTempRow(const QString& session, const QString& name,
                                 const TempRow& row) {
    const QString key = TempKey(name);
    Write(session, [&](SessionStoreDatabase& db, Liveness& liveness) {
        const std::optional<TempTable> table = VisibleTable(db, key, liveness);
        if (!table) ThrowInvalidObject(name);
        if (table->holder != session)
            throw EDatabaseError(QStringLiteral("The INSERT permission was denied on the object "
                                                "'%1', database 'tempdb', schema 'dbo'.")
                                     .arg(name),
                                 229);
        Query(db, "INSERT INTO rows(table_key, session, cells) VALUES (?, ?, ?)",
              {key, session, db.PackRow(table->definition, row)})
            .Run();
        db.tablesWithRows.insert(key);
        return true;
    });
}

SessionRows SessionStore::SelectTempTable(const QString& session, const QString& name) {
    const QString key = TempKey(name);
    const std::optional<SessionRows> rows =
        Write(session, [&](SessionStoreDatabase& db, Liveness& liveness) {
            std::optional<SessionRows> result;
            const std::optional<TempTable> table = VisibleTable(db, key, liveness);
            if (!table) return result;
            const TableColumns& definition = *table->definition;
            result.emplace().columns = definition.columns;
            if (!table->firstRow.isEmpty())
                result->rows.push_back(UnpackedRow(definition, table->firstRow));
            Query q(db, "SELECT cells FROM rows WHERE table_key = ? ORDER BY id", {key});
            while (q.Next())
                result->rows.push_back(UnpackedRow(definition, q.Bytes(0)));
            return result;
        });
    if (!rows) ThrowInvalidObject(name);
    return *rows;
}

void SessionStore::DropTempTable(const QString& session, const QString& name) {
    const QString key = TempKey(name);
    // Only the creating session drops its table: a session that lost its
    // lock (a reconnect) must not release the next holder's.
    {
        // A table with no rows after its first, the usual case, goes by one
        // statement of its own.
        std::lock_guard lock(mutex_);
        SessionStoreDatabase& db = Db();
        if (!db.tablesWithRows.contains(key)) {
            Query(db, kDeleteOwnTempTable, {key, session}).Run();
            if (db.Changes() == 1) return;
        }
    }
    Write(session, [&](SessionStoreDatabase& db, Liveness& liveness) {
        Query(db, kDeleteOwnTempTable, {key, session}).Run();
        if (db.Changes() == 0) {
            // Another's or none: a dead holder's state goes, and the drop is refused.
            VisibleTable(db, key, liveness, Read::Holder);
            throw EDatabaseError(QStringLiteral("Cannot drop the table '%1', because it does not "
                                                "exist or you do not have permission.")
                                     .arg(name),
                                 3701);
        }
        Query(db, "DELETE FROM rows WHERE table_key = ?", {key}).Run();
        db.tablesWithRows.erase(key);
        return true;
    });
}

qint64 SessionStore::InsertOwnedRow(const QString& session, const OwnedTable& table,
                                    const QVariantList& values) {
    QVariantList row;
    for (qsizetype i = 0; i < qsizetype(table.columns.size()); ++i)
        row << ToStoredValue(values.value(i), table.columns[i].type);
    std::lock_guard lock(mutex_);
    SessionStoreDatabase& db = Db();
    Query(db, "INSERT INTO rows(table_key, session, cells) VALUES (?, ?, ?)",
          {OwnedKey(table.name), session, Pack(row)})
        .Run();
    return db.LastRowId();
}

std::vector<OwnedRow> SessionStore::OwnedRows(const QString& session, const OwnedTable& table) {
    std::lock_guard lock(mutex_);
    SessionStoreDatabase& db = Db();
    Liveness liveness(folder_, session);
    std::vector<OwnedRow> rows;
    {
        // One statement: one snapshot of the current state.
        Query q(db, "SELECT id, session, cells FROM rows WHERE table_key = ? ORDER BY id",
                {OwnedKey(table.name)});
        while (q.Next())
            if (liveness.IsAlive(q.Text(1))) rows.push_back({q.Integer(0), Unpack(q.Bytes(2))});
    }
    ClearSessions(liveness.Dead());
    return rows;
}

void SessionStore::ClearDeadSessions() {
    std::lock_guard lock(mutex_);
    SessionFile::RemoveAbandoned(folder_);
    QStringList dead;
    for (const QString& session : SessionFile::Ids(folder_))
        if (!SessionFile::IsAlive(folder_, session)) dead << session;
    ClearSessions(dead);
}

bool SessionStore::EndSession(const QString& session) {
    std::lock_guard lock(mutex_);
    try {
        SessionStoreDatabase& db = Db();
        Transaction transaction(db, Transaction::Durable);
        DeleteSessionRows(db, session);
        transaction.Commit();
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

}  // namespace db
