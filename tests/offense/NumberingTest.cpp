/*
 * Checks how TdtmOffense obtains numbers, against a real site database. Typed numbers pass through
 * the input box, whose modal handler takes its answers from a queue and records what each box
 * showed. Generated numbers come from a routine in the process-wide registry, which one test
 * removes and puts back. Placeholder numbers are built from the year and a stored counter, so
 * those tests fix the clock, and the last one draws from a second process at the same time.
 */
#include "foundation/fmInputBoxReportNumber.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Registry.h"
#include "platform/ui/Modal.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <deque>

// The numbers of a new report: typed and tested, generated, and the
// placeholder numbers of unlinked persons and businesses.

namespace {

using test::OffenseTest;

// Plays the user at the number box: a test fills typed_ before calling the module and looks at
// boxes_ afterwards.
class NumberingTest : public OffenseTest {
protected:
    NumberingTest() {
        // The input box hook is static and outlives the fixture, which is why the destructor
        // resets it.
        TdtmOffense::ReportNumberInputBox.Install(InputBoxReportNumber);
        // Each box gets the next typed number; an empty one cancels.
        ui::SetModalHandler(u"TfrmInputBoxReportNumber"_qs, [this](QDialog& dialog) {
            auto& box = static_cast<TfrmInputBoxReportNumber&>(dialog);
            // Recorded before anything is typed, so prefilled holds the module's own proposal.
            boxes_.push_back({box.windowTitle(), box.lblMsg->text(), box.edtRepNo->text()});
            // Rejecting an unexpected box lets the module's asking loop end, so the test reports a
            // failure instead of hanging.
            if (typed_.empty()) {
                ADD_FAILURE() << "an input box nobody expected";
                return int(QDialog::Rejected);
            }
            const QString typed = typed_.front();
            typed_.pop_front();
            if (typed.isEmpty()) return int(QDialog::Rejected);
            // Replaces the prefilled beginning, so the queued text is the whole number and not
            // just its end.
            box.edtRepNo->setText(typed);
            test::Click(box.btnOk);
            return box.result();
        });
    }
    ~NumberingTest() override {
        ui::ClearModalHandler(u"TfrmInputBoxReportNumber"_qs);
        TdtmOffense::ReportNumberInputBox.Reset();
        // Numbers left in the queue mean that the module asked fewer times than the test planned.
        EXPECT_TRUE(typed_.empty());
    }
    void AddReport(const QString& key, const QString& offenseNo, const QString& incidentNo) {
        site_.Execute(
            u"OFFENSE"_qs,
            u"INSERT INTO Offense (UniqueKey, OFFENSENO, CAD_INCID) VALUES (:Key, "
            ":OffenseNo, :IncidentNo)"_qs,
            {{u"Key"_qs, key}, {u"OffenseNo"_qs, offenseNo}, {u"IncidentNo"_qs, incidentNo}});
    }

    struct Box {
        QString caption, message, prefilled;
    };
    std::deque<QString> typed_;
    std::vector<Box> boxes_;
};

// A refused number leads to a Yes/No question: Yes opens the box again, No gives up. Short numbers
// are filled to six digits before they are looked up, so SO26OFF2 is accepted as SO26OFF000002 and
// SO26OFF1 is refused because SO26OFF000001 exists.
TEST_F(NumberingTest, TheBoxAsksUntilTheNumberWillDoOrTheUserGivesUp) {
    AddReport(u"K1"_qs, u"SO26OFF000001"_qs, u"SO26CAD000001"_qs);
    const QString invalid =
        u"Agency Report/Offense Number [12345] is not a valid number.\rEnter new Agency "
        "Report/Offense Number?"_qs;
    const QString exists =
        u"Agency Report/Offense Number [SO26OFF000001] exists.\rEnter new Agency "
        "Report/Offense Number?"_qs;
    struct Case {
        const char* name;
        std::vector<QString> typed;
        // The error texts in the order they must appear, each with the button pressed; empty when
        // no error may be shown.
        std::vector<std::pair<QString, core::ModalResult>> refusals;
        bool result;
        QString number;
    } cases[] = {
        {"invalid, then Yes",
         {u"12345"_qs, u"SO26OFF2"_qs},
         {{invalid, core::ModalResult::Yes}},
         true,
         u"SO26OFF000002"_qs},
        {"invalid, then No", {u"12345"_qs}, {{invalid, core::ModalResult::No}}, false, {}},
        {"existing, then Yes",
         {u"SO26OFF1"_qs, u"SO26OFF3"_qs},
         {{exists, core::ModalResult::Yes}},
         true,
         u"SO26OFF000003"_qs},
        {"existing, then No", {u"SO26OFF1"_qs}, {{exists, core::ModalResult::No}}, false, {}},
        {"cancel on the first prompt", {QString()}, {}, false, {}},
    };
    TdtmOffense& module = Offense();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typed_.assign(c.typed.begin(), c.typed.end());
        for (const auto& [text, answer] : c.refusals)
            dialogs_.Expect(core::MsgDlgType::Error, text, answer);
        // Shown() keeps growing over the cases, so this case's dialogs are found by their distance
        // from the count taken here.
        const auto shown = dialogs_.Shown().size();
        // A leftover value shows that giving up empties the number: the failing cases expect an
        // empty text, not OLD.
        QString number = u"OLD"_qs;
        EXPECT_EQ(module.InputNewOffenseNumber(number), c.result);
        EXPECT_EQ(number, c.number);
        // Has to stop the test on a mismatch, because the loop below indexes the dialogs by this
        // count.
        ASSERT_EQ(dialogs_.Shown().size(), shown + c.refusals.size());
        for (std::size_t i = 0; i < c.refusals.size(); ++i) {
            EXPECT_EQ(dialogs_.Shown()[shown + i].text, c.refusals[i].first);
            EXPECT_EQ(dialogs_.Shown()[shown + i].buttons,
                      (core::MsgDlgButtons{core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}));
        }
    }
    // The boxes of all cases are collected; the first one belongs to the first case and still
    // shows the untouched proposal.
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_[0].caption, u"NEW AGENCY REPORT/OFFENSE NUMBER"_qs);
    EXPECT_EQ(boxes_[0].message, u"Enter Agency Report/Offense Number"_qs);
    EXPECT_EQ(boxes_[0].prefilled, u"SO"_qs + Year() + u"OFF"_qs);
}

// Unlike an offense number, an incident number may repeat: SO26CAD1 is filled to SO26CAD000001,
// which report K1 already has, and is taken without a question.
TEST_F(NumberingTest, AnIncidentNumberAnotherReportHasIsAccepted) {
    AddReport(u"K1"_qs, u"SO26OFF000001"_qs, u"SO26CAD000001"_qs);
    typed_ = {u"SO26CAD1"_qs};
    QString number;
    EXPECT_TRUE(Offense().InputNewIncidentNumber(number));
    EXPECT_EQ(number, u"SO26CAD000001"_qs);
    EXPECT_EQ(boxes_.at(0).caption, u"NEW INCIDENT (CAD) NUMBER"_qs);
    EXPECT_EQ(boxes_.at(0).message, u"Enter Incident (CAD) Number"_qs);
    EXPECT_EQ(boxes_.at(0).prefilled, u"SO"_qs + Year() + u"CAD"_qs);
}

// The same text can be free in one column and taken in the other, so a caller must name the right
// column.
TEST_F(NumberingTest, ANumberIsTakenOnlyInItsOwnColumn) {
    AddReport(u"K1"_qs, u"SO26OFF000001"_qs, u"SO26CAD000001"_qs);
    TdtmOffense& module = Offense();
    EXPECT_TRUE(module.CheckReportNumberExists(u"OFFENSENO"_qs, u"SO26OFF000001"_qs));
    EXPECT_FALSE(module.CheckReportNumberExists(u"CAD_INCID"_qs, u"SO26OFF000001"_qs));
    EXPECT_TRUE(module.CheckReportNumberExists(u"CAD_INCID"_qs, u"SO26CAD000001"_qs));
    // Bound, not pasted: a quote is part of the number.
    EXPECT_FALSE(module.CheckReportNumberExists(u"OFFENSENO"_qs, u"' OR ''='"_qs));
}

TEST_F(NumberingTest, TheNextOffenseNumberComesFromTheGeneratorOrRaises) {
    TdtmOffense& module = Offense();
    const QString first = module.GetNextOffenseNumber();
    EXPECT_TRUE(first.startsWith(u"SO"_qs + Year() + u"OFF"_qs)) << first.toStdString();
    // The second number differs although no report was saved with the first, so drawing alone uses
    // a number up.
    EXPECT_NE(module.GetNextOffenseNumber(), first);

    auto& registry = db::Registry::Instance();
    // Kept before it is unregistered, since the registry is shared by the tests in this process
    // and needs the same entry back.
    const auto generator = registry.Find(u"tvsp_GetNextNumber"_qs);
    registry.Unregister(u"tvsp_GetNextNumber"_qs);
    try {
        module.GetNextOffenseNumber();
        // Does not leave the test, so the generator is registered again below even when no
        // exception came.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  u"\r\nError getting Offense Number. \r\n"
                  "Please contact your system administrator"_qs);
    }
    registry.Register(generator);
}

// ---- Placeholder numbers

class NoLinkTest : public OffenseTest {
protected:
    void AddPerson(const QString& key, const QString& ecsoid) {
        site_.Execute(u"OFFENSE"_qs, u"INSERT INTO Off_Per (UNIQUEKEY, ECSOID) VALUES (:K, :E)"_qs,
                      {{u"K"_qs, key}, {u"E"_qs, ecsoid}});
    }
    // The placeholder numbers carry the last two digits of the year, so a fixed 2015 gives
    // NOLINK15 followed by the count.
    test::ScopedClock clock_{EncodeDate(2015, 6, 1) + EncodeTime(10, 0, 0, 0)};
};

// NOLINK151 is year 15 and count 1. Businesses have a count of their own, and the new year starts
// again at 1 although three person numbers were drawn in 2015.
TEST_F(NoLinkTest, TheYearsFirstNumbersCountPersonsAndBusinessesApart) {
    TdtmOffense& module = Offense();
    EXPECT_EQ(module.CalcNoLinkEcsoid(), u"NOLINK151"_qs);
    EXPECT_EQ(module.CalcNoLinkEcsoid(), u"NOLINK152"_qs);
    EXPECT_EQ(module.CalcNoLinkMBINo(), u"NOLINK151"_qs);
    // Drawn numbers are gone even when no row took them.
    EXPECT_EQ(module.CalcNoLinkEcsoid(), u"NOLINK153"_qs);
    clock_.Set(EncodeDate(2016, 1, 1));
    EXPECT_EQ(module.CalcNoLinkEcsoid(), u"NOLINK161"_qs);
}

TEST_F(NoLinkTest, ExistingNumbersOfTheYearAreSkipped) {
    // The next number is one above the highest valid one: endings 41 and 9 give 42, whereas a
    // comparison as text would pick 9 and give 10.
    struct Case {
        std::vector<const char*> existing;
        const char* next;
    } cases[] = {
        {{"NOLINK15"}, "NOLINK151"},                    // alone it counts as 0
        {{"NOLINK1541", "NOLINK159"}, "NOLINK1542"},    // numerically, not as text
        {{"NOLINK15X99", "NOLINK1512A"}, "NOLINK151"},  // not digits
        {{"NOLINK1499"}, "NOLINK151"},                  // another year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        site_.Execute(u"OFFENSE"_qs, u"DELETE FROM Off_Per"_qs);
        // The stored counter must go along with the rows, or the number drawn in the previous case
        // would count in this one.
        site_.Execute(u"OFFENSE"_qs, u"DELETE FROM Off_NoLinkNumbers"_qs);
        int key = 0;
        for (const char* ecsoid : c.existing)
            AddPerson(QString::number(++key), QLatin1String(ecsoid));
        EXPECT_EQ(Offense().CalcNoLinkEcsoid(), QLatin1String(c.next));
    }
    // The counter runs ahead of the rows.
    site_.Execute(u"OFFENSE"_qs, u"UPDATE Off_NoLinkNumbers SET LastNumber = 7"_qs);
    // The remaining row belongs to 2014, so the 8 can only come from the stored 7.
    EXPECT_EQ(Offense().CalcNoLinkEcsoid(), u"NOLINK158"_qs);
}

// The draw joins the caller's open transaction and does not end it, so a rollback also restores
// the counter and the same number comes again.
TEST_F(NoLinkTest, ADrawInsideARolledBackTransactionIsGivenBack) {
    TdtmOffense& module = Offense();
    module.dbOffense.StartTransaction();
    EXPECT_EQ(module.CalcNoLinkEcsoid(), u"NOLINK151"_qs);
    EXPECT_TRUE(module.dbOffense.InTransaction());
    module.dbOffense.Rollback();
    EXPECT_EQ(module.CalcNoLinkEcsoid(), u"NOLINK151"_qs);
}

// Another workstation: draws the person numbers when told and sends them back.
int DrawPersonNumbers(const QStringList& arguments) {
    // The arguments are the site's root, the number of draws and the time. Program file and clock
    // are set before the module is created, so that it works on the parent's site and in the
    // parent's year.
    const test::ScopedProgramFile program(arguments.at(0) + u"/Tervala.App/offense"_qs);
    const test::ScopedClock clock(arguments.at(2).toDouble());
    TdtmOffense module;
    // Reports only once the module exists, then waits for the parent's line, so that start-up time
    // does not keep the two from drawing side by side.
    test::SendLine(u"ready"_qs);
    test::ReceiveLine();
    QStringList numbers;
    for (int i = 0; i < arguments.at(1).toInt(); ++i)
        numbers << module.CalcNoLinkEcsoid();
    test::SendLine(numbers.join(u' '));
    return 0;
}
// The name must match the one given to ChildProcess below.
const test::ChildRoutineRegistrar drawPersonNumbers("draw-person-numbers", DrawPersonNumbers);

TEST_F(NoLinkTest, TwoWorkstationsNeverDrawTheSameNumber) {
    TdtmOffense& module = Offense();
    // Seventeen significant digits carry a double through text without loss, so both processes
    // have the same time.
    test::ChildProcess child(u"draw-person-numbers"_qs,
                             {site_.Root(), u"200"_qs, QString::number(Now(), 'g', 17)});
    ASSERT_EQ(child.ReadLine(), u"ready"_qs);
    child.WriteLine(u"go"_qs);
    QStringList numbers;
    for (int i = 0; i < 200; ++i)
        numbers << module.CalcNoLinkEcsoid();
    // The child sends its numbers as a single line, read only after this process has drawn its own
    // 200.
    numbers += child.ReadLine().split(u' ');
    EXPECT_EQ(child.Wait(), 0);
    // A set drops duplicates, so 400 entries prove that the two lists share none and that neither
    // is short.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 400);
}

}  // namespace
