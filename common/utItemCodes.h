#pragma once

#include <QString>
#include <vector>

// The one-letter codes of a report's property and vehicles and the texts the
// report editor's grids, the printed report and the case outline show for
// them: one list each, so that a code reads the same everywhere.

struct TCodeText {
    const char* code;
    const char* text;
};
using TCodeTexts = std::vector<TCodeText>;

// The property codes (Off_Prp.CODE), in the property editor's order.
const TCodeTexts& PropertyCodeTexts();
// The vehicles' owner types (Off_Veh.CODE1) and involvements (CODE2).
const TCodeTexts& VehicleOwnerTypeTexts();
const TCodeTexts& VehicleInvolvementTexts();

// A code's text in a list, codes compared blind to letter case and trailing
// blanks; null when the list has no such code.
const char* FindCodeText(const TCodeTexts& ATexts, const QString& ACode);
// As a grid shows a code: its text, or the code itself when the list has none.
QString ShownCode(const TCodeTexts& ATexts, const QString& ACode);
