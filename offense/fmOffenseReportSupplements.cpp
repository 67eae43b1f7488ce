// The report editor's domestic-violence supplements and subject-resistance
// reports: their editors reached through the supplement editors, the rights
// of subject resistance and the deletes.
#include "offense/fmOffenseReport.h"

#include "foundation/TvSectionPanel.h"
#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utRMSEditFlags.h"
#include "foundation/utTransLog.h"
#include "foundation/utTvUtils.h"
#include "offense/dmOffense.h"
#include "offense/utSectionSteps.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/UserAction.h"

#include <QAbstractButton>
#include <QAction>

namespace {

using S = TReportSection;
using sections::Ask;
using sections::HasRow;
using sections::Say;
using sections::Text;

// The supplement's victim or offender (prefix V or S) as last, first middle.
QString PersonName(db::DataSet& ASupplement, const char* APrefix) {
    // Field names are put together from three parts: prefix "V" with stem "FNAME" reads
    // CalcVFNAME, and prefix "S" reads CalcSFNAME. The data set must be on a row, as the values
    // come from the current record.
    const auto part = [&](const char* stem) {
        return ASupplement
            .FieldByName(QStringLiteral("Calc") + QLatin1String(APrefix) + QLatin1String(stem))
            .AsString();
    };
    return FormatPersonName(part("FNAME"), part("MNAME"), part("LNAME"), QString(), 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Domestic-violence supplements.

void TfrmOffenseReport::ConnectDVSupplementsSection() {
    ConnectSectionButton("btnAddDV", &TfrmOffenseReport::btnAddDVClick);
    ConnectSectionButton("btnViewDV", &TfrmOffenseReport::btnViewDVClick);
    ConnectSectionButton("btnDeleteDV", &TfrmOffenseReport::btnDeleteDVClick);
    ConnectSectionButton("btnPrintDV", &TfrmOffenseReport::btnPrintDVClick);
    // A double-click runs the same handler as the View button and does not pass through the
    // button, so the handler has to check for a row itself.
    ui::ConnectUserAction(Grid(S::DVSupplements), &QAbstractItemView::doubleClicked, this,
            &TfrmOffenseReport::btnViewDVClick);
}

// Both refreshes run whenever the editor returns normally, with no test of whether a supplement
// was added. An exception from the editor skips them.
void TfrmOffenseReport::btnAddDVClick() {
    TdtmOffense& m = *dtmOffense;
    QString key;
    SupplementEditors().AddDVSupplement(xsOffNo(), key);
    RefreshDataSetKeepPosition(m.qryDVSupplements);
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnViewDVClick() {
    TdtmOffense& m = *dtmOffense;
    db::Query& supplement = m.qryDVSupplements;
    if (!HasRow(supplement)) {
        Say(QStringLiteral("There are no domestic violence supplements to view."),
            core::MsgDlgType::Error);
        return;
    }
    // The key is copied out before the editor opens, so the log entry and the editor name the same
    // supplement even if the list's cursor moves later.
    const QString key = Text(supplement, "UniqueKey");
    // The supplements have no reusable event; this one is the view's own.
    TtvTransEvent event;
    event.sEVENT_TABLE = QStringLiteral("Off_DVSupplement");
    event.sUSER_ID = xsUserName;
    event.sUSER_KEY = dtmAccess->GetLoginPERNO(xsUserName);
    // The event is written before the editor opens: an exception while logging means the
    // supplement is not shown. The two names must stay in the order of the "Victim,Offender"
    // labels.
    WriteViewEvent(event, {xsOffNo(),
                           key,
                           {},
                           QStringLiteral("Victim,Offender"),
                           {},
                           {PersonName(supplement, "V"), PersonName(supplement, "S")}});
    SupplementEditors().ViewDVSupplement(key, false);
    RefreshDataSetKeepPosition(supplement);
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnDeleteDVClick() {
    TdtmOffense& m = *dtmOffense;
    db::Query& supplement = m.qryDVSupplements;
    if (!HasRow(supplement)) {
        Say(QStringLiteral("There are no domestic violence supplements to delete."),
            core::MsgDlgType::Error);
        return;
    }
    // Both questions need a yes. A no to the first ends the method without asking the second.
    if (!Ask(QStringLiteral("Delete domestic violence supplement from offense #: [") + xsOffNo() +
             QStringLiteral("] ?")) ||
        !Ask(QStringLiteral("Delete domestic violence supplement... Are you really sure???")))
        return;
    // The row check above guarantees a current record for this key. The list and the offense
    // record are reread only after the delete has returned, so an exception leaves both as they
    // were.
    m.DeleteDVSupplement(Text(supplement, "UniqueKey"));
    RefreshDataSetKeepPosition(supplement);
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnPrintDVClick() {
    TdtmOffense& m = *dtmOffense;
    db::Query& supplement = m.qryDVSupplements;
    if (!HasRow(supplement)) {
        Say(QStringLiteral("There are no domestic violence supplements to print."),
            core::MsgDlgType::Error);
        return;
    }
    SupplementEditors().PrintDVSupplement(Text(supplement, "UniqueKey"), m.dbOffense,
                                          dtmAccess->CanViewJuvenileInfo());
}

// The actions follow their panels, and the case-edit frame's tabs follow them.
void TfrmOffenseReport::actEditDVSupplementsUpdate() {
    // One value drives the action's visibility, its enabled state and the tab, so the three cannot
    // disagree.
    const bool visible = PanelShown(S::DVSupplements);
    EditAction(S::DVSupplements)->setVisible(visible);
    EditAction(S::DVSupplements)->setEnabled(visible);
    fraCaseEdit->SetTabVisible(SectionDef(S::DVSupplements).sheet, visible);
}

void TfrmOffenseReport::actEditSRRUpdate() {
    const bool visible = PanelShown(S::SRR);
    EditAction(S::SRR)->setVisible(visible);
    EditAction(S::SRR)->setEnabled(visible);
    fraCaseEdit->SetTabVisible(SectionDef(S::SRR).sheet, visible);
}

// ---------------------------------------------------------------------------
// Subject-resistance reports.

void TfrmOffenseReport::ConnectSRRSection() {
    ConnectSectionButton("btnAddSRR", &TfrmOffenseReport::btnAddSRRClick);
    ConnectSectionButton("btnViewSRR", &TfrmOffenseReport::btnViewSRRClick);
    ConnectSectionButton("btnDeleteSRR", &TfrmOffenseReport::btnDeleteSRRClick);
    ui::ConnectUserAction(Grid(S::SRR), &QAbstractItemView::doubleClicked, this,
            &TfrmOffenseReport::btnViewSRRClick);
    // Only a cursor move or a change of the whole data set can alter whether there is a current
    // report, so other kinds of change are ignored. Passing this as the context ends the
    // connection when the form is destroyed.
    connect(&dtmOffense->dsSRR, &ui::DataSource::DataChanged, this, [this](db::DataChange change) {
        if (change == db::DataChange::Scroll || change == db::DataChange::DataSet)
            UpdateSRRButtons();
    });
}

// The level is asked for again on every call and not kept, so a check always uses the answer for
// the current user and offense number.
QString TfrmOffenseReport::SRRAccessLevel() {
    return dtmOffense->GetOffenseAccessLevel(
        xsUserName, QStringLiteral("RMS"), QStringLiteral("SRR"), QStringLiteral("RUN"), xsOffNo());
}

// "FA" and "LA" both allow viewing, while adding and deleting need "FA". Any other level, an empty
// one included, is refused. The refusal is announced here, so callers just return.
bool TfrmOffenseReport::UserHasSRRViewAccess() {
    const QString level = SRRAccessLevel();
    if (level == QLatin1String("FA") || level == QLatin1String("LA")) return true;
    Say(QStringLiteral("USER: [") + xsUserName +
            QStringLiteral("] Has No Access Rights to SUBJECT RESISTANCE REPORTS..."),
        core::MsgDlgType::Information);
    return false;
}

bool TfrmOffenseReport::UserHasSRRFullAccess() {
    if (SRRAccessLevel() == QLatin1String("FA")) return true;
    Say(QStringLiteral("USER: [") + xsUserName +
            QStringLiteral("] Has No Access Rights to Add/Delete SUBJECT RESISTANCE REPORTS..."),
        core::MsgDlgType::Information);
    return false;
}

// Add while the list is open for editing, Delete then on a current report,
// Edit/View on any current report.
void TfrmOffenseReport::UpdateSRRButtons() {
    const bool current = HasRow(dtmOffense->qrySRR);
    // For example, with FEditSRR false and a report current, Add and Delete are off and Edit/View
    // is on. With FEditSRR true and an empty list, only Add is on.
    EnableSectionButton(SectionButton("btnAddSRR"), FEditSRR);
    EnableSectionButton(SectionButton("btnDeleteSRR"), FEditSRR && current);
    QAbstractButton* view = SectionButton("btnViewSRR");
    EnableSectionButton(view, current);
    // The ampersand gives the button its Alt+V shortcut only while the list is open for editing.
    // Outside editing the button also leaves the tab order but still takes clicks.
    view->setText(FEditSRR ? QStringLiteral("Edit/&View") : QStringLiteral("Edit/View"));
    view->setFocusPolicy(FEditSRR ? Qt::StrongFocus : Qt::NoFocus);
}

void TfrmOffenseReport::btnAddSRRClick() {
    if (!UserHasSRRFullAccess()) return;
    TdtmOffense& m = *dtmOffense;
    QString key;
    // The key goes in empty and is read again after the call to find the report. A false result
    // leaves the list and its position alone.
    if (!SupplementEditors().ViewSubjectResistanceReport(key, xsOffNo(),
                                                         Text(m.tblOFFENSE, "UNIQUEKEY")))
        return;
    RefreshDataSetKeepPosition(m.qrySRR);
    // This must follow the refresh, since a report just added is not in the list before it is
    // reread.
    m.qrySRR.Locate(QStringLiteral("UniqueKey"), key);
}

void TfrmOffenseReport::btnViewSRRClick() {
    TdtmOffense& m = *dtmOffense;
    // The grid's double-click arrives here even when the button is disabled, so the button's state
    // is tested first. That stops an empty list before the rights check can show its message.
    if (!SectionButton("btnViewSRR")->isEnabled() || !UserHasSRRViewAccess()) return;
    // The editor takes the report's flag through the guard when it saves;
    // a flag an open section held before stays with that section.
    const bool held = EditFlag().Active();
    QString key = Text(m.qrySRR, "UniqueKey");
    try {
        if (SupplementEditors().ViewSubjectResistanceReport(key, xsOffNo(),
                                                            Text(m.tblOFFENSE, "UNIQUEKEY")))
            RefreshDataSetKeepPosition(m.qrySRR);
    } catch (...) {
        // The flag is released only if the section is not open for editing and no flag was active
        // beforehand. With either one true it stays. The same test follows the try block, so
        // success and failure end alike.
        if (!FEditSRR && !held) SetEditFlagActive(false, false);
        throw;
    }
    if (!FEditSRR && !held) SetEditFlagActive(false, false);
}

void TfrmOffenseReport::btnDeleteSRRClick() {
    if (!UserHasSRRFullAccess()) return;
    TdtmOffense& m = *dtmOffense;
    // An empty list ends the method silently, before the question is asked.
    if (!HasRow(m.qrySRR) ||
        !Ask(QStringLiteral("Delete this SUBJECT RESISTANCE REPORT. Are you really sure?")))
        return;
    // A failure is the action's error box; the list shows what is stored.
    ui::RunUserAction(
        [&] { SupplementEditors().DeleteSubjectResistanceReport(Text(m.qrySRR, "UniqueKey")); });
    RefreshDataSetKeepPosition(m.qrySRR);
    // Deleting the last report leaves no current row, so Delete and Edit/View have to be switched
    // off.
    UpdateSRRButtons();
}

// With no report editor open the answer is true, as there is no report to forbid the edit.
bool OpenReportCanEdit(bool ABypassUnapprove) {
    return !frmOffenseReport || frmOffenseReport->CAN_EDIT(ABypassUnapprove);
}

// Here a missing report editor gives false, the opposite default to OpenReportCanEdit.
bool OpenReportIsCheckedOutServer() {
    return frmOffenseReport && frmOffenseReport->IsCheckedOutServer();
}
