#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace db {

// The site database file. All of a site's databases live in it, so a
// transaction that spans databases is atomic; it records the databases it
// holds and the owning database of every table. A database kept in a file of
// its own is attached under its name.
class SiteFile {
public:
    // Creates an empty site at a path of this machine: the record of the
    // databases (every program database of the system), no tables.
    // EDatabaseError when the file exists or the folder is refused.
    static SiteFile Create(const QString& path);
    // Opens an existing site to build its schema.
    static SiteFile Open(const QString& path);

    SiteFile(SiteFile&& other) noexcept;
    ~SiteFile();

    QString Path() const { return path_; }

    // A database of the site; fileName (relative to the site file's folder)
    // when it lives in a file of its own, which is then attached under its
    // name (outside a transaction).
    void AddDatabase(const QString& name, const QString& fileName = QString());
    // CREATE TABLE name (definition), owned by the database. Table names are
    // unique within a file; a database in a file of its own (a laptop's
    // MOBILE) may repeat a name of the site file.
    void CreateTable(const QString& database, const QString& table, const QString& definition);
    // A table whose rows each belong to the session that wrote them (the edit
    // flags): its rows live in the session store, and the table here gives
    // the catalogue its columns.
    void CreateSessionOwnedTable(const QString& database, const QString& table,
                                 const QString& definition);
    // Any other schema statement (indexes, triggers, views); views are recorded
    // by CreateView so that the catalogue knows their owner.
    void CreateView(const QString& database, const QString& view, const QString& select);
    void Execute(const QString& sql);
    // A full-text index over text columns of a table: the FTS5 table
    // "<table>_FTS", which triggers keep in step with the table.
    void CreateFullTextIndex(const QString& table, const QStringList& columns);

private:
    SiteFile(QString path, sqlite3* handle);
    void Record(const QString& database, const QString& object);
    void Attach(const QString& name, const QString& fileName);
    // The file of a database that lives in one of its own; else empty.
    QString DatabaseFile(const QString& database) const;

    QString path_;
    sqlite3* handle_;
};

// The program names of the system's databases, by which its connections and
// table ConnectLib name them.
QStringList ProgramDatabases();
// The databases of an empty site: the program databases and the databases
// that only the system's SQL names (tvadmin, TervalaCOM).
QStringList StandardDatabases();

// Refuses a site folder on a network file system or one the process cannot
// write: WAL and the session store's locks are sound only on a local disk.
void CheckSiteFolder(const QString& folder);

// The file-system type of a folder ("ext4", "nfs"); tests replace it.
using FileSystemTypeProbe = std::function<QString(const QString& folder)>;
// Installs a probe and returns the one it replaces.
FileSystemTypeProbe SetFileSystemTypeProbe(FileSystemTypeProbe probe);

}  // namespace db
