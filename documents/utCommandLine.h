#pragma once

#include <QString>
#include <QStringList>

// A configured command line split into arguments by the rules Windows
// programs read their command lines with, so that rows written for them keep
// their meaning: blanks and tabs separate; a double quote opens or closes a
// quoted part, inside which two double quotes give one; 2n backslashes before
// a quote give n and the quote acts, 2n+1 give n and a literal quote; other
// backslashes are literal; a quoted empty part is an empty argument.
QStringList SplitCommandLine(const QString& ACommandLine);
