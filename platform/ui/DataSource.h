#pragma once

#include "platform/db/datasets/DataSet.h"

#include <QObject>
#include <QPointer>

namespace ui {

// What data-aware controls bind to: a dataset, and whether typing into a
// control may put the dataset into edit by itself (AutoEdit).
class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(QObject* owner = nullptr, db::DataSet* dataSet = nullptr);

    db::DataSet* DataSet() const { return dataSet_; }
    void SetDataSet(db::DataSet* dataSet);
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool value) { autoEdit_ = value; }

    db::DataSetState State() const;
    bool Editing() const;  // edit or insert
    // Puts the dataset into edit when it browses and AutoEdit allows; true
    // when the dataset is editing or inserting afterwards.
    bool Edit();

Q_SIGNALS:
    // The dataset's notifications, and DataSet when another dataset is bound.
    void DataChanged(db::DataChange change);

private:
    QPointer<db::DataSet> dataSet_;
    QMetaObject::Connection connection_;
    bool autoEdit_ = true;
};

}  // namespace ui
