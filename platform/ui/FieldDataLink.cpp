/*
 * Keeps one control in step with one field. Notifications from the data source end in Display,
 * which calls the control's OnDataChange; a value the user typed is marked by modified_ and goes
 * back through OnUpdateData. While the control's window is hidden, showing is put off and done
 * once through held_. Two flags steer this: modified_ protects a pending value from being
 * overwritten, and showing_ tells the link's own changes of the control from the user's.
 */
#include "platform/ui/FieldDataLink.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FollowWhileShown.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QWidget>
#include <utility>

namespace ui {

FieldDataLink::FieldDataLink(QObject* control) : QObject(control) {}

FieldDataLink::~FieldDataLink() {
    // The data source keeps plain pointers to its links, so a link must leave the list before it
    // dies.
    if (dataSource_) dataSource_->RemoveLink(*this);
}

void FieldDataLink::SetDataSource(ui::DataSource* dataSource) {
    if (dataSource == dataSource_) return;
    if (dataSource_) dataSource_->RemoveLink(*this);
    dataSource_ = dataSource;
    if (dataSource) {
        dataSource->AddLink(*this);
        HoldWhileWindowHidden();
    }
    Reset();
}

void FieldDataLink::HoldWhileWindowHidden() {
    auto* control = qobject_cast<QWidget*>(parent());
    // One follower serves the link through later changes of data source. A parent that is no
    // widget gets none, and its link shows every change at once.
    if (held_ || !control) return;
    // A value the user typed stays until it is written or dropped, as a
    // change of the row that leaves it pending would have left it.
    held_ = new FollowWhileShown(
        *control,
        [this] {
            // ShowsAfresh() is true during this showing only if a Reset was put off, not for a
            // mere change of value. The exchange uses up the note, and the rollback clears the
            // flag again even if the control throws.
            const QScopedValueRollback afresh(afresh_, std::exchange(resetHeld_, false));
            if (!modified_) Display();
        },
        FollowWhileShown::Hiding::Window);
}

void FieldDataLink::CatchUp() const {
    if (held_) held_->CatchUp();
}

void FieldDataLink::ShowCurrent(const QObject& control) {
    if (const auto* link = control.findChild<FieldDataLink*>(QString(), Qt::FindDirectChildrenOnly))
        link->CatchUp();
}

void FieldDataLink::SetDataField(const QString& name) {
    dataField_ = name;
    // The dataset and its field set may be unchanged, so only forgetting where the field was found
    // forces a lookup by the new name.
    fieldIn_ = nullptr;
    Reset();
}

db::DataSet* FieldDataLink::DataSet() const {
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

db::Field* FieldDataLink::Field() const {
    const db::DataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active()) return nullptr;
    // Controls ask at every showing: the name is looked up once per field set.
    if (dataSet != fieldIn_ || dataSet->FieldSet() != fieldSet_) {
        // A null result is kept as well: a missing name is not searched again until the dataset or
        // its field set changes.
        field_ = dataSet->FindField(dataField_);
        fieldIn_ = dataSet;
        fieldSet_ = dataSet->FieldSet();
    }
    return field_;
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
    // CanModify() found a field, which takes a data source, so the pointer is not null here.
    return CanModify() && dataSource_->Edit();
}

void FieldDataLink::UserChanged(const std::function<void()>& keep) {
    // Setting the control's value from Display or keep can raise its change signal; such a call is
    // not the user's doing.
    if (showing_) return;
    if (!Editing()) {
        // The field is shown before entering edit, so the control holds the stored value while the
        // dataset changes state, and still does if edit is refused. Only then does keep put the
        // typed value back.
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
    // Cleared before the hidden check, since the put-off showing skips a control whose value is
    // still pending.
    modified_ = false;
    if (held_ && !held_->FollowNow()) {
        resetHeld_ = true;
        return;
    }
    Display();
}

void FieldDataLink::UpdateRecord() {
    if (!modified_ || !OnUpdateData) return;
    OnUpdateData();
    // Cleared only after the write: if OnUpdateData throws, the value stays pending, and a Record
    // notification raised by the write does not redraw the control halfway.
    modified_ = false;
}

void FieldDataLink::ShowField() {
    if (held_ && !held_->FollowNow()) return;
    Display();
}

void FieldDataLink::Display() {
    // A notification that arrives while the control is being set does not start a second showing.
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
            // Leaving edit drops a pending value; entering edit leaves the control alone, as the
            // user may be typing.
            if (!Editing()) Reset();
            break;
        case db::DataChange::DataSet: {
            // Controls enabled again after a save show only the fields it
            // changed; a form has hundreds, so the field is found once.
            const db::Field* field = modified_ ? nullptr : Field();
            if (field && field->Owner().QuietlyKept(*field)) break;
            Reset();
            break;
        }
        case db::DataChange::Scroll:
            Reset();
            break;
    }
}

void FieldDataLink::WriteText(db::Field& field, const QString& text) {
    try {
        field.SetText(text);
    } catch (const EDatabaseError& error) {
        // Callers get one exception type for a refused value, with the field's message intact.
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
    // CR LF goes first; replacing lone CRs first would turn one break into two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QString FieldDataLink::StoredLines(const QString& shown) {
    // Normalising first keeps an existing CR LF from becoming CR CR LF: a, CR LF, b, LF, c comes
    // out with CR LF at both breaks.
    return ShownLines(shown).replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace ui
