#include "platform/db/SiteCatalogue.h"
#include "platform/db/Translation.h"
#include "platform/db/tsql/Parser.h"
#include "tests/support/DemoSite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

// The demo's link-view procedures run at every report a case shows, so each
// of their statements finds its rows through an index, whatever the size of
// the site.

namespace {

// SQLite's plan of each statement of each procedure the site defines, as
// "procedure: plan line" lines, planned as for an agency's large tables.
QStringList Plans(const test::DemoSite& site) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(site.SiteFile().toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    db::SiteDialect().ConfigureHandle(handle);
    // Without the statistics of the demo's few rows the planner takes every
    // table to be large.
    EXPECT_EQ(sqlite3_exec(handle, "DELETE FROM sqlite_stat1; ANALYZE sqlite_schema", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(handle);
    const db::SiteCatalogue catalogue(handle, QStringLiteral("OFFENSE"));
    QStringList plans;
    const auto procedures = site.Query(
        QStringLiteral("CFG"), QStringLiteral("SELECT ProcedureName, Body FROM CfgSiteProcedure"));
    for (int row = 0; row < procedures->RowCount(); ++row) {
        const QString name = procedures->Value(row, 0).toString().trimmed();
        for (const QString& statement : db::tsql::SplitBatch(procedures->Value(row, 1).toString())) {
            const QByteArray explain =
                "EXPLAIN QUERY PLAN " +
                db::SiteDialect().Translate(statement, catalogue, {}).steps.back().sql;
            sqlite3_stmt* stmt = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(handle, explain.constData(), -1, &stmt, nullptr), SQLITE_OK)
                << sqlite3_errmsg(handle);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                plans << name + QStringLiteral(": ") +
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(handle);
    return plans;
}

TEST(DemoLinkViews, EveryStatementOfTheViewersProceduresSearchesByIndex) {
    const test::DemoSite site;
    const QStringList plans = Plans(site);
    ASSERT_FALSE(plans.isEmpty());
    for (const QString& line : plans) {
        const bool scan = line.contains(QLatin1String(": SCAN ")) &&
                          !line.endsWith(QLatin1String("SCAN CONSTANT ROW")) &&
                          !line.endsWith(QLatin1String("SCAN CfgLinkViewIcon"));  // a few icons
        EXPECT_FALSE(scan) << line.toStdString();
    }
    // Other reports at the address: by street and house number, not every
    // report of the street.
    EXPECT_EQ(plans.filter(QLatin1String("sptv_LinkViewCaseAddressReports: SEARCH S USING INDEX "))
                  .filter(QLatin1String("(OC_STREET=? AND OC_HOUSENU=?)"))
                  .size(),
              2)
        << plans.join(u'\n').toStdString();
}

}  // namespace
