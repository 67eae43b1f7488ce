/*
 * Drives the record picker as a user would, against two arrest rows on a test site. The fixture
 * gives the picker a query that is connected but still closed, and Run executes it through a modal
 * handler that shows the form and hands it to the test's own steps. A second handler answers the
 * number box from a queue and notes what the box and the query looked like when it came up.
 * Answers therefore have to be queued before Run, because the first search has been answered by
 * the time the test's steps begin. The tests then compare the outcome, the query's SQL lines and
 * the record it stands on.
 */
#include "foundation/TvMSQuery.h"
#include "foundation/fmInputBoxReportNumber.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "supplements/fmGenericRecordSelect.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <functional>
#include <optional>

// The record picker over the report editor's arrest statement, made through
// the installed creation hook and driven as a user drives it.

namespace {

// The text ends inside its WHERE clause, so a search can narrow it by adding one more line that
// starts with AND. An ORDER BY at the end would break that.
const QString ArrestStatement = QStringLiteral(
    "SELECT   a.OffenseNo, a.ArrestNo, a.LName, a.FName, a.MName, a.DOB,   a.Title, "
    "a.Approx_Age, a.Race, a.Sex, a.Height, a.Weight, a.Hair,   a.Eyes,   ReportType =     CASE "
    "      WHEN a.OTTIC = 1 THEN isNull(c3.ShortDescription, c1.ShortDescription)       ELSE "
    "c1.ShortDescription     END + ' ' +     CASE       WHEN "
    "Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'A' AND         "
    "Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'N' THEN c2.LongDescription       ELSE "
    "''     END FROM   Arrest..Arrest a with (nolock)   LEFT JOIN Arrest..CfgArrType c1 with "
    "(nolock) ON a.ArrestType = c1.ArrestType and c1.GroupID = 1   LEFT JOIN Arrest..CfgArrType "
    "c2 with (nolock) ON a.WARSTATUS = c2.WarStatus and c2.GroupID = 2   LEFT JOIN "
    "Arrest..CfgArrType c3 with (nolock) ON ((c1.ArrestType = c3.ArrestType) and (c3.GroupID = "
    "3)) WHERE   IsNull(a.OffenseNo, '') <> '' AND   a.OffenseNo NOT IN (SELECT OffenseNo FROM "
    "Offense..Offense with (nolock)) AND   IsNull(a.OffenseReportUniqueFKey, '') = ''");

// One parameter is compared with both columns, so a single typed number finds an arrest by either
// of its numbers.
const QString SearchLine =
    QStringLiteral("AND (OffenseNo = :SearchNumber OR ArrestNo = :SearchNumber)");

// How the form ended: closed with OK or Cancel, or still open.
enum class Outcome { Picked, Cancelled, Open };

// Each test gets a fresh picker and query over the same two arrests, ROE with numbers ending in
// 000001 and DOE with numbers ending in 000002.
class GenericRecordSelectTest : public test::OffenseTest {
protected:
    GenericRecordSelectTest() {
        AddAgency(QStringLiteral("SO"), QStringLiteral("SHERIFF"), true);
        site_.Execute(
            QStringLiteral("ARREST"),
            QStringLiteral(
                "INSERT INTO Arrest (UniqueKey, ArrestNo, OffenseNo, LName, FName) VALUES "
                "('A1', 'SO26ARR000001', 'SO26OFF000001', 'ROE', 'RICK'), "
                "('A2', 'SO26ARR000002', 'SO26OFF000002', 'DOE', 'JANE')"));
        // The query gets its connection and text here but is not opened. The test without a search
        // opens it itself, while the search tests leave that to the picker.
        query_.SetConnection(&Offense().dbOffense);
        query_.SetSQL(ArrestStatement);
        // The creation hook has to be installed before it is called on the next line.
        InstallGenericRecordSelect();
        picker_ = CreateGenericRecordSelect(nullptr);
        picker_->SetDataSet(&query_);
        ui::SetModalHandler(QStringLiteral("TfrmInputBoxReportNumber"), [this](QDialog& dialog) {
            auto& box = static_cast<TfrmInputBoxReportNumber&>(dialog);
            // A child widget reports itself visible only once its window is shown, so the box must
            // be up before the state of its global search check box is read.
            box.show();
            // Recorded before an answer is typed, so the entry holds the number the box proposed
            // and the SQL as it stood before this search.
            boxes_.push_back({box.windowTitle(), box.lblMsg->text(), box.edtRepNo->text(),
                              box.ckGlobalSearch->isVisible(), query_.SQL(), Form().isVisible()});
            // The check does not stop the handler. With an empty queue the answer stays unset and
            // the box is left with Esc, so a surplus box fails the test without reading from an
            // empty deque.
            EXPECT_FALSE(answers_.empty()) << "an unexpected number box";
            std::optional<QString> answer;
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
            }
            // A queued nullopt is taken from the queue like any other answer, but means that the
            // user cancels the box.
            if (answer) {
                box.edtRepNo->setText(*answer);
                test::Click(box.btnOk);
            } else {
                QTest::keyClick(&box, Qt::Key_Escape);
            }
            box.hide();
            return box.result();
        });
    }
    // The handlers capture this fixture, so they are cleared before it goes. The picker is
    // released while the query it was given still exists.
    ~GenericRecordSelectTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmInputBoxReportNumber"));
        ui::ClearModalHandler(QStringLiteral("TfrmGenericRecordSelect"));
        picker_.reset();
        CreateGenericRecordSelect.Reset();
    }

    // The cast is unchecked and holds only while the picker was made by the hook installed in the
    // constructor.
    TfrmGenericRecordSelect& Form() { return static_cast<TfrmGenericRecordSelect&>(*picker_); }

    // Shows the picker, lets the user act on it and tells how it ended.
    Outcome Run(const std::function<void(TfrmGenericRecordSelect&)>& act) {
        bool closed = false;
        ui::SetModalHandler(QStringLiteral("TfrmGenericRecordSelect"), [&](QDialog& dialog) {
            auto& form = static_cast<TfrmGenericRecordSelect&>(dialog);
            form.show();
            act(form);
            // Read before the form is hidden below, since after that a form left open could not be
            // told from one that closed.
            closed = !form.isVisible();
            form.hide();
            return form.result();
        });
        const bool picked = picker_->Execute();
        // An answer left over means that the picker asked for fewer numbers than the test
        // expected.
        EXPECT_EQ(answers_.size(), 0u) << "number boxes not shown";
        // A form that was still visible counts as Open whatever Execute returned. Execute's result
        // decides between Picked and Cancelled only for a form that closed.
        return !closed ? Outcome::Open : picked ? Outcome::Picked : Outcome::Cancelled;
    }
    // Reads the query's current record, so it shows which row the picker left the query on.
    // Trimming removes any padding of the column.
    QString Picked() { return query_.FieldByName(QStringLiteral("ArrestNo")).AsString().trimmed(); }
    // The cell's rectangle is in viewport coordinates, so the events go to the viewport and not to
    // the grid. With no rows the index is invalid and the clicks hit no row, which the cancelled
    // search relies on.
    void DoubleClickFirstRow(TfrmGenericRecordSelect& form) {
        QWidget* cells = form.grdRecords->viewport();
        const QPoint at = form.grdRecords->visualRect(form.grdRecords->model()->index(0, 0)).center();
        QTest::mouseClick(cells, Qt::LeftButton, {}, at);
        QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
    }

    // What one number box showed, and the state around it, at the moment it opened.
    struct Box {
        QString caption, prompt, number;
        bool globalSearchShown;
        QStringList sql;
        bool formShown;
    };
    // Declared before the picker, so that it is destroyed after it.
    TTvMSQuery query_;
    std::unique_ptr<IGenericRecordSelect> picker_;
    std::deque<std::optional<QString>> answers_;
    std::vector<Box> boxes_;
};

TEST_F(GenericRecordSelectTest, ColumnsComeFromTheSelectedLinesWithTheirGroups) {
    // The parts of a line are separated by tabs: the field first, the title third and an optional
    // group fifth. "LNAME\t18\tLast\tF\tName" gives the title Last under the group Name, and a
    // line of four parts gives an empty group.
    picker_->SetSelected({QStringLiteral("OffenseNo\t16\tOffense Number\tF"),
                          QStringLiteral("ArrestNo\t17\tArrest Number\tF"),
                          QStringLiteral("LNAME\t18\tLast\tF\tName"),
                          QStringLiteral("FNAME\t15\tFirst\tF\tName"),
                          QStringLiteral("DOB\t10\tDOB\tF\tDemographics")});
    picker_->SetTitleLines(2);
    picker_->SetFormCaption(QStringLiteral("Select an arrest report"));
    query_.Open();
    const Outcome outcome = Run([](TfrmGenericRecordSelect& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Select an arrest report"));
        EXPECT_FALSE(form.btnFind->isVisible());
        EXPECT_TRUE(form.grdRecords->ReadOnly());
        EXPECT_TRUE(form.grdRecords->RowSelect());
        EXPECT_TRUE(form.btnOK->isDefault());
        const QAbstractItemModel& model = *form.grdRecords->model();
        QStringList titles, groups;
        for (int column = 0; column < model.columnCount(); ++column) {
            titles << model.headerData(column, Qt::Horizontal).toString();
            groups << model.headerData(column, Qt::Horizontal, ui::DataSetModel::GroupTitleRole)
                          .toString();
        }
        EXPECT_EQ(titles, QStringList({"Offense Number", "Arrest Number", "Last", "First", "DOB"}));
        EXPECT_EQ(groups, QStringList({"", "", "Name", "Name", "Demographics"}));
        // Two title lines were asked for, so the header must have room for at least two lines of
        // text.
        EXPECT_GE(form.grdRecords->horizontalHeader()->height(),
                  2 * form.grdRecords->horizontalHeader()->fontMetrics().lineSpacing());
        EXPECT_EQ(model.rowCount(), 2);
        test::Click(form.btnOK);
    });
    EXPECT_EQ(outcome, Outcome::Picked);
    // Without a search the picker leaves the caller's statement as it was, with no line added.
    EXPECT_EQ(query_.SQL(), QStringList(ArrestStatement));
}

TEST_F(GenericRecordSelectTest, SearchStartsEmptyAndAsksForTheNumberAtOnce) {
    picker_->SetSearchEnabled(true);
    answers_ = {QStringLiteral("SO26ARR000002")};
    const Outcome outcome = Run([this](TfrmGenericRecordSelect& form) {
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_TRUE(form.btnFind->isVisible());
        EXPECT_EQ(form.btnFind->text(), QStringLiteral("&Find"));
        // The search line takes the place of the "AND 0 = 1" line that stood there when the box
        // opened, so the statement stays at two lines.
        EXPECT_EQ(query_.SQL(), QStringList({ArrestStatement, SearchLine}));
        EXPECT_EQ(query_.RecordCount(), 1);
        EXPECT_TRUE(form.btnOK->isEnabled());
        test::Click(form.btnOK);
    });
    EXPECT_EQ(outcome, Outcome::Picked);
    EXPECT_EQ(Picked(), QStringLiteral("SO26ARR000002"));
    const Box& box = boxes_.at(0);
    EXPECT_EQ(box.caption, QStringLiteral("Search for report"));
    EXPECT_EQ(box.prompt, QStringLiteral("Offense or Arrest Number"));
    // The proposed number is the agency, the two-digit year and OFF, for example SO26OFF in 2026,
    // so the user types just the rest.
    EXPECT_EQ(box.number, QStringLiteral("SO") + QDate::currentDate().toString(u"yy") +
                              QStringLiteral("OFF"));
    EXPECT_FALSE(box.globalSearchShown);
    // The form was already up, on the statement that finds nothing.
    EXPECT_TRUE(box.formShown);
    EXPECT_EQ(box.sql, QStringList({ArrestStatement, QStringLiteral("AND 0 = 1")}));
}

TEST_F(GenericRecordSelectTest, NoMatchLeavesOkOffAndTheNextSearchStartsAfresh) {
    picker_->SetSearchEnabled(true);
    // No match, a typed quote, then the offense number of the first arrest.
    answers_ = {QStringLiteral("SO26ARR000009"), QStringLiteral("SO26OFF'"),
                QStringLiteral("SO26OFF000001")};
    const Outcome outcome = Run([this](TfrmGenericRecordSelect& form) {
        // The first pass checks the search made on opening, the second presses Find for the number
        // with the quote. That quote must simply match nothing and leave the query open and empty,
        // not break the statement.
        for (int search = 0; search < 2; ++search) {
            if (search > 0) test::Click(form.btnFind);
            EXPECT_TRUE(query_.Active());
            EXPECT_TRUE(query_.IsEmpty());
            EXPECT_FALSE(form.btnOK->isEnabled());
            form.accept();  // OK without a row does not close
            EXPECT_TRUE(form.isVisible());
        }
        test::Click(form.btnFind);
        // After three searches there is still one search line, so an earlier search does not
        // narrow a later one.
        EXPECT_EQ(query_.SQL(), QStringList({ArrestStatement, SearchLine}));
        EXPECT_TRUE(form.btnOK->isEnabled());
        DoubleClickFirstRow(form);
    });
    EXPECT_EQ(outcome, Outcome::Picked);
    EXPECT_EQ(Picked(), QStringLiteral("SO26ARR000001"));
}

TEST_F(GenericRecordSelectTest, ACancelledSearchLeavesTheQueryClosedAndEscCloses) {
    picker_->SetSearchEnabled(true);
    answers_ = {std::nullopt};
    const Outcome outcome = Run([this](TfrmGenericRecordSelect& form) {
        EXPECT_FALSE(query_.Active());
        EXPECT_FALSE(form.btnOK->isEnabled());
        DoubleClickFirstRow(form);
        form.close();  // the window's own close is refused
        // A result code other than accept or reject must not close the form either.
        form.done(7);
        EXPECT_TRUE(form.isVisible());
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(outcome, Outcome::Cancelled);
    EXPECT_FALSE(query_.Active());
}

TEST_F(GenericRecordSelectTest, CancelClosesWithRowsAndTheWindowCloseDoesNot) {
    picker_->SetSearchEnabled(true);
    answers_ = {QStringLiteral("SO26ARR000001")};
    const Outcome outcome = Run([](TfrmGenericRecordSelect& form) {
        EXPECT_TRUE(form.btnOK->isEnabled());
        // The window's own close is refused even when a row could be picked, so the user has to
        // decide with a button or key.
        form.close();
        EXPECT_TRUE(form.isVisible());
        test::Click(form.btnCancel);
    });
    EXPECT_EQ(outcome, Outcome::Cancelled);
}

}  // namespace
