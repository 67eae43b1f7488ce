#pragma once

class QWidget;

namespace db {
class DataSet;
}

namespace ui {

class DataSource;
class DBComboBox;
class DBDateTimeEdit;
class DBEdit;
class DBLookupCombo;

// Makes the data-aware controls of a form bound to the fields of one data
// source, each carrying its component name as its object name.
class BoundControls {
public:
    explicit BoundControls(DataSource& source) : source_(source) {}

    DBEdit* Edit(QWidget* parent, const char* name, const char* field,
                 bool upperCase = true) const;
    // A date in "mm/dd/yyyy".
    DBDateTimeEdit* Date(QWidget* parent, const char* name, const char* field) const;
    // Shows listField of the list's row whose keyField holds the field's value.
    DBLookupCombo* Lookup(QWidget* parent, const char* name, const char* field,
                          db::DataSet* list, const char* keyField, const char* listField) const;
    DBComboBox* Combo(QWidget* parent, const char* name, const char* field) const;

private:
    DataSource& source_;
};

}  // namespace ui
