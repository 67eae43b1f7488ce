/*
 * Holds the run-wide state through which the report editor and the objects around it reach each
 * other: the current editor host, the current errors-and-warnings window and the hooks that create
 * or call the other subsystems. Both pointers start null and are tested here before use. The two
 * validation routines work as a pair around an involvement or supplement editor: one moves the
 * errors-and-warnings window over that editor, the other gives it back to the report editor before
 * the closing one can take it along.
 */
#include "offense/utReportEditorHooks.h"

#include <QToolButton>
#include <QWidget>

namespace {
IReportEditorHost* reportEditorHost = nullptr;
}

IReportEditorHost* ReportEditorHost() {
    return reportEditorHost;
}

// Replaces the pointer and nothing more: the earlier host is neither freed nor told. A host has to
// pass null here before it goes, or ReportEditorForm() would call into a dead object.
void SetReportEditorHost(IReportEditorHost* AHost) {
    reportEditorHost = AHost;
}

QWidget* ReportEditorForm() {
    return reportEditorHost ? reportEditorHost->Form() : nullptr;
}

core::Hook<std::unique_ptr<ICaseEditFrame>(IReportEditorHost&)> CreateCaseEditFrame(
    "CreateCaseEditFrame");
core::Hook<std::unique_ptr<ICICOffenseHelper>()> CreateCICOffenseHelper("CreateCICOffenseHelper");
// A hook that answers a unique_ptr hands the object over to its caller, while those answering a
// plain pointer or a reference leave it with its owner.
core::Hook<std::unique_ptr<IReportOutput>()> CreateReportOutput("CreateReportOutput");
core::Hook<std::unique_ptr<IReportList>(QObject*)> CreateReportList("CreateReportList");
core::Hook<std::unique_ptr<ICaseExport>(TTvSQLDatabase&, QWidget*)> CreateCaseExport(
    "CreateCaseExport");
core::Hook<ICaseDataModule*()> VolkeryDataModule("VolkeryDataModule");
core::Hook<IEditRuleValidation*()> EditRuleValidation("EditRuleValidation");
core::Hook<ISupplementEditors&()> SupplementEditors("SupplementEditors");
core::Hook<void(const QString&)> FinishSRRNarratives("FinishSRRNarratives");
core::Hook<void(const QString&)> ApproveSRRNarratives("ApproveSRRNarratives");
core::Hook<std::unique_ptr<IGenericRecordSelect>(QWidget*)> CreateGenericRecordSelect(
    "CreateGenericRecordSelect");
core::Hook<void(const QString&, const QString&)> AddOffensePerson("AddOffensePerson");
core::Hook<void()> ViewOffensePerson("ViewOffensePerson");
core::Hook<void(const QString&)> AddOffenseBusiness("AddOffenseBusiness");
core::Hook<void()> ViewOffenseBusiness("ViewOffenseBusiness");
core::Hook<QString(const QString&, const QString&, const QString&, const db::DataSet&)>
    LinkOffenseBusinessToMBI("LinkOffenseBusinessToMBI");
core::Hook<void(const QString&)> ReopenMBI("ReopenMBI");
core::Hook<void(const QString&, const QString&)> AddOffenseWeapon("AddOffenseWeapon");
core::Hook<void()> ViewOffenseWeapon("ViewOffenseWeapon");
core::Hook<void(const QString&, const QString&, bool)> ShowChargeDetail("ShowChargeDetail");
core::Hook<void(bool, const QString&)> ShowOffenseVehicle("ShowOffenseVehicle");
core::Hook<void(TTvPropertyAction, const QString&)> EditProperty("EditProperty");
core::Hook<QString(const QString&)> SelectVehicleCodes("SelectVehicleCodes");
core::Hook<void(const QString&, const QString&)> SelectVehiclePerson("SelectVehiclePerson");
core::Hook<void(const QString&, const QString&)> ShowOffenseBusinessVehicles(
    "ShowOffenseBusinessVehicles");
core::Hook<bool(const QString&, const QString&, const QString&, QChar, const QString&,
                std::shared_ptr<IVehicle>)>
    AddIndexVehicle("AddIndexVehicle");
core::Hook<std::shared_ptr<IVehicle>(const QString&)> SelectIndexVehicle(
    "SelectIndexVehicle");
core::Hook<bool(const QString&, const QString&, TSubmissionReportType)> WithdrawUltraUcrReport(
    "WithdrawUltraUcrReport");
core::Hook<bool(const QString&)> AgencyUsesUltraUcr("AgencyUsesUltraUcr");
core::Hook<bool(TUltraUcrSubmission&)> SubmitUltraUcrReport("SubmitUltraUcrReport");

core::Hook<bool(TGeoAddressValues&)> GeoValidateAddress("GeoValidateAddress");
core::Hook<std::unique_ptr<INarrativeEditor>(IReportEditorHost&)> CreateNarrativeEditor(
    "CreateNarrativeEditor");
core::Hook<std::unique_ptr<IAssistingOfficerDialog>(QWidget*)> CreateAssistingOfficerDialog(
    "CreateAssistingOfficerDialog");

// Not owned here; code that uses it must allow for null, as the two routines below do.
IEditRuleValidation* frmValidationRulesMsg = nullptr;
core::Hook<void(const std::function<db::DataSet&()>&, int, TRuleFieldMessages&, TValidationMessages&, db::Database*,
                const QString&, bool)>
    ValidateDataSetRules("ValidateDataSetRules");
core::Hook<void(QWidget*, const TRuleFieldMessages&)> MarkRuleControls("MarkRuleControls");

// Evidence submission.
core::Hook<IEvidenceServices&()> EvidenceServices("EvidenceServices");

// A modal editor blocks every window that is not its child, so the window
// moves under it while it is open.
void ValidationEditorShown(QWidget* AEditor, QWidget* AIndicator) {
    if (frmValidationRulesMsg) frmValidationRulesMsg->Form()->setEnabled(true);
    AIndicator->hide();
    if (!frmValidationRulesMsg) return;
    QWidget* window = frmValidationRulesMsg->Form();
    // Read before the close below, which would make the answer false every time.
    const bool wasVisible = window->isVisible();
    // With 0 errors and 2 warnings the indicator shows even though the window is hidden; with no
    // messages it shows only if the window was open.
    if (frmValidationRulesMsg->ErrorCount() + frmValidationRulesMsg->WarningCount() > 0 ||
        wasVisible)
        AIndicator->show();
    frmValidationRulesMsg->AddControl(AIndicator);
    // ShowForm closes a window that is visible, so it must be closed first for the call below to
    // open it again.
    window->close();
    frmValidationRulesMsg->SetPopupParent(AEditor);
    // True bypasses validation: the window has only moved, so its messages stand.
    if (wasVisible) frmValidationRulesMsg->ShowForm(true);
}

void ValidationEditorClosed(QWidget* AIndicator) {
    AIndicator->hide();
    if (!frmValidationRulesMsg) return;
    frmValidationRulesMsg->RemoveControl(AIndicator);
    // Back to the report editor even when hidden: the closing editor would
    // take its child window with it.
    const bool wasVisible = frmValidationRulesMsg->Form()->isVisible();
    if (wasVisible) frmValidationRulesMsg->Form()->close();
    frmValidationRulesMsg->ResetPopupParent();
    // False lets the window validate again as it reopens, unlike the move in
    // ValidationEditorShown.
    if (wasVisible) frmValidationRulesMsg->ShowForm(false);
}

// Persons section.
core::Hook<void(const QString& AUserName)> LinkPersonToMasterNameIndex(
    "LinkPersonToMasterNameIndex");

bool IsRecoveryVehicleCode(const QString& AVehicleCode) {
    // The asterisk is a plain character, not a wildcard, and case counts: "V*" matches, while
    // "VX", "rv" and an empty code do not.
    return AVehicleCode == u"RV" || AVehicleCode == u"RT" || AVehicleCode == u"V*" ||
           AVehicleCode == u"T*";
}

QToolButton* NewValidationIndicator(QWidget* AParent) {
    auto* indicator = new QToolButton(AParent);
    indicator->setObjectName(QStringLiteral("sbErrorsAndWarnings"));
    indicator->setToolTip(QStringLiteral("Errors and Warnings"));
    indicator->setText(QStringLiteral("!"));
    // An explicit hide keeps the button hidden when its parent is shown; without it, Qt would show
    // the child along with the parent.
    indicator->hide();
    return indicator;
}
