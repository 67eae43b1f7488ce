#pragma once

#include <QString>
#include <optional>

// The text in single quotes, quotes inside doubled: the runtime library's
// QuotedStr, and the quoting of text literals in SQL.
QString QuotedStr(const QString& text);

// The agency part of a report number (agency of 1 to 4 characters, 2-digit
// year, 3 letters, sequence): what precedes its first digit; empty when that
// is not 1 to 4 characters.
QString GetReportNumberAgency(const QString& n);

// ASCII text in lower case (which is also its case folding) without the
// Unicode tables, for names looked up at every call; none for other text.
std::optional<QString> AsciiLower(const QString& text);
// The text in lower case, as QString::toLower gives it; quickly for ASCII.
QString LowerCase(const QString& text);
