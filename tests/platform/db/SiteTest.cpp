/*
 * Tests the site file: how a connection string leads to it, when opening is refused, and what the
 * catalogue, attached files, full-text indexes and column types give. Each test builds its own
 * TempSite, sets it up through CreateTable or a SiteFile and then works through a Connection.
 * OpenError turns a refusal into its message, so refusals can be compared as text. What the
 * machine may not offer, such as drive letters, a network file system or a user without write
 * rights, comes from overrides that end with their scope or from a child process.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/SiteFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

namespace {

using test::TempSite;

// Returns the message of the refusal, or an empty string when the open succeeds. The connection is
// a local, so a successful open is closed again on return.
QString OpenError(const QString& connectionString, const QString& configFolder) {
    try {
        db::Connection connection;
        connection.Open(connectionString, configFolder);
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return {};
}

// Opens a site's OFFENSE database as an unprivileged user when run as root,
// and says what happened.
int OpenAsUser(const QStringList& arguments) {
    // Root may write to a folder whatever its permission bits say, so the process gives root up
    // first. The group goes before the user: once the user is no longer root, setgid would be
    // refused. Exit code 3 marks a failed change, which the test notices through Wait().
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
    try {
        // The connection is dropped at once; all that counts is whether opening it threw.
        test::SitePaths(arguments.at(0)).Connect(QStringLiteral("OFFENSE"));
        test::SendLine(QStringLiteral("opened"));
    } catch (const EDatabaseError& e) {
        test::SendLine(e.Message());
    }
    return 0;
}
const test::ChildRoutineRegistrar openAsUser("open-as-user", OpenAsUser);

// Makes every path report one file system type and puts the previous probe back at the end of the
// scope, so that later tests are not affected.
class ScopedFileSystemType {
public:
    // The lambda captures the type by value, because the probe is called long after the argument
    // may be gone.
    explicit ScopedFileSystemType(const QString& type)
        : previous_(db::SetFileSystemTypeProbe([type](const QString&) { return type; })) {}
    ~ScopedFileSystemType() { db::SetFileSystemTypeProbe(previous_); }

private:
    db::FileSystemTypeProbe previous_;
};

}  // namespace

TEST(SiteTest, AnEmptySiteHoldsEveryDatabaseInOneWalFile) {
    TempSite site;
    // Opens each standard database by name on the fresh site; each connection has to report the
    // name it was asked for.
    for (const QString& database : db::StandardDatabases())
        EXPECT_EQ(site.Connect(database)->Database(), database);

    // Reads the mode with SQLite itself and not through the engine. WAL is stored in the file, so
    // a separate read-only connection sees what was set when the site was made.
    sqlite3* raw = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(site.SiteFile().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    // Finalized before the close, since sqlite3_close refuses while a statement is still open, and
    // after the compare, since the column's text belongs to the statement.
    sqlite3_finalize(stmt);
    sqlite3_close(raw);

    // Create is for new files only: on an existing site it throws and does not start over.
    EXPECT_THROW(db::SiteFile::Create(site.SiteFile()), EDatabaseError);
    try {
        site.Connect(QStringLiteral("NOSUCHDB"));
        FAIL() << "an unknown database opened";
    } catch (const EDatabaseError& e) {
        // 4060 is SQL Server's number for a database that cannot be opened.
        EXPECT_EQ(e.ErrorNumber(), 4060);
        EXPECT_TRUE(e.Message().contains(QLatin1String("NOSUCHDB")));
    }
}

TEST(SiteTest, APathOfThisMachineStaysOneWhenCIsMappedElsewhere) {
    TempSite site;
    // Maps C: to the site's own root. If the absolute path below were taken as a path on C:, the
    // root would be put in front of it a second time and no file would be found.
    const test::ScopedDriveTable drives(QStringLiteral("C: fixed ") + site.Root());
    db::Connection connection;
    EXPECT_NO_THROW(connection.Open(QStringLiteral("Provider=SQLite;Data Source=") + site.Root() +
                                    QStringLiteral("/Data/Tervala.db;Initial Catalog=RMS")));
}

TEST(SiteTest, ConnectionStringsNameTheSiteFile) {
    TempSite site;
    // C: is the root of the machine and S: the site, so S:\Data\Tervala.db is the site file while
    // the same path on C: is not.
    const test::ScopedDriveTable drives(QStringLiteral("C: fixed /; S: fixed ") + site.Root());
    // With the root as current folder, a path without a drive cannot reach the site by way of the
    // folder the tests were started in.
    const test::ScopedCurrentDir elsewhere(QDir::rootPath());
    // A connection string, the config folder it is opened with and the expected outcome. The
    // second case writes keys, provider, path and database in other letter cases and must still
    // open. The third gives a path without a drive, which takes S: from the config folder; taken
    // from C: it would miss the site.
    struct Case {
        QString connectionString;
        QString configFolder;
        QString error;  // a part of the message; empty when it opens
    } cases[] = {
        {site.ConnectionString(QStringLiteral("OFFENSE")), site.ConfigFolder(), {}},
        {QStringLiteral("provider=sqlite;data source=s:\\data\\TERVALA.DB;initial catalog=Offense"),
         {},
         {}},
        {QStringLiteral("Provider=SQLite;Data Source=\\Data\\Tervala.db;Initial Catalog=RMS"),
         QStringLiteral("S:\\Tervala.Cfg\\"),
         {}},
        {QStringLiteral("Provider=SQLOLEDB.1;Data Source=S:\\Data\\Tervala.db;Initial Catalog=RMS"),
         {},
         QStringLiteral("SQLOLEDB.1")},
        {QStringLiteral("Data Source=S:\\Data\\Tervala.db;Initial Catalog=RMS"),
         {},
         QStringLiteral("provider ''")},
        {QStringLiteral("Provider=SQLite;Data Source=S:\\Data\\Missing.db;Initial Catalog=RMS"),
         {},
         QStringLiteral("does not exist")},
        {QStringLiteral("Provider=SQLite;Initial Catalog=RMS"),
         {},
         QStringLiteral("no Data Source")},
        // An overlay replaced the first Data Source; the second would have won.
        {QStringLiteral("Provider=SQLite;Data Source=S:\\Data\\Tervala.db;Initial Catalog=RMS;"
                        "data source=S:\\Data\\Missing.db"),
         {},
         QStringLiteral("names the key 'data source' more than once")},
        {QStringLiteral("Provider=SQLite;Data Source=S:\\Data\\Tervala.db;Initial Catalog=RMS;"
                        "User ID=x;Initial Catalog=OFFENSE"),
         {},
         QStringLiteral("names the key 'Initial Catalog' more than once")},
    };
    // Twice: a string is parsed once, and a refused one is refused again.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.connectionString.toStdString());
            // Each call uses a new Connection, so nothing but what is kept outside the connection
            // can carry over from the first round to the second.
            const QString error = OpenError(c.connectionString, c.configFolder);
            if (c.error.isEmpty())
                EXPECT_EQ(error, QString());
            else
                EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        }
}

TEST(SiteTest, RefusesASiteOnANetworkFileSystem) {
    TempSite site;
    // From here on every path counts as nfs, so even a site on a local disk has to be refused.
    const ScopedFileSystemType nfs(QStringLiteral("nfs"));
    const QString error =
        OpenError(site.ConnectionString(QStringLiteral("OFFENSE")), site.ConfigFolder());
    // The message has to name the folder that holds the site file, and the type that was found
    // there.
    EXPECT_TRUE(error.contains(site.Root() + QStringLiteral("/Data"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("network file system (nfs)"))) << error.toStdString();
}

TEST(SiteTest, RefusesASiteFolderThatCannotBeWritten) {
    TempSite site;
    const QString data = site.Root() + QStringLiteral("/Data");
    // Others may read and enter the root folder, so that the child can reach the site after it has
    // given up root.
    QFile::setPermissions(site.Root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);
    // Write permission is taken from the owner too. When the tests do not run as root, the child
    // is the owner itself and would otherwise be able to write.
    QFile::setPermissions(data,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    test::ChildProcess child(QStringLiteral("open-as-user"), {site.Root()});
    const QString answer = child.ReadLine();
    // Rules out exit code 3, with which the child would have stopped before it tried to open the
    // site.
    EXPECT_EQ(child.Wait(), 0);
    // Given back only after the child has ended, so that it met a read-only folder throughout.
    // Without it the owner could not remove files from the folder.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(answer, QStringLiteral("The site folder %1 is not writable.").arg(data));
}

TEST(SiteTest, TheCatalogueKnowsOwnersTypesAndIndexes) {
    TempSite site;
    site.CreateTable(
        QStringLiteral("OFFENSE"), QStringLiteral("Off_Per"),
        QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, LastName VARCHAR(30), "
                       "BirthDate DateTime, Juvenile BIT, Age INT"));
    // The connection is on RMS while the table is in OFFENSE, so what follows shows that the
    // catalogue covers the whole site.
    const auto connection = site.Connect(QStringLiteral("RMS"));
    const db::SiteCatalogue& catalogue = connection->Catalogue();
    const quint64 version = catalogue.Version();
    {
        // The changes go through a separate SiteFile that is gone at the end of the block, so the
        // connection has to learn of them from the file and not from its own statements.
        db::SiteFile file = db::SiteFile::Open(site.SiteFile());
        file.Execute(
            QStringLiteral("CREATE INDEX IX_Off_Per_Name ON Off_Per (LastName, BirthDate DESC)"));
        file.CreateFullTextIndex(QStringLiteral("Off_Per"), {QStringLiteral("LastName")});
        file.CreateView(QStringLiteral("ARREST"), QStringLiteral("vwtv_Arr_Per"),
                        QStringLiteral("SELECT UniqueKey, BirthDate FROM Off_Per"));
    }
    // A query comes between the change and the check, which gives the connection its occasion to
    // see that the schema has changed. The reference taken above stays in use, so the catalogue is
    // renewed in place.
    connection->Query(QStringLiteral("SELECT COUNT(*) AS N FROM Off_Per"));
    EXPECT_NE(catalogue.Version(), version);

    // A bare name, a database with the owner left out, and a full name in other letter case all
    // lead to one entry, which keeps the spelling of its CREATE TABLE.
    for (const char* name : {"Off_Per", "Offense..Off_Per", "OFFENSE.dbo.[off_per]"}) {
        const auto table = catalogue.FindTable(QString::fromLatin1(name));
        ASSERT_TRUE(table) << name;
        EXPECT_EQ(table->name, QStringLiteral("Off_Per"));
        EXPECT_EQ(table->database, QStringLiteral("OFFENSE"));
        EXPECT_FALSE(table->isView);
        ASSERT_EQ(table->columns.size(), 5u);
        EXPECT_EQ(table->columns[0].declaredType, QStringLiteral("VARCHAR(22)"));
        // Columns keep their declared order, so 2 is BirthDate, 3 is Juvenile and 4 is Age.
        EXPECT_EQ(table->columns[2].type, db::ValueType::DateTime);
        EXPECT_EQ(table->columns[3].type, db::ValueType::Boolean);
        EXPECT_EQ(table->columns[4].type, db::ValueType::Int32);
    }
    EXPECT_FALSE(catalogue.FindTable(QStringLiteral("NoSuchTable")));
    // The table behind the full-text index is not found as a table of the site; its name comes
    // only from FullTextIndexes, below.
    EXPECT_FALSE(catalogue.FindTable(QStringLiteral("Off_Per_FTS")));
    // Not made in this test, so it is a table that a new site has from the start.
    EXPECT_EQ(catalogue.FindTable(QStringLiteral("ConnectLib"))->database, QStringLiteral("CFG"));
    const auto view = catalogue.FindTable(QStringLiteral("Arrest.dbo.vwtv_Arr_Per"));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isView);
    EXPECT_EQ(view->database, QStringLiteral("ARREST"));
    ASSERT_EQ(view->columns.size(), 2u);
    // The view declares no types; BirthDate gets its type from the column it selects.
    EXPECT_EQ(view->columns[1].type, db::ValueType::DateTime);
    // The three are Off_Per, the view and ConnectLib. The full-text table is not among them.
    EXPECT_EQ(catalogue.Tables().size(), 3u);
    EXPECT_TRUE(catalogue.Databases().contains(QStringLiteral("EMPMAST")));

    // Without this flag the test would pass if the index were missing, since none of the checks in
    // the loop would run.
    bool found = false;
    for (const db::IndexInfo& index : catalogue.Indexes()) {
        if (index.name != QLatin1String("IX_Off_Per_Name")) continue;
        found = true;
        EXPECT_EQ(index.table, QStringLiteral("Off_Per"));
        ASSERT_EQ(index.columns.size(), 2u);
        EXPECT_EQ(index.columns[0].name, QStringLiteral("LastName"));
        EXPECT_FALSE(index.columns[0].descending);
        EXPECT_EQ(index.columns[1].name, QStringLiteral("BirthDate"));
        EXPECT_TRUE(index.columns[1].descending);
    }
    EXPECT_TRUE(found);

    const auto fullText = catalogue.FullTextIndexes();
    ASSERT_EQ(fullText.size(), 1u);
    EXPECT_EQ(fullText[0].table, QStringLiteral("Off_Per"));
    EXPECT_EQ(fullText[0].columns, QStringList{QStringLiteral("LastName")});
    EXPECT_EQ(fullText[0].ftsTable, QStringLiteral("Off_Per_FTS"));

    // A table name is unique across the site's databases.
    EXPECT_THROW(
        site.CreateTable(QStringLiteral("RMS"), QStringLiteral("OFF_PER"), QStringLiteral("X INT")),
        EDatabaseError);
}

TEST(SiteTest, ADatabaseInAFileOfItsOwnIsAttachedUnderItsName) {
    TempSite site;
    // Both files hold a table Searches, each indexed in its own way.
    site.CreateTable(QStringLiteral("EMPMAST"), QStringLiteral("Searches"),
                     QStringLiteral("Name VARCHAR(10)"));
    {
        // The second file has its tables under the database CFG. The name MOBILE comes only from
        // the AddDatabase call in the main file, and it is the one the catalogue has to report.
        db::SiteFile mobile = db::SiteFile::Create(site.Root() + QStringLiteral("/Data/Mobile.db"));
        mobile.CreateTable(QStringLiteral("CFG"), QStringLiteral("MobileUnits"),
                           QStringLiteral("Unit VARCHAR(10)"));
        mobile.Execute(QStringLiteral("INSERT INTO MobileUnits (Unit) VALUES ('M1')"));
        mobile.CreateTable(QStringLiteral("CFG"), QStringLiteral("Searches"),
                           QStringLiteral("Name VARCHAR(10), PerNo VARCHAR(15)"));
        // The two indexes have one name but differ in columns, direction and uniqueness, so a
        // mix-up between the files shows in the result.
        mobile.Execute(QStringLiteral("CREATE INDEX Searches_Key ON Searches (PerNo, Name DESC)"));
        db::SiteFile main = db::SiteFile::Open(site.SiteFile());
        main.Execute(QStringLiteral("CREATE UNIQUE INDEX Searches_Key ON Searches (Name)"));
        // The file is named without a folder and lies beside the site file in Data.
        main.AddDatabase(QStringLiteral("MOBILE"), QStringLiteral("Mobile.db"));
    }
    const auto connection = site.Connect(QStringLiteral("MOBILE"));
    EXPECT_EQ(connection->Query(QStringLiteral("SELECT Unit FROM MobileUnits"))->Value(0, 0),
              QStringLiteral("M1"));
    const auto table = connection->Catalogue().FindTable(QStringLiteral("Mobile.dbo.MobileUnits"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->database, QStringLiteral("MOBILE"));
    EXPECT_EQ(table->attachedAs, QStringLiteral("MOBILE"));
    EXPECT_EQ(table->columns.at(0).declaredType, QStringLiteral("VARCHAR(10)"));

    // Each database's Searches has its own index, asked for by table or in all.
    const auto keyColumns = [](const std::vector<db::IndexInfo>& indexes, const QString& database) {
        QStringList columns;
        for (const db::IndexInfo& index : indexes)
            if (index.name == u"Searches_Key" && index.database == database)
                for (const db::IndexColumn& column : index.columns)
                    columns << column.name + QLatin1String(column.descending ? "-" : "+") +
                                   QLatin1String(index.unique ? "u" : "");
        return columns;
    };
    const db::SiteCatalogue& catalogue = connection->Catalogue();
    const QStringList mobileKey = {QStringLiteral("PerNo+"), QStringLiteral("Name-")};
    const QStringList siteKey = {QStringLiteral("Name+u")};
    // Asked for by table alone on a connection to MOBILE, the answer has to include that
    // database's own index. The next call names EMPMAST to get the other one.
    EXPECT_EQ(keyColumns(catalogue.Indexes(QStringLiteral("Searches")), "MOBILE"), mobileKey);
    EXPECT_EQ(keyColumns(catalogue.Indexes(QStringLiteral("Searches"), QStringLiteral("EMPMAST")),
                         "EMPMAST"),
              siteKey);
    // The list without a table has to hold both indexes, each marked with its own database.
    EXPECT_EQ(keyColumns(catalogue.Indexes(), "MOBILE"), mobileKey);
    EXPECT_EQ(keyColumns(catalogue.Indexes(), "EMPMAST"), siteKey);
}

TEST(SiteTest, AFullTextIndexFollowsItsTable) {
    TempSite site;
    site.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Narratives"),
                     QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, Body TEXT"));
    // Made while the table is still empty, so the rows below can be found only if later writes are
    // carried into the index.
    db::SiteFile::Open(site.SiteFile())
        .CreateFullTextIndex(QStringLiteral("Narratives"), {QStringLiteral("Body")});
    const auto connection = site.Connect(QStringLiteral("OFFENSE"));
    connection->Execute(
        QStringLiteral("INSERT INTO Narratives (UniqueKey, Body) VALUES ('a', 'red car seen')"));
    connection->Execute(
        QStringLiteral("INSERT INTO Narratives (UniqueKey, Body) VALUES ('b', 'blue truck')"));
    // Gives row b the word it did not have, while row a, which had it, is deleted next. The search
    // then has to find b alone: two rows would mean that the delete was missed, none that the
    // update was.
    connection->Execute(
        QStringLiteral("UPDATE Narratives SET Body = 'green car' WHERE UniqueKey = 'b'"));
    connection->Execute(QStringLiteral("DELETE FROM Narratives WHERE UniqueKey = 'a'"));
    const auto result = connection->Query(
        QStringLiteral("SELECT UniqueKey FROM Narratives WHERE CONTAINS(Body, 'car')"));
    ASSERT_EQ(result->RowCount(), 1);
    EXPECT_EQ(result->Value(0, 0), QStringLiteral("b"));
}

TEST(SiteTest, ColumnsKeepTheirServerTypesAndCompareWithoutLetterCase) {
    TempSite site;
    // UNIQUE (Code, Size) is a constraint and not a column, and COLLATE is not part of a type, so
    // neither may show up in the list of declared types below.
    site.CreateTable(
        QStringLiteral("OFFENSE"), QStringLiteral("Attachments"),
        QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, Attachment VARBINARY(MAX), "
                       "Notes nvarchar(max), Code CHAR(4) COLLATE NOCASE, Size INT, "
                       "UNIQUE (Code, Size)"));
    const auto connection = site.Connect(QStringLiteral("OFFENSE"));
    const auto table = connection->Catalogue().FindTable(QStringLiteral("Attachments"));
    ASSERT_TRUE(table);
    QStringList declared;
    for (const auto& column : table->columns)
        declared << column.declaredType;
    // Types come back with their lengths and in their own letter case, except that the MAX of
    // VARBINARY is given as max.
    EXPECT_EQ(declared,
              (QStringList{"VARCHAR(22)", "VARBINARY(max)", "nvarchar(max)", "CHAR(4)", "INT"}));

    connection->Execute(
        QStringLiteral("INSERT INTO Attachments (UniqueKey, Attachment, Code, Size) "
                       "VALUES ('ABC', CONVERT(varbinary(max), 'x'), 'a', 1)"));
    // The key was stored as 'ABC' and is asked for as 'abc' with two spaces behind it: neither
    // letter case nor trailing spaces count in a comparison.
    EXPECT_EQ(
        connection->Query(QStringLiteral("SELECT Size FROM Attachments WHERE UniqueKey = 'abc  '"))
            ->RowCount(),
        1);
    // Asks for the column's length through the server's own catalogue view. SQL Server reports -1
    // as max_length for a (max) type, and the engine has to give the same.
    const auto maxLength =
        connection->Query(QStringLiteral("SELECT c.max_length FROM sys.columns c WHERE c.object_id "
                                         "= OBJECT_ID('Attachments') AND c.name = 'Attachment'"));
    ASSERT_EQ(maxLength->RowCount(), 1);
    EXPECT_EQ(maxLength->Value(0, 0).toInt(), -1);
}
