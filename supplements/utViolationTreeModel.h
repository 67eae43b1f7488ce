#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace db {
class DataSet;
}

// The boating violation lookup's tree: the violations of a list as top rows,
// each cell read from the list only when the view shows it, and under each
// violation its codes, read once through the reader when it is expanded.
class ViolationTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // A code row: its key and the texts of its cells.
    struct CodeRow {
        QString key;
        QStringList texts;
    };
    using CodeReader = std::function<std::vector<CodeRow>(const QString& AViolationKey)>;

    // AFields: the list's fields of the columns; the first column shows the
    // codes' first text too.
    ViolationTreeModel(db::DataSet& AViolations, QStringList AFields, QStringList ATitles,
                       CodeReader AReader, QObject* parent = nullptr);

    // The list was opened again: codes read so far are forgotten.
    void Reload();
    // The UniqueKey of a violation row or of a code row.
    QString Key(const QModelIndex& AIndex) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString ViolationText(int ARow, const QString& AField) const;

    db::DataSet& violations_;
    QStringList fields_, titles_;
    CodeReader reader_;
    std::map<int, std::vector<CodeRow>> codes_;  // by violation row, once read
};
