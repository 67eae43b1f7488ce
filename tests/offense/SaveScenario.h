/*
 * Sets up, applies and then measures one round of unsaved edits, so that a test can tell which of
 * them reached the database. Reset comes first and writes rows marked BEFORE; MakeChangesPending
 * then puts AFTER into the open datasets without posting. Once the code under test has saved or
 * failed, Stored looks for AFTER with SQL of its own and so reports what the tables hold, not what
 * the datasets show. The functions are static and keep no state, so the BEFORE and AFTER texts and
 * the two keys are what ties them together.
 */
#pragma once

#include "offense/dmOffense.h"
#include "tests/support/TestSite.h"

#include <QStringList>

namespace test {

// A report with a charge and a person, and four changes pending when the
// Offense section is quit: the charge and the person edited, a narrative
// added without its offense number, the report row edited. Listed in the
// order the editor saves them.
struct SaveScenario {
    static inline const QString Number = QStringLiteral("SO26OFF000001");
    static inline const QString ReportKey = QStringLiteral("KSO26OFF000001");

    // The rows as they stand before the changes, and an empty audit log.
    static void Reset(const TestSite& site) {
        site.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Log"));
        site.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Nar"));
        site.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Afss"));
        site.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Per"));
        // No row is inserted here and there is no WHERE: the report must already exist, and every
        // row in Offense is set back. Stored expects exactly one AFTER row, so a second report
        // sharing the text would read as "not stored".
        site.Execute(QStringLiteral("OFFENSE"),
                     QStringLiteral("UPDATE Offense SET OFFDESC = 'BEFORE', OffenseStatus = 8001, "
                                    "OfficerCompleted = 0"));
        site.Execute(QStringLiteral("OFFENSE"),
                     QStringLiteral("INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, "
                                    "OffenseReportUniqueFKey, FSN, FSDESC, COUNTS) VALUES ('CHG1', "
                                    ":No, :Report, '812.014', 'BEFORE', 1)"),
                     {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
        site.Execute(QStringLiteral("OFFENSE"),
                     QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                    "OffenseReportUniqueFKey, CODE, LNAME) VALUES ('PER1', :No, "
                                    ":Report, 'V', 'BEFORE')"),
                     {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
    }

    // The datasets must be open on the rows Reset wrote, since Edit works on the current record.
    // Nothing is posted, which leaves all four changes pending.
    static void MakeChangesPending(TdtmOffense& m) {
        m.tblOFF_AFSS.Edit();
        m.tblOFF_AFSS.FieldByName(QStringLiteral("FSDESC")).SetAsString(QStringLiteral("AFTER"));
        m.tblOFF_NAR.Append();
        // Only the report key is set; OFFENSENO stays unset, so the saving code has to supply it
        // before Stored will find the narrative.
        m.tblOFF_NAR.FieldByName(QStringLiteral("OffenseReportUniqueFKey")).SetAsString(ReportKey);
        m.tblOFF_NAR.FieldByName(QStringLiteral("NARRATIVE")).SetAsString(QStringLiteral("AFTER"));
        m.tblOFF_PER.Edit();
        m.tblOFF_PER.FieldByName(QStringLiteral("LNAME")).SetAsString(QStringLiteral("AFTER"));
        m.tblOFFENSE.Edit();
        m.tblOFFENSE.FieldByName(QStringLiteral("OFFDESC")).SetAsString(QStringLiteral("AFTER"));
    }

    // Per change, in saving order: "stored" or "not stored", and its audit rows.
    static QStringList Stored(const TestSite& site) {
        const auto count = [&site](const QString& sql) {
            return site.Value(QStringLiteral("OFFENSE"), sql).toInt();
        };
        const auto audits = [&](const char* table) {
            // COALESCE keeps audit rows whose NOTE3 is null; a bare <> would yield null for them
            // and drop them from the count.
            return count(QStringLiteral("SELECT COUNT(*) FROM Off_Log WHERE EVENT_TABLE = '") +
                         QLatin1String(table) +
                         QStringLiteral("' AND COALESCE(NOTE3, '') <> 'Updated Offense section'"));
        };
        // For example, true with 1 gives "stored, audited 1".
        const auto line = [](bool stored, int audited) {
            return (stored ? QStringLiteral("stored") : QStringLiteral("not stored")) +
                   QStringLiteral(", audited %1").arg(audited);
        };
        return {
            line(count(QStringLiteral("SELECT COUNT(*) FROM Off_Afss WHERE FSDESC = 'AFTER'")) == 1,
                 audits("OFF_AFSS")),
            line(count(QStringLiteral("SELECT COUNT(*) FROM Off_Nar WHERE OFFENSENO = '") + Number +
                       QStringLiteral("' AND NARRATIVE = 'AFTER'")) == 1,
                 audits("OFF_NAR")),
            line(count(QStringLiteral("SELECT COUNT(*) FROM Off_Per WHERE LNAME = 'AFTER'")) == 1,
                 audits("OFF_PER")),
            line(count(QStringLiteral("SELECT COUNT(*) FROM Offense WHERE OFFDESC = 'AFTER'")) == 1,
                 audits("OFFENSE")),
        };
    }
};

}  // namespace test
