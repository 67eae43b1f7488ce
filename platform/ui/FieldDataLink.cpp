#include "platform/ui/FieldDataLink.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/DataSource.h"

#include <QApplication>

namespace ui {

FieldDataLink::FieldDataLink(QObject* control) : QObject(control) {}

void FieldDataLink::SetDataSource(ui::DataSource* dataSource) {
    if (dataSource == dataSource_) return;
    disconnect(connection_);
    dataSource_ = dataSource;
    if (dataSource)
        connection_ =
            connect(dataSource, &ui::DataSource::DataChanged, this, &FieldDataLink::DataChanged);
    Reset();
}

void FieldDataLink::SetDataField(const QString& name) {
    dataField_ = name;
    Reset();
}

db::DataSet* FieldDataLink::DataSet() const {
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

db::Field* FieldDataLink::Field() const {
    const db::DataSet* dataSet = DataSet();
    return dataSet && dataSet->Active() ? dataSet->FindField(dataField_) : nullptr;
}

bool FieldDataLink::Active() const {
    return Field() != nullptr;
}

bool FieldDataLink::Editing() const {
    return dataSource_ && dataSource_->Editing();
}

bool FieldDataLink::CanModify() const {
    const db::Field* field = Field();
    return field && field->Kind() == db::FieldKind::Data && !field->Owner().ReadOnly();
}

bool FieldDataLink::Edit() {
    return CanModify() && dataSource_->Edit();
}

void FieldDataLink::UserChanged(const std::function<void()>& keep) {
    if (showing_) return;
    if (!Editing()) {
        ShowField();
        if (!Edit()) {
            QApplication::beep();
            return;
        }
        showing_ = true;
        keep();
        showing_ = false;
    }
    modified_ = true;
}

bool FieldDataLink::BeginChange() {
    if (Editing() || Edit()) return true;
    QApplication::beep();
    return false;
}

void FieldDataLink::Reset() {
    modified_ = false;
    ShowField();
}

void FieldDataLink::UpdateRecord() {
    if (!modified_ || !OnUpdateData) return;
    OnUpdateData();
    modified_ = false;
}

void FieldDataLink::ShowField() {
    if (!OnDataChange || showing_) return;
    showing_ = true;
    try {
        OnDataChange();
    } catch (...) {
        showing_ = false;
        throw;
    }
    showing_ = false;
}

void FieldDataLink::DataChanged(db::DataChange change) {
    switch (change) {
        case db::DataChange::UpdateRecord:
            UpdateRecord();
            break;
        case db::DataChange::Record:
            // A value written elsewhere shows unless the user's own is pending.
            if (!modified_) ShowField();
            break;
        case db::DataChange::State:
            if (!Editing()) Reset();
            break;
        case db::DataChange::DataSet:
        case db::DataChange::Scroll:
            Reset();
            break;
    }
}

void FieldDataLink::WriteText(db::Field& field, const QString& text) {
    try {
        field.SetText(text);
    } catch (const EDatabaseError& error) {
        throw EDBEditError(error.Message());
    }
}

void FieldDataLink::WriteValue(db::Field& field, const QVariant& value) {
    try {
        field.SetValue(value);
    } catch (const EDatabaseError& error) {
        throw EDBEditError(error.Message());
    }
}

QString FieldDataLink::ShownLines(const QString& stored) {
    QString shown = stored;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QString FieldDataLink::StoredLines(const QString& shown) {
    return ShownLines(shown).replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace ui
