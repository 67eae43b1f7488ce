#pragma once

#include "platform/ui/GridColumn.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

class QPushButton;

namespace ui {

class DataSource;
class DBGrid;
class IncrementalSearchEdit;

// Picks one row of a dataset: a read-only grid, a search box that moves to
// the first row matching what is typed in SearchField (the dataset sorted by
// it), OK, Cancel and an optional extra button. The chosen row is the
// dataset's current row when Execute returns true.
class LookupDialog : public QDialog {
    Q_OBJECT

public:
    explicit LookupDialog(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const;
    void SetDataSource(ui::DataSource* dataSource);
    void SetColumns(std::vector<GridColumn> columns);
    const QString& SearchField() const;
    void SetSearchField(const QString& name);

    // The extra button shows with a caption; a click runs the handler, which
    // may close the dialog with done().
    void SetExtraButton(const QString& caption, std::function<void()> onClick);
    // An extra button that adds a row through another editor; a row added
    // there is the one chosen.
    void SetAddButton(const QString& caption, std::function<void()> add);

    // Shown through the modal-form routine; true when OK closed it on a row.
    bool Execute();

    void accept() override;

    IncrementalSearchEdit* edtSearch;
    DBGrid* grdLookup;
    QPushButton* btnExtra;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    std::function<void()> onExtra_;
};

}  // namespace ui
