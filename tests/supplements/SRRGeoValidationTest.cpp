// Enter in the Street field of the subject-resistance editor validates the
// address against the dispatch geography through the real validation.
#include "tests/supplements/SRRSite.h"

#include "platform/ui/DBEdit.h"
#include "tests/validation/GeoValidationSite.h"

namespace {

using test::SRRTest;

class SRRGeoValidationTest : public SRRTest {
protected:
    SRRGeoValidationTest() {
        test::GeoRow elm;
        elm.street = "ELM ST";
        elm.direction = "N";
        elm.from = 100;
        elm.to = 300;
        elm.zone = "Z9";
        elm.area = "7";
        elm.mapY = "0";
        elm.mapX = "-84.3";
        test::AddGeoRows(site_, {elm});
        GeoValidateAddress.Install(&validation::GeoValidateAddress);
    }
    ~SRRGeoValidationTest() override { GeoValidateAddress.Reset(); }

    test::GeoListScript lists_;

    // Types the address and presses Enter in Street.
    static void TypeAddress(TfrmSRR& form) {
        form.edtStreetNum->setFocus();
        QTest::keyClicks(form.edtStreetNum, u"150"_qs);
        form.edtStreet->setFocus();
        QTest::keyClicks(form.edtStreet, u"ELM ST"_qs);
        QTest::keyClick(form.edtStreet, Qt::Key_Return);
    }
    QString Address() const {
        return Value("RMS", "SELECT '[' + ISNULL(StreetNum, '') + ']' + ISNULL(StreetDir, '') + "
                            "'|' + ISNULL(Street, '') + '|' + ISNULL(GEOArea, '') + '|' + "
                            "ISNULL(GEOSub1, '') + '|' + ISNULL(CAST(Latitude AS varchar(20)), "
                            "'none') + '|' + ISNULL(CAST(Longitude AS varchar(20)), 'none') "
                            "FROM SRR_SubjectResistance")
            .toString();
    }
};

// The number is stored right-aligned in 8, the areas right-aligned in 4, a
// map value "0" empty; the focus goes on to Apt/Lot.
TEST_F(SRRGeoValidationTest, EnterInStreetStoresTheValidatedAddress) {
    bool aptLotFocused = false;
    OnReport([&](TfrmSRR& form) {
        lists_.Then(0);
        TypeAddress(form);
        EXPECT_EQ(lists_.Take().size(), 1u);
        aptLotFocused = form.edtAptLot->hasFocus() || QApplication::focusWidget() == form.edtAptLot;
    });
    EXPECT_EQ(Address(), u"[     150]N|ELM ST|  Z9| L71|none|-84.3"_qs);
    EXPECT_TRUE(aptLotFocused);
}

TEST_F(SRRGeoValidationTest, WithValidationOffEnterValidatesNothing) {
    OnReport([&](TfrmSRR& form) {
        form.UseGeoValidation = false;
        TypeAddress(form);
        // Nothing validated: what was typed is not kept.
        dtmSRR->qrySRR.Cancel();
    });
    EXPECT_EQ(Address(), u"[]||||none|none"_qs);
}

}  // namespace
