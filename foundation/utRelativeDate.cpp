/*
 * Resolves relative dates to concrete ones and puts them into words. CalcDate is the core: it
 * takes the start or the current time, moves it by the delta in the chosen unit, then snaps the
 * result to the requested boundary. RelativeDateInCalendar checks a delta's size before it lets
 * CalcDate run, while the text functions either print calculated dates or describe the rule
 * itself. Nothing is cached, so a range that starts from now gives a new result as time passes.
 */
#include "foundation/utRelativeDate.h"

#include "platform/core/FormatDateTime.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// The last millisecond of a day: 24 * 60 * 60 * 1000 - 1, or 23:59:59.999.
constexpr int LastMSecOfDay = 86'399'999;

// Built in UTC, where no clock change skips an hour, so midnight exists on each day.
TDateTime DayAt(const QDate& day, int msec) {
    return QDateTimeToDateTime(QDateTime(day, QTime::fromMSecsSinceStartOfDay(msec), Qt::UTC));
}

// Moves a date-time within its day; the other boundaries are the unit's.
TDateTime DayBoundary(const QDateTime& value, TDateUnitBoundary boundary) {
    switch (boundary) {
        case ubStart:
        case ubCurrentDayStart:
            return DayAt(value.date(), 0);
        case ubEnd:
        case ubCurrentDayEnd:
            return DayAt(value.date(), LastMSecOfDay);
        case ubNoTimeAdjustment:
            break;
    }
    return QDateTimeToDateTime(value);
}

QString Cased(const QString& text, const QString& modifier) {
    if (modifier.compare(u".ToLower", Qt::CaseInsensitive) == 0) return text.toLower();
    if (modifier.compare(u".ToUpper", Qt::CaseInsensitive) == 0) return text.toUpper();
    return text;
}

// A placeholder is matched with its brackets, ignoring case, so "[From.Delta]" does not touch
// "[From.Delta.Abs]". With prefix "From." and a delta of -3, Delta gives -3 while Delta.Abs and
// Delta.Neg both give 3.
QString ExpandDate(QString text, const QString& prefix, const TRelativeDate& date) {
    const auto replace = [&](const QString& name, const QString& value) {
        text.replace(u'[' + prefix + name + u']', value, Qt::CaseInsensitive);
    };
    replace(QStringLiteral("StartDate"), DateToStr(date.StartDate));
    replace(QStringLiteral("CalcDate"), DateToStr(CalcDate(date)));
    replace(QStringLiteral("Delta.Abs"), QString::number(std::abs(date.Delta)));
    replace(QStringLiteral("Delta.Neg"), QString::number(-date.Delta));
    replace(QStringLiteral("Delta"), QString::number(date.Delta));
    for (const char* modifier : {".ToLower", ".ToUpper", ""}) {
        const QString m = QLatin1String(modifier);
        replace(QStringLiteral("DeltaUnit") + m, Cased(DeltaUnitName(date.DeltaUnit), m));
        replace(QStringLiteral("DateUnitBoundary") + m,
                Cased(DateUnitBoundaryName(date.DateUnitBoundary), m));
    }
    return text;
}

// A fixed start with unit month, boundary ubEnd and delta 1 gives "End of month of", the date,
// then " + 1 month"; the plural s comes only from 2 or -2 onwards.
QString DateInWords(const TRelativeDate& date) {
    const QString unit = DeltaUnitName(date.DeltaUnit).toLower();
    QString text = DateUnitBoundaryName(date.DateUnitBoundary) + QStringLiteral(" of ") +
                   (date.StartDate == RelativeDateNow
                        ? QStringLiteral("current ") + unit
                        : unit + QStringLiteral(" of ") + DateToStr(date.StartDate));
    if (date.Delta != 0)
        text += QStringLiteral(" + %1 ").arg(date.Delta) + unit +
                (std::abs(date.Delta) > 1 ? QStringLiteral("s") : QString());
    return text;
}

}  // namespace

TRelativeDate RelativeDate(TDateTime StartDate, qint32 Delta, TDateDeltaUnit DeltaUnit,
                           TDateUnitBoundary DateUnitBoundary) {
    return {StartDate, Delta, DeltaUnit, DateUnitBoundary};
}

TRelativeDateRange RelativeDateRange(const TRelativeDate& FromDate, const TRelativeDate& ToDate,
                                     const QString& Description) {
    return {FromDate, ToDate, Description};
}

// The boundary is applied after the move, so it belongs to the target day, week, month or year and
// not to that of the start.
TDateTime CalcDate(const TRelativeDate& date) {
    const TDateTime base =
        date.StartDate == RelativeDateNow ? Now() : date.StartDate;
    const QDateTime start = DateTimeToQDateTime(base);
    switch (date.DeltaUnit) {
        case duDay:
            return DayBoundary(start.addDays(date.Delta), date.DateUnitBoundary);
        case duWeek: {
            const QDateTime moved = start.addDays(7LL * date.Delta);
            // The week runs from the day before its ISO Monday to the day before its ISO Sunday.
            const QDate monday = moved.date().addDays(1 - moved.date().dayOfWeek());
            // A move that lands on Wednesday 10 January 2024 has its ISO Monday on the 8th, so the
            // start is Sunday the 7th at 00:00 and the end Saturday the 13th at 23:59:59.999.
            if (date.DateUnitBoundary == ubStart) return DayAt(monday.addDays(-1), 0);
            if (date.DateUnitBoundary == ubEnd) return DayAt(monday.addDays(5), LastMSecOfDay);
            return DayBoundary(moved, date.DateUnitBoundary);
        }
        case duMonth:
        case duYear: {
            const int months = date.DeltaUnit == duYear ? 12 * date.Delta : date.Delta;
            const QDateTime moved = start.addMonths(months);  // clipped to the month's last day
            const QDate day = moved.date();
            const bool year = date.DeltaUnit == duYear;
            if (date.DateUnitBoundary == ubStart)
                return DayAt(QDate(day.year(), year ? 1 : day.month(), 1), 0);
            if (date.DateUnitBoundary == ubEnd) {
                // 31 January 2024 plus one month is clipped to 29 February; first is then 1
                // February, and 28 more days give the 29th as the end. For a year, first is 1
                // December.
                const QDate first(day.year(), year ? 12 : day.month(), 1);
                return DayAt(first.addDays(first.daysInMonth() - 1), LastMSecOfDay);
            }
            return DayBoundary(moved, date.DateUnitBoundary);
        }
    }
    return base;
}

bool RelativeDateInCalendar(const TRelativeDate& date) {
    // Whole units from 1 January of year 1 to 31 December 9999: a larger
    // delta leaves the calendar from any start, and smaller ones cannot
    // overflow the arithmetic.
    static constexpr std::array<qint64, 4> span{3'652'058, 521'722, 119'987, 9'998};
    // Widened to 64 bits because the absolute value of the smallest qint32 does not fit in 32.
    // Passing is not enough: one year from a date in 9999 is within the span, and only the split
    // below can reject it.
    if (std::abs(qint64{date.Delta}) > span.at(date.DeltaUnit)) return false;
    QDate day;
    QTime time;
    return SplitDateTime(CalcDate(date), day, time);
}

QString DateRangeText(TDateTime from, TDateTime to) {
    if (from == 0 && to == 0) return {};
    if (from <= 0) return QStringLiteral("Before ") + DateToStr(to);
    if (to >= RelativeDateMax) return QStringLiteral("After ") + DateToStr(from);
    // The whole part of a date-time is its day, so 45000.0 and 45000.9 print as one date.
    if (std::floor(from) == std::floor(to)) return DateToStr(from);
    return DateToStr(from) + QStringLiteral(" to ") + DateToStr(to);
}

// The From pass runs first and its result goes through the To pass; a description without
// placeholders comes back unchanged.
QString ExpandRangeDescription(const TRelativeDateRange& range) {
    return ExpandDate(ExpandDate(range.Description, QStringLiteral("From."), range.FromDate),
                      QStringLiteral("To."), range.ToDate);
}

QString RelativeDateRangeInWords(const TRelativeDateRange& range) {
    return DateInWords(range.FromDate) + QStringLiteral(" to ") +
           DateInWords(range.ToDate).toLower();
}

// The names follow the order of the enum, as the ones below do; a value past the end makes at()
// throw.
QString DeltaUnitName(TDateDeltaUnit unit) {
    static const std::array<QString, 4> names{"Day", "Week", "Month", "Year"};
    return names.at(unit);
}

QString DateUnitBoundaryName(TDateUnitBoundary boundary) {
    static const std::array<QString, 5> names{"Start", "End", "CurrentDayStart", "CurrentDayEnd",
                                              "NoTimeAdjustment"};
    return names.at(boundary);
}
