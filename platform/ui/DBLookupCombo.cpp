#include "platform/ui/DBLookupCombo.h"

#include "platform/ui/ColumnWidths.h"
#include "platform/ui/UserAction.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>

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
    std::vector<LookupColumn> columns;
    for (const QString& field : name.split(u';', Qt::SkipEmptyParts))
        columns.push_back({field.trimmed(), 0, QString()});
    SetListColumns(std::move(columns));
}

void DBLookupCombo::SetListColumns(std::vector<LookupColumn> columns) {
    columns_ = std::move(columns);
    QStringList names;
    for (const LookupColumn& column : columns_)
        names << column.fieldName;
    listField_ = names.join(u';');
    ShowKey(key_);
}

void DBLookupCombo::SetUpperCase(bool value) {
    upperCase_ = value;
    ShowKey(key_);
}

QString DBLookupCombo::KeyText(const QVariant& key) const {
    QString text;
    const QString shown = columns_.empty() ? QString() : columns_.front().fieldName;
    if (listDataSet_ && listDataSet_->Active() && !keyField_.isEmpty() && !shown.isEmpty())
        text = listDataSet_->Lookup(keyField_, key, shown).toString();
    // A list that shows its key needs no row to show it (a filtered list).
    if (text.isEmpty() && !keyField_.isEmpty() &&
        shown.compare(keyField_, Qt::CaseInsensitive) == 0)
        text = key.toString();
    return upperCase_ ? text.toUpper() : text;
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
    if (dialogInPlaceOfList_) {
        const auto dialog = dialogInPlaceOfList_;
        RunUserAction([&dialog] { dialog(QChar()); });
        return;
    }
    Q_EMIT DropDown();
    clear();
    if (listDataSet_ && listDataSet_->Active()) FillDropDown(*listDataSet_);
    int current = -1;
    for (int i = 0; i < count() && current < 0; ++i)
        if (!key_.isNull() && itemData(i) == key_) current = i;
    setCurrentIndex(current);
    if (dropDownRows_ > 0) setMaxVisibleItems(dropDownRows_);
    if (ListsInColumns())
        ShapeColumns();
    else if (dropDownWidth_ > 0)
        view()->setMinimumWidth(dropDownWidth_);
    // Showing moves the focus, whose handlers may read the list again.
    popupShown_ = true;
    QComboBox::showPopup();
    // An empty list shows no drop-down.
    popupShown_ = view()->isVisible();
}

bool DBLookupCombo::ListsInColumns() const {
    return columns_.size() > 1 ||
           std::any_of(columns_.begin(), columns_.end(),
                       [](const LookupColumn& column) { return !column.title.isEmpty(); });
}

// A row per list row, a cell per column; the first cell holds the key, and
// its text is what the combo shows once closed on that row.
void DBLookupCombo::FillDropDown(db::DataSet& list) {
    const db::Field* keyField = list.FindField(keyField_);
    std::vector<const db::Field*> fields;
    for (const LookupColumn& column : columns_)
        fields.push_back(list.FindField(column.fieldName));
    if (!keyField ||
        std::all_of(fields.begin(), fields.end(), [](const db::Field* field) { return !field; }))
        return;
    auto* items = qobject_cast<QStandardItemModel*>(model());
    const int rows = list.RecordCount();
    for (int row = 1; row <= rows; ++row)
        list.ReadRow(row, [&] {
            QList<QStandardItem*> cells;
            for (const db::Field* field : fields)
                cells << new QStandardItem(field ? field->DisplayText() : QString());
            if (upperCase_) cells.front()->setText(cells.front()->text().toUpper());
            cells.front()->setData(keyField->Value(), Qt::UserRole);
            items->appendRow(cells);
        });
}

// The drop-down as a table: the columns' widths, and their titles above the
// rows when a column has one.
void DBLookupCombo::ShapeColumns() {
    auto* table = qobject_cast<QTableView*>(view());
    if (!table) {
        table = new QTableView;
        table->verticalHeader()->hide();
        table->setShowGrid(false);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setWordWrap(false);
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
        setView(table);
    }
    QStringList titles;
    for (const LookupColumn& column : columns_)
        titles << column.title;
    const bool titled = !titles.join(QString()).isEmpty();
    qobject_cast<QStandardItemModel*>(model())->setHorizontalHeaderLabels(titles);
    QHeaderView* header = table->horizontalHeader();
    header->setVisible(titled);
    int total = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
        const int title = titled ? header->sectionSizeHint(i) : 0;
        const int width =
            columns_[i].width > 0
                ? CharacterColumnWidth(*table, columns_[i].width, title)
                : std::max(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(i), title);
        table->setColumnWidth(i, width);
        total += width;
    }
    table->setMinimumWidth(std::max(total, dropDownWidth_));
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

void DBLookupCombo::keyPressEvent(QKeyEvent* event) {
    const QString typed = upperCase_ ? event->text().toUpper() : event->text();
    const bool character = !typed.isEmpty() && typed[0].isLetterOrNumber() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (dialogInPlaceOfList_ && character) {
        const auto dialog = dialogInPlaceOfList_;
        RunUserAction([&dialog, key = typed[0]] { dialog(key); });
        return;
    }
    if (typed == event->text()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed, event->isAutoRepeat(),
                    static_cast<quint16>(event->count()));
    QComboBox::keyPressEvent(&upper);
    event->setAccepted(upper.isAccepted());
}

void DBLookupCombo::keyReleaseEvent(QKeyEvent* event) {
    QComboBox::keyReleaseEvent(event);
    Q_EMIT KeyUp(event->key(), event->modifiers());
}

}  // namespace ui
