#pragma once

#include "documents/TvDocuments.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/Hook.h"

#include <QPointer>
#include <QString>
#include <memory>

class QWidget;
class TdtmAttachments;
class TTvProgressPanel;
class TTvReportInfo;
class TTvSQLDatabase;

// The print layout of one domestic-violence supplement, owning what it
// needs: the supplement's key, the connection, whether juveniles' identities
// show. Filled by the program with the supplement's print.
extern core::Hook<std::unique_ptr<ui::PagedReport>(
    const QString& ASupplementKey, TTvSQLDatabase& AConnection, bool AShowJuvenileInfo)>
    CreateDVSupplementReport;

// A domestic-violence supplement written as PDF through its print layout.
class TTvDVSuppDoc : public TTvReportBuilderDoc {
public:
    QString DVSupplementKey() const { return FDVSupplementKey; }
    void SetDVSupplementKey(const QString& AValue) { FDVSupplementKey = AValue; }
    TTvSQLDatabase* Connection() const { return FConnection; }
    void SetConnection(TTvSQLDatabase* AValue) { FConnection = AValue; }

    void WriteToFile(const QString& AFileName) override;

private:
    QString FDVSupplementKey;
    TTvSQLDatabase* FConnection = nullptr;
};

// Everything that belongs to one report, written to a folder, a zip file or
// a mail as the user picks: the report, the dispatch call, the
// domestic-violence supplements, the subject-resistance reports with their
// attachments and the case attachments.
class TTvCaseExport : public ICaseExport {
public:
    TTvCaseExport(TTvSQLDatabase& AConnection, QWidget* ADialogParent);
    ~TTvCaseExport() override;

    TTvSQLDatabase& Connection() const { return *FConnection; }
    // Also the case attachments' connection.
    void SetConnection(TTvSQLDatabase& AValue);
    QWidget* DialogParent() const { return FDialogParent; }
    QString OffenseNumber() const { return FOffenseNumber; }
    void SetOffenseNumber(const QString& AValue) override { FOffenseNumber = AValue; }
    IReportOutput* OffenseReport() const { return FOffenseReport; }
    void SetOffenseReport(IReportOutput* AValue) override { FOffenseReport = AValue; }
    // The link-view page of the dispatch call; another widget counts as none.
    void SetCADCallPage(QWidget* AValue) override { FCADLinkViewTabSheet = AValue; }
    bool IncludeCADCall() const { return FIncludeCADCall; }
    void SetIncludeCADCall(bool AValue) override { FIncludeCADCall = AValue; }
    bool IncludeDomesticViolenceReports() const { return FIncludeDomesticViolenceReports; }
    void SetIncludeDomesticViolenceReports(bool AValue) override {
        FIncludeDomesticViolenceReports = AValue;
    }
    bool IncludeSubjectResistanceReports() const { return FIncludeSubjectResistanceReports; }
    void SetIncludeSubjectResistanceReports(bool AValue) override {
        FIncludeSubjectResistanceReports = AValue;
    }
    bool IncludeCaseAttachments() const { return FIncludeCaseAttachments; }
    void SetIncludeCaseAttachments(bool AValue) override { FIncludeCaseAttachments = AValue; }
    // The catalogue's default subject-resistance report, or null.
    const TTvReportInfo* SubjectResistanceReport() const { return FSubjectResistanceReport.get(); }

    void SaveToFolder() override;
    void SaveToZipFile() override;
    void SendAsMailAttachment() override;

    // The tree of the export under way (empty between exports).
    TTvDocList& DocList() const { return *FDocList; }
    TTvProgressPanel& ProgressPanel() const;
    // Reads the tree for the report anew, every document selected.
    void BuildDocumentTree();

private:
    void AddCADCall(const QString& AUserName);
    void AddDomesticViolenceReports(bool AShowJuvenileInfo);
    void AddSubjectResistanceReports(bool AShowJuvenileInfo);
    void AddCaseAttachments();
    // "Case <number> <yyyy-mm-dd-hhnn>.zip".
    QString ProposedZipFileName() const;
    // Builds the tree, lets the user pick, asks where to (none for a mail;
    // empty: cancelled) and writes; the tree goes after every normal end.
    void Export(const std::function<QString()>& AAskTarget,
                const std::function<void(const QString&)>& AWrite);
    // Writes the selected documents under the hourglass and the panel.
    void WriteDocuments(const std::function<void()>& AWrite);
    // The case file's path, asking before replacing a file; empty: cancelled.
    QString AskZipFileName();
    QString AskFolder();

    TTvSQLDatabase* FConnection;
    QPointer<QWidget> FDialogParent;
    std::unique_ptr<TTvDocList> FDocList;
    QString FOffenseNumber;
    IReportOutput* FOffenseReport = nullptr;
    std::unique_ptr<TdtmAttachments> FCaseAttachments;
    std::unique_ptr<TTvReportInfo> FSubjectResistanceReport;
    bool FIncludeCaseAttachments = false;
    bool FIncludeCADCall = false;
    bool FIncludeDomesticViolenceReports = false;
    bool FIncludeSubjectResistanceReports = false;
    QPointer<TTvProgressPanel> FProgressPanel;
    QPointer<QWidget> FCADLinkViewTabSheet;
    bool busy_ = false;
};
