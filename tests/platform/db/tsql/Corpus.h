#pragma once

#include "platform/db/tsql/MemoryCatalogue.h"

#include <QString>
#include <vector>

namespace db::tsql::test {

// One statement of the SQL corpus: "-- @ label" and the text up to the next header.
struct CorpusEntry {
    QString file;
    int line = 0;
    QString label;
    QString sql;
};

// The corpus folder's statement files (every *.sql but catalogue-*.sql).
std::vector<CorpusEntry> LoadCorpus(const QString& folder);
// The corpus folder's catalogue-*.sql files, merged.
void LoadCorpusCatalogue(const QString& folder, MemoryCatalogue& catalogue);

}  // namespace db::tsql::test
