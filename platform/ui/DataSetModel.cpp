/*
 * Presents a dataset as a table model, with rows, columns and the current row cached between
 * change notices. Cell values are not cached: data reads each one from the dataset on request.
 * DataChanged sorts the notices into a full reset, a repaint of all cells or a repaint of single
 * rows. Edits go the other way, through setData, which moves the dataset to the row and asks the
 * data source for edit before writing. Model rows count from 0 and dataset records from 1, so each
 * crossing adds or subtracts one.
 */
#include "platform/ui/DataSetModel.h"

#include "platform/ui/DataSource.h"
#include "platform/ui/FieldDataLink.h"
#include "platform/ui/FollowWhileShown.h"

#include <QFont>

namespace ui {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

// The callback rebuilds the whole model, since changes skipped by DataChanged in the meantime
// leave the cached rows and columns out of date.
void DataSetModel::HoldWhileHidden(QWidget& view) {
    shown_ = new ui::FollowWhileShown(view, [this] { Reset(); });
}

void DataSetModel::SetDataSource(ui::DataSource* dataSource) {
    // A former source must stop reporting, or its changes would still drive this model.
    disconnect(connection_);
    dataSource_ = dataSource;
    if (dataSource)
        connection_ =
            connect(dataSource, &ui::DataSource::DataChanged, this, &DataSetModel::DataChanged);
    Reset();
}

db::DataSet* DataSetModel::DataSet() const {
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

void DataSetModel::SetColumns(std::vector<GridColumn> columns) {
    givenColumns_ = std::move(columns);
    Reset();
}

// Searches the columns in effect, ignoring letter case; the first match wins and -1 means no such
// column.
int DataSetModel::ColumnOf(const QString& fieldName) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString DataSetModel::FieldNameAt(int column) const {
    return column >= 0 && column < columnCount() ? columns_[column].fieldName : QString();
}

void DataSetModel::SetCalcCellColors(CellColorsHook hook) {
    calcCellColors_ = std::move(hook);
    // With no rows there is no valid last index to name, so nothing is signalled.
    if (rows_ > 0) Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

void DataSetModel::SetCalcTitleImage(TitleImageHook hook) {
    calcTitleImage_ = std::move(hook);
    RefreshTitles();
}

void DataSetModel::SetImages(QList<QIcon> images) {
    images_ = std::move(images);
    if (rows_ > 0) Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

void DataSetModel::RefreshTitles() {
    if (columnCount() > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DataSetModel::CurrentRow() const {
    const db::DataSet* dataSet = DataSet();
    // Record 1 is row 0; without an active dataset there is no current row.
    return dataSet && dataSet->Active() ? dataSet->RecNo() - 1 : -1;
}

void DataSetModel::SetCurrentRow(int row) {
    db::DataSet* dataSet = DataSet();
    // A held model's rows may be more than a dataset closed meanwhile has.
    if (row < 0 || row >= rows_ || !dataSet || !dataSet->Active() || row == CurrentRow()) return;
    // The cached currentRow_ is left alone here; it is updated when the dataset's own change
    // notice arrives.
    dataSet->SetRecNo(row + 1);
}

// ---- following the dataset

void DataSetModel::DataChanged(db::DataChange change) {
    // UpdateRecord passes without asking because the switch below does nothing with it.
    if (shown_ && change != db::DataChange::UpdateRecord && !shown_->FollowNow()) return;
    switch (change) {
        case db::DataChange::DataSet:
            RowsReadAgain();
            break;
        case db::DataChange::Scroll: {
            // Both the row left and the row entered are repainted, as the colour hook is told
            // whether a row is the current one.
            const int previous = currentRow_;
            currentRow_ = CurrentRow();
            RowChanged(previous);
            RowChanged(currentRow_);
            Q_EMIT CurrentRowChanged(currentRow_);
            break;
        }
        case db::DataChange::Record:
        case db::DataChange::State:
            RowChanged(CurrentRow());
            break;
        case db::DataChange::UpdateRecord:
            break;
    }
}

// Rebuilds every cached value between the begin and end calls, so views never see new rows with
// old columns. Without given columns, an active dataset supplies one for each of its fields. The
// fields found are remembered for RowsReadAgain, and the current row is announced only after the
// reset has ended.
void DataSetModel::Reset() {
    beginResetModel();
    db::DataSet* dataSet = DataSet();
    const bool active = dataSet && dataSet->Active();
    rows_ = active ? dataSet->RecordCount() : 0;
    columns_ = givenColumns_;
    if (columns_.empty() && active)
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            columns_.emplace_back(dataSet->Fields(i).FieldName());
    fieldsShown_ = FieldsShown();
    fieldsFoundIn_ = {dataSet, active, active ? dataSet->FieldSet() : 0};
    currentRow_ = CurrentRow();
    endResetModel();
    Q_EMIT CurrentRowChanged(currentRow_);
}

// Prefers a repaint to a reset, because a reset makes views drop their selection and current cell.
// That is possible only while the row count and the fields behind the columns are unchanged: 20
// rows read again as 20 are repainted, but 21 force a reset.
void DataSetModel::RowsReadAgain() {
    db::DataSet* dataSet = DataSet();
    const int rows = dataSet && dataSet->Active() ? dataSet->RecordCount() : 0;
    if (rows != rows_ || !ShowsSameFields()) {
        Reset();
        return;
    }
    if (rows_ > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    const int previous = currentRow_;
    currentRow_ = CurrentRow();
    if (currentRow_ != previous) Q_EMIT CurrentRowChanged(currentRow_);
}

bool DataSetModel::ShowsSameFields() const {
    const db::DataSet* dataSet = DataSet();
    const bool active = dataSet && dataSet->Active();
    // The cheap test comes first: the same dataset in the same state with the same field set needs
    // no comparison. Otherwise the fields are looked up again and compared one by one, as they may
    // still be the same.
    if (dataSet == fieldsFoundIn_.dataSet && active == fieldsFoundIn_.active &&
        (!active || dataSet->FieldSet() == fieldsFoundIn_.fieldSet))
        return true;
    return FieldsShown() == fieldsShown_;
}

// The pointers serve only to be compared. A given column whose field is not found adds a null, so
// positions still match the columns.
std::vector<const db::Field*> DataSetModel::FieldsShown() const {
    std::vector<const db::Field*> fields;
    const db::DataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active()) return fields;
    if (givenColumns_.empty())
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            fields.push_back(&dataSet->Fields(i));
    else
        for (const GridColumn& column : givenColumns_)
            fields.push_back(dataSet->FindField(column.fieldName));
    return fields;
}

void DataSetModel::RowChanged(int row) {
    // Also drops row -1 (no current row) and rows beyond those the views know of.
    if (row >= 0 && row < rows_ && columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---- the table

const db::Field* DataSetModel::FieldAt(int column) const {
    const db::DataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || column < 0 || column >= columnCount()) return nullptr;
    // Looked up by name on each call, so no field pointer kept from an earlier opening of the
    // dataset is used.
    return dataSet->FindField(columns_[column].fieldName);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Answers a view's request for one cell. Each value is copied out inside the ReadRow callback,
// where the field stands for the row asked for and not the current one.
QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const db::Field* field = FieldAt(index.column());
    if (!field || !index.isValid()) return {};
    const GridColumn& column = columns_[index.column()];
    QVariant result;
    if (column.checkBox) {
        // Check box columns give no text, picture or colours, only the check state and its
        // centring.
        if (role != Qt::CheckStateRole)
            return role == Qt::TextAlignmentRole ? QVariant::fromValue(Qt::AlignCenter) : QVariant();
        bool checked = false;
        DataSet()->ReadRow(index.row() + 1, [&] { checked = field->AsBoolean(); });
        return checked ? Qt::Checked : Qt::Unchecked;
    }
    switch (role) {
        case Qt::DisplayRole:
            return DisplayData(*field, index.row(), index.column());
        case Qt::EditRole:
            DataSet()->ReadRow(index.row() + 1, [&] { result = field->Text(); });
            return result;
        case Qt::DecorationRole: {
            if (!column.images) return {};
            int picture = 0;
            DataSet()->ReadRow(index.row() + 1, [&] {
                if (!field->IsNull()) picture = field->AsInteger();
            });
            // The number is used as the list index without a shift: 1 takes the second picture in
            // either case, and imageAtZero only decides whether 0 counts. A null reads as 0, and a
            // number past the end gives no picture.
            const int first = column.imageAtZero ? 0 : 1;
            const QIcon icon = picture >= first ? images_.value(picture) : QIcon();
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        case ImageColumnRole:
            return column.images;
        case Qt::TextAlignmentRole: {
            if (column.images) return QVariant::fromValue(Qt::AlignCenter);
            const db::FieldType type = field->DataType();
            const bool number = type == db::FieldType::Integer || type == db::FieldType::LargeInt ||
                                type == db::FieldType::Float;
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole:
            return CellColorsData(*field, index.row(), role);
        default:
            return {};
    }
}

QVariant DataSetModel::DisplayData(const db::Field& field, int row, int column) const {
    QString text;
    const std::vector<GridValueText>& texts = columns_[column].texts;
    // Replacement texts are matched against the field's Text, not its DisplayText, so display
    // formatting does not enter the comparison.
    DataSet()->ReadRow(row + 1, [&] { text = texts.empty() ? field.DisplayText() : field.Text(); });
    if (texts.empty()) return text;
    // Fixed-width codes may be stored with or without their padding.
    const QString value = text.trimmed();
    // A stored "A  " finds the entry for "A". The first match wins, and a value without an entry
    // is shown untrimmed.
    for (const GridValueText& entry : texts)
        if (entry.value.trimmed() == value) return entry.text;
    return text;
}

QVariant DataSetModel::CellColorsData(const db::Field& field, int row, int role) const {
    // The hook fills in only what it wants changed; what it leaves unset comes back as an empty
    // value, which keeps the view's own look. It runs once for each of the three roles, so it
    // should be quick and free of side effects.
    if (!calcCellColors_) return {};
    CellColors colors;
    DataSet()->ReadRow(row + 1, [&] { calcCellColors_(field, row == CurrentRow(), colors); });
    if (role == Qt::BackgroundRole)
        return colors.background.isValid() ? QVariant(colors.background) : QVariant();
    if (role == Qt::ForegroundRole)
        return colors.foreground.isValid() ? QVariant(colors.foreground) : QVariant();
    if (!colors.bold && !colors.strikeOut) return {};
    QFont font;
    font.setBold(colors.bold);
    font.setStrikeOut(colors.strikeOut);
    return font;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const GridColumn& column = columns_[section];
    switch (role) {
        case Qt::DisplayRole:
            return column.title.isEmpty() ? column.fieldName : column.title;
        case Qt::DecorationRole:
            // The hook is given the field name, not the title shown.
            return calcTitleImage_ ? QVariant(calcTitleImage_(column.fieldName)) : QVariant();
        case GroupTitleRole:
            return column.groupTitle;
        case FieldNameRole:
            return column.fieldName;
        default:
            return {};
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const db::Field* field = FieldAt(index.column());
    // Only fields of kind Data in a dataset open to writing can be changed. A check box column
    // becomes checkable instead of editable, which setData relies on to tell the two ways of
    // writing apart.
    if (!readOnly_ && field && !columns_[index.column()].readOnly &&
        field->Kind() == db::FieldKind::Data && !field->Owner().ReadOnly())
        flags |= columns_[index.column()].checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role == Qt::CheckStateRole) {
        // The flag also proves that a dataset is there, as FieldAt finds no field without one;
        // dataSource_ can then be used below.
        if (!(flags(index) & Qt::ItemIsUserCheckable)) return false;
        // Must come before Edit, which works on the dataset's current row.
        SetCurrentRow(index.row());
        if (!dataSource_->Edit()) return false;
        // A copy, since notices set off by the write may rebuild columns_ before the name is used
        // again.
        const QString fieldName = columns_[index.column()].fieldName;
        // Only Checked (2) stores true; a partial check (1) stores false.
        DataSet()->FieldByName(fieldName).SetAsBoolean(value.toInt() == Qt::Checked);
        Q_EMIT CheckClicked(fieldName);
        return true;
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    SetCurrentRow(index.row());
    if (!dataSource_->Edit()) return false;
    db::Field& field = DataSet()->FieldByName(columns_[index.column()].fieldName);
    // Goes through the same text writing as the data-aware editors.
    FieldDataLink::WriteText(field, value.toString());
    return true;
}

}  // namespace ui
