/*
 * Reads one evidence item, turns its row into a plain label value and shows that in a print
 * preview. The static PrintPreview runs the whole path: it makes a module, opens the query by item
 * number, takes the label and hands it to the drawing code for each painting. Open must come
 * before Label, which reads the current row.
 */
#include "supplements/dmEvidenceLabelReport.h"

#include "offense/rptOffNar.h"
#include "platform/core/FormatDateTime.h"
#include "supplements/utEvidenceLabel.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// A null date prints as nothing. Month and day have no leading zeros, so 5 March starts "3/5/".
QString Date(const db::Field& AField) {
    return AField.IsNull() ? QString()
                           : FormatDateTime(QStringLiteral("m/d/yyyy"), AField.AsDateTime());
}

}  // namespace

TdtmEvidenceLabelReport::TdtmEvidenceLabelReport(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmEvidenceLabelReport"));
    dbEvidence.setObjectName(QStringLiteral("dbEvidence"));
    dbEvidence.SetTvConfigInfo(&TvConfigInfo);
    dbEvidence.SetProgramName(QStringLiteral("EVIDENCE"));
    qryEvpPrp.setObjectName(QStringLiteral("qryEvpPrp"));
    qryEvpPrp.SetConnection(&dbEvidence);
    qryEvpPrp.SetReadOnly(true);
    // The outer join keeps an item whose property type has no match, with a null Article.
    // READUNCOMMITTED reads past the locks of a user editing the item, so unsaved changes may
    // show. Label looks the columns up by these names.
    qryEvpPrp.SetSQL(QStringLiteral(
        "SELECT P.EvpNo, P.OffenseNo, P.ExhibitNo, P.Recovered, UPPER(T.Description) AS "
        "Article,\n"
        "  P.Brand, P.ModelNo, P.SerNo, P.OAN, P.Descript, P.Evidence, P.OFFREPNAME AS "
        "OffRepName,\n"
        "  P.OFFREPNO AS OffRepNo, P.EnterD, P.DrugType, P.DrugQuantity, P.DrugMeasurement\n"
        "FROM Evp_Prp P (READUNCOMMITTED)\n"
        "  LEFT OUTER JOIN Cfg..CfgPropertyType T ON T.UniqueKey = P.FK_PropertyType\n"
        "WHERE P.EvpNo = :EvpNo"));
    qryEvpPrp.ParamByName(QStringLiteral("EvpNo")).SetSize(15);
}

TdtmEvidenceLabelReport::~TdtmEvidenceLabelReport() = default;

void TdtmEvidenceLabelReport::Open(const QString& AEvpNo) {
    // Closed before the parameter changes, so the same module can be opened on another item.
    qryEvpPrp.Close();
    qryEvpPrp.ParamByName(QStringLiteral("EvpNo")).SetValue(AEvpNo);
    qryEvpPrp.Open();
}

TEvidenceLabel TdtmEvidenceLabelReport::Label() const {
    const auto field = [this](const char* AName) -> const db::Field& {
        return qryEvpPrp.FieldByName(QLatin1String(AName));
    };
    const auto text = [&field](const char* AName) { return field(AName).AsString().trimmed(); };
    TEvidenceLabel label;
    label.evpNo = text("EvpNo");
    label.propertyType = field("Evidence").AsBoolean() ? QStringLiteral("EVIDENCE")
                                                       : QStringLiteral("FOUND PROPERTY");
    label.entered = Date(field("EnterD"));
    label.recovered = Date(field("Recovered"));
    label.offenseNo = text("OffenseNo");
    label.exhibitNo = text("ExhibitNo");
    label.article = text("Article");
    label.brand = text("Brand");
    label.serNo = text("SerNo");
    label.modelNo = text("ModelNo");
    label.oan = text("OAN");
    // The description is taken as stored; the other text fields are trimmed.
    label.description = field("Descript").AsString();
    label.drugText = EvidenceLabel::DrugText(text("DrugType"), field("DrugQuantity").AsFloat(),
                                             text("DrugMeasurement"));
    label.offRepNo = text("OffRepNo");
    label.offRepName = text("OffRepName");
    return label;
}

void TdtmEvidenceLabelReport::PrintPreview(const QString& AEvpNo) {
    TdtmEvidenceLabelReport module;
    module.Open(AEvpNo);
    // The label is a value of its own, so repainting does not read the database again.
    const TEvidenceLabel label = module.Label();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Evidence Label ") + label.evpNo);
    // The page is set up before the dialog receives the printer, so the first painting already has
    // it.
    EvidenceLabel::SetUpPage(printer);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("Evidence Label"));
    // The signal comes for each painting, on the screen or for the printer. The handler refers to
    // the local label, which lasts until this method returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&label](QPrinter* target) { EvidenceLabel::Draw(label, *target); });
    rptOffNar::ShowPreview(dialog, nullptr, rptOffNar::TPreviewZoom::pzWholePage);
}
