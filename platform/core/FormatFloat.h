#pragma once

#include <QString>

// The runtime library's FormatFloat: '0' a digit always shown, '#' a digit
// shown when significant, '.' the decimal separator, ',' anywhere before it
// turns on thousands grouping; text in quotes and other characters are literal.
// Up to three sections separated by ';' format positive, negative and zero
// values. An empty pattern gives the shortest general form.
QString FormatFloat(const QString& pattern, double value);
