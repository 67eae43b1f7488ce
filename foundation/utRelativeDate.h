#pragma once

#include "platform/core/DateTime.h"

#include <QString>
#include <functional>

// Relative dates: a start (a fixed date or now) moved by days, weeks, months
// or years to a boundary of that unit, resolved whenever a search runs. Start
// dates stay day numbers so that the markers 0 (not set), -1 (now) and
// EndOfTime (no end) compare exactly.

enum TDateDeltaUnit : quint8 { duDay, duWeek, duMonth, duYear };
enum TDateUnitBoundary : quint8 {
    ubStart,
    ubEnd,
    ubCurrentDayStart,
    ubCurrentDayEnd,
    ubNoTimeAdjustment
};

inline constexpr TDateTime RelativeDateUnset = 0;
inline constexpr TDateTime RelativeDateNow = -1;
inline constexpr TDateTime RelativeDateMax = EndOfTime;

struct TRelativeDate {
    TDateTime StartDate = RelativeDateUnset;
    qint32 Delta = 0;
    TDateDeltaUnit DeltaUnit = duDay;
    TDateUnitBoundary DateUnitBoundary = ubStart;
    bool operator==(const TRelativeDate&) const = default;
};

struct TRelativeDateRange {
    TRelativeDate FromDate;
    TRelativeDate ToDate{RelativeDateUnset, 0, duDay, ubEnd};
    // May hold placeholders such as "[From.Delta.Neg]".
    QString Description;
    bool operator==(const TRelativeDateRange&) const = default;
};

TRelativeDate RelativeDate(TDateTime StartDate, qint32 Delta, TDateDeltaUnit DeltaUnit,
                           TDateUnitBoundary DateUnitBoundary);
TRelativeDateRange RelativeDateRange(const TRelativeDate& FromDate, const TRelativeDate& ToDate,
                                     const QString& Description = QString());

// The date a relative date stands for now. Its delta must keep it within the
// calendar (RelativeDateInCalendar).
TDateTime CalcDate(const TRelativeDate& date);
// True when the date resolves within years 1 to 9999, as a search needs; the
// check itself holds for any delta.
bool RelativeDateInCalendar(const TRelativeDate& date);
// "Before ...", "After ...", one day, or "from to ...".
QString DateRangeText(TDateTime from, TDateTime to);
QString ExpandRangeDescription(const TRelativeDateRange& range);
// "Start of current day + -3 days to end of current day".
QString RelativeDateRangeInWords(const TRelativeDateRange& range);
QString DeltaUnitName(TDateDeltaUnit unit);
QString DateUnitBoundaryName(TDateUnitBoundary boundary);
