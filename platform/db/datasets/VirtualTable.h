#pragma once

#include "platform/db/datasets/DataSet.h"

namespace db {

// Rows in memory only, with the fields declared by AddField. It is active
// from the start and keeps its rows when closed and opened again.
class VirtualTable : public DataSet {
    Q_OBJECT

public:
    explicit VirtualTable(QObject* owner = nullptr);

protected:
    void InternalOpen() override {}
    void InternalClose() override {}
    void InternalRefresh() override {}
};

}  // namespace db
