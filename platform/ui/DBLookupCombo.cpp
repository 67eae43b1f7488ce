#include "platform/ui/DBLookupCombo.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <vector>

namespace ui {

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent), link_(this) {
    link_.OnDataChange = [this] {
        const db::Field* field = link_.Field();
        const QVariant key = field ? field->Value() : QVariant();
        // The open list keeps every choice and only marks the key's row: the
        // row going into edit as the list opens must not shrink it to one.
        if (popupShown_) {
            key_ = key;
            setCurrentIndex(key.isNull() ? -1 : findData(key));
            return;
        }
        // The row shown already: the list's own changes show it again.
        if (key == key_ && (key.isNull() || count() == 1)) return;
        ShowKey(key);
    };
    connect(this, &QComboBox::activated, this, &DBLookupCombo::Choose);
}

void DBLookupCombo::SetListDataSet(db::DataSet* dataSet) {
    disconnect(listConnection_);
    listDataSet_ = dataSet;
    // The shown text follows the list: opened, closed or read again.
    if (dataSet)
        listConnection_ =
            connect(dataSet, &db::DataSet::DataChanged, this, [this](db::DataChange change) {
                if (change == db::DataChange::DataSet && !popupShown_) ShowKey(key_);
            });
    ShowKey(key_);
}

void DBLookupCombo::SetKeyField(const QString& name) {
    keyField_ = name;
    ShowKey(key_);
}

void DBLookupCombo::SetListField(const QString& name) {
    listField_ = name;
    ShowKey(key_);
}

QString DBLookupCombo::KeyText(const QVariant& key) const {
    QString text;
    const QString shown = listField_.section(u';', 0, 0).trimmed();
    if (listDataSet_ && listDataSet_->Active() && !keyField_.isEmpty() && !shown.isEmpty())
        text = listDataSet_->Lookup(keyField_, key, shown).toString();
    // A list that shows its key needs no row to show it (a filtered list).
    if (text.isEmpty() && !keyField_.isEmpty() &&
        shown.compare(keyField_, Qt::CaseInsensitive) == 0)
        text = key.toString();
    return text;
}

// Closed, the combo holds one item: the shown row's text and key.
void DBLookupCombo::ShowKey(const QVariant& key) {
    key_ = key;
    if (key.isNull()) {
        if (count() > 0) clear();
        return;
    }
    const QString text = KeyText(key);
    // Shown already: the model is left alone, as a data-aware form shows its
    // row again on every change of it or of its lists.
    if (count() == 1 && currentIndex() == 0 && itemText(0) == text && itemData(0) == key) return;
    clear();
    addItem(text, key);
    setCurrentIndex(0);
}

void DBLookupCombo::SetLookupValue(const QVariant& key) {
    if (db::Field* field = link_.Field()) {
        if (!link_.BeginChange()) return;
        FieldDataLink::WriteValue(*field, key);
    } else {
        ShowKey(key);
    }
}

void DBLookupCombo::showPopup() {
    Q_EMIT DropDown();
    clear();
    db::DataSet* list = listDataSet_;
    const db::Field* keyField = list && list->Active() ? list->FindField(keyField_) : nullptr;
    std::vector<const db::Field*> listFields;
    if (list && list->Active())
        for (const QString& name : listField_.split(u';', Qt::SkipEmptyParts))
            if (const db::Field* field = list->FindField(name.trimmed()))
                listFields.push_back(field);
    if (keyField && !listFields.empty()) {
        const int rows = list->RecordCount();
        for (int row = 1; row <= rows; ++row)
            list->ReadRow(row, [&] {
                QStringList texts;
                for (const db::Field* field : listFields)
                    texts << field->DisplayText();
                addItem(texts.join(QStringLiteral("  ")), keyField->Value());
            });
    }
    int current = -1;
    for (int i = 0; i < count() && current < 0; ++i)
        if (!key_.isNull() && itemData(i) == key_) current = i;
    setCurrentIndex(current);
    if (dropDownRows_ > 0) setMaxVisibleItems(dropDownRows_);
    if (dropDownWidth_ > 0) view()->setMinimumWidth(dropDownWidth_);
    // Showing moves the focus, whose handlers may read the list again.
    popupShown_ = true;
    QComboBox::showPopup();
    // An empty list shows no drop-down.
    popupShown_ = view()->isVisible();
}

void DBLookupCombo::hidePopup() {
    const bool shown = popupShown_;
    QComboBox::hidePopup();
    if (!shown) {
        Q_EMIT CloseUp();
        return;
    }
    // The row chosen in the drop-down is reported after it closes, by its
    // place in the listed rows: they stay while the close-up handlers change
    // the list, and the key's row is marked (added when it is not listed).
    Q_EMIT CloseUp();
    popupShown_ = false;
    if (key_.isNull()) {
        setCurrentIndex(-1);
        return;
    }
    int row = findData(key_);
    if (row < 0) {
        addItem(KeyText(key_), key_);
        row = count() - 1;
    }
    setCurrentIndex(row);
}

void DBLookupCombo::Choose(int index) {
    const QVariant key = itemData(index);
    if (key == key_) return;
    if (db::Field* field = link_.Field()) {
        if (!link_.BeginChange()) {
            link_.Reset();
            return;
        }
        FieldDataLink::WriteValue(*field, key);
        // A key the field stores in another type still shows its row.
        ShowKey(field->Value());
    } else {
        ShowKey(key);
    }
}

void DBLookupCombo::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) Q_EMIT Enter();
}

void DBLookupCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) Q_EMIT Exit();
}

void DBLookupCombo::keyReleaseEvent(QKeyEvent* event) {
    QComboBox::keyReleaseEvent(event);
    Q_EMIT KeyUp(event->key(), event->modifiers());
}

}  // namespace ui
