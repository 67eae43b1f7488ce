#include "offense/utSectionVisibility.h"

#include "foundation/dmAccess.h"
#include "foundation/dmSharedINI.h"
#include "foundation/utDataRoutines.h"
#include "offense/utReportSections.h"

#include <iterator>

using S = TReportSection;

TSectionOptions ReadSectionOptions(db::Database& AMobileForms) {
    const auto setting = [&](const char* column) {
        return DBSelectValue(AMobileForms,
                             QStringLiteral("SELECT TOP 1 ISNULL(%1, 0) FROM CfgRMSDefaults WITH "
                                            "(NOLOCK)")
                                 .arg(QLatin1String(column)),
                             {})
            .toBool();
    };
    return {setting("OffenseReportUseBoatCharges"), setting("OffenseReportShowVessel")};
}

QString OffenseAccessLevel(bool AMobile, TdtmAccess* AAccess, const QString& ALoginName,
                           const QString& ASuite, const QString& AModule, const QString& ASection,
                           const QString& AReportNumber) {
    if (AMobile) return QStringLiteral("FA");
    if (!AAccess) return QStringLiteral("XX");
    return AAccess->GetAccessLevelByReportNumber(ALoginName, ASuite, AModule, ASection,
                                                AReportNumber);
}

void ReadSectionSwitches(TdtmSharedINI& ASettings, TSectionOptions& AOptions) {
    const QString group = QStringLiteral("RMS_SectionCfg");
    AOptions.subjectResistance = ASettings.GetBooleanValue(group, QStringLiteral("SRR"), true);
    AOptions.domesticViolence =
        ASettings.GetBooleanValue(group, QStringLiteral("Domestic Violence"), true);
}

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
    static const char* const names[] = {
        "Offense",       "Businesses",        "Persons",           "Charges",
        "VesselCharges", "DVSupplements",     "SRR",               "Weapons",
        "Vehicles",      "Vessels",           "ModusOperandi",     "Property",
        "Narrative",     "AssociatedReports", "AssistingOfficers", "CICHistory",
        "ForwardTo"};
    static_assert(std::size(names) == ReportSectionCount);
    return QLatin1String(names[static_cast<int>(ASection)]);
}
