#pragma once

#include "platform/db/Parameters.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace db {

struct Prepared;
struct Translation;

// The statements a connection ran last, known by their text (the same
// storage first, then equal characters): a caller that runs the same text
// again (a dataset's statement, a literal, a write built afresh for each
// post) finds its translation and prepared steps without building and
// hashing the keys of the shared caches. An entry holds its text, so that the
// storage cannot become another text's while the entry knows it.
class RecentStatements {
public:
    struct Entry {
        QString sql;
        std::vector<std::pair<QString, int>> valueTypes;
        quint64 version = 0;
        std::shared_ptr<const Translation> translation;
        std::vector<std::shared_ptr<Prepared>> prepared;  // per step, as each is prepared
        // Per step, per bound parameter: its place among the values, which
        // every run of the entry gives in the same order; -1 for one the
        // values lacked when the entry was made (an earlier step's output).
        std::vector<std::vector<int>> places;
    };

    // The entry of this very text, parameter value types and catalogue
    // version; null when none.
    std::shared_ptr<Entry> Find(const QString& sql, const Parameters& values,
                                quint64 version) const;
    // Replaces the oldest entry.
    std::shared_ptr<Entry> Add(const QString& sql, const Parameters& values, quint64 version,
                               std::shared_ptr<const Translation> translation);
    void Clear();

    // The parameter names of a text asked for lately, found as Find finds: a
    // caller that binds values in order asks before every run of the text.
    // Null when none.
    const QStringList* FindNames(const QString& sql) const;
    void AddNames(const QString& sql, QStringList names);

private:
    // Replaced in turn: a cycle of more texts than entries (a report save's
    // locks, writes, audit rows and re-reads on one connection) would find none.
    struct Slots {
        std::array<std::shared_ptr<Entry>, 64> entries;
        std::size_t next = 0;
        // Each holds its text, as an entry does.
        std::array<std::pair<QString, QStringList>, 16> names;
        std::size_t nextNames = 0;
    };
    Slots& Made();

    // Made at the first text: a handle parked and resumed at each connect
    // moves only this pointer.
    std::unique_ptr<Slots> slots_;
};

}  // namespace db
