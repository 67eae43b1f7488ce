#pragma once

#include <QString>
#include <QStringList>

namespace server {

// A desktop site holds every database in its site file. A mobile site (a
// laptop's) also has MOBILE, which repeats a table name of EMPMAST
// (SavedSearches) and so lives in a file of its own, attached under its name.
enum class SiteKind { Desktop, Mobile };

// The databases of a desktop site whose schema server/schema holds, in
// creation order.
QStringList SchemaDatabases();

// MOBILE's file, beside the site file.
inline const QString MobileFileName = QStringLiteral("Mobile.db");

// Creates a new site file with the schema of every database of the site:
// tables, indexes, views and the full-text index, in one transaction.
// EDatabaseError when the file exists or a statement fails.
void CreateSiteDatabases(const QString& siteFile, SiteKind kind = SiteKind::Desktop);

}  // namespace server
