#include "platform/ui/DataSource.h"

namespace ui {

DataSource::DataSource(QObject* owner, db::DataSet* dataSet) : QObject(owner) {
    SetDataSet(dataSet);
}

void DataSource::SetDataSet(db::DataSet* dataSet) {
    if (dataSet == dataSet_) return;
    disconnect(connection_);
    dataSet_ = dataSet;
    if (dataSet)
        connection_ = connect(dataSet, &db::DataSet::DataChanged, this, &DataSource::DataChanged);
    Q_EMIT DataChanged(db::DataChange::DataSet);
}

db::DataSetState DataSource::State() const {
    return dataSet_ ? dataSet_->State() : db::DataSetState::Inactive;
}

bool DataSource::Editing() const {
    const db::DataSetState state = State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

bool DataSource::Edit() {
    if (autoEdit_ && State() == db::DataSetState::Browse) dataSet_->Edit();
    return Editing();
}

}  // namespace ui
