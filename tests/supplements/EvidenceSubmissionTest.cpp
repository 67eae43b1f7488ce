// Whole evidence submissions through the report editor's "Print Label" on
// the real services: the location dialog, the person picker and the task
// list filled as a user fills them, the rows written in one transaction,
// and the label's preview, printed from it to a PDF file.
#include "offense/fmOffenseReport.h"
#include "platform/core/DialogService.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "supplements/fmAnalysis.h"
#include "supplements/fmAnalysisItems.h"
#include "supplements/fmEvidenceLocationInputDlg.h"
#include "supplements/fmPersonSelect.h"
#include "tests/supplements/EvidenceSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>

namespace {

using core::ModalResult;
using core::MsgDlgType;

const QString SubmitQuestion =
    QStringLiteral("Submit property item into Evidence and print label?");
const QString ReprintQuestion =
    QStringLiteral("Property item is already in Evidence. Reprint label?");

// Plays the user in front of the real dialogs. A modal handler gets the form that is about to be
// shown, works its controls and returns its result, so one click on Print Label runs a whole
// submission before it returns. What the handlers saw is left in locationDialogs_ and previews_
// for the test to check.
class EvidenceSubmissionTest : public test::EvidenceTest {
protected:
    // The handlers read addWitness_, analysis_ and tasks_ when their dialog opens, not here, so a
    // test can still change these members in its body before it presses the button.
    EvidenceSubmissionTest() {
        // The user picks the annex, adds the witness and flags the item.
        ui::SetModalHandler(QStringLiteral("TfrmEvidenceLocationInputDlg"), [this](QDialog& form) {
            auto& dialog = static_cast<TfrmEvidenceLocationInputDlg&>(form);
            dialog.show();
            ++locationDialogs_;
            // Picks the location whose number does not fit in 32 bits, so the number has to stay
            // whole from the lookup to the stored LocNo.
            EXPECT_TRUE(dialog.qryEvpLocLookup.Locate(QStringLiteral("LOCNO"), 4294967300LL));
            // Opens the person picker, whose handler runs inside this click; the witness is chosen
            // before OK is pressed below.
            if (addWitness_) test::Click(dialog.btnAdd);
            dialog.chkAnalysis->setChecked(analysis_);
            test::SaveGrab(dialog, QStringLiteral("EvidenceLocation"));
            test::Click(dialog.btnOK);
            return dialog.result();
        });
        ui::SetModalHandler(QStringLiteral("TfrmPersonSelect"), [](QDialog& form) {
            auto& picker = static_cast<TfrmPersonSelect&>(form);
            picker.show();
            // The choice is made by moving the dataset's cursor to the witness before OK. DOE and
            // HARLAN are not picked here, as they come with the item through its links.
            EXPECT_TRUE(dtmOffense->qryOffenseSubjects.Locate(QStringLiteral("UNIQUEKEY"),
                                                               WitnessKey));
            test::Click(picker.btnOK);
            return picker.result();
        });
        ui::SetModalHandler(QStringLiteral("TfrmAnalysisItems"), [this](QDialog& form) {
            auto& list = static_cast<TfrmAnalysisItems&>(form);
            list.show();
            for (const auto& task : tasks_) {
                // Must be set before the click: Add opens the task editor, and its handler reads
                // nextTask_ while the click is still running.
                nextTask_ = task;
                test::Click(list.btnAdd);
            }
            test::SaveGrab(list, QStringLiteral("EvidenceAnalysisTasks"));
            test::Click(list.btnOK);
            return list.result();
        });
        ui::SetModalHandler(QStringLiteral("TfrmAnalysis"), [this](QDialog& form) {
            auto& editor = static_cast<TfrmAnalysis&>(form);
            editor.show();
            // Takes the key of the type, such as ty1, and not its description; the key is what the
            // task's TypeID is later compared with.
            editor.cboType->SetLookupValue(nextTask_.first);
            editor.DataSet()->FieldByName(QStringLiteral("Description")).SetAsString(
                nextTask_.second);
            test::Click(editor.btnOK);
            return editor.result();
        });
        // The preview prints to a file, as "Print to File (PDF)" does.
        ui::SetModalHandler(QStringLiteral("QPrintPreviewDialog"), [this](QDialog& form) {
            auto& preview = static_cast<QPrintPreviewDialog&>(form);
            EXPECT_TRUE(preview.windowState().testFlag(Qt::WindowMaximized));
            auto* widget = preview.findChild<QPrintPreviewWidget*>();
            preview.show();
            test::SaveGrab(preview, QStringLiteral("EvidenceLabelPreview"));
            EXPECT_EQ(widget->zoomMode(), QPrintPreviewWidget::FitInView);
            const QSizeF paper =
                preview.printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
            // The label is 4 by 3 inches: 4 x 25.4 = 101.6 mm and 3 x 25.4 = 76.2 mm. The
            // tolerance leaves room for rounding in the unit conversion.
            EXPECT_NEAR(paper.width(), 101.6, 0.1);
            EXPECT_NEAR(paper.height(), 76.2, 0.1);
            // Numbered by the labels read so far, label0.pdf and then label1.pdf, so a reprint
            // does not overwrite the first file.
            const QString file = tree_.Path() + QStringLiteral("/label%1.pdf").arg(previews_.size());
            // Format and file name have to be set before print(), which sends the pages to this
            // same printer.
            preview.printer()->setOutputFormat(QPrinter::PdfFormat);
            preview.printer()->setOutputFileName(file);
            widget->print();
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file,
                                                     QStringLiteral("-")});
            // Also fails when pdftotext is not installed, because the wait returns false for a
            // process that did not start.
            EXPECT_TRUE(text.waitForFinished(60000));
            // simplified() folds runs of blanks and line breaks into single spaces, so a search
            // for "Exhibit #: 1" does not depend on how -layout spaces the columns.
            previews_ << QString::fromUtf8(text.readAllStandardOutput()).simplified();
            return static_cast<int>(QDialog::Rejected);
        });
    }

    // The editor's Print Label, as the user presses it on the property
    // section; a failure is the error box at the button.
    void PrintLabel(TfrmOffenseReport& editor) {
        // The section is opened before the item is located, so that p1 is the current row when the
        // button is clicked. A failed assertion skips the click but does not end the calling test.
        editor.EditAction(TReportSection::Property)->trigger();
        ASSERT_TRUE(dtmOffense->tblOFF_PRP.Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("p1")));
        test::Click(editor, QStringLiteral("btnPrintLabelProp"));
    }
    // Takes a snapshot of the evidence tables and of the report's items, which receive the
    // evidence number. Sorting by key keeps the order steady, so two snapshots can be compared as
    // plain lists.
    QStringList Dump() {
        QStringList rows;
        for (const char* table : {"Evp_Prp", "Evp_Per", "EvidenceAnalysis"})
            rows << site_.Rows(QStringLiteral("EVIDENCE"), QStringLiteral("SELECT * FROM ") +
                                                               QLatin1String(table) +
                                                               QStringLiteral(" ORDER BY UniqueKey"));
        rows << site_.Rows(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT * FROM Off_Prp ORDER BY UNIQUEKEY"));
        return rows;
    }
    // Ends in 000001 because each test expects to draw the first evidence number of its site.
    QString EvpNo() const {
        return QStringLiteral("SO%1EVP000001").arg(Year());
    }

    test::TempTree tree_;
    // The defaults give the fullest submission, with an added witness and two tasks; tests that
    // need less switch these off.
    bool addWitness_ = true, analysis_ = true;
    std::vector<std::pair<QString, QString>> tasks_{{QStringLiteral("ty1"), QStringLiteral("Lift prints")},
                                                    {QStringLiteral("ty2"), QStringLiteral("Swab")}};
    std::pair<QString, QString> nextTask_;
    int locationDialogs_ = 0;
    QStringList previews_;
};

TEST_F(EvidenceSubmissionTest, ASubmissionWritesTheItemWithItsPersonsTasksAndOfficerAndPrintsItsLabel) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Expected dialogs are queued before the click, since the question is asked and answered
        // while PrintLabel is still running.
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
        PrintLabel(editor);
        // The number is also written back to the report's item, and it is read here while the
        // editor is still open.
        EXPECT_EQ(dtmOffense->tblOFF_PRP.FieldByName(QStringLiteral("EvpNo")).AsString(), EvpNo());
    });
    EXPECT_EQ(locationDialogs_, 1);
    // Three persons, each with a key of its own; the item's links follow
    // the report's persons to them.
    const auto persons = site_.Query(
        QStringLiteral("EVIDENCE"),
        QStringLiteral("SELECT UniqueKey, EvpNo, PersonType, Name, MNINo FROM Evp_Per ORDER BY "
                       "Name"));
    // Stops the test on a wrong count, because the loop below and keys[0] and keys[1] rely on
    // these rows.
    ASSERT_EQ(persons->RowCount(), 3);
    QStringList keys, rows;
    for (int row = 0; row < 3; ++row) {
        keys << persons->Value(row, 0).toString();
        rows << QStringList{persons->Value(row, 1).toString(), persons->Value(row, 2).toString(),
                            persons->Value(row, 3).toString(), persons->Value(row, 4).toString()}
                    .join(u'|');
    }
    // Sorting by name gives DOE, HARLAN, MORALES. The name is built as last name, title, first and
    // middle name, race/sex and birth date. HARLAN shows the gaps: no middle name leaves two
    // blanks after RAY, and no birth date leaves a blank at the end.
    EXPECT_EQ(rows, (QStringList{EvpNo() + QStringLiteral("|V|DOE, JANE Q W/F 5/17/1980|MNI000001"),
                                 EvpNo() + QStringLiteral("|S|HARLAN JR, RAY  B/M |MNI000002"),
                                 EvpNo() + QStringLiteral("|W|MORALES, ANA L H/F 1/2/1975|")}));
    // A set drops duplicates, so a size of 3 proves that the keys differ.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 3);
    for (const QString& key : keys) EXPECT_EQ(key.size(), 22);
    const auto item = site_.Query(
        QStringLiteral("EVIDENCE"),
        QStringLiteral("SELECT PersonOwnerFKey, PersonSeizedFromFKey, PersonReleasedToFKey, "
                       "ExhibitNo, LocNo, AnalysisID, OFFREPNAME, OFFREPNO, OffenseNo, Evidence "
                       "FROM Evp_Prp"));
    ASSERT_EQ(item->RowCount(), 1);
    // The item must point to the new evidence rows, not to per-doe and per-harlan. keys[0] is DOE,
    // both owner and seized-from, and keys[1] is HARLAN, the released-to person.
    EXPECT_EQ(item->Value(0, 0).toString(), keys[0]);
    EXPECT_EQ(item->Value(0, 1).toString(), keys[0]);
    EXPECT_EQ(item->Value(0, 2).toString(), keys[1]);
    QStringList values;
    for (int column = 3; column < 10; ++column) values << item->Value(0, column).toString().trimmed();
    // Columns 3 to 9 in the order of the query: exhibit 1, location L3 with its full number, the
    // default status st1, then the officer, the report and the evidence flag.
    EXPECT_EQ(values.join(u'|'),
              QStringLiteral("1|4294967300|st1|TEST USER|101|SO26OFF000001|true"));
    // Two tasks by the login user, with the default status.
    EXPECT_EQ(site_.Rows(QStringLiteral("EVIDENCE"),
                         QStringLiteral("SELECT EvpNo, TypeID, Description, Performer, "
                                        "PerformerName, PerformerUnit, CreatedBy, ModifiedBy "
                                        "FROM EvidenceAnalysis ORDER BY TypeID")),
              (QStringList{EvpNo() + QStringLiteral("|ty1|Lift prints|00100|TEST USER|PATROL|00100|00100"),
                           EvpNo() + QStringLiteral("|ty2|Swab|00100|TEST USER|PATROL|00100|00100")}));
    // The label of that number, printed from its preview.
    ASSERT_EQ(previews_.size(), 1);
    EXPECT_TRUE(previews_[0].contains(EvpNo())) << previews_[0].toStdString();
    EXPECT_TRUE(previews_[0].contains(QStringLiteral("EVIDENCE")));
    EXPECT_TRUE(previews_[0].contains(QStringLiteral("Exhibit #: 1")));
    EXPECT_TRUE(previews_[0].contains(QStringLiteral("TEST USER")));
}

TEST_F(EvidenceSubmissionTest, AReprintWritesNothingAndPrintsTheSameLabel) {
    // Leaves the witness and the tasks out of the first submission; the reprint is then compared
    // with that smaller set of rows.
    addWitness_ = false;
    analysis_ = false;
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
        PrintLabel(editor);
        const QStringList before = Dump();
        // The submission above has written rows, so the zero writes expected below must be counted
        // from this call on.
        db::FailSiteWriteForTesting(0);
        dialogs_.Expect(MsgDlgType::Confirmation, ReprintQuestion, ModalResult::Yes);
        PrintLabel(editor);
        EXPECT_EQ(db::SiteWritesForTesting(), 0);
        EXPECT_EQ(Dump(), before);
    });
    // One dialog for two clicks: the reprint does not ask for a location again.
    EXPECT_EQ(locationDialogs_, 1);
    ASSERT_EQ(previews_.size(), 2);
    EXPECT_EQ(previews_[0], previews_[1]);
    // Without the flag no task is written and the status is the import's.
    EXPECT_EQ(site_.Value(QStringLiteral("EVIDENCE"),
                          QStringLiteral("SELECT COUNT(*) FROM EvidenceAnalysis"))
                  .toInt(),
              0);
    EXPECT_TRUE(site_.Value(QStringLiteral("EVIDENCE"), QStringLiteral("SELECT AnalysisID FROM Evp_Prp"))
                    .isNull());
}

TEST_F(EvidenceSubmissionTest, AFailureAtAnyWriteLeavesNothingAndPrintsNoLabel) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Taken once, before the first attempt, and compared after each failed one, so leftovers
        // cannot build up unnoticed over the rounds.
        const QStringList before = Dump();
        int k = 1;
        for (;; ++k) {
            SCOPED_TRACE(k);
            // Makes the k-th write of this round fail. Round 1 stops at the first write, round 2
            // at the second, and so on until k is larger than the number of writes.
            db::FailSiteWriteForTesting(k);
            dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
            dialogs_.Expect(MsgDlgType::Error, QString());
            PrintLabel(editor);
            // Withdraw gives the number of expected dialogs that did not appear. It is 0 when both
            // the question and the error came up, and 1 when only the error is left over, which
            // means the submission succeeded and the loop can end.
            if (dialogs_.Withdraw() == 1) break;  // no error: it went through
            EXPECT_EQ(Dump(), before);
            EXPECT_TRUE(previews_.isEmpty());
            // The open dataset is checked as well as the table: a number left in it would make the
            // item look submitted in the next round.
            EXPECT_TRUE(dtmOffense->tblOFF_PRP.FieldByName(QStringLiteral("EvpNo")).AsString().isEmpty());
        }
        // The last round left its setting armed without reaching it, so it is switched off before
        // anything else is written.
        db::FailSiteWriteForTesting(0);
        // Every write failed once, up to the officer's name and number.
        EXPECT_GE(k, 16);
    });
    // The single preview comes from the successful round. The exhibit number is still 1 after all
    // the undone attempts, so these used none up.
    EXPECT_EQ(previews_.size(), 1);
    EXPECT_EQ(site_.Rows(QStringLiteral("EVIDENCE"),
                         QStringLiteral("SELECT OFFREPNAME, OFFREPNO, ExhibitNo FROM Evp_Prp")),
              QStringList{QStringLiteral("TEST USER|101|1")});
}

// Another workstation holds a row that the next evidence number already
// names (a number taken outside the program): the item's rows cannot all be
// locked, and the submission is undone whole.
TEST_F(EvidenceSubmissionTest, ALockHeldElsewhereLeavesNothingAndPrintsNoLabel) {
    addWitness_ = false;
    // Inserted under the number that the submission is about to draw, so that its own row and this
    // one share an EvpNo and locking by that number meets both.
    site_.Execute(QStringLiteral("EVIDENCE"),
                  QStringLiteral("INSERT INTO Evp_Prp (UniqueKey, EvpNo) VALUES ('held', :No)"),
                  {{QStringLiteral("No"), EvpNo()}});
    test::ChildProcess other(QStringLiteral("hold-row"),
                             {site_.Root(), QStringLiteral("Evp_Prp"), QStringLiteral("held"),
                              QStringLiteral("OTHER"), QStringLiteral("WS2"),
                              QStringLiteral("EVIDENCE")});
    // The child reports once it has the lock. Without this wait the submission could run first and
    // find the row free.
    ASSERT_EQ(other.ReadLine(), QStringLiteral("holding"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Already contains the held row, so equality afterwards shows both that nothing was added
        // and that this row was left unchanged.
        const QStringList before = Dump();
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
        // The message has to name the holder of the lock, which is the user passed to the child
        // process above.
        dialogs_.Expect(MsgDlgType::Error, QStringLiteral("User Name: OTHER"));
        PrintLabel(editor);
        EXPECT_EQ(Dump(), before);
    });
    // Sent only after the attempt is over, so the lock is held for all of it. The exit code then
    // shows that the child ended without an error of its own.
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_TRUE(previews_.isEmpty());
}

}  // namespace
