#pragma once

#include "platform/db/Connection.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <memory>

namespace test {

// Where the files of a test site are: Tervala.Cfg/Tervala.ini beside the
// site file Data/Tervala.db. A child process finds a parent's site from its root.
class SitePaths {
public:
    explicit SitePaths(QString root) : root_(std::move(root)) {}

    QString Root() const { return root_; }
    QString SiteFile() const { return root_ + QStringLiteral("/Data/Tervala.db"); }
    QString IniFile() const { return root_ + QStringLiteral("/Tervala.Cfg/Tervala.ini"); }
    // The folder of Tervala.ini in Windows form, as the site configuration gives it.
    QString ConfigFolder() const;
    // The connection string of a database, its Data Source relative to ConfigFolder().
    static QString ConnectionString(const QString& database);
    // An open connection named after its database.
    std::unique_ptr<db::Connection> Connect(const QString& database, int lockTimeout = -1) const;

private:
    QString root_;
};

// A site in a temporary folder: the configuration file, a site file holding
// every database of the system with the tables a test declares, and table
// ConnectLib in CFG with a row for each database.
class TempSite : private TempTree, public SitePaths {
public:
    TempSite();

    // CREATE TABLE table (definition) in a database of the site.
    void CreateTable(const QString& database, const QString& table, const QString& definition);
    // Replaces the ConnectLib row of a program.
    void SetConnectLib(const QString& programId, const QString& connString, bool useInitial = false,
                       const QString& helpFile = QString(), const QString& logFile = QString());
};

}  // namespace test
