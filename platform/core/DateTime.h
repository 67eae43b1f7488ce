#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The runtime library's date-time: days since 30 December 1899 with the time of
// day as the fraction. A negative value counts days back and keeps the time of
// day as the absolute fraction (-1.25 is 29 December 1899 06:00).
using TDateTime = double;

// The database's stand-ins for "no date": 30 December 1899 and 1 January 1900.
inline constexpr TDateTime EmptyDateZero = 0.0;
inline constexpr TDateTime EmptyDateTwo = 2.0;
// The largest date-time the program writes: 31 December 9999 23:59:59.
inline constexpr TDateTime EndOfTime = 2958465.99999;

bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);                 // EConvertError
TDateTime EncodeTime(int hour, int minute, int second, int msec);   // EConvertError
void DecodeDate(TDateTime value, int& year, int& month, int& day);  // EConvertError
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
int DayOfWeek(TDateTime value);  // 1 = Sunday ... 7 = Saturday

// The program's one clock. Tests set a fixed one; an empty function restores
// the system clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();
void SetClock(std::function<TDateTime()> clock);

// Exact conversion to and from QDateTime, to the millisecond. Day numbers carry
// no time zone, so their QDateTime is a wall-clock value held as UTC: no
// daylight-saving gap can move it. An out-of-range value gives an invalid QDateTime.
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime& value);  // its wall clock, whatever its time zone
// Both parts of a day number; false when it lies outside years 1 to 9999.
bool SplitDateTime(TDateTime value, QDate& date, QTime& time);
