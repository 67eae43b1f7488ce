#pragma once

#include <Qt>

class QString;
class QWidget;
namespace db {
class DataSet;
}
namespace ui {
class DataSource;
class DBLookupCombo;
}

// The routines of coded fields: lookup combos over one table of choices in
// which every choice belongs to a group (the combo's Tag). One dataset at a
// time is filtered to a group; its filter as it was comes back at the
// combo's exit, or when another combo is entered first.

// Filters the combo's list dataset to its group and, the first time, sizes
// the drop-down.
void PrepareLookupComboDropDown(ui::DBLookupCombo& Combo);
void FilterChoiceGroup(int GroupID, db::DataSet& Choices);
void RestoreLookupFilter();
// The rows of an automatic drop-down: screen height div font height div 3,
// at most the number of choices.
int ChoiceDropDownRows(int ScreenHeight, int FontHeight, int RecordCount);

// True when the choice exists and has a group (sub-group); the dataset's row
// and filter are kept.
bool GetChoiceGroupID(int ChoiceID, db::DataSet& Choices, int& GroupID);
bool GetChoiceSubGroupID(int ChoiceID, db::DataSet& Choices, int& SubGroupID);
// True when the group has an included default choice.
bool GetDefaultChoiceID(int GroupID, db::DataSet& Choices, int& ChoiceID);

// Backspace or Delete without Shift, Ctrl or Alt clears the combo's field.
void ClearLookupOnKey(ui::DBLookupCombo& Combo, int Key, Qt::KeyboardModifiers Shift);

// A choice combo's usual handlers: entering it opens its list dataset when
// closed and prepares the drop-down, leaving it restores the filter, and a
// key release may clear its field.
void ConnectChoiceLookup(ui::DBLookupCombo& Combo);
// A combo of the source's field over the choices of one group, so connected.
ui::DBLookupCombo* NewChoiceLookup(QWidget* Parent, const QString& Name, ui::DataSource& Source,
                                   const QString& Field, db::DataSet& Choices, int GroupID);
