/*
 * Keeps a check list whose items carry the caller's value under Qt::UserRole and their tick as the
 * item's own check state, so no parallel list has to follow a move, delete or sort. Column layout
 * goes through LayOut, which depends on both the column count and the viewport width and so runs
 * again after either changes.
 */
#include "platform/ui/CheckListBox.h"

#include <QFocusEvent>
#include <QResizeEvent>

namespace ui {

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setFlow(QListView::TopToBottom);
    setResizeMode(QListView::Adjust);
}

void CheckListBox::SetColumns(int value) {
    columns_ = std::max(1, value);
    // Several columns fill top to bottom, then wrap into the next column.
    setWrapping(columns_ > 1);
    LayOut();
}

void CheckListBox::SetReadOnly(bool value) {
    readOnly_ = value;
    const Qt::ItemFlags flags =
        value ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
              : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    // Only the user's right to tick is taken away; the check state stays, so the boxes are still
    // drawn and SetChecked still works.
    for (int i = 0; i < count(); ++i)
        item(i)->setFlags(flags);
}

int CheckListBox::AddItem(const QString& text, const QVariant& data) {
    auto* entry = new QListWidgetItem(text, this);
    entry->setData(Qt::UserRole, data);
    entry->setFlags(readOnly_ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                              : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // An item without a check state has no box at all, so the state is set even though it is
    // unchecked.
    entry->setCheckState(Qt::Unchecked);
    return count() - 1;
}

QString CheckListBox::Text(int index) const {
    return item(index)->text();
}

QVariant CheckListBox::Data(int index) const {
    return item(index)->data(Qt::UserRole);
}

bool CheckListBox::Checked(int index) const {
    return item(index)->checkState() == Qt::Checked;
}

void CheckListBox::SetChecked(int index, bool checked) {
    item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBox::DeleteItem(int index) {
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete takeItem(index);
}

void CheckListBox::MoveToEnd(int index) {
    // The same item object goes back in, so its tick and value survive the move.
    addItem(takeItem(index));
}

void CheckListBox::SortByText() {
    sortItems(Qt::AscendingOrder);
}

QStringList CheckListBox::Texts() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

void CheckListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    Q_EMIT Exited();
}

void CheckListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    LayOut();
}

void CheckListBox::LayOut() {
    if (columns_ <= 1) {
        setGridSize({});
        return;
    }
    // A viewport 302 pixels wide with 3 columns gives cells of (302 - 2) / 3 = 100 pixels; a
    // narrow one stops at 40.
    const int width = (viewport()->width() - 2) / columns_;
    setGridSize({std::max(width, 40), fontMetrics().height() + 6});
}

}  // namespace ui
