/*
 * Supplies the doubles that report-editor tests run against and connects them to the program's
 * hooks. ReportEditorHookDoubles installs creators that run when the hooks are called; they hand
 * the new frame or CIC helper to the caller and keep a plain pointer for the test. The host double
 * registers itself globally on construction, while the case data module borrows the offense
 * module's connection.
 */
#include "tests/support/ReportEditorDoubles.h"

#include "foundation/TvMSQuery.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/dmAccess.h"
#include "offense/dmOffense.h"

namespace test {

RecordingCaseEditFrame::RecordingCaseEditFrame(QWidget* parent) : QWidget(parent) {
    // The actions carry object names so that they can be looked up by name. They start hidden, so
    // one that is visible later was shown by other code.
    for (const char* name : {"actEditSolvability", "actEditAssignments", "actEditAttachments",
                             "actViewRelatedEvidence", "actViewCadCall"}) {
        auto* action = new QAction(QString::fromLatin1(name), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setVisible(false);
    }
}

void RecordingCaseEditFrame::AddPanel(TTvSectionPanel* APanel, TCaseEditSheet ASheet,
                                      TCaseEditPanelAlign AAlign) {
    registered.push_back({APanel, ASheet, AAlign});
}

// Only the active panel's own deactivation clears activePanel: after activating A and then B,
// deactivating A leaves B active. Activating B does not remove A's highlight. The panel must not
// be null.
void RecordingCaseEditFrame::SetPanelActive(TTvSectionPanel* APanel, bool AActive) {
    APanel->SetHighlighted(AActive);
    if (AActive)
        activePanel = APanel;
    else if (activePanel == APanel)
        activePanel = nullptr;
}

// The earlier host is kept and put back at the end, so nested hosts must be destroyed in reverse
// order.
RecordingReportEditorHost::RecordingReportEditorHost() : previous_(ReportEditorHost()) {
    SetReportEditorHost(this);
}

RecordingReportEditorHost::~RecordingReportEditorHost() {
    SetReportEditorHost(previous_);
}

QIcon RecordingReportEditorHost::imgCICGrid(int) const {
    return QIcon();
}

ReportEditorHookDoubles::ReportEditorHookDoubles() {
    CreateCaseEditFrame.Install([this](IReportEditorHost& AEditor) {
        // The caller owns the frame; the pointer kept here is valid only until the caller destroys
        // it, and a later creation overwrites it.
        auto made = std::make_unique<RecordingCaseEditFrame>(AEditor.Form());
        frame = made.get();
        return std::unique_ptr<ICaseEditFrame>(std::move(made));
    });
    CreateCICOffenseHelper.Install([this] {
        auto made = std::make_unique<RecordingCICHelper>();
        cicHelper = made.get();
        return std::unique_ptr<ICICOffenseHelper>(std::move(made));
    });
    CreateReportOutput.Install([]() -> std::unique_ptr<IReportOutput> { return nullptr; });
    CreateReportList.Install([](QObject*) -> std::unique_ptr<IReportList> { return nullptr; });
    CreateCaseExport.Install(
        [](TTvSQLDatabase&, QWidget*) -> std::unique_ptr<ICaseExport> { return nullptr; });
    VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
    EditRuleValidation.Install([]() -> IEditRuleValidation* { return nullptr; });
    FinishSRRNarratives.Install([](const QString&) {});
    ApproveSRRNarratives.Install([](const QString&) {});
    // The agency takes no part in the state's crime-statistics submission.
    AgencyUsesUltraUcr.Install([](const QString&) { return false; });
}

// Every hook installed by the constructor needs its Reset here, since the creators for the frame
// and the helper capture this object.
ReportEditorHookDoubles::~ReportEditorHookDoubles() {
    CreateCaseEditFrame.Reset();
    CreateCICOffenseHelper.Reset();
    CreateReportOutput.Reset();
    CreateReportList.Reset();
    CreateCaseExport.Reset();
    VolkeryDataModule.Reset();
    EditRuleValidation.Reset();
    FinishSRRNarratives.Reset();
    ApproveSRRNarratives.Reset();
    AgencyUsesUltraUcr.Reset();
}

// Defaulted here, where the include makes TTvMSQuery a complete type, as destroying misc requires.
RecordingCaseDataModule::RecordingCaseDataModule() = default;
RecordingCaseDataModule::~RecordingCaseDataModule() = default;

// The query is made on first use, so dtmOffense must exist by then. Later calls return the same
// query, still on the connection it was first given.
TTvMSQuery& RecordingCaseDataModule::GeneralQuery() {
    if (!misc) {
        misc = std::make_unique<TTvMSQuery>();
        misc->SetConnection(&dtmOffense->dbOffense);
    }
    return *misc;
}

// A section without a level set by the test answers salNone, and the lookup adds no entry to
// levels.
TTvAccessLevel RecordingCaseDataModule::VolkeryAccessLevel(const QString& ASection) {
    return levels.value(ASection, TTvAccessLevel::salNone);
}

}  // namespace test
