#include "tests/offense/OffenseSite.h"

#include <gtest/gtest.h>

// The offense data module's creation over a real site.

using test::MobileOffenseTest;
using test::OffenseTest;

TEST_F(OffenseTest, ADesktopWithoutSwitchesUsesDispatchAndGeographyAndOpensTheAuditTable) {
    TdtmOffense& module = Offense();
    EXPECT_TRUE(module.UseCad());
    EXPECT_TRUE(module.UseGeoValidation());
    EXPECT_TRUE(module.AutoOffenseNo());
    EXPECT_TRUE(module.tblOff_Log.Active());
    EXPECT_TRUE(module.tblOff_Log.IsEmpty());
    EXPECT_FALSE(module.Initialized());
    EXPECT_FALSE(module.UcrOverride());
    EXPECT_EQ(module.UseMNI, umYes);
}

TEST_F(MobileOffenseTest, AMobileSiteWithoutSwitchesKeepsTheAuditTableClosed) {
    TdtmOffense& module = Offense();
    EXPECT_FALSE(module.UseCad());
    EXPECT_FALSE(module.UseGeoValidation());
    EXPECT_TRUE(module.AutoOffenseNo());
    EXPECT_FALSE(module.tblOff_Log.Active());
    EXPECT_EQ(module.UseMNI, umYes);
}

TEST_F(OffenseTest, TheModulesSectionSetsTheSwitches) {
    AppendToSiteFile("[Modules]\nCAD=0\nGeoValidation=0\nAutoOffenseNoWithoutCAD=0\nUseMNI=2\n");
    TdtmOffense& module = Offense();
    EXPECT_FALSE(module.UseCad());
    EXPECT_FALSE(module.UseGeoValidation());
    EXPECT_FALSE(module.AutoOffenseNo());
    EXPECT_EQ(module.UseMNI, umAsk);
}

TEST_F(OffenseTest, NibrsFollowsThePrimaryAgency) {
    struct Case {
        const char* update;
        bool expected;
    } cases[] = {
        {"UPDATE CFGAGNCY SET UseNIBRS = 1", true},
        {"UPDATE CFGAGNCY SET UseNIBRS = 0", false},
        {"UPDATE CFGAGNCY SET UseNIBRS = 1, [PRIMARY] = 0", false},
    };
    for (const Case& c : cases) {
        site_.Execute(QStringLiteral("CFG"), QString::fromLatin1(c.update));
        offense_.reset();
        module_.reset();
        EXPECT_EQ(Offense().bUseNIBRS, c.expected) << c.update;
    }
}

TEST_F(OffenseTest, LoginValuesAreKeptAsSet) {
    TdtmOffense& module = Offense();
    module.SetUserName(u"OFFICER"_qs);
    module.SetUserPerNo(u"00200"_qs);
    module.SetAccessLevel(u"LA"_qs);
    module.SetCallNo(u"A12"_qs);
    EXPECT_EQ(module.UserName(), u"OFFICER"_qs);
    EXPECT_EQ(module.UserPerNo(), u"00200"_qs);
    EXPECT_EQ(module.AccessLevel(), u"LA"_qs);
    EXPECT_EQ(module.CallNo(), u"A12"_qs);
}
