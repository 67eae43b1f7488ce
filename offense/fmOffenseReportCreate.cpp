// Creating a report (blank, from a dispatch call or from an arrest report)
// and deleting one, with the questions and checks around the data module's
// creation and deletion.
#include "offense/fmOffenseReport.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/fmCallHistory.h"
#include "offense/fmOff_ReverseLinkedReports.h"
#include "offense/utCadServices.h"
#include "platform/core/Exceptions.h"

#include <utility>

namespace {

// Creates offense reports and deletes them, asking the user what is needed on the way. Add picks a
// route by whether CAD is in use, gets the numbers from prompts, a CAD incident or an arrest
// report, lets the data module create the report and then opens it. Delete runs a chain of checks
// on rights, report state, linked reports and other users' edit flags, and reaches the data only
// after two confirmations. Both work on the datasets shared through dtmOffense, which
// OpenReportToDelete must fill before DeleteRefused or the linked-report checks read them.
const QString CRLF = QStringLiteral("\r\n");

void Warn(const QString& text) {
    core::MessageDlg(text, core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
}

// Runs the ending however the routine leaves.
template <typename F>
class Finally {
public:
    // The ending is moved in and kept until the object goes out of scope, so whatever it captures
    // by reference must be declared earlier and live longer.
    explicit Finally(F ending) : ending_(std::move(ending)) {}
    // Runs on a return and on an exception alike. An ending must not let an exception out, because
    // a destructor is noexcept by default and the program would terminate.
    ~Finally() { ending_(); }
    // A copy would run the same ending a second time, so copying is ruled out.
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F ending_;
};

// The arrest reports a report may be made from; kept in the dialect the
// translator reads.
const QString ArrestStatement = QStringLiteral(
    "SELECT   a.OffenseNo, a.ArrestNo, a.LName, a.FName, a.MName, a.DOB,   a.Title, "
    "a.Approx_Age, a.Race, a.Sex, a.Height, a.Weight, a.Hair,   a.Eyes,   ReportType =     CASE "
    "      WHEN a.OTTIC = 1 THEN isNull(c3.ShortDescription, c1.ShortDescription)       ELSE "
    "c1.ShortDescription     END + ' ' +     CASE       WHEN "
    "Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'A' AND         "
    "Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'N' THEN c2.LongDescription       ELSE "
    "''     END FROM   Arrest..Arrest a with (nolock)   LEFT JOIN Arrest..CfgArrType c1 with "
    "(nolock) ON a.ArrestType = c1.ArrestType and c1.GroupID = 1   LEFT JOIN Arrest..CfgArrType "
    "c2 with (nolock) ON a.WARSTATUS = c2.WarStatus and c2.GroupID = 2   LEFT JOIN "
    "Arrest..CfgArrType c3 with (nolock) ON ((c1.ArrestType = c3.ArrestType) and (c3.GroupID = "
    "3)) WHERE   IsNull(a.OffenseNo, '') <> '' AND   a.OffenseNo NOT IN (SELECT OffenseNo FROM "
    "Offense..Offense with (nolock)) AND   IsNull(a.OffenseReportUniqueFKey, '') = ''");

}  // namespace

// ---------------------------------------------------------------------------
// Creating.

int TfrmOffenseReport::AskReportCreationMethod(bool AFromCAD) {
    // Returns 0 for the first route offered, 1 for an arrest report and 2 for anything else, such
    // as Cancel. Exactly one button is added ahead of the arrest one in each case, which keeps the
    // arrest report at position 1 whatever the first button says.
    core::TaskDialogRequest request;
    request.title = QStringLiteral("New Offense Report");
    request.instruction = QStringLiteral("How would you like to create the offense report?");
    request.commandLinks = true;
    if (AFromCAD)
        request.customButtons.push_back(
            {QStringLiteral("From a CAD incident"),
             QStringLiteral("Copy the incident and charges from a CAD incident")});
    else if (dtmOffense->AutoOffenseNo())
        request.customButtons.push_back(
            {QStringLiteral("Enter CAD number manually"),
             QStringLiteral("Create the report using CAD number entered manually")});
    else
        request.customButtons.push_back(
            {QStringLiteral("Enter CAD and offense numbers manually"),
             QStringLiteral("Create the report using report numbers entered manually")});
    request.customButtons.push_back(
        {QStringLiteral("From an arrest report"),
         QStringLiteral(
             "Copy the incident, persons, charges and narrative from an arrest report")});
    request.commonButtons = {core::MsgDlgBtn::Cancel};
    // Closing the dialog with Escape counts as Cancel, so it takes the same way out as the button.
    request.escapeResult = static_cast<int>(core::ModalResult::Cancel);
    // Custom buttons are numbered upward from FirstCustomResult: a result of FirstCustomResult + 1
    // gives 1, the arrest route. Results outside the two buttons fall to the default.
    switch (core::Dialogs().ShowTaskDialog(request) - core::TaskDialogRequest::FirstCustomResult) {
        case 0:
            return 0;
        case 1:
            return 1;
        default:
            return 2;
    }
}

bool TfrmOffenseReport::Add(const QString& ALoginName, QString& ANewOffenseNumber,
                            QString& AUniqueKey) {
    // Cleared first, so a caller that gets false finds both strings empty and not left over from
    // an earlier call.
    ANewOffenseNumber.clear();
    AUniqueKey.clear();
    TdtmOffense& m = *dtmOffense;
    QString number;
    // Shared by both menus. False means the user gave up on the arrest or the incident number; the
    // import itself may still yield an empty number, which the check after the try block catches.
    const auto fromArrest = [&] {
        const QString arrestNo = SelectArrestReport();
        if (arrestNo.isEmpty()) return false;
        const QString incidentNo = GetIncidentNumberForArrest(arrestNo);
        if (incidentNo.isEmpty()) return false;
        number = m.ImportFromArrest(arrestNo, incidentNo).trimmed();
        return true;
    };
    bool created = false;
    // Only EAbort is turned into a plain false. Other exceptions go on to the caller, and the
    // output strings are still empty then because they are filled after this block.
    try {
        // A laptop, or a site without CAD, types its numbers in; otherwise the first choice is an
        // incident from the call history.
        if (m.TvConfigInfo.IsMobile() || !m.UseCad()) {
            switch (AskReportCreationMethod(false)) {
                case 0: {
                    // With manual numbering the offense number is asked for first. Giving up at
                    // either prompt leaves before anything has been created.
                    if (!m.AutoOffenseNo() && !m.InputNewOffenseNumber(number)) return false;
                    QString incidentNo;
                    if (!m.InputNewIncidentNumber(incidentNo)) return false;
                    // An automatic number is fetched only once the incident number is in, so a
                    // cancelled prompt does not ask for one.
                    if (m.AutoOffenseNo()) number = m.GetNextOffenseNumber();
                    m.CreateOffenseReport(number, incidentNo);
                    created = true;
                    break;
                }
                case 1:
                    created = fromArrest();
                    break;
                default:
                    return false;
            }
        } else {
            switch (AskReportCreationMethod(true)) {
                case 0: {
                    TtvCadIncident incident;
                    // Leaving the call history without a choice ends the routine with nothing
                    // imported.
                    if (!ShowCallHistory(incident, m.dbOffense, rtOffense)) return false;
                    number = incident.OffenseNumber();
                    QString key;
                    // False after a refusal: the number may be another report's.
                    created = m.Import_CAD(incident, key);
                    break;
                }
                case 1:
                    created = fromArrest();
                    break;
                default:
                    return false;
            }
        }
    } catch (const EAbort&) {
        // A taken number, refused with its warning after the rollback.
        return false;
    }
    if (!created || number.isEmpty()) return false;
    // The key is looked up by number for all routes alike, as only the CAD import hands one back
    // directly.
    AUniqueKey = m.GetUniqueKeyByOffenseNo(number);
    ANewOffenseNumber = number;
    // Opens the new report for the user, which needs the records to exist, so it comes after the
    // creation has succeeded.
    DoOffense(number, ALoginName);
    return true;
}

QString TfrmOffenseReport::SelectArrestReport() {
    // Declared before the picker, which works on this query: locals are destroyed in reverse
    // order, so the picker goes first and never outlives its data.
    TTvMSQuery query;
    std::unique_ptr<IGenericRecordSelect> picker;
    {
        // The hourglass lasts only for the set-up in this block; it must be gone before the picker
        // waits for the user.
        core::HourglassGuard hourglass;
        query.SetConnection(&dtmOffense->dbOffense);
        // Offers arrests that have an offense number not yet used by an offense report and no link
        // to one. The left joins keep an arrest in the list even when its type or warrant status
        // has no configuration row.
        query.SetSQL(ArrestStatement);
        picker = CreateGenericRecordSelect(this);
        if (!picker) return {};
        picker->SetDataSet(&query);
        picker->SetFormCaption(QStringLiteral("Select an arrest report"));
        picker->SetSearchEnabled(true);
        picker->SetTitleLines(2);
        // Each entry is split by tabs into field, width, title and a flag, with an optional group
        // last. Fields must match the columns of the arrest statement; LNAME to TITLE share the
        // group Name, and DOB to EYES share Demographics.
        picker->SetSelected({
            QStringLiteral("OffenseNo\t16\tOffense Number\tF"),
            QStringLiteral("ArrestNo\t17\tArrest Number\tF"),
            QStringLiteral("ReportType\t30\tReport Type\tF"),
            QStringLiteral("LNAME\t18\tLast\tF\tName"),
            QStringLiteral("FNAME\t15\tFirst\tF\tName"),
            QStringLiteral("MNAME\t13\tMiddle\tF\tName"),
            QStringLiteral("TITLE\t5\tTitle\tF\tName"),
            QStringLiteral("DOB\t10\tDOB\tF\tDemographics"),
            QStringLiteral("Approx_Age\t4\tAge\tF\tDemographics"),
            QStringLiteral("RACE\t4\tRace\tF\tDemographics"),
            QStringLiteral("SEX\t4\tSex\tF\tDemographics"),
            QStringLiteral("HEIGHT\t6\tHeight\tF\tDemographics"),
            QStringLiteral("WEIGHT\t10\tWeight\tF\tDemographics"),
            QStringLiteral("HAIR\t4\tHair\tF\tDemographics"),
            QStringLiteral("EYES\t4\tEyes\tF\tDemographics"),
        });
    }
    if (!picker->Execute()) return {};
    // The chosen arrest is the query's current row when the picker closes, so its number is read
    // from there.
    return query.FieldByName(QStringLiteral("ArrestNo")).AsString().trimmed();
}

QString TfrmOffenseReport::GetIncidentNumberForArrest(const QString& AArrestNumber) {
    TdtmOffense& m = *dtmOffense;
    const auto arrest = m.dbOffense.Connection().Query(
        QStringLiteral("SELECT OffenseNo, Other FROM Arrest..Arrest with (nolock) WHERE ArrestNo = "
                       ":ArrestNo"),
        {{QStringLiteral("ArrestNo"), AArrestNumber}});
    // Both stay empty when the arrest is not found, and the user is then asked for the incident
    // number at once.
    QString offenseNo, incidentNo;
    if (arrest->RowCount() > 0) {
        offenseNo = arrest->Value(0, 0).toString().trimmed();
        incidentNo = arrest->Value(0, 1).toString().trimmed();
    }
    // The arrest's own incident number is tried first without asking. Each failed try clears it,
    // which makes the next round prompt; the loop ends with a number that CAD knows or when the
    // user cancels, giving an empty string.
    for (;;) {
        if (incidentNo.isEmpty() && !m.InputNewIncidentNumber(incidentNo)) return {};
        // The incident must be on file together with the arrest's offense number, so an incident
        // that exists under another offense number counts as 0 and is refused.
        const int calls =
            DBSelectValue(m.dbOffense,
                          QStringLiteral("SELECT Count(UniqueKey) FROM CAD..CADCall_RepNo with "
                                         "(nolock) WHERE OffenseNo = :OffenseNo AND IncidentNo = "
                                         ":IncidentNo"),
                          {offenseNo, incidentNo})
                .toInt();
        if (calls > 0) return incidentNo;
        core::MessageDlg(QStringLiteral("An incident [") + incidentNo +
                             QStringLiteral("] does not exist with offense number [") + offenseNo +
                             QStringLiteral("]."),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        // Without this the same number would be tested again for ever, as the prompt appears only
        // for an empty one.
        incidentNo.clear();
    }
}

// ---------------------------------------------------------------------------
// Deleting.

// Opens the report and its links; false after the warning when no report
// has the number (another user may have deleted it).
bool TfrmOffenseReport::OpenReportToDelete(const QString& AOffenseNumber) {
    TdtmOffense& m = *dtmOffense;
    const QString key = m.GetUniqueKeyByOffenseNo(AOffenseNumber);
    m.SetParamsAndOpenOffense(key);
    db::Query& backward = m.tblRMSLinkedReportsBackward;
    // Closed before its parameter changes, so that reopening runs the query for this number and
    // not for the report it held before.
    backward.Close();
    backward.ParamByName(QStringLiteral("OffenseNo")).SetValue(AOffenseNumber);
    backward.Open();
    // Both tests are needed: the number may have no key, or the key may no longer bring up a row.
    if (!key.isEmpty() && !m.tblOFFENSE.IsEmpty()) return true;
    Warn(QStringLiteral("Offense number '") + AOffenseNumber + QStringLiteral("' not found."));
    return false;
}

// The state and link rules of a deletion, on the open report: true after the
// refusal's message.
bool TfrmOffenseReport::DeleteRefused(const QString& AOffenseNumber) {
    TdtmOffense& m = *dtmOffense;
    const QString cannot =
        QStringLiteral("CANNOT DELETE OFFENSE #: [") + AOffenseNumber + QStringLiteral("] !\n");
    // The workflow marks a finished report in OfficerCompleted alone.
    if (m.tblOFFENSE.FieldByName(QStringLiteral("FINISHED")).AsString() == u"X" ||
        m.isFinishedReport()) {
        Warn(cannot + QStringLiteral("THIS OFFENSE REPORT IS IN A FINISHED STATUS."));
        return true;
    }
    if (m.isApprovedReport()) {
        Warn(cannot + QStringLiteral("THIS OFFENSE REPORT HAS BEEN APPROVED."));
        return true;
    }
    // Relies on the query having been filled for this report by OpenReportToDelete; read before
    // that, it would not speak for this report.
    if (!m.qrySRR.IsEmpty()) {
        Warn(cannot + QStringLiteral("THIS OFFENSE HAS ASSOCIATED SUBJECT RESISTANCE REPORTS."));
        return true;
    }
    QStringList arrests;
    if (m.HasLinkedArrestReports(AOffenseNumber, &arrests)) {
        Warn(QStringLiteral("Cannot delete offense report ") + AOffenseNumber + CRLF +
             QStringLiteral("because it is linked to the following arrest report(s):") + CRLF +
             arrests.join(CRLF));
        return true;
    }
    // The same list is used for both lookups, so it is emptied to keep arrests from the first out
    // of the second message.
    arrests.clear();
    if (m.PersonsLinkedToArrestReports(AOffenseNumber, arrests)) {
        Warn(QStringLiteral("Cannot delete offense report ") + AOffenseNumber + CRLF +
             QStringLiteral("because persons on this report are linked to the following arrest "
                            "report(s):") +
             CRLF + arrests.join(CRLF));
        return true;
    }
    // Deleting a checked-out report would lose the laptop's copy.
    return CheckedOut(skmShowMsg, core::MsgDlgType::Warning);
}

void TfrmOffenseReport::Delete(const QString& AOffenseNumber, const QString& ALoginName) {
    TdtmOffense& m = *dtmOffense;
    // Only the exact level "FA" may delete; any other answer ends here, before a dataset is opened
    // or a flag is set.
    if (m.GetOffenseAccessLevel(ALoginName, QStringLiteral("RMS"), QStringLiteral("OFFENSE"),
                                QStringLiteral("OFFENSE_DELETE"),
                                AOffenseNumber) != QLatin1String("FA")) {
        core::MessageDlg(QStringLiteral("USER: [") + ALoginName +
                             QStringLiteral("] Has No Access Rights to Delete OFFENSE REPORT ") +
                             AOffenseNumber + u'.',
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    // The report's datasets are left closed, whatever happens.
    const Finally closeReport([&m] {
        m.tblRMSLinkedReportsBackward.Close();
        m.CloseOffenseQueries();
    });
    if (!OpenReportToDelete(AOffenseNumber) || DeleteRefused(AOffenseNumber)) return;

    // A linked report stops the delete, but OK leads to a dialog where the links can be removed.
    // Cancel gives up. The grid is read again afterwards, and the delete goes on only if no link
    // is left.
    if (!m.tblRMSLinkedReportsGrid.IsEmpty()) {
        if (core::MessageDlg(QStringLiteral("Cannot delete offense report ") + AOffenseNumber +
                                 QStringLiteral(",\nbecause it is associated with other reports.\n"
                                                "Open the other reports and remove this report\n"
                                                "from their associated reports lists."),
                             core::MsgDlgType::Warning,
                             {core::MsgDlgBtn::OK, core::MsgDlgBtn::Cancel}) !=
            core::ModalResult::OK)
            return;
        ShowReverseLinkedReports(AOffenseNumber, ALoginName);
        // The dialog may have shown other reports in this editor, which
        // reopened and then closed the module's datasets.
        if (!OpenReportToDelete(AOffenseNumber)) return;
        if (!m.tblRMSLinkedReportsGrid.IsEmpty()) return;
    }
    if (!m.tblRMSLinkedReportsBackward.IsEmpty()) return;

    TTvEditFlag& flag = *FEditFlag;
    // The flag belongs to the form and may still stand for another report, so it is switched off
    // while user, key and lock are set and switched on only when all of them are in place.
    flag.SetActive(false);
    // A laptop takes the personnel number from the data module, while elsewhere it is looked up by
    // login name.
    flag.SetUserPerNo(m.TvConfigInfo.IsMobile() ? m.UserPerNo()
                                                : dtmAccess->GetLoginPERNO(ALoginName));
    flag.SetRecordKey(AOffenseNumber);
    flag.SetExclusiveLock(true);
    // Declared after closeReport and so run before it: the flag is given up first, then the
    // datasets close. It also covers the exits below, so a refusal or an exception does not leave
    // the report locked.
    const Finally release([&flag] {
        flag.SetActive(false);
        flag.SetExclusiveLock(false);
    });
    flag.SetActive(true);
    // Either sign of another user ends the attempt: an exclusive lock held elsewhere, or at least
    // one matching edit flag.
    if (flag.LockedExclusive() || flag.MatchingFlagCount() > 0) {
        // Filling the three places in a single arg call keeps a percent sign in a number or a name
        // from being taken for a placeholder.
        Warn(QStringLiteral("Offense report %1 is being edited by the following user(s) and "
                            "cannot be deleted: %2%3")
                 .arg(AOffenseNumber, CRLF, flag.GetMatchingFlagUserFullNames(CRLF, true)));
        return;
    }
    // What was read before the flag may have changed meanwhile.
    if (!OpenReportToDelete(AOffenseNumber) || DeleteRefused(AOffenseNumber)) return;
    // Asked while the lock is held, so others are kept out between the checks and the answer. The
    // second question appears only after a yes to the first.
    if (core::MessageDlg(
            QStringLiteral("DELETE OFFENSE #: [") + AOffenseNumber + QStringLiteral("]?"),
            core::MsgDlgType::Warning,
            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes ||
        core::MessageDlg(QStringLiteral("DELETE OFFENSE... ARE YOU REALLY SURE???"),
                         core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // Must be read before CloseOffenseQueries, since a closed dataset has no current row to give
    // the key.
    const QString key = m.tblOFFENSE.FieldByName(QStringLiteral("UNIQUEKEY")).AsString().trimmed();
    // The submitted report is withdrawn while the record still exists. If that does not succeed,
    // the offense report stays as it is.
    if (!WithdrawUltraUcrReport(key, AOffenseNumber, TSubmissionReportType::rtOffenseReport))
        return;
    // The report's own queries are closed before its records go, so none is left open on deleted
    // rows. closeReport calls this again on the way out.
    m.CloseOffenseQueries();
    m.DeleteOffenseRecords(AOffenseNumber);
}
