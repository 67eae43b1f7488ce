#include "outside/utUltraUcrSubmission.h"

#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "platform/core/Exceptions.h"

namespace {

// The state system's fixed key in CfgUCRSystem.
const QString StateSystemKey = QStringLiteral("2os9XpV5X6RRaVdTnPpRRg");

}  // namespace

bool AgencyUsesUltraUcrStandIn(const QString& AAgencyKey) {
    const int mappings =
        DBSelectValue(dtmOffense->dbCfg,
                      QStringLiteral("SELECT Count(UniqueKey) FROM CFG..CfgAgencyUCRSystemMap "
                                     "WHERE FK_Agency = :AgencyKey AND FK_UCRSystem = :SystemKey"),
                      {AAgencyKey, StateSystemKey})
            .toInt();
    if (mappings == 0) return false;
    throw Exception(
        QStringLiteral("State crime-statistics submission is not available in this installation."));
}

void InstallUltraUcrSubmissionStandIn() {
    AgencyUsesUltraUcr.Install(AgencyUsesUltraUcrStandIn);
}
