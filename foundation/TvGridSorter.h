#pragma once

#include "platform/core/Exceptions.h"

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <functional>

namespace db {
class Query;
}
namespace ui {
class DBGrid;
}

// A sort the grid sorter refuses.
class EGridSorterError : public Exception {
public:
    using Exception::Exception;
};

class TTvGridSorter;
using TTvGridSorterEvent = std::function<void(TTvGridSorter& Sender)>;

// Makes a data grid's titles sort its query: a click sorts by the column, a
// second click on it reverses the direction, and the sorted column's title
// shows an arrow. Alternative sort expressions and secondary sort columns
// can be set.
class TTvGridSorter : public QObject {
    Q_OBJECT

public:
    TTvGridSorter(QObject* AOwner, ui::DBGrid& AGrid);

    ui::DBGrid& Grid() const { return grid_; }
    db::Query* DataSet() const { return dataSet_; }
    bool SortDescending() const { return sortDescending_; }
    const QString& SortFieldName() const { return sortFieldName_; }
    const QString& SortFieldDisplayLabel() const { return sortFieldDisplayLabel_; }
    const QString& SortExpression() const { return sortExpression_; }
    // Lines name=expression; the expression may hold the title in brackets.
    QStringList& AltSortDefs() { return altSortDefs_; }
    const QString& SecondarySortFields() const { return secondarySortFields_; }
    void SetSecondarySortFields(const QString& value) { secondarySortFields_ = value; }

    TTvGridSorterEvent BeforeSort;
    TTvGridSorterEvent AfterSort;

    // EGridSorterError for a memo column or one without field or alternative;
    // the sort in force then stays.
    void SetSortOrder(const QString& ASortFieldName, bool ASortDescending);

private:
    void GridTitleClick(const QString& fieldName);
    QIcon GridTitleImage(const QString& fieldName) const;

    ui::DBGrid& grid_;
    db::Query* dataSet_;
    QIcon sortAscendingImage_;
    QIcon sortDescendingImage_;
    bool sortDescending_ = false;
    QString sortFieldName_;
    QString sortFieldDisplayLabel_;
    QString sortExpression_;
    QStringList altSortDefs_;
    QString secondarySortFields_;
};
