#pragma once

#include "platform/db/Connection.h"
#include "server/SiteSchema.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace server {

// The files of a site in its folder: the configuration Tervala.Cfg/Tervala.ini
// and the site file Data/Tervala.db, which holds every database.
class SiteFolder {
public:
    explicit SiteFolder(QString root) : root_(std::move(root)) {}

    const QString& Root() const { return root_; }
    QString SiteFile() const { return root_ + QStringLiteral("/Data/Tervala.db"); }
    QString IniFile() const { return root_ + QStringLiteral("/Tervala.Cfg/Tervala.ini"); }
    QString HelpFolder() const { return root_ + QStringLiteral("/Help"); }
    QString LogFolder() const { return root_ + QStringLiteral("/Log"); }
    // A connection to a database of the site, named after it, outside ConnectLib.
    std::unique_ptr<db::Connection> Connect(const QString& database) const;

private:
    QString root_;
};

// The program names that ConnectLib has a row for, one per database a
// program connects to.
QStringList ProgramNames(SiteKind kind);

// The server's clock, which is the program's: the wall-clock time to the
// millisecond, held as UTC as the engine hands date-times out.
QDateTime Now();

// The connection string of a database of a site: its Data Source relative to
// the folder of Tervala.ini.
QString ConnectionString(const QString& database);

// Writes the site's Tervala.ini: the connection string, the server key and
// the library, help and log paths, each in a form the program reads back to
// its folder: the help and log folders in drive form (with a drive table that
// maps the site's folder, a copy of the site points into itself), the library
// folder libPath in drive form or, when empty, the site's own Lib folder
// relative to Tervala.Cfg. Exception when no drive of the drive table holds
// a folder.
void WriteSiteConfiguration(const SiteFolder& site, const QString& serverKey,
                            const QString& libPath);

// Creates a site in a new or empty folder: the folders Tervala.Cfg, Data,
// Help, Log and Lib, the databases of the site, the site's CfgServer row, one
// ConnectLib row per program name (UseInitial 0, its own Initial Catalog, help
// and log file in drive form), Tervala.ini (WriteSiteConfiguration) and
// beside it the spell checker's switch American.adm.
// libPath is the folder of the site's libraries, empty for its own Lib folder.
// Returns the server key. EDatabaseError or Exception on failure.
QString CreateSite(const QString& folder, const QString& libPath,
                   SiteKind kind = SiteKind::Desktop);

}  // namespace server
