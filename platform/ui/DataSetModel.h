#pragma once

#include "platform/db/datasets/DataSet.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/GridColumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace ui {

class FollowWhileShown;

// The colours of one cell, as a grid's cell-colour hook sets them.
struct CellColors {
    QColor background;  // invalid: the grid's own
    QColor foreground;
    bool bold = false;
    bool strikeOut = false;
};

// A table model over a data source's dataset: one row per row of the
// dataset, one column per grid column (every field when none are given).
// It follows the dataset's notifications: rows added, removed or read
// again, values edited and the cursor moving. Editing a cell edits the
// current row when the data source allows, as typing into an edit does.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // ImageColumnRole: true for every cell of a column that shows pictures.
    enum Role { GroupTitleRole = Qt::UserRole + 1, FieldNameRole, ImageColumnRole };

    // Called while the row is readable through the dataset's fields;
    // highlight: the row is the current one.
    using CellColorsHook = std::function<void(const db::Field& field, bool highlight, CellColors&)>;
    // The image in a column's title (a null icon for none).
    using TitleImageHook = std::function<QIcon(const QString& fieldName)>;

    explicit DataSetModel(QObject* parent = nullptr);

    // The model of a view that need not follow the dataset while it is
    // hidden after showing: it reads the rows again when the view shows.
    // Meanwhile it keeps the rows it had, as the hidden view does.
    void HoldWhileHidden(QWidget& view);

    ui::DataSource* DataSource() const { return dataSource_; }
    void SetDataSource(ui::DataSource* dataSource);
    db::DataSet* DataSet() const;

    const std::vector<GridColumn>& Columns() const { return columns_; }
    void SetColumns(std::vector<GridColumn> columns);
    // The column of a field, -1 when none shows it.
    int ColumnOf(const QString& fieldName) const;
    QString FieldNameAt(int column) const;

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    void SetCalcCellColors(CellColorsHook hook);
    void SetCalcTitleImage(TitleImageHook hook);
    // The pictures of the image columns, by index.
    const QList<QIcon>& Images() const { return images_; }
    void SetImages(QList<QIcon> images);
    // Asks for the titles again (after the title images changed).
    void RefreshTitles();

    // The row of the dataset's current row, -1 when there is none.
    int CurrentRow() const;
    // Makes a row current, settling a pending edit first as scrolling does.
    void SetCurrentRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void CurrentRowChanged(int row);
    // A check-box column's value was written into the current row by a click.
    void CheckClicked(const QString& fieldName);

private:
    void DataChanged(db::DataChange change);
    void Reset();
    // The rows read again (a post, a refresh, controls enabled again): a
    // reset only when the rows' count or the columns' fields changed, else
    // the rows repaint where they are, and the current row moves if it did.
    void RowsReadAgain();
    std::vector<const db::Field*> FieldsShown() const;
    // The fields found at the last reset: the same dataset, open or closed as
    // then, with the same field set, finds the same ones.
    bool ShowsSameFields() const;
    void RowChanged(int row);
    const db::Field* FieldAt(int column) const;
    QVariant CellColorsData(const db::Field& field, int row, int role) const;
    QVariant DisplayData(const db::Field& field, int row, int column) const;

    QPointer<ui::DataSource> dataSource_;
    QMetaObject::Connection connection_;
    QPointer<ui::FollowWhileShown> shown_;
    std::vector<GridColumn> givenColumns_;
    std::vector<GridColumn> columns_;  // the given ones, or one per field
    std::vector<const db::Field*> fieldsShown_;  // as at the last reset
    struct {
        const db::DataSet* dataSet = nullptr;
        bool active = false;
        quint64 fieldSet = 0;
    } fieldsFoundIn_;
    int rows_ = 0;
    int currentRow_ = -1;
    bool readOnly_ = false;
    CellColorsHook calcCellColors_;
    TitleImageHook calcTitleImage_;
    QList<QIcon> images_;
};

}  // namespace ui
