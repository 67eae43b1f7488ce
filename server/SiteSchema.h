#pragma once

#include <QString>
#include <QStringList>

namespace server {

// The databases of a desktop site whose schema server/schema holds, in
// creation order. MOBILE, a laptop's database, is not among them: it repeats
// a table name of EMPMAST.
QStringList SchemaDatabases();

// Creates a new site file with the schema of every database of a desktop
// site: tables, indexes, views and the full-text index, in one transaction.
// EDatabaseError when the file exists or a statement fails.
void CreateSiteDatabases(const QString& siteFile);

}  // namespace server
