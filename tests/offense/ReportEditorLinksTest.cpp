// The report editor's associated reports, assisting officers, CIC history
// and other actions, offscreen on a real site with scripted dialogs.
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Help.h"
#include "platform/ui/Modal.h"
#include "supplements/fmAssistingOfficer.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using core::MsgDlgType;

namespace {

using S = TReportSection;

// The report under test. Its key in the Offense table is the number with K in front, which the row
// holder and the CIC entry below use.
const QString Number = QStringLiteral("SO26OFF000001");
// The box shown when another user holds the report. The call number 202 is the one handed to
// AddUser in the test of the exclusive holder, and the line break is part of the compared text.
const QString Exclusively = QStringLiteral(
    "Offense report SO26OFF000001 is being exclusively edited by the following "
    "user(s) and cannot be changed: \r\nOTHER USER (Call No: 202)");
// Shared by the double-click tests of the associated reports and of the CIC history.
const QString CheckedOutMessage =
    QStringLiteral("Report SO26OFF000001 is checked out and cannot be modified.");

// The CIC link that records the history entries it opens, raising when told.
class HistoryCICHelper : public test::RecordingCICHelper {
public:
    // The key is recorded before the exception is thrown, so a test can see that the entry was
    // reached even when the view fails. A read-only opening is marked with a suffix, as in "CIC1
    // read-only".
    bool ViewCICHistoryEntry(const QString& AUniqueKey, bool AReadOnly) override {
        opened << AUniqueKey + (AReadOnly ? QStringLiteral(" read-only") : QString());
        if (raise) throw Exception(QStringLiteral("The CIC history is not available."));
        return true;
    }
    void UpdateCICStatus() override { ++statusUpdates; }
    QStringList opened;
    // Tests switch this on through cic_ once the editor is open.
    bool raise = false;
    int statusUpdates = 0;
};

// The case exporter that records what it was asked.
class RecordingCaseExport : public ICaseExport {
public:
    // Keeps a reference to the caller's list, so the list must outlive the exporter. The setters
    // record nothing, which leaves just the three outputs in the list, in the order they were
    // asked for.
    explicit RecordingCaseExport(QStringList& calls) : calls_(calls) {}
    void SetOffenseReport(IReportOutput*) override {}
    void SetCADCallPage(QWidget*) override {}
    void SetOffenseNumber(const QString&) override {}
    void SetIncludeCADCall(bool) override {}
    void SetIncludeDomesticViolenceReports(bool) override {}
    void SetIncludeSubjectResistanceReports(bool) override {}
    void SetIncludeCaseAttachments(bool) override {}
    void SaveToZipFile() override { calls_ << QStringLiteral("zip"); }
    void SaveToFolder() override { calls_ << QStringLiteral("folder"); }
    void SendAsMailAttachment() override { calls_ << QStringLiteral("mail"); }

private:
    QStringList& calls_;
};

// Seeds forty reports, two links and one assisting officer, and puts the CIC helper and the
// officer dialog in place. A test scripts the dialogs first, then drives the editor inside Open,
// and mostly reads the database after the window has closed.
class ReportEditorLinksTest : public test::ReportEditorTest {
protected:
    ReportEditorLinksTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OFFDESC = 'BURGLARY'"));
        // Pads the counter to six digits, so 2 becomes SO26OFF000002 and 40 becomes SO26OFF000040.
        // With the report under test there are forty, many more than the lookup list shows.
        for (int i = 2; i <= 40; ++i)
            Report(QStringLiteral("SO26OFF%1").arg(i, 6, 10, QChar(u'0')),
                   QStringLiteral("OFFDESC = 'BATTERY'"));
        // The links differ in user and target, so a test can tell from an audit row which of them
        // was meant: L2 carries CLERK and 00300.
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO RMS_Linked_Reports (UniqueKey, ReportNum, "
                                     "LinkToReportNum, UserName, UserPerNo, Comment) VALUES "
                                     "('L1', :No, 'SO26OFF000002', 'ADMIN', '00100', 'FIRST'), "
                                     "('L2', :No, 'SO26OFF000003', 'CLERK', '00300', 'SECOND')"),
                      {{QStringLiteral("No"), Number}});
        // The ID 7 matters: audit rows name the officer by it, and a new officer is expected to
        // get 8.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Agencies (UniqueKey, OffenseNo, ID, Name, "
                                     "AgencyAbbrev, AgencyReportNo) VALUES ('AGN1', :No, 7, "
                                     "'SMITH', 'PD', 'PD-99')"),
                      {{QStringLiteral("No"), Number}});
        // The caller receives ownership of the helper, while cic_ keeps a plain pointer to the
        // latest one. The pointer is null until the factory has run and is good only while the
        // owner keeps the helper.
        CreateCICOffenseHelper.Install([this]() -> std::unique_ptr<ICICOffenseHelper> {
            auto helper = std::make_unique<HistoryCICHelper>();
            cic_ = helper.get();
            return helper;
        });
        fmAssistingOfficer::InstallAssistingOfficerDialog();
    }
    // The dialog handlers live outside the fixture and may hold references to a test's local
    // variables, so they are cleared before the next test runs.
    ~ReportEditorLinksTest() override {
        for (const char* form : {"ui::RecordViewDialog", "TfrmAssistingOfficer"})
            ui::ClearModalHandler(QLatin1String(form));
        CreateAssistingOfficerDialog.Reset();
        ui::ApplicationHelp.Reset();
    }

    // Runs the steps on the dialog shown, then closes it with the button.
    static void OnDialog(const char* className, std::function<void(QDialog&)> steps) {
        // Takes the place of the modal loop: the dialog is shown and activated, the steps run on
        // it, and the result goes back to the code that opened it. The steps run later, during the
        // click that opens the dialog, so whatever they capture by reference must still exist
        // then.
        ui::SetModalHandler(QLatin1String(className), [steps](QDialog& dialog) {
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            steps(dialog);
            // A dialog that the steps left open counts as cancelled. One closed by its own button
            // keeps the result that button gave.
            const int result = dialog.isVisible() ? QDialog::Rejected : dialog.result();
            dialog.hide();
            return result;
        });
    }
    // Binds the report's number to :No, so the statement passed in must use that name.
    QStringList Rows(const QString& database, const QString& sql) {
        return site_.Rows(database, sql, {{QStringLiteral("No"), Number}});
    }
    // Sorted by the linked number, so a link to a report after SO26OFF000003 comes last and tests
    // can read it with back().
    QStringList Links() {
        return Rows(QStringLiteral("RMS"),
                    QStringLiteral("SELECT UniqueKey, LinkToReportNum FROM RMS_Linked_Reports "
                                   "ORDER BY LinkToReportNum"));
    }
    // Each row is the six columns joined by bars, with the event code first and the report's
    // number second. Viewing link L2, for example, gives "19|SO26OFF000001|L2|SO26OFF000003||",
    // where both notes are empty.
    QStringList Log(const QString& table) {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT EVENT, KEY1, KEY2, KEY3, NOTE1, NOTE2 FROM "
                                         "Off_Log WHERE EVENT_TABLE = :Table ORDER BY EVENT_STAMP"),
                          {{QStringLiteral("Table"), table}});
    }
    // The report's stamp as stored: "MM/dd/yyyy|hh:mm".
    QString Stamp() const {
        // Reads the database rather than the open dataset, so it shows what was really written.
        // The row is used without a check, as the constructor creates the report.
        const auto row = site_.Query(QStringLiteral("OFFENSE"),
                                     QStringLiteral("SELECT SUP_DATE, SUP_TIME FROM Offense WHERE "
                                                    "OFFENSENO = :No"),
                                     {{QStringLiteral("No"), Number}});
        return row->Value(0, 0).toDate().toString(QStringLiteral("MM/dd/yyyy")) + u'|' +
               row->Value(0, 1).toString();
    }
    static void Click(TfrmOffenseReport& editor, const char* name) {
        QAbstractButton* button = editor.SectionButton(name);
        // The assertion leaves only this function, not the test. A disabled button is reported and
        // not clicked, and the test's next step still runs.
        ASSERT_TRUE(button->isEnabled()) << name;
        test::Click(button);
    }
    // Moves the dataset behind the section's grid, as choosing a row would. It goes through the
    // global editor, so it may be called only while Open has the window up.
    static void Select(S section, const QString& key) {
        db::DataSet* rows = frmOffenseReport->Grid(section)->DataSource()->DataSet();
        ASSERT_TRUE(rows->Locate(QStringLiteral("UniqueKey"), key)) << key.toStdString();
    }

    // Not owned here; set by the factory that the constructor installs.
    HistoryCICHelper* cic_ = nullptr;
};

// ---------------------------------------------------------------------------
// Associated reports.

TEST_F(ReportEditorLinksTest, TheLookupLeavesTheReportOutAndReadsWhatTheListShows) {
    // Filled while the dialog is up and compared after the window has closed, so they are declared
    // outside both steps.
    QStringList shown;
    int read = -1;
    QString statement;
    OnDialog("ui::RecordViewDialog", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Associated Report"));
        auto* lookup = dialog.findChild<QComboBox*>(QStringLiteral("LinkToReportNum"));
        ASSERT_TRUE(lookup);
        lookup->setFocus();
        // All forty numbers begin with this text, yet the list is expected to offer eight of them,
        // from 000002 to 000009.
        lookup->setEditText(QStringLiteral("SO26OFF0000"));
        lookup->showPopup();
        for (int i = 0; i < lookup->count(); ++i)
            shown << lookup->itemData(i).toString();
        db::Query& list = dtmOffense->tblOffenseLookup;
        // Taken while the list is open, because the lookup query gets its usual statement back
        // once the dialog is done.
        statement = list.FinalSQL();
        // With the filter off, the count covers the rows actually read, including the one the
        // filter hides. The filter goes back on at once, since the dialog still works with this
        // query.
        list.SetFiltered(false);
        read = list.RecordCount();
        list.SetFiltered(true);
        lookup->hidePopup();
        // Item 2 is the third one, SO26OFF000004, which is neither the report itself nor one
        // already linked.
        Q_EMIT lookup->activated(2);
        test::Click(dialog, QStringLiteral("btnOK"));
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssociatedReports)->trigger();
        Click(editor, "btnAddLinkedReport");
        EXPECT_EQ(dtmOffense->tblRMSLinkedReportsGrid.FieldByName(QStringLiteral("LinkToReportNum"))
                      .AsString()
                      .trimmed(),
                  QStringLiteral("SO26OFF000004"))
            << "the new row is the current one";
        // The two seeded links and the new one.
        EXPECT_EQ(dtmOffense->tblRMSLinkedReportsGrid.RecordCount(), 3);
    });
    EXPECT_EQ(shown,
              QStringList({"SO26OFF000002", "SO26OFF000003", "SO26OFF000004", "SO26OFF000005",
                           "SO26OFF000006", "SO26OFF000007", "SO26OFF000008", "SO26OFF000009"}));
    EXPECT_EQ(read, 9) << "the eight shown and the report itself";
    // The read starts at the typed number through a parameter, which together with the count of
    // nine shows that the forty reports are not all fetched.
    EXPECT_TRUE(statement.contains(QStringLiteral("OFFENSENO >= :FromOffenseNo")))
        << statement.toStdString();
    // The lookup is the data module's again.
    EXPECT_FALSE(dtmOffense->tblOffenseLookup.Filtered());
    EXPECT_FALSE(dtmOffense->tblOffenseLookup.FinalSQL().contains(QStringLiteral("TOP")));
    const QStringList links = Links();
    ASSERT_EQ(links.size(), 3);
    EXPECT_TRUE(links.back().endsWith(QStringLiteral("|SO26OFF000004")));
    const QStringList added = Log(QStringLiteral("RMS_Linked_Reports"));
    // One audit row for one added link; an addition has the event code 0.
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(added.front().startsWith(QStringLiteral("0|") + Number));
}

// Measures the open list against its longest text, and reads the time once in the dialog and once
// in the grid.
TEST_F(ReportEditorLinksTest, TheLookupListShowsItsRowsWholeAndTimesShowAsTimesOfDay) {
    int widest = 0, listWidth = 0;
    QString dialogTime;
    OnDialog("ui::RecordViewDialog", [&](QDialog& dialog) {
        auto* lookup = dialog.findChild<QComboBox*>(QStringLiteral("LinkToReportNum"));
        ASSERT_TRUE(lookup);
        lookup->setEditText(QStringLiteral("SO26OFF0000"));
        lookup->showPopup();
        for (int i = 0; i < lookup->count(); ++i)
            widest = std::max(widest,
                              lookup->view()->fontMetrics().horizontalAdvance(lookup->itemText(i)));
        // The viewport leaves out the frame and a scroll bar, so it is the width really free for
        // the text.
        listWidth = lookup->view()->viewport()->width();
        lookup->hidePopup();
        Q_EMIT lookup->activated(2);
        // Read before OK, while the dialog and its edit still exist.
        dialogTime = dialog.findChild<QLineEdit*>(QStringLiteral("Time"))->text();
        test::Click(dialog, QStringLiteral("btnOK"));
    });
    QString gridTime;
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssociatedReports)->trigger();
        Click(editor, "btnAddLinkedReport");
        // The display text is what the grid shows; the stored value could carry a different form.
        gridTime =
            dtmOffense->tblRMSLinkedReportsGrid.FieldByName(QStringLiteral("Time")).DisplayText();
    });
    EXPECT_GT(widest, 0);
    EXPECT_GE(listWidth, widest) << "a report's description and officer are not cut off";
    // Anchored at both ends, so 09:05 passes while a value with a date or with seconds does not.
    const QRegularExpression timeOfDay(QStringLiteral("^\\d\\d:\\d\\d$"));
    EXPECT_TRUE(timeOfDay.match(dialogTime).hasMatch()) << dialogTime.toStdString();
    EXPECT_TRUE(timeOfDay.match(gridTime).hasMatch()) << gridTime.toStdString();
}

TEST_F(ReportEditorLinksTest, CancellingTheDialogLeavesNoRow) {
    // The number is typed but not saved, so the test shows that Cancel drops a row that already
    // has a value.
    OnDialog("ui::RecordViewDialog", [](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("LinkToReportNum"))
            ->setEditText(QStringLiteral("SO26OFF000005"));
        test::Click(dialog, QStringLiteral("btnCancel"));
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssociatedReports)->trigger();
        Click(editor, "btnAddLinkedReport");
        // Browse shows that the started row was given up rather than left pending, where quitting
        // the editing could still write it.
        EXPECT_EQ(dtmOffense->tblRMSLinkedReports.State(), db::DataSetState::Browse);
        EXPECT_EQ(dtmOffense->tblRMSLinkedReports.RecordCount(), 2);
        editor.QuitEditing();
    });
    EXPECT_EQ(Links(), QStringList({"L1|SO26OFF000002", "L2|SO26OFF000003"}));
}

// While a transaction of the report's connection is open, OK leaves the link
// pending; the editor's posting of its changes writes it, with its audit row.
TEST_F(ReportEditorLinksTest, ALinkAddedDuringAReportTransactionIsPostedWithTheChanges) {
    OnDialog("ui::RecordViewDialog", [](QDialog& dialog) {
        auto* lookup = dialog.findChild<QComboBox*>(QStringLiteral("LinkToReportNum"));
        lookup->setFocus();
        lookup->setEditText(QStringLiteral("SO26OFF000005"));
        test::Click(dialog, QStringLiteral("btnOK"));
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssociatedReports)->trigger();
        // Opened before the dialog, so that OK finds the transaction running.
        dtmOffense->dbOffense.StartTransaction();
        Click(editor, "btnAddLinkedReport");
        // The dialog has closed by now, but the row still waits in the dataset.
        EXPECT_EQ(dtmOffense->tblRMSLinkedReports.State(), db::DataSetState::Insert);
        EXPECT_EQ(Links().size(), 2) << "nothing written yet";
        // Ended before the editing is quit, so that the posting no longer runs inside the test's
        // own transaction.
        dtmOffense->dbOffense.Commit();
        editor.QuitEditing();
        EXPECT_EQ(dtmOffense->tblRMSLinkedReports.State(), db::DataSetState::Browse);
    });
    ASSERT_EQ(Links().size(), 3);
    EXPECT_TRUE(Links().back().endsWith(QStringLiteral("|SO26OFF000005")));
    // The late posting writes its audit row once, not a second time for the earlier OK.
    EXPECT_EQ(Log(QStringLiteral("RMS_Linked_Reports")).size(), 1);
}

// A link added through its dialog moves the report's stamp with it; a
// second link to the same report that the user does not want is never
// written, so the log holds no row about it.
TEST_F(ReportEditorLinksTest, AnAddedLinkStampsTheReportAndARefusedSecondOneWritesNothing) {
    // Holds the clock at 09:05 on 14 March 2026, so that the stamp can be compared exactly.
    const test::ScopedClock clock(EncodeDate(2026, 3, 14) + EncodeTime(9, 5, 0, 0));
    // An older stamp is put in first; otherwise a stamp that was never moved could not be told
    // from one that was.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET SUP_DATE = '2026-01-01', SUP_TIME = '08:00'"));
    QString typed;
    // The handler reads typed by reference, so one handler serves both clicks, each with the
    // number set just before it.
    OnDialog("ui::RecordViewDialog", [&typed](QDialog& dialog) {
        auto* lookup = dialog.findChild<QComboBox*>(QStringLiteral("LinkToReportNum"));
        lookup->setFocus();
        lookup->setEditText(typed);
        test::Click(dialog, QStringLiteral("btnOK"));
    });
    const QString question = QStringLiteral(
        "This report already links to report number SO26OFF000002.\nAre you sure you want to "
        "make another link?");
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssociatedReports)->trigger();
        typed = QStringLiteral("SO26OFF000005");
        Click(editor, "btnAddLinkedReport");
        EXPECT_EQ(Stamp(), QStringLiteral("03/14/2026|09:05"));
        EXPECT_EQ(dtmOffense->tblOFFENSE.State(), db::DataSetState::Browse);

        // Sets back the date alone and leaves the time at 09:05. If the refused link stamped the
        // report, the date would become 14 March again; the final check expects 01/01/2026 with
        // 09:05.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET SUP_DATE = '2026-01-01'"));
        typed = QStringLiteral("SO26OFF000002");
        // Queued before the click, because the question is asked while the click is still being
        // handled.
        dialogs_.Expect(MsgDlgType::Confirmation, question, core::ModalResult::No);
        Click(editor, "btnAddLinkedReport");
        EXPECT_EQ(dtmOffense->tblRMSLinkedReports.State(), db::DataSetState::Browse);
        // Two seeded links and the first added one; the refused row is gone from the grid as well.
        EXPECT_EQ(dtmOffense->tblRMSLinkedReportsGrid.RecordCount(), 3);
        editor.QuitEditing();
    });
    EXPECT_EQ(Stamp(), QStringLiteral("01/01/2026|09:05"));
    EXPECT_EQ(Links().size(), 3);
    const QStringList log = Log(QStringLiteral("RMS_Linked_Reports"));
    // The single row belongs to the first link.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("0|") + Number + u'|')) << log[0].toStdString();
}

// The report's stamp is part of the link's save: when another workstation
// holds the report's row, or any write of the save fails, nothing is kept,
// the error is shown and the dialog stays; the retry writes the link, its
// audit row and the stamp together.
TEST_F(ReportEditorLinksTest, AStampThatCannotBeWrittenFailsTheLinkAndTheRetryWritesIt) {
    const test::ScopedClock clock(EncodeDate(2026, 3, 14) + EncodeTime(9, 5, 0, 0));
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET SUP_DATE = '2026-01-01', SUP_TIME = '08:00'"));
    // Checks the three things one save writes: the link, the report's stamp and the audit row. If
    // just one of them had been kept, the save would not be a single unit. The text says which
    // attempt failed.
    const auto nothingKept = [&](const std::string& when) {
        EXPECT_EQ(Links().size(), 2) << when;
        EXPECT_EQ(Stamp(), QStringLiteral("01/01/2026|08:00")) << when;
        EXPECT_TRUE(Log(QStringLiteral("RMS_Linked_Reports")).isEmpty()) << when;
    };
    int failures = 0;
    bool closed = false;
    OnDialog("ui::RecordViewDialog", [&](QDialog& dialog) {
        auto* lookup = dialog.findChild<QComboBox*>(QStringLiteral("LinkToReportNum"));
        lookup->setFocus();
        lookup->setEditText(QStringLiteral("SO26OFF000005"));
        {
            // A second process takes the lock on the report's own row, not on a link, so the
            // failure comes from the stamp.
            test::ChildProcess other(QStringLiteral("hold-row"),
                                     {site_.Root(), QStringLiteral("Offense"),
                                      QStringLiteral("K") + Number, QStringLiteral("OTHERUSER"),
                                      QStringLiteral("WS-OTHER")});
            // Waits until the row is really held; a click before that could save without meeting
            // the lock.
            ASSERT_EQ(other.ReadLine(), QStringLiteral("holding"));
            dialogs_.Expect(MsgDlgType::Error, QStringLiteral("already being edited"));
            test::Click(dialog, QStringLiteral("btnOK"));
            // The dialog stays with its entry, so the user can try again without typing the number
            // anew.
            EXPECT_TRUE(dialog.isVisible());
            nothingKept("held elsewhere");
            // The other process must release the row and end before the next attempts, or they
            // would fail on the lock and not on the chosen write.
            other.WriteLine(QStringLiteral("done"));
            EXPECT_EQ(other.Wait(), 0);
        }
        // Each write of the save fails in turn, until the save has fewer.
        for (int k = 1; dialog.isVisible() && k < 20; ++k) {
            // k picks the write that fails, counted from 1. If a save made four writes, the rounds
            // with k from 1 to 4 would fail and the fifth would succeed. The limit of 20 keeps a
            // save that never succeeds from looping for ever.
            db::FailSiteWriteForTesting(k);
            dialogs_.Expect(MsgDlgType::Error,
                            QStringLiteral("Site write %1 failed as the test asked.").arg(k));
            test::Click(dialog, QStringLiteral("btnOK"));
            // Switched off after each click, so that a failure not yet used up cannot strike a
            // later write.
            db::FailSiteWriteForTesting(0);
            if (!dialog.isVisible()) {
                // The save had fewer than k writes and went through, so the error queued for this
                // round was never shown. It is taken back, and the count of 1 confirms that it was
                // still waiting.
                EXPECT_EQ(dialogs_.Withdraw(), 1u);
                break;
            }
            ++failures;
            nothingKept("write " + std::to_string(k));
            // The row is still being inserted, which is what lets the next click try the same save
            // again.
            EXPECT_EQ(dtmOffense->tblRMSLinkedReports.State(), db::DataSetState::Insert);
        }
        // Kept in a variable because OnDialog hides the dialog afterwards, whatever the steps did.
        closed = !dialog.isVisible();
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssociatedReports)->trigger();
        Click(editor, "btnAddLinkedReport");
        // The open report must show the new stamp too, without being left in an edit state.
        EXPECT_EQ(dtmOffense->tblOFFENSE.State(), db::DataSetState::Browse);
        EXPECT_EQ(dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("SUP_TIME")).AsString().trimmed(),
                  QStringLiteral("09:05"));
    });
    EXPECT_TRUE(closed);
    // The link, its audit row and the stamp at least.
    EXPECT_GE(failures, 3);
    // However many attempts failed, exactly one link and one audit row come out.
    EXPECT_EQ(Links().size(), 3);
    EXPECT_EQ(Stamp(), QStringLiteral("03/14/2026|09:05"));
    EXPECT_EQ(Log(QStringLiteral("RMS_Linked_Reports")).size(), 1);
}

TEST_F(ReportEditorLinksTest, ViewingAfterSelectingAnotherRowLogsAndOpensThatRow) {
    QString opened;
    OnDialog("ui::RecordViewDialog", [&](QDialog& dialog) {
        // Notes which link the dialog shows, then cancels, so that viewing alone accounts for the
        // log.
        opened = dialog.findChild<QComboBox*>(QStringLiteral("LinkToReportNum"))->currentText();
        test::Click(dialog, QStringLiteral("btnCancel"));
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssociatedReports)->trigger();
        // The table starts on L1, so L2 can only appear below because the selected row was
        // followed.
        ASSERT_EQ(
            dtmOffense->tblRMSLinkedReports.FieldByName(QStringLiteral("UniqueKey")).AsString(),
            QStringLiteral("L1"));
        Select(S::AssociatedReports, QStringLiteral("L2"));
        Click(editor, "btnViewLinkedReport");
    });
    EXPECT_EQ(opened, QStringLiteral("SO26OFF000003"));
    // Exactly one row with the code 19, naming L2 and its target. Both notes are empty for a view
    // of a link.
    EXPECT_EQ(Log(QStringLiteral("RMS_Linked_Reports")),
              QStringList({"19|" + Number + "|L2|SO26OFF000003||"}));
}

TEST_F(ReportEditorLinksTest, DeletingALinkWritesOneAuditRow) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssociatedReports)->trigger();
        // L2 is not the first row, so a delete that ignored the selection would remove L1 and be
        // noticed.
        Select(S::AssociatedReports, QStringLiteral("L2"));
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("Delete associated report from list. Are you really sure?"),
                        core::ModalResult::Yes);
        Click(editor, "btnDeleteLinkedReport");
        EXPECT_EQ(dtmOffense->tblRMSLinkedReportsGrid.RecordCount(), 1);
    });
    EXPECT_EQ(Links(), QStringList({"L1|SO26OFF000002"}));
    // The code 2 marks a delete. The first note holds the field names, a carriage return and the
    // captions; the second holds the deleted row's values in the same order, here those of the
    // user who made L2.
    EXPECT_EQ(Log(QStringLiteral("RMS_Linked_Reports")),
              QStringList({"2|" + Number +
                           "|L2|SO26OFF000003|UserName,UserPerNo\r"
                           "User,\"User Per. #\"|\"CLERK\",00300"}));
}

TEST_F(ReportEditorLinksTest, ALinkLockedElsewhereStaysAndTheErrorIsShown) {
    // The holder takes the link's row before the editor opens and keeps it until the window has
    // closed.
    test::ChildProcess other(
        QStringLiteral("hold-row"),
        {site_.Root(), QStringLiteral("RMS..RMS_Linked_Reports"), QStringLiteral("L2")});
    ASSERT_EQ(other.ReadLine(), QStringLiteral("holding"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssociatedReports)->trigger();
        Select(S::AssociatedReports, QStringLiteral("L2"));
        // The boxes are expected in this order: the question is answered Yes first, and then the
        // delete meets the lock.
        dialogs_
            .Expect(MsgDlgType::Warning,
                    QStringLiteral("Delete associated report from list. Are you really sure?"),
                    core::ModalResult::Yes)
            .Expect(MsgDlgType::Error, QStringLiteral("already being edited"));
        Click(editor, "btnDeleteLinkedReport");
        // The grid keeps both rows, so it agrees with the table after the failed delete.
        EXPECT_EQ(dtmOffense->tblRMSLinkedReportsGrid.RecordCount(), 2);
    });
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(Links(), QStringList({"L1|SO26OFF000002", "L2|SO26OFF000003"}));
    // A delete that did not happen leaves no audit row either.
    EXPECT_TRUE(Log(QStringLiteral("RMS_Linked_Reports")).isEmpty());
}

TEST_F(ReportEditorLinksTest, ADoubleClickOnACheckedOutReportShowsTheMessageFirst) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET CHECKEDOUT = 1, CHECKEDOUTUSER = '00100', "
                                 "CHECKEDOUTON = '2026-01-05' WHERE OFFENSENO = :No"),
                  {{QStringLiteral("No"), Number}});
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning, CheckedOutMessage);
        // Raises the grid's signal directly, with an index that names no cell, so the handler must
        // rely on the dataset's current row.
        Q_EMIT editor.Grid(S::AssociatedReports)->doubleClicked(QModelIndex());
        // One box in all: the double click brings no second message after the first.
        EXPECT_EQ(dialogs_.Shown().size(), 1u);
    });
}

TEST_F(ReportEditorLinksTest, ALaptopAddsAndViewsThroughTheRecordView) {
    QStringList titles;
    // One handler serves both clicks; the titles are collected in order to show that each click
    // opened a dialog.
    OnDialog("ui::RecordViewDialog", [&](QDialog& dialog) {
        titles << dialog.windowTitle();
        auto* number = dialog.findChild<ui::DBEdit*>(QStringLiteral("LinkToReportNum"));
        ASSERT_TRUE(number) << "a plain edit, without the lookup";
        EXPECT_FALSE(dialog.findChild<QComboBox*>());
        // The field is empty when a link is added and filled when one is viewed, so the number is
        // typed just once. It is typed in small letters and expected in capitals in the table.
        if (number->text().isEmpty()) QTest::keyClicks(number, QStringLiteral("so26off000007"));
        test::Click(dialog, QStringLiteral("btnOK"));
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Set after the editor has opened, so the choice of dialog must be made at the click.
        dtmOffense->TvConfigInfo.SetOverrideSettings(true);
        dtmOffense->TvConfigInfo.SetIsMobile(true);
        editor.EditAction(S::AssociatedReports)->trigger();
        Click(editor, "btnAddLinkedReport");
        Click(editor, "btnViewLinkedReport");
        // Put back while the editor is still up, so that closing runs with the usual setting.
        dtmOffense->TvConfigInfo.SetIsMobile(false);
    });
    EXPECT_EQ(titles, QStringList({"Record View", "Record View"}));
    // Three links: the view that was closed with OK added none.
    EXPECT_EQ(Links().size(), 3);
    EXPECT_TRUE(Links().back().endsWith(QStringLiteral("|SO26OFF000007")));
}

// ---------------------------------------------------------------------------
// Assisting officers.

TEST_F(ReportEditorLinksTest, AnAssistingOfficerIsAddedViewedAndDeleted) {
    OnDialog("TfrmAssistingOfficer", [](QDialog& dialog) {
        // The cast is sound because the handler is registered under this very class name.
        auto& form = static_cast<TfrmAssistingOfficer&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Offense Report Assisting Officer"));
        form.edtName->setFocus();
        // Typed in small letters; the table below is expected to hold JONES.
        QTest::keyClicks(form.edtName, QStringLiteral("jones"));
        form.edtAgencyReportNo->setFocus();
        QTest::keyClicks(form.edtAgencyReportNo, QStringLiteral("X-1"));
        test::Click(form.btnSaveExit);
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssistingOfficers)->trigger();
        Click(editor, "btnAddAssistingOfficer");
        EXPECT_EQ(dtmOffense->tblOff_Agencies.RecordCount(), 2);
    });
    EXPECT_EQ(Rows(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT Name, AgencyReportNo FROM Off_Agencies WHERE "
                                  "OffenseNo = :No ORDER BY Name")),
              QStringList({"JONES|X-1", "SMITH|PD-99"}));

    // Registered under the same class name, so it takes over from the handler that added the
    // officer.
    OnDialog("TfrmAssistingOfficer", [](QDialog& dialog) {
        EXPECT_EQ(static_cast<TfrmAssistingOfficer&>(dialog).edtName->text(),
                  QStringLiteral("SMITH"));
        test::Click(static_cast<TfrmAssistingOfficer&>(dialog).btnCancel);
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssistingOfficers)->trigger();
        // With two officers in the list the seeded one has to be chosen explicitly, for the view
        // as well as for the delete that follows.
        Select(S::AssistingOfficers, QStringLiteral("AGN1"));
        Click(editor, "btnViewAssistingOfficer");
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("Delete assisting officer from list. Are you really sure?"),
                        core::ModalResult::Yes);
        Click(editor, "btnDeleteAssistingOfficer");
        EXPECT_EQ(dtmOffense->tblOff_Agencies.RecordCount(), 1);
    });
    EXPECT_EQ(Rows(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT Name FROM Off_Agencies WHERE OffenseNo = :No")),
              QStringList({"JONES"}));
    const QStringList log = Log(QStringLiteral("OFF_AGENCIES"));
    // Three actions, three rows: 0 for the addition, 19 for the view and 2 for the delete. The
    // cancelled view is logged too.
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("0|")));
    // The officer is named by the ID 7, with the third key empty. Unlike the view of a link, this
    // row carries notes with the agency and its report number.
    EXPECT_EQ(log[1], "19|" + Number +
                          "|7||AgencyAbbrev,AgencyReportNo\rAgency,\"Agency Rpt. #\"|"
                          "\"PD\",\"PD-99\"");
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("2|")));
}

// A new officer gets the next ID, which names it in the trail, and each save
// writes its one audit row; a call number copied from the employee master
// comes without the master's padding.
TEST_F(ReportEditorLinksTest, ANewAssistingOfficerGetsAnIDAndOneAuditRowPerSave) {
    // The master's call number is 77; the stored officer is checked for exactly that text.
    site_.Execute(QStringLiteral("EMPMAST"),
                  QStringLiteral("INSERT INTO EmpMast (PERNO, LNAME, FNAME, NAME, CALLNO, AGENCY, "
                                 "PrimaryAgency, HIDE) VALUES ('P500', 'HARMON', 'JOHN', "
                                 "'HARMON, JOHN', '77', 'SO', 'SO', 0)"));
    // Stands in for the employee search that the officer dialog opens from its own button. It
    // moves to P500 and accepts, so the officer dialog copies that employee.
    ui::SetModalHandler(QStringLiteral("TfrmSearchEmpMast"), [](QDialog& dialog) {
        auto& form = static_cast<TfrmSearchEmpMast&>(dialog);
        form.show();
        EXPECT_TRUE(form.qryEmpMast.Locate(QStringLiteral("PerNo"), QStringLiteral("P500")));
        form.accept();
        return static_cast<int>(QDialog::Accepted);
    });
    // The fixture's destructor does not clear this handler. The guard does so on any way out of
    // the test, including a failed assertion.
    const auto clear =
        qScopeGuard([] { ui::ClearModalHandler(QStringLiteral("TfrmSearchEmpMast")); });
    OnDialog("TfrmAssistingOfficer", [](QDialog& dialog) {
        auto& form = static_cast<TfrmAssistingOfficer&>(dialog);
        test::Click(form.btnAddFromEmpMast);
        QTest::keyClicks(form.edtAgencyReportNo, QStringLiteral("X-1"));
        test::Click(form.btnSaveExit);
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssistingOfficers)->trigger();
        Click(editor, "btnAddAssistingOfficer");
    });
    // The seeded officer has 7, so the new one gets 8.
    EXPECT_EQ(Rows(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT ID FROM Off_Agencies WHERE OffenseNo = :No ORDER BY ID")),
              QStringList({"7", "8"}));
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT CallNo FROM Off_Agencies WHERE ID = 8")),
              QVariant(QStringLiteral("77")));
    // One row for the whole save, although the officer was filled partly from the master and
    // partly by hand.
    EXPECT_EQ(Log(QStringLiteral("OFF_AGENCIES")),
              QStringList("0|" + Number +
                          "|8||AgencyAbbrev,AgencyReportNo\rAgency,\"Agency Rpt. #\"|"
                          "\"SO\",\"X-1\""));

    // A viewed officer saved with Enter from its call number, leaving the
    // blank I.D. number behind, then viewed and saved unchanged: one update
    // row with the padded number, and no row for the second save.
    const struct {
        const char* typed;  // into the call number; null: nothing
        const char* rows;   // the rows the viewing and saving add
    } saves[] = {{"12", "19 1"}, {nullptr, "19"}};
    // The passes build on each other: the first stores the call number, and the second opens the
    // same officer and must find nothing to change.
    for (const auto& save : saves) {
        // The log keeps growing through the test, so its length is noted and only the rows after
        // it are looked at.
        const QStringList before = Log(QStringLiteral("OFF_AGENCIES"));
        OnDialog("TfrmAssistingOfficer", [&save](QDialog& dialog) {
            auto& form = static_cast<TfrmAssistingOfficer&>(dialog);
            form.edtIDNo->setFocus();
            form.edtCallNo->setFocus();
            if (save.typed) QTest::keyClicks(form.edtCallNo, QLatin1String(save.typed));
            // Enter saves and closes the dialog from the field itself, without a click on the save
            // button.
            QTest::keyClick(form.edtCallNo, Qt::Key_Return);
        });
        Open(Number, [&](TfrmOffenseReport& editor) {
            editor.EditAction(S::AssistingOfficers)->trigger();
            Select(S::AssistingOfficers, QStringLiteral("AGN1"));
            Click(editor, "btnViewAssistingOfficer");
            editor.QuitEditing();
        });
        QStringList added;
        // Skips the rows counted before. The log is read in the order of its stamps, so the new
        // rows stand at the end.
        for (const QString& row : Log(QStringLiteral("OFF_AGENCIES")).mid(before.size())) {
            EXPECT_TRUE(row.contains(u'|' + Number + QStringLiteral("|7|"))) << row.toStdString();
            // Keeps the event code alone, so the first pass gives "19 1", a view and an update,
            // and the second gives "19".
            added << row.section(u'|', 0, 0);
        }
        EXPECT_EQ(added.join(u' '), QLatin1String(save.rows));
        // The stored text is five characters wide: the typed 12 with three blanks before it. It
        // must read the same after the second pass, which typed nothing.
        EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"),
                              QStringLiteral("SELECT CallNo FROM Off_Agencies WHERE ID = 7")),
                  QVariant(QStringLiteral("   12")));
    }
}

// One list section with the names of its buttons, its delete question and the number of rows the
// constructor seeds for it.
struct ListButtonsCase {
    S section;
    const char* add;
    const char* view;
    const char* remove;
    const char* question;
    int rows;
};

TEST_F(ReportEditorLinksTest, EditViewAndDeleteAreLiveOnlyWhileTheListShowsARow) {
    const ListButtonsCase cases[] = {
        {S::AssociatedReports, "btnAddLinkedReport", "btnViewLinkedReport", "btnDeleteLinkedReport",
         "Delete associated report from list. Are you really sure?", 2},
        {S::AssistingOfficers, "btnAddAssistingOfficer", "btnViewAssistingOfficer",
         "btnDeleteAssistingOfficer", "Delete assisting officer from list. Are you really sure?",
         1},
    };
    for (const ListButtonsCase& c : cases) {
        SCOPED_TRACE(c.view);
        // Each case opens the editor anew, so the button states of one section cannot carry over
        // to the other.
        Open(Number, [&](TfrmOffenseReport& editor) {
            editor.EditAction(c.section)->trigger();
            // Deletes row by row. View must be live before each delete, and the last delete is the
            // one that empties the list.
            for (int left = c.rows; left > 0; --left) {
                EXPECT_TRUE(editor.SectionButton(c.view)->isEnabled());
                dialogs_.Expect(MsgDlgType::Warning, QLatin1String(c.question),
                                core::ModalResult::Yes);
                Click(editor, c.remove);
            }
            // Counts the rows of the grid's model, which is what the user sees, not the records of
            // the table.
            EXPECT_EQ(editor.Grid(c.section)->Model().rowCount(), 0);
            // Add stays live on an empty list; otherwise there would be no way to fill it again.
            EXPECT_TRUE(editor.SectionButton(c.add)->isEnabled());
            EXPECT_FALSE(editor.SectionButton(c.view)->isEnabled());
            EXPECT_FALSE(editor.SectionButton(c.remove)->isEnabled());
            editor.QuitEditing();
            // Opening the section works the states out afresh, so they are checked here as well as
            // after a delete.
            editor.EditAction(c.section)->trigger();
            EXPECT_FALSE(editor.SectionButton(c.view)->isEnabled()) << "opened on an empty list";
        });
    }
}

TEST_F(ReportEditorLinksTest, AFailedAssistingOfficerDeleteIsShownAndTheRowKept) {
    // The list has just this one officer, so it is the current row and needs no selection.
    test::ChildProcess other(
        QStringLiteral("hold-row"),
        {site_.Root(), QStringLiteral("Off_Agencies"), QStringLiteral("AGN1")});
    ASSERT_EQ(other.ReadLine(), QStringLiteral("holding"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::AssistingOfficers)->trigger();
        // The question is confirmed first; the lock is met only when the delete itself is tried.
        dialogs_
            .Expect(MsgDlgType::Warning,
                    QStringLiteral("Delete assisting officer from list. Are you really sure?"),
                    core::ModalResult::Yes)
            .Expect(MsgDlgType::Error, QStringLiteral("already being edited"));
        Click(editor, "btnDeleteAssistingOfficer");
        EXPECT_EQ(dtmOffense->tblOff_Agencies.RecordCount(), 1);
    });
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(Rows(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT Name FROM Off_Agencies WHERE OffenseNo = :No")),
              QStringList({"SMITH"}));
    // The failed delete is not logged as one.
    EXPECT_TRUE(Log(QStringLiteral("OFF_AGENCIES")).isEmpty());
}

// ---------------------------------------------------------------------------
// CIC history.

class CICHistoryTest : public ReportEditorLinksTest {
protected:
    // The entry is tied to the report by its key, K and the number, not by the number alone as the
    // links and officers are.
    CICHistoryTest() {
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO CIC_Entry (UniqueKey, ReportFKey, "
                                     "EventDateTime, ItemDescription) VALUES ('CIC1', :Key, "
                                     "'2026-01-05', 'BICYCLE')"),
                      {{QStringLiteral("Key"), QStringLiteral("K") + Number}});
    }
    // Counts the flags stored in the database, whoever holds them. The editor's own Active() tells
    // only what the editor believes, so the tests check both.
    int Flags() {
        return site_
            .Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM RMSEditFlags"))
            .toInt();
    }
};

TEST_F(CICHistoryTest, ACheckedOutReportOpensTheEntryReadOnlyAfterTheMessage) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET CHECKEDOUT = 1, CHECKEDOUTUSER = '00100', "
                                 "CHECKEDOUTON = '2026-01-05' WHERE OFFENSENO = :No"),
                  {{QStringLiteral("No"), Number}});
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning, CheckedOutMessage);
        Q_EMIT editor.Grid(S::CICHistory)->doubleClicked(QModelIndex());
        // The entry still opens after the message, but read-only.
        EXPECT_EQ(cic_->opened, QStringList({"CIC1 read-only"}));
        // The CIC status is brought up to date once, even after a read-only view.
        EXPECT_EQ(cic_->statusUpdates, 1);
        EXPECT_FALSE(editor.EditFlag().Active());
        // A read-only view must leave no flag behind, in the editor or in the table.
        EXPECT_EQ(Flags(), 0);
    });
}

TEST_F(CICHistoryTest, ARaisingViewReleasesTheFlag) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Set after the editor has opened, because the helper is made by the factory and cic_ is
        // null before that.
        cic_->raise = true;
        // The failure is an error box at the button.
        dialogs_.Expect(MsgDlgType::Error, QStringLiteral("The CIC history is not available."));
        test::Click(editor.SectionButton("btnViewCICHistory"));
        // No read-only mark: the entry was opened for changes, and the failure came after the
        // helper had been reached.
        EXPECT_EQ(cic_->opened, QStringList({"CIC1"}));
        // A flag left behind by the failed view would keep the report marked as edited, so both
        // the editor and the table are checked.
        EXPECT_FALSE(editor.EditFlag().Active());
        EXPECT_EQ(Flags(), 0);
    });
}

// ---------------------------------------------------------------------------
// Another workstation holding the report's flag exclusively.

TEST_F(ReportEditorLinksTest, AnExclusiveHolderRefusesTheListSections) {
    // The other user must exist, since the refusal names that user and the call number 202.
    AddUser(QStringLiteral("OTHER"), QStringLiteral("200"), QStringLiteral("202"));
    test::ChildProcess other(QStringLiteral("hold-report-flag"),
                             {site_.Root(), QStringLiteral("200"), Number});
    // Waits until the flag is taken; otherwise the editor might get it first.
    ASSERT_EQ(other.ReadLine(), QStringLiteral("held"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Each of the three sections must refuse by itself, with one warning, and take neither the
        // flag nor its own edit state.
        for (const S section : {S::AssociatedReports, S::AssistingOfficers, S::CICHistory}) {
            dialogs_.Expect(MsgDlgType::Warning, Exclusively);
            editor.EditAction(section)->trigger();
            EXPECT_FALSE(editor.EditFlag().Active());
            EXPECT_FALSE(editor.FEditLinkedReports || editor.FEditAssistingAgencies ||
                         editor.FEditCICHistory);
        }
        // A refused action must keep its shortcut, so the user can try again by key.
        EXPECT_EQ(editor.EditAction(S::AssociatedReports)->shortcut(), QKeySequence(Qt::Key_F10));
        EXPECT_EQ(editor.EditAction(S::AssistingOfficers)->shortcut(), QKeySequence(Qt::Key_F11));
        EXPECT_EQ(editor.EditAction(S::CICHistory)->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::Key_F7));
    });
    // One box for each section and none besides.
    EXPECT_EQ(dialogs_.Shown().size(), 3u);
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
}

// ---------------------------------------------------------------------------
// The other actions.

TEST_F(ReportEditorLinksTest, HelpOpensTheContents) {
    // Collects each call to the help, so an extra call would show up as well as a wrong one.
    std::vector<std::pair<int, qintptr>> asked;
    ui::ApplicationHelp.Install([&asked](int command, qintptr data) {
        asked.emplace_back(command, data);
        return true;
    });
    Open(Number, [](TfrmOffenseReport& editor) {
        EXPECT_TRUE(editor.actHelp->isEnabled());
        EXPECT_TRUE(editor.actAbout->isEnabled());
        editor.actHelp->trigger();
    });
    // Exactly one call is expected, with the command 3 and the data 0.
    EXPECT_EQ(asked, (std::vector<std::pair<int, qintptr>>{{3, 0}}));
}

// A menu that offers the actions opens, or a shortcut reaches one: either way
// the focused lookup has left, its choice kept and the shared list whole,
// before the action sends anything.
TEST_F(ReportEditorLinksTest, AFocusedLookupIsClosedUpBeforeAnActionRuns) {
    // Two ways to reach the same action. The menu path raises aboutToShow without opening a menu
    // on screen; the shortcut path sends the keys to the focused lookup itself.
    const std::pair<const char*, std::function<void(TfrmOffenseReport&, QWidget*)>> paths[] = {
        {"menu",
         [](TfrmOffenseReport& editor, QWidget*) {
             Q_EMIT editor.mnuEdit->aboutToShow();
             editor.EditAction(S::Narrative)->trigger();
         }},
        {"shortcut",
         [](TfrmOffenseReport& editor, QWidget* focused) {
             QTest::keySequence(focused, editor.EditAction(S::Narrative)->shortcut());
         }},
    };
    // Two choices are needed, because the test picks the second item of the list.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, LongDescr, "
                                 "Include) VALUES ('C1', 104, 104001, 'DAYLIGHT', 1), "
                                 "('C2', 104, 104002, 'DARK', 1)"));
    for (const auto& [path, run] : paths) {
        SCOPED_TRACE(path);
        // The capture gives the bound name a name of its own; before C++20 a structured binding
        // could not be captured directly.
        Open(Number, [&run = run](TfrmOffenseReport& editor) {
            editor.EditAction(S::ModusOperandi)->trigger();
            auto* combo = editor.findChild<ui::DBLookupCombo*>(QStringLiteral("dlcbLightingCond"));
            editor.activateWindow();
            combo->setFocus();
            // The editor must have noted which lookup was entered, or there would be nothing for
            // the action to close up.
            ASSERT_EQ(editor.comboBoxEntered, combo);
            combo->showPopup();
            ASSERT_GT(combo->count(), 1);
            combo->setCurrentIndex(1);
            // Setting the index in code does not count as a user's choice in Qt, so activated is
            // raised by hand.
            Q_EMIT combo->activated(1);
            // The pick closed the drop-down; the box has the focus again.
            combo->hidePopup();
            editor.activateWindow();
            QApplication::processEvents();
            combo->setFocus();
            ASSERT_EQ(editor.comboBoxEntered, combo);
            // Remembered so that the end of the test can tell whether closing up kept the pick.
            const QString chosen = combo->currentText();
            // The action's first statement marks its start.
            std::vector<db::LoggedStatement> sent;
            // Holds how many statements had been sent when the lookup was left. Empty means that
            // it was never left, which 0 could not express.
            std::optional<std::size_t> sentAtExit;
            const auto watch = QObject::connect(combo, &ui::DBLookupCombo::Exit,
                                                [&] { sentAtExit = sent.size(); });
            // Logging runs only around the action, so statements from the setup are not counted.
            // It writes to a local list and has to be switched off before that list goes away.
            db::SetStatementLogForTesting(&sent);
            run(editor, combo);
            db::SetStatementLogForTesting(nullptr);
            // The lambda refers to local variables, while the lookup lives on with the editor, so
            // the connection ends here.
            QObject::disconnect(watch);
            // Left, and with no statement sent before it.
            EXPECT_EQ(sentAtExit, std::optional<std::size_t>(0));
            // The action did send statements, so the 0 above is not simply due to an empty log.
            EXPECT_FALSE(sent.empty());
            // The choices table is shared by several lookups, so a filter left on it would cut
            // their lists short too.
            EXPECT_FALSE(dtmOffense->tblCfgChoices.Filtered());
            EXPECT_EQ(combo->currentText(), chosen);
            EXPECT_TRUE(editor.SectionButton("btnAddNar")->isEnabled()) << "the action ran";
        });
    }
}

TEST_F(ReportEditorLinksTest, TheTimeLogAndExportActionsCallTheCaseModuleAndExporter) {
    test::RecordingCaseDataModule cases;
    // Hands out a plain pointer to the local module, so the factory has to be replaced before the
    // test ends.
    VolkeryDataModule.Install([&cases]() -> ICaseDataModule* { return &cases; });
    QStringList exported;
    // Each export gets an exporter of its own, and all of them write to the same list, which
    // outlives them.
    CreateCaseExport.Install(
        [&exported](TTvSQLDatabase&, QWidget*) -> std::unique_ptr<ICaseExport> {
            return std::make_unique<RecordingCaseExport>(exported);
        });
    Open(Number, [](TfrmOffenseReport& editor) {
        // The time-log items show only in the case-management variation.
        for (QAction* action :
             {editor.actEnterInvestigativeTime, editor.actInvestigativeTimeLog,
              editor.actSaveAsZipFile, editor.actSaveToFolder, editor.actSendAsEmail}) {
            // An action that is shown must be enabled; a hidden one may be either.
            EXPECT_TRUE(action->isEnabled() || !action->isVisible())
                << action->objectName().toStdString();
            // The two time-log actions are triggered even when hidden, and the module is still
            // expected to receive both calls.
            action->trigger();
        }
    });
    // The module is about to go out of scope, so from here on the factory returns null and not a
    // stale pointer.
    VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
    // Both calls carry the number of the open report.
    EXPECT_EQ(cases.timeLogs, QStringList({"Add " + Number, "View " + Number}));
    // The order follows the loop above: zip file, folder, then mail.
    EXPECT_EQ(exported, QStringList({"zip", "folder", "mail"}));
}

}  // namespace
