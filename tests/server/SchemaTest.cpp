#include "platform/core/Exceptions.h"
#include "platform/db/SiteCatalogue.h"
#include "server/SiteSchema.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

using test::TestSite;

TEST(Schema, TableNamesAreUniqueAcrossTheDatabasesOfADesktopSite) {
    const TestSite site;
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    QSet<QString> names;
    QSet<QString> databases;
    for (const db::TableInfo& table : cfg->Catalogue().Tables()) {
        EXPECT_FALSE(names.contains(table.name.toUpper())) << table.name.toStdString();
        names.insert(table.name.toUpper());
        databases.insert(table.database.toUpper());
    }
    for (const QString& database : server::SchemaDatabases())
        EXPECT_TRUE(databases.contains(database.toUpper())) << database.toStdString();
    EXPECT_FALSE(databases.contains(QStringLiteral("MOBILE")));
}

}  // namespace
