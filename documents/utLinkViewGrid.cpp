/*
 * Shows the rows of a dataset in a tree view where a master row can open one child line holding
 * tabs of detail tables. The model takes row and column counts once when a dataset is set, then
 * reads cells by row number on demand and keeps their texts until the next setting. Expanding a
 * row collapses the others, gathers its key values and builds a filtered table for each detail
 * dataset. Sizes of captions and cells are cached too, and are dropped when the font or style
 * changes. Enter or a plain left double click on a master row emits DefaultAction, whose receiver
 * can ask for the focused row.
 */
#include "documents/utLinkViewGrid.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

namespace {

// Makes keys comparable as text: "AB  " equals "AB", and a null key equals a blank one.
QString KeyText(const QVariant& AValue) {
    return AValue.isNull() ? QString() : AValue.toString().trimmed();
}

// The rows of a detail dataset that belong to one master row, read-only.
class DetailRowsModel : public QAbstractTableModel {
public:
    // Scans the whole detail dataset once and keeps the numbers of the matching rows. Cells are
    // read later through those numbers, so they hold only while the dataset stays open with the
    // same rows, and the dataset must outlive the model.
    DetailRowsModel(db::DataSet& ADataSet, const QStringList& AKeyFields, const QStringList& AKeys,
                    QObject* parent)
        : QAbstractTableModel(parent), FDataSet(ADataSet) {
        const int count = ADataSet.Active() ? ADataSet.RecordCount() : 0;
        for (int row = 1; row <= count; ++row)
            ADataSet.ReadRow(row, [&] {
                bool match = true;
                // The names and the key values pair up by position. With no key fields every row
                // matches; a field the dataset lacks matches no row, which leaves the table empty.
                for (qsizetype i = 0; i < AKeyFields.size() && match; ++i) {
                    const db::Field* field = ADataSet.FindField(AKeyFields[i]);
                    match = field && KeyText(field->Value()) == AKeys.value(i);
                }
                if (match) FRows.push_back(row);
            });
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(FRows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() || !FDataSet.Active() ? 0 : FDataSet.FieldCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        QString text;
        // FRows already holds the dataset's own numbers, counted from 1, so nothing is added here.
        // The text is taken inside the callback, while the row is the one being read.
        FDataSet.ReadRow(FRows[index.row()], [&] { text = FDataSet.Fields(index.column()).DisplayText(); });
        return text;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return FDataSet.Fields(section).FieldName();
    }

private:
    db::DataSet& FDataSet;
    std::vector<int> FRows;
};

// Column captions measured once per text: the header view measures every
// caption anew at each layout and each fit, and a viewer's rows are loaded
// at every showing. The model's header gives captions only (no fonts, icons
// or size hints), so a caption's size depends on its text, the sort
// indicator, the font and the style alone.
class CaptionSizeCache : public QHeaderView {
public:
    // Set up as the tree view's own header is.
    explicit CaptionSizeCache(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setStretchLastSection(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        const QString caption =
            model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        const std::pair<QString, bool> key{caption, isSortIndicatorShown()};
        const auto known = FSizes.constFind(key);
        if (known != FSizes.constEnd()) return *known;
        return FSizes[key] = QHeaderView::sectionSizeFromContents(logicalIndex);
    }
    void changeEvent(QEvent* event) override {
        // Cleared before the base class handles the event, so that a layout started there measures
        // with the new font or style.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            FSizes.clear();
        QHeaderView::changeEvent(event);
    }

private:
    mutable QHash<std::pair<QString, bool>, QSize> FSizes;
};

// Cell sizes measured once per text and picture: fitting the columns and
// laying out the rows measure every cell at each showing, and a viewer shows
// the same rows again and again. The model gives texts and pictures only (no
// fonts, alignments or check states), so a cell's size depends on its text or
// picture and on the view's font, style and icon size alone; the grid clears
// the sizes when its font or style changes.
class CellSizeCache : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The icon size is not part of either key, so a different one makes all the stored sizes
        // stale.
        if (option.decorationSize != FDecorationSize) {
            Clear();
            FDecorationSize = option.decorationSize;
        }
        const QVariant picture = index.data(Qt::DecorationRole);
        if (!picture.isNull()) {
            // Copies of one icon share its cache key, so rows showing the same picture are
            // measured once.
            const qint64 key = picture.value<QIcon>().cacheKey();
            const auto known = FPictureSizes.constFind(key);
            if (known != FPictureSizes.constEnd()) return *known;
            return FPictureSizes[key] = QStyledItemDelegate::sizeHint(option, index);
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        const auto known = FTextSizes.constFind(text);
        if (known != FTextSizes.constEnd()) return *known;
        return FTextSizes[text] = QStyledItemDelegate::sizeHint(option, index);
    }
    // Const, with mutable tables, because sizeHint is const and has to clear them itself.
    void Clear() const {
        FTextSizes.clear();
        FPictureSizes.clear();
    }

private:
    mutable QSize FDecorationSize;
    mutable QHash<QString, QSize> FTextSizes;
    mutable QHash<qint64, QSize> FPictureSizes;
};

}  // namespace

// --- TTvLinkViewModel ---

TTvLinkViewModel::TTvLinkViewModel(QObject* parent) : QAbstractItemModel(parent) {}

// Must be called again whenever the dataset is opened, closed or reloaded: the counts and texts
// taken here are used until the next call. It also drops the icon column, so SetIconColumn has to
// follow it. A null or inactive dataset gives an empty model.
void TTvLinkViewModel::SetDataSet(db::DataSet* ADataSet) {
    beginResetModel();
    FDataSet = ADataSet;
    const bool active = FDataSet && FDataSet->Active();
    FRows = active ? FDataSet->RecordCount() : 0;
    FColumns = active ? FDataSet->FieldCount() : 0;
    FIconColumn = -1;
    FIcons.clear();
    FTexts.clear();
    endResetModel();
}

void TTvLinkViewModel::SetHasDetails(bool AValue) {
    // A reset lays the view out anew: only a change is worth one.
    if (AValue == FHasDetails) return;
    beginResetModel();
    FHasDetails = AValue;
    endResetModel();
}

// Gives -1 for an unknown name and also when no active dataset was set, so callers need only test
// the sign.
int TTvLinkViewModel::ColumnOf(const QString& AFieldName) const {
    if (!FDataSet || FColumns == 0) return -1;
    const db::Field* field = FDataSet->FindField(AFieldName);
    return field ? field->Index() : -1;
}

QVariant TTvLinkViewModel::Value(int ARow, const QString& AFieldName) const {
    const int column = ColumnOf(AFieldName);
    if (column < 0 || ARow < 0 || ARow >= FRows) return {};
    QVariant value;
    // Model rows count from 0 and dataset rows from 1: model row 0 reads dataset row 1.
    FDataSet->ReadRow(ARow + 1, [&] { value = FDataSet->Fields(column).Value(); });
    return value;
}

// The icons are keyed by the column's trimmed text, as KeyText gives it. Without rows there is no
// valid index to report as changed, hence the test.
void TTvLinkViewModel::SetIconColumn(int AColumn, QHash<QString, QIcon> AIcons) {
    FIconColumn = AColumn;
    FIcons = std::move(AIcons);
    if (FRows > 0) Q_EMIT dataChanged(index(0, 0), index(FRows - 1, FColumns - 1));
}

bool TTvLinkViewModel::IsDetailLine(const QModelIndex& AIndex) const {
    return AIndex.isValid() && AIndex.internalId() != 0;
}

QModelIndex TTvLinkViewModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex asks rowCount and columnCount, so a detail line is refused while details are off or
    // when the parent is itself a detail line.
    if (!hasIndex(row, column, parent)) return {};
    // A detail line carries its master's row, plus one.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
}

QModelIndex TTvLinkViewModel::parent(const QModelIndex& child) const {
    if (!IsDetailLine(child)) return {};
    // Undoes the plus one of index(): the line under row 4 carries 5 and leads back to row 4. Zero
    // is thereby left free to mark master rows.
    return createIndex(static_cast<int>(child.internalId()) - 1, 0, quintptr(0));
}

int TTvLinkViewModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return FRows;
    // Children hang under column 0 only, as Qt's views expect, and a detail line has none, so the
    // tree is two levels deep at most.
    return FHasDetails && !IsDetailLine(parent) && parent.column() == 0 ? 1 : 0;
}

int TTvLinkViewModel::columnCount(const QModelIndex&) const {
    return FColumns;
}

QVariant TTvLinkViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || IsDetailLine(index)) return {};
    // The icon column answers with a picture and no text, which lets the delegate measure such a
    // cell by its picture alone.
    if (index.column() == FIconColumn) {
        if (role != Qt::DecorationRole) return {};
        return FIcons.value(KeyText(Value(index.row(), FDataSet->Fields(index.column()).FieldName())));
    }
    if (role != Qt::DisplayRole) return {};
    return Text(index.row(), index.column());
}

// Read once per loading of the rows: the view asks for a cell's text to lay
// out its row, to fit its column and to paint it.
const QString& TTvLinkViewModel::Text(int ARow, int AColumn) const {
    // Numbers the cells row by row: with 5 columns, row 2 and column 3 give 2 * 5 + 3 = 13.
    // Widening before the multiplication keeps large tables from overflowing an int.
    const qint64 key = qint64(ARow) * FColumns + AColumn;
    const auto known = FTexts.constFind(key);
    if (known != FTexts.constEnd()) return *known;
    QString text;
    FDataSet->ReadRow(ARow + 1, [&] { text = FDataSet->Fields(AColumn).DisplayText(); });
    // The reference points into the hash, and a later insert may move the entries, so copy the
    // text before asking for another cell.
    return *FTexts.insert(key, text);
}

QVariant TTvLinkViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Without a dataset FColumns is 0, so the section test also keeps the null pointer from being
    // used.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= FColumns) return {};
    return section == FIconColumn ? QString() : FDataSet->Fields(section).FieldName();
}

Qt::ItemFlags TTvLinkViewModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --- TTvLinkViewGrid ---

TTvLinkViewGrid::TTvLinkViewGrid(QWidget* parent)
    : QTreeView(parent), FModel(new TTvLinkViewModel(this)) {
    // Replaced first, because the header() call further down must reach this header and not the
    // tree's original one.
    setHeader(new CaptionSizeCache(this));
    setItemDelegate(new CellSizeCache(this));
    setModel(FModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // The line holding the tabs is taller than an ordinary row, so heights cannot be shared.
    setUniformRowHeights(false);
    header()->setSectionsMovable(false);
    // A double click runs the default action instead.
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeView::expanded, this, &TTvLinkViewGrid::RowExpanded);
    // Both SetDataSet and SetHasDetails reset the model, so the expand marks follow either of
    // them.
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        setRootIsDecorated(FModel->HasDetails());
    });
}

int TTvLinkViewGrid::FocusedRow() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return -1;
    // A focused detail line counts as its master row.
    return FModel->IsDetailLine(current) ? current.parent().row() : current.row();
}

// Null when the row is collapsed, or when it was opened without a source of detail tables.
QTabWidget* TTvLinkViewGrid::DetailTabs(int ARow) const {
    const QModelIndex master = FModel->index(ARow, 0);
    if (!isExpanded(master)) return nullptr;
    return qobject_cast<QTabWidget*>(indexWidget(FModel->index(0, 0, master)));
}

// The tabs are built anew at each expansion, so they show the detail rows as they are at that
// moment. Collapsing the others keeps one master row open at a time.
void TTvLinkViewGrid::RowExpanded(const QModelIndex& AIndex) {
    for (int row = 0; row < FModel->rowCount(); ++row)
        if (row != AIndex.row()) collapse(FModel->index(row, 0));
    const QModelIndex line = FModel->index(0, 0, AIndex);
    // Spreads the line's first cell over all columns, giving the tabs the full width of the view.
    setFirstColumnSpanned(0, AIndex, true);
    if (!FDetailTables) return;
    auto* tabs = new QTabWidget;
    tabs->setTabPosition(QTabWidget::North);
    for (const TTvLinkViewDetailTable& detail : FDetailTables()) {
        // Kept in the order of MasterKeyFieldNames, which must correspond to DetailKeyFieldNames.
        // A master field that is not found gives an empty key, which matches blank detail keys.
        QStringList keys;
        for (const QString& name : detail.MasterKeyFieldNames)
            keys << KeyText(FModel->Value(AIndex.row(), name));
        auto* table = new QTableView;
        // The table owns its model, so both go with the tabs. The dataset is only referenced and
        // must not be null.
        table->setModel(new DetailRowsModel(*detail.DataSet, detail.DetailKeyFieldNames, keys, table));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setShowGrid(false);
        table->verticalHeader()->hide();
        // A field's index serves as the column number, since the model lists all fields in order;
        // names the dataset lacks are skipped.
        for (const QString& name : detail.HiddenFieldNames)
            if (const db::Field* field = detail.DataSet->FindField(name))
                table->setColumnHidden(field->Index(), true);
        tabs->addTab(table, detail.Title);
        FitColumns(table);
    }
    // Fits a page again when it is shown. The tabs are the context object, so the connection ends
    // with them.
    connect(tabs, &QTabWidget::currentChanged, tabs,
            [this, tabs](int page) { FitColumns(tabs->widget(page)); });
    // The view takes ownership of the tabs and deletes any widget set earlier for this line.
    setIndexWidget(line, tabs);
}

void TTvLinkViewGrid::FitColumns(QWidget* ATable) {
    // A null page, as when no tab is current, fails the cast and is ignored.
    if (auto* table = qobject_cast<QTableView*>(ATable)) table->resizeColumnsToContents();
}

void TTvLinkViewGrid::changeEvent(QEvent* event) {
    // The cache class has no Q_OBJECT, so qobject_cast cannot be used on it. Sizes go before the
    // base class reacts, as it may lay out the rows again.
    const auto* cells = dynamic_cast<const CellSizeCache*>(itemDelegate());
    if (cells && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        cells->Clear();
    QTreeView::changeEvent(event);
}

void TTvLinkViewGrid::keyPressEvent(QKeyEvent* event) {
    // Without a focused row the key goes on to the tree's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FocusedRow() >= 0) {
        Q_EMIT DefaultAction();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TTvLinkViewGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
        index.isValid() && !FModel->IsDetailLine(index)) {
        // Done before the signal, so that a receiver calling FocusedRow gets the row that was
        // clicked.
        setCurrentIndex(index);
        Q_EMIT DefaultAction();
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}
