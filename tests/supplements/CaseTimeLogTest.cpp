// The investigative time log over the case data module on a real site,
// shown through modal handlers that act as the user.
#include "foundation/utTransLog.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RecordViewDialog.h"
#include "supplements/fmCaseTimeLog.h"
#include "tests/supplements/VolkerySite.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

using test::Case;
using test::OffenseDb;

// Drives the case time log form against a site database, with modal handlers standing in for the
// user. The fixture loads one case into the data module, shares it through the global dtmVolkery
// and grants all three time entry rights. A test seeds rows with Entry, sets the record dialog's
// answer with RecordDialog, then calls Show, whose callback clicks the form's buttons while it is
// open. A fill callback types hours through Hours, straight into the data module's dataset. What
// was stored is then read back from the database with SQL, apart from the form.
class CaseTimeLogTest : public test::VolkeryFixture {
protected:
    CaseTimeLogTest() {
        // Hours and the tests reach the dataset through this global, so it must point at the
        // fixture's module before a form is shown.
        dtmVolkery = &Module();
        // The report editor's frame has shown the case.
        Module().SetCaseNumber(Case);
        InstallCaseTimeLogForm();
        // All rights on is the starting point the other tests need for their clicks; the rights
        // test overrides it for each form.
        Module().SetTimeLogRights(true, true, true);
    }
    // The record dialog's handler captures this fixture, so both handlers are removed before it
    // goes away.
    ~CaseTimeLogTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmCaseTimeLog"));
        ui::ClearModalHandler(QStringLiteral("ui::RecordViewDialog"));
        // This is a static member and would otherwise outlast the fixture.
        TdtmVolkery::ViewCaseTimeLogForm.Reset();
    }

    // Writes a row past the form. Hours is a QVariant so that a null one, QVariant(), can stand
    // for an entry without hours.
    void Entry(const QVariant& hours) {
        site_.Execute(OffenseDb,
                      QStringLiteral("INSERT INTO CaseInvTimeLog (UniqueKey, CaseNumber, "
                                     "EventBeginDateTime, InvestigationHours) VALUES (:Key, :No, "
                                     "GETDATE(), :Hours)"),
                      {{QStringLiteral("Key"), CreateUniqueKey()},
                       {QStringLiteral("No"), Case},
                       {QStringLiteral("Hours"), hours}});
    }
    // Counts the whole table, not just the case's rows, so a row stored under a wrong case number
    // would show too.
    int Entries() {
        return site_.Value(OffenseDb, QStringLiteral("SELECT COUNT(*) FROM CaseInvTimeLog"))
            .toInt();
    }
    // Shows the log; look runs while it is shown and answers its result.
    bool Show(const std::function<int(TfrmCaseTimeLog&)>& look, bool isNew = false,
              QWidget* owner = nullptr) {
        // The handler refers to look, which lasts no longer than this call; each Show installs its
        // own.
        ui::SetModalHandler(QStringLiteral("TfrmCaseTimeLog"), [&](QDialog& dialog) {
            return look(static_cast<TfrmCaseTimeLog&>(dialog));
        });
        return TfrmCaseTimeLog::Create_ViewCaseTimeLog(owner, Case, isNew);
    }
    // The record dialog's answers, in turn: fill then OK (true) or Cancel.
    void RecordDialog(const std::function<void(ui::RecordViewDialog&)>& fill, bool ok) {
        // Captures fill by copy, because the handler runs after RecordDialog has returned. It
        // stays installed and answers each later record dialog until it is replaced.
        ui::SetModalHandler(QStringLiteral("ui::RecordViewDialog"), [=, this](QDialog& dialog) {
            ++recordDialogs_;
            fill(static_cast<ui::RecordViewDialog&>(dialog));
            ok ? dialog.accept() : dialog.reject();
            // The result is read back from the dialog, since accept() can be refused and leave it
            // open.
            return dialog.result();
        });
    }

    test::ScriptedDialogs dialogs_;
    int recordDialogs_ = 0;
};

// Sets the hours of the current record, so it belongs in a fill callback, while the new entry is
// open in the dataset.
void Hours(double hours) {
    dtmVolkery->qryCaseInvTimeLog.FieldByName(QStringLiteral("InvestigationHours"))
        .SetAsFloat(hours);
}

}  // namespace

TEST_F(CaseTimeLogTest, TheTimeEntryRightsEnableTheirButtons) {
    for (const auto& [add, edit, remove] :
         {std::tuple{true, false, false}, std::tuple{false, true, false},
          std::tuple{false, false, true}, std::tuple{false, false, false}}) {
        Module().SetTimeLogRights(add, edit, remove);
        Show([&](TfrmCaseTimeLog& form) {
            EXPECT_EQ(form.btnAdd->isEnabled(), add);
            EXPECT_EQ(form.btnEdit->isEnabled(), edit);
            EXPECT_EQ(form.btnDelete->isEnabled(), remove);
            return static_cast<int>(QDialog::Accepted);
        });
    }
}

TEST_F(CaseTimeLogTest, TheFooterTotalsTheCasesHours) {
    // Whole totals show no decimals (1.5 + 2.5 gives "4"), a null counts as nothing, and an empty
    // log shows an empty total, not "0".
    const struct {
        std::vector<QVariant> hours;
        const char* total;
    } cases[] = {{{1.5, 2.25}, "3.75"}, {{1.5, 2.5}, "4"}, {{1.5, QVariant()}, "1.5"}, {{}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // Without this the cases would add up: the second would total 7.75 instead of 4.
        site_.Execute(OffenseDb, QStringLiteral("DELETE FROM CaseInvTimeLog"));
        for (const QVariant& hours : c.hours)
            Entry(hours);
        Show([&](TfrmCaseTimeLog& form) {
            // Column 5 carries the total and column 4 its caption, aligned right so that it ends
            // next to the figure.
            EXPECT_EQ(form.dgrTimeLog->FooterText(5), QLatin1String(c.total));
            EXPECT_TRUE(form.dgrTimeLog->FooterText(4).endsWith(QLatin1String(" Total Hours:")));
            EXPECT_EQ(form.dgrTimeLog->FooterAlignment(4), Qt::AlignRight);
            return static_cast<int>(QDialog::Accepted);
        });
    }
}

TEST_F(CaseTimeLogTest, AddPostsTheNewEntryWithOKAndLeavesNoneWithCancel) {
    RecordDialog([](ui::RecordViewDialog&) { Hours(2.25); }, true);
    Show([&](TfrmCaseTimeLog& form) {
        test::Click(form.btnAdd);
        EXPECT_EQ(form.dgrTimeLog->FooterText(5), QLatin1String("2.25"));
        return static_cast<int>(QDialog::Accepted);
    });
    // The fill typed hours alone, so the case number and the begin time must come from the add
    // itself.
    EXPECT_EQ(site_.Rows(OffenseDb, QStringLiteral("SELECT CaseNumber, InvestigationHours, "
                                                   "EventBeginDateTime FROM CaseInvTimeLog")),
              QStringList{Case + QStringLiteral("|2.25|2026-03-14T09:30:00.000Z")});

    RecordDialog([](ui::RecordViewDialog&) { Hours(1); }, false);
    Show([&](TfrmCaseTimeLog& form) {
        test::Click(form.btnAdd);
        return static_cast<int>(QDialog::Accepted);
    });
    // The one row left is the first half's; the cancelled entry of 1 hour was not stored.
    EXPECT_EQ(Entries(), 1);
}

TEST_F(CaseTimeLogTest, HoursTheColumnCannotHoldAreRefusedInTheDialog) {
    RecordDialog(
        [this](ui::RecordViewDialog& dialog) {
            // 10000 is 0.01 above the highest value accepted.
            Hours(10000);
            dialogs_.Expect(core::MsgDlgType::Error,
                            QStringLiteral("Hours must be from -9999.99 to 9999.99."));
            // Accepting inside the fill lets the test see the refusal: the dialog stays unaccepted
            // and the row stays in insert. After the valid -1.5 the handler's own accept() posts
            // it.
            dialog.accept();
            EXPECT_FALSE(dialog.result() == QDialog::Accepted);
            EXPECT_EQ(dtmVolkery->qryCaseInvTimeLog.State(), db::DataSetState::Insert);
            Hours(-1.5);
        },
        true);
    Show([&](TfrmCaseTimeLog& form) {
        test::Click(form.btnAdd);
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(site_.Rows(OffenseDb, QStringLiteral("SELECT InvestigationHours FROM CaseInvTimeLog")),
              QStringList{QStringLiteral("-1.5")});
}

TEST_F(CaseTimeLogTest, EnteringTimeOpensCentredOverTheOwnerWithOneNewEntry) {
    QWidget owner;
    owner.setGeometry(100, 100, 1000, 800);
    RecordDialog([](ui::RecordViewDialog&) { Hours(1.5); }, true);
    const bool ok = Show(
        [&](TfrmCaseTimeLog& form) {
            form.show();  // the first activation adds the entry
            form.hide();
            form.show();  // a later one adds none
            const QRect o = owner.frameGeometry();
            // Ignoring a window frame, the owner's centre is x 100 + 500 = 600 and y 100 + 400 =
            // 500. Each half is an integer division of its own, so the expected value must be
            // rounded the same way.
            EXPECT_EQ(form.pos(), QPoint(o.left() + o.width() / 2 - form.width() / 2,
                                         o.top() + o.height() / 2 - form.height() / 2));
            return static_cast<int>(QDialog::Accepted);
        },
        true, &owner);
    EXPECT_TRUE(ok);
    EXPECT_EQ(recordDialogs_, 1);
    EXPECT_EQ(Entries(), 1);
}

TEST_F(CaseTimeLogTest, DeleteAsksAndEscClosesWithOK) {
    Entry(1.5);
    // No comes first because it keeps the row, so the single entry serves both rounds.
    for (const auto& [answer, left] :
         {std::pair{core::ModalResult::No, 1}, std::pair{core::ModalResult::Yes, 0}}) {
        dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("Delete time log record?"),
                        answer);
        const bool ok = Show([&](TfrmCaseTimeLog& form) {
            test::Click(form.btnDelete);
            QTest::keyClick(&form, Qt::Key_Escape);
            // Hands back the result that Esc set, so ok below tells how Esc closed the form.
            return form.result();
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(Entries(), left);
    }
}
