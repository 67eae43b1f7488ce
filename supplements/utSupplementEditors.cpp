/*
 * Supplies the supplement editors through the ISupplementEditors interface in two forms.
 * TSupplementEditorsStandIn shows a message for each add, view and print and answers as if the
 * user had cancelled, while TSupplementEditors overrides those methods and forwards them to the
 * forms. Deleting a subject resistance report is inherited by the second class, so both forms
 * delete through dtmSRR. Each install function registers a function returning its own static
 * object.
 */
#include "supplements/utSupplementEditors.h"

#include "platform/core/DialogService.h"
#include "supplements/dmSRR.h"
#include "supplements/fmDVSupplementDetail.h"
#include "supplements/fmOFF_Vessel.h"
#include "supplements/fmOFF_VesselCharge.h"
#include "supplements/fmOffenseReportDVSupplementPrint.h"
#include "supplements/fmSRR.h"

namespace {

// The result is false in every case, so a bool method can show the message and report a cancel in
// one return statement; the void methods ignore it.
bool NotAvailable(const char* AEditorName) {
    core::MessageDlg(EditorNotAvailableText(QString::fromLatin1(AEditorName)),
                     core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
    return false;
}

}  // namespace

QString EditorNotAvailableText(const QString& AEditorName) {
    // The name lands mid-sentence, so it is passed in lower case without an article: "vessel"
    // gives "The vessel editor is not available in this installation."
    return QStringLiteral("The ") + AEditorName +
           QStringLiteral(" editor is not available in this installation.");
}

bool TSupplementEditorsStandIn::AddVessel(const QString&) {
    return NotAvailable("vessel");
}

bool TSupplementEditorsStandIn::ViewVessel(bool) {
    return NotAvailable("vessel");
}

bool TSupplementEditorsStandIn::AddVesselCharge(const QString&) {
    return NotAvailable("boating/resource charge");
}

bool TSupplementEditorsStandIn::ViewVesselCharge(bool) {
    return NotAvailable("boating/resource charge");
}

void TSupplementEditorsStandIn::AddDVSupplement(const QString&, QString& ANewKey) {
    // An empty key tells the caller that no supplement was added; without the clear, a key left
    // over in its variable could pass for a new one.
    ANewKey.clear();
    NotAvailable("domestic violence supplement");
}

bool TSupplementEditorsStandIn::ViewDVSupplement(const QString&, bool) {
    return NotAvailable("domestic violence supplement");
}

void TSupplementEditorsStandIn::PrintDVSupplement(const QString&, TTvSQLDatabase&, bool) {
    NotAvailable("domestic violence supplement print");
}

// AReportKey is not touched, so the caller keeps the key it came with, unlike the new key of
// AddDVSupplement.
bool TSupplementEditorsStandIn::ViewSubjectResistanceReport(QString&, const QString&,
                                                            const QString&) {
    return NotAvailable("subject resistance report");
}

void TSupplementEditorsStandIn::DeleteSubjectResistanceReport(const QString& AReportKey) {
    // Real work even here, with no message: dtmSRR must exist before this is called.
    dtmSRR->DeleteReport(AReportKey);
}

void InstallSupplementEditorsStandIn() {
    // The object outlives this function because the registered lambda returns a reference to it on
    // each call.
    static TSupplementEditorsStandIn editors;
    SupplementEditors.Install([]() -> ISupplementEditors& { return editors; });
}

// ANewKey is passed on by reference, so the form is what fills it; nothing is cleared here
// beforehand.
void TSupplementEditors::AddDVSupplement(const QString& AOffenseNo, QString& ANewKey) {
    TfrmDVSupplementDetail::Create_AddDVSupplement(AOffenseNo, ANewKey);
}

bool TSupplementEditors::ViewDVSupplement(const QString& ASupplementKey, bool AIsNew) {
    return TfrmDVSupplementDetail::Create_ViewDVSupplement(ASupplementKey, AIsNew);
}

void TSupplementEditors::PrintDVSupplement(const QString& ASupplementKey,
                                           TTvSQLDatabase& AConnection, bool AShowJuvenileInfo) {
    TfrmOffenseReportDVSupplementPrint::Create_PrintDVSupplement(ASupplementKey, AConnection,
                                                                 AShowJuvenileInfo);
}

bool TSupplementEditors::AddVessel(const QString& AOffenseReportKey) {
    return TfrmOFF_Vessel::AddVessel(AOffenseReportKey);
}

bool TSupplementEditors::ViewVessel(bool AIsNew) {
    return TfrmOFF_Vessel::ViewVessel(AIsNew);
}

bool TSupplementEditors::AddVesselCharge(const QString& AOffenseReportKey) {
    return TfrmOFF_VesselCharge::AddVesselCharge(AOffenseReportKey);
}

bool TSupplementEditors::ViewVesselCharge(bool AIsNew) {
    return TfrmOFF_VesselCharge::ViewVesselCharge(AIsNew);
}

// AReportKey is a reference that the form may change, so a caller should read it again after the
// call.
bool TSupplementEditors::ViewSubjectResistanceReport(QString& AReportKey,
                                                     const QString& AOffenseNo,
                                                     const QString& AOffenseReportKey) {
    return TfrmSRR::ViewSubjectResistanceReport(AReportKey, AOffenseNo, AOffenseReportKey);
}

void InstallSupplementEditors() {
    static TSupplementEditors editors;
    SupplementEditors.Install([]() -> ISupplementEditors& { return editors; });
}
