/*
 * Takes the offense module's current person to the master name index for the user to link, and
 * writes the person chosen back through the gateway.
 */
#include "involvements/utOffensePersonLink.h"

#include "involvements/TOffensePersonGateway.h"
#include "involvements/utMasterIndexLib.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"

void LinkOffensePersonToMNI(const QString& AUserName) {
    const std::shared_ptr<IMasterIndexes> indexes = MasterIndexLibrary();
    indexes->SetUserName(AUserName);
    TOffensePersonGateway gateway(dtmOffense->tblOFF_PER);
    std::shared_ptr<IPerson> linked = indexes->PersonIndex()->LinkPerson(
        gateway.GetPerson(), QStringLiteral("Offense Report"),
        QStringLiteral("Information provided from Offense Report"));
    // Noted before the move, since std::move leaves linked empty and the test would fail
    // afterwards.
    const bool chosen = linked != nullptr;
    gateway.SetPerson(std::move(linked));
    if (chosen) gateway.Update();
}

void InstallOffensePersonLink() {
    LinkPersonToMasterNameIndex.Install(&LinkOffensePersonToMNI);
}
