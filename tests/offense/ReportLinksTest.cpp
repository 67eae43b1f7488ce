/*
 * Runs the dialog that lists the links other reports hold to one report, and checks what its
 * buttons do to the link table and the audit log of a temporary site. The fixture seeds three link
 * rows and lends the offense module an event object. A test first registers through OnShow what
 * the user does in the modal dialog, then calls ShowReverseLinkedReports, which runs that handler,
 * and reads the tables back afterwards. For a locked row, a second process takes the lock and the
 * two exchange lines, so the lock is in place before the dialog acts.
 */
#include "foundation/TvMSQuery.h"
#include "offense/fmOff_ReverseLinkedReports.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/db/datasets/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RecordingReportEditor.h"
#include "tests/support/TempSite.h"

#include <QPushButton>

// The links other reports hold to a report about to be deleted.

namespace {

// Another workstation: holds the record lock of one row of a table of the
// site until told to stop.
int HoldLock(const QStringList& arguments) {
    // Arguments are the site's root, the table and the row's key, in the order the locking test
    // passes them.
    const test::SitePaths site(arguments.value(0));
    const auto connection = site.Connect(QStringLiteral("OFFENSE"));
    db::Database database(*connection);
    TTvMSQuery row;
    row.SetConnection(&database);
    // A table name cannot be bound as a parameter, so it is joined into the text, while the key is
    // bound.
    row.SetSQL(QStringLiteral("SELECT UniqueKey FROM ") + arguments.value(1) +
               QStringLiteral(" WHERE UniqueKey = :UniqueKey"));
    row.ParamByName(QStringLiteral("UniqueKey")).SetValue(arguments.value(2));
    row.Open();
    // The row stays in edit, neither posted nor cancelled, so that the lock lasts until this
    // routine is told to go on.
    row.Edit();
    // Sent after Edit has returned: a parent that has read this line can rely on the lock.
    test::SendLine(QStringLiteral("locked"));
    // Waits for the parent; the text of the line is ignored.
    test::ReceiveLine();
    return 0;
}
// The name must match the one given to ChildProcess in the locking test.
const test::ChildRoutineRegistrar holdLock("hold-lock", HoldLock);

class ReverseLinkedReportsTest : public test::OffenseTest {
protected:
    ReverseLinkedReportsTest() {
        // L1 and L2 carry 26OFF1 in ReportNum and are the rows the dialog lists for it. L3 names
        // it in LinkToReportNum, the other direction, and must survive.
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO RMS_Linked_Reports (UniqueKey, ReportNum, "
                                     "LinkToReportNum, UserName, UserPerNo) VALUES "
                                     "('L1', '26OFF1', '26OFF2', 'ADMIN', '00100'), "
                                     "('L2', '26OFF1', '26OFF3', 'CLERK', '00300'), "
                                     "('L3', '26OFF9', '26OFF1', 'ADMIN', '00100')"));
        Offense().SetTransEvents(&events_);
    }
    ~ReverseLinkedReportsTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOff_ReverseLinkedReports"));
        // The module holds a plain pointer to events_, which dies with this fixture, so the
        // pointer is taken back first.
        Offense().SetTransEvents(nullptr);
    }
    void OnShow(std::function<void(TfrmOff_ReverseLinkedReports&)> act) {
        // The handler stands in for the modal loop. The cast relies on the class name it is
        // registered under.
        ui::SetModalHandler(QStringLiteral("TfrmOff_ReverseLinkedReports"), [act](QDialog& form) {
            auto& dialog = static_cast<TfrmOff_ReverseLinkedReports&>(form);
            act(dialog);
            return dialog.result();
        });
    }
    QStringList Links() {
        QStringList keys;
        const auto rows = site_.Query(QStringLiteral("RMS"),
                                      QStringLiteral("SELECT UniqueKey FROM RMS_Linked_Reports "
                                                     "ORDER BY UniqueKey"));
        for (int i = 0; i < rows->RowCount(); ++i)
            keys << rows->Value(i, 0).toString();
        return keys;
    }
    // One string per audit row, its columns joined by bars. Sorting by KEY2, the link's key, gives
    // a fixed order to compare.
    QStringList AuditRows() {
        QStringList rows;
        const auto result = site_.Query(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT KEY1, KEY2, KEY3, EVENT, EVENT_TABLE, USER_ID, NOTE1, NOTE2 "
                           "FROM Off_Log ORDER BY KEY2"));
        for (int i = 0; i < result->RowCount(); ++i) {
            QStringList values;
            for (int c = 0; c < 8; ++c)
                values << result->Value(i, c).toString().trimmed();
            rows << values.join(u'|');
        }
        return rows;
    }

    TOffenseTransEvents events_{QStringLiteral("OFFICER"), QStringLiteral("00200")};
};

}  // namespace

TEST_F(ReverseLinkedReportsTest, RemoveAllLinksDeletesTheListedRowsWithTheirAuditRows) {
    int rowsShown = 0;
    OnShow([&](TfrmOff_ReverseLinkedReports& dialog) {
        // Counted while the dialog is open and before the click below deletes the rows.
        rowsShown = Offense().tblRMSLinkedReportsBackward.RecordCount();
        EXPECT_EQ(dialog.windowTitle(), "Reports Linked to Offense Report 26OFF1");
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        "Are you sure you want to delete all links to report 26OFF1?",
                        core::ModalResult::Yes);
        dialog.btnRemoveAllLinks->click();
    });
    ShowReverseLinkedReports(QStringLiteral("26OFF1"), QStringLiteral("OFFICER"));
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(Links(), QStringList{"L3"});
    // NOTE1 holds the field names, a carriage return and the captions, with quotes around the
    // caption that has spaces; NOTE2 holds the old values in the same order.
    const QString note1 = QStringLiteral("UserName,UserPerNo\rUser,\"User Per. #\"");
    EXPECT_EQ(AuditRows(),
              (QStringList{
                  "26OFF1|L1|26OFF2|2|RMS_Linked_Reports|OFFICER|" + note1 + "|\"ADMIN\",00100",
                  "26OFF1|L2|26OFF3|2|RMS_Linked_Reports|OFFICER|" + note1 + "|\"CLERK\",00300"}));
    // The delete has used up its event, so none is left for a later write to log.
    EXPECT_EQ(events_.evTransRmsLinkedRpts.tvEVENT, NoPendingTransEvent);
}

TEST_F(ReverseLinkedReportsTest, ALockedLinkKeepsEveryLinkAndWritesNoAuditRow) {
    // L2 is the second of the two listed links. L1 is free, so a delete that went row by row
    // without undoing would lose it.
    test::ChildProcess other(
        QStringLiteral("hold-lock"),
        {site_.Root(), QStringLiteral("RMS..RMS_Linked_Reports"), QStringLiteral("L2")});
    ASSERT_EQ(other.ReadLine(), "locked");
    OnShow([&](TfrmOff_ReverseLinkedReports& dialog) {
        dialogs_.Expect(core::MsgDlgType::Confirmation, "Are you sure", core::ModalResult::Yes);
        dialogs_.Expect(core::MsgDlgType::Error, "");
        dialog.btnRemoveAllLinks->click();
        EXPECT_EQ(dialog.result(), 0);  // still open
        dialog.btnExit->click();
    });
    ShowReverseLinkedReports(QStringLiteral("26OFF1"), QStringLiteral("OFFICER"));
    // Read while the other process still holds its lock; it is released further down.
    EXPECT_EQ(Links(), (QStringList{"L1", "L2", "L3"}));
    EXPECT_EQ(AuditRows(), QStringList());
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
}

TEST_F(ReverseLinkedReportsTest, ViewReportOpensTheLinkingReportAndClosesWhenNoneIsLeft) {
    test::RecordingReportEditor editor;
    // The user removes the link in the report opened.
    editor.OnDoOffense = [this](const QString& number) {
        // Changes the table behind the open dialog, so the dialog has to read its list again to
        // notice.
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("DELETE FROM RMS_Linked_Reports WHERE ReportNum = '26OFF1' "
                                     "AND LinkToReportNum = :No"),
                      {{QStringLiteral("No"), number}});
    };
    std::vector<int> results;
    OnShow([&](TfrmOff_ReverseLinkedReports& dialog) {
        dialog.btnViewReport->click();
        results.push_back(dialog.result());
        // The first click opened 26OFF2 and removed L1, so this one finds L2 and opens 26OFF3.
        // That removes the last listed link.
        dialog.btnViewReport->click();
        results.push_back(dialog.result());
    });
    ShowReverseLinkedReports(QStringLiteral("26OFF1"), QStringLiteral("OFFICER"));
    using Call = test::RecordingReportEditor::Call;
    EXPECT_EQ(editor.Calls, (std::vector<Call>{{"DoOffense", "26OFF2", "OFFICER"},
                                               {"DoOffense", "26OFF3", "OFFICER"}}));
    EXPECT_EQ(results, (std::vector<int>{0, QDialog::Rejected}));
}
