#pragma once

#include "foundation/utTransLog.h"

#include <QString>
#include <array>

// The reusable audit events of the report tables, one per table. The main
// window makes one holder at its first showing on a desktop for the user then
// logged in; the events keep that user whatever login follows. Without a
// holder (mobile, or before login) no dataset rule marks or writes a row.
class TOffenseTransEvents {
public:
    // Every event starts with nothing pending.
    TOffenseTransEvents(const QString& UserId, const QString& UserKey);

    TtvTransEvent evTransOffense;
    TtvTransEvent evTransOffPer;
    TtvTransEvent evTransOffAfss;
    TtvTransEvent evTransOffAgencies;
    TtvTransEvent evTransOffNar;
    TtvTransEvent evTransOffPrp;
    TtvTransEvent evTransOffVeh;
    TtvTransEvent evTransRmsLinkedRpts;
    TtvTransEvent evTransOffWeapon;
    TtvTransEvent evTransOffWeaponXref;
    TtvTransEvent evTransOffPerXref;
    TtvTransEvent evTransOffPerChargeXref;
    TtvTransEvent evTransOffBusiness;
    TtvTransEvent evTransOffBusChargeXref;
    TtvTransEvent evTransOffBrss;
    TtvTransEvent evTransOffVessel;

    // The sixteen, in the order above.
    std::array<TtvTransEvent*, 16> All();
};
