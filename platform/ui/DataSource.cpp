/*
 * Relays the notifications of one dataset to the controls bound to it, in two stages: the
 * registered links by direct call, then listeners of the signal. Links may leave while a round is
 * running, so their list keeps its positions until the outermost round ends.
 */
#include "platform/ui/DataSource.h"

#include "platform/ui/FieldDataLink.h"

#include <QScopeGuard>
#include <algorithm>

namespace ui {

DataSource::DataSource(QObject* owner, db::DataSet* dataSet) : QObject(owner) {
    SetDataSet(dataSet);
}

void DataSource::SetDataSet(db::DataSet* dataSet) {
    if (dataSet == dataSet_) return;
    disconnect(connection_);
    dataSet_ = dataSet;
    if (dataSet)
        connection_ = connect(dataSet, &db::DataSet::DataChanged, this, &DataSource::Tell);
    // Sent for a null dataset too, so that bound controls drop what the former one showed.
    Tell(db::DataChange::DataSet);
}

void DataSource::AddLink(FieldDataLink& link) {
    links_.push_back(&link);
}

void DataSource::RemoveLink(const FieldDataLink& link) {
    const auto found = std::find(links_.begin(), links_.end(), &link);
    if (found == links_.end()) return;
    // Tell may be walking the list by index. With links A, B, C and B leaving while A is told,
    // slot 1 turns null and C is still reached at slot 2.
    if (telling_ > 0)
        *found = nullptr;
    else
        links_.erase(found);
}

void DataSource::Tell(db::DataChange change) {
    {
        // A link's reaction can change the dataset and bring a nested call here. The depth count
        // leaves the sweep of null slots to the outermost call, and the guard runs it even when a
        // link throws.
        ++telling_;
        const auto told = qScopeGuard([this] {
            if (--telling_ == 0) std::erase(links_, nullptr);
        });
        // A link that comes meanwhile has shown its field as it came.
        const std::size_t count = links_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (FieldDataLink* link = links_[i]) link->DataChanged(change);
    }
    Q_EMIT DataChanged(change);
}

db::DataSetState DataSource::State() const {
    return dataSet_ ? dataSet_->State() : db::DataSetState::Inactive;
}

bool DataSource::Editing() const {
    const db::DataSetState state = State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

bool DataSource::Edit() {
    // State() is Inactive without a dataset, so Browse also proves the pointer is not null.
    if (autoEdit_ && State() == db::DataSetState::Browse) dataSet_->Edit();
    return Editing();
}

}  // namespace ui
