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

    ui::DBGrid& Grid() const { return FGrid; }
    db::Query* DataSet() const { return FDataSet; }
    bool SortDescending() const { return FSortDescending; }
    const QString& SortFieldName() const { return FSortFieldName; }
    const QString& SortFieldDisplayLabel() const { return FSortFieldDisplayLabel; }
    const QString& SortExpression() const { return FSortExpression; }
    // Lines name=expression; the expression may hold the title in brackets.
    QStringList& AltSortDefs() { return FAltSortDefs; }
    const QString& SecondarySortFields() const { return FSecondarySortFields; }
    void SetSecondarySortFields(const QString& value) { FSecondarySortFields = value; }

    TTvGridSorterEvent BeforeSort;
    TTvGridSorterEvent AfterSort;

    // EGridSorterError for a memo column or one without field or alternative;
    // the sort in force then stays.
    void SetSortOrder(const QString& ASortFieldName, bool ASortDescending);

private:
    void GridTitleClick(const QString& fieldName);
    QIcon GridTitleImage(const QString& fieldName) const;

    ui::DBGrid& FGrid;
    db::Query* FDataSet;
    QIcon FSortAscendingImage;
    QIcon FSortDescendingImage;
    bool FSortDescending = false;
    QString FSortFieldName;
    QString FSortFieldDisplayLabel;
    QString FSortExpression;
    QStringList FAltSortDefs;
    QString FSecondarySortFields;
};
