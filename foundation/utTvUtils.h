#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/StrUtils.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Text, number, date and report-number routines shared by the whole system.

// Text
QString TrimBoth(const QString& s);  // blanks and control characters
QString LeftChars(const QString& s, int n);
QString RightChars(const QString& s, int n);
QString MidChars(const QString& s, int from, int n);      // from is 1-based
int PosIgnoreCase(const QString& sub, const QString& s);  // 1-based, 0 when absent
QString UpperText(const QString& s);
QString SpaceString(int n);  // at least one blank
QString RepeatString(const QString& s, int n);
QString PadLeftToWidth(const QString& s, int n);   // right-aligned; keeps the last n
QString PadRightToWidth(const QString& s, int n);  // left-aligned; keeps the first n
QString RemoveChars(const QString& s, const QString& chars);

enum class SplitCase { Keep = 0, Upper = 1, Lower = 2 };
// Every delimiter ends an item (possibly empty); the text after the last one is
// an item only when not empty. Returns the number of items.
int SplitText(const QString& s, const QString& delimiters, QStringList& list, bool trim,
              SplitCase textCase = SplitCase::Keep);
QString JoinStrings(const QStringList& list, const QString& separator);
QString JoinPair(const QString& a, const QString& separator, const QString& b);
// items: first, separator, item, separator, item, ...
QString JoinWithSeparators(const QStringList& items);

// Numbers and dates
int DigitsToInt(const QString& s);   // EConvertError beyond 32 bits
int DigitsToInt(const QVariant& v);  // a null value gives 0
double DigitsToFloat(const QString& s);
int CalcAge(const QString& fromText, const QString& toText);
QString DateYearText(TDateTime d);
bool IsValidDateTime(TDateTime d);
void DelayTicks(int ticks);  // ticks of 1/18.2 second

// Display forms
QString FormatCallNumber(const QString& s);
QString FormatPersonName(const QString& first, const QString& middle, const QString& last,
                         const QString& suffix, int width);
QString FormatHeight(const QString& s);

// Checks: shows an error box and returns true when a character is not allowed.
bool FileNameHasInvalidChars(const QString& name);

// Report numbers: agency (1-4 non-digits), 2-digit year, 3 letters, sequence;
// GetReportNumberAgency is platform/core's.
int ReportSequencePos(const QString& n);  // 1-based; 0 no sequence; -1 not a report number
bool IsValidReportNumber(const QString& n);
QString GetReportSequence(const QString& n);
bool ParseReportNumber(const QString& n, QString& agency, QString& year, QString& letters,
                       QString& sequence);
QString NormalizeReportNumber(const QString& n);
QString PadReportSequence(const QString& s, int width);
