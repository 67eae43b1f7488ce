// The report editor's property section: its buttons through the property
// editor, and an item's submission into evidence with its label.
#include "offense/fmOffenseReport.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utEvidenceSubmission.h"
#include "offense/utOffenseTransEvents.h"

#include <QAbstractButton>

namespace {

QString Text(const db::DataSet& ADataSet, const char* AFieldName) {
    return ADataSet.FieldByName(QLatin1String(AFieldName)).AsString();
}

}  // namespace

// Pairs each button's object name with its handler, so a new property button needs one more row
// here. The names must match the buttons' object names exactly, since they are looked up as
// strings.
void TfrmOffenseReport::ConnectPropertySection() {
    const std::pair<const char*, void (TfrmOffenseReport::*)()> handlers[] = {
        {"btnAddProp", &TfrmOffenseReport::btnAddPropClick},
        {"btnViewProp", &TfrmOffenseReport::btnViewPropClick},
        {"btnDeleteProp", &TfrmOffenseReport::btnDeletePropClick},
        {"btnRecoverProp", &TfrmOffenseReport::btnRecoverPropClick},
        {"btnCICProp", &TfrmOffenseReport::btnCICPropClick},
        {"btnPrintLabelProp", &TfrmOffenseReport::btnPrintLabelPropClick}};
    for (const auto& [name, handler] : handlers)
        ConnectSectionButton(name, handler);
    // Live in view mode too.
    EnableSectionButton(SectionButton("btnPrintLabelProp"), true);
}

// An access level of "XX" disables the CIC button; every other level leaves it enabled.
void TfrmOffenseReport::ShowPropertySection() {
    EnableSectionButton(SectionButton("btnCICProp"),
                        FCICHelper->CICAccessLevel() != QLatin1String("XX"));
}

// ---------------------------------------------------------------------------
// The buttons.

void TfrmOffenseReport::btnAddPropClick() {
    if (!CAN_EDIT(false)) return;
    EditProperty(TTvPropertyAction::paAdd, xsOffNo());
    // The report's own row is read again once the editor closes, so the form doesn't go on showing
    // values from before the edit.
    dtmOffense->tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnRecoverPropClick() {
    if (!CAN_EDIT(false)) return;
    TdtmOffense& m = *dtmOffense;
    // Recovery applies only to an item whose code is "S". The empty test comes first because the
    // code is read from the current row, and both cases share one message.
    if (m.tblOFF_PRP.IsEmpty() || Text(m.tblOFF_PRP, "code") != QLatin1String("S")) {
        core::MessageDlg(QStringLiteral("You can only RECOVER a STOLEN Item!"),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    EditProperty(TTvPropertyAction::paRecover, xsOffNo());
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnViewPropClick() {
    TdtmOffense& m = *dtmOffense;
    if (m.tblOFF_PRP.IsEmpty()) {
        core::MessageDlg(QStringLiteral("There are no property records to view."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    // The view is logged before the editor opens. Field names, captions and values are parallel
    // lists: SERNO goes with "Serial #" and the first value, DESCRIPT with Description and the
    // second. Keep their order in step when adding a field.
    WriteViewEvent(&TOffenseTransEvents::evTransOffPrp,
                   {Text(m.tblOFF_PRP, "OFFENSENO"),
                    {},
                    {},
                    QStringLiteral("SERNO,DESCRIPT"),
                    QStringLiteral("\"Serial #\",Description"),
                    {Text(m.tblOFF_PRP, "SERNO"), Text(m.tblOFF_PRP, "DESCRIPT")}});
    EditProperty(TTvPropertyAction::paView, xsOffNo());
}

void TfrmOffenseReport::btnDeletePropClick() {
    if (!CAN_EDIT(false)) return;
    TdtmOffense& m = *dtmOffense;
    // A current row that belongs to another offense number counts as nothing to delete. Both
    // numbers are trimmed, so padding alone doesn't make them differ.
    if (m.tblOFF_PRP.IsEmpty() ||
        Text(m.tblOFF_PRP, "OFFENSENO").trimmed() != xsOffNo().trimmed()) {
        core::MessageDlg(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    // Both keys are copied before anything is deleted, because tblOFF_PRP no longer stands on this
    // row after Delete.
    const QString reportKey = Text(m.tblOFFENSE, "UNIQUEKEY");
    const QString itemKey = Text(m.tblOFF_PRP, "UNIQUEKEY");
    // CheckCIC can refuse the deletion before the user is asked anything.
    if (!FCICHelper->CheckCIC(reportKey, itemKey)) return;
    // Two questions in a row; any answer but Yes to either one leaves the item untouched.
    for (const QString& question :
         {QStringLiteral("DELETE PROPERTY ITEM FROM OFFENSE#: [") + xsOffNo() +
              QStringLiteral("] ?"),
          QStringLiteral("DELETE PROPERTY ITEM... ARE YOU REALLY SURE???")})
        if (core::MessageDlg(question, core::MsgDlgType::Warning,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
            return;
    if (!m.DeleteInTransaction(
            [&] {
                // The CIC entries go first, by the saved keys, then the row itself. The status is
                // updated last, so that it is worked out with both already gone.
                FCICHelper->DeleteCIC(reportKey, itemKey);
                m.tblOFF_PRP.Delete();
                FCICHelper->UpdateCICStatus();
            },
            {&m.tblOFF_PRP}))
        return;
    m.tblOFF_PRP.Refresh();
}

void TfrmOffenseReport::btnCICPropClick() {
    ShowCICList(TCICListKind::ckProperty);
}

// ---------------------------------------------------------------------------
// Evidence submission.

void TfrmOffenseReport::btnPrintLabelPropClick() {
    TdtmOffense& m = *dtmOffense;
    // Only the level "FA" passes. There is no CAN_EDIT test here, as the button also works in view
    // mode, so this right is what guards the submission.
    if (dtmAccess->GetAccessLevel(xsUserName, QStringLiteral("RMS"), QStringLiteral("OFFENSE"),
                                  QStringLiteral("EVP_SUBMITPRINT")) != QLatin1String("FA")) {
        core::MessageDlg(
            QStringLiteral(
                "User '%1' has no access to submit property to Evidence and print labels.")
                .arg(xsUserName),
            core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    if (m.tblOFF_PRP.IsEmpty()) {
        core::MessageDlg(QStringLiteral("There are no property records to print."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    // A connection of the submission's own, closed on every way out.
    TTvSQLDatabase evidence;
    // Configuration and program name are set before Connect, which opens the connection with them.
    evidence.setObjectName(QStringLiteral("dbEvidence"));
    evidence.SetTvConfigInfo(&m.TvConfigInfo);
    evidence.SetProgramName(QStringLiteral("Evidence"));
    evidence.Connect();

    // The key is saved because closing the table loses the position. Reopening fetches current
    // data, and a failed Locate means the item was removed in the meantime.
    const QString key = Text(m.tblOFF_PRP, "UniqueKey");
    m.tblOFF_PRP.Close();
    m.tblOFF_PRP.Open();
    if (!m.tblOFF_PRP.Locate(QStringLiteral("UniqueKey"), key)) {
        core::ShowMessage(QStringLiteral("Record has been deleted."));
        return;
    }
    QString evpNo = Text(m.tblOFF_PRP, "EvpNo").trimmed();
    // A number on the item is not enough; a matching Evp_Prp row must exist too. With EvpNo filled
    // but a count of 0, the item is treated as not submitted and goes through a new submission.
    if (!evpNo.isEmpty() &&
        DBSelectValue(evidence, QStringLiteral("SELECT COUNT(*) FROM Evp_Prp WHERE EvpNo = :EvpNo"),
                      {evpNo})
                .toInt() != 0) {
        if (core::MessageDlg(QStringLiteral("Property item is already in Evidence. Reprint label?"),
                             core::MsgDlgType::Confirmation,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
            return;
    } else {
        if (core::MessageDlg(QStringLiteral("Submit property item into Evidence and print label?"),
                             core::MsgDlgType::Confirmation,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
            return;
        // Drops a number that has no evidence row, so the label can only use the one the
        // submission returns.
        evpNo.clear();
        if (!SubmitPropertyToEvidence(evidence, evpNo)) return;
    }
    EvidenceServices().PrintPreview(evpNo);
}

// Returns false when no location is selected, leaving AEvpNo as it was; otherwise AEvpNo receives
// the new evidence number. The caller must have tblOFF_PRP standing on the item to submit.
bool TfrmOffenseReport::SubmitPropertyToEvidence(TTvSQLDatabase& AEvidence, QString& AEvpNo) {
    TdtmOffense& m = *dtmOffense;
    IEvidenceServices& services = EvidenceServices();
    // The submitter is kept in the form between submissions; the first one starts from the
    // report's OFFREPPERNO.
    if (EvdSubmitterPerNo.isEmpty()) EvdSubmitterPerNo = Text(m.tblOFFENSE, "OFFREPPERNO");
    bool analysis = false;
    qint64 locNo = -1;
    // Selection works on a local copy, and the remembered submitter is replaced only once a
    // location has been accepted.
    QString submitter = EvdSubmitterPerNo;
    if (!services.SelectLocation(AEvidence, TTvEvidenceLocationFilter::lfShowOnlyDropOffPoints,
                                 xsOffNo(), submitter, analysis, locNo))
        return false;
    EvdSubmitterPerNo = submitter;
    if (analysis) services.EvidenceTasks();

    TEvidenceSubmission submission;
    submission.userName = xsUserName;
    submission.agency = dtmAccess->GetUserPrimaryAgency(xsUserName);
    submission.serverKey = m.TvConfigInfo.ServerKey();
    submission.userPerNo = m.UserPerNo();
    submission.offenseNo = xsOffNo();
    submission.propertyKey = Text(m.tblOFF_PRP, "UniqueKey");
    submission.submitterPerNo = EvdSubmitterPerNo;
    submission.locNo = locNo;
    submission.analysis = analysis;
    AEvpNo = WriteEvidenceSubmission(services, AEvidence, m, submission);

    // Fetches the item again after the submission was written, while staying on the same row.
    RefreshDataSetKeepPosition(m.tblOFF_PRP);
    if (IsVolkeryVariation())
        if (ICaseDataModule* cases = VolkeryDataModule()) cases->RefreshEvidence();
    return true;
}
