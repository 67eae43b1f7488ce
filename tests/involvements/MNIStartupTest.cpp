/*
 * Starts the offense data module in a desktop and a laptop fixture and checks whether the
 * name-index module exists afterwards.
 */
#include "foundation/dmCharges.h"
#include "involvements/dmMNI.h"
#include "tests/offense/OffenseSite.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

// The offense data module's start makes the master-name-index data module
// on a desktop only.

namespace {

// The same start-up runs over either site fixture; the base class alone decides between desktop
// and laptop.
template <typename Fixture>
class MNIStartUp : public Fixture {
protected:
    MNIStartUp() { InstallMNIDataModule(); }
    ~MNIStartUp() override {
        // The application owns the module, so it would outlive the test. On a laptop the pointer
        // is null and the delete does nothing.
        delete dtmMNI.data();
        dtmCharges = nullptr;
    }
    TdtmOffense& Started() {
        this->Module();
        charges_ = std::make_unique<TdtmCharges>();
        // The charges module is in place before the offense data sets are activated.
        dtmCharges = charges_.get();
        TdtmOffense& m = this->Offense();
        m.InitializeAndActivateDataSets();
        return m;
    }

    std::unique_ptr<TdtmCharges> charges_;
};

using DesktopMNIStartUp = MNIStartUp<test::OffenseTest>;
using LaptopMNIStartUp = MNIStartUp<test::MobileOffenseTest>;

TEST_F(DesktopMNIStartUp, ADesktopMakesOneNameIndexModuleOwnedByTheApplication) {
    const TdtmOffense& m = Started();
    ASSERT_NE(dtmMNI, nullptr);
    EXPECT_EQ(dtmMNI.data(), m.MNI());
    EXPECT_EQ(dtmMNI->parent(), QCoreApplication::instance());
    EXPECT_EQ(QCoreApplication::instance()->findChildren<TdtmMNI*>().size(), 1);
    EXPECT_EQ(dtmMNI->dbMNI.ProgramName(), u"MNI"_qs);
}

TEST_F(LaptopMNIStartUp, ALaptopMakesNone) {
    const TdtmOffense& m = Started();
    EXPECT_EQ(m.MNI(), nullptr);
    EXPECT_EQ(dtmMNI, nullptr);
}

}  // namespace
