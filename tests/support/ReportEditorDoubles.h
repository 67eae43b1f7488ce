#pragma once

#include "offense/utReportEditorHooks.h"
#include "platform/core/Exceptions.h"

#include <QAction>
#include <QIcon>
#include <QMap>
#include <QStringList>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace test {

// The case-edit frame as the editor sees it: it records the panels it was
// given and the calls it had, highlights panels and keeps the active one;
// it moves no panel.
class RecordingCaseEditFrame : public QWidget, public ICaseEditFrame {
public:
    explicit RecordingCaseEditFrame(QWidget* parent);

    QWidget* Widget() override { return this; }
    void AddPanel(TTvSectionPanel* APanel, TCaseEditSheet ASheet,
                  TCaseEditPanelAlign AAlign) override;
    void MovePanelsToTabs() override { calls << QStringLiteral("MovePanelsToTabs"); }
    void MovePanelsToScrollBox() override { calls << QStringLiteral("MovePanelsToScrollBox"); }
    void SetTabVisible(TCaseEditSheet ASheet, bool AVisible) override {
        tabVisible[ASheet] = AVisible;
    }
    void SetOnQuitEditing(std::function<void()> AHandler) override {
        onQuitEditing = std::move(AHandler);
    }
    void SetPanelsEnabled(bool AEnabled) override { panelsEnabled = AEnabled; }
    void SetPanelActive(TTvSectionPanel* APanel, bool AActive) override;
    TTvSectionPanel* ActivePanel() const override { return activePanel; }
    void DisplayPanelTab(TTvSectionPanel*) override { calls << QStringLiteral("DisplayPanelTab"); }
    void GoToFirstTab() override { calls << QStringLiteral("GoToFirstTab"); }
    void GoToLastTab() override { calls << QStringLiteral("GoToLastTab"); }
    void GoToPriorTab() override { calls << QStringLiteral("GoToPriorTab"); }
    void GoToNextTab() override { calls << QStringLiteral("GoToNextTab"); }
    void SetCaseExport(ICaseExport* AExport) override { caseExport = AExport; }
    void SetCaseNumber(const QString& AOffenseNumber) override { caseNumber = AOffenseNumber; }
    void FrameShow() override { calls << QStringLiteral("FrameShow"); }
    void FrameClose() override { calls << QStringLiteral("FrameClose"); }

    struct Registered {
        TTvSectionPanel* panel;
        TCaseEditSheet sheet;
        TCaseEditPanelAlign align;
    };
    std::vector<Registered> registered;
    std::map<TCaseEditSheet, bool> tabVisible;
    QStringList calls;
    std::function<void()> onQuitEditing;
    TTvSectionPanel* activePanel = nullptr;
    ICaseExport* caseExport = nullptr;
    QString caseNumber;
    bool panelsEnabled = false;
};

// The CIC link with a level the test sets; it records what it was told.
class RecordingCICHelper : public ICICOffenseHelper {
public:
    void SetCICFlagPanel(QWidget* APanel) override { flagPanel = APanel; }
    void SetReportNumber(const QString& AValue) override { reportNumber = AValue; }
    QString ReportNumber() const override { return reportNumber; }
    QString CICAccessLevel() const override { return accessLevel; }
    void UpdateCICFlags() override { ++flagUpdates; }
    void UpdateCICStatus() override {}
    bool CheckCIC(const QString&, const QString&) override { return true; }
    void DeleteCIC(const QString&, const QString&) override {
        if (!refusal.isEmpty()) throw Exception(refusal);
    }
    void ViewCICListPerson() override {}
    void ViewCICListVehicle() override {}
    void ViewCICListVessel() override {}
    void ViewCICListProperty() override {}
    bool ViewCICHistoryEntry(const QString&, bool) override { return false; }

    QWidget* flagPanel = nullptr;
    QString reportNumber;
    QString accessLevel = QStringLiteral("FA");
    int flagUpdates = 0;
    QString refusal;  // DeleteCIC refuses with it when set
};

// The case data module with the levels a test grants; it records the case
// shown, the reviews asked (answering as told) and the team refreshes.
class RecordingCaseDataModule : public ICaseDataModule {
public:
    RecordingCaseDataModule();
    ~RecordingCaseDataModule() override;
    void SetCaseNumber(const QString& AValue) override { caseNumber = AValue; }
    void PostCaseChanges() override {}
    void CloseQueries() override {}
    TTvAccessLevel VolkeryAccessLevel(const QString& ASection) override;
    bool CanAddTimeLog() const override { return canAddTimeLog; }
    void SetTimeLogRights(bool ACanAdd, bool ACanEdit, bool ACanDelete) override {
        timeLogRights = {ACanAdd, ACanEdit, ACanDelete};
    }
    bool UpdateReviewDate(const QString& AOffenseNumber) override {
        reviewed << AOffenseNumber;
        return reviewAnswer;
    }
    void RefreshInvestigativeTeam() override { ++teamRefreshes; }
    TTvMSQuery& GeneralQuery() override;  // on the offense module's connection
    bool UpdateSuspenseDate(const QString& AOffenseNumber) override {
        suspended << AOffenseNumber;
        return true;
    }
    void AddCaseTimeLog(QWidget*, const QString& AOffenseNumber) override {
        timeLogs << QStringLiteral("Add ") + AOffenseNumber;
    }
    void ViewCaseTimeLog(QWidget*, const QString& AOffenseNumber) override {
        timeLogs << QStringLiteral("View ") + AOffenseNumber;
    }
    void RefreshEvidence() override { ++evidenceRefreshes; }

    QString caseNumber;
    QMap<QString, TTvAccessLevel> levels;
    QStringList reviewed;
    QStringList suspended;
    QStringList timeLogs;
    bool canAddTimeLog = false;
    std::array<bool, 3> timeLogRights{};  // add, edit, delete as the frame set them
    bool reviewAnswer = true;
    int teamRefreshes = 0;
    int evidenceRefreshes = 0;
    std::unique_ptr<TTvMSQuery> misc;
};

// The report editor as the editors it opens reach it, for a test that needs
// no real editor: the host while it lives, answering as the test sets and
// recording what it was asked.
// A case exporter that keeps what the editor and the frame gave it.
class RecordingCaseExport : public ICaseExport {
public:
    void SetOffenseReport(IReportOutput* AValue) override { offenseReport = AValue; }
    void SetCADCallPage(QWidget* AValue) override { cadPages.push_back(AValue); }
    void SetOffenseNumber(const QString& AValue) override { offenseNumber = AValue; }
    void SetIncludeCADCall(bool AValue) override { flags[0] = AValue; }
    void SetIncludeDomesticViolenceReports(bool AValue) override { flags[1] = AValue; }
    void SetIncludeSubjectResistanceReports(bool AValue) override { flags[2] = AValue; }
    void SetIncludeCaseAttachments(bool AValue) override { flags[3] = AValue; }
    void SaveToZipFile() override {}
    void SaveToFolder() override {}
    void SendAsMailAttachment() override {}

    IReportOutput* offenseReport = nullptr;
    QString offenseNumber;
    std::vector<QWidget*> cadPages;
    // The dispatch call, supplements, subject resistance, case attachments.
    std::array<bool, 4> flags{true, false, true, true};
};

class RecordingReportEditorHost : public QWidget, public IReportEditorHost {
public:
    RecordingReportEditorHost();
    ~RecordingReportEditorHost() override;

    QWidget* Form() override { return this; }
    bool SetEditFlagActive(bool AActive, bool AExclusiveLock) override {
        flagCalls.push_back({AActive, AExclusiveLock});
        return grantFlag;
    }
    bool CAN_EDIT(bool) override {
        ++editChecks;
        return canEdit;
    }
    bool CheckedOut(TShowCkedOutMsg, core::MsgDlgType) override { return checkedOut; }
    QString xsUserName() const override { return userName; }
    QString xsAccessLevel() const override { return accessLevel; }
    void SetxbIsEdit(bool AValue) override { xbIsEdit = AValue; }
    QString xsOffNo() const override { return offNo; }
    QIcon imgCICGrid(int AIndex) const override;
    void UpdateStatusPanels() override { ++statusUpdates; }
    void DBLookupComboBoxEnter(ui::DBLookupCombo*) override { statusComboCalls << "Enter"; }
    void DBLookupComboBoxExit(ui::DBLookupCombo*) override { statusComboCalls << "Exit"; }
    void dlcbOffenseStatusCloseUp() override { statusComboCalls << "CloseUp"; }
    void dlcbOffenseStatusKeyUp() override { statusComboCalls << "KeyUp"; }

    bool grantFlag = true;
    QStringList statusComboCalls;
    std::vector<std::pair<bool, bool>> flagCalls;
    bool canEdit = true;
    int editChecks = 0;
    bool checkedOut = false;
    QString userName = QStringLiteral("OFFICER");
    QString accessLevel = QStringLiteral("FA");
    bool xbIsEdit = false;
    QString offNo;
    int statusUpdates = 0;

private:
    IReportEditorHost* previous_;
};

// The report editor's hooks for a test: the recording frame and CIC link,
// creators that make nothing for the rest, as the program installs them
// until their subsystems exist, and status steps that reach no
// subject-resistance narratives and no state submission. Reset on
// destruction.
class ReportEditorHookDoubles {
public:
    ReportEditorHookDoubles();
    ~ReportEditorHookDoubles();

    RecordingCaseEditFrame* frame = nullptr;  // the last one made
    RecordingCICHelper* cicHelper = nullptr;
};

}  // namespace test
