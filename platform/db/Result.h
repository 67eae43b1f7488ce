#pragma once

#include "platform/db/Values.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

struct Column {
    QString name;
    ValueType type = ValueType::Unknown;

    bool operator==(const Column&) const = default;
};

// The rows of a statement or a procedure. A result is complete when it opens,
// except one fetched on demand, which reads rows as Fetch asks for them.
class Result {
public:
    using ColumnList = std::shared_ptr<const std::vector<Column>>;

    explicit Result(std::vector<Column> columns = {});
    // Shares the columns of a prepared statement, which every run hands out alike.
    explicit Result(ColumnList columns);
    virtual ~Result() = default;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    const std::vector<Column>& Columns() const { return *columns_; }
    // The same list, as shared: two results of one prepared statement hand out the same one.
    const ColumnList& SharedColumns() const { return columns_; }
    int ColumnCount() const { return static_cast<int>(columnCount_); }
    // -1 when there is no column of that name (any letter case).
    int ColumnIndex(const QString& name) const;

    // The rows fetched so far.
    qsizetype RowCount() const { return columnCount_ == 0 ? 0 : values_.size() / columnCount_; }
    const QVariant& Value(qsizetype row, int column) const {
        return values_[row * columnCount_ + column];
    }
    QVariant Value(qsizetype row, const QString& column) const;  // EDatabaseError for a bad name
    // A value to change where it stands, for a reader that keeps the result as its rows.
    QVariant& ValueAt(qsizetype row, int column) {
        return values_[row * columnCount_ + column];
    }
    // A value to move out, which leaves a null: for a reader that takes each
    // value once, straight into its own place.
    QVariant&& TakeValue(qsizetype row, int column) {
        return std::move(values_[row * columnCount_ + column]);
    }

    // Appends one row of ColumnCount() values (results built in memory).
    void AddRow(std::vector<QVariant> row);

    // Every row has been fetched.
    bool AtEnd() const { return atEnd_; }
    // Fetches up to count more rows; returns how many came.
    qsizetype Fetch(qsizetype count);
    void FetchAll();
    // Reads the rows again from the first, in a new snapshot.
    virtual void Refresh() {}
    // Every row of the result, fetched or not; a result fetched on demand
    // counts them in its own snapshot.
    virtual qsizetype TotalRowCount() { return RowCount(); }

    // Rows that the statement inserted, updated or deleted.
    qint64 RowsAffected() const { return rowsAffected_; }
    void SetRowsAffected(qint64 count) { rowsAffected_ = count; }

protected:
    // Appends up to count rows to values_ and sets atEnd_ after the last.
    virtual qsizetype FetchRows(qsizetype count);

    // Set once, by the constructor or a subclass's before any row.
    void SetColumns(ColumnList columns);

    ColumnList columns_;
    std::size_t columnCount_ = 0;
    std::vector<QVariant> values_;
    bool atEnd_ = true;
    qint64 rowsAffected_ = 0;
};

}  // namespace db
