/*
 * Puts one subject-resistance report into a demo site through the caller's RowWriter: a catalogue
 * entry, the report and its attachment. Insert returns each new row's key and the dependent rows
 * store it as their link, so a parent row goes in before the rows that name it. No transaction is
 * opened here; that is left to the caller.
 */
#include "site/DemoSubjectResistance.h"

namespace site {

void SeedSubjectResistance(RowWriter& w, const SubjectResistanceDemo& demo) {
    const QString report = w.Insert("CfgReports", {{"Title", "Subject Resistance Report"},
                                                   {"FileName", "Reports\\SubjectResistance.xml"},
                                                   {"SingleRecordRpt", true},
                                                   {"ReportNumParamName", "UniqueKey"}});
    w.Insert("CfgReportApplicability",
             {{"FK_Report", report}, {"ProgramGroup", "SRR"}, {"DefaultReport", true}});

    // All times count back from demo.now, so the rows keep their order whenever the demo is
    // seeded. With now at 15:00 the incident is at 10:00, the attachment is added at 10:30 (1800
    // seconds later) and the report is dated 11:00.
    const QDateTime happened = demo.now.addSecs(-5 * 3600);
    const QString resistance =
        w.Insert("SRR_SubjectResistance", {{"OFFENSENO", demo.reportNumber},
                                           {"OffenseReportUniqueFKey", demo.reportKey},
                                           {"OffenseReportPersonUniqueFKey", demo.subjectKey},
                                           {"ReportDateTime", demo.now.addSecs(-4 * 3600)},
                                           {"IncidentDateTime", happened},
                                           {"Finished", true},
                                           {"Approved", false},
                                           {"RptOfficerName", demo.officerName},
                                           {"RptOfficerPerNo", demo.officerPerNo},
                                           {"StreetNum", "1200"},
                                           {"Street", "MAIN ST"},
                                           {"City", "TERVALA"},
                                           {"State", "FL"},
                                           {"ReasonForForce", "RESISTED ARREST"},
                                           {"ResistanceOccurred", "PULLED AWAY"},
                                           {"ExtentOfInjury", "NONE"},
                                           {"MedicalTreatment", false},
                                           {"PhotosTaken", true}});
    // The attachment carries three links: the key just returned for the subject-resistance report,
    // and the same offense report and person keys as that report, so the two rows must be changed
    // together.
    w.Insert("SRR_Attachments",
             {{"AttachedToFKey", resistance},
              {"OffenseReportUniqueFKey", demo.reportKey},
              {"OffenseReportPersonUniqueFKey", demo.subjectKey},
              {"FileName", "officer-notes.txt"},
              {"Comments", "Notes written at the scene"},
              {"AddedByFKey", demo.officerPerNo},
              {"DateAdded", happened.addSecs(1800)},
              {"Attachment", QByteArray("The subject pulled his arm away twice while being "
                                        "handcuffed. No injuries.\r\n")}});
}

}  // namespace site
