#pragma once

#include <QString>

namespace db {

// The settings of a connection string: "name=value;..." pairs as the site file
// and table ConnectLib give them. Names ignore letter case; Parse raises
// EDatabaseError for a name given twice.
struct ConnectionSettings {
    QString provider;
    QString dataSource;
    QString initialCatalog;

    static ConnectionSettings Parse(const QString& connectionString);
};

}  // namespace db
