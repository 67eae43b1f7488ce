/*
 * Presents a violation dataset as a two-level tree for a Qt view. Top rows are read live from the
 * dataset, while code rows come from the reader and are cached in codes_ under their violation's
 * row number. The view asks hasChildren, then canFetchMore and fetchMore on expanding, and only
 * then does rowCount report the codes. Since the cache goes by row number, Reload has to follow
 * each reopening of the dataset.
 */
#include "supplements/utViolationTreeModel.h"

#include "platform/db/datasets/DataSet.h"

namespace {

// Internal ids: 0 a violation row, n + 1 a code row under violation row n.
constexpr quintptr TopRow = 0;

}  // namespace

ViolationTreeModel::ViolationTreeModel(db::DataSet& AViolations, QStringList AFields,
                                       QStringList ATitles, CodeReader AReader, QObject* parent)
    : QAbstractItemModel(parent),
      violations_(AViolations),
      fields_(std::move(AFields)),
      titles_(std::move(ATitles)),
      reader_(std::move(AReader)) {}

void ViolationTreeModel::Reload() {
    beginResetModel();
    // Cleared inside the reset, since after a reopening row 3 may be another violation and would
    // show the old one's codes.
    codes_.clear();
    endResetModel();
}

QModelIndex ViolationTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount()) return {};
    if (!parent.isValid()) return createIndex(row, column, TopRow);
    if (parent.internalId() != TopRow) return {};
    // The id carries the parent: a code under violation row 2 gets id 3, and parent() takes 1 off
    // to find row 2 again.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ViolationTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == TopRow) return {};
    // Column 0, because children hang only from the first column of a violation row.
    return createIndex(int(child.internalId() - 1), 0, TopRow);
}

int ViolationTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return violations_.Active() ? violations_.RecordCount() : 0;
    if (parent.internalId() != TopRow || parent.column() != 0) return 0;
    const auto read = codes_.find(parent.row());
    // Unread codes count as 0 rows although hasChildren says true; the difference is what lets the
    // view offer expansion before anything is read.
    return read == codes_.end() ? 0 : int(read->second.size());
}

int ViolationTreeModel::columnCount(const QModelIndex&) const {
    return int(fields_.size());
}

bool ViolationTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return rowCount() > 0;
    if (parent.internalId() != TopRow || parent.column() != 0) return false;
    // Unread codes may be there: the row can be expanded.
    const auto read = codes_.find(parent.row());
    return read == codes_.end() || !read->second.empty();
}

bool ViolationTreeModel::canFetchMore(const QModelIndex& parent) const {
    return parent.isValid() && parent.internalId() == TopRow && parent.column() == 0 &&
           !codes_.count(parent.row());
}

void ViolationTreeModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    std::vector<CodeRow> rows = reader_(Key(parent));
    if (rows.empty()) {
        // Leaves an empty entry that marks the row as read, so the reader is not asked again and
        // the expand mark goes. No insert is announced because 0 to -1 is no valid range.
        codes_[parent.row()];
        return;
    }
    // The last row is inclusive: three codes are announced as 0 to 2, before they enter the cache.
    beginInsertRows(parent, 0, int(rows.size()) - 1);
    codes_[parent.row()] = std::move(rows);
    endInsertRows();
}

QString ViolationTreeModel::ViolationText(int ARow, const QString& AField) const {
    QString text;
    // Model rows start at 0 and ReadRow is given one more, so top row 0 reads record 1. An unknown
    // field leaves the text empty.
    violations_.ReadRow(ARow + 1, [&] {
        if (const db::Field* field = violations_.FindField(AField)) text = field->DisplayText();
    });
    return text;
}

QString ViolationTreeModel::Key(const QModelIndex& AIndex) const {
    if (!AIndex.isValid()) return {};
    if (AIndex.internalId() == TopRow)
        return ViolationText(AIndex.row(), QStringLiteral("UniqueKey"));
    const auto read = codes_.find(int(AIndex.internalId() - 1));
    if (read == codes_.end() || AIndex.row() >= int(read->second.size())) return {};
    return read->second[AIndex.row()].key;
}

QVariant ViolationTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    if (index.internalId() == TopRow)
        return ViolationText(index.row(), fields_.value(index.column()));
    // An index can outlast the codes it pointed to, so both the entry and the row are checked
    // before use.
    const auto read = codes_.find(int(index.internalId() - 1));
    if (read == codes_.end() || index.row() >= int(read->second.size())) return {};
    return read->second[index.row()].texts.value(index.column());
}

QVariant ViolationTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return titles_.value(section);
}
