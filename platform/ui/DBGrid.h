#pragma once

#include "platform/ui/DataSetModel.h"

#include <QHash>
#include <QTableView>

namespace ui {

// A grid over a data source's dataset. Its current row is the dataset's:
// scrolling the dataset moves the grid and moving in the grid scrolls the
// dataset. Titles, widths, read-only columns and group titles come from
// the columns; cell colours and title images from the model's hooks.
// Hidden after showing, it leaves the dataset alone and reads it again when
// it shows.
class DBGrid : public QTableView {
    Q_OBJECT

public:
    explicit DBGrid(QWidget* parent = nullptr);

    DataSetModel& Model() { return model_; }
    ui::DataSource* DataSource() const { return model_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { model_.SetDataSource(dataSource); }
    void SetColumns(std::vector<GridColumn> columns);
    // The pictures that the image columns show, by the value's index.
    void SetImages(QList<QIcon> images) { model_.SetImages(std::move(images)); }

    // Column titles act as buttons that report a click with the column's field name.
    bool TitleButtons() const { return titleButtons_; }
    void SetTitleButtons(bool value);
    // Whole rows are selected, never single cells.
    bool RowSelect() const { return selectionBehavior() == SelectRows; }
    void SetRowSelect(bool value);
    bool ReadOnly() const { return model_.ReadOnly(); }
    void SetReadOnly(bool value);
    // The first columns stay in place while the others scroll sideways.
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);

    // A row under the rows with a text per column, which the grid's owner
    // sets when UpdateFooterSummary asks (after an open, a post, a delete, a
    // refresh). Texts stay until set again.
    bool FooterVisible() const { return footer_ != nullptr; }
    void SetFooterVisible(bool value);
    void SetFooterText(int column, const QString& text, Qt::Alignment alignment = Qt::AlignLeft);
    QString FooterText(int column) const;
    Qt::Alignment FooterAlignment(int column) const;
    // The column's width in characters of the grid's font.
    int DisplayWidth(int column) const;

Q_SIGNALS:
    void TitleButtonClick(const QString& fieldName);
    void UpdateFooterSummary();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void ApplyWidths();
    void DataReset();
    void FollowDataSet(int row);
    int FixedWidth() const;
    void UpdateFixedColumns();
    void PlaceFixedColumns();
    void PlaceFooter();

    struct FooterCell {
        QString text;
        Qt::Alignment alignment;
    };

    DataSetModel model_;
    // Shows the fixed columns over the grid's left edge (null without any).
    QTableView* fixed_ = nullptr;
    int fixedCols_ = 0;
    QWidget* footer_ = nullptr;  // null while hidden
    QHash<int, FooterCell> footerCells_;
    bool titleButtons_ = false;
    bool following_ = false;    // the grid moves because the dataset did
    bool widthsStale_ = false;  // data reset while hidden: measured when shown
};

}  // namespace ui
