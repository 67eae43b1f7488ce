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
    if (const auto [button, copy] = both(static_cast<const QAbstractButton*>(nullptr));
        button && copy)
        copy->setText(button->text());
    if (const auto [group, copy] = both(static_cast<const QGroupBox*>(nullptr)); group && copy)
        copy->setTitle(group->title());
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
        QWidget* copy = nullptr;
        for (qsizetype i = 0; i < spare.size() && !copy; ++i)
            if (NearestQtClass(*spare[i]) == qtClass) copy = spare.takeAt(i);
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
