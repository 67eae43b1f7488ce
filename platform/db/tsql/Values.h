#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Conversions shared by bind-time values and the run-time functions.
namespace db::tsql {

// SQL Server's errors for conversions.
inline constexpr int kDateConversionError = 241;
inline constexpr int kNumberConversionError = 245;

// Reads a date-time text by SQL Server's rules for US settings: month/day/year
// with '/', '-' or '.', ISO year-month-day, yyyymmdd, a month by name
// ("Dec 10 2026", "10 December, 2026"), an optional time
// h:mm[:ss[.fff]] with AM/PM, a time alone (on 1 January 1900), or an empty
// text (1 January 1900). False if unreadable.
bool ReadDateText(const QString& text, QDateTime& result);
QDateTime ReadDateTextOrThrow(const QString& text);  // EDatabaseError 241

// The stored form: "2026-12-10 08:40:00.000", so text order is time order.
QString StoredDate(const QDateTime& value);
// The stored form back; invalid when the text is not in that form.
QDateTime StoredDateToDateTime(const QString& text);

// SQL Server's day numbers count from 1 January 1900.
QDateTime DayNumberToDateTime(double days);
double DateTimeToDayNumber(const QDateTime& value);

// A number from a text as SQL Server converts it: blanks around it allowed;
// integer says whether a fraction or exponent is refused. Raises EDatabaseError 245.
QVariant TextToNumber(const QString& text, bool integer, const QString& typeName);

}  // namespace db::tsql
