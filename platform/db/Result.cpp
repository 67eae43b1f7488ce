/*
 * Keeps rows as one flat run of values over a shared column list. A result starts at its end, so
 * Fetch and FetchAll reach FetchRows only once a subclass has cleared atEnd_.
 */
#include "platform/db/Result.h"

#include "platform/core/Exceptions.h"

#include <limits>

namespace db {

namespace {

const Result::ColumnList& NoColumns() {
    static const Result::ColumnList none = std::make_shared<const std::vector<Column>>();
    return none;
}

}  // namespace

Result::Result(std::vector<Column> columns)
    : Result(columns.empty() ? NoColumns()
                             : std::make_shared<const std::vector<Column>>(std::move(columns))) {}

Result::Result(ColumnList columns) {
    SetColumns(std::move(columns));
}

void Result::SetColumns(ColumnList columns) {
    // A null list becomes the shared empty one, because Columns() and ColumnIndex dereference
    // columns_ without a test.
    columns_ = columns ? std::move(columns) : NoColumns();
    columnCount_ = columns_->size();
}

int Result::ColumnIndex(const QString& name) const {
    for (int i = 0; i < ColumnCount(); ++i)
        if ((*columns_)[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Result::Value(qsizetype row, const QString& column) const {
    const int index = ColumnIndex(column);
    if (index < 0) throw EDatabaseError(QStringLiteral("Column '%1' not found").arg(column));
    return Value(row, index);
}

void Result::AddRow(std::vector<QVariant> row) {
    Q_ASSERT(row.size() == columnCount_);
    // Rows lie end to end: with 3 columns, row 2, column 1 is values_[2 * 3 + 1], so a row of
    // another length would shift those after it.
    for (QVariant& value : row)
        values_.push_back(std::move(value));
}

qsizetype Result::Fetch(qsizetype count) {
    return atEnd_ ? 0 : FetchRows(count);
}

void Result::FetchAll() {
    // Only atEnd_ ends the loop; a FetchRows that returns 0 without setting it is called again.
    while (!atEnd_)
        FetchRows(std::numeric_limits<qsizetype>::max());
}

qsizetype Result::FetchRows(qsizetype) {
    return 0;
}

}  // namespace db
