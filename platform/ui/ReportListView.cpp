/*
 * Shows rows of text as a flat table that is kept sorted. Columns come first through AddColumn,
 * then rows through AddItem, whose items bring their own comparison for the tree widget's sorting.
 */
#include "platform/ui/ReportListView.h"

namespace ui {

namespace {

class ReportItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // "9" comes before "10" because both are numbers; "9" and "abc" compare as text, ignoring
    // case. An item outside a tree compares by column 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(column);
        const QString b = other.text(column);
        bool numberA = false;
        bool numberB = false;
        const double x = a.trimmed().toDouble(&numberA);
        const double y = b.trimmed().toDouble(&numberB);
        if (numberA && numberB) return x < y;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

ReportListView::ReportListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(SelectRows);
    // Drops the column a QTreeWidget starts with, so that AddColumn counts from 0.
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int column) { Q_EMIT ColumnClick(column); });
    setSortingEnabled(true);
}

void ReportListView::AddColumn(const QString& caption, int width) {
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, caption);
    if (width > 0) setColumnWidth(column, width);
    if (column == 0) sortByColumn(0, Qt::AscendingOrder);
}

QTreeWidgetItem* ReportListView::AddItem(const QStringList& texts) {
    // A plain QTreeWidgetItem would sort by its own comparison instead of ReportItem's.
    auto* item = new ReportItem(texts);
    addTopLevelItem(item);
    // Puts the new row in its sorted place at once, so it need not end up last.
    if (isSortingEnabled()) sortItems(sortColumn(), header()->sortIndicatorOrder());
    return item;
}

void ReportListView::SortBy(int column, Qt::SortOrder order) {
    sortByColumn(column, order);
}

}  // namespace ui
