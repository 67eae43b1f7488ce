#pragma once

#include "platform/core/DateTime.h"

#include <QString>

// Formatting and parsing in the runtime library's pattern language, with the
// program's format settings (FormatSettings()). Letters are read without regard
// to case: m/mm month (minutes right after h/hh), mmm/mmmm month names, n/nn
// minutes, d/dd day, ddd/dddd day names, ddddd/dddddd short/long date,
// yy/yyyy year, h/hh hour, s/ss second, z/zzz millisecond, t/tt short/long time,
// c short date and long time; am/pm, a/p and ampm switch the hour to the
// 12-hour clock; '/' and ':' print the settings' separators; text in single or
// double quotes is literal.
QString FormatDateTime(const QString& pattern, TDateTime value);

QString DateToStr(TDateTime value);      // short date
QString TimeToStr(TDateTime value);      // long time
QString DateTimeToStr(TDateTime value);  // short date, then long time unless midnight

// Parsing: month and day of one or two digits in the short date's order, a
// year of two or four digits (or none: the current year); a two-digit year
// falls within the settings' century window. A time is h:mm[:ss[.zzz]] with an
// optional AM/PM. The StrTo routines raise EConvertError.
bool TryStrToDate(const QString& text, TDateTime& result);
bool TryStrToTime(const QString& text, TDateTime& result);
bool TryStrToDateTime(const QString& text, TDateTime& result);
TDateTime StrToDate(const QString& text);
TDateTime StrToTime(const QString& text);
TDateTime StrToDateTime(const QString& text);
