#pragma once

#include <QChar>
#include <QString>
#include <array>

// The runtime library's format settings: one object for the whole program,
// US by default. No routine reads the machine's locale; tests replace the object.
// Patterns use the runtime library's letters (m = month, n = minute), not Qt's.
struct TFormatSettings {
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:mm AMPM");
    QString LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    // The currency form: the symbol, its place for positive amounts (0 "$1",
    // 1 "1$", 2 "$ 1", 3 "1 $"), for negative ones (0 "($1)" to 15 "(1 $)",
    // the system's sixteen negative currency forms) and the decimals.
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0;
    int NegCurrFormat = 0;
    int CurrencyDecimals = 2;
    std::array<QString, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<QString, 12> LongMonthNames{"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    // Sunday first, as DayOfWeek counts.
    std::array<QString, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<QString, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    // A two-digit year falls within the 100 years that start this many years
    // before the current year.
    int TwoDigitYearCenturyWindow = 50;
};

const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);
