#pragma once

#include "foundation/utThemeSupport.h"

class QPushButton;
namespace ui {
class DBGrid;
class RecordViewDialog;
}  // namespace ui

// The investigative time log of one case: its entries with the total of
// their hours, added, edited and deleted as the user's time-entry rights
// allow (the case data module holds the rows and the rights).
class TfrmCaseTimeLog : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmCaseTimeLog(QWidget* owner = nullptr);
    ~TfrmCaseTimeLog() override;

    // The form shown modally; its result.
    virtual int ShowLog();

    // The log of the case of that report number, straight into a new entry
    // when AIsNew; true when it closed with OK.
    static bool Create_ViewCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber,
                                       bool AIsNew);
    static void Create_AddCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber);

    ui::DBGrid* dgrTimeLog;
    QPushButton *btnAdd, *btnEdit, *btnDelete, *btnExit;
    ui::RecordViewDialog* wdlrvEnterActivity;

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void dgrTimeLogUpdateFooterSummary();
    // Esc closes with OK, as E&xit does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();

    bool FIsNew = false;
    bool activated_ = false;
};

// Fills the case data module's hook for the time-log form.
void InstallCaseTimeLogForm();
