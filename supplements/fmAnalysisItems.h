#pragma once

#include "foundation/utThemeSupport.h"

class QPushButton;
namespace ui {
class DBGrid;
}

// The analysis tasks of an evidence submission ("Evidence Analysis Tasks"),
// kept in the offense data module's vtEvidenceTasks until the submission
// writes them.
class TfrmAnalysisItems : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmAnalysisItems(QWidget* owner = nullptr);
    ~TfrmAnalysisItems() override;

    // Empties the tasks, then shows the list.
    static void EvidenceTasks();

    ui::DBGrid* grdTasks;
    QPushButton *btnAdd, *btnEdit, *btnDelete, *btnOK;

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void UpdateButtons();
};
