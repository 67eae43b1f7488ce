#pragma once

#include "foundation/utThemeSupport.h"
#include "offense/utReportEditorHooks.h"

class QLabel;
class QPushButton;
class QToolButton;
namespace db {
class Field;
}
namespace ui {
class DBEdit;
class DBMemo;
}  // namespace ui

// One assisting officer of a report (a row of Off_Agencies): copied from
// the employee master with one button, or typed in for an officer who is
// not in it, with the assisting agency's report number and comments.
class TfrmAssistingOfficer : public TOrvThemeForm, public IAssistingOfficerDialog {
    Q_OBJECT

public:
    // Reads the comment's limit from the server; its error propagates.
    explicit TfrmAssistingOfficer(QWidget* owner = nullptr);
    ~TfrmAssistingOfficer() override;

    int ShowModal() override;

    QWidget* pnlEmpMast;
    ui::DBEdit *edtName, *edtRank, *edtCallNo, *edtIDNo, *edtContactPhone, *edtOrgUnit, *edtUnit,
        *edtAgencyAbbrev, *edtAgency, *edtAgencyReportNo;
    ui::DBMemo* memComment;
    QPushButton *btnSaveExit, *btnCancel, *btnAddFromEmpMast;
    QToolButton* sbErrorsAndWarnings;

    void btnAddFromEmpMastClick();
    void done(int result) override;

    // The comment's limit from a column's max_length: -1 (no declared
    // width) and null mean none, answered as 0.
    static int CommentLimit(const QVariant& AMaxLength);

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Field& Field(const char* AName) const;
    bool Editing() const;
    void EditRow();
    // Leaving an edit: what was typed, then the stored form of it.
    void OnLeave(ui::DBEdit* AEdit, const std::function<QString(const QString&)>& AStored);
};

namespace fmAssistingOfficer {
void InstallAssistingOfficerDialog();
}
