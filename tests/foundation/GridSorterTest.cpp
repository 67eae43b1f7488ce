// Ordering by index and by grid titles.
#include "foundation/TvGridSorter.h"
#include "foundation/TvMSSearchQuery.h"
#include "platform/db/SiteFile.h"
#include "platform/db/datasets/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <QHeaderView>

namespace {

// Sets up a table with two indexes and three rows, and a query on it that has no statement yet, so
// that each test can choose its own.
class GridSorterTest : public ::testing::Test {
protected:
    GridSorterTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                          QStringLiteral("OFFENSENO varchar(15), REP_DATE datetime, OC_STREET "
                                         "varchar(30), OC_HOUSENU varchar(10), NARR text"));
        {
            // The block closes the site file again before the connection is opened.
            db::SiteFile file = db::SiteFile::Open(site_.SiteFile());
            file.Execute(QStringLiteral("CREATE INDEX OFFNO ON Reports (OFFENSENO)"));
            file.Execute(QStringLiteral("CREATE INDEX BYDATE ON Reports (REP_DATE, OFFENSENO)"));
        }
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        // The rows go in with B2 first, which no sort below puts first: A1 leads by number, C3 by
        // date, and C3 by street and house number.
        const char* rows[][4] = {{"B2", "2026-01-02", "ELM", "2"},
                                 {"A1", "2026-01-03", "ASH", "9"},
                                 {"C3", "2026-01-01", "ASH", "1"}};
        for (const auto& row : rows)
            connection_->Execute(
                QStringLiteral(
                    "INSERT INTO Reports (OFFENSENO, REP_DATE, OC_STREET, OC_HOUSENU, NARR) "
                    "VALUES (:N, :D, :S, :H, 'text')"),
                {{QStringLiteral("N"), QLatin1String(row[0])},
                 {QStringLiteral("D"), QLatin1String(row[1])},
                 {QStringLiteral("S"), QLatin1String(row[2])},
                 {QStringLiteral("H"), QLatin1String(row[3])}});
        database_ = std::make_unique<db::Database>(*connection_);
        query_.SetConnection(database_.get());
        query_.Loaded();
    }
    // Reads the current row, so it gives the first key only while the query stands on its first
    // row.
    QString FirstKey() const { return query_.FieldByName(QStringLiteral("OFFENSENO")).AsString(); }

    // The database uses the connection and the query uses the database, so they are declared in
    // that order and destroyed in reverse.
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Database> database_;
    TTvMSSearchQuery query_;
};

TEST_F(GridSorterTest, IndexNameOrdersByTheCataloguesColumns) {
    // The table name alone gives the query its statement and its index definitions, the two
    // created above.
    query_.SetTableName(QStringLiteral("Reports"));
    EXPECT_EQ(query_.SQL(),
              (QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM Reports")}));
    ASSERT_EQ(query_.IndexDefs().Count(), 2);
    query_.Open();
    // The query is already open. The new order must take effect without the test opening it again.
    query_.SetIndexName(QStringLiteral("BYDATE"));
    EXPECT_EQ(query_.OrderBy(), QStringLiteral("REP_DATE,OFFENSENO"));
    EXPECT_TRUE(query_.Active());
    EXPECT_EQ(FirstKey(), QStringLiteral("C3"));
    query_.SetIndexName(QStringLiteral("OFFNO"));
    EXPECT_EQ(FirstKey(), QStringLiteral("A1"));

    try {
        // Index names are compared with regard to case, so "offno" does not find OFFNO.
        query_.SetIndexName(QStringLiteral("offno"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("IndexName entered is not in IndexDefs."));
    }
    EXPECT_THROW(query_.SetIndexName(QStringLiteral("NONE")), EDatabaseError);
    // After both refusals the order of the last valid index is still in force.
    EXPECT_EQ(query_.OrderBy(), QStringLiteral("OFFENSENO"));

    TIndexDefs defs;
    // The semicolon between the fields becomes a comma, and DESC is written after each field, not
    // just once at the end. A1 then comes first with the latest date, 2026-01-03.
    defs.Add({QStringLiteral("LATEST"), QStringLiteral("REP_DATE;OFFENSENO"), true, true});
    query_.SetIndexDefs(defs);
    query_.SetIndexName(QStringLiteral("LATEST"));
    EXPECT_EQ(query_.OrderBy(), QStringLiteral("REP_DATE DESC,OFFENSENO DESC"));
    EXPECT_EQ(FirstKey(), QStringLiteral("A1"));
    // An empty name is no error: it takes the order away.
    query_.SetIndexName(QString());
    EXPECT_EQ(query_.OrderBy(), QString());
}

class GridTitleTest : public GridSorterTest {
protected:
    GridTitleTest() {
        query_.SetSQL(QStringLiteral("SELECT * FROM Reports"));
        // The fields as a form declares them: the narrative is a memo.
        for (const auto& [name, type] : {std::pair{"OFFENSENO", db::FieldType::String},
                                         {"REP_DATE", db::FieldType::DateTime},
                                         {"OC_STREET", db::FieldType::String},
                                         {"OC_HOUSENU", db::FieldType::String},
                                         {"NARR", db::FieldType::Memo}})
            query_.AddField(QLatin1String(name), type);
        // A calculated field has no column in the table, so the server could not order by it. The
        // refusals below use it.
        query_.AddField(QStringLiteral("AGE"), db::FieldType::Integer, 0,
                        db::FieldKind::Calculated);
        query_.Open();
        grid_.SetDataSource(&source_);
        sorter_ = std::make_unique<TTvGridSorter>(nullptr, grid_);
    }
    // Emits the grid's own signal, which is how a click on a title reaches the sorter, so no
    // window or mouse is needed.
    void Click(const char* fieldName) { Q_EMIT grid_.TitleButtonClick(QLatin1String(fieldName)); }
    // The arrow is the icon in the header of the column. A field without a column counts as
    // showing none.
    bool ShowsArrow(const char* fieldName) {
        for (int column = 0; column < grid_.Model().columnCount(); ++column)
            if (grid_.Model().headerData(column, Qt::Horizontal, ui::DataSetModel::FieldNameRole) ==
                QLatin1String(fieldName))
                return !grid_.Model()
                            .headerData(column, Qt::Horizontal, Qt::DecorationRole)
                            .value<QIcon>()
                            .isNull();
        return false;
    }

    // The sorter works on the grid, and the grid on the source, so each is declared after the one
    // it uses.
    ui::DataSource source_{nullptr, &query_};
    ui::DBGrid grid_;
    std::unique_ptr<TTvGridSorter> sorter_;
    test::ScriptedDialogs dialogs_;
};

TEST_F(GridTitleTest, ClicksSortAndReverse) {
    EXPECT_TRUE(grid_.TitleButtons());
    struct Step {
        const char* click;
        QString secondary;
        QString orderBy;
        bool descending;
        QString firstKey;
    };
    // A second click on the same title reverses the order, and a third brings it back. Moving to
    // another title starts ascending again. In the last step the secondary field is reversed along
    // with the clicked one, so REP_DATE DESC turns into REP_DATE ASC.
    const Step steps[] = {
        {"OFFENSENO", {}, "OFFENSENO", false, "A1"},
        {"OFFENSENO", {}, "OFFENSENO DESC", true, "C3"},
        {"OFFENSENO", {}, "OFFENSENO", false, "A1"},
        {"REP_DATE", {}, "REP_DATE", false, "C3"},
        {"OFFENSENO", "REP_DATE DESC", "OFFENSENO,REP_DATE DESC", false, "A1"},
        {"OFFENSENO", "REP_DATE DESC", "OFFENSENO DESC,REP_DATE ASC", true, "C3"},
    };
    int afterSorts = 0;
    sorter_->AfterSort = [&](TTvGridSorter&) { ++afterSorts; };
    for (const Step& step : steps) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(QLatin1String(step.click), step.orderBy).toStdString());
        sorter_->SetSecondarySortFields(step.secondary);
        // Leaves the first row, so that record number 1 after the click proves that the query was
        // moved back there.
        query_.Last();
        Click(step.click);
        EXPECT_EQ(sorter_->SortExpression(), step.orderBy);
        EXPECT_EQ(query_.OrderBy(), step.orderBy);
        EXPECT_EQ(sorter_->SortDescending(), step.descending);
        EXPECT_TRUE(query_.Active());
        EXPECT_EQ(query_.RecNo(), 1) << "the reopened query stands on its first row";
        EXPECT_EQ(FirstKey(), step.firstKey);
        EXPECT_TRUE(ShowsArrow(step.click));
        // The other of the two columns must show no arrow, so an earlier one has been removed.
        EXPECT_FALSE(ShowsArrow(
            QStringLiteral("REP_DATE") == QLatin1String(step.click) ? "OFFENSENO" : "REP_DATE"));
    }
    EXPECT_EQ(afterSorts, 6);
}

TEST_F(GridTitleTest, AlternativesAndRefusals) {
    // The text before the equals sign is the label, and the part in square brackets is cut from
    // the fields. The blank before it stays in SortExpression but not in OrderBy. The title
    // ADDRESS finds the entry in spite of its different case.
    sorter_->AltSortDefs() << QStringLiteral("Address=OC_STREET, OC_HOUSENU [Address]");
    Click("ADDRESS");
    EXPECT_EQ(sorter_->SortFieldDisplayLabel(), QStringLiteral("Address"));
    EXPECT_EQ(sorter_->SortExpression(), QStringLiteral("OC_STREET, OC_HOUSENU "));
    EXPECT_EQ(query_.OrderBy(), QStringLiteral("OC_STREET, OC_HOUSENU"));
    // Two rows share the street ASH, and house number 1 puts C3 before A1 with 9.
    EXPECT_EQ(FirstKey(), QStringLiteral("C3"));

    // A memo, an unknown name and a calculated field. Each must lead to the message and leave the
    // address sort as it was.
    for (const char* refused : {"NARR", "NOSUCHFIELD", "AGE"}) {
        SCOPED_TRACE(refused);
        dialogs_.Expect(core::MsgDlgType::Information,
                        QStringLiteral("This column cannot be sorted."));
        Click(refused);
        EXPECT_EQ(query_.OrderBy(), QStringLiteral("OC_STREET, OC_HOUSENU"));
        EXPECT_EQ(sorter_->SortFieldName(), QStringLiteral("ADDRESS"));
    }
    // Called directly, the sorter throws; the message box belongs to the click on a title.
    EXPECT_THROW(sorter_->SetSortOrder(QStringLiteral("NARR"), false), EGridSorterError);
}

TEST_F(GridSorterTest, LongTextColumnsCannotBeSortedWithoutADeclaration) {
    // This test declares no fields, so the sorter has to recognise the four long text types from
    // what the query itself reports.
    site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Notes"),
                      QStringLiteral("OFFENSENO varchar(15), NARR text, WIDE ntext, "
                                     "STATEMENT varchar(max), REMARK nvarchar(max)"));
    query_.SetSQL(QStringLiteral("SELECT * FROM Notes"));
    query_.Open();
    // These objects are local and refer to query_, which belongs to the fixture and therefore
    // outlives them.
    ui::DataSource source(nullptr, &query_);
    ui::DBGrid grid;
    grid.SetDataSource(&source);
    TTvGridSorter sorter(nullptr, grid);
    test::ScriptedDialogs dialogs;
    for (const char* memo : {"NARR", "WIDE", "STATEMENT", "REMARK"}) {
        SCOPED_TRACE(memo);
        dialogs.Expect(core::MsgDlgType::Information,
                       QStringLiteral("This column cannot be sorted."));
        Q_EMIT grid.TitleButtonClick(QLatin1String(memo));
        EXPECT_EQ(query_.OrderBy(), QString());
    }
    // The short varchar column of the same table still sorts, so the refusal depends on the
    // column's type and not on missing declarations.
    Q_EMIT grid.TitleButtonClick(QStringLiteral("OFFENSENO"));
    EXPECT_EQ(query_.OrderBy(), QStringLiteral("OFFENSENO"));
}

}  // namespace
