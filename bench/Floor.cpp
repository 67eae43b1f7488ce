#include "bench/Floor.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <map>

namespace bench {

namespace {

using Maker = std::function<QWidget*(QWidget* parent)>;

template <typename Widget>
Maker Plain() {
    return [](QWidget* parent) { return new Widget(parent); };
}

// The Qt classes a floor is made of, by name.
const std::map<QString, Maker>& Makers() {
    static const std::map<QString, Maker> makers = {
        {QStringLiteral("QWidget"), Plain<QWidget>()},
        {QStringLiteral("QFrame"), Plain<QFrame>()},
        {QStringLiteral("QDialog"), Plain<QDialog>()},
        {QStringLiteral("QMainWindow"), Plain<QMainWindow>()},
        {QStringLiteral("QLabel"), Plain<QLabel>()},
        {QStringLiteral("QLineEdit"), Plain<QLineEdit>()},
        {QStringLiteral("QTextEdit"), Plain<QTextEdit>()},
        {QStringLiteral("QPlainTextEdit"), Plain<QPlainTextEdit>()},
        {QStringLiteral("QComboBox"), Plain<QComboBox>()},
        {QStringLiteral("QDateTimeEdit"), Plain<QDateTimeEdit>()},
        {QStringLiteral("QDateEdit"), Plain<QDateEdit>()},
        {QStringLiteral("QTimeEdit"), Plain<QTimeEdit>()},
        {QStringLiteral("QSpinBox"), Plain<QSpinBox>()},
        {QStringLiteral("QDoubleSpinBox"), Plain<QDoubleSpinBox>()},
        {QStringLiteral("QPushButton"), Plain<QPushButton>()},
        {QStringLiteral("QToolButton"), Plain<QToolButton>()},
        {QStringLiteral("QCheckBox"), Plain<QCheckBox>()},
        {QStringLiteral("QRadioButton"), Plain<QRadioButton>()},
        {QStringLiteral("QGroupBox"), Plain<QGroupBox>()},
        {QStringLiteral("QTabWidget"), Plain<QTabWidget>()},
        {QStringLiteral("QTabBar"), Plain<QTabBar>()},
        {QStringLiteral("QStackedWidget"), Plain<QStackedWidget>()},
        {QStringLiteral("QScrollArea"), Plain<QScrollArea>()},
        {QStringLiteral("QScrollBar"), Plain<QScrollBar>()},
        {QStringLiteral("QSplitter"), Plain<QSplitter>()},
        {QStringLiteral("QTableView"), Plain<QTableView>()},
        {QStringLiteral("QTreeView"), Plain<QTreeView>()},
        {QStringLiteral("QListView"), Plain<QListView>()},
        {QStringLiteral("QHeaderView"),
         [](QWidget* parent) { return new QHeaderView(Qt::Horizontal, parent); }},
        {QStringLiteral("QMenuBar"), Plain<QMenuBar>()},
        {QStringLiteral("QStatusBar"), Plain<QStatusBar>()},
        {QStringLiteral("QToolBar"), Plain<QToolBar>()},
        {QStringLiteral("QProgressBar"), Plain<QProgressBar>()},
        {QStringLiteral("QDialogButtonBox"), Plain<QDialogButtonBox>()},
    };
    return makers;
}

// The nearest class of the widget's that a floor is made of.
QString NearestQtClass(const QWidget& widget) {
    for (const QMetaObject* meta = widget.metaObject(); meta; meta = meta->superClass()) {
        const QString name = QString::fromLatin1(meta->className());
        if (Makers().count(name)) return name;
    }
    return QStringLiteral("QWidget");
}

QList<QWidget*> ChildWidgets(const QWidget& widget) {
    return widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// A stack's pages in their order, then its other children: the order of
// children changes as the stack raises one page and lowers the others, and a
// floor's pages must stand at the same indexes for the same page to show.
QList<QWidget*> ChildrenInStackOrder(const QWidget& widget) {
    QList<QWidget*> children = ChildWidgets(widget);
    const auto* stack = qobject_cast<const QStackedWidget*>(&widget);
    if (!stack) return children;
    QList<QWidget*> ordered;
    for (int i = 0; i < stack->count(); ++i) {
        ordered << stack->widget(i);
        children.removeOne(stack->widget(i));
    }
    return ordered + children;
}

// A table's or a tree's header of columns; null for other views.
QHeaderView* ColumnHeader(const QAbstractItemView& view) {
    if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) return tree->header();
    return nullptr;
}

void CopyLooks(const QWidget& from, QWidget& to) {
    to.setObjectName(from.objectName());
    to.setGeometry(from.geometry());
    to.setMinimumSize(from.minimumSize());
    to.setMaximumSize(from.maximumSize());
    if (!from.isWindow() && from.isHidden()) to.hide();
    to.setEnabled(from.isEnabled());
    to.setWindowTitle(from.windowTitle());
    // A widget whose class the floor has no maker for is a plainer one.
    const auto both = [&](auto* typed) {
        using Widget = std::remove_const_t<std::remove_pointer_t<decltype(typed)>>;
        return std::pair(qobject_cast<const Widget*>(&from), qobject_cast<Widget*>(&to));
    };
    if (const auto [label, copy] = both(static_cast<const QLabel*>(nullptr)); label && copy)
        copy->setText(label->text());
    if (const auto [group, copy] = both(static_cast<const QGroupBox*>(nullptr)); group && copy)
        copy->setTitle(group->title());
    if (const auto [button, copy] = both(static_cast<const QAbstractButton*>(nullptr));
        button && copy) {
        copy->setText(button->text());
        copy->setCheckable(button->isCheckable());
        copy->setChecked(button->isChecked());
    }
    if (const auto [edit, copy] = both(static_cast<const QLineEdit*>(nullptr)); edit && copy) {
        copy->setText(edit->text());
        copy->setAlignment(edit->alignment());
        copy->setReadOnly(edit->isReadOnly());
    }
    if (const auto [combo, copy] = both(static_cast<const QComboBox*>(nullptr)); combo && copy)
        if (combo->currentIndex() >= 0 && copy->count() == 0) copy->addItem(combo->currentText());
    if (const auto [edit, copy] = both(static_cast<const QTextEdit*>(nullptr)); edit && copy)
        copy->setHtml(edit->toHtml());
    if (const auto [edit, copy] = both(static_cast<const QPlainTextEdit*>(nullptr)); edit && copy)
        copy->setPlainText(edit->toPlainText());
    if (const auto [edit, copy] = both(static_cast<const QDateTimeEdit*>(nullptr)); edit && copy) {
        copy->setDisplayFormat(edit->displayFormat());
        copy->setDateTime(edit->dateTime());
    }
    if (const auto [spin, copy] = both(static_cast<const QSpinBox*>(nullptr)); spin && copy) {
        copy->setRange(spin->minimum(), spin->maximum());
        copy->setValue(spin->value());
    }
    if (const auto [view, copy] = both(static_cast<const QAbstractItemView*>(nullptr));
        view && copy && view->model() && !qobject_cast<const QHeaderView*>(view))
        CopyCells(*view, *copy);
    if (const auto [tabs, copy] = both(static_cast<const QTabBar*>(nullptr)); tabs && copy) {
        for (int i = copy->count(); i < tabs->count(); ++i) {
            copy->addTab(tabs->tabText(i));
            copy->setTabVisible(i, tabs->isTabVisible(i));
        }
        copy->setCurrentIndex(tabs->currentIndex());
    }
}

// Makes the form widget's children under the floor widget. The children
// Qt made with the floor widget (a scroll area's viewport, a table's headers)
// stand for the form's of their class, in their order.
void CopyChildren(const QWidget& from, QWidget& to) {
    QList<QWidget*> spare = ChildWidgets(to);
    for (const QWidget* child : ChildrenInStackOrder(from)) {
        const QString qtClass = NearestQtClass(*child);
        // Qt names the parts it makes (a scroll area's containers, a table's
        // corner button): a part stands for the form's part of its name.
        const auto take = [&](bool byName) -> QWidget* {
            for (qsizetype i = 0; i < spare.size(); ++i)
                if (NearestQtClass(*spare[i]) == qtClass &&
                    (!byName || spare[i]->objectName() == child->objectName()))
                    return spare.takeAt(i);
            return nullptr;
        };
        QWidget* copy = take(true);
        if (!copy) copy = take(false);
        if (!copy) {
            copy = Makers().at(qtClass)(&to);
            if (auto* stack = qobject_cast<QStackedWidget*>(&to)) stack->addWidget(copy);
        }
        CopyLooks(*child, *copy);
        CopyChildren(*child, *copy);
    }
    const auto* stack = qobject_cast<const QStackedWidget*>(&from);
    if (auto* copy = qobject_cast<QStackedWidget*>(&to); stack && copy)
        copy->setCurrentIndex(stack->currentIndex());
}

}  // namespace

void CopyCells(const QAbstractItemView& from, QAbstractItemView& to) {
    const QAbstractItemModel& model = *from.model();
    // Bounded: a view shows a screenful, while a list may hold many more.
    const int rows = std::min(model.rowCount(), 10000), columns = model.columnCount();
    // Rows shown again in a view fill the model it made for the last ones,
    // as a program shows new rows in its view; a view's first model is filled
    // before the view takes it.
    auto* items = qobject_cast<QStandardItemModel*>(to.model());
    const bool made = !items || items->parent() != &to;
    if (made)
        items = new QStandardItemModel(&to);
    else
        items->clear();
    items->setRowCount(rows);
    items->setColumnCount(columns);
    for (int column = 0; column < columns; ++column)
        items->setHeaderData(column, Qt::Horizontal,
                             model.headerData(column, Qt::Horizontal, Qt::DisplayRole));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            items->setItemData(items->index(row, column), model.itemData(model.index(row, column)));
    if (made) to.setModel(items);
    const QHeaderView* header = ColumnHeader(from);
    if (QHeaderView* copy = ColumnHeader(to); header && copy)
        for (int column = 0; column < columns; ++column) {
            copy->resizeSection(column, header->sectionSize(column));
            copy->setSectionHidden(column, header->isSectionHidden(column));
        }
    const QModelIndex current = from.currentIndex();
    if (current.isValid() && current.row() < rows)
        to.setCurrentIndex(items->index(current.row(), current.column()));
}

std::unique_ptr<QWidget> BuildFloor(const QWidget& form) {
    std::unique_ptr<QWidget> floor(Makers().at(NearestQtClass(form))(nullptr));
    CopyLooks(form, *floor);
    CopyChildren(form, *floor);
    return floor;
}

void ShowFloor(QWidget& floor) {
    floor.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    floor.hide();
}

QString WidgetTree(const QWidget& widget) {
    QStringList children;
    for (const QWidget* child : ChildWidgets(widget))
        children << WidgetTree(*child);
    // Siblings are sorted: their order changes as Qt raises one over another.
    children.sort();
    const QString name = NearestQtClass(widget);
    return children.isEmpty() ? name : name + u'(' + children.join(u',') + u')';
}

}  // namespace bench
