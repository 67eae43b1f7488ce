#include "bench/Floor.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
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
#include <QSpacerItem>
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
    // A window is placed as the form was: where the program put it, or by Qt
    // at each showing, as a plain dialog the program does not move is.
    if (from.isWindow() && !from.testAttribute(Qt::WA_Moved))
        to.resize(from.size());
    else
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

using Copies = QHash<const QWidget*, QWidget*>;

std::unique_ptr<QLayout> CopyLayout(const QLayout& from, const Copies& copies);

// A layout's item in the copy: the copy of its widget, a spacer of its sizes
// or a copy of its nested layout; null for a widget the floor has no copy of.
QLayoutItem* CopyItem(QLayoutItem& item, const Copies& copies) {
    QLayoutItem* copy = nullptr;
    if (QWidget* widget = item.widget()) {
        if (QWidget* widgetCopy = copies.value(widget)) copy = new QWidgetItemV2(widgetCopy);
    } else if (QSpacerItem* spacer = item.spacerItem()) {
        copy = new QSpacerItem(spacer->sizeHint().width(), spacer->sizeHint().height(),
                               spacer->sizePolicy().horizontalPolicy(),
                               spacer->sizePolicy().verticalPolicy());
    } else if (QLayout* nested = item.layout()) {
        copy = CopyLayout(*nested, copies).release();
    }
    if (copy) copy->setAlignment(item.alignment());
    return copy;
}

// A plain Qt form lays its widgets out as the form does: the same kinds of
// layouts, nested alike, with the same cells, stretches, spacings and margins.
std::unique_ptr<QLayout> CopyLayout(const QLayout& from, const Copies& copies) {
    std::unique_ptr<QLayout> made;
    if (const auto* grid = qobject_cast<const QGridLayout*>(&from)) {
        auto copy = std::make_unique<QGridLayout>();
        copy->setHorizontalSpacing(grid->horizontalSpacing());
        copy->setVerticalSpacing(grid->verticalSpacing());
        for (int i = 0; i < grid->count(); ++i) {
            int row, column, rows, columns;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (QLayoutItem* item = CopyItem(*grid->itemAt(i), copies))
                copy->addItem(item, row, column, rows, columns, item->alignment());
        }
        for (int row = 0; row < grid->rowCount(); ++row)
            copy->setRowStretch(row, grid->rowStretch(row));
        for (int column = 0; column < grid->columnCount(); ++column)
            copy->setColumnStretch(column, grid->columnStretch(column));
        made = std::move(copy);
    } else if (const auto* form = qobject_cast<const QFormLayout*>(&from)) {
        auto copy = std::make_unique<QFormLayout>();
        copy->setHorizontalSpacing(form->horizontalSpacing());
        copy->setVerticalSpacing(form->verticalSpacing());
        copy->setLabelAlignment(form->labelAlignment());
        copy->setFieldGrowthPolicy(form->fieldGrowthPolicy());
        copy->setRowWrapPolicy(form->rowWrapPolicy());
        for (int i = 0; i < form->count(); ++i) {
            int row;
            QFormLayout::ItemRole role;
            form->getItemPosition(i, &row, &role);
            if (QLayoutItem* item = CopyItem(*form->itemAt(i), copies)) copy->setItem(row, role, item);
        }
        made = std::move(copy);
    } else if (const auto* box = qobject_cast<const QBoxLayout*>(&from)) {
        auto copy = std::make_unique<QBoxLayout>(box->direction());
        copy->setSpacing(box->spacing());
        for (int i = 0; i < box->count(); ++i)
            if (QLayoutItem* item = CopyItem(*box->itemAt(i), copies)) {
                copy->addItem(item);
                copy->setStretch(copy->count() - 1, box->stretch(i));
            }
        made = std::move(copy);
    } else {
        // Another kind (a stack's own) stays with the plain widget that makes it.
        return nullptr;
    }
    made->setContentsMargins(from.contentsMargins());
    made->setSizeConstraint(from.sizeConstraint());
    made->setEnabled(from.isEnabled());
    return made;
}

// Makes the form widget's children under the floor widget. The children
// Qt made with the floor widget (a scroll area's viewport, a table's headers)
// stand for the form's of their class, in their order.
void CopyChildren(const QWidget& from, QWidget& to) {
    Copies copies;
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
        copies.insert(child, copy);
    }
    const auto* stack = qobject_cast<const QStackedWidget*>(&from);
    if (auto* copy = qobject_cast<QStackedWidget*>(&to); stack && copy)
        copy->setCurrentIndex(stack->currentIndex());
    // Only the containers a form lays out itself: Qt's compound widgets (a
    // stack, a status bar, a button box) make and keep their own layouts.
    const QString container = NearestQtClass(to);
    if (from.layout() && !to.layout() &&
        (container == u"QWidget" || container == u"QFrame" || container == u"QDialog" ||
         container == u"QGroupBox"))
        if (std::unique_ptr<QLayout> layout = CopyLayout(*from.layout(), copies))
            to.setLayout(layout.release());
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
