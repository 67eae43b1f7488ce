#pragma once

#include <QString>

// The text in single quotes, quotes inside doubled: the runtime library's
// QuotedStr, and the quoting of text literals in SQL.
QString QuotedStr(const QString& text);
