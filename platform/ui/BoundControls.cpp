/*
 * Creates data-aware controls and ties each to a field of the one data source held by reference,
 * which must therefore outlive this object. A shared template does the common binding and returns
 * the concrete type, so each method can go on with the settings of its own kind of control.
 */
#include "platform/ui/BoundControls.h"

#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"

namespace ui {

namespace {

template <typename Control>
Control* Bound(Control* control, DataSource& source, const char* name, const char* field) {
    // Names and fields are read as Latin-1, so they should be plain ASCII.
    control->setObjectName(QLatin1String(name));
    control->SetDataSource(&source);
    control->SetDataField(QLatin1String(field));
    return control;
}

}  // namespace

DBEdit* BoundControls::Edit(QWidget* parent, const char* name, const char* field,
                            bool upperCase) const {
    auto* edit = Bound(new DBEdit(parent), source_, name, field);
    edit->SetUpperCase(upperCase);
    return edit;
}

DBDateTimeEdit* BoundControls::Date(QWidget* parent, const char* name, const char* field) const {
    auto* date =
        Bound(new DBDateTimeEdit(DBDateTimeEdit::Kind::Date, parent), source_, name, field);
    date->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    return date;
}

DBLookupCombo* BoundControls::Lookup(QWidget* parent, const char* name, const char* field,
                                     db::DataSet* list, const char* keyField,
                                     const char* listField) const {
    auto* combo = Bound(new DBLookupCombo(parent), source_, name, field);
    // Two data sets meet here: field belongs to the bound source, while keyField and listField
    // name fields of the list.
    combo->SetListDataSet(list);
    combo->SetKeyField(QLatin1String(keyField));
    combo->SetListField(QLatin1String(listField));
    return combo;
}

DBComboBox* BoundControls::Combo(QWidget* parent, const char* name, const char* field) const {
    return Bound(new DBComboBox(parent), source_, name, field);
}

}  // namespace ui
