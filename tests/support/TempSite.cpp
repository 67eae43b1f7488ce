/*
 * Builds a small working site in a temporary folder and opens connections to its databases. The
 * constructor writes the configuration file, creates the site file, then adds and fills ConnectLib
 * through an ordinary connection, so each step relies on the one before. Tests then add their own
 * tables and change ConnectLib rows. All paths derive from one root, which is how another process
 * can reach the same site.
 */
#include "tests/support/TempSite.h"

#include "platform/db/SiteFile.h"
#include "platform/os/Paths.h"

#include <QDir>

namespace test {

namespace {

// Deletes and inserts, so it works whether or not the program has a row yet. Callers wrap it in a
// transaction and commit, which keeps the two statements together.
void ReplaceConnectLib(db::Connection& cfg, const QString& programId, const QString& connString,
                       bool useInitial, const QString& helpFile, const QString& logFile) {
    cfg.Execute(QStringLiteral("DELETE FROM ConnectLib WHERE ProgramID = :ProgramID"),
                {{QStringLiteral("ProgramID"), programId}});
    cfg.Execute(QStringLiteral("INSERT INTO ConnectLib (ProgramID, UseInitial, ConnString, "
                               "HelpFile, LogFile) VALUES (:ProgramID, :UseInitial, "
                               ":ConnString, :HelpFile, :LogFile)"),
                {{QStringLiteral("ProgramID"), programId},
                 {QStringLiteral("UseInitial"), useInitial},
                 {QStringLiteral("ConnString"), connString},
                 {QStringLiteral("HelpFile"), helpFile},
                 {QStringLiteral("LogFile"), logFile}});
}

}  // namespace

QString SitePaths::ConfigFolder() const {
    // The closing backslash lets a file name be appended directly.
    return os::DrivePath(root_ + QStringLiteral("/Tervala.Cfg")) + u'\\';
}

QString SitePaths::ConnectionString(const QString& database) {
    // From Tervala.Cfg, "..\Data" leads up to the root and down into Data, so the string holds for
    // a site in any folder.
    return QStringLiteral("Provider=SQLite;Data Source=..\\Data\\Tervala.db;Initial Catalog=") +
           database;
}

std::unique_ptr<db::Connection> SitePaths::Connect(const QString& database, int lockTimeout) const {
    auto connection = std::make_unique<db::Connection>();
    connection->SetProgramName(database);
    connection->SetLockTimeout(lockTimeout);
    // Name and lock timeout are set before opening; ConfigFolder() is the base for the relative
    // Data Source.
    connection->Open(ConnectionString(database), ConfigFolder());
    return connection;
}

// TempTree is the first base class, so its folder exists before SitePaths takes the path.
TempSite::TempSite() : SitePaths(TempTree::Path()) {
    WriteFile(QStringLiteral("Tervala.Cfg/Tervala.ini"),
              ("[DataProvider]\nConnStr=" + ConnectionString(QStringLiteral("CFG")) +
               "\n[Paths]\nHelpPath=" + Root() + "/Help\nLogPath=" + Root() + "/Log\n")
                  .toUtf8());
    MakeFolder(QStringLiteral("Data"));
    db::SiteFile::Create(SiteFile());
    CreateTable(QStringLiteral("CFG"), QStringLiteral("ConnectLib"),
                QStringLiteral("ProgramID VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                               "UseInitial BIT NOT NULL DEFAULT 0, ConnString VARCHAR(255), "
                               "HelpFile VARCHAR(255), LogFile VARCHAR(255)"));
    const auto cfg = Connect(QStringLiteral("CFG"));
    cfg->StartTransaction();
    // Each standard database gets a row under its own name, pointing into the same site file.
    for (const QString& database : db::StandardDatabases())
        ReplaceConnectLib(*cfg, database, ConnectionString(database), false, {}, {});
    cfg->Commit();
}

void TempSite::CreateTable(const QString& database, const QString& table,
                           const QString& definition) {
    db::SiteFile::Open(SiteFile()).CreateTable(database, table, definition);
}

void TempSite::SetConnectLib(const QString& programId, const QString& connString, bool useInitial,
                             const QString& helpFile, const QString& logFile) {
    const auto cfg = Connect(QStringLiteral("CFG"));
    cfg->StartTransaction();
    ReplaceConnectLib(*cfg, programId, connString, useInitial, helpFile, logFile);
    cfg->Commit();
}

}  // namespace test
