// The assisting-officer dialog offscreen over a report's Off_Agencies rows:
// the padded and formatted fields on leaving, the copy from the employee
// master, cancelling, the comment's limit and the errors indicator.
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utTvUtils.h"
#include "offense/dmOffense.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Modal.h"
#include "supplements/fmAssistingOfficer.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The stored row, the query's parameter and the row appended later share this number, so they
// belong to one report.
const QString Number = QStringLiteral("SO26OFF000001");

// The errors-and-warnings window as far as an editor's indicator meets it.
class RecordingValidationWindow : public IEditRuleValidation {
public:
    QWidget* Form() override { return &window; }
    void SetOriginalPopupParent(QWidget*) override {}
    void ResetPopupParent() override { calls << QStringLiteral("reset"); }
    // Notes the call but not the widget, because the test compares the order of the calls alone.
    void SetPopupParent(QWidget*) override { calls << QStringLiteral("popup"); }
    void DisplayErrorsAndWarnings(TValidationMessages, EnableCallback, bool, RecheckCallback,
                                  ProcessCallback, const QString&, bool) override {}
    void LoadErrorsAndWarnings(TValidationMessages, bool) override {}
    void ShowForm(bool) override {}
    void SetIgnoreWarningsCaption(const QString&) override {}
    void AddControl(QWidget* AControl) override { controls.push_back(AControl); }
    // Erases every entry equal to the control, so one removal is enough even after a double
    // registration.
    void RemoveControl(QWidget* AControl) override { std::erase(controls, AControl); }
    // Reports one error although nothing was loaded, so the dialog meets a window that has
    // something to show.
    int ErrorCount() const override { return 1; }
    int WarningCount() const override { return 0; }
    QString ErrorsAndWarningsMessage() const override { return {}; }

    QWidget window;
    // The controls registered at the moment, not owned; the dialog that adds them has to take them
    // out again.
    std::vector<QWidget*> controls;
    QStringList calls;
};

// Gives each test one employee, P500, one agency and one Off_Agencies row, AGN1, and opens the
// query that the dialog edits. Value reads the query's current row, unsaved changes included,
// while Stored asks the database, so a test can tell an edit from a save.
class AssistingOfficerTest : public test::OffenseTest {
protected:
    AssistingOfficerTest() {
        TdtmOffense& m = Offense();
        // The call number is stored with two leading blanks, so that the copy can be seen to drop
        // them.
        site_.Execute(QStringLiteral("EMPMAST"),
                      QStringLiteral("INSERT INTO EmpMast (PERNO, LNAME, FNAME, MNAME, TITLE, "
                                     "NAME, RANK, CALLNO, EMPID, Office_No, Unit_Pos, UNIT, "
                                     "AGENCY, PrimaryAgency, HIDE) VALUES ('P500', 'HARMON', "
                                     "'JOHN', 'Q', 'JR', 'HARMON, JOHN', 'SGT', '  77', 'E77', "
                                     "'5551234567', 'PATROL', 'SWAT', 'PD', 'PD', 0)"));
        // The abbreviation matches the employee's AGENCY; the full name CITY POLICE that the copy
        // must store is found in this row alone.
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CFGAGNCY (UNIQUEKEY, ORG_ABBREV, ORG) VALUES "
                                     "('PDKEY', 'PD', 'CITY POLICE')"));
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Agencies (UniqueKey, OffenseNo, ID, Name) "
                                     "VALUES ('AGN1', :No, 1, 'TYPED IN')"),
                      {{QStringLiteral("No"), Number}});
        // The parameter must be set before Open, since it picks the report whose rows are read.
        m.tblOff_Agencies.ParamByName(QStringLiteral("OffenseNo")).SetValue(Number);
        m.tblOff_Agencies.Open();
    }
    // The modal handler and frmValidationRulesMsg outlive a test. The pointer may still name a
    // window local to the test body, already destroyed here, so it is reset before another test
    // can use it.
    ~AssistingOfficerTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmSearchEmpMast"));
        frmValidationRulesMsg = nullptr;
    }

    static db::Query& Rows() { return dtmOffense->tblOff_Agencies; }
    static QString Value(const char* field) {
        return Rows().FieldByName(QLatin1String(field)).AsString();
    }
    QString Stored(const char* column, const QString& key = QStringLiteral("AGN1")) {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT ") + QLatin1String(column) +
                       QStringLiteral(" FROM Off_Agencies WHERE UniqueKey = :Key"),
                   {{QStringLiteral("Key"), key}})
            .toString();
    }
    // Focus is delivered only inside the active window, and offscreen there may be no window
    // manager to activate the dialog. Without the explicit activation hasFocus and the work done
    // on leaving a field could not be tested.
    static void Show(TfrmAssistingOfficer& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }
    // Picks the employee in the lookup, whose caption is checked.
    static void PickEmployee(const QString& perNo) {
        // The handler runs later, when the lookup opens, so perNo is captured by value. The cast
        // relies on the class name it is registered under.
        ui::SetModalHandler(QStringLiteral("TfrmSearchEmpMast"), [perNo](QDialog& dialog) {
            auto& form = static_cast<TfrmSearchEmpMast&>(dialog);
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Assisting Officer Lookup"));
            form.show();
            EXPECT_TRUE(form.qryEmpMast.Locate(QStringLiteral("PerNo"), perNo));
            form.accept();
            return static_cast<int>(QDialog::Accepted);
        });
    }
};

// A value typed, or one stored longer than the edit shows, leaves in its
// stored form.
TEST_F(AssistingOfficerTest, LeavingAFieldStoresItsPaddedOrFormattedForm) {
    // An empty typed value means the field is only entered and left, so the value in before is
    // what gets its stored form.
    struct Case {
        const char* edit;
        const char* column;
        QString before;
        QString typed;
        QString stored;
    };
    // Asked for at run time because a seven-digit phone number is completed with it, whatever the
    // site's setting is.
    const QString area = DefaultAreaCode();
    // The call number is five wide: 12 gets three blanks in front, and 1234567 keeps its last five
    // characters, 34567. The ID number is fifteen wide: 12 gets thirteen blanks, and the seventeen
    // letters A to Q lose A and B. A phone number of seven digits gives the same result with or
    // without its hyphen.
    const Case cases[] = {
        {"edtCallNo", "CallNo", "", "12", "   12"},
        {"edtCallNo", "CallNo", "1234567", "", "34567"},
        {"edtIDNo", "IDNo", "", "12", QString(13, u' ') + "12"},
        {"edtIDNo", "IDNo", "ABCDEFGHIJKLMNOPQ", "", "CDEFGHIJKLMNOPQ"},
        {"edtContactPhone", "ContactPhone", "", "5551234567", "(555)123-4567"},
        {"edtContactPhone", "ContactPhone", "", "5551234", "(" + area + ")555-1234"},
        {"edtContactPhone", "ContactPhone", "", "555-1234", "(" + area + ")555-1234"},
    };
    for (const Case& c : cases) {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Off_Agencies SET ") + QLatin1String(c.column) +
                          QStringLiteral(" = :Value"),
                      {{QStringLiteral("Value"), c.before}});
        // The update bypasses the open query, which would otherwise still show the dialog the
        // previous case's value.
        Rows().Refresh();
        TfrmAssistingOfficer dialog;
        Show(dialog);
        auto* edit = dialog.findChild<ui::DBEdit*>(QLatin1String(c.edit));
        edit->setFocus();
        if (!c.typed.isEmpty()) {
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
        }
        // Moving the focus away triggers the padding or formatting. The row is checked before the
        // save and the database after it, so a failure shows which step lost the value.
        dialog.edtAgencyReportNo->setFocus();
        EXPECT_EQ(Value(c.column), c.stored) << c.edit << " " << c.typed.toStdString();
        test::Click(dialog.btnSaveExit);
        EXPECT_EQ(Stored(c.column), c.stored) << c.edit << " " << c.typed.toStdString();
    }
}

// No key is pressed here: entering and leaving the field is enough to turn 7 into four blanks and
// a 7, and the save must write that change.
TEST_F(AssistingOfficerTest, TabbingThroughTheCallNumberOfAViewedRowStoresItPadded) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Off_Agencies SET CallNo = '7' WHERE UniqueKey = 'AGN1'"));
    Rows().Refresh();
    TfrmAssistingOfficer dialog;
    Show(dialog);
    dialog.edtCallNo->setFocus();
    dialog.edtIDNo->setFocus();
    test::Click(dialog.btnSaveExit);
    EXPECT_EQ(Stored("CallNo"), QStringLiteral("    7"));
}

TEST_F(AssistingOfficerTest, AddFromEmpMastCopiesTheOfficerAndLocksThePanel) {
    PickEmployee(QStringLiteral("P500"));
    {
        TfrmAssistingOfficer dialog;
        Show(dialog);
        EXPECT_TRUE(dialog.pnlEmpMast->isEnabled());
        // The handler answers the lookup within this click, so the copy is finished when it
        // returns.
        test::Click(dialog.btnAddFromEmpMast);
        EXPECT_FALSE(dialog.edtName->isEnabled());
        EXPECT_TRUE(dialog.edtAgencyReportNo->hasFocus());
        test::Click(dialog.btnSaveExit);
    }
    // Paired by position with the column list below. The phone number stays the master's ten bare
    // digits, unlike the (555)123-4567 that leaving the edit would give.
    const QStringList expected = {
        QStringLiteral("SGT"),      FormatPersonName("JOHN", "Q", "HARMON", "JR", 40).trimmed(),
        QStringLiteral("77"),       QStringLiteral("E77"),
        QStringLiteral("5551234567"), QStringLiteral("PATROL"),
        QStringLiteral("SWAT"),     QStringLiteral("PD"),
        QStringLiteral("CITY POLICE"), QStringLiteral("P500")};
    QStringList stored;
    for (const char* column : {"Rank", "Name", "CallNo", "IDNo", "ContactPhone", "OrgUnit", "Unit",
                               "AgencyAbbrev", "Agency", "PerNo"})
        stored << Stored(column).trimmed();
    EXPECT_EQ(stored, expected);
    // Spelled out as well, because the comparison above builds its expected name with
    // FormatPersonName and would pass along with a mistake in it.
    EXPECT_EQ(Stored("Name").trimmed(), QStringLiteral("HARMON JR, JOHN Q"));
    // Compared without trimming, unlike the list above, which would hide leftover blanks.
    EXPECT_EQ(Stored("CallNo"), QStringLiteral("77")) << "without the master's padding";
    // Opened again, the copied officer cannot be changed by hand.
    TfrmAssistingOfficer again;
    // This dialog took no part in the copy, so the lock has to come from the row itself.
    Show(again);
    EXPECT_FALSE(again.pnlEmpMast->isEnabled());
    EXPECT_FALSE(again.edtName->isEnabled());
    EXPECT_TRUE(again.edtAgencyReportNo->isEnabled());
    again.reject();
}

TEST_F(AssistingOfficerTest, CancelAfterTheCopyLeavesTheRowAndANewRowIsDiscarded) {
    PickEmployee(QStringLiteral("P500"));
    {
        TfrmAssistingOfficer dialog;
        Show(dialog);
        test::Click(dialog.btnAddFromEmpMast);
        test::Click(dialog.btnCancel);
    }
    // Back in Browse, the query holds no pending edit; the next two lines check that neither the
    // current row nor the database took the copied name.
    EXPECT_EQ(Rows().State(), db::DataSetState::Browse);
    EXPECT_EQ(Value("Name"), QStringLiteral("TYPED IN"));
    EXPECT_EQ(Stored("Name"), QStringLiteral("TYPED IN"));
    EXPECT_TRUE(Stored("PerNo").isEmpty());

    // Unlike the first half, this row exists only in the query, so Cancel has to drop it whole.
    // The count of 1 at the end is AGN1.
    Rows().Append();
    Rows().FieldByName(QStringLiteral("OffenseNo")).SetAsString(Number);
    {
        TfrmAssistingOfficer dialog;
        Show(dialog);
        QTest::keyClicks(dialog.edtName, QStringLiteral("NEW"));
        test::Click(dialog.btnCancel);
    }
    EXPECT_EQ(Rows().State(), db::DataSetState::Browse);
    EXPECT_EQ(site_
                  .Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(*) FROM Off_Agencies"))
                  .toInt(),
              1);
}

// A length of 500 passes through unchanged, while -1, a null value and 0 all give a limit of 0.
TEST_F(AssistingOfficerTest, TheCommentLimitComesFromTheColumn) {
    struct Case {
        QVariant maxLength;
        int limit;
    };
    for (const Case& c : {Case{500, 500}, Case{-1, 0}, Case{QVariant(), 0}, Case{0, 0}})
        EXPECT_EQ(TfrmAssistingOfficer::CommentLimit(c.maxLength), c.limit)
            << c.maxLength.toString().toStdString();
    TfrmAssistingOfficer dialog;
    EXPECT_EQ(dialog.memComment->MaxLength(), 500);
    Show(dialog);
    dialog.memComment->setFocus();
    // Ten keys more than the column holds; the row must receive 500 characters once the focus
    // leaves the memo.
    QTest::keyClicks(dialog.memComment, QString(510, u'A'));
    dialog.edtAgencyReportNo->setFocus();
    EXPECT_EQ(Value("Comment").size(), 500);
    dialog.reject();
}

TEST_F(AssistingOfficerTest, TheIndicatorIsRegisteredWhileTheDialogShows) {
    // Declared before the dialog, so it is still alive when the dialog unregisters from it.
    RecordingValidationWindow window;
    frmValidationRulesMsg = &window;
    {
        TfrmAssistingOfficer dialog;
        Show(dialog);
        EXPECT_EQ(window.controls, std::vector<QWidget*>{dialog.sbErrorsAndWarnings});
        EXPECT_FALSE(dialog.sbErrorsAndWarnings->isHidden());
        EXPECT_EQ(dialog.sbErrorsAndWarnings->toolTip(), QStringLiteral("Errors and Warnings"));
        // Checked while the dialog object still exists: closing it, not destroying it, must
        // unregister and hide the indicator.
        dialog.reject();
        EXPECT_TRUE(window.controls.empty());
        EXPECT_TRUE(dialog.sbErrorsAndWarnings->isHidden());
    }
    // Read after the dialog is destroyed, so a second reset from its destructor would show up here
    // as well.
    EXPECT_EQ(window.calls, QStringList({"popup", "reset"}));
    EXPECT_EQ(dtmOffense->tblOff_Agencies.State(), db::DataSetState::Browse);
}

}  // namespace
