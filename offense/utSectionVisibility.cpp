/*
 * Works out which parts of a report a user may not see, from site options and access levels.
 * Options are read in two steps, from the database and then from the shared settings, and passed
 * on in one TSectionOptions. WithheldReportParts joins the section, juvenile, CIC and narrative
 * decisions into one list of names, using the same helpers that answer each question singly.
 */
#include "offense/utSectionVisibility.h"

#include "common/utJuvenileInfo.h"
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/dmSharedINI.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTvUtils.h"
#include "offense/utReportSections.h"

#include <iterator>

using S = TReportSection;

TSectionOptions ReadSectionOptions(db::Database& AMobileForms) {
    const auto setting = [&](const char* column) {
        // The column name is put into the statement text, so pass only fixed names. ISNULL makes
        // an unset option read as off.
        return DBSelectValue(AMobileForms,
                             QStringLiteral("SELECT TOP 1 ISNULL(%1, 0) FROM CfgRMSDefaults WITH "
                                            "(NOLOCK)")
                                 .arg(QLatin1String(column)),
                             {})
            .toBool();
    };
    // Filled by position: vesselCharges, then vessels. The other two members keep their default of
    // true until ReadSectionSwitches runs.
    return {setting("OffenseReportUseBoatCharges"), setting("OffenseReportShowVessel")};
}

QString OffenseAccessLevel(bool AMobile, TdtmAccess* AAccess, const QString& ALoginName,
                           const QString& ASuite, const QString& AModule, const QString& ASection,
                           const QString& AReportNumber) {
    // Tested before the module pointer, so a laptop without an access module still gets "FA" and
    // not "XX".
    if (AMobile) return QStringLiteral("FA");
    if (!AAccess) return QStringLiteral("XX");
    return AAccess->GetAccessLevelByReportNumber(ALoginName, ASuite, AModule, ASection,
                                                AReportNumber);
}

// Overwrites two members and leaves the database options alone; call it after ReadSectionOptions,
// whose result is a fresh struct.
void ReadSectionSwitches(TdtmSharedINI& ASettings, TSectionOptions& AOptions) {
    const QString group = QStringLiteral("RMS_SectionCfg");
    AOptions.subjectResistance = ASettings.GetBooleanValue(group, QStringLiteral("SRR"), true);
    AOptions.domesticViolence =
        ASettings.GetBooleanValue(group, QStringLiteral("Domestic Violence"), true);
}

// Only the exact level "XX" hides subject resistance. Default options with level "FA" give
// VesselCharges and Vessels.
std::vector<TReportSection> HiddenReportSections(const TSectionOptions& AOptions,
                                                 const QString& ASubjectResistanceLevel) {
    std::vector<TReportSection> hidden;
    if (!AOptions.subjectResistance || ASubjectResistanceLevel == QLatin1String("XX"))
        hidden.push_back(S::SRR);
    if (!AOptions.domesticViolence) hidden.push_back(S::DVSupplements);
    if (!AOptions.vesselCharges) hidden.push_back(S::VesselCharges);
    if (!AOptions.vessels) hidden.push_back(S::Vessels);
    return hidden;
}

QString ReportSectionName(TReportSection ASection) {
    // Indexed by the enumerator's value, so the order must match TReportSection; the assertion
    // checks only the count.
    static const char* const names[] = {
        "Offense",       "Businesses",        "Persons",           "Charges",
        "VesselCharges", "DVSupplements",     "SRR",               "Weapons",
        "Vehicles",      "Vessels",           "ModusOperandi",     "Property",
        "Narrative",     "AssociatedReports", "AssistingOfficers", "CICHistory",
        "ForwardTo"};
    static_assert(std::size(names) == ReportSectionCount);
    return QLatin1String(names[static_cast<int>(ASection)]);
}

// Blanks and case are ignored: " n1" counts, an empty type does not.
bool IsInvestigativeNarrative(const QString& AType) {
    return AType.trimmed().startsWith(u'N', Qt::CaseInsensitive);
}

QString InvestigativeNarrativeViewRefusal(const QString& ALoginName, const QString& ACaseLevel,
                                          const QString& AReportNumber) {
    const QString user = QStringLiteral("User: ") + ALoginName;
    if (ACaseLevel == QLatin1String("XX"))
        return user + QStringLiteral(" does not have rights to view Investigative reports!");
    // Only the agency part is compared, and with case; the other three are just outputs the parser
    // needs.
    QString agency, year, letters, sequence;
    ParseReportNumber(AReportNumber.trimmed(), agency, year, letters, sequence);
    if (agency != GetAgencyInfo(QStringLiteral("ABBREV")).trimmed())
        return user + QStringLiteral(" does not have rights to view this Investigative report!");
    return {};
}

QStringList WithheldReportParts(bool AMobile, TdtmAccess* AAccess, const QString& ALoginName,
                                const QString& AReportNumber, const TSectionOptions& AOptions) {
    // On a laptop each level is "FA", so only the switches and the agency test can withhold
    // sections or narratives. Elsewhere, without an access module, each is "XX", which lists SRR,
    // CICHistoryRows and InvestigativeNarratives.
    const auto level = [&](const char* AModule, const char* ASection) {
        return OffenseAccessLevel(AMobile, AAccess, ALoginName, QStringLiteral("RMS"),
                                  QLatin1String(AModule), QLatin1String(ASection), AReportNumber);
    };
    QStringList parts;
    for (const TReportSection section : HiddenReportSections(AOptions, level("SRR", "RUN")))
        parts << ReportSectionName(section);
    // The pointer test comes first because the module may be null; the right then counts as not
    // held.
    if (!JuvenileInfoShown(AMobile, AAccess && AAccess->HasJuvenileRight(ALoginName)))
        parts << QStringLiteral("JuvenileIdentities");
    if (level("OFFENSE", "CIC") == QLatin1String("XX")) parts << QStringLiteral("CICHistoryRows");
    // Only whether the refusal is empty matters here; its text is dropped.
    if (!InvestigativeNarrativeViewRefusal(ALoginName, level("CASE", "RUN"), AReportNumber)
             .isEmpty())
        parts << QStringLiteral("InvestigativeNarratives");
    return parts;
}
