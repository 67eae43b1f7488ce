// Edit-rule validation in the editor and its errors-and-warnings window.
#include "offense/fmOffenseReport.h"

#include "foundation/TvSectionPanel.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"

#include <QAction>
#include <QMenuBar>
#include <QToolButton>
#include <map>

namespace {

using S = TReportSection;

// The trailing space lets a step append its own word, as in "Mark Report Reviewed"; the
// validate-only step uses the caption as it stands.
const QString IgnoreCaption = QStringLiteral("&Ignore Warnings and Mark Report ");

}  // namespace

// Runs the rules once over the data module's tables and hands both results back by move, replacing
// whatever the two arguments held. Changes proposed by the rules are written for a finish or
// review only.
void TfrmOffenseReport::RunValidationRules(TRuleFieldMessages& AFieldMessages,
                                           TValidationMessages& AMessages) {
    // Pending edits must be posted first, because the rules are given the data module and not the
    // editor's controls.
    PostAllChanges();
    TReportValidation run;
    // isHidden reports the panel's own hidden state, so a section still counts as shown while the
    // editor window itself is not on screen; isVisible would depend on the parents too.
    run.BoatingShown = !Panel(S::VesselCharges)->isHidden();
    run.VesselsShown = !Panel(S::Vessels)->isHidden();
    ValidateReportTables(*dtmOffense, run);
    AFieldMessages = std::move(run.FieldMessages);
    AMessages = std::move(run.Messages);
    // Only the finish and review steps change the report, under their
    // exclusive flag.
    if ((validationMode_ == TValidationMode::vmFinish ||
         validationMode_ == TValidationMode::vmReview) &&
        FEditFlag->Active() && FEditFlag->ExclusiveLock())
        WriteValidationChanges(run.Changes);
}

// Each row changed once, as an edit of it through the editor: its stamps
// and one Off_Log update row.
void TfrmOffenseReport::WriteValidationChanges(const std::vector<TValidationChange>& AChanges) {
    if (AChanges.empty()) return;
    TdtmOffense& m = *dtmOffense;
    // The table names used in the changes, with their datasets. A change for a name missing here
    // is skipped below, so a newly covered table needs an entry.
    const std::map<QString, db::Query*> tables = {
        {QStringLiteral("Offense"), &m.tblOFFENSE},
        {QStringLiteral("Off_Business"), &m.tblOff_Business},
        {QStringLiteral("Off_Per"), &m.tblOFF_PER},
        {QStringLiteral("Off_Veh"), &m.tblOFF_VEH},
        {QStringLiteral("Off_Prp"), &m.tblOFF_PRP},
        {QStringLiteral("Off_Weapon"), &m.tblOff_Weapon},
        {QStringLiteral("Off_AFSS"), &m.tblOFF_AFSS},
        {QStringLiteral("Off_Agencies"), &m.tblOff_Agencies},
        {QStringLiteral("Off_BRSS"), &m.tblOFF_BRSS},
        {QStringLiteral("Off_Vessels"), &m.tblOFF_Vessels}};
    // The last value of each field of each row, rows in the order first changed.
    std::vector<std::pair<QString, QString>> rows;
    // Keyed by table and row. Changes A=1 on row X, B=2 on row Y and A=3 on row X give the order
    // X, Y, with X edited once and A set to 3.
    std::map<std::pair<QString, QString>, std::map<QString, QVariant>> values;
    for (const TValidationChange& change : AChanges) {
        const std::pair<QString, QString> row{change.TableName, change.RowKey};
        // This test must come before the assignment below, which creates the entry; after it the
        // row would look known and never enter the ordered list.
        if (!values.count(row)) rows.push_back(row);
        values[row][change.FieldName] = change.Value;
    }
    // A transaction already running is joined, and its commit or rollback is left to whoever
    // started it. Otherwise this method starts and ends its own.
    const bool own = !m.dbOffense.InTransaction();
    if (own) m.dbOffense.StartTransaction();
    try {
        for (const auto& row : rows) {
            const auto table = tables.find(row.first);
            if (table == tables.end()) continue;
            db::Query& dataSet = *table->second;
            const db::ControlsDisabled quiet(dataSet);
            // A closed dataset or a row that cannot be found is passed over, and the remaining
            // rows are still written.
            if (!dataSet.Active() || !dataSet.Locate(QStringLiteral("UniqueKey"), row.second))
                continue;
            if (&dataSet == &m.tblOFFENSE)
                if (TOffenseTransEvents* events = m.TransEvents())
                    events->evTransOffense.tvEVENT = etUpdate;
            // All fields of the row go into one Edit and Post, so several changes to a row make a
            // single update.
            dataSet.Edit();
            for (const auto& [field, value] : values[row])
                dataSet.FieldByName(field).SetValue(value);
            dataSet.Post();
        }
        if (own) m.dbOffense.Commit();
    } catch (...) {
        if (own) m.dbOffense.Rollback();
        // A failure between Edit and Post leaves a dataset in edit state. It is cancelled here
        // before the error goes on to the caller.
        for (const auto& entry : tables)
            if (entry.second->State() == db::DataSetState::Edit) entry.second->Cancel();
        throw;
    }
}

// Returns true only when there are no messages; a finish or review is then marked here at once.
// With messages the content is disabled, the window takes over, the result is false, and marking
// waits for the callback given to the window.
bool TfrmOffenseReport::ValidateAndMark(TValidationMode AMode, const QString& AUserName,
                                        const QStringList& AResponseLines) {
    TRuleFieldMessages fieldMessages;
    TValidationMessages messages;
    // Its destructor repaints the editor on each way out, by return or by exception.
    struct Repaint {
        QWidget* editor;
        ~Repaint() { editor->update(); }
    } repaint{this};
    // Set before the run, because RunValidationRules reads the mode to decide on writing changes,
    // and a later recheck reads it again.
    validationMode_ = AMode;
    if (AMode == TValidationMode::vmSubmissionResults)
        AddSubmissionMessages(AResponseLines, messages);
    else
        RunValidationRules(fieldMessages, messages);

    if (!messages.isEmpty()) {
        SetContentEnabled(false);
        try {
            // The window is created once and reused by later runs until FreeValidationWindow
            // deletes it.
            if (!frmValidationRulesMsg) {
                frmValidationRulesMsg = EditRuleValidation();
                if (!frmValidationRulesMsg)
                    throw Exception(QStringLiteral("Edit-rule validation is not available."));
                frmValidationRulesMsg->SetOriginalPopupParent(this);
                frmValidationRulesMsg->ResetPopupParent();
                frmValidationRulesMsg->AddControl(btnErrorsAndWarnings);
            }
            IEditRuleValidation& window = *frmValidationRulesMsg;
            window.Form()->setWindowTitle(QStringLiteral("Validation Errors and Warnings"));
            // For submission results the field messages are empty, since no rules were run.
            MarkRuleControls(this, fieldMessages);
            // The first callback gives the editor back and the second runs the rules again.
            // Submission results get no recheck, as their messages come from the response lines
            // and not from the rules.
            const auto enable = [this] { ValidationWindowClosed(); };
            const auto recheck = [this] { RevalidateReport(); };
            switch (AMode) {
                // No mark callback and no user name are passed here, so this mode has no step to
                // complete from the window.
                case TValidationMode::vmValidateOnly:
                    window.SetIgnoreWarningsCaption(IgnoreCaption);
                    window.DisplayErrorsAndWarnings(std::move(messages), enable, true, recheck, {},
                                                    QString(), false);
                    break;
                case TValidationMode::vmReview:
                    window.SetIgnoreWarningsCaption(IgnoreCaption + QStringLiteral("Reviewed"));
                    window.DisplayErrorsAndWarnings(
                        std::move(messages), enable, false, recheck,
                        [this](const QString& user) { MarkReportReviewed(user); }, AUserName, true);
                    break;
                case TValidationMode::vmFinish:
                    window.SetIgnoreWarningsCaption(IgnoreCaption + QStringLiteral("Finished"));
                    window.DisplayErrorsAndWarnings(
                        std::move(messages), enable, false, recheck,
                        [this](const QString& user) { MarkReportFinished(user); }, AUserName, true);
                    break;
                case TValidationMode::vmSubmissionResults:
                    window.Form()->setWindowTitle(QStringLiteral("ULTRA Submission Results"));
                    window.SetIgnoreWarningsCaption(IgnoreCaption + QStringLiteral("Ultra"));
                    window.DisplayErrorsAndWarnings(std::move(messages), enable, false, {}, {},
                                                    QString(), false);
                    break;
            }
            actErrorsAndWarningsUpdate();
        } catch (...) {
            // Without this a failure would leave the editor disabled with no window to bring it
            // back.
            SetContentEnabled(true);
            throw;
        }
        return false;
    }

    // A window kept from an earlier run would still hold that run's messages, so it goes before
    // the controls are marked afresh.
    FreeValidationWindow();
    MarkRuleControls(this, fieldMessages);
    if (AMode == TValidationMode::vmReview) MarkReportReviewed(AUserName);
    if (AMode == TValidationMode::vmFinish) MarkReportFinished(AUserName);
    // No window holds the step's flag.
    if (AMode == TValidationMode::vmReview || AMode == TValidationMode::vmFinish)
        SetEditFlagActive(false, false);
    return true;
}

// The run of the same mode again: a finish or review run keeps its buttons,
// its flag and the editor off while the window decides.
void TfrmOffenseReport::RevalidateReport() {
    TRuleFieldMessages fieldMessages;
    TValidationMessages messages;
    RunValidationRules(fieldMessages, messages);
    const bool deciding =
        validationMode_ == TValidationMode::vmFinish || validationMode_ == TValidationMode::vmReview;
    // An empty list is loaded as well. Unlike ValidateAndMark, this method marks nothing when the
    // messages are gone.
    if (frmValidationRulesMsg) frmValidationRulesMsg->LoadErrorsAndWarnings(messages, deciding);
    MarkRuleControls(this, fieldMessages);
    actErrorsAndWarningsUpdate();
    update();
}

void TfrmOffenseReport::ValidationWindowClosed() {
    // The step ends with its flag: a later refresh only validates.
    validationMode_ = TValidationMode::vmValidateOnly;
    SetContentEnabled(true);
    SetEditFlagActive(false, false);
    actErrorsAndWarningsUpdate();
}

void TfrmOffenseReport::actValidateEditRulesExecute() {
    // Editing ends first: the window's enable step releases the flag.
    QuitEditing();
    // A false result needs no message here, because the window is already showing the reasons.
    if (ValidateAndMark(TValidationMode::vmValidateOnly, xsUserName))
        core::MessageDlg(QStringLiteral("Validation checks passed."),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
}

void TfrmOffenseReport::actErrorsAndWarningsExecute() {
    if (frmValidationRulesMsg) frmValidationRulesMsg->ShowForm(false);
    actErrorsAndWarningsUpdate();
}

// The action shows while the window exists and either holds a message or is on screen, so an open
// window keeps its action even with both counts at zero. Call this after each change to the
// window.
void TfrmOffenseReport::actErrorsAndWarningsUpdate() {
    if (!actErrorsAndWarnings) return;
    actErrorsAndWarnings->setVisible(
        frmValidationRulesMsg &&
        (frmValidationRulesMsg->ErrorCount() + frmValidationRulesMsg->WarningCount() > 0 ||
         frmValidationRulesMsg->Form()->isVisible()));
}

void TfrmOffenseReport::FreeValidationWindow() {
    if (!frmValidationRulesMsg) return;
    IEditRuleValidation* window = frmValidationRulesMsg;
    // Cleared before the delete, so code that runs during the destruction finds no window instead
    // of a dying one.
    frmValidationRulesMsg = nullptr;
    window->RemoveControl(btnErrorsAndWarnings);
    delete window;
    btnErrorsAndWarnings->hide();
    actErrorsAndWarningsUpdate();
}

// Switches off the editor's children one by one and remembers just those that were enabled.
// Enabling restores only these, so a button that was off beforehand stays off.
void TfrmOffenseReport::SetContentEnabled(bool AEnabled) {
    if (!AEnabled) {
        // A second disable keeps the first list, which still describes the state to restore.
        if (!disabledContent_.isEmpty()) return;
        QWidget* window = frmValidationRulesMsg ? frmValidationRulesMsg->Form() : nullptr;
        for (QObject* child : children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // Children that are windows of their own are left alone, so they can still be used
            // while the content is off.
            if (widget && !widget->isWindow() && widget->isEnabled()) {
                widget->setEnabled(false);
                disabledContent_.append(widget);
            }
        }
        for (QAction* action : findChildren<QAction*>()) {
            if (!action->isEnabled()) continue;
            bool inWindow = false;
            // Climbs the parents to see whether the action belongs to the validation window, whose
            // actions must keep working. Without a window the loop does not run and the action is
            // disabled.
            for (QObject* o = action->parent(); o && window; o = o->parent())
                inWindow = inWindow || o == window;
            if (inWindow) continue;
            action->setEnabled(false);
            disabledContent_.append(action);
        }
        return;
    }
    setEnabled(true);
    // The guarded pointers turn null when an object is deleted in the meantime; such an item fails
    // both casts and is skipped.
    for (const QPointer<QObject>& item : std::as_const(disabledContent_)) {
        if (auto* widget = qobject_cast<QWidget*>(item.data()))
            widget->setEnabled(true);
        else if (auto* action = qobject_cast<QAction*>(item.data()))
            action->setEnabled(true);
    }
    disabledContent_.clear();
}
