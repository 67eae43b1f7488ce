// The domestic-violence supplement print: its data sources, the preview and
// the report the case export renders.
#include "supplements/fmOffenseReportDVSupplementPrint.h"

#include "foundation/TvSQLDatabase.h"
#include "libs/ReportWindows.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Modal.h"

#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>
#include <optional>

namespace {

// Used in the error messages below; MakeDocument sets the document's title from its own copy of
// this text, so change both together.
const QString DocumentTitle = QStringLiteral("Domestic Violence Supplement Report");

// The current row of a dataset by its fields' names.
QVariantMap CurrentRow(const db::DataSet& dataSet) {
    // Values are filed under the dataset's own field names. The layout looks them up without
    // regard to letter case, so the procedure's spelling may differ in that.
    QVariantMap row;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        row.insert(dataSet.Fields(i).FieldName(), dataSet.Fields(i).Value());
    return row;
}

}  // namespace

// The report as the case export and the print see it: the document read
// from the procedures each time it is drawn.
class TfrmOffenseReportDVSupplementPrint::TReport : public ui::PagedReport {
public:
    explicit TReport(TfrmOffenseReportDVSupplementPrint& form) : form_(form) {}

    int DrawPages(QPagedPaintDevice& device) override {
        return layout::Draw(form_.ReadDocument(), device);
    }

    void SaveToPDF(const QString& file) override {
        // Read before the file is opened, so an error from a procedure leaves before anything is
        // written.
        const layout::Document document = form_.ReadDocument();
        // Written beside the target and moved into place whole.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Report ") + DocumentTitle +
                            QStringLiteral(" could not be saved to file ") + file);
        int pages = 0;
        {
            // The inner block ends the writer's life before commit, because the PDF must be
            // complete in the file by then.
            QPdfWriter writer(&out);
            writer.setResolution(layout::Resolution);
            writer.setTitle(document.title);
            writer.setCreator(QStringLiteral("Tervala"));
            layout::SetUpPage(writer);
            pages = layout::Draw(document, writer);
        }
        // Zero pages count as a failure too. Without a commit QSaveFile discards its temporary
        // file, so an earlier file of that name stays as it was.
        if (pages == 0 || !out.commit())
            throw Exception(QStringLiteral("Report ") + DocumentTitle +
                            QStringLiteral(" could not be saved to file ") + file);
    }

private:
    TfrmOffenseReportDVSupplementPrint& form_;
};

TfrmOffenseReportDVSupplementPrint::TfrmOffenseReportDVSupplementPrint(QWidget* owner)
    : QWidget(owner), report_(std::make_unique<TReport>(*this)) {
    setObjectName(QStringLiteral("frmOffenseReportDVSupplementPrint"));
    spGetDVSupplement.setObjectName(QStringLiteral("spGetDVSupplement"));
    spGetDVSupplement.SetStoredProcName(QStringLiteral("tvsp_GetOffenseReportDVSupplement"));
    spGetDVSuppCharges.setObjectName(QStringLiteral("spGetDVSuppCharges"));
    spGetDVSuppCharges.SetStoredProcName(QStringLiteral("tvsp_GetOffenseReportDVSuppCharges"));
}

// Defined here, where TReport is complete: the header only declares it, and deleting report_ needs
// the whole type.
TfrmOffenseReportDVSupplementPrint::~TfrmOffenseReportDVSupplementPrint() {
    spGetDVSupplement.Close();
    spGetDVSuppCharges.Close();
}

ui::PagedReport& TfrmOffenseReportDVSupplementPrint::Report() {
    return *report_;
}

namespace {

// The form's report together with the form it reads through.
class TOwnedReport : public ui::PagedReport {
public:
    // Owning the form keeps alive what the inner report refers to; destroying this report frees
    // the form, which closes its procedures.
    explicit TOwnedReport(std::unique_ptr<TfrmOffenseReportDVSupplementPrint> form)
        : form_(std::move(form)) {}
    int DrawPages(QPagedPaintDevice& device) override { return form_->Report().DrawPages(device); }
    void SaveToPDF(const QString& file) override { form_->Report().SaveToPDF(file); }

private:
    std::unique_ptr<TfrmOffenseReportDVSupplementPrint> form_;
};

}  // namespace

std::unique_ptr<ui::PagedReport> TfrmOffenseReportDVSupplementPrint::CreateReport(
    const QString& ASupplementKey, TTvSQLDatabase& AConnection, bool AShowJuvenileInfo) {
    // Nothing is read yet, so procedure errors surface in DrawPages or SaveToPDF. The connection
    // is kept as a pointer and must stay alive for as long as the report may draw.
    auto form = std::make_unique<TfrmOffenseReportDVSupplementPrint>();
    form->SetSupplementKey(ASupplementKey);
    form->SetConnection(&AConnection);
    form->SetShowJuvenileInfo(AShowJuvenileInfo);
    return std::make_unique<TOwnedReport>(std::move(form));
}

void TfrmOffenseReportDVSupplementPrint::OpenDataSources() {
    for (TTvMSStoredProc* procedure : {&spGetDVSupplement, &spGetDVSuppCharges}) {
        // An open procedure keeps its rows, so a second draw runs no new query. Key and connection
        // therefore have to be set before the first read.
        if (procedure->Active()) continue;
        procedure->SetConnection(FConnection);
        // The order matters: the connection is set before Prepare, and the parameter is looked up
        // by name only after it.
        if (!procedure->Prepared()) procedure->Prepare();
        procedure->ParamByName(QStringLiteral("SupplementKey")).SetValue(FSupplementKey);
        procedure->Open();
    }
}

layout::Document TfrmOffenseReportDVSupplementPrint::ReadDocument() {
    const core::HourglassGuard hourglass;
    OpenDataSources();
    std::optional<QVariantMap> supplement;
    // With no row this stays empty and reaches MakeDocument as a null pointer, which gives the
    // blank page.
    if (!spGetDVSupplement.IsEmpty()) supplement = CurrentRow(spGetDVSupplement);
    QList<QStringList> charges;
    // First rewinds the dataset: on a later draw it is still open and stands at the end, where the
    // previous loop left it.
    for (spGetDVSuppCharges.First(); !spGetDVSuppCharges.Eof(); spGetDVSuppCharges.Next())
        charges.append({spGetDVSuppCharges.FieldByName(QStringLiteral("FSN")).AsString(),
                        spGetDVSuppCharges.FieldByName(QStringLiteral("FCICCODEV")).AsString(),
                        spGetDVSuppCharges.FieldByName(QStringLiteral("FSDESC")).AsString()});
    return MakeDocument(supplement ? &*supplement : nullptr, charges, FShowJuvenileInfo);
}

void TfrmOffenseReportDVSupplementPrint::PrintDVSupplement(const QString& ASupplementKey,
                                                           TTvSQLDatabase& AConnection,
                                                           bool AShowJuvenileInfo) {
    FSupplementKey = ASupplementKey;
    FConnection = &AConnection;
    FShowJuvenileInfo = AShowJuvenileInfo;
    // The preview gets a finished document, so a read error reaches the caller before PreviewModal
    // is called.
    const layout::Document document = ReadDocument();
    layout::ModalHost host;
    host.parent = parentWidget();
    host.showModal = [](QDialog& dialog) { return ui::ShowModal(dialog); };
    host.reportError = [](const QString& message) {
        core::MessageDlg(message, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    };
    layout::PreviewModal(document, host);
}

void TfrmOffenseReportDVSupplementPrint::Create_PrintDVSupplement(const QString& ASupplementKey,
                                                                  TTvSQLDatabase& AConnection,
                                                                  bool AShowJuvenileInfo) {
    // The form has no owner, so the preview's parent is null, and the form is destroyed on return.
    TfrmOffenseReportDVSupplementPrint form;
    form.PrintDVSupplement(ASupplementKey, AConnection, AShowJuvenileInfo);
}
