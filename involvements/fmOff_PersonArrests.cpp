// The person editor's guard over the arrest reports that link to the person.
#include "involvements/fmOff_Person.h"

#include "foundation/dmAccess.h"
#include "foundation/utMessageDialogs.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"

#include <memory>

// Decides whether editing the person may go on, in a fixed order: served reports refuse outright,
// then the user confirms, then access rights are checked, and last the edit flags are raised. The
// first step that fails ends it with false, so no flag is raised for an edit the user declined or
// may not make.
bool TfrmOff_Person::CheckLinkedArrestReports() {
    TdtmOffense& m = *dtmOffense;
    if (m.qryLinkedArrestReports.IsEmpty() || HaveShownLinkedArrestReportsWarning) return true;
    QStringList linked, toUnfinish, approved, served;
    {
        // The query lives only in this inner block, so it is gone before a dialog waits for the
        // user.
        TTvMSQuery reports;
        reports.SetConnection(&m.dbOffense);
        // The person's key is bound, not pasted into the statement.
        reports.SetSQL(QStringLiteral(
            "SELECT DISTINCT Arrest.ArrestNo, Arrest.Finished, Arrest.ArrSupApp, "
            "Arrest.dbo.fntv_IsServed ('','', Arrest.ArrestNo) AS Served, "
            "CfgArrType.LongDescription FROM Arrest.dbo.Arr_Per LEFT JOIN Arrest.dbo.Arrest ON "
            "Arr_Per.ArrestReportUniqueFKey = Arrest.UniqueKey LEFT JOIN Arrest.dbo.CfgArrType ON "
            "ARREST.ARRESTTYPE = CfgArrType.ArrestType AND CfgArrType.GroupId = 1 WHERE "
            "Arr_per.UniqueKey <> Arrest.ArrestReportPersonFKey AND "
            "Arr_per.OffenseReportPersonUniqueFKey = :PersonKey"));
        // The statement skips a row that its report names in ArrestReportPersonFKey. A row without
        // a report drops out as well, because a comparison with the missing NULL key is not true.
        reports.ParamByName(QStringLiteral("PersonKey")).SetValue(GetPersonKey());
        reports.Open();
        for (reports.First(); !reports.Eof(); reports.Next()) {
            const auto text = [&](const char* name) {
                return reports.FieldByName(QLatin1String(name)).AsString().trimmed();
            };
            const QString number = text("ArrestNo");
            linked << number;
            // Under the override the report still counts as linked, so confirmation, rights and
            // flags apply to it, but it is neither listed for unfinishing nor able to refuse the
            // edit as served.
            if (m.UcrOverride()) continue;
            // Approved is tested before finished, so a report marked as both is listed once, as
            // "(Approved)", and also needs the right to unapprove.
            if (text("ArrSupApp") == u"X") {
                toUnfinish << number + QStringLiteral("  (Approved)");
                approved << number;
            } else if (text("Finished") == u"X") {
                toUnfinish << number + QStringLiteral("  (Finished)");
            }
            if (reports.FieldByName(QStringLiteral("Served")).AsBoolean())
                served << number + QStringLiteral(" (") + text("LongDescription") + u')';
        }
    }
    linked.sort();
    toUnfinish.sort();
    served.sort();
    if (!served.isEmpty()) {
        ShowListTaskDialog(served, QStringLiteral("Served Papers"),
                           QStringLiteral("A person cannot be edited if they are linked to a "
                                          "served report."),
                           QStringLiteral("This person is linked to the following served report:"));
        return false;
    }
    // This query can find nothing although qryLinkedArrestReports has rows. The edit then goes on
    // without marking the warning as shown, so the next call looks again.
    if (linked.isEmpty()) return true;
    if (!ConfirmLinkedArrestReportChanges(linked, toUnfinish)) return false;
    if (!CheckLinkedArrestReportRights(linked, approved)) return false;
    if (!FlagLinkedArrestReports(linked)) return false;
    // Set only after each step has passed: a refused or declined attempt goes through the whole
    // check again, while later calls after a success return at the top.
    HaveShownLinkedArrestReportsWarning = true;
    UpdateLinkedArrestReportsOnPost = !toUnfinish.isEmpty();
    return true;
}

// Access level "FA" on ARREST_REPORTS is needed for each linked report, and on ARREST_APPROVE too
// for an approved one. Without dtmAccess the level is an empty string, so each linked report is
// refused.
bool TfrmOff_Person::CheckLinkedArrestReportRights(const QStringList& Linked,
                                                   const QStringList& Approved) {
    const auto level = [this](const QString& section, const QString& number) {
        return dtmAccess ? dtmAccess->GetAccessLevelByReportNumber(FUserName, QStringLiteral("RMS"),
                                                                   QStringLiteral("ARREST"),
                                                                   section, number)
                         : QString();
    };
    QStringList refused;
    for (const QString& number : Linked)
        if (level(QStringLiteral("ARREST_REPORTS"), number) != u"FA")
            refused << number + QStringLiteral(" (Not authorized to edit)");
    // The edit right is tested again here so that a report already refused above is not listed a
    // second time for the missing approve right.
    for (const QString& number : Approved)
        if (level(QStringLiteral("ARREST_REPORTS"), number) == u"FA" &&
            level(QStringLiteral("ARREST_APPROVE"), number) != u"FA")
            refused << number + QStringLiteral(" (Not authorized to unapprove)");
    if (refused.isEmpty()) return true;
    ShowListTaskDialog(refused, QStringLiteral("User Access"),
                       QStringLiteral("USER: [") + FUserName +
                           QStringLiteral("] has no access rights to change linked reports."),
                       QStringLiteral("The following reports cannot be edited:"));
    return false;
}

// Raises a non-exclusive edit flag on each linked report and keeps them in ArrestEditFlagList. It
// is all or none: one report locked by others, or an exception, empties the list again.
bool TfrmOff_Person::FlagLinkedArrestReports(const QStringList& Linked) {
    ArrestEditFlagList.clear();
    QStringList refused;
    try {
        const QString perNo = dtmAccess ? dtmAccess->GetLoginPERNO(FUserName) : QString();
        for (const QString& number : Linked) {
            auto flag = std::make_unique<TTvEditFlag>();
            flag->SetConnectionString(dtmOffense->dbRMS.ConnectionString());
            flag->SetRecordType(QStringLiteral("Arrest"));
            flag->SetUserPerNo(perNo);
            flag->SetExclusiveLock(false);
            flag->SetRecordKey(number);
            flag->SetActive(true);
            // The lock is looked at report by report without stopping at the first hit, so that
            // one message can name each locked report with the users holding it.
            if (flag->Active() && flag->LockedExclusive()) {
                const QString users = flag->GetMatchingFlagUserFullNames(QStringLiteral("\r\n"), true);
                flag->SetActive(false);
                refused << QStringLiteral("%1 is being edited by: %2%3")
                               .arg(number, QStringLiteral("\r\n"), users);
            }
            // A refused flag is stored too, already inactive; the list is cleared below as soon as
            // refused has an entry.
            ArrestEditFlagList.push_back(std::move(flag));
        }
    } catch (...) {
        // Drops the flags raised for earlier reports before the error goes on to the caller.
        ArrestEditFlagList.clear();
        throw;
    }
    if (refused.isEmpty()) return true;
    // Flags kept after a refusal would block the others' exclusive edits.
    ArrestEditFlagList.clear();
    ShowListTaskDialog(refused, QStringLiteral("Locked Reports"),
                       QStringLiteral("A person cannot be edited if they are linked to reports "
                                      "which are being edited."),
                       QString());
    return false;
}
