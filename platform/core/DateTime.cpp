/*
 * Converts between day numbers, calendar parts and QDateTime, and supplies the current time.
 * Reading a day number goes through SplitToMSecs, which turns it into whole days and milliseconds,
 * and Join builds one from those two, so both directions work to the millisecond. The Try
 * functions and SplitDateTime answer false on bad input, where the encoders, decoders and
 * DayOfWeek raise EConvertError. Now, Date and Time share one replaceable clock.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exceptions.h"

#include <cmath>

namespace {

constexpr qint64 MSecsPerDay = 86400000;
// A constant, so that other files' start-up values may convert dates.
constexpr QDate DayZero = QDate::fromJulianDay(2415019);  // 30 December 1899

// The runtime library rounds a day number to whole milliseconds first, so
// every split agrees with every other split of the same value.
bool SplitToMSecs(TDateTime value, qint64& days, qint64& msecOfDay) {
    // The limit keeps the product far inside qint64. It is wider than years 1 to 9999, so
    // SplitDateTime still has to check the year.
    if (!std::isfinite(value) || std::fabs(value) > 4.0e6) return false;
    const qint64 total = std::llround(value * MSecsPerDay);
    days = total / MSecsPerDay;  // truncates toward zero
    // The time comes from the magnitude: -1.25 is -108000000 ms, giving day -1 and 21600000 ms, or
    // 06:00. For -0.25 the day is 0 and the sign is lost, so it splits just as 0.25 does.
    msecOfDay = std::llabs(total) % MSecsPerDay;
    return true;
}

TDateTime Join(qint64 days, qint64 msecOfDay) {
    // One division of two exact integers: the nearest double, so a written
    // constant such as 2958465.99999 survives a round trip unchanged.
    const qint64 total = std::llabs(days) * MSecsPerDay + msecOfDay;
    // The sign is taken from the days alone: -1 day and 06:00 give -(86400000 + 21600000) /
    // 86400000 = -1.25.
    return (days < 0 ? -1.0 : 1.0) * static_cast<double>(total) / static_cast<double>(MSecsPerDay);
}

}  // namespace

bool SplitDateTime(TDateTime value, QDate& date, QTime& time) {
    qint64 days = 0, msec = 0;
    if (!SplitToMSecs(value, days, msec)) return false;
    date = DayZero.addDays(days);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return false;
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msec));
    return true;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999) return false;
    const QDate date(year, month, day);
    if (!date.isValid()) return false;
    result = static_cast<double>(DayZero.daysTo(date));
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        msec < 0 || msec > 999)
        return false;
    result = Join(0, ((hour * 60 + minute) * 60 + second) * 1000LL + msec);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, msec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    QDate date;
    QTime time;
    if (!SplitDateTime(value, date, time))
        throw EConvertError(QStringLiteral("Invalid argument to date decode"));
    year = date.year();
    month = date.month();
    day = date.day();
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
    qint64 days = 0, ms = 0;
    // No year check here: a day number beyond year 9999 still has a time of day, up to the limit
    // of the split.
    if (!SplitToMSecs(value, days, ms))
        throw EConvertError(QStringLiteral("Invalid argument to time decode"));
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime value) {
    QDate date;
    QTime time;
    if (!SplitDateTime(value, date, time))
        throw EConvertError(QStringLiteral("Invalid argument to date decode"));
    return date.dayOfWeek() % 7 + 1;  // Qt counts Monday = 1 ... Sunday = 7
}

namespace {
std::function<TDateTime()>& Clock() {
    // Made on first use, so start-up code in other files can set or read the clock in whatever
    // order the files initialise.
    static std::function<TDateTime()> clock;
    return clock;
}
}  // namespace

void SetClock(std::function<TDateTime()> clock) {
    Clock() = std::move(clock);
}

TDateTime Now() {
    return Clock() ? Clock()() : QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime Date() {
    return std::floor(Now());
}

TDateTime Time() {
    // One reading serves both terms; two readings could straddle midnight.
    const TDateTime now = Now();
    return now - std::floor(now);
}

QDateTime DateTimeToQDateTime(TDateTime value) {
    QDate date;
    QTime time;
    if (!SplitDateTime(value, date, time)) return {};
    return QDateTime(date, time, Qt::UTC);
}

TDateTime QDateTimeToDateTime(const QDateTime& value) {
    return Join(DayZero.daysTo(value.date()), value.time().msecsSinceStartOfDay());
}
