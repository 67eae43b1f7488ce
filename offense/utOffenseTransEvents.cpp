/*
 * Builds the reusable audit events of the report tables. The constructor passes each member
 * through one helper that sets its table name and stamps the same user id and key, so the events
 * start out differing only in their table. All() then hands out pointers to those same members, so
 * a change made through the list is a change to the holder's own events.
 */
#include "offense/utOffenseTransEvents.h"

namespace {

TtvTransEvent NewEvent(const char* table, const QString& userId, const QString& userKey) {
    TtvTransEvent event;
    event.tvEVENT = NoPendingTransEvent;
    event.sEVENT_TABLE = QString::fromLatin1(table);
    event.sUSER_ID = userId;
    event.sUSER_KEY = userKey;
    return event;
}

}  // namespace

TOffenseTransEvents::TOffenseTransEvents(const QString& UserId, const QString& UserKey)
    : evTransOffense(NewEvent("OFFENSE", UserId, UserKey)),
      evTransOffPer(NewEvent("OFF_PER", UserId, UserKey)),
      evTransOffAfss(NewEvent("OFF_AFSS", UserId, UserKey)),
      evTransOffAgencies(NewEvent("OFF_AGENCIES", UserId, UserKey)),
      evTransOffNar(NewEvent("OFF_NAR", UserId, UserKey)),
      evTransOffPrp(NewEvent("OFF_PRP", UserId, UserKey)),
      evTransOffVeh(NewEvent("OFF_VEH", UserId, UserKey)),
      evTransRmsLinkedRpts(NewEvent("RMS_Linked_Reports", UserId, UserKey)),
      evTransOffWeapon(NewEvent("Off_Weapon", UserId, UserKey)),
      evTransOffWeaponXref(NewEvent("Off_WeaponXref", UserId, UserKey)),
      evTransOffPerXref(NewEvent("Off_PerXref", UserId, UserKey)),
      evTransOffPerChargeXref(NewEvent("Off_PerChargeXref", UserId, UserKey)),
      evTransOffBusiness(NewEvent("Off_Business", UserId, UserKey)),
      evTransOffBusChargeXref(NewEvent("Off_BusChargeXref", UserId, UserKey)),
      evTransOffBrss(NewEvent("Off_BRSS", UserId, UserKey)),
      evTransOffVessel(NewEvent("Off_Vessels", UserId, UserKey)) {}

// The pointers aim into this object and are valid only while it lives. The list is kept by hand: a
// new event needs an entry here and a larger array size, because an array given too few entries
// still compiles and ends in null pointers.
std::array<TtvTransEvent*, 16> TOffenseTransEvents::All() {
    return {
        &evTransOffense,     &evTransOffPer,           &evTransOffAfss,    &evTransOffAgencies,
        &evTransOffNar,      &evTransOffPrp,           &evTransOffVeh,     &evTransRmsLinkedRpts,
        &evTransOffWeapon,   &evTransOffWeaponXref,    &evTransOffPerXref, &evTransOffPerChargeXref,
        &evTransOffBusiness, &evTransOffBusChargeXref, &evTransOffBrss,    &evTransOffVessel};
}
