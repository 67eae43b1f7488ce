/*
 * Drives a relative date filter and its frame under a clock that stands still, so that expected
 * ranges can be written as plain text. Most tests act as a user would, through a preset, a spin
 * button, a picker or typed keys, and then read the condition, the display text or the stored
 * state from the filter behind the frame. Others call the date arithmetic directly, and the last
 * puts the conditions to a database. A test that compares a condition first sets the field name,
 * which becomes its left side.
 */
#include "foundation/faRelativeDateRangeFilterControl.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatePicker.h"
#include "server/ServerObjects.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

// Relative date ranges against a fixed clock: Thursday 10 December 2026 14:30.

namespace {

// Date and time of day can be added because the time is a fraction of a day: 14:30 adds 14.5/24,
// about 0.604. Without hour and minute the result is midnight.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
}

class RelativeDateTest : public ::testing::Test {
protected:
    RelativeDateTest() : clock_(At(2026, 12, 10, 14, 30)) {}
    TRelativeDateRangeFilterUI& Filter() { return *frame_.RelativeDateRangeFilter(); }
    // Picks a preset by its exact caption, so a changed menu text fails here. FAIL returns from
    // this helper only; the calling test runs on with the preset it had before.
    void Choose(const QString& caption) {
        for (QAction* item : frame_.PresetsMenu->actions())
            if (item->text() == caption) return frame_.PresetMenuItemClick(item);
        FAIL() << caption.toStdString();
    }

    // Declared before frame_, so the clock already stands when the frame is built and is released
    // only after the frame is gone.
    test::ScopedClock clock_;
    TfraRelativeDateRangeFilterControl frame_;
};

}  // namespace

// The rows stand in menu order, since the loop also compares each caption with the action at the
// same position. Both ends of a range count: "Previous 1 day(s)" runs from the start of 12/9 to
// the last second of 12/10. Weeks run from Sunday to Saturday, so for Thursday 12/10 this week is
// 12/6 to 12/12 and last week 11/29 to 12/5.
TEST_F(RelativeDateTest, EveryPresetAtAFixedTime) {
    const struct {
        const char* caption;
        const char* filter;
        const char* display;
    } cases[] = {
        {"Range", "", ""},
        {"Previous x days(s)", "(F BETWEEN '12/9/2026' AND '12/10/2026 11:59:59 PM')",
         "Previous 1 day(s) (12/9/2026 to 12/10/2026)"},
        {"Next x day(s)", "(F BETWEEN '12/10/2026' AND '12/11/2026 11:59:59 PM')",
         "Next 1 day(s) (12/10/2026 to 12/11/2026)"},
        {"Over x day(s) past", "(F <= '12/9/2026 11:59:59 PM')",
         "Over 1 day(s) past (Before 12/9/2026)"},
        {"Over x day(s) future", "(F >= '12/11/2026')", "Over 1 day(s) future (After 12/11/2026)"},
        {"Over x year(s) past", "(F <= '12/10/2025 11:59:59 PM')",
         "Over 1 year(s) past (Before 12/10/2025)"},
        {"Over x year(s) future", "(F >= '12/10/2027')",
         "Over 1 year(s) future (After 12/10/2027)"},
        {"Today", "(F BETWEEN '12/10/2026' AND '12/10/2026 11:59:59 PM')", "Today (12/10/2026)"},
        {"Yesterday", "(F BETWEEN '12/9/2026' AND '12/9/2026 11:59:59 PM')",
         "Yesterday (12/9/2026)"},
        {"Tomorrow", "(F BETWEEN '12/11/2026' AND '12/11/2026 11:59:59 PM')",
         "Tomorrow (12/11/2026)"},
        {"This week", "(F BETWEEN '12/6/2026' AND '12/12/2026 11:59:59 PM')",
         "This week (12/6/2026 to 12/12/2026)"},
        {"This month", "(F BETWEEN '12/1/2026' AND '12/31/2026 11:59:59 PM')",
         "This month (12/1/2026 to 12/31/2026)"},
        {"This year", "(F BETWEEN '1/1/2026' AND '12/31/2026 11:59:59 PM')",
         "This year (1/1/2026 to 12/31/2026)"},
        {"Last week", "(F BETWEEN '11/29/2026' AND '12/5/2026 11:59:59 PM')",
         "Last week (11/29/2026 to 12/5/2026)"},
        {"Last month", "(F BETWEEN '11/1/2026' AND '11/30/2026 11:59:59 PM')",
         "Last month (11/1/2026 to 11/30/2026)"},
        {"Last year", "(F BETWEEN '1/1/2025' AND '12/31/2025 11:59:59 PM')",
         "Last year (1/1/2025 to 12/31/2025)"},
    };
    Filter().SetFieldName("F");
    // Has to stop the test on a mismatch: the loop below indexes the actions by row and would read
    // past the end of a shorter menu.
    ASSERT_EQ(frame_.PresetsMenu->actions().size(), 16);
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(frame_.PresetsMenu->actions()[row++]->text(), c.caption);
        Choose(c.caption);
        EXPECT_EQ(Filter().FilterStr(), c.filter) << c.caption;
        EXPECT_EQ(Filter().DisplayText(), c.display) << c.caption;
        // The edit box must follow the filter after a preset click without a separate refresh.
        EXPECT_EQ(frame_.CustomEdit->text(), c.display) << c.caption;
    }
}

TEST_F(RelativeDateTest, WeekRuleAndMonthSteps) {
    clock_.Set(At(2026, 12, 13, 9));  // a Sunday: the week that ended the day before
    Filter().SetFieldName("F");
    Choose("This week");
    EXPECT_EQ(Filter().FilterStr(), "(F BETWEEN '12/6/2026' AND '12/12/2026 11:59:59 PM')");
    // A month step keeps the day where it can and otherwise takes the last day of the target
    // month: 31 January 2027 plus one month is 28 February, and in the leap year 2028 it is 29
    // February.
    EXPECT_EQ(CalcDate(RelativeDate(At(2027, 1, 31), 1, duMonth, ubNoTimeAdjustment)),
              At(2027, 2, 28));
    // With ubEnd the result also moves to the last millisecond of its day.
    EXPECT_EQ(CalcDate(RelativeDate(At(2028, 1, 31), 1, duMonth, ubEnd)),
              At(2028, 2, 29) + EncodeTime(23, 59, 59, 999));
    // The time is cut to the second, never rounded into the next day.
    EXPECT_EQ(SQLDateTimeStr(At(2026, 12, 10) + EncodeTime(23, 59, 59, 999)),
              "'12/10/2026 11:59:59 PM'");
    // Milliseconds alone leave the time out.
    EXPECT_EQ(SQLDateTimeStr(At(2026, 7, 4) + EncodeTime(0, 0, 0, 500)), "'7/4/2026'");
}

// The first argument of SpinButtonClick picks the end, true for From; the second is true to raise
// the number shown. The preset starts with a From delta of -1, so one click down gives 0, a range
// of today alone.
TEST_F(RelativeDateTest, SpinButtonsRefuseAnEmptyRange) {
    Choose("Previous x days(s)");
    frame_.SpinButtonClick(true, false);
    EXPECT_EQ(Filter().RelativeDateRange().FromDate.Delta, 0);
    EXPECT_EQ(Filter().DisplayText(), "Previous 0 day(s) (12/10/2026)");
    // Another step would put From on 12/11 with To still on 12/10, so the click is ignored and the
    // delta stays 0.
    frame_.SpinButtonClick(true, false);  // From would lie after To
    EXPECT_EQ(Filter().RelativeDateRange().FromDate.Delta, 0);
    // Raising the number moves From backwards: two clicks take the delta from 0 to -2, which is
    // 12/8.
    frame_.SpinButtonClick(true, true);
    frame_.SpinButtonClick(true, true);
    EXPECT_EQ(Filter().DisplayText(), "Previous 2 day(s) (12/8/2026 to 12/10/2026)");
    frame_.SpinButtonClick(false, true);  // no step for To on this preset
    EXPECT_EQ(Filter().RelativeDateRange().ToDate.Delta, 0);
}

TEST_F(RelativeDateTest, StateRoundTripAndPickers) {
    Filter().SetFieldName("F");
    Choose("Today");
    const QString state = Filter().StateStr();
    // The stored start is this fixed date and not 12/10/2026, so the state does not tie "Today" to
    // the day on which it was saved.
    EXPECT_TRUE(state.contains("From.StartDate=12/29/1899")) << state.toStdString();
    // Items are name=value pairs separated by character 31, and the preset comes last.
    EXPECT_TRUE(state.endsWith(QChar(31) + QStringLiteral("PresetID=Today")));

    // A second frame starts without the first one's choices, so whatever matches below came
    // through the state string, apart from the field name, which is set by hand.
    TfraRelativeDateRangeFilterControl other;
    auto& restored = *other.RelativeDateRangeFilter();
    restored.SetFieldName("F");
    restored.SetStateStr(state);
    EXPECT_EQ(restored.CurrentPresetID(), "Today");
    EXPECT_EQ(restored.StateStr(), state);
    EXPECT_EQ(restored.FilterStr(), Filter().FilterStr());
    EXPECT_THROW(restored.SetStateStr("PresetID=Nowhere"), Exception);
    EXPECT_THROW(restored.SetStateStr("From.StartDate=13/45/2026"), EConvertError);

    // A range with only one picker set.
    Choose("Range");
    // SetDate only fills the picker; DatePickerCloseUp hands the date to the filter. With no To
    // date, the From day serves as both ends.
    frame_.FromDatePicker->SetDate(EncodeDate(2026, 12, 3));
    frame_.DatePickerCloseUp();
    EXPECT_EQ(Filter().FilterStr(), "(F BETWEEN '12/3/2026' AND '12/3/2026 11:59:59 PM')");
    // The filter is emptied first and the controls are then brought in line with it, so the From
    // date of the step before cannot enter the next range.
    Filter().ResetValue();
    Filter().UpdateControls();
    // A To date alone is treated differently from a From date alone: the range stays open at its
    // start and the condition has a single comparison.
    frame_.ToDatePicker->SetDate(EncodeDate(2026, 12, 4));
    frame_.DatePickerCloseUp();
    EXPECT_EQ(Filter().FilterStr(), "(F <= '12/4/2026 11:59:59 PM')");
    EXPECT_TRUE(Filter().Summary().endsWith(": Before 12/4/2026"));
}

// Typed dates are read as month, day, year. Leading zeros are dropped and a two-digit year is
// completed, so 3/4/26 is shown as 3/4/2026.
TEST_F(RelativeDateTest, ADateIsTypedIntoTheRangeAsTheRuntimeReadsIt) {
    Filter().SetFieldName("F");
    Filter().SetEnabled(true);
    Choose("Range");
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"11/01/2026", "11/1/2026"}, {"3/4/26", "3/4/2026"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Filter().ResetValue();
        Filter().UpdateControls();
        QTest::keyClicks(frame_.FromDatePicker, c.typed);
        // Return commits the typed text; no close-up call is needed here for the filter to change.
        QTest::keyClick(frame_.FromDatePicker, Qt::Key_Return);
        EXPECT_EQ(frame_.FromDatePicker->text(), c.shown);
        // Both %1 markers take the same text, as one arg call replaces each occurrence of the
        // lowest marker.
        EXPECT_EQ(Filter().FilterStr(),
                  QStringLiteral("(F BETWEEN '%1' AND '%1 11:59:59 PM')").arg(c.shown));
    }
    // A text that is no date is refused, and the box keeps its date.
    frame_.FromDatePicker->SetDate(EncodeDate(2026, 12, 3));
    test::ScriptedDialogs dialogs;
    // The expected message is queued before the keys are sent, because the box reports the error
    // while it handles Return.
    dialogs.Expect(core::MsgDlgType::Error, "'13/45/2026' is not a valid date");
    // Selecting the old date makes the first key replace it; otherwise the new text would be added
    // to 12/3/2026.
    frame_.FromDatePicker->selectAll();
    QTest::keyClicks(frame_.FromDatePicker, "13/45/2026");
    QTest::keyClick(frame_.FromDatePicker, Qt::Key_Return);
    EXPECT_EQ(frame_.FromDatePicker->text(), "12/3/2026");
}

// The month comes from the fixed clock, so December 2026 is expected whatever the day of the run.
TEST_F(RelativeDateTest, AnEmptyDateBoxOpensItsCalendarAtTheCurrentMonthFromSunday) {
    Filter().SetEnabled(true);
    Choose("Range");
    ASSERT_EQ(frame_.FromDatePicker->text(), "");
    frame_.FromDatePicker->DropDown();
    const QCalendarWidget* calendar = frame_.FromDatePicker->Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->yearShown(), 2026);
    EXPECT_EQ(calendar->monthShown(), 12);
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
}

// Limits depend on the clock and the unit. Counted in days, 12/10/2026 is day 739960 of the
// calendar, so a delta of -739959 reaches day 1 and one day more is refused. Upwards, 2912099 days
// lead to the last day of year 9999.
TEST_F(RelativeDateTest, StatesOutOfRangeAreRefused) {
    Choose("Previous x days(s)");
    const QString state = Filter().StateStr();
    // The rows work by replacing this very text, so without it each of them would test the
    // unchanged state.
    ASSERT_TRUE(state.contains("From.Delta=-1")) << state.toStdString();
    // The literals with two items are split after \x1f because the F of "From" is a hex digit and
    // would be read as part of the escape.
    const struct {
        const char* item;     // replaces From.Delta=-1 in the stored state
        const char* refusal;  // empty: the state reads
    } cases[] = {
        {"From.Delta=2147483647", "'2147483647' is out of range for From.Delta"},
        {"From.Delta=-2147483648", "'-2147483648' is out of range for From.Delta"},
        {"From.Delta=-739960", "'-739960' is out of range for From.Delta"},  // before year 1
        {"From.Delta=-739959", ""},                                          // 1 January 1
        {"From.Delta=2912099", ""},                                          // 31 December 9999
        {"From.Delta=2912100", "'2912100' is out of range for From.Delta"},
        // In years; the first of two items of one name counts.
        {"From.Delta=-2000\x1f"
         "From.DeltaUnit=3",
         ""},
        {"From.Delta=-5000\x1f"
         "From.DeltaUnit=3",
         "'-5000' is out of range for From.Delta"},
        {"From.DeltaUnit=4", "'4' is out of range for From.DeltaUnit"},
        {"From.DateUnitBoundary=-1", "'-1' is out of range for From.DateUnitBoundary"},
        {"From.DateUnitBoundary=5", "'5' is out of range for From.DateUnitBoundary"},
    };
    for (const auto& c : cases) {
        // A new frame for each row keeps one state from affecting the next.
        TfraRelativeDateRangeFilterControl other;
        auto& restored = *other.RelativeDateRangeFilter();
        const QString stored = QString(state).replace("From.Delta=-1", c.item);
        if (*c.refusal == 0) {
            EXPECT_NO_THROW(restored.SetStateStr(stored)) << c.item;
            continue;
        }
        // Caught by hand rather than with EXPECT_THROW, since the message must name the refused
        // value and its item.
        try {
            restored.SetStateStr(stored);
            ADD_FAILURE() << "read: " << c.item;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.refusal);
        }
    }
    // A delta that moves the end date out of the calendar is refused as well.
    TfraRelativeDateRangeFilterControl other;
    EXPECT_THROW(other.RelativeDateRangeFilter()->SetStateStr(
                     QString(state).replace("To.Delta=0", "To.Delta=2147483647")),
                 EConvertError);
}

// Deltas at the limits of int must give an answer and not wrap round into a valid date. From 2026,
// 7973 years reach 9999 and 7974 leave the calendar. Taking the end of the last day does not count
// as leaving it, and an unset date is accepted even with a delta.
TEST_F(RelativeDateTest, TheCalendarBoundsRelativeDates) {
    const struct {
        TRelativeDate date;
        bool inCalendar;
    } cases[] = {
        {RelativeDate(RelativeDateNow, 2147483647, duYear, ubStart), false},
        {RelativeDate(RelativeDateNow, -2147483647 - 1, duMonth, ubEnd), false},
        {RelativeDate(RelativeDateNow, 2147483647, duWeek, ubStart), false},
        {RelativeDate(RelativeDateNow, 7973, duYear, ubEnd), true},  // 9999
        {RelativeDate(RelativeDateNow, 7974, duYear, ubStart), false},
        {RelativeDate(EncodeDate(9999, 12, 31), 0, duDay, ubEnd), true},
        {RelativeDate(EncodeDate(9999, 12, 31), 1, duDay, ubStart), false},
        {RelativeDate(EncodeDate(1, 1, 1), 0, duWeek, ubNoTimeAdjustment), true},
        {RelativeDate(EncodeDate(1, 1, 1), -1, duDay, ubStart), false},
        {RelativeDate(RelativeDateMax, 0, duYear, ubEnd), true},
        {RelativeDate(RelativeDateUnset, -3, duMonth, ubStart), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativeDateInCalendar(c.date), c.inCalendar)
            << c.date.Delta << " " << DeltaUnitName(c.date.DeltaUnit).toStdString();
}

// Row a is midnight on 12/10, b the afternoon, c the last half second of that day and d the next
// midnight. The Day column holds 12/10 only in a; its NULLs in c and d match no range.
TEST_F(RelativeDateTest, DatesAgainstStoredValues) {
    server::RegisterServerObjects();
    test::TempSite site;
    site.CreateTable("OFFENSE", "Dated", "K VARCHAR(5), Day DATETIME, Stamp DATETIME");
    const auto connection = site.Connect("OFFENSE");
    connection->Execute(
        "INSERT INTO Dated VALUES ('a', '2026-12-10', '2026-12-10 00:00:00'), "
        "('b', '2026-12-11', '2026-12-10 14:30:00'), ('c', NULL, '2026-12-10 23:59:59.500'), "
        "('d', NULL, '2026-12-11 00:00:00')");
    const auto count = [&](TFilter& filter) {
        return connection->Query("SELECT K FROM Dated WHERE " + filter.FilterStr())->RowCount();
    };
    auto& filter = Filter();
    for (const char* preset : {"Today", "Range"}) {
        Choose(preset);
        // A From date alone yields the same one-day range as "Today", so the same counts hold for
        // both presets.
        if (QString(preset) == "Range") {
            frame_.FromDatePicker->SetDate(EncodeDate(2026, 12, 10));
            frame_.DatePickerCloseUp();
        }
        filter.SetFieldName("Day");
        EXPECT_EQ(count(filter), 1) << preset;
        filter.SetFieldName("CFG.dbo.JustTheDate(Stamp)");
        // The field name may be an expression. Cut to their dates, the stamps of a, b and c all
        // fall on 12/10.
        EXPECT_EQ(count(filter), 3) << preset;
        filter.SetFieldName("Stamp");  // a bare value after 23:59:59.000 falls outside its day
        EXPECT_EQ(count(filter), 2) << preset;
    }
}
