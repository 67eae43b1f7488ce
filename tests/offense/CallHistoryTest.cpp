/*
 * Drives the call history dialog the way a user would and checks which dispatch call it hands
 * back. The fixture stores four calls and one report, then OnShow registers a handler that stands
 * in for the modal loop of TfrmCallHistory. A test gives OnShow its clicks first and then calls
 * Show, which runs them and returns whether a call was taken. The list itself is the module's
 * qryCallHist, so tests move its cursor to choose a call and read it to see what is listed.
 * Questions and warnings must be announced through dialogs_ before the click that raises them.
 */
#include "offense/fmCallHistory.h"
#include "offense/fmInputBoxLocation.h"
#include "offense/utCadServices.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Linking a dispatch call to a new report, on a fixed clock: today is
// 15 June 2026.

namespace {

class CallHistoryTest : public test::OffenseTest {
protected:
    CallHistoryTest() {
        // Only 26OFF1 has a report, which keeps call C1 out of the list in both of its ranges.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO) VALUES "
                                     "('K1', '26OFF1')"));
        // Each call stands for one case against 15 June 2026: C1 already has a report, C2 is late
        // today, C3 is eight days old, and C4 is from yesterday but has no offense number. C2 has
        // different dispatch and occurrence addresses, so a mix-up of the two would show. C3 has a
        // street only in its occurrence address.
        site_.Execute(
            QStringLiteral("CAD"),
            QStringLiteral(
                "INSERT INTO CADCall (UniqueKey, OffenseNo, IncidentNo, OfficerCallNo, "
                "ReceivedDate, ReceivedTime, ArrivedDate, ArrivedTime, DispatchStreetName, "
                "DispatchCity, OccurHouseNumber, OccurStreetName, OccurCity) VALUES "
                "('C1', '26OFF1', '26CAD1', 'A10', '06/15/2026 10:00', '1/1/1900 10:00', "
                "NULL, NULL, 'ELM ST', 'TOWN', NULL, 'ELM ST', 'TOWN'), "
                "('C2', '26OFF2', '26CAD2', 'A20', '06/15/2026 23:59', '1/1/1900 23:59', "
                "NULL, NULL, 'MAIN ST', 'TOWN', '  12', 'OAK AVE', 'CITY'), "
                "('C3', '26OFF3', '26CAD3', 'A05', '06/07/2026 12:00', '1/1/1900 12:00', "
                "'06/07/2026', '1/1/1900 12:30', NULL, NULL, NULL, 'PINE RD', NULL), "
                "('C4', NULL, '26CAD4', 'A30', '06/14/2026 08:00', '1/1/1900 08:00', "
                "NULL, NULL, NULL, NULL, NULL, 'BAY DR', NULL)"));
        Offense();
    }
    // The handler is registered under a form name and holds references to the locals of the test
    // that set it, so it must not outlive that test.
    ~CallHistoryTest() override { ui::ClearModalHandler(QStringLiteral("TfrmCallHistory")); }

    // Runs act on the form in place of the modal loop and returns the form's own result, so act
    // should end by pressing a button that closes the form.
    void OnShow(std::function<void(TfrmCallHistory&)> act) {
        ui::SetModalHandler(QStringLiteral("TfrmCallHistory"), [act](QDialog& form) {
            auto& history = static_cast<TfrmCallHistory&>(form);
            act(history);
            return history.result();
        });
    }
    // Opens the history for an offense report; the arrest case calls ShowCallHistory itself with
    // rtArrest.
    bool Show(TtvCadIncident& call) {
        return ShowCallHistory(call, Offense().dbOffense, rtOffense);
    }
    // Works only while the dialog has the query open. It leaves the cursor at the end of the list,
    // so select a row again before linking. The keys are sorted to make the result independent of
    // the list's current order.
    QStringList Listed() {
        db::Query& list = Offense().qryCallHist;
        QStringList keys;
        for (list.First(); !list.Eof(); list.Next())
            keys << list.FieldByName(QStringLiteral("UniqueKey")).AsString();
        keys.sort();
        return keys;
    }
    void Select(const QString& key) {
        ASSERT_TRUE(Offense().qryCallHist.Locate(QStringLiteral("UniqueKey"), key));
    }

    // Noon of 15 June 2026, as 0.5 is half a day. Being a member, the clock is set before the
    // constructor body calls Offense().
    test::ScopedClock clock_{EncodeDate(2026, 6, 15) + 0.5};
};

}  // namespace

TEST_F(CallHistoryTest, LastSevenDaysAndCallsThatHaveAReport) {
    QStringList recent, all;
    OnShow([&](TfrmCallHistory& form) {
        // The dialog opens on the last seven days; triggering actLast7Days once switches to every
        // call that has no report.
        recent = Listed();
        test::Trigger(form.actLast7Days);
        all = Listed();
        test::Click(form.btnCancel);
    });
    TtvCadIncident call;
    EXPECT_FALSE(Show(call));
    // A call of today 23:59 is in, one of eight days ago is not; 26OFF1 has a report.
    EXPECT_EQ(recent, (QStringList{"C2", "C4"}));
    EXPECT_EQ(all, (QStringList{"C2", "C3", "C4"}));
    // Closing the dialog must close the query too, though the module that owns it lives on.
    EXPECT_FALSE(Offense().qryCallHist.Active());
}

TEST_F(CallHistoryTest, FourSortsComeBackToTheOffenseNumberOrder) {
    QStringList captions;
    QString first, last;
    OnShow([&](TfrmCallHistory& form) {
        // FormShow runs before the SQL is noted, so first holds the query text as the form leaves
        // it on showing.
        form.FormShow();
        first = Offense().qryCallHist.SQL().join(u'\n');
        // There are four sort orders, so the fourth trigger completes the circle and must restore
        // the very same SQL text.
        for (int i = 0; i < 4; ++i) {
            test::Trigger(form.actSort);
            captions << form.lblSortOrder->text();
            if (i == 0) {
                // The sorted column stands apart outside the current row.
                ui::DataSetModel& model = form.dbgCallHist->Model();
                const auto background = [&](const char* field, int row) {
                    return model.data(model.index(row, model.ColumnOf(QLatin1String(field))),
                                      Qt::BackgroundRole);
                };
                // Picks a row that is not the current one: row 1 when the cursor is on row 0,
                // otherwise row 0. The list holds C2 and C4 here, so both rows exist.
                const int other = model.CurrentRow() == 0 ? 1 : 0;
                EXPECT_EQ(background("OfficerCallNo", other).value<QColor>(),
                          form.palette().color(QPalette::Button));
                EXPECT_FALSE(background("OffenseNo", other).isValid());
                // On the current row the model gives no colour even for the sorted column, which
                // leaves the grid's own highlight in place.
                EXPECT_FALSE(background("OfficerCallNo", model.CurrentRow()).isValid());
            }
        }
        last = Offense().qryCallHist.SQL().join(u'\n');
        test::Click(form.btnCancel);
    });
    TtvCadIncident call;
    Show(call);
    EXPECT_EQ(captions, (QStringList{"Officer Call Number", "Date and Time Received",
                                     "Dispatch Location", "Offense Number"}));
    EXPECT_EQ(last, first);
}

TEST_F(CallHistoryTest, LinkingACall) {
    OnShow([&](TfrmCallHistory& form) {
        test::Trigger(form.actLast7Days);  // every call
        // C4 is refused for want of an offense number, and the form stays open for another choice.
        Select(QStringLiteral("C4"));
        dialogs_.Expect(core::MsgDlgType::Warning,
                        "Cannot Create Report. There is no OFFENSE NUMBER on this Call History "
                        "Record.");
        test::Click(form.btnLinkToReport);
        EXPECT_EQ(form.result(), 0);

        // A report made for the call since the list was read.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO) VALUES "
                                     "('K3', '26OFF3')"));
        // The list still shows C3, because it was read before the report was added. The warning
        // therefore proves that linking looks for the report at the moment of the click and does
        // not rely on the list.
        Select(QStringLiteral("C3"));
        dialogs_.Expect(core::MsgDlgType::Warning,
                        "Offense Report: 26OFF3 Exists!!\nChoose another Offense Number.");
        test::Click(form.btnLinkToReport);
        EXPECT_EQ(form.result(), 0);

        // No to the question keeps the form open with nothing assigned, so the same call can be
        // asked about again and accepted with Yes.
        Select(QStringLiteral("C2"));
        dialogs_.Expect(core::MsgDlgType::Confirmation, "Add New Offense Record # [ 26OFF2 ] ?",
                        core::ModalResult::No);
        test::Click(form.btnLinkToReport);
        EXPECT_EQ(form.result(), 0);
        EXPECT_FALSE(form.xbAssignCallHistToOffense);

        dialogs_.Expect(core::MsgDlgType::Confirmation, "Add New Offense Record # [ 26OFF2 ] ?",
                        core::ModalResult::Yes);
        test::Click(form.btnLinkToReport);
    });
    TtvCadIncident call;
    ASSERT_TRUE(Show(call));
    EXPECT_EQ(call.UniqueKey(), "C2");
    EXPECT_EQ(call.OffenseNumber(), "26OFF2");
    EXPECT_EQ(call.IncidentNumber(), "26CAD2");
    EXPECT_EQ(FormatDateTime("mm/dd/yyyy hh:nn", call.ReceivedDateTime()), "06/15/2026 23:59");
    // C2 has NULL for its arrival and no completion columns at all; both come back as 0.
    EXPECT_EQ(call.ArrivedDateTime(), 0);
    EXPECT_EQ(call.CompletedDateTime(), 0);
    EXPECT_EQ(call.DispatchAddress()->StreetName(), "MAIN ST");
    EXPECT_EQ(call.OccurAddress()->StreetName(), "OAK AVE");
    EXPECT_EQ(call.OccurAddress()->City(), "CITY");
}

TEST_F(CallHistoryTest, CancelToTheQuestionClosesWithNothingAssigned) {
    OnShow([&](TfrmCallHistory& form) {
        Select(QStringLiteral("C2"));
        // Cancel differs from No: it closes the form as rejected, and the caller's record stays
        // empty.
        dialogs_.Expect(core::MsgDlgType::Confirmation, "Add New Offense Record",
                        core::ModalResult::Cancel);
        test::Click(form.btnLinkToReport);
        EXPECT_EQ(form.result(), QDialog::Rejected);
    });
    TtvCadIncident call;
    EXPECT_FALSE(Show(call));
    EXPECT_EQ(call.UniqueKey(), QString());
}

TEST_F(CallHistoryTest, FindByLocationWithOnlyTheStreet) {
    // Answers the location box that Find opens, filling in the street and leaving the other fields
    // as they come.
    ui::SetModalHandler(QStringLiteral("TfrmInputBoxLocation"), [](QDialog& form) {
        auto& box = static_cast<TfrmInputBoxLocation&>(form);
        box.edtStreet->setText(QStringLiteral("PINE"));
        test::Click(box.btnOk);
        return box.result();
    });
    QString found;
    OnShow([&](TfrmCallHistory& form) {
        test::Trigger(form.actLast7Days);  // every call
        // Three steps from the opening order: Officer Call Number, Date and Time Received, then
        // Dispatch Location.
        for (int i = 0; i < 3; ++i)
            test::Trigger(form.actSort);
        EXPECT_EQ(form.lblSortOrder->text(), "Dispatch Location");
        test::Trigger(form.actFind);
        // C3 is found by the beginning of 'PINE RD', which it holds as its occurrence street; its
        // dispatch street is NULL.
        found = Offense().qryCallHist.FieldByName(QStringLiteral("UniqueKey")).AsString();
        test::Click(form.btnCancel);
    });
    TtvCadIncident call;
    Show(call);
    // The fixture's destructor clears only the call history handler, so this one is cleared here.
    ui::ClearModalHandler(QStringLiteral("TfrmInputBoxLocation"));
    EXPECT_EQ(found, "C3");
}

TEST_F(CallHistoryTest, AnArrestReportTakesTheCallWithoutQuestions) {
    OnShow([&](TfrmCallHistory& form) {
        Select(QStringLiteral("C2"));
        // No dialog is announced, since with rtArrest the call is taken at once, where an offense
        // report would ask about a new record first.
        test::Click(form.btnLinkToReport);
    });
    TtvCadIncident call;
    EXPECT_TRUE(ShowCallHistory(call, Offense().dbOffense, rtArrest));
    EXPECT_EQ(call.UniqueKey(), "C2");
    EXPECT_EQ(call.OffenseNumber(), "26OFF2");
}
