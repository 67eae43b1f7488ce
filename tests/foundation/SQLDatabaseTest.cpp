/*
 * Checks how a program name is turned into connection settings through the ConnectLib table of a
 * site, and how a database object uses the result. Each fixture test gets a temporary site, writes
 * rows to its table, and asks a configuration object directly or through a database that holds a
 * pointer to it. The recurring rule is that lookups are fresh: a change to the row, the drive
 * table or the ini file shows in the next answer. The last parts cover the provider option and the
 * binding of SQL parameters.
 */
#include "foundation/TvSQLDatabase.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Another workstation points a program at another database: arguments are
// the site's root, the program and the database.
int PointProgramAt(const QStringList& arguments) {
    test::SitePaths(arguments[0])
        .Connect(QStringLiteral("CFG"))
        ->Execute(QStringLiteral("UPDATE ConnectLib SET ConnString = :ConnString WHERE ProgramID "
                                 "= :ProgramID"),
                  {{QStringLiteral("ConnString"), test::SitePaths::ConnectionString(arguments[2])},
                   {QStringLiteral("ProgramID"), arguments[1]}});
    return 0;
}
// Registers the routine under the name that RunChild is given below; the two strings must stay the
// same.
const test::ChildRoutineRegistrar pointRegistered("PointProgramAt", &PointProgramAt);

// A site whose program file lies in Tervala.App beside Tervala.Cfg, so that
// the site-file search finds its Tervala.ini.
class SiteTest : public ::testing::Test {
protected:
    SiteTest() : program_(site_.Root() + QStringLiteral("/Tervala.App/offense")) {}

    // Must stay ahead of program_, whose path is built from this site's root.
    test::TempSite site_;
    test::ScopedProgramFile program_;
};

}  // namespace

// A row with the flag set to true uses the site's own connection string, help path and log path,
// and its stored texts are passed over, hence "ignored". With false the row's own values are
// returned, even where they are empty.
TEST_F(SiteTest, ConnectLibLookups) {
    site_.SetConnectLib(QStringLiteral("OFFENSE"), QStringLiteral("ignored"), true,
                        QStringLiteral("ignored"), QStringLiteral("ignored"));
    site_.SetConnectLib(QStringLiteral("RMS"),
                        test::SitePaths::ConnectionString(QStringLiteral("RMS")), false,
                        QStringLiteral("C:\\Help\\Rms.chm"), QString());
    site_.SetConnectLib(QStringLiteral("PAWN"), QString());
    TTvConfigInfo config;
    config.SetOverrideSettings(true);
    // The overlay is set while the override is on, and the expected strings show that it still
    // applies after the switch back. It is added only to a string that was found: PAWN yields an
    // empty text, not a lone ";Journal=WAL".
    config.SetConnectionStringOverlay(QStringLiteral("Journal=WAL"));
    config.SetOverrideSettings(false);
    const QString site = test::SitePaths::ConnectionString(QStringLiteral("CFG"));

    const struct {
        const char* program;
        QString connectString;
        QString helpPath;
        QString logPath;
    } rows[] = {
        {"Cfg",
         test::SitePaths::ConnectionString(QStringLiteral("CFG")) + QStringLiteral(";Journal=WAL"),
         {},
         {}},
        {"OFFENSE", site + QStringLiteral(";Journal=WAL"), config.HelpFilePath(),
         config.LogFilePath()},
        {"RMS",
         test::SitePaths::ConnectionString(QStringLiteral("RMS")) + QStringLiteral(";Journal=WAL"),
         QStringLiteral("C:\\Help\\Rms.chm"),
         {}},
        {"PAWN", {}, {}, {}},      // an empty column
        {"NOSUCHDB", {}, {}, {}},  // no row
        {"", {}, {}, {}},          // no program
    };
    for (const auto& row : rows) {
        const QString program = QLatin1String(row.program);
        EXPECT_EQ(config.GetConnectString(program), row.connectString) << row.program;
        EXPECT_EQ(config.GetHelpPath(program), row.helpPath) << row.program;
        EXPECT_EQ(config.GetLogPath(program), row.logPath) << row.program;
    }
    QStringList programs{QStringLiteral("stale")};
    config.GetProgramList(programs);
    QStringList sorted = programs;
    sorted.sort(Qt::CaseInsensitive);
    // Compared with a copy sorted without regard to case, so the list must arrive in that order.
    EXPECT_EQ(programs, sorted);
    EXPECT_TRUE(programs.contains(QStringLiteral("OFFENSE")));
    EXPECT_EQ(config.TvVersion(), QStringLiteral("2.1"));
}

TEST_F(SiteTest, ConnectReadsConnectLibEveryTime) {
    TTvConfigInfo config;
    TTvSQLDatabase database;
    database.SetTvConfigInfo(&config);
    // The name differs in case from the OFFENSE row and must still find it.
    database.SetProgramName(QStringLiteral("Offense"));
    database.Connect();
    EXPECT_EQ(database.Database(), QStringLiteral("OFFENSE"));
    database.Disconnect();

    // Only the table changes here. The database object keeps its name and configuration, so the
    // new target can come only from Connect reading the row again.
    site_.SetConnectLib(QStringLiteral("OFFENSE"),
                        test::SitePaths::ConnectionString(QStringLiteral("RMS")));
    database.Connect();  // the change counts at the next connect
    EXPECT_EQ(database.Database(), QStringLiteral("RMS"));
    database.Disconnect();

    database.SetProgramName(QStringLiteral("NOSUCHDB"));
    try {
        database.Connect();
        FAIL() << "connected without connection settings";
    } catch (const EDatabaseError& e) {
        // The message has to name the program, which tells the user whose settings are absent.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("NOSUCHDB")));
    }
    EXPECT_FALSE(database.Connected());
}

// The change is made by another process, so this one cannot learn of it from its own writes.
// Asking the same object before and after shows that it does not answer from an earlier lookup.
TEST_F(SiteTest, EveryConfigurationLooksUpWhatAnotherProcessLastCommitted) {
    const QString own = test::SitePaths::ConnectionString(QStringLiteral("OFFENSE"));
    const QString rms = test::SitePaths::ConnectionString(QStringLiteral("RMS"));
    // Returns nothing because ASSERT_EQ needs a void function; a failure leaves the lambda, not
    // the test.
    const auto pointOffenseAt = [&](const char* database) {
        const test::ChildResult child =
            test::RunChild(QStringLiteral("PointProgramAt"),
                           {site_.Root(), QStringLiteral("OFFENSE"), QLatin1String(database)});
        ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    };
    TTvConfigInfo first;
    EXPECT_EQ(first.GetConnectString(QStringLiteral("OFFENSE")), own);
    pointOffenseAt("RMS");
    EXPECT_EQ(first.GetConnectString(QStringLiteral("OFFENSE")), rms);
    TTvConfigInfo second;
    EXPECT_EQ(second.GetConnectString(QStringLiteral("offense")), rms);
    pointOffenseAt("OFFENSE");
    EXPECT_EQ(second.GetConnectString(QStringLiteral("OFFENSE")), own);
    // The older object is asked again after the second change, since it last saw RMS and must not
    // hold on to that.
    EXPECT_EQ(first.GetConnectString(QStringLiteral("OFFENSE")), own);
    EXPECT_TRUE(first.GetConnectString(QStringLiteral("NOSUCHDB")).isEmpty());
}

// The connection string stays the same throughout; only the folder that S: stands for changes.
// Returning to the first site at the end shows that the answer from the second is not kept.
TEST_F(SiteTest, LookupsFollowTheDriveTableToTheSiteItNamesNow) {
    test::TempSite other;
    other.SetConnectLib(QStringLiteral("OFFENSE"),
                        test::SitePaths::ConnectionString(QStringLiteral("RMS")));
    TTvConfigInfo config;
    config.SetOverrideSettings(true);
    config.SetConnectionString(
        QStringLiteral("Provider=SQLite;Data Source=S:\\Data\\Tervala.db;Initial Catalog=CFG"));
    const QString own = test::SitePaths::ConnectionString(QStringLiteral("OFFENSE"));
    const QString rms = test::SitePaths::ConnectionString(QStringLiteral("RMS"));
    // Only the first element spells out the pair, as its type fixes that of the braced ones after
    // it.
    for (const auto& [root, expected] : {std::pair{site_.Root(), own}, {other.Root(), rms},
                                         {site_.Root(), own}}) {
        // Lives for one pass of the loop, so each mapping is gone before the next is set up.
        const test::ScopedDriveTable drives(QStringLiteral("S: fixed ") + root);
        EXPECT_EQ(config.GetConnectString(QStringLiteral("OFFENSE")), expected);
    }
}

TEST_F(SiteTest, LookupsFollowTheConfigurationToAnotherSite) {
    // The same relative connection string names the other site's file.
    test::TempSite other;
    other.SetConnectLib(QStringLiteral("OFFENSE"),
                        test::SitePaths::ConnectionString(QStringLiteral("RMS")));
    TTvConfigInfo config;
    const QString own = test::SitePaths::ConnectionString(QStringLiteral("OFFENSE"));
    EXPECT_EQ(config.GetConnectString(QStringLiteral("OFFENSE")), own);
    config.SetOverrideIniFileName(true);
    // The file name is joined on directly, so ConfigFolder has to end in a separator.
    config.SetTervalaIni(other.ConfigFolder() + QStringLiteral("Tervala.ini"));
    EXPECT_EQ(config.GetConnectString(QStringLiteral("OFFENSE")),
              test::SitePaths::ConnectionString(QStringLiteral("RMS")));
    config.SetTervalaIni(site_.ConfigFolder() + QStringLiteral("Tervala.ini"));
    EXPECT_EQ(config.GetConnectString(QStringLiteral("OFFENSE")), own);
}

// The rows are one sequence, each starting from the state the previous one left, so their order
// matters. The string is looked up as soon as both name and configuration are present, and is
// cleared when either is taken away by its setter.
TEST_F(SiteTest, SetterRules) {
    const QString offense = test::SitePaths::ConnectionString(QStringLiteral("OFFENSE"));
    // Held by pointer so that the last step can destroy the configuration while the database still
    // refers to it.
    auto config = std::make_unique<TTvConfigInfo>();
    TTvSQLDatabase database;
    using Step = std::function<void()>;
    const struct {
        const char* step;
        Step action;
        QString connectionString;
    } rows[] = {
        {"a name without configuration changes nothing",
         [&] { database.SetProgramName(QStringLiteral("OFFENSE")); }, QString()},
        {"a configuration takes the string at once",
         [&] { database.SetTvConfigInfo(config.get()); }, offense},
        {"clearing the name clears the string", [&] { database.SetProgramName(QString()); },
         QString()},
        {"setting it again takes a fresh one",
         [&] { database.SetProgramName(QStringLiteral("offense")); }, offense},
        {"clearing the configuration clears the string", [&] { database.SetTvConfigInfo(nullptr); },
         QString()},
        {"a configuration again", [&] { database.SetTvConfigInfo(config.get()); }, offense},
        {"a destroyed configuration leaves the string", [&] { config.reset(); }, offense},
    };
    for (const auto& row : rows) {
        row.action();
        EXPECT_EQ(database.ConnectionString(), row.connectionString) << row.step;
    }
    // The database drops its pointer when the configuration is destroyed, unlike the string, which
    // it keeps.
    EXPECT_EQ(database.TvConfigInfo(), nullptr);
    // Without its configuration the relative site file has no folder to be found in.
    EXPECT_THROW(database.Connect(), EDatabaseError);
    // The failed connect must leave the string as it was.
    EXPECT_EQ(database.ConnectionString(), offense);
}

// The text is returned exactly as given, while the kind is worked out from it, so "prSQL" and
// "SQLOLEDB.1" differ as text but share a kind.
TEST(SQLDatabaseOptions, ProviderKeepsTheFormItCameIn) {
    const struct {
        const char* given;
        TProvider kind;
    } rows[] = {{"prSQL", TProvider::prSQL},
                {"SQLOLEDB.1", TProvider::prSQL},
                {"SQLNCLI.1", TProvider::prNativeClient},
                {"prCompact", TProvider::prCompact},
                {"prAuto", TProvider::prAuto}};
    for (const auto& row : rows) {
        TTvSQLDatabaseOptions options;
        options.SetProvider(QLatin1String(row.given));
        EXPECT_EQ(options.Provider(), QLatin1String(row.given));
        EXPECT_EQ(options.ProviderKind(), row.kind) << row.given;
    }
    // New options, untouched by the rows above, to read the defaults.
    TTvSQLDatabaseOptions options;
    EXPECT_EQ(options.Provider(), QStringLiteral("prAuto"));
    EXPECT_EQ(options.DefaultLockTimeout(), -1);
}

// Values are matched by position to the distinct names, in order of first appearance and without
// regard to case. No Connect call is needed before ExecSQL, whose result is the number of rows
// affected.
TEST_F(SiteTest, ExecSqlTakesValuesInTheOrderNamesFirstAppear) {
    site_.CreateTable(QStringLiteral("RMS"), QStringLiteral("Pairs"),
                      QStringLiteral("A VARCHAR(10), B VARCHAR(10), C INT"));
    TTvConfigInfo config;
    TTvSQLDatabase database;
    database.SetTvConfigInfo(&config);
    database.SetProgramName(QStringLiteral("RMS"));
    EXPECT_EQ(
        database.ExecSQL(QStringLiteral("INSERT INTO Pairs (A, B, C) VALUES (:First, :Second, :N)"),
                         {QStringLiteral("x"), QStringLiteral("y"), 1}),
        1);
    // Four markers take two values: N is 1, and Key and KEY are one name with the value y. AND
    // binds tighter than OR, so the row (x, y, 1) matches through B and C, and C becomes 1 + 1 =
    // 2.
    EXPECT_EQ(
        database.ExecSQL(
            QStringLiteral("UPDATE Pairs SET C = :N + 1 WHERE A = :Key OR B = :KEY AND C = :N"),
            {1, QStringLiteral("y")}),
        1);
    const auto rows = database.Connection().Query(QStringLiteral("SELECT C FROM Pairs"));
    EXPECT_EQ(rows->Value(0, 0).toInt(), 2);
}
