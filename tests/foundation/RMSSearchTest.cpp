/*
 * Runs search frames against real tables and checks the rows, the page shown, the statement and
 * the dialogs. A test types into the edits and applies the search; the frame's filters turn the
 * text into a condition in the query's statement, and the query's rows are the result. Before that
 * a frame needs its dataset, then its filters, then cleared results, which the fixtures or their
 * Open helper take care of. Saved searches go the other way, from a string back into pages,
 * filters and rows. Refused input is announced through a scripted dialog, and the earlier state
 * has to survive it.
 */
#include "foundation/faRMSSearch.h"
#include "foundation/utRelativeDateRangeFilter.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempSite.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// The search frame offscreen: a small frame with three pages, the middle one
// hidden, over a real result list.

namespace {

class TfraTestSearch : public TfraRMSSearch {
public:
    TfraTestSearch() {
        // Each page gets one edit. pages.size() is read before the page is appended, so the
        // captions are numbered from 1: Offense (&1), Hidden (&2), Person (&3).
        for (const char* name : {"Offense", "Hidden", "Person"}) {
            auto* page = new QWidget;
            auto* edit = new QLineEdit(page);
            edit->setObjectName(QStringLiteral("edt") + QLatin1String(name));
            AddSearchPage(page,
                          QLatin1String(name) + QStringLiteral(" (&%1)").arg(pages.size() + 1));
            pages << page;
            edits << edit;
        }
        // Hiding a tab does not renumber the others, so Person stays at index 2.
        pcSearch->setTabVisible(1, false);
    }
    void CreateFilters(TFilterList& list) override {
        const char* fields[] = {"OFFDESC", "HIDDEN", "OFFENSENO"};
        for (int i = 0; i < 3; ++i) {
            auto* filter = list.Add(std::make_unique<TStringFilter>(fields[i], ""));
            // Lets a typed value match part of a field: THEFT finds both THEFT and THEFT AUTO.
            filter->SetExactMatch(false);
            filter->SetCustomEdit(edits[i]);
            // Ties the filter to its page by the tab's index; a negative index is raised to group
            // 0.
            filter->SetGroupIndex(std::max(TabIndex(pages[i]), 0));
            // Only the first page's filter starts enabled, matching the page shown first, while
            // all three are enabled by default.
            filter->SetEnabled(i == 0);
            filter->SetDefaultEnabled(true);
        }
    }
    // Nothing to do, as the fixture has already given the query its statement.
    void InitializeDataset(db::Query*) override {}
    void ShowPage(int index) { pcSearch->setCurrentIndex(index); }
    int Page() const { return pcSearch->currentIndex(); }
    QString Count() const { return lblResultCount->text(); }

    QList<QWidget*> pages;
    QList<QLineEdit*> edits;
};

// Three offenses, two with numbers starting with 26 and two with THEFT in the description, so that
// each search has a known number of rows.
class RMSSearchTest : public ::testing::Test {
protected:
    RMSSearchTest() {
        // The width is shared by all filters, so a value left by an earlier test could change the
        // summaries checked here.
        TFilter::ResetSummaryTitleWidth();
        site_.CreateTable("OFFENSE", "Offense",
                          "OFFENSENO VARCHAR(17), OFFDESC VARCHAR(50), HIDDEN VARCHAR(5)");
        connection_ = site_.Connect("OFFENSE");
        database_.SetConnection(connection_.get());
        connection_->Execute(
            "INSERT INTO Offense VALUES ('26-1', 'THEFT', NULL), ('26-2', 'THEFT AUTO', NULL), "
            "('27-3', 'BURGLARY', NULL)");
        query_.SetConnection(&database_);
        // The statement is kept as separate lines, with the condition on a line of its own at
        // index 3 for the search to replace.
        query_.SetSQL(QStringList{"SELECT OFFENSENO, OFFDESC", "FROM Offense", "WHERE", "1 = 1",
                                  "ORDER BY OFFENSENO"});
        frame_.SetDataSet(&query_);
        frame_.CreateFilters(frame_.FilterList());
        // Leaves the result empty, so that rows seen later come from a search.
        frame_.ClearSearchResults();
    }
    int Rows() { return query_.RecordCount(); }

    // Members are destroyed in reverse order: the frame goes before the query it uses, and the
    // query before the database, the connection and the site.
    test::ScriptedDialogs dialogs_;
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    db::Query query_;
    TfraTestSearch frame_;
};

}  // namespace

TEST_F(RMSSearchTest, SimpleAndAdvancedSearches) {
    EXPECT_EQ(Rows(), 0);
    frame_.edits[0]->setText("THEFT");
    frame_.actApplyExecute();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(frame_.Count(), "2");

    // Advanced search off: a page switch clears the values of the page left.
    frame_.ShowPage(2);
    EXPECT_EQ(frame_.edits[0]->text(), "");
    frame_.edits[2]->setText("26");
    frame_.actApplyExecute();
    // 26 matches 26-1 and 26-2. Had THEFT still counted the result would be the same, which is why
    // the cleared edit is checked separately above.
    EXPECT_EQ(Rows(), 2);

    // Advanced search on: the values of all pages stay and work together.
    frame_.SetAdvancedSearchEnabled(true);
    frame_.ShowPage(0);
    frame_.edits[0]->setText("THEFT A");
    frame_.ShowPage(2);
    EXPECT_EQ(frame_.edits[0]->text(), "THEFT A");
    EXPECT_EQ(frame_.edits[2]->text(), "26");
    frame_.actApplyExecute();
    // 26 alone matches two rows and THEFT A only THEFT AUTO, so both conditions together leave
    // 26-2.
    EXPECT_EQ(Rows(), 1);
    // The frame adds the Advanced page after the three pages of the test, hence index 3.
    EXPECT_EQ(frame_.Page(), 3);  // the Advanced page shows the summary

    frame_.ClearAll();  // Clear keeps the rows until the next search
    EXPECT_EQ(frame_.edits[0]->text(), "");
    EXPECT_EQ(Rows(), 1);
}

TEST_F(RMSSearchTest, SaveAndRestore) {
    QString saved, summary;
    // The handler receives the state to store and a readable summary; the state alone is enough to
    // restore the search below.
    frame_.SetOnSaveSearch([&](const QString& state, const QString& text) {
        saved = state;
        summary = text;
    });
    frame_.ShowPage(2);
    frame_.edits[2]->setText("27");
    frame_.actSaveExecute();
    EXPECT_TRUE(saved.startsWith("20")) << saved.toStdString();  // the index among all pages
    EXPECT_TRUE(summary.startsWith("PERSON SEARCH\r\n")) << summary.toStdString();

    // A second frame with empty edits shows that the values come from the string and not from what
    // was typed before.
    TfraTestSearch other;
    other.SetDataSet(&query_);
    other.CreateFilters(other.FilterList());
    // Restoring also runs the search: one row, 27-3, is found without a call to actApplyExecute.
    other.SetSearchString(saved);
    EXPECT_EQ(other.Page(), 2);
    EXPECT_EQ(other.edits[2]->text(), "27");
    EXPECT_EQ(Rows(), 1);
}

TEST_F(RMSSearchTest, ACorruptSearchStringChangesNothing) {
    frame_.edits[0]->setText("THEFT");
    frame_.actApplyExecute();
    // Kept to prove that a refused string does not touch the statement, in addition to the edit,
    // the page and the rows.
    const QStringList statement = query_.SQL();
    // Each string fails in its own way, among them one with no leading digit, one with a page that
    // does not exist and an empty one. Each must bring exactly the error dialog queued for it.
    for (const QString bad : {"X0", "02", "9", ""}) {
        dialogs_.Expect(core::MsgDlgType::Error, "The saved search could not be read: ");
        frame_.SetSearchString(bad);
        EXPECT_EQ(frame_.edits[0]->text(), "THEFT") << bad.toStdString();
        EXPECT_EQ(frame_.Page(), 0);
        EXPECT_EQ(query_.SQL(), statement);
        EXPECT_EQ(Rows(), 2);
    }
}

namespace {

// One page with a date range and a number range, as saved searches store them.
class TfraRangeSearch : public TfraRMSSearch {
public:
    // The page has no edits, so the filters' values come only from their constructors and from
    // SetSearchString.
    TfraRangeSearch() { AddSearchPage(new QWidget, QStringLiteral("Ranges (&1)")); }
    void CreateFilters(TFilterList& list) override {
        list.Add(std::make_unique<TRelativeDateRangeFilter>(
            "OFFDATE", RelativeDateRange(RelativeDate(RelativeDateNow, -1, duDay, ubStart),
                                         RelativeDate(RelativeDateNow, 0, duDay, ubEnd))));
        list.Add(std::make_unique<TDoubleRangeFilter>("SCORE", DoubleRange(5, 10)));
    }
    void InitializeDataset(db::Query*) override {}
};

}  // namespace

TEST_F(RMSSearchTest, SavedValuesOutOfRangeAreRefused) {
    TfraRangeSearch frame;
    frame.SetDataSet(&query_);
    frame.CreateFilters(frame.FilterList());
    // A valid string made by the frame itself. Each case swaps a single item in it, so that the
    // item is the only possible reason for the refusal.
    const QString stored = frame.SearchString();
    const struct {
        const char* item;
        const char* outOfRange;
    } cases[] = {
        {"From.Delta=2147483647", "'2147483647' is out of range for From.Delta"},
        {"FieldDoubleRange=nan,nan", "'nan' is out of range for FieldDoubleRange"},
        {"FieldDoubleRange=1e300,inf", "'1e300' is out of range for FieldDoubleRange"},
    };
    for (const auto& c : cases) {
        const QString item = QString::fromLatin1(c.item);
        const QString name = item.section(u'=', 0, 0);
        const qsizetype at = stored.indexOf(name + u'=');
        // Makes sure that the item is really in the string, as a renamed item would otherwise
        // leave at negative for the scan below.
        ASSERT_GE(at, 0) << c.item;
        // The item ends at the next item (#31) or at the end of its criterion (#3).
        qsizetype end = at;
        // Relies on a separator following the item; the loop has no other stop.
        while (stored[end] != QChar(31) && stored[end] != QChar(3))
            ++end;
        dialogs_.Expect(
            core::MsgDlgType::Error,
            QStringLiteral("The saved search could not be read: ") + QLatin1String(c.outOfRange));
        // Works on a copy, because replace changes the string in place and stored is needed for
        // the comparison and for the next case.
        frame.SetSearchString(QString(stored).replace(at, end - at, item));
        // The frame must still describe its old values, so nothing from a refused string may be
        // applied, not even the items before the bad one.
        EXPECT_EQ(frame.SearchString(), stored) << c.item;
    }
}

TEST_F(RMSSearchTest, LimitWarningAtExactlyTheLimit) {
    // Clears the fixture's three rows so that the table holds exactly the 1000 inserted next.
    connection_->Execute("DELETE FROM Offense");
    QStringList rows;
    for (int i = 0; i < 1000; ++i)
        rows << QStringLiteral("('N%1', 'X', NULL)").arg(i);
    connection_->Execute("INSERT INTO Offense VALUES " + rows.join(", "));
    dialogs_.Expect(core::MsgDlgType::Warning,
                    "Requested search was limited to the first 1000 matches.");
    // The edits are empty, so the search has no condition and takes every row. The warning comes
    // as soon as the limit is reached, even though no row is left out here.
    frame_.actApplyExecute();
    EXPECT_EQ(Rows(), 1000);
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
}

namespace {

// Narratives of a full site, searched by their full-text index.
class TfraNarrativeSearch : public TfraRMSSearch {
public:
    // Takes the column as a parameter so that a test can also name one that has no full-text
    // index. The database is held by reference and must outlive the frame.
    TfraNarrativeSearch(db::Database& database, const QString& column)
        : database_(database), column_(column) {
        auto* page = new QWidget;
        edit = new QLineEdit(page);
        AddSearchPage(page, QStringLiteral("Narrative (&1)"));
    }
    void CreateFilters(TFilterList& list) override {
        // The list owns the filter; the plain pointer is kept so that a test can change the search
        // type.
        filter = list.Add(std::make_unique<TFullTextFilter>(column_, ""));
        filter->SetFullTextTable("Off_Nar");
        filter->SetConnection(&database_);
        filter->SetCustomEdit(edit);
    }
    void InitializeDataset(db::Query*) override {}

    QLineEdit* edit;
    // Null until CreateFilters has run, so Open has to come before any use of it.
    TFullTextFilter* filter = nullptr;

private:
    db::Database& database_;
    QString column_;
};

class FullTextSearchTest : public ::testing::Test {
protected:
    FullTextSearchTest() {
        connection_ = site_.Connect("OFFENSE");
        database_.SetConnection(connection_.get());
        // Car is in the first two narratives and window only in the second, while the phrase red
        // car is only in the first. The searches below can therefore single out 26-1.
        connection_->Execute(
            "INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, NARRATIVE) VALUES "
            "('N1', '26-1', 'The red car was stolen from the lot.'), "
            "('N2', '26-2', 'A car window was broken.'), ('N3', '26-3', 'Nothing was taken.')");
        query_.SetConnection(&database_);
        query_.SetSQL(QStringList{"SELECT OFFENSENO", "FROM Off_Nar", "WHERE", "1 = 1",
                                  "ORDER BY OFFENSENO"});
    }
    // Walks the query from its first row and returns the offense numbers in statement order,
    // trimmed so that padding from the column does not spoil the comparison.
    QStringList Found() {
        QStringList keys;
        for (query_.First(); !query_.Eof(); query_.Next())
            keys << query_.FieldByName("OFFENSENO").AsString().trimmed();
        return keys;
    }
    // Brings a frame to the state a search starts from: dataset first, then filters, then an empty
    // result.
    void Open(TfraNarrativeSearch& frame) {
        frame.SetDataSet(&query_);
        frame.CreateFilters(frame.FilterList());
        frame.ClearSearchResults();
    }

    test::ScriptedDialogs dialogs_;
    test::TestSite site_;
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    db::Query query_;
};

}  // namespace

TEST_F(FullTextSearchTest, PhrasesConditionsAndTheirErrors) {
    TfraNarrativeSearch frame(database_, "Narrative");
    Open(frame);
    frame.edit->setText("red car");
    frame.actApplyExecute();
    EXPECT_EQ(Found(), QStringList{"26-1"});

    // With type 1 the text is read as a condition with operators instead of a phrase: car gives
    // 26-1 and 26-2, and NOT window removes 26-2.
    frame.filter->SetSearchType(1);
    frame.edit->setText("car AND NOT window");
    frame.actApplyExecute();
    EXPECT_EQ(Found(), QStringList{"26-1"});

    // The last, 24,003 characters, once overflowed the stack.
    const QString nested = QString(12000, u'(') + "car" + QString(12000, u')');
    // An unclosed quote, a blank text, a weight above 1 and extreme nesting must all end in the
    // same help message.
    for (const QString& bad : {QStringLiteral("\"car AND"), QStringLiteral("   "),
                               QStringLiteral("ISABOUT (car WEIGHT (2))"), nested}) {
        dialogs_.Expect(
            core::MsgDlgType::Error,
            "See the application help for information about using complex full-text searches.");
        frame.edit->setText(bad);
        frame.actApplyExecute();
        // A refused condition leaves the rows of the last good search in place. Only the first 20
        // characters are printed, as the nested text would flood the log.
        EXPECT_EQ(Found(), QStringList{"26-1"}) << bad.left(20).toStdString();
    }
}

// Control characters pasted into a phrase part its words, as the index does.
TEST_F(FullTextSearchTest, ControlCharactersInAPhrasePartItsWords) {
    TfraNarrativeSearch frame(database_, "Narrative");
    Open(frame);
    // The octal \001 ends after three digits, whereas \x01 followed by car would take c and a as
    // further hex digits. The last text has its control character at the end, where no second word
    // follows.
    for (const QString& pasted : {QStringLiteral("red") + QChar(u'\0') + QStringLiteral("car"),
                                  QStringLiteral("red\r\ncar"), QStringLiteral("red\001car"),
                                  QStringLiteral("stolen") + QChar(u'\0')}) {
        // Empties the result first, because each text finds the same row and a search that did
        // nothing would otherwise pass.
        frame.ClearSearchResults();
        frame.edit->setText(pasted);
        frame.actApplyExecute();
        EXPECT_EQ(Found(), QStringList{"26-1"}) << pasted.toStdString();
    }
}

TEST_F(FullTextSearchTest, AColumnWithoutAnIndexRunsNothing) {
    TfraNarrativeSearch frame(database_, "OFFREPNAME");
    Open(frame);
    frame.edit->setText("car");
    try {
        frame.actApplyExecute();
        // Reached only if no exception came; FAIL records the failure and returns from the test.
        FAIL() << "searched";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "The Off_Nar table is not configured to support Full Text Searches.\n\r"
                  "Contact your system administrator.");
    }
    // Index 3 is the condition line. With 1 = 2 in it the statement cannot return a row, so a
    // failed search does not fall back to listing the whole table.
    EXPECT_EQ(query_.SQL()[3], "1 = 2");
}
