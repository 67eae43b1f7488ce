/*
 * Plays a user at the two forms and then reads the tables to see what was left behind. In the list
 * tests two handlers nest: the list's handler runs the steps, an action triggered there opens the
 * details, and the details' handler presses a button before the action returns. The details'
 * handler therefore has to be registered before the action is triggered. Tests that concern the
 * details alone open them through the helper, whose result tells whether the edit was saved.
 */
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"
#include "tests/outside/CICHistorySite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

// "CIC History" and "CIC Entry Details" by hand: the actions a user may take,
// the rows and audit rows they leave, and what the details let him change.

namespace {

using core::ModalResult;
using core::MsgDlgType;
using test::CICReportNumber;

class CICListTest : public test::CICHistoryFixture {};

TEST_F(CICListTest, TheActionsFollowTheLevelWhetherTheItemIsEnteredAndTheRows) {
    // The field others covers modify, clear, cancel and validate together, menu is the action
    // button, and remove covers both the delete action and its button.
    struct Case {
        const char* level;
        int category;  // the item's one row; 0: no row
        bool enter, others, menu, remove, view;
    };
    // With level FA an item without a row can only be entered. A row of 105001 turns that round:
    // entering is off and the other actions are on. A row of 105006, the cancelled state, allows
    // entering again but still offers delete and view. Level LA can at most view, and no level
    // gives nothing.
    const Case cases[] = {
        {"FA", 0, true, false, true, false, false},
        {"FA", 105001, false, true, true, true, true},
        {"FA", 105006, true, false, true, true, true},
        {"LA", 0, false, false, false, false, false},
        {"LA", 105001, false, false, false, false, true},
        {"", 105001, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + std::to_string(c.category));
        // The form is the same object in each pass, so rows and level are changed behind it, and
        // each showing has to pick them up afresh.
        site_.Execute(QStringLiteral("RMS"), QStringLiteral("DELETE FROM CIC_Entry"));
        if (c.category) AddRow("C1", "V1", c.category);
        Grant(QLatin1String(c.level));
        WithVehicleHistory([&](TfrmCICList& form) {
            EXPECT_EQ(form.actEnterIntoCIC->isEnabled(), c.enter);
            for (QAction* action : {form.actModifyEntry, form.actClearEntry, form.actCancelEntry,
                                    form.actValidateEntry})
                EXPECT_EQ(action->isEnabled(), c.others) << qPrintable(action->objectName());
            EXPECT_EQ(form.btnCICAction->isEnabled(), c.menu);
            EXPECT_EQ(form.actDelete->isEnabled(), c.remove);
            EXPECT_EQ(form.btnDelete->isEnabled(), c.remove);
            EXPECT_EQ(form.actEditView->isEnabled(), c.view);
            // No test setting turns electronic entry on here, so the choice of method stays
            // hidden.
            EXPECT_FALSE(form.grpCICEntryMethod->isVisible()) << "electronic entry is off";
            EXPECT_EQ(form.windowTitle(), u"CIC History - Vehicle FORD F150 2018 FL ABC1234");
            // The grid shows this showing's rows, not those of the last one.
            EXPECT_EQ(form.grdCICList->model()->rowCount(), c.category ? 1 : 0);
        });
    }
}

TEST_F(CICListTest, AManualEntryClosedInItsDetailsLeavesItsRowAndItsAuditRow) {
    const QDateTime at(QDate(2026, 12, 13), QTime(14, 30), Qt::UTC);
    // Holds the program's clock at one moment, so that the stored time can be compared exactly.
    test::ScopedClock clock(QDateTimeToDateTime(at));
    QString key;
    AnswerDetails([&](TfrmCICInfo& details) {
        // The key is new on each run, so it is taken from the open form to recognise the row
        // afterwards.
        key = details.FUniqueKey;
        EXPECT_EQ(details.FAccessLevel, u"FA");
        EXPECT_EQ(details.lblCICAction->isVisible(), false);
        test::Click(details.btnClose);
    });
    WithVehicleHistory([&](TfrmCICList& form) {
        // Returns only after the details have been closed, so the checks that follow see the list
        // as refreshed with the new row.
        test::Trigger(form.actEnterIntoCIC);
        EXPECT_EQ(form.qryCICList.RecordCount(), 1);
        EXPECT_EQ(form.qryCICList.FieldByName(QStringLiteral("UniqueKey")).AsString(), key);
        EXPECT_EQ(form.qryCICList.FieldByName(QStringLiteral("EventCategoryName")).AsString(),
                  u"Entered into CIC");
        // The new row marks the item as entered, so the enabled actions change while the list is
        // still open.
        EXPECT_FALSE(form.actEnterIntoCIC->isEnabled());
        EXPECT_TRUE(form.actCancelEntry->isEnabled());
    });
    // Method 0 is an entry by hand. The two bars at the end of the expected row are the empty
    // NICNumber and RequestID.
    EXPECT_EQ(Rows("SELECT UniqueKey, ReportFKey, ReportNumber, ItemFKey, ItemCategory, ItemType, "
                   "ItemDescription, ReportType, UserPerNo, EventCategory, Method, NICNumber, "
                   "RequestID FROM CIC_Entry"),
              QStringList({key + u"|R1|"_qs + CICReportNumber +
                           u"|V1|4|0|FORD F150 2018 FL ABC1234|O|00100|105001|0||"_qs}));
    EXPECT_EQ(site_.Value(QStringLiteral("RMS"),
                          QStringLiteral("SELECT EventDateTime FROM CIC_Entry"))
                  .toDateTime(),
              at);
    // The leading 0 marks an added entry. After the report number and the item's key come the
    // action's name, the kind of item and its description.
    EXPECT_EQ(LogRows(), QStringList({u"0|"_qs + CICReportNumber +
                                      u"|V1|Entered into CIC|Vehicle|FORD F150 2018 FL ABC1234|"
                                      "CIC_Entry|TESTUSER|00100"_qs}));
    // The report's flag follows the new entry.
    EXPECT_EQ(Offense().tblOFFENSE.FieldByName(QStringLiteral("EnteredInCIC")).AsString(), u"Y");
}

TEST_F(CICListTest, CancelledDetailsLeaveNoRowAndNoAudit) {
    // The item must already be entered, as validate and cancel are disabled otherwise.
    AddRow("C1", "V1", 105001);
    // Answers both actions below, since a handler stays registered until it is replaced or
    // cleared.
    AnswerDetails([](TfrmCICInfo& details) { test::Click(details.btnCancel); });
    WithVehicleHistory([&](TfrmCICList& form) {
        test::Trigger(form.actValidateEntry);
        test::Trigger(form.actCancelEntry);
        EXPECT_EQ(form.qryCICList.RecordCount(), 1);
    });
    EXPECT_EQ(Rows("SELECT UniqueKey FROM CIC_Entry"), QStringList({"C1"}));
    EXPECT_TRUE(LogRows().isEmpty());
}

TEST_F(CICListTest, DeleteAsksAndTakesTheRowWithItsAuditRowOrNothing) {
    AddRow("C1", "V1", 105001);
    WithVehicleHistory([&](TfrmCICList& form) {
        // The expected dialog is queued with its answer before the action that raises it.
        // Answering No must leave the row.
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("Delete CIC history record?"),
                        ModalResult::No);
        test::Trigger(form.actDelete);
        EXPECT_EQ(form.qryCICList.RecordCount(), 1);

        {
            // A second process takes hold of row C1 under another user's name, as a colleague
            // editing it would.
            test::ChildProcess other(QStringLiteral("hold-row"),
                                     {site_.Root(), QStringLiteral("CIC_Entry"),
                                      QStringLiteral("C1"), QStringLiteral("OTHERUSER"),
                                      QStringLiteral("WS-OTHER"), QStringLiteral("RMS")});
            // Waits until the row is really held; deleting earlier would race with the other
            // process and might succeed.
            ASSERT_EQ(other.ReadLine(), QStringLiteral("holding"));
            // Two dialogs in turn: the question is answered Yes, then the refusal names the user
            // who holds the row.
            dialogs_
                .Expect(MsgDlgType::Warning, QStringLiteral("Delete CIC history record?"),
                        ModalResult::Yes)
                .Expect(MsgDlgType::Error, QStringLiteral("OTHERUSER"));
            test::Trigger(form.actDelete);
            EXPECT_EQ(form.qryCICList.RecordCount(), 1);
            // Lets the other process release the row and waits for its end, so that the last
            // attempt below finds the row free.
            other.WriteLine(QStringLiteral("done"));
            EXPECT_EQ(other.Wait(), 0);
        }
        // Neither the declined nor the refused delete may leave an audit row.
        EXPECT_TRUE(LogRows().isEmpty());

        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("Delete CIC history record?"),
                        ModalResult::Yes);
        test::Trigger(form.actDelete);
        EXPECT_EQ(form.qryCICList.RecordCount(), 0);
        // With its only row gone the item counts as not entered, so deleting is off and entering
        // is on again.
        EXPECT_FALSE(form.actDelete->isEnabled());
        EXPECT_TRUE(form.actEnterIntoCIC->isEnabled());
    });
    EXPECT_TRUE(Rows("SELECT UniqueKey FROM CIC_Entry").isEmpty());
    // The 2 marks a deletion. The description is the full one of the vehicle being shown, although
    // the row itself holds only "FORD F150".
    EXPECT_EQ(LogRows(), QStringList({u"2|"_qs + CICReportNumber +
                                      u"|V1|Delete CIC History Entry|Vehicle|FORD F150 2018 FL "
                                      "ABC1234|CIC_Entry|TESTUSER|00100"_qs}));
}

TEST_F(CICListTest, TheDetailsShowWhatTheLevelAndTheMethodLetTheUserChange) {
    struct Case {
        const char* level;
        int method;
        bool dateAndAction, numbers, itemType;
    };
    // Level and method act separately. Date and action can be changed only with FA on a manual
    // row, the numbers with FA under either method, and the item type shows for method 1 whatever
    // the level. So FA with method 1 may edit the numbers but not the date.
    const Case cases[] = {
        {"FA", 0, true, true, false},
        {"FA", 1, false, true, true},
        {"LA", 0, false, false, false},
        {"LA", 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + std::to_string(c.method));
        site_.Execute(QStringLiteral("RMS"), QStringLiteral("DELETE FROM CIC_Entry"));
        AddRow("C1", "V1", 105001, c.method);
        bool opened = false;
        AnswerDetails([&](TfrmCICInfo& d) {
            // Proves that the details did open; the expectations in this handler would otherwise
            // be skipped unnoticed.
            opened = true;
            EXPECT_EQ(d.dtpCICDate->isVisible(), c.dateAndAction);
            EXPECT_EQ(d.dlcCICAction->isVisible(), c.dateAndAction);
            // The plain texts take the place of the editors, so exactly one of each pair is
            // visible.
            EXPECT_EQ(d.txtCICDate->isVisible(), !c.dateAndAction);
            EXPECT_EQ(d.lblCICAction->isVisible(), !c.dateAndAction);
            EXPECT_EQ(d.lblCICAction->text(), u"Entered into CIC");
            // The time AddRow stores, 2026-01-05 10:00:00, shown without leading zeros in the date
            // and without seconds.
            EXPECT_EQ(d.txtCICDate->text(), u"1/5/2026 10:00");
            for (ui::DBEdit* edit : {d.edtNICNumber, d.edtStateTrackingNumber, d.edtComments})
                EXPECT_EQ(edit->isReadOnly(), !c.numbers) << qPrintable(edit->objectName());
            EXPECT_EQ(d.memResponseMessage->isReadOnly(), !c.dateAndAction);
            EXPECT_EQ(d.memResponseMessage->font().bold(), !c.dateAndAction);
            EXPECT_EQ(d.txtItemType->isVisible(), c.itemType);
            EXPECT_FALSE(d.pgcCICInfo->tabBar()->isVisible());
            EXPECT_EQ(d.pgcCICInfo->currentWidget(), d.tsDetails);
            test::Click(d.btnCancel);
        });
        Grant(QLatin1String(c.level));
        helper_.SetReportNumber(CICReportNumber);
        // The result is false because the details are cancelled, not because of the level.
        EXPECT_FALSE(helper_.ViewCICHistoryEntry(QStringLiteral("C1"), false));
        EXPECT_TRUE(opened);
    }
}

TEST_F(CICListTest, CloseCommitsTheEditWithItsAuditRowOrNeitherAndCancelDiscards) {
    AddRow("C1", "V1", 105001);
    // Types over the number as a user would. Selecting first replaces the old value, and
    // UpdateRecord moves the typed text into the field, so the result does not depend on the focus
    // leaving the editor.
    const auto edit = [](TfrmCICInfo& d, const QString& nic) {
        d.edtNICNumber->setFocus();
        d.edtNICNumber->selectAll();
        QTest::keyClicks(d.edtNICNumber, nic);
        d.edtNICNumber->UpdateRecord();
    };
    // A failing audit write fails the save: neither the row nor the audit row.
    AnswerDetails([&](TfrmCICInfo& d) {
        edit(d, QStringLiteral("v111"));
        // Makes the second write fail. The row is written first and its audit row second, so the
        // failure comes when the first write has already been made.
        db::FailSiteWriteForTesting(2);
        dialogs_.Expect(MsgDlgType::Error, QString());
        test::Click(d.btnClose);
        // Turned off at once, so that the later saves in this test can succeed.
        db::FailSiteWriteForTesting(0);
        EXPECT_TRUE(d.isVisible()) << "the form stays to try again";
        // The failed save left the form open, so it still has to be closed for the helper's call
        // to return.
        test::Click(d.btnCancel);
    });
    EXPECT_FALSE(helper_.ViewCICHistoryEntry(QStringLiteral("C1"), false));
    // The number is still empty, so the row's own write was undone along with the audit row.
    EXPECT_EQ(Rows("SELECT NICNumber FROM CIC_Entry"), QStringList({""}));
    EXPECT_TRUE(LogRows().isEmpty());

    AnswerDetails([&](TfrmCICInfo& d) {
        // Typed in lower case and stored as V222, so the edit also covers the change to capitals.
        edit(d, QStringLiteral("v222"));
        test::Click(d.btnClose);
    });
    EXPECT_TRUE(helper_.ViewCICHistoryEntry(QStringLiteral("C1"), false));
    EXPECT_EQ(Rows("SELECT NICNumber FROM CIC_Entry"), QStringList({"V222"}));
    // One audit row only, from the save that succeeded. Its 1 marks a change, and its description
    // is the one stored in the row, not the longer one built from the vehicle.
    EXPECT_EQ(LogRows(), QStringList({u"1|"_qs + CICReportNumber +
                                      u"|V1|Entered into CIC|Vehicle|FORD F150|CIC_Entry|"
                                      "TESTUSER|00100"_qs}));

    AnswerDetails([&](TfrmCICInfo& d) {
        edit(d, QStringLiteral("V333"));
        test::Click(d.btnCancel);
    });
    EXPECT_FALSE(helper_.ViewCICHistoryEntry(QStringLiteral("C1"), false));
    // The number from the earlier save stands; the V333 typed before Cancel is gone.
    EXPECT_EQ(Rows("SELECT NICNumber FROM CIC_Entry"), QStringList({"V222"}));
}

TEST_F(CICListTest, TheActionListOffersIncludedActionsWhileFocusedAndBackspaceOrDotClearsIt) {
    AddRow("C1", "V1", 105001);
    AnswerDetails([&](TfrmCICInfo& d) {
        // Before the list is entered the query holds all five actions, including the excluded
        // 105006.
        EXPECT_EQ(d.qryChoices.RecordCount(), 5);
        // Both keys go through the full round of entering, clearing and leaving, so the second
        // pass also shows that the first one restored the list.
        for (const int key : {int(Qt::Key_Backspace), int(Qt::Key_Period)}) {
            // The signal is emitted directly, so the narrowing of the list does not depend on the
            // test window getting the focus.
            Q_EMIT d.dlcCICAction->Enter();
            EXPECT_EQ(d.qryChoices.RecordCount(), 4) << "the excluded action is left out";
            d.qryCICEntry.Edit();
            // Gives the key something to clear. Without it the second pass would begin with a
            // field that is already null and prove nothing.
            d.qryCICEntry.FieldByName(QStringLiteral("EventCategory")).SetAsInteger(105004);
            QTest::keyClick(d.dlcCICAction, Qt::Key(key));
            EXPECT_TRUE(d.qryCICEntry.FieldByName(QStringLiteral("EventCategory")).IsNull());
            Q_EMIT d.dlcCICAction->Exit();
            EXPECT_EQ(d.qryChoices.RecordCount(), 5);
        }
        test::Click(d.btnCancel);
    });
    EXPECT_FALSE(helper_.ViewCICHistoryEntry(QStringLiteral("C1"), false));
    // The clearing happened only in the edited record, and Cancel discards it.
    EXPECT_EQ(Rows("SELECT EventCategory FROM CIC_Entry"), QStringList({"105001"}));
}

TEST_F(CICListTest, WithElectronicEntryOnAMissingAssemblyStopsTheFormNamingTheFile) {
    // Has to come before Form, because the setting takes effect while the form is being made.
    Setting("ElectronicEntryEnabled", "True");
    try {
        Form();
        ADD_FAILURE() << "the form was made without the center's assembly";
    } catch (const Exception& e) {
        // Looks for the assembly's name only, leaving the rest of the wording free.
        EXPECT_TRUE(e.Message().contains(QLatin1String("Tervala.CIC.Facade")))
            << e.Message().toStdString();
    }
}

TEST(CICEntryDetails, RequestsAndRepliesAreIndentedAsXmlAndOtherTextStaysAsItIs) {
    // Each level is indented by four spaces. An element that holds only text stays on one line,
    // the empty element keeps its short form, and no line break follows the end.
    EXPECT_EQ(TfrmCICInfo::IndentXml(QStringLiteral("<a><b x=\"1\">t</b><c/></a>")),
              QStringLiteral("<a>\n    <b x=\"1\">t</b>\n    <c/>\n</a>"));
    // Text that does not parse as XML comes back unchanged, even though it contains an opening
    // bracket.
    EXPECT_EQ(TfrmCICInfo::IndentXml(QStringLiteral("ACCEPTED <partial")),
              QStringLiteral("ACCEPTED <partial"));
    EXPECT_EQ(TfrmCICInfo::IndentXml(QString()), QString());
}

}  // namespace
