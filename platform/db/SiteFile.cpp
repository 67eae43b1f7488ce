/*
 * Creates a site database file or opens one, and builds its schema while keeping a record of which
 * database owns which table or view. Create and Open check the folder, open a handle set up for
 * the dialect and return a SiteFile that owns it. The schema methods then run on that handle and
 * write the site_ tables, from which SiteCatalogue later reads. Column definitions are rewritten
 * on the way, so that SQL Server types and text comparison carry over to SQLite. A database with a
 * file of its own has to be attached before its tables can be made.
 */
#include "platform/db/SiteFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Translation.h"
#include "platform/db/tsql/Lexer.h"
#include "platform/db/tsql/Translator.h"
#include "platform/os/Files.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace db {

namespace {

// An empty FileName means that the database lives in the site file itself. The NOCASE collation on
// the name columns makes their keys refuse "cfg" beside "CFG", and lets a plain "WHERE Name = ?1"
// match in any letter case, which Record and CreateSessionOwnedTable rely on.
const char* const SchemaRecord =
    "CREATE TABLE site_databases ("
    "  Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
    "  FileName TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE site_objects ("
    "  Id INTEGER PRIMARY KEY,"
    "  Name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    "  DatabaseName TEXT NOT NULL COLLATE NOCASE REFERENCES site_databases (Name),"
    "  SessionOwned INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE site_fulltext ("
    "  TableName TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
    "  Columns TEXT NOT NULL,"
    "  FtsTable TEXT NOT NULL);";

std::mutex probeMutex;

// Returns a reference, so that SetFileSystemTypeProbe can replace the function in place. Hold
// probeMutex while reading or writing through it.
FileSystemTypeProbe& Probe() {
    static FileSystemTypeProbe probe = [](const QString& folder) {
        return QString::fromUtf8(QStorageInfo(folder).fileSystemType());
    };
    return probe;
}

// Matches by prefix, so "nfs" covers "nfs4" too. FUSE types are listed by their full name, since
// "fuse" alone would also refuse local disks such as "fuseblk". An empty or unknown type counts as
// local.
bool IsNetworkFileSystem(const QString& type) {
    static const char* const prefixes[] = {"nfs",   "cifs",  "smb",          "ncp",    "afs",
                                           "9p",    "ceph",  "gluster",      "lustre", "fuse.sshfs",
                                           "sshfs", "davfs", "fuse.gluster", "coda"};
    for (const char* prefix : prefixes)
        if (type.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
    return false;
}

sqlite3* OpenHandle(const QString& path, int flags) {
    sqlite3* handle = nullptr;
    const int rc = sqlite::Open(path.toUtf8(), &handle, flags);
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the handle is closed.
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close(handle);
        throw EDatabaseError(
            QStringLiteral("Cannot open the site database %1: %2").arg(path, message));
    }
    // The collation and functions of the dialect, which the tables' text columns
    // and the views and triggers of a site name.
    SiteDialect().ConfigureHandle(handle);
    return handle;
}

// Column definitions as SQLite takes them, with the SQL Server types kept as
// declared types:
// - text columns compare as the server's did, without regard to letter case
//   or trailing blanks; declaring the collation on the column, not only on each
//   comparison, lets its indexes serve the dialect's comparisons. A column that
//   names a collation of its own keeps it;
// - a (MAX) size, which SQLite's grammar does not take, is kept by quoting the
//   whole type name ("varbinary(max)").
// Table constraints are left alone.
QString SiteColumnDefinitions(const QString& definition) {
    // Token positions index into definition. The rewrite only collects edits at those positions,
    // so everything between them, spacing included, stays as written.
    const std::vector<tsql::Token> tokens = tsql::Tokenize(definition);
    struct Edit {
        int from;
        int length;
        QString text;
    };
    std::vector<Edit> edits;
    size_t i = 0;
    while (i < tokens.size() && tokens[i].kind != tsql::Token::End) {
        // One element of the list: from here to the next comma at depth 0.
        const size_t first = i;
        // Only a comma outside parentheses ends an element: in "Price numeric(9, 2), Name
        // varchar(30)" the first comma lies at depth 1 and is passed over.
        int depth = 0;
        size_t last = i;
        // Looks for COLLATE at depth 0, so one inside a CHECK expression of the column does not
        // count as the column's own.
        bool collated = false;
        for (; last < tokens.size() && tokens[last].kind != tsql::Token::End; ++last) {
            if (tokens[last].IsSymbol("("))
                ++depth;
            else if (tokens[last].IsSymbol(")"))
                --depth;
            else if (depth == 0 && tokens[last].IsSymbol(","))
                break;
            else if (depth == 0 && tokens[last].IsWord("COLLATE"))
                collated = true;
        }
        const tsql::Token& name = tokens[first];
        const bool constraint =
            name.kind == tsql::Token::Word &&
            (name.IsWord("PRIMARY") || name.IsWord("UNIQUE") || name.IsWord("CONSTRAINT") ||
             name.IsWord("FOREIGN") || name.IsWord("CHECK"));
        // An element of a single token has a name but no type, and is left as it is.
        if (!constraint && first + 1 < last) {
            const tsql::Token& type = tokens[first + 1];
            // typeEnd ends on the last token of the type. For "Photo varbinary(max)" it starts at
            // "varbinary", finds "(" next and MAX after it, and moves on to ")". A type without a
            // size ends where it starts.
            size_t typeEnd = first + 1;
            bool max = false;
            if (typeEnd + 1 < last && tokens[typeEnd + 1].IsSymbol("(")) {
                max = typeEnd + 3 < last && tokens[typeEnd + 2].IsWord("MAX");
                typeEnd += 2;
                while (typeEnd < last && !tokens[typeEnd].IsSymbol(")"))
                    ++typeEnd;
            }
            // In "Name varchar(30) NOT NULL" the type starts at 5 and its ")" stands at 15, so
            // typeStop is 16 and the collation goes in just before " NOT NULL".
            const int typeStart = type.position;
            const int typeStop = tokens[typeEnd].position + tokens[typeEnd].length;
            if (max)
                edits.push_back({typeStart, typeStop - typeStart,
                                 sqlite::QuotedName(type.text + QStringLiteral("(max)"))});
            if (!collated && tsql::ParseTypeName(type.text).IsText())
                edits.push_back(
                    {typeStop, 0,
                     QStringLiteral(" COLLATE \"%1\"").arg(QLatin1String(tsql::kCollation))});
        }
        // Steps over the comma. After the final element this passes the End token, and the size
        // test ends the loop.
        i = last + 1;
    }
    QString result = definition;
    // The edits were collected from left to right and are applied from the right, so that a change
    // of length does not shift the positions still to come. A "varchar(max)" column has two: the
    // collation goes in at its end first, then the type before it is replaced.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        result.replace(edit->from, edit->length, edit->text);
    return result;
}

void Exec(sqlite3* handle, const QString& sql) {
    sqlite::Exec(handle, sql.toUtf8());
}

// A database file is the site's users' alone, and so are its write-ahead log
// and shared memory, which SQLite makes with the file's mode in its folder.
void MakeDataFile(const QString& path) {
    if (!os::MakeGroupOnlyFile(path))
        throw EDatabaseError(QStringLiteral("Cannot create the site database %1: %2")
                                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

}  // namespace

QStringList ProgramDatabases() {
    return {QStringLiteral("CFG"),
            QStringLiteral("CAD"),
            QStringLiteral("EMPMAST"),
            QStringLiteral("MCT_WEB"),
            QStringLiteral("OFFENSE"),
            QStringLiteral("MNI"),
            QStringLiteral("ARREST"),
            QStringLiteral("MBI"),
            QStringLiteral("RMS"),
            QStringLiteral("PAWN"),
            QStringLiteral("MOBILEFORMSSERVER"),
            QStringLiteral("EVIDENCE"),
            QStringLiteral("UserAccess")};
}

QStringList StandardDatabases() {
    return ProgramDatabases() << QStringLiteral("tvadmin") << QStringLiteral("TervalaCOM");
}

void CheckSiteFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        throw EDatabaseError(QStringLiteral("The site folder %1 does not exist.").arg(folder));
    // The probe is copied under the lock and called outside it, so a slow file system does not
    // hold up other threads, and a probe may itself install another without a deadlock.
    FileSystemTypeProbe probe;
    {
        std::lock_guard lock(probeMutex);
        probe = Probe();
    }
    const QString type = probe(folder);
    if (IsNetworkFileSystem(type))
        throw EDatabaseError(
            QStringLiteral("The site folder %1 lies on a network file system (%2); "
                           "the site database needs a local disk.")
                .arg(folder, type));
    // Asks the system and does not read permission bits, so a folder on a read-only mount is
    // refused too.
    if (access(folder.toLocal8Bit().constData(), W_OK) != 0)
        throw EDatabaseError(QStringLiteral("The site folder %1 is not writable.").arg(folder));
}

FileSystemTypeProbe SetFileSystemTypeProbe(FileSystemTypeProbe probe) {
    std::lock_guard lock(probeMutex);
    return std::exchange(Probe(), std::move(probe));
}

SiteFile::SiteFile(QString path, sqlite3* handle) : path_(std::move(path)), handle_(handle) {}

// The source is left with a null handle, which sqlite3_close ignores, so the connection is closed
// once.
SiteFile::SiteFile(SiteFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, nullptr)) {}

SiteFile::~SiteFile() {
    sqlite3_close(handle_);
}

SiteFile SiteFile::Create(const QString& path) {
    const QFileInfo info(path);
    CheckSiteFolder(info.absolutePath());
    if (info.exists())
        throw EDatabaseError(QStringLiteral("The site database %1 exists already.").arg(path));
    // The file is made before SQLite opens it, because the open flags do not include
    // SQLITE_OPEN_CREATE. SQLite takes an empty file as an empty database.
    MakeDataFile(path);
    SiteFile site(path, OpenHandle(path, SQLITE_OPEN_READWRITE));
    // A committed row survives a crash and a power loss.
    sqlite::Exec(site.handle_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
    sqlite::Exec(site.handle_, QByteArray("BEGIN; ") + SchemaRecord);
    for (const QString& database : StandardDatabases())
        site.AddDatabase(database);
    sqlite::Exec(site.handle_, "COMMIT");
    return site;
}

SiteFile SiteFile::Open(const QString& path) {
    const QFileInfo info(path);
    CheckSiteFolder(info.absolutePath());
    if (!info.isFile())
        throw EDatabaseError(QStringLiteral("The site database %1 does not exist.").arg(path));
    SiteFile site(path, OpenHandle(path, SQLITE_OPEN_READWRITE));
    // WAL mode is stored in the file, but the synchronous setting belongs to the connection and
    // has to be set at each open.
    sqlite::Exec(site.handle_, "PRAGMA synchronous=FULL");
    // The list is read to its end first, so that no SELECT is still running on the handle when the
    // files are attached.
    std::vector<std::pair<QString, QString>> files;
    sqlite::ForEachRow(
        site.handle_, "SELECT Name, FileName FROM site_databases WHERE FileName <> ''", {},
        [&](sqlite3_stmt* stmt) {
            files.emplace_back(sqlite::ColumnValue(stmt, 0, ValueType::Text).toString(),
                               sqlite::ColumnValue(stmt, 1, ValueType::Text).toString());
        });
    for (const auto& [name, file] : files)
        site.Attach(name, file);
    return site;
}

void SiteFile::AddDatabase(const QString& name, const QString& fileName) {
    // The row goes in first, so a name the site already has fails on the primary key before a file
    // is made or attached.
    sqlite::ForEachRow(handle_, "INSERT INTO site_databases (Name, FileName) VALUES (?1, ?2)",
                       {name, fileName});
    if (!fileName.isEmpty()) {
        // A relative name is taken from the site file's folder, not the working directory:
        // "mobile.db" beside "/data/site.db" becomes "/data/mobile.db".
        MakeDataFile(QFileInfo(path_).absoluteDir().absoluteFilePath(fileName));
        Attach(name, fileName);
        Exec(handle_, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(sqlite::QuotedName(name)));
    }
}

void SiteFile::Attach(const QString& name, const QString& fileName) {
    // The path goes in as a string literal and the name as an identifier, each with its own
    // quoting.
    Exec(handle_, QStringLiteral("ATTACH DATABASE %1 AS %2")
                      .arg(QuotedStr(QFileInfo(path_).absoluteDir().absoluteFilePath(fileName)),
                           sqlite::QuotedName(name)));
}

void SiteFile::CreateTable(const QString& database, const QString& table,
                           const QString& definition) {
    // A table of a database in a file of its own lives in that file, where
    // the catalogue finds it; the record holds the site file's own tables.
    const QString file = DatabaseFile(database);
    // Recording comes first, so a name already taken in the site file fails on the unique key
    // before the table is made.
    if (file.isEmpty()) Record(database, table);
    Exec(handle_, QStringLiteral("CREATE TABLE %1%2 (%3)")
                      .arg(file.isEmpty() ? QString() : sqlite::QuotedName(database) + u'.',
                           sqlite::QuotedName(table), SiteColumnDefinitions(definition)));
}

QString SiteFile::DatabaseFile(const QString& database) const {
    QString file;
    // Tells a database without a row, which is an error, from one whose FileName is empty, which
    // is normal.
    bool known = false;
    sqlite::ForEachRow(handle_,
                       "SELECT FileName FROM site_databases WHERE Name = ?1 COLLATE NOCASE",
                       {database}, [&](sqlite3_stmt* stmt) {
                           known = true;
                           file = sqlite::ColumnValue(stmt, 0, ValueType::Text).toString();
                       });
    if (!known)
        throw EDatabaseError(QStringLiteral("The site holds no database %1.").arg(database));
    return file;
}

void SiteFile::CreateSessionOwnedTable(const QString& database, const QString& table,
                                       const QString& definition) {
    // The table is made first because CreateTable inserts the row that the UPDATE then marks.
    CreateTable(database, table, definition);
    sqlite::ForEachRow(handle_, "UPDATE site_objects SET SessionOwned = 1 WHERE Name = ?1",
                       {table});
}

void SiteFile::CreateView(const QString& database, const QString& view, const QString& select) {
    // Views share the unique names of site_objects with tables. An unknown database throws here,
    // before the view exists.
    Record(database, view);
    Exec(handle_, QStringLiteral("CREATE VIEW %1 AS %2").arg(sqlite::QuotedName(view), select));
}

void SiteFile::Execute(const QString& sql) {
    Exec(handle_, sql);
}

void SiteFile::CreateFullTextIndex(const QString& table, const QStringList& columns) {
    // The FTS5 table is made with content=, so it holds the index but reads the column text from
    // the table itself, matched by rowid. That is why it relies on the triggers to follow changes,
    // and why the closing 'rebuild' is needed to index rows that exist already.
    const QString fts = table + QStringLiteral("_FTS");
    QStringList names, inserted, deleted;
    for (const QString& column : columns) {
        names << sqlite::QuotedName(column);
        inserted << QStringLiteral("new.") + sqlite::QuotedName(column);
        deleted << QStringLiteral("old.") + sqlite::QuotedName(column);
    }
    const QString into = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.rowid, %3);")
                             .arg(sqlite::QuotedName(fts), names.join(u','), inserted.join(u','));
    // FTS5 takes commands through a column named like the table, hence the second %1. Its 'delete'
    // must be given the values that were indexed, so the trigger passes the old ones; other values
    // would leave wrong entries in the index.
    const QString remove =
        QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.rowid, %3);")
            .arg(sqlite::QuotedName(fts), names.join(u','), deleted.join(u','));
    // Makes names such as "Persons_FTS_Inserted". The update trigger runs remove before into, so
    // that the entries of the old text are gone when the new text is indexed under the same rowid.
    auto trigger = [&](const char* suffix, const char* event, const QString& body) {
        return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4 END;")
            .arg(sqlite::QuotedName(fts + QLatin1String(suffix)), QLatin1String(event),
                 sqlite::QuotedName(table), body);
    };
    // A savepoint, so that the index can be part of a larger schema transaction.
    Exec(
        handle_,
        QStringLiteral("SAVEPOINT fulltext;") +
            QStringLiteral(
                "CREATE VIRTUAL TABLE %1 USING fts5(%2, content=%3, content_rowid='rowid');")
                .arg(sqlite::QuotedName(fts), names.join(u','), QuotedStr(table)) +
            trigger("_Inserted", "INSERT", into) + trigger("_Deleted", "DELETE", remove) +
            trigger("_Updated", "UPDATE", remove + into) +
            QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild');").arg(sqlite::QuotedName(fts)));
    sqlite::ForEachRow(
        handle_, "INSERT INTO site_fulltext (TableName, Columns, FtsTable) VALUES (?1, ?2, ?3)",
        {table, columns.join(u','), fts});
    // Inside a larger transaction this only folds the work into it; on its own it commits.
    Exec(handle_, QStringLiteral("RELEASE fulltext"));
}

void SiteFile::Record(const QString& database, const QString& object) {
    // Name is selected from site_databases, so the owner is stored in the spelling recorded there:
    // a call with "cfg" stores "CFG". A database that is not recorded selects no row and inserts
    // nothing.
    sqlite::ForEachRow(handle_,
                       "INSERT INTO site_objects (Name, DatabaseName) "
                       "SELECT ?1, Name FROM site_databases WHERE Name = ?2",
                       {object, database});
    // sqlite3_changes reports on the latest INSERT, UPDATE or DELETE, so no other write may come
    // between the two.
    if (sqlite3_changes(handle_) == 0)
        throw EDatabaseError(QStringLiteral("The site holds no database %1.").arg(database));
}

}  // namespace db
