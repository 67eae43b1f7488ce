#pragma once

#include <QString>

// The text in single quotes, quotes inside doubled: the runtime library's
// QuotedStr, and the quoting of text literals in SQL.
QString QuotedStr(const QString& text);

// The agency part of a report number (agency of 1 to 4 characters, 2-digit
// year, 3 letters, sequence): what precedes its first digit; empty when that
// is not 1 to 4 characters.
QString GetReportNumberAgency(const QString& n);
