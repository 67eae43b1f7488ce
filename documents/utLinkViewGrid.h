#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QTreeView>
#include <functional>
#include <vector>

namespace db {
class DataSet;
}
class QTabWidget;

// The rows of a link viewer as a read-only tree: one top-level row per row
// of the master dataset, one column per field; with detail levels each row
// has one child line that holds the detail tables.
class TTvLinkViewModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TTvLinkViewModel(QObject* parent = nullptr);

    db::DataSet* DataSet() const { return FDataSet; }
    // Reads the rows and columns again; null shows nothing.
    void SetDataSet(db::DataSet* ADataSet);
    void SetHasDetails(bool AValue);
    bool HasDetails() const { return FHasDetails; }
    // The column of a field, -1 when none.
    int ColumnOf(const QString& AFieldName) const;
    // The value of a field on a top-level row; null when there is none.
    QVariant Value(int ARow, const QString& AFieldName) const;
    // The column that shows pictures in place of its values; -1 for none.
    void SetIconColumn(int AColumn, QHash<QString, QIcon> AIcons);
    bool IsDetailLine(const QModelIndex& AIndex) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const QString& Text(int ARow, int AColumn) const;

    db::DataSet* FDataSet = nullptr;
    int FRows = 0;
    int FColumns = 0;
    bool FHasDetails = false;
    int FIconColumn = -1;
    QHash<QString, QIcon> FIcons;
    mutable QHash<qint64, QString> FTexts;  // by row and column
};

// What a detail level shows below a master row.
struct TTvLinkViewDetailTable {
    QString Title;
    db::DataSet* DataSet;
    QStringList MasterKeyFieldNames;
    QStringList DetailKeyFieldNames;
    QStringList HiddenFieldNames;
};

// The grid: a tree view over the model. Expanding a row collapses the
// others and shows, in the child line spanning every column, one tab per
// detail level with the detail rows whose keys equal the master's.
class TTvLinkViewGrid : public QTreeView {
    Q_OBJECT

public:
    explicit TTvLinkViewGrid(QWidget* parent = nullptr);

    TTvLinkViewModel* Model() const { return FModel; }
    using DetailTables = std::function<std::vector<TTvLinkViewDetailTable>()>;
    void SetDetailTables(DetailTables ATables) { FDetailTables = std::move(ATables); }
    // The focused top-level row, -1 when none.
    int FocusedRow() const;
    // The tab widget of an expanded row; null when it is not shown.
    QTabWidget* DetailTabs(int ARow) const;

Q_SIGNALS:
    // A left double-click without modifiers, or Enter, on a top-level row.
    void DefaultAction();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void RowExpanded(const QModelIndex& AIndex);
    void FitColumns(QWidget* ATable);

    TTvLinkViewModel* FModel;
    DetailTables FDetailTables;
};
