/*
 * Checks that updating a business from the master index replaces its address and leaves its other
 * details and its charge link alone. The fixture is itself the view: it hands itself to the
 * presenter, which reads the index number and row key back through it. Those values come from the
 * current row of the business table, so the report must be open and the row located before the
 * presenter is used. The outcome is read from the database, not from the open data set.
 */
#include "involvements/OffenseBusinessInterfaces.h"
#include "involvements/TOffenseBusinessPresenter.h"

#include "platform/db/datasets/DataSet.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/DemoSite.h"

#include <gtest/gtest.h>

// The demo's victim business, as an officer brings its address up to date
// from the master business index.

namespace {

class DemoBusinessTest : public test::OffenseFixture<test::DemoSite>,
                         public IOffenseBusinessView {
protected:
    void SetUp() override {
        // The report is found by its description, so the test does not depend on the key the demo
        // data gives it.
        report_ = site_
                      .Value(u"OFFENSE"_qs,
                             u"SELECT UniqueKey FROM Offense WHERE OFFDESC = 'Burglary of a "
                             "business'"_qs)
                      .toString();
        Offense().SetUserName(test::DemoSite::UserName);
        Offense().SetParamsAndOpenOffense(report_);
    }

    std::shared_ptr<IOffenseBusinessPresenter> GetPresenter() const override { return presenter_; }
    QString GetMBINo() const override { return Current("MBINO"); }
    QString GetUniqueKey() const override { return Current("UNIQUEKEY"); }
    void SetPresenter(std::shared_ptr<IOffenseBusinessPresenter> Presenter) override {
        presenter_ = std::move(Presenter);
    }

    // Reads whichever row the data set is on at the moment of the call, so moving the cursor
    // changes what the presenter sees.
    QString Current(const char* column) const {
        return dtmOffense->tblOff_Business.FieldByName(QLatin1String(column)).AsString();
    }
    QStringList Businesses() const {
        // Any number that starts with NOLINK is shortened to that word, so the expected text need
        // not know the rest. The last column counts the charges linked to the business, and
        // sorting on the full number puts MBI000010 before NOLINK.
        return site_.Rows(u"OFFENSE"_qs,
                          u"SELECT CASE WHEN B.MBINO LIKE 'NOLINK%' THEN 'NOLINK' ELSE B.MBINO END, B.BUSINESS, RTRIM(B.STREETNUM), B.STREET, "
                          "B.BUSINESSTYPE, B.VICTIMTYPE, (SELECT COUNT(*) FROM Off_BusChargeXref "
                          "X WHERE X.BUSINESSID = B.UNIQUEKEY) FROM OFF_BUSINESS B WHERE "
                          "B.OffenseReportUniqueFKey = :Key ORDER BY B.MBINO"_qs,
                          {{u"Key"_qs, report_}});
    }

    QString report_;
    std::shared_ptr<IOffenseBusinessPresenter> presenter_;
};

TEST_F(DemoBusinessTest, AcmeHardwareTakesItsIndexAddressAndStaysAVictim) {
    // This business has no index number, no victim type and no linked charge. It appears in both
    // comparisons to show that the update touches only the located row.
    const QString unlinked = u"NOLINK|HARBOR DINER|460|BAY DR|49001||0"_qs;
    EXPECT_EQ(Businesses(), QStringList({u"MBI000010|ACME HARDWARE|450|BAY DR|49006|37002|1"_qs,
                                         unlinked}));
    ASSERT_TRUE(dtmOffense->tblOff_Business.Locate(u"MBINO"_qs, u"MBI000010"_qs));
    // Registered before the update, because the question is asked while UpdateFromMBI is running.
    dialogs_.ExpectTask(u"Do you want to update this business from MBI?"_qs, 100);
    // The return value is not needed: presenter_ is filled through SetPresenter, which has to
    // happen before the next line uses it.
    TOffenseBusinessPresenter::Create(*this);
    presenter_->UpdateFromMBI();
    // Only the street number and street differ from the first list, 450 BAY DR becoming 1500 MAIN
    // ST. The types 49006 and 37002 and the one charge link stay.
    EXPECT_EQ(Businesses(), QStringList({u"MBI000010|ACME HARDWARE|1500|MAIN ST|49006|37002|1"_qs,
                                         unlinked}));
}

}  // namespace
