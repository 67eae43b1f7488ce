#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/utThemeSupport.h"

#include "platform/ui/DataSource.h"

class QLabel;
class QPushButton;
class QStatusBar;
namespace db {
class DataSet;
}
namespace ui {
class DBDateTimeEdit;
class DBEdit;
class DBLookupCombo;
class DBMemo;
}  // namespace ui

// One analysis task of an evidence submission ("Evidence Analysis Task"),
// edited in place on the task table's current row: OK posts it, Cancel
// takes it back (a row just appended goes).
class TfrmAnalysis : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmAnalysis(QWidget* owner = nullptr);
    ~TfrmAnalysis() override;

    // Shows the editor on the table's current task.
    static void EvidenceAnalysisTask(db::DataSet& aDataSet, bool bShowNotes);

    db::DataSet* DataSet() const { return dsTask.DataSet(); }
    void SetDataSet(db::DataSet* AValue);
    bool ShowNotes() const;
    // Before the form shows: without notes a fixed dialog, with them a
    // sizeable one, its height changed by the panel's.
    void SetShowNotes(bool AValue);

    TTvMSQuery qryAnalysisType, qryAnalysisStatus;
    ui::DataSource dsTask;
    ui::DBLookupCombo *cboType, *cboStatus;
    ui::DBDateTimeEdit* edtEffective;
    ui::DBEdit *edtDescription, *edtPerformerName, *edtPerformerUnit;
    QPushButton *btnPerformer, *btnOK, *btnCancel;
    QWidget* pnlNotes;
    ui::DBMemo* memNotes;
    QStatusBar* stbStatus;
    QLabel* lblStatus;

    // The employee lookup from the task's performer, by name or by unit.
    void LookUpPerformer(QChar AKey, bool AByUnit);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};
