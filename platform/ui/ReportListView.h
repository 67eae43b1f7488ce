#pragma once

#include <QHeaderView>
#include <QTreeWidget>

namespace ui {

// A list of rows in columns (a list view in report style). A click on a
// column title sorts by that column, a second click reverses the order;
// texts that are numbers sort as numbers.
class ReportListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit ReportListView(QWidget* parent = nullptr);

    // Widths in pixels; 0 leaves the width to the title.
    void AddColumn(const QString& caption, int width = 0);
    QTreeWidgetItem* AddItem(const QStringList& texts);
    int SortColumn() const { return sortColumn(); }
    Qt::SortOrder SortOrder() const { return header()->sortIndicatorOrder(); }
    void SortBy(int column, Qt::SortOrder order);

Q_SIGNALS:
    void ColumnClick(int column);
};

}  // namespace ui
