#pragma once

#include <QString>
#include <vector>

// Code 128 in code sets B and C, set by set as gives the shortest symbol: C
// for a run of four or more digits at either end of the text, or six or more
// inside it; of an odd run, one digit stays in B (the last when the run
// starts the text, else the first).
namespace Code128 {

// The symbol's values: the start, the data with its set changes, the
// modulo-103 check; the stop (106) not included. EConvertError for a
// character outside printable ASCII.
std::vector<int> Values(const QString& AText);
// The widths in modules of the symbol's bars and spaces, a bar first,
// stop included, quiet zones not.
std::vector<int> Widths(const QString& AText);
// The symbol's width in modules.
int Modules(const QString& AText);

}  // namespace Code128
