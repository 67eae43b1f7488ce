#pragma once

#include "platform/db/datasets/DataSet.h"

#include <QObject>
#include <QPointer>
#include <vector>

namespace ui {

class FieldDataLink;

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

    // The bound controls' links hear each notification first, by a plain
    // call: a form binds hundreds of them to one dataset.
    void AddLink(FieldDataLink& link);
    void RemoveLink(const FieldDataLink& link);

Q_SIGNALS:
    // The dataset's notifications, and DataSet when another dataset is bound.
    void DataChanged(db::DataChange change);

private:
    void Tell(db::DataChange change);

    QPointer<db::DataSet> dataSet_;
    QMetaObject::Connection connection_;
    bool autoEdit_ = true;
    std::vector<FieldDataLink*> links_;  // null where one left while they were told
    int telling_ = 0;
};

}  // namespace ui
