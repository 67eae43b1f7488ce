/*
 * Opens the in-memory dataset on construction, so it starts active.
 */
#include "platform/db/datasets/VirtualTable.h"

namespace db {

VirtualTable::VirtualTable(QObject* owner) : DataSet(owner) {
    Open();
}

}  // namespace db
