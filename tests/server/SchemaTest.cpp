/*
 * Checks the schema of a freshly made site from two sides. The structural tests walk the catalogue
 * of a CFG connection, which describes the tables of the site's other databases too, and compare
 * names, indexes and declared types. The others write rows and read them back, to see how text
 * compares, which table a bare name means, what a unique index refuses and how long an edit flag
 * lasts. Each test makes a site of its own, so none builds on rows another wrote. Statements go
 * either through the site with a database name or through a connection that the test keeps, where
 * the session itself matters.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/SiteCatalogue.h"
#include "server/SiteSchema.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QSet>

namespace {

using test::TestSite;

// A statement may name a table without its database, as the OFFENSE connection does with EMPMAST's
// SavedSearches in the next test. Two tables of one name would leave open which of them such a
// statement means.
TEST(Schema, TableNamesAreUniqueAcrossTheDatabasesOfADesktopSite) {
    const TestSite site;
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    QSet<QString> names;
    QSet<QString> databases;
    for (const db::TableInfo& table : cfg->Catalogue().Tables()) {
        // Names are compared in upper case, so two spellings of one name count as a duplicate. The
        // check has to come before the insert, or each name would find itself.
        EXPECT_FALSE(names.contains(table.name.toUpper())) << table.name.toStdString();
        names.insert(table.name.toUpper());
        databases.insert(table.database.toUpper());
    }
    // The set was filled from the tables, so a database of the schema that has no table at all
    // fails here as well.
    for (const QString& database : server::SchemaDatabases())
        EXPECT_TRUE(databases.contains(database.toUpper())) << database.toStdString();
    // MOBILE has a SavedSearches too, which on a desktop site would share its name with EMPMAST's.
    EXPECT_FALSE(databases.contains(QStringLiteral("MOBILE")));
}

// A laptop's site: the MOBILE connection finds MOBILE's SavedSearches while
// EMPMAST's connection finds its own.
TEST(Schema, AMobileSiteKeepsMobileInAFileOfItsOwn) {
    const test::MobileTestSite site;
    // MOBILE's file lies beside the site's main database file, in the same folder.
    EXPECT_TRUE(QFileInfo::exists(
        QFileInfo(site.SiteFile()).absoluteDir().filePath(server::MobileFileName)));
    // The table is named without a database, so the connection alone decides whose SavedSearches
    // takes the row.
    const QString insert = QStringLiteral(
        "INSERT INTO SavedSearches (UniqueKey, ProgramName, PerNo, SearchName) "
        "VALUES (:UniqueKey, 'OFFENSE', '00100', :SearchName)");
    site.Execute(QStringLiteral("EMPMAST"), QString(insert),
                 {{QStringLiteral("UniqueKey"), QStringLiteral("d1")},
                  {QStringLiteral("SearchName"), QStringLiteral("Desktop")}});
    site.Execute(QStringLiteral("MOBILE"), QString(insert),
                 {{QStringLiteral("UniqueKey"), QStringLiteral("m1")},
                  {QStringLiteral("SearchName"), QStringLiteral("Laptop")}});
    const QString read = QStringLiteral("SELECT SearchName FROM SavedSearches");
    // OFFENSE reads the row written through EMPMAST: outside the MOBILE connection the bare name
    // means EMPMAST's table, even on a laptop.
    for (const auto& [database, name] :
         {std::pair{"EMPMAST", "Desktop"}, {"MOBILE", "Laptop"}, {"OFFENSE", "Desktop"}}) {
        SCOPED_TRACE(database);
        const auto rows = site.Query(QLatin1String(database), QString(read));
        // One row also shows that no connection sees both tables at once. The assertion stops the
        // test before a cell of an empty result is read.
        ASSERT_EQ(rows->RowCount(), 1);
        EXPECT_EQ(rows->Value(0, 0), QLatin1String(name));
    }
    // A database named in the statement goes before the connection's own: through EMPMAST the test
    // reaches the row written through MOBILE.
    EXPECT_EQ(site.Value(QStringLiteral("EMPMAST"),
                         QStringLiteral("SELECT SearchName FROM Mobile..SavedSearches")),
              QStringLiteral("Laptop"));
    EXPECT_EQ(site.Query(QStringLiteral("MOBILE"), QStringLiteral("SELECT * FROM CFGMobile"))
                  ->ColumnCount(),
              9);
    // The row is found by 'Mobile' but comes back as it is stored, 'MOBILE': the search ignores
    // letter case, the comparison in this test doesn't.
    EXPECT_EQ(
        site.Value(QStringLiteral("CFG"),
                   QStringLiteral("SELECT ProgramID FROM ConnectLib WHERE ProgramID = 'Mobile'")),
        QStringLiteral("MOBILE"));
}

// The index must cover UniqueKey alone. A unique index over UniqueKey and a second column would
// still let one key stand in several rows, which is why the number of columns is checked along
// with the name.
TEST(Schema, EveryTableHasAUniqueKeyWithAUniqueIndex) {
    const TestSite site;
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    const db::SiteCatalogue& catalogue = cfg->Catalogue();
    for (const db::TableInfo& table : catalogue.Tables()) {
        // A view has no index of its own. RMSEditFlags is the table whose rows belong to a
        // session, tested further down.
        if (table.isView || table.name == u"RMSEditFlags") continue;
        // A table can have several indexes and one that qualifies is enough, so the results are
        // or-ed over all of them.
        bool indexed = false;
        for (const db::IndexInfo& index : catalogue.Indexes(table.name))
            indexed =
                indexed || (index.unique && index.columns.size() == 1 &&
                            index.columns[0].name.compare(u"UniqueKey", Qt::CaseInsensitive) == 0);
        EXPECT_TRUE(indexed) << table.name.toStdString();
    }
}

// The indexes are looked up by name and not by column: an index on the right column under another
// name leaves found false and fails.
TEST(Schema, IndexesThatTheSearchNamesExistUnderTheirNames) {
    struct Case {
        const char* table;
        const char* index;
        // Written in upper case, since the catalogue's column name is upper-cased before it is
        // compared with this one.
        const char* column;
        bool unique;
    };
    // Of these only OFFNO must refuse duplicates. The others must not be unique, so an index that
    // was made unique by a schema change fails just as a missing one does.
    const Case cases[] = {{"Offense", "OFFNO", "OFFENSENO", true},
                          {"Arrest", "ARRESTNO", "ARRESTNO", false},
                          {"CFGAGNCY", "ORG_ABBREV", "ORG_ABBREV", false},
                          {"FSS_AFIS", "FSN", "FSN", false},
                          {"Vehicle", "Vehicle_MVINo", "MVINO", false},
                          {"Vehicle", "Vehicle_RegistrationTag", "REGISTRATIONTAG", false},
                          {"MBI", "MBI_ECSOBID", "ECSOBID", false}};
    const TestSite site;
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        bool found = false;
        for (const db::IndexInfo& index : cfg->Catalogue().Indexes(QLatin1String(c.table))) {
            // Index names are compared with their letter case, unlike the column names below.
            if (index.name != QLatin1String(c.index)) continue;
            found = true;
            EXPECT_EQ(index.unique, c.unique);
            // Guards the access to the first column. A failed assertion leaves the whole test, so
            // the cases after it aren't tried.
            ASSERT_EQ(index.columns.size(), 1u);
            EXPECT_EQ(index.columns[0].name.toUpper(), QLatin1String(c.column));
        }
        EXPECT_TRUE(found);
    }
}

// The whole declaration counts, length included: varchar(3) in place of varchar(2) fails. Only its
// letter case is ignored.
TEST(Schema, ColumnsHaveTheTypesTheirReadersRelyOn) {
    struct Case {
        const char* table;
        const char* column;
        const char* type;
    };
    // The lengths are those the data is laid out for: CALLNO's char(5), for one, holds the
    // right-aligned '  101' of the edit flag test below.
    const Case cases[] = {{"Users", "UserName", "varchar(15)"},
                          {"CaseAttachments", "Attachment", "varbinary(max)"},
                          {"SRR_Attachments", "Attachment", "varbinary(max)"},
                          {"Off_Agencies", "Comment", "varchar(500)"},
                          {"Offense", "EnteredInCIC", "char(1)"},
                          {"Offense", "OFFENSENO", "char(15)"},
                          {"EMPMAST", "CALLNO", "char(5)"},
                          {"vwtv_OffenseDispoCodes", "Code", "char(4)"},
                          {"Off_Nar", "NARRATIVE", "varchar(max)"},
                          {"Off_Veh", "DOORS", "varchar(2)"},
                          {"Off_Veh", "Value", "int"},
                          {"Off_Veh", "DECALEXP", "datetime"},
                          {"Off_Veh", "RECOVERED", "datetime"},
                          {"Off_Veh", "IS_CB", "bit"},
                          {"Off_Veh", "IS_BURN", "bit"},
                          {"Off_Veh", "TheftLocationCode", "int"},
                          {"Off_Veh", "RECVRDCODE", "varchar(2)"},
                          {"Off_Veh", "COLORTOP", "varchar(3)"},
                          {"Vehicle", "Year", "varchar(4)"},
                          {"Vehicle", "VehicleType", "int"},
                          {"Vehicle", "Condition", "int"},
                          {"Vehicle", "Value", "int"},
                          {"VehicleColor", "Color", "varchar(3)"},
                          {"VehicleFeature", "Feature", "int"}};
    const TestSite site;
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const auto table = cfg->Catalogue().FindTable(QLatin1String(c.table));
        ASSERT_TRUE(table);
        // Stays empty when the table has no such column, so a missing column shows up as a wrong
        // type.
        QString type;
        for (const db::ColumnInfo& column : table->columns)
            if (column.name.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
                type = column.declaredType;
        EXPECT_EQ(type.toLower(), QLatin1String(c.type));
    }
}

// Both differences are tried in one comparison: the stored 'fl' has to equal 'FL  ', which differs
// in letter case and has two blanks more.
TEST(Schema, TextComparesWithoutLetterCaseAndTrailingBlanks) {
    const TestSite site;
    site.Execute(QStringLiteral("CFG"),
                 QStringLiteral("INSERT INTO CFGSTATES (UNIQUEKEY, State, Description) "
                                "VALUES ('k1', 'fl', 'Florida')"));
    EXPECT_EQ(site.Value(QStringLiteral("CFG"),
                         QStringLiteral("SELECT Description FROM CFGSTATES WHERE State = 'FL  '")),
              QStringLiteral("Florida"));
}

// Two workstations writing a new shared setting at once: the second insert
// fails instead of leaving two values that reads pick between.
TEST(Schema, ASharedSettingExistsOncePerGroupAndIdentifier) {
    const TestSite site;
    const QString insert = QStringLiteral(
        "INSERT INTO SharedIni (VariableGroup, VariableId, VariableValue, UniqueKey) "
        "VALUES (:VariableGroup, :VariableId, :VariableValue, :UniqueKey)");
    site.Execute(QStringLiteral("CFG"), QString(insert),
                 {{QStringLiteral("VariableGroup"), QStringLiteral("Printing")},
                  {QStringLiteral("VariableId"), QStringLiteral("Copies")},
                  {QStringLiteral("VariableValue"), QStringLiteral("1")},
                  {QStringLiteral("UniqueKey"), QStringLiteral("key1")}});
    try {
        // Group and identifier differ from the first row's in letter case only, while the
        // UniqueKey is new. So it is the pair that must be refused, by an index that ignores
        // letter case.
        site.Execute(QStringLiteral("CFG"), QString(insert),
                     {{QStringLiteral("VariableGroup"), QStringLiteral("PRINTING")},
                      {QStringLiteral("VariableId"), QStringLiteral("copies")},
                      {QStringLiteral("VariableValue"), QStringLiteral("2")},
                      {QStringLiteral("UniqueKey"), QStringLiteral("key2")}});
        FAIL() << "a second value was stored";
    } catch (const EDatabaseError& e) {
        // 2601 is SQL Server's number for a duplicate key in a unique index, which callers written
        // for that server test for.
        EXPECT_EQ(e.ErrorNumber(), 2601);
    }
    // The refused insert must have left the first row in place and added none.
    EXPECT_EQ(site.Value(QStringLiteral("CFG"),
                         QStringLiteral(
                             "SELECT COUNT(*) FROM SharedINI WHERE VariableGroup = 'Printing'"))
                  .toInt(),
              1);
}

// An edit flag belongs to the session that wrote it: others see it at once,
// even inside the writer's open transaction, and it goes with the session.
TEST(Schema, EditFlagsAreOwnedByTheSessionThatWroteThem) {
    const TestSite site;
    // This row gives the flag's owner a name. The query below joins it by PerNo, and finding 'Test
    // User' shows that the join met it.
    site.Execute(QStringLiteral("EMPMAST"),
                 QStringLiteral("INSERT INTO EmpMast (UNIQUEKEY, PERNO, NAME, CALLNO) "
                                "VALUES ('e1', :PerNo, 'Test User', '  101')"),
                 {{QStringLiteral("PerNo"), TestSite::PerNo}});
    // The left join keeps a flag whose PerNo has no employee row. ExcludeFlagKey lets a caller
    // leave out a flag of its own.
    const QString matching = QStringLiteral(
        "SELECT F.UniqueKey, F.RecordType, F.RecordKey, F.UserPerNo, UserFullName = E.[Name], "
        "UserCallNo = E.[CallNo], F.ComputerName, F.ProgramName, F.StartDateTime, F.ExclusiveLock "
        "FROM RMS..RMSEditFlags F (readuncommitted) LEFT JOIN EmpMast..EmpMast E (readuncommitted) "
        "ON E.PerNo = F.UserPerNo WHERE F.RecordType = :RecordType AND F.RecordKey = :RecordKey "
        "AND F.UniqueKey <> :ExcludeFlagKey ORDER BY F.StartDateTime");
    // The null QString has to arrive as an empty text. As an SQL NULL it would make the <>
    // comparison true for no row, and the flag wouldn't be found.
    const db::Parameters record = {{QStringLiteral("RecordType"), QStringLiteral("OFFENSE")},
                                   {QStringLiteral("RecordKey"), QStringLiteral("SO26OFF000001")},
                                   {QStringLiteral("ExcludeFlagKey"), QString()}};
    // The writer is held by a pointer so that the test can end its session while the reader goes
    // on. Its transaction stays open during the reader's query and update.
    auto writer = site.Connect(QStringLiteral("RMS"));
    writer->StartTransaction();
    writer->Execute(
        QStringLiteral("INSERT RMS..RMSEditFlags (UniqueKey, RecordType, RecordKey, UserPerNo, "
                       "ComputerName, ProgramName, StartDateTime, ExclusiveLock) VALUES "
                       "(:UniqueKey, :RecordType, :RecordKey, :UserPerNo, :ComputerName, "
                       ":ProgramName, :StartDateTime, :ExclusiveLock)"),
        {{QStringLiteral("UniqueKey"), QStringLiteral("flag1")},
         {QStringLiteral("RecordType"), QStringLiteral("OFFENSE")},
         {QStringLiteral("RecordKey"), QStringLiteral("SO26OFF000001")},
         {QStringLiteral("UserPerNo"), TestSite::PerNo},
         {QStringLiteral("ComputerName"), QStringLiteral("WS1")},
         {QStringLiteral("ProgramName"), QStringLiteral("Offense")},
         {QStringLiteral("StartDateTime"), QStringLiteral("12/10/2026 8:40:00 AM")},
         {QStringLiteral("ExclusiveLock"), true}});
    const auto reader = site.Connect(QStringLiteral("OFFENSE"));
    // With no time to wait, the reader fails at once if the writer's open transaction blocks its
    // query or its update.
    reader->SetLockTimeout(0);
    const auto flags = reader->Query(matching, db::Parameters(record));
    ASSERT_EQ(flags->RowCount(), 1);
    EXPECT_EQ(flags->Value(0, QStringLiteral("UserFullName")), QStringLiteral("Test User"));
    // The flag holds no write lock: others write while it is held.
    reader->Execute(
        QStringLiteral("UPDATE SharedINI SET VariableValue = '17' WHERE VariableId = 'V'"));
    // The flag is counted again only after the transaction is undone and the session has ended;
    // the reader's own session is the same as before.
    writer->Rollback();
    writer.reset();
    EXPECT_EQ(reader->Query(matching, db::Parameters(record))->RowCount(), 0);
}

// The full-text index follows the narrative: text sealed to "[SEALED]" is no
// longer found by its old words.
TEST(Schema, ContainsSearchesTheNarrativeIndexThroughInsertsUpdatesAndDeletes) {
    const TestSite site;
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    const auto& indexes = offense->Catalogue().FullTextIndexes();
    // Guards the access to the first index, and pins Off_Nar's as the only full-text index.
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].table, QStringLiteral("Off_Nar"));
    EXPECT_EQ(indexes[0].columns, QStringList{QStringLiteral("Narrative")});
    EXPECT_EQ(offense
                  ->Query(QStringLiteral("SELECT COLUMNPROPERTY(OBJECT_ID('Off_Nar'), 'Narrative', "
                                         "'IsFulltextIndexed') AS Indexed"))
                  ->Value(0, 0)
                  .toInt(),
              1);
    // Returns how many narratives match. The words are a CONTAINS condition bound as a parameter:
    // in double quotes they are a phrase whose words must stand side by side, without quotes a
    // single word.
    auto found = [&](const char* words) {
        return offense
            ->Query(
                QStringLiteral("SELECT UNIQUEKEY FROM Off_Nar WHERE CONTAINS(Narrative, :Words)"),
                {{QStringLiteral("Words"), QLatin1String(words)}})
            ->RowCount();
    };
    offense->Execute(
        QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, NARRATIVE) VALUES "
                       "('n1', 'SO26OFF000001', 'The suspect fled in a green pickup')"));
    EXPECT_EQ(found("\"green pickup\""), 1);
    offense->Execute(
        QStringLiteral("UPDATE Off_Nar SET NARRATIVE = '[SEALED]' WHERE UNIQUEKEY = 'n1'"));
    // The update must take the old words out of the index as well as put the new one in, or the
    // sealed text could still be found.
    EXPECT_EQ(found("pickup"), 0);
    // The brackets are no part of the word, so SEALED finds '[SEALED]'.
    EXPECT_EQ(found("SEALED"), 1);
    offense->Execute(QStringLiteral("DELETE FROM Off_Nar WHERE UNIQUEKEY = 'n1'"));
    EXPECT_EQ(found("SEALED"), 0);
}

}  // namespace
