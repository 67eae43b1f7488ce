/*
 * Removes everything stored under one offense number from the case, person, property, charge and
 * link tables. The deletion is logged first. Rows found through other rows then go before the rows
 * they are found through, and the whole run shares one transaction. If any step fails, a
 * transaction started here is rolled back, and the exception goes on to the caller either way.
 */
#include "offense/dmOffense.h"

#include "foundation/utDataRoutines.h"
#include "platform/core/StrUtils.h"

void TdtmOffense::DeleteOffenseRecords(const QString& AOffenseNo) {
    // A transaction already open belongs to the caller, who must then commit it or roll it back;
    // this call ends only one it started itself.
    const bool own = !dbOffense.InTransaction();
    if (own) dbOffense.StartTransaction();
    try {
        LogOffenseDelete(dbOffense, AOffenseNo);
        const QString q = QuotedStr(AOffenseNo);
        const auto remove = [this](const QStringList& tables, const QString& where) {
            DeleteRecords(dbOffense, tables, where);
        };
        remove({QStringLiteral("CaseAttachments")}, QStringLiteral("AttachedToFKey = ") + q);
        remove({QStringLiteral("CaseInvTasks"), QStringLiteral("CaseInvTeam"),
                QStringLiteral("CaseRestrictedAccess"), QStringLiteral("CaseSolvability"),
                QStringLiteral("CaseSolvabilityResponses"), QStringLiteral("CaseInvTimeLog")},
               QStringLiteral("CaseNumber = ") + q);
        // The persons' cross-references go while the persons still exist.
        remove({QStringLiteral("Off_PerChargeXref")},
               QStringLiteral("PersonID in (SELECT B.UniqueKey FROM Off_PerChargeXref A LEFT JOIN "
                              "Off_Per B ON (B.OffenseNo = ") +
                   q + QStringLiteral(") AND (B.UniqueKey = A.PersonID))"));
        remove({QStringLiteral("Off_PerXref")},
               QStringLiteral("Person1ID in (SELECT B.UniqueKey FROM Off_PerXref A LEFT JOIN "
                              "Off_Per B ON (B.OffenseNo = ") +
                   q + QStringLiteral(") AND (B.UniqueKey = A.Person1ID))"));
        // The key of this number, whatever report the module has open.
        const QString key = GetUniqueKeyByOffenseNo(AOffenseNo);
        // With no key, the condition would compare against an empty string, so the tables linked
        // by key are skipped.
        if (!key.isEmpty())
            remove({QStringLiteral("Off_Vessels"), QStringLiteral("Off_BRSS")},
                   QStringLiteral("OffenseReportUniqueFKey = ") + QuotedStr(key));
        // The two cross-reference tables come up again here: this pass takes rows by their own
        // OffenseNo, including those whose person was not matched above.
        remove({QStringLiteral("Off_Afss"), QStringLiteral("Off_Agencies"),
                QStringLiteral("Off_BusChargeXref"), QStringLiteral("Off_Business"),
                QStringLiteral("Off_DVSuppCharge"), QStringLiteral("Off_DVSupplement"),
                QStringLiteral("Off_Nar"), QStringLiteral("Off_PerXref"),
                QStringLiteral("Off_PerChargeXref"), QStringLiteral("Off_Per"),
                QStringLiteral("Off_Prp"), QStringLiteral("Off_Veh"), QStringLiteral("Off_Weapon"),
                QStringLiteral("Off_WeaponXref"), QStringLiteral("Offense")},
               QStringLiteral("OffenseNo = ") + q);
        if (!key.isEmpty())
            remove({QStringLiteral("RMS..CIC_Entry")},
                   QStringLiteral("ReportFKey = ") + QuotedStr(key));
        remove({QStringLiteral("RMS..RMS_Linked_Reports")}, QStringLiteral("ReportNum = ") + q);
        if (own) dbOffense.Commit();
    } catch (...) {
        if (own) dbOffense.Rollback();
        // Rethrown so that the owner of an outer transaction learns that the deletion is
        // incomplete.
        throw;
    }
}
