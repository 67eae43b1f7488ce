#pragma once

#include <QString>
#include <vector>

class TdtmAccess;
class TdtmSharedINI;
namespace db {
class Database;
}
enum class TReportSection;

// Which sections of a report the editor shows, decided in one place so that
// a printed report leaves out exactly what the editor hides.

// The agency's options that show sections (CfgRMSDefaults of the mobile-forms
// database): vessel charges (OffenseReportUseBoatCharges) and vessels
// (OffenseReportShowVessel); both off without a row.
// The shared settings' switches (group "RMS_SectionCfg", "SRR" and "Domestic
// Violence", on by default) show subject resistance and domestic violence.
struct TSectionOptions {
    bool vesselCharges = false;
    bool vessels = false;
    bool subjectResistance = true;
    bool domesticViolence = true;
};
TSectionOptions ReadSectionOptions(db::Database& AMobileForms);
void ReadSectionSwitches(TdtmSharedINI& ASettings, TSectionOptions& AOptions);

// A user's access level to a part of a report: full on a laptop, else the
// user's grant for that report, none ("XX") without the access module.
QString OffenseAccessLevel(bool AMobile, TdtmAccess* AAccess, const QString& ALoginName,
                           const QString& ASuite, const QString& AModule, const QString& ASection,
                           const QString& AReportNumber);

// The sections the editor hides on this site: those the options switch off,
// and subject resistance when the user's level to it (RMS, SRR, RUN) is none
// ("XX").
std::vector<TReportSection> HiddenReportSections(const TSectionOptions& AOptions,
                                                 const QString& ASubjectResistanceLevel);

// A section's name for the print libraries, the enumerator's ("Persons",
// "SRR", "VesselCharges").
QString ReportSectionName(TReportSection ASection);
