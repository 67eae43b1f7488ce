// The narratives' order: the sort order of an added narrative and the moves
// of the section's Move Up and Move Down.
#include "offense/dmOffense.h"

#include "foundation/utDataRoutines.h"

#include <algorithm>

// Only the last entry's value is read, so the orders must come in ascending order. An empty last
// order counts as 0, and the result is at least the count plus one: 1, 2, 7 gives 8, while three
// empty orders give 4.
int NextNarrativeSortOrder(const std::vector<std::optional<int>>& ASortOrders) {
    if (ASortOrders.empty()) return 1;
    const int next = ASortOrders.back().value_or(0) + 1;
    return std::max(next, static_cast<int>(ASortOrders.size()) + 1);
}

namespace {

struct TOrderedRow {
    QString key;
    std::optional<int> order;
    TDateTime date = 0, time = 0;
};

// The rows in the list's order; the list stays on its row, its controls quiet.
std::vector<TOrderedRow> ReadOrderedRows(TTvMSQuery& ADataSet, const QString& AFieldName) {
    std::vector<TOrderedRow> rows;
    const db::ControlsDisabled quiet(ADataSet);
    const db::Bookmark here = ADataSet.GetBookmark();
    db::Field& key = ADataSet.FieldByName(QStringLiteral("UniqueKey"));
    db::Field& order = ADataSet.FieldByName(AFieldName);
    db::Field& date = ADataSet.FieldByName(QStringLiteral("DATE"));
    db::Field& time = ADataSet.FieldByName(QStringLiteral("TIME"));
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        TOrderedRow row;
        row.key = key.AsString().trimmed();
        // An empty order stays apart from 0, because MoveRecordInSortOrder treats a missing order
        // differently.
        if (!order.IsNull()) row.order = order.AsInteger();
        row.date = date.AsDateTime();
        row.time = time.AsDateTime();
        rows.push_back(std::move(row));
    }
    ADataSet.GotoBookmark(here);
    return rows;
}

// The time of day of a TIME column, whatever date it carries.
double TimeOfDay(TDateTime value) {
    // The cast drops the whole days: 45000.75 and 0.75 both give 0.75.
    return value - static_cast<double>(static_cast<long long>(value));
}

}  // namespace

// Swaps the order of the current row with that of its neighbour in the list. The updates are
// collected first and then made in one transaction, so a failure cannot leave two rows with the
// same order.
void TdtmOffense::MoveRecordInSortOrder(TTvMSQuery& ADataSet, const QString& ATableName,
                                        const QString& AFieldName, bool AMoveUp) {
    if (!ADataSet.Active() || ADataSet.IsEmpty()) return;
    const QString current = ADataSet.FieldByName(QStringLiteral("UniqueKey")).AsString().trimmed();
    std::vector<TOrderedRow> rows = ReadOrderedRows(ADataSet, AFieldName);

    std::vector<std::pair<QString, QVariant>> writes;
    // When the current row has no order there is nothing to swap, so the whole list is first
    // numbered from 1 by date and time. Rows equal in both keep their listed order.
    if (ADataSet.FieldByName(AFieldName).IsNull()) {
        std::stable_sort(rows.begin(), rows.end(), [](const TOrderedRow& a, const TOrderedRow& b) {
            if (a.date != b.date) return a.date < b.date;
            return TimeOfDay(a.time) < TimeOfDay(b.time);
        });
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].order = static_cast<int>(i) + 1;
            writes.emplace_back(rows[i].key, *rows[i].order);
        }
    }
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [&](const TOrderedRow& row) { return row.key == current; });
    if (at != rows.end()) {
        const std::ptrdiff_t index = at - rows.begin();
        const std::ptrdiff_t neighbour = AMoveUp ? index - 1 : index + 1;
        // The first row cannot move up nor the last one down, but a fresh numbering is still
        // written.
        if (neighbour >= 0 && neighbour < static_cast<std::ptrdiff_t>(rows.size())) {
            const TOrderedRow& mine = *at;
            const TOrderedRow& other = rows[static_cast<std::size_t>(neighbour)];
            const auto value = [](const std::optional<int>& order) {
                return order ? QVariant(*order) : QVariant(QMetaType::fromType<int>());
            };
            if (mine.order != other.order && !mine.key.isEmpty() && !other.key.isEmpty()) {
                // These follow the numbering in the list and so override it. With rows numbered 1,
                // 2, 3 and the second moved up, the last writes give it 1 and the first row 2.
                writes.emplace_back(mine.key, value(other.order));
                writes.emplace_back(other.key, value(mine.order));
            }
        }
    }
    if (writes.empty()) return;

    const QString sql = QStringLiteral("UPDATE %1\nSET %2 = :Value\nWHERE (UniqueKey = :Key)")
                            .arg(ATableName, AFieldName);
    try {
        PostInTransaction(dbOffense, {TTransactionStep([&] {
                              for (const auto& [key, value] : writes)
                                  dbOffense.ExecSQL(sql, {value, key});
                          })});
    } catch (...) {
        // After a failure too, the list is read again so that it shows the stored order.
        RefreshDataSetKeepPosition(ADataSet);
        throw;
    }
    RefreshDataSetKeepPosition(ADataSet);
}
