#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TdtmAccess;
class TdtmSharedINI;
namespace db {
class Database;
}
enum class TReportSection;

// What of a report the editor shows a user, decided in one place so that a
// printed report leaves out exactly what the editor withholds.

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

// Whether a narrative's type (its first character) is the investigative one,
// N, which only users with the case right may open.
bool IsInvestigativeNarrative(const QString& AType);

// The editor's refusal to open an investigative narrative of a report to a
// user, empty when the user may: a case level (RMS, CASE, RUN) of none
// ("XX") is refused, and so is a report of another agency than the user's
// primary one.
QString InvestigativeNarrativeViewRefusal(const QString& ALoginName, const QString& ACaseLevel,
                                          const QString& AReportNumber);

// What the editor withholds from a user in a report, by the names of the
// library host table: the hidden sections, "JuvenileIdentities",
// "CICHistoryRows" and "InvestigativeNarratives".
QStringList WithheldReportParts(bool AMobile, TdtmAccess* AAccess, const QString& ALoginName,
                                const QString& AReportNumber, const TSectionOptions& AOptions);
