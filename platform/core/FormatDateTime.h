#pragma once

#include "platform/core/DateTime.h"

#include <QString>

// Formatting and parsing in the runtime library's pattern language, with the
// program's format settings (FormatSettings()). Letters are read without regard
// to case: m/mm month (minutes right after h/hh), mmm/mmmm month names, n/nn
// minutes, d/dd day, ddd/dddd day names, ddddd/dddddd short/long date,
// yy/yyyy year, h/hh hour, s/ss second, z/zzz millisecond, t/tt short/long time,
// c short date and long time (the time left out when its hours, minutes and
// seconds are zero); am/pm, a/p or ampm anywhere in a pattern put every hour
// of it on the 12-hour clock; '/' and ':' print the settings' separators; text
// in single or double quotes is literal. An empty pattern is "c".
QString FormatDateTime(const QString& pattern, TDateTime value);

QString DateToStr(TDateTime value);      // short date
QString TimeToStr(TDateTime value);      // long time
QString DateTimeToStr(TDateTime value);  // "c"

// Parsing reads numbers by value (digits while the number stays below 1000):
// month and day in the short date's order, then a year, and perhaps one more
// date separator. A missing year is the current one and a year of one or two
// digits falls within the settings' century window, both by the program's
// clock (Now()). A time is [AM|PM] h[:mm[:ss[.zzz]]] [AM|PM]: an hour alone is
// a time, and with a marker the hour must lie from 1 to 12. The StrTo routines
// raise EConvertError.
bool TryStrToDate(const QString& text, TDateTime& result);
bool TryStrToTime(const QString& text, TDateTime& result);
bool TryStrToDateTime(const QString& text, TDateTime& result);
TDateTime StrToDate(const QString& text);
TDateTime StrToTime(const QString& text);
TDateTime StrToDateTime(const QString& text);
