#pragma once

#include "foundation/utThemeSupport.h"

class QCheckBox;
class QPushButton;
namespace ui {
class DBCheckBox;
class DBDateTimeEdit;
class DBLookupCombo;
class DBMemo;
}  // namespace ui

// One task of a case: to whom it is assigned (from the case's people, or
// from every employee through the employee lookup), when it is due, what it
// is and whether it is done. The row is the case data module's
// qryCaseTaskDetails.
class TfrmCaseTaskDetails : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmCaseTaskDetails(QWidget* owner = nullptr);

    // Opens the task of that key, or a new one for an empty key; answers the
    // row's key.
    QString Initialize(const QString& ARecordID);
    // Made, initialized, shown and freed; true when it closed with OK, with
    // the task's key in AKey.
    static bool Execute(QWidget* AOwner, const QString& ARecordID, QString& AKey);

    ui::DBLookupCombo* wdlcInvTasksAssignedTo;
    QCheckBox* cbExpandedList;
    ui::DBDateTimeEdit* dteDateDue;
    ui::DBMemo* dmDescription;
    ui::DBCheckBox* dcbCompleted;
    QPushButton *btnOK, *btnCancel;

    // The list of the combo: the case's people when the box is checked,
    // every employee otherwise.
    void cbExpandedListExit();
    // The employee lookup in place of the list, seeded with a typed key.
    void LookUpAssignedTo(QChar AKey);
    void btnOKClick();
    // Cancel, Esc and the close box drop the row's changes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
