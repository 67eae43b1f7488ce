/*
 * Checks that a fresh set of pending audit events has one idle entry for each offense table,
 * already stamped with the user it was made for.
 */
#include "offense/utOffenseTransEvents.h"

#include <gtest/gtest.h>

TEST(OffenseTransEvents, EachTableHasOneIdleEventOfTheCreatingUser) {
    TOffenseTransEvents events(u"OFFICER"_qs, u"1234"_qs);
    // The order matters: All() is compared with this list position by position, and the last check
    // ties position 4, OFF_NAR, to its named member.
    const char* const tables[] = {
        "OFFENSE",      "OFF_PER",           "OFF_AFSS",    "OFF_AGENCIES",
        "OFF_NAR",      "OFF_PRP",           "OFF_VEH",     "RMS_Linked_Reports",
        "Off_Weapon",   "Off_WeaponXref",    "Off_PerXref", "Off_PerChargeXref",
        "Off_Business", "Off_BusChargeXref", "Off_BRSS",    "Off_Vessels"};
    const auto all = events.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->sEVENT_TABLE, QString::fromLatin1(tables[i]));
        EXPECT_EQ(all[i]->tvEVENT, NoPendingTransEvent) << tables[i];
        EXPECT_EQ(all[i]->sUSER_ID, u"OFFICER"_qs) << tables[i];
        EXPECT_EQ(all[i]->sUSER_KEY, u"1234"_qs) << tables[i];
        EXPECT_TRUE(all[i]->sKEY1.isEmpty() && all[i]->sNOTE1.isEmpty()) << tables[i];
    }
    EXPECT_EQ(all[4], &events.evTransOffNar);
}
