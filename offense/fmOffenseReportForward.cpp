// The Forward To section's officers and clearance, printing the report and
// its check-out to a laptop.
#include "offense/fmOffenseReport.h"

#include "foundation/TvMSQuery.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/dmMastCfg.h"
#include "foundation/fmDisseminationLog.h"
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/utApplicationIdentity.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/UserAction.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

namespace {

// The RoleID that SetLeadInvestigator both searches for and writes in CaseInvTeam. With two
// different values the search would miss the row written before, and a case would gain a second
// lead.
constexpr int LeadInvestigatorRole = 111001;

// Gives the live field of the current report row, so a value set through it needs EditReport
// first.
db::Field& ReportField(const char* AName) {
    return dtmOffense->tblOFFENSE.FieldByName(QString::fromLatin1(AName));
}

// Leaves a row that is already being edited or inserted in its state, so that the setters below
// can call it one after another.
void EditReport() {
    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    if (report.State() != db::DataSetState::Edit && report.State() != db::DataSetState::Insert)
        report.Edit();
}

}  // namespace

// Finds the controls by the object names that CreateForwardTo gave them and casts them unchecked,
// so a name or a control type changed there has to be changed here too.
void TfrmOffenseReport::ConnectForwardTo() {
    QWidget* body = Panel(TReportSection::ForwardTo);
    const auto control = [body](const char* AName) {
        return body->findChild<QWidget*>(QString::fromLatin1(AName));
    };
    using O = TForwardToOfficer;
    using F = TTvSearchField;
    ui::ConnectUserAction(static_cast<QAbstractButton*>(control("btnSelectReportingOfficer")),
            &QAbstractButton::clicked, this, [this] {
                // The null QChar opens the search with no starting key. The officer now on the
                // report goes along as the employee to begin from.
                LookUpOfficer(F::sfName, O::foReportingOfficer,
                              ReportField("OFFREPperno").AsString(), QChar());
            });
    ui::ConnectUserAction(static_cast<QAbstractButton*>(control("btnSelectLeadInvestigator")),
            &QAbstractButton::clicked, this, [this] {
                LookUpOfficer(F::sfName, O::foLeadInvestigator,
                              ReportField("invassperno").AsString(), QChar());
            });
    // A key typed into an officer's edit starts the search with it.
    const struct {
        const char* edit;
        TTvSearchField field;
        TForwardToOfficer officer;
        const char* perNo;
    } keyed[] = {{"edtOFFREPNO", F::sfCallNo, O::foReportingOfficer, "OFFREPperno"},
                 {"edtOFFREPNAME", F::sfName, O::foReportingOfficer, "OFFREPperno"},
                 {"edtOFFREPUNIT", F::sfUnit, O::foReportingOfficer, "OFFREPperno"},
                 {"edtINVASSNO", F::sfCallNo, O::foLeadInvestigator, "invassperno"},
                 {"edtINVASSNAME", F::sfName, O::foLeadInvestigator, "invassperno"}};
    // The entry is captured by value because the table is a local and is gone by the time a key is
    // pressed.
    for (const auto& k : keyed)
        OnControlEvent(control(k.edit), QEvent::KeyPress, [this, k](QEvent* AEvent) {
            const QString text = static_cast<QKeyEvent*>(AEvent)->text();
            // Enter, arrows and other keys without one printable character go on to the edit. An
            // "S" in edtOFFREPNAME opens the name search with "S".
            if (text.size() != 1 || !text.front().isPrint()) return false;
            // The result is dropped: the key counts as handled even when the search was cancelled,
            // so it does not reach the edit as well.
            LookUpOfficer(k.field, k.officer, ReportField(k.perNo).AsString(), text.front());
            return true;
        });
    ui::ConnectUserAction(static_cast<QAbstractButton*>(control("chkLCLEARED")), &QAbstractButton::clicked, this,
            &TfrmOffenseReport::chkLCLEAREDClick);
    // The status flag opens the section that sets the status.
    OnControlEvent(pnlOffenseStatus, QEvent::MouseButtonDblClick, [this](QEvent*) {
        EditAction(TReportSection::ForwardTo)->trigger();
        return true;
    });

    // The outputs and the two menus share one index, so output i belongs to preview item i and
    // print item i. An empty slot leaves both its items disabled.
    for (std::size_t i = 0; i < FReportOutputs.size(); ++i) {
        const auto run = [this, i](bool APreview) {
            // Looked up at the click and not when connecting, so the handler uses whatever output
            // the slot holds by then.
            IReportOutput* output = FReportOutputs[i].get();
            if (!output) return;
            if (APreview)
                PreviewReportOutput(*output);
            else
                PrintReportOutput(*output);
        };
        miPreviewReports[i]->setEnabled(FReportOutputs[i] != nullptr);
        miPrintReports[i]->setEnabled(FReportOutputs[i] != nullptr);
        ui::ConnectUserAction(miPreviewReports[i], &QAction::triggered, this, [run] { run(true); });
        ui::ConnectUserAction(miPrintReports[i], &QAction::triggered, this, [run] { run(false); });
    }
    actUndoCheckOut->setEnabled(true);
    actCheckOutStatus->setEnabled(true);
    ui::ConnectUserAction(actUndoCheckOut, &QAction::triggered, this, &TfrmOffenseReport::actUndoCheckOutExecute);
    ui::ConnectUserAction(actCheckOutStatus, &QAction::triggered, this,
            &TfrmOffenseReport::actCheckOutStatusExecute);
}

// ---------------------------------------------------------------------------
// Forward To.

void TfrmOffenseReport::chkLCLEAREDClick() {
    // The row is written while the section is enabled; otherwise the click just brings the
    // dependent controls into line.
    if (Panel(TReportSection::ForwardTo)->isEnabled()) {
        EditReport();
        const bool cleared = ReportField("LCLEARED").AsBoolean();
        // Clearing sets today's date and a count of 1. Taking the mark away sets the count to 0
        // and leaves the date to UpdateClearanceControls, which empties it because the row is in
        // edit state by then.
        if (cleared) ReportField("CLEARDATE").SetAsDateTime(Date());
        ReportField("NumOfClearances").SetAsInteger(cleared ? 1 : 0);
    }
    UpdateClearanceControls();
}

// Returns false with nothing written when the search gives no choice. On success the officer's
// columns are set in the report row but not yet posted.
bool TfrmOffenseReport::LookUpOfficer(TTvSearchField ASearchField, TForwardToOfficer AOfficer,
                                      const QString& APerNo, QChar AKey) {
    const bool lead = AOfficer == TForwardToOfficer::foLeadInvestigator;
    const QString caption =
        lead ? QStringLiteral("Lead Investigator") : QStringLiteral("Reporting Officer");
    // The restriction is read from the database for a lead investigator alone. An empty text tells
    // the search that there is no reason to refuse a removal.
    const QString removalPrevention =
        lead && IsCaseRestrictedAccess(xsOffNo())
            ? QStringLiteral(
                  "The lead investigator cannot be removed from a case that has restricted access.")
            : QString();
    QString perNo = APerNo, name, callNo, unit;
    // perNo goes in as the present officer and comes back as the chosen one; name, callNo and unit
    // are filled by the search.
    if (!TfrmSearchEmpMast::LookUpEmployee(perNo, name, callNo, unit, caption,
                                           &dtmMastCfg->dbEmpMast, AKey, ASearchField,
                                           removalPrevention))
        return false;
    if (lead)
        SetLeadInvestigator(perNo, name, callNo, unit);
    else
        SetReportingOfficer(perNo, name, callNo, unit);
    return true;
}

void TfrmOffenseReport::SetReportingOfficer(const QString& APerNo, const QString& AName,
                                            const QString& ACallNo, const QString& AUnit) {
    EditReport();
    ReportField("OFFREPNO").SetAsString(ACallNo);
    ReportField("OFFREPNAME").SetAsString(AName);
    ReportField("OFFREPUNIT").SetAsString(AUnit);
    // The personnel number is what the next search starts from, so it has to change together with
    // the number, name and unit shown.
    ReportField("OFFREPperno").SetAsString(APerNo);
    // The report goes to the reporting officer's unit.
    ReportField("FORWARD").SetAsString(AUnit);
}

// The unit is left unnamed because no unit column is written for the lead investigator.
void TfrmOffenseReport::SetLeadInvestigator(const QString& APerNo, const QString& AName,
                                            const QString& ACallNo, const QString&) {
    EditReport();
    ReportField("INVASSNO").SetAsString(ACallNo);
    ReportField("INVASSNAME").SetAsString(AName);
    ReportField("invassperno").SetAsString(APerNo);

    // The case's team keeps its lead investigator at once; the report's
    // columns wait for the section to be quit.
    const QString number = xsOffNo().trimmed();
    ICaseDataModule* cases = VolkeryDataModule();
    // Declared in the function's own scope because team may refer to it until the end. It is used
    // when there is no case module to lend its general query.
    TTvMSQuery withoutModule;
    withoutModule.SetConnection(&dtmOffense->dbOffense);
    TTvMSQuery& team = cases ? cases->GeneralQuery() : withoutModule;
    // The general query is shared and may still be open with another statement, so it is closed
    // before the new SQL goes in.
    team.Close();
    team.SetSQL(
        QStringLiteral("SELECT UniqueKey, CaseNumber, PerNo, RoleID, DateAssigned FROM "
                       "CaseInvTeam WHERE CaseNumber = :CaseNumber"));
    team.ParamByName(QStringLiteral("CaseNumber")).SetValue(number);
    team.Open();
    // The statement holds the case's rows only; its number is stored blank-padded.
    if (team.Locate(QStringLiteral("RoleID"), LeadInvestigatorRole)) {
        team.Edit();
    } else {
        team.Append();
        team.FieldByName(QStringLiteral("UniqueKey")).SetAsString(CreateUniqueKey());
        team.FieldByName(QStringLiteral("CaseNumber")).SetAsString(number);
        team.FieldByName(QStringLiteral("RoleID")).SetAsInteger(LeadInvestigatorRole);
    }
    try {
        team.FieldByName(QStringLiteral("PerNo")).SetAsString(APerNo);
        team.FieldByName(QStringLiteral("DateAssigned")).SetAsDateTime(Now());
        team.Post();
    } catch (...) {
        // A failed post must not leave the shared query in edit state for its next user. The error
        // still goes on to the caller.
        team.Cancel();
        throw;
    }
    team.Close();
    // The team list is reread after the post, so that it shows the new lead.
    if (cases && IsVolkeryVariation()) cases->RefreshInvestigativeTeam();
}

// One matching row is enough for true. The number is trimmed because the report's column may carry
// blanks.
bool TfrmOffenseReport::IsCaseRestrictedAccess(const QString& AOffenseNo) {
    return DBSelectValue(dtmOffense->dbOffense,
                         QStringLiteral("SELECT COUNT(*) FROM Offense..CaseRestrictedAccess "
                                        "WHERE OffenseNumber = :OffenseNo"),
                         {AOffenseNo.trimmed()})
               .toInt() > 0;
}

// ---------------------------------------------------------------------------
// Printing.

namespace {

// The four main grids draw nothing while a report is prepared.
std::array<ui::DBGrid*, 4> MainGrids(const TfrmOffenseReport& AEditor) {
    return {AEditor.Grid(TReportSection::Persons), AEditor.Grid(TReportSection::Charges),
            AEditor.Grid(TReportSection::Vehicles), AEditor.Grid(TReportSection::Property)};
}

}  // namespace

// Freezes the grids first, so that saving does not redraw them. Each caller has to run
// FinishReportOutput afterwards, on failure too, or the four grids stay frozen.
void TfrmOffenseReport::PrepareReportOutput(IReportOutput& AOutput) {
    for (ui::DBGrid* grid : MainGrids(*this))
        grid->setUpdatesEnabled(false);
    core::HourglassGuard hourglass;
    // The changes are saved; the flag stays, as printing is no end of editing.
    SetEditMode(QStringLiteral("OFF"));
    // Posted before the output is set up, so that pending edits are in the tables when it runs.
    PostAllChanges();
    AOutput.SetEnabled(true);
    AOutput.SetUserName(xsUserName);
    AOutput.SetIsCopy(false);
    AOutput.SetReportNumber(xsOffNo());
}

void TfrmOffenseReport::PreviewReportOutput(IReportOutput& AOutput) {
    // Preparing is inside the try because it freezes the grids before the steps that can throw.
    try {
        PrepareReportOutput(AOutput);
        AOutput.SetUsePreviewer(false);
        AOutput.Preview();
    } catch (...) {
        FinishReportOutput();
        throw;
    }
    FinishReportOutput();
}

void TfrmOffenseReport::PrintReportOutput(IReportOutput& AOutput) {
    try {
        PrepareReportOutput(AOutput);
        // Follows the same path as the preview, but leaves the output's previewer setting alone.
        AOutput.Print();
    } catch (...) {
        FinishReportOutput();
        throw;
    }
    FinishReportOutput();
}

// Undoes the freeze of PrepareReportOutput. For a grid that was not frozen it just asks for a
// repaint.
void TfrmOffenseReport::FinishReportOutput() {
    for (ui::DBGrid* grid : MainGrids(*this)) {
        grid->setUpdatesEnabled(true);
        grid->viewport()->update();
    }
}

void TfrmOffenseReport::LogReportDissemination(const QString& ADescription,
                                               const QString& AReportNo) {
    WriteDisseminationLogEntry(ADescription, QStringLiteral("Offense"), AReportNo, xsUserName);
}

// ---------------------------------------------------------------------------
// Check-out.

void TfrmOffenseReport::actUndoCheckOutExecute() {
    // When the check-out was not undone, the layout and the status panels stay as they are.
    if (!dtmOffense->UndoCheckOut(xsOffNo())) return;
    // Asks for the state again instead of taking it as given. With skmNoShowMsg no message appears
    // and the message type plays no part.
    ShowCheckedOutLayout(CheckedOut(skmNoShowMsg, core::MsgDlgType::Warning));
    UpdateStatusPanels();
}

void TfrmOffenseReport::actCheckOutStatusExecute() {
    // The result is not needed: the call is made for its message, which appears when the report is
    // checked out.
    CheckedOut(skmShowMsg, core::MsgDlgType::Information);
}
