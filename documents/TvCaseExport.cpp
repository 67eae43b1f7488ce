/*
 * Collects a case's documents into a tree and writes the ones the user picks to a folder, a zip
 * file or a mail. The three public save calls differ only in the target question and the final
 * write; Export runs the shared steps around them. The report number, the include switches, the
 * offense report and the dispatch page must be set beforehand, because the tree is built from them
 * at the start of each export. The tree points to the connection, the offense report and the case
 * attachment store without owning them, so these have to outlive it.
 */
#include "documents/TvCaseExport.h"

#include "attachments/dmAttachments.h"
#include "common/utJuvenileInfo.h"
#include "documents/TvProgressPanel.h"
#include "documents/fmSelectDocuments.h"
#include "documents/utLinkViewCommands.h"
#include "documents/utLinkViewers.h"
#include "documents/utReportList.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/dmAccess.h"
#include "foundation/utTvUtils.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/WinPath.h"
#include "platform/db/Connection.h"
#include "platform/db/Parameters.h"
#include "platform/db/Result.h"
#include "platform/os/Paths.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PagedReport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QScopedValueRollback>

core::Hook<std::unique_ptr<ui::PagedReport>(const QString&, TTvSQLDatabase&, bool)>
    CreateDVSupplementReport("CreateDVSupplementReport");

namespace {

// The left joins keep a supplement whose victim has no person row; its name columns are then null.
// The server works out the juvenile flag, and readuncommitted keeps the query from waiting on
// reports being saved.
const QString DVSupplementsSql = QStringLiteral(
    "SELECT   DV.UniqueKey,   P.LName,   P.FName,   P.MName,   P.Title,   "
    "CFG.dbo.fntv_IsJuvenile2(P.DOB, O.Occur_Date, GetDate(), P.CODE) AS IsJuvenile FROM   "
    "Offense..Off_DVSupplement DV (readuncommitted)   LEFT JOIN Offense..Off_Per P "
    "(readuncommitted)     ON DV.VictimFKey = P.UniqueKey   LEFT JOIN Offense..Offense O "
    "(readuncommitted)     ON O.OffenseNo = P.OffenseNo WHERE   DV.OffenseNo = :OffenseNo "
    "ORDER BY   P.LName, P.Title, P.FName, P.MName");
// Sorted by report time, not by name as the supplements are. Both queries must return the name
// columns and IsJuvenile under these names, because PersonName reads them by name.
const QString SubjectResistanceSql = QStringLiteral(
    "SELECT p.LName, p.FName, p.MName, p.Title, sr.UniqueKey, "
    "CFG.dbo.fntv_IsJuvenile2(p.DOB, o.Occur_Date, GetDate(), p.CODE) AS IsJuvenile FROM "
    "RMS..SRR_SubjectResistance sr LEFT JOIN Offense..Off_Per p        ON "
    "sr.OffenseReportPersonUniqueFKey = p.UniqueKey LEFT JOIN Offense..Offense o ON "
    "o.OffenseNo = p.OffenseNo WHERE sr.OffenseNo = :OffenseNo ORDER BY ReportDateTime");
const QString CADIncidentSql = QStringLiteral(
    "SELECT CAD_INCID FROM Offense..Offense (readuncommitted) WHERE OffenseNo = :OffenseNo");

QString LoggedInUser() {
    return dtmAccess ? dtmAccess->UserName() : QString();
}

// Without the access module the answer is no, so juveniles' names are masked.
bool CanViewJuvenileInfo() {
    return dtmAccess && dtmAccess->CanViewJuvenileInfo();
}

// A person's name as the report shows it: a juvenile the user may not see,
// and a sealed or expunged person, by the marker alone.
QString PersonName(const db::Result& ARows, qsizetype ARow, bool AShowJuvenileInfo) {
    const auto text = [&](const char* column) {
        return ARows.Value(ARow, QLatin1String(column)).toString().trimmed();
    };
    // Tested before the sealed and expunged markers, so a sealed juvenile too shows as
    // "[JUVENILE]" to a user without the right.
    if (ARows.Value(ARow, QStringLiteral("IsJuvenile")).toInt() != 0 && !AShowJuvenileInfo)
        return MaskedJuvenileName();
    const QString last = text("LName");
    // Returned before formatting, so that no first name, middle name or title is joined to the
    // marker.
    if (last == QLatin1String("[SEALED]") || last == QLatin1String("[EXPUNGED]")) return last;
    return FormatPersonName(text("FName"), text("MName"), last, text("Title"), 0).trimmed();
}

// The statement has to name its parameter :OffenseNo.
std::unique_ptr<db::Result> ReadRows(TTvSQLDatabase& AConnection, const QString& ASql,
                                     const QString& AOffenseNumber) {
    db::Parameters parameters;
    parameters.Set(QStringLiteral("OffenseNo"), AOffenseNumber);
    return AConnection.Connection().Query(ASql, parameters);
}

// The store comes back without a key; the caller must call SetAttachedToFKey before reading its
// attachment list.
std::unique_ptr<TdtmAttachments> AttachmentStore(TTvSQLDatabase& AConnection,
                                                 const QString& ATableName) {
    auto store = std::make_unique<TdtmAttachments>();
    store->SetConnection(&AConnection);
    store->SetTableName(ATableName);
    store->SetAttachedToFKeyFields(QStringLiteral("AttachedToFKey"));
    return store;
}

// The folder of a group, with its description as folder name.
template <typename Folder = TTvDocList>
Folder& AddFolder(TTvDocList& AParent, const QString& ADescription) {
    // The parent list keeps the new folder; callers get a reference to fill it further.
    Folder& folder = AParent.AddNew<Folder>();
    folder.SetDescription(ADescription);
    folder.SetFolderName(ADescription);
    folder.SetIcon(SelectDocFolderIcon());
    return folder;
}

}  // namespace

// ---------------------------------------------------------------------------
// TTvDVSuppDoc

void TTvDVSuppDoc::WriteToFile(const QString& AFileName) {
    // Checked first, so that a missing connection fails before a layout is built or a file
    // touched.
    if (!FConnection)
        throw Exception(QStringLiteral("The supplement %1 has no connection").arg(FDVSupplementKey));
    // The layout is built only at writing time, so supplements the user leaves out cost nothing.
    // The juvenile right is asked again here, for the printed content.
    const std::unique_ptr<ui::PagedReport> report =
        CreateDVSupplementReport(FDVSupplementKey, *FConnection, CanViewJuvenileInfo());
    // The base class is lent a pointer to the local report. This guard takes it back on every way
    // out, exceptions included; being declared after the report, it runs while the report still
    // exists.
    struct Detach {
        TTvReportBuilderDoc& document;
        ~Detach() { document.SetReport(nullptr); }
    } detach{*this};
    SetReport(report.get());
    TTvReportBuilderDoc::WriteToFile(AFileName);
}

// ---------------------------------------------------------------------------
// TTvCaseExport

TTvCaseExport::TTvCaseExport(TTvSQLDatabase& AConnection, QWidget* ADialogParent)
    : FConnection(&AConnection),
      FDialogParent(ADialogParent),
      FDocList(std::make_unique<TTvDocList>()),
      FCaseAttachments(AttachmentStore(AConnection, QStringLiteral("Offense..CaseAttachments"))),
      FProgressPanel(new TTvProgressPanel(ADialogParent)) {
    TTvProgressPanel* panel = FProgressPanel;
    FDocList->SetOnProgress([panel](const QString& AMsg) { panel->UpdateProgress(AMsg); });
    // A document that starts an outside program passes its cancel function here, and an empty one
    // when the program is over.
    FDocList->SetOnProgramRunning(
        [panel](std::function<void()> ACancel) { panel->SetCancel(std::move(ACancel)); });
    TTvReportList reports;
    reports.BuildReportsMenu(AConnection, QStringLiteral("SRR"), TTvReportKind::rkSingleRecord,
                             nullptr, QString());
    if (const TTvReportInfo* found = reports.DefaultReport()) {
        // The report list ends with this constructor, so its default entry is copied into an
        // object that lasts. Without a default the pointer stays null.
        FSubjectResistanceReport =
            std::make_unique<TTvReportInfo>(QString(), QString(), QString(), false, nullptr);
        FSubjectResistanceReport->Assign(*found);
        // Has to follow Assign, so that no print handler taken over from the catalogue entry
        // remains in the copy.
        FSubjectResistanceReport->SetBeforePrint({});
        FSubjectResistanceReport->SetAfterPrint({});
    }
}

TTvCaseExport::~TTvCaseExport() {
    // The dialog parent may have deleted the panel already; the QPointer is then null and the
    // delete does nothing. The list is reset by hand below because members are destroyed in
    // reverse order, which would take the attachment store first.
    delete FProgressPanel.data();
    // The case attachments' documents point into the store's snapshots.
    FDocList.reset();
}

// Needs the panel alive, so it must not be called after the dialog parent is destroyed.
TTvProgressPanel& TTvCaseExport::ProgressPanel() const {
    return *FProgressPanel;
}

// Supplements in a tree already built keep the connection they were given; the next build uses the
// new one.
void TTvCaseExport::SetConnection(TTvSQLDatabase& AValue) {
    FConnection = &AValue;
    FCaseAttachments->SetConnection(&AValue);
}

void TTvCaseExport::BuildDocumentTree() {
    // The old documents go before anything else, as they point into the attachment store that
    // AddCaseAttachments is about to give a key again.
    FDocList->Clear();
    FDocList->SetDescription(QStringLiteral("Case %1").arg(FOffenseNumber));
    FDocList->SetIcon(SelectDocFolderIcon());
    const QString user = LoggedInUser();
    // Read once per build, so that all descriptions in one tree follow the same rule.
    const bool juveniles = CanViewJuvenileInfo();

    // The report is optional. It gets its number and user now but prints only when its document is
    // written.
    if (FOffenseReport) {
        FOffenseReport->SetReportNumber(FOffenseNumber);
        FOffenseReport->SetUserName(user);
        auto& report = FDocList->AddNew<TTvReportDLLDoc>();
        report.SetReport(FOffenseReport);
        report.SetDescription(QStringLiteral("Offense Report %1").arg(FOffenseNumber));
        report.SetIcon(SelectDocReportIcon());
    }
    if (FIncludeCADCall) AddCADCall(user);
    if (FIncludeDomesticViolenceReports) AddDomesticViolenceReports(juveniles);
    if (FIncludeSubjectResistanceReports) AddSubjectResistanceReports(juveniles);
    if (FIncludeCaseAttachments) AddCaseAttachments();
    // Comes last, so that the selection covers everything added above.
    FDocList->SetSelected(TTvDocSelected::sdsSelected);
}

void TTvCaseExport::AddCADCall(const QString& AUserName) {
    const auto rows = ReadRows(*FConnection, CADIncidentSql, FOffenseNumber);
    // No row, a null and a blank number all end as an empty text, and then no call is added.
    const QString incident =
        rows->RowCount() > 0 ? rows->Value(0, 0).toString().trimmed() : QString();
    // Null when no page was set, when the page has been destroyed and when the widget is of
    // another kind.
    auto* sheet = qobject_cast<TTvLinkViewTabSheet*>(FCADLinkViewTabSheet.data());
    if (incident.isEmpty() || !sheet || !sheet->UserHasAccess()) return;
    auto* command =
        qobject_cast<TTvLinkViewCmdExecute*>(sheet->LinkViewer().CommandList().DefaultCommand());
    // The call is left out without a message if the page's default command is not one that runs a
    // program, or if the page holds no record.
    if (!command || sheet->LinkViewer().RecordCount() <= 0) return;
    auto& call = FDocList->AddNew<TTvCmdExecuteDoc>();
    call.SetExtension(QStringLiteral(".pdf"));
    call.SetApplicationName(command->FileName());
    // The target is added as a last, quoted argument: "/p" becomes "/p "[FileName]"". The document
    // splits the line before filling in values, so a path with blanks stays one argument.
    call.SetCommandLine(command->CommandLine() + QStringLiteral(" \"[FileName]\""));
    call.AddSubstitution(QStringLiteral("[Incident Number]"), incident);
    call.AddSubstitution(QStringLiteral("[UserName]"), AUserName);
    call.SetDescription(QStringLiteral("CAD Call %1").arg(incident));
    call.SetIcon(SelectDocReportIcon());
}

void TTvCaseExport::AddDomesticViolenceReports(bool AShowJuvenileInfo) {
    const auto rows = ReadRows(*FConnection, DVSupplementsSql, FOffenseNumber);
    // Leaves before the folder is made, so the tree shows no empty one.
    if (rows->RowCount() == 0) return;
    TTvDocList& folder = AddFolder(*FDocList, QStringLiteral("Domestic Violence Supplements"));
    for (qsizetype row = 0; row < rows->RowCount(); ++row) {
        auto& supplement = folder.AddNew<TTvDVSuppDoc>();
        supplement.SetDVSupplementKey(rows->Value(row, QStringLiteral("UniqueKey")).toString());
        supplement.SetConnection(FConnection);
        supplement.SetDescription(
            QStringLiteral("DV Supplement %1").arg(PersonName(*rows, row, AShowJuvenileInfo)));
        supplement.SetIcon(SelectDocReportIcon());
    }
}

void TTvCaseExport::AddSubjectResistanceReports(bool AShowJuvenileInfo) {
    const auto rows = ReadRows(*FConnection, SubjectResistanceSql, FOffenseNumber);
    if (rows->RowCount() == 0) return;
    TTvDocList& folder = AddFolder(*FDocList, QStringLiteral("Subject Resistance Reports"));
    for (qsizetype row = 0; row < rows->RowCount(); ++row) {
        const QString key = rows->Value(row, QStringLiteral("UniqueKey")).toString();
        const QString description = QStringLiteral("Subject Resistance Report %1")
                                        .arg(PersonName(*rows, row, AShowJuvenileInfo));
        auto& report = folder.AddNew<TTvCrystalReportsDoc>();
        report.SetDescription(description);
        report.SetIcon(SelectDocReportIcon());
        // With no default report this passes null; the document still appears in the tree, but
        // writing it throws.
        report.SetReport(FSubjectResistanceReport.get());
        // SetReport made a copy for this document, so the key set here does not reach the reports
        // of the other rows.
        if (report.Report()) report.Report()->SetParamValues(key);

        // The attachments' folder stands beside its report in the same parent, not beneath it.
        auto& attachments =
            AddFolder<TTvAttachmentDocList>(folder, description + QStringLiteral(" Attachments"));
        // A store serves one key at a time and its snapshots are needed until the files are
        // written, so every report gets its own.
        std::unique_ptr<TdtmAttachments> store =
            AttachmentStore(*FConnection, QStringLiteral("RMS..SRR_Attachments"));
        store->SetAttachedToFKey(key);
        // The folder takes the store over and deletes it in its destructor, after its documents.
        attachments.SetdtmAttachments(store.release());
        attachments.SetOwnsDtmAttachments(true);
        attachments.AddAllAttachments();
        // Whether there are attachments is known only after reading them into the folder, so an
        // empty one is taken out again. The reference must not be used after this.
        if (attachments.Count() == 0) folder.Remove(&attachments);
    }
}

void TTvCaseExport::AddCaseAttachments() {
    // The key must be set before AttachmentList is read below. The store stays with the exporter
    // and is only lent to the folder, which is added even when the case has no attachments.
    FCaseAttachments->SetAttachedToFKey(FOffenseNumber);
    auto& folder = AddFolder<TTvAttachmentDocList>(*FDocList, QStringLiteral("Case Attachments"));
    folder.AddAttachmentInfoList(FCaseAttachments->AttachmentList(), FCaseAttachments.get());
}

QString TTvCaseExport::ProposedZipFileName() const {
    // In this format nn stands for minutes, since mm is the month: seven minutes past 14 hours
    // ends the name in "1407.zip".
    return QStringLiteral("Case %1 %2.zip")
        .arg(FOffenseNumber, FormatDateTime(QStringLiteral("yyyy-mm-dd-hhnn"), Now()));
}

void TTvCaseExport::WriteDocuments(const std::function<void()>& AWrite) {
    const core::HourglassGuard hourglass;
    // Stops the panel when the write throws as well; it is set up before Start so that a failure
    // there is covered too.
    struct StopPanel {
        TTvProgressPanel* panel;
        ~StopPanel() {
            if (panel) panel->Stop();
        }
    } stop{FProgressPanel};
    FProgressPanel->Start(FDocList->CountSelectedDocuments());
    AWrite();
}

QString TTvCaseExport::AskFolder() {
    QFileDialog dialog(FDialogParent, QStringLiteral("Save Documents"));
    dialog.setObjectName(QStringLiteral("SaveDocumentsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (ui::ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Targets travel as drive paths; the documents turn them into native paths when they write.
    return os::DrivePath(dialog.selectedFiles().constFirst());
}

QString TTvCaseExport::AskZipFileName() {
    QFileDialog dialog(FDialogParent, QStringLiteral("Save Case File"));
    dialog.setObjectName(QStringLiteral("SaveCaseFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The question goes through the dialog service, where tests answer it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets one: "smith" becomes "smith.zip".
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.setNameFilters({QStringLiteral("Zip files (*.zip)"), QStringLiteral("All files (*.*)")});
    dialog.selectFile(ProposedZipFileName());
    // A missing folder or a refused replacement shows the same dialog again; only cancelling it
    // ends the loop with an empty name.
    while (ui::ShowModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QFileInfo chosen(dialog.selectedFiles().constFirst());
        // Asked before the test for an existing file: in a missing folder no file exists, so the
        // name would otherwise pass as a new one.
        if (!chosen.absoluteDir().exists()) {
            core::MessageDlg(QStringLiteral("The folder %1 does not exist.")
                                 .arg(chosen.absolutePath()),
                             core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
            continue;
        }
        // A new name is taken without a question; for an existing file any answer but Yes goes
        // back to the dialog.
        if (!chosen.exists() ||
            core::MessageDlg(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(chosen.fileName()),
                             core::MsgDlgType::Confirmation,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) ==
                core::ModalResult::Yes)
            return os::DrivePath(chosen.absoluteFilePath());
    }
    return {};
}

void TTvCaseExport::Export(const std::function<QString()>& AAskTarget,
                           const std::function<void(const QString&)>& AWrite) {
    // The dialogs run event loops, so another export can be requested during this one. It is
    // ignored, as rebuilding the tree would destroy the documents in use.
    if (busy_) return;
    // Puts the flag back on exceptions too; otherwise one failed export would block all later
    // ones.
    const QScopedValueRollback busy(busy_, true);
    BuildDocumentTree();
    if (SelectDocuments(*FDocList, FDialogParent)) {
        const QString target = AAskTarget ? AAskTarget() : QString();
        // An empty target means cancelled only if a question was asked; a mail has no question and
        // goes on with an empty target.
        if (!AAskTarget || !target.isEmpty()) {
            WriteDocuments([&] { AWrite(target); });
            if (AAskTarget)
                core::MessageDlg(
                    QStringLiteral("Case %1 has been saved to %2").arg(FOffenseNumber, target),
                    core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        }
    }
    // Also reached after a cancel. An exception skips it, and the tree then stays until the next
    // build clears it.
    FDocList->Clear();
}

void TTvCaseExport::SaveToFolder() {
    Export([this] { return AskFolder(); },
           [this](const QString& AFolder) { FDocList->SaveToFolder(AFolder); });
}

void TTvCaseExport::SaveToZipFile() {
    Export([this] { return AskZipFileName(); },
           [this](const QString& AFile) { FDocList->SaveToZipFile(AFile, QString()); });
}

void TTvCaseExport::SendAsMailAttachment() {
    // The empty first argument tells Export to ask for no target and to show no closing message.
    Export({}, [this](const QString&) {
        FDocList->SendAsMailAttachment(QString(), QStringLiteral("Case %1").arg(FOffenseNumber),
                                       QString(), QString(), QString(), ProposedZipFileName(),
                                       QString());
    });
}
