// The main window's commands on one report: open, add and delete through the
// report editor, the check-out state and a new number.
#include "offense/fmOFF.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/faOFFSearch.h"
#include "offense/fmChangeOffNum.h"
#include "offense/utReportEditor.h"
#include "platform/core/DialogService.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// Anything the configuration does not mark as mobile counts as a desktop. The flag is read at each
// call, and both the restricted-access check and the view log below depend on it.
bool Desktop() {
    return !dtmOffense->TvConfigInfo.IsMobile();
}

}  // namespace

// True means the command must stop, and the user has then already been told why. On a mobile unit
// the first test ends the check, so the access rule is not asked there. The investigator shown is
// read from the list's current row, so OffenseNo has to be that row's number.
bool TfrmOFF::RestrictedRefused(const QString& OffenseNo) {
    if (!Desktop() || HasOffenseAccess(OffenseNo, xsUserPerNo)) return false;
    const TTvMSQuery& list = dtmOffense->tblOffenseMain;
    core::MessageDlg(QStringLiteral("Offense ") + OffenseNo +
                         QStringLiteral(" has restricted access.\n\rSee Lead Investigator ") +
                         list.FieldByName(QStringLiteral("INVASSNAME")).AsString() +
                         QStringLiteral("\n\r Call No: ") +
                         list.FieldByName(QStringLiteral("INVASSNO")).AsString() +
                         QStringLiteral("   for access."),
                     core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
    return true;
}

void TfrmOFF::actOpenExecute() {
    const QString number = CurrentOffenseNo();
    if (number.isEmpty()) {
        core::MessageDlg(QStringLiteral("There are no records to view."), core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::OK});
        return;
    }
    if (RestrictedRefused(number)) return;
    ReportEditor().DoOffense(number, xsUserName);
    // Reread once the editor has returned, so that the list shows what was changed there. The log
    // entry below uses the number taken before this refresh, not whatever row is current after it.
    RefreshList();
    if (Desktop()) {
        TtvTransEvent view;
        view.sKEY1 = number;
        view.tvEVENT = etView;
        view.sEVENT_TABLE = QStringLiteral("OFFENSE");
        view.sUSER_ID = xsUserName;
        view.sUSER_KEY = xsUserPerNo;
        WriteTransLog(dtmOffense->tblOff_Log, view);
    }
}

void TfrmOFF::actNewExecute() {
    QString number, key;
    // A false return ends the command with the list untouched; otherwise number and key identify
    // the new report for the steps below.
    if (!ReportEditor().Add(xsUserName, number, key)) return;
    QCoreApplication::processEvents();
    TTvMSQuery& list = dtmOffense->tblOffenseMain;
    // A new report need not fall within the search the list shows. If the list is closed, or the
    // key is not found after the refresh, a search for the number brings the report up.
    if (list.Active()) RefreshDataSetKeepPosition(list);
    if (!list.Active() || !list.Locate(QStringLiteral("UNIQUEKEY"), key))
        fraOFFSearch->SearchForOffNumber(number);
    fraOFFSearch->UpdateResultCountDisplay(false);
}

void TfrmOFF::actDeleteExecute() {
    const QString number = CurrentOffenseNo();
    if (number.isEmpty()) {
        core::MessageDlg(QStringLiteral("There are no records to delete."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    if (RestrictedRefused(number)) return;
    TTvMSQuery& list = dtmOffense->tblOffenseMain;
    // Read from the current row before anything is deleted. Without the "Y" no question is asked
    // here; with it, only Yes leads to the delete, while No still runs the refresh, the count and
    // the focus change below.
    const bool inCic =
        list.FieldByName(QStringLiteral("EnteredInCIC")).AsString() == QLatin1String("Y");
    if (!inCic ||
        core::MessageDlg(QStringLiteral("This report has items that have been submitted to CIC. "
                                        "Would you like to delete anyway?"),
                         core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes)
        ReportEditor().Delete(number, xsUserName);
    RefreshDataSetKeepPosition(list);
    fraOFFSearch->UpdateResultCountDisplay(false);
    DBGridOFFENSE->setFocus();
}

void TfrmOFF::miUndoCheckOutClick() {
    // The list is reread only when the check-out was really undone.
    if (dtmOffense->UndoCheckOut(CurrentOffenseNo())) RefreshList();
}

void TfrmOFF::miCheckOutStatusClick() {
    dtmOffense->CheckOutStatusMessage(dtmOffense->GetCheckOutStatus(CurrentOffenseNo()),
                                      core::MsgDlgType::Information);
}

void TfrmOFF::miChangeOffenseNumberClick() {
    TfrmChangeOffNum form(this);
    ui::ShowModal(form);
}
