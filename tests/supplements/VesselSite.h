#pragma once

#include "offense/dmOffense.h"
#include "supplements/utSupplementEditors.h"
#include "tests/involvements/InvolvementEditorSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

namespace test {

// The real report editor over an unfinished report "Boating under the
// influence" in county TERVALA with both boating sections switched on: owner
// P1 (adult, MNI M100), operator P2 (aged 11), business B1, the vessel
// lookup lists and the boating catalogue. The run's supplement editors are
// installed. Form is the editor the steps of OnEditor run in.
//
// The catalogue, in the lookup's order:
//   BIG    V4  1000000
//   BUI    V1  100, TERVALA 150 ("tervala "), level M1 (court); code C6 "[ALL]" fine 40
//   NOPFD  V2  100, no county fine; codes C1 TERVALA 75, C2 "[ALL]" override OVR-1,
//              C3 no county with level NC, C4 LEON, C5 TERVALA code fine 60
//   SPEED  V3  37.5
//   WAKE   V5  50, no codes
template <typename Form>
class VesselFixture : public InvolvementEditorTest<Form> {
protected:
    using Base = InvolvementEditorTest<Form>;
    using Base::Execute;
    using Base::Number;

    VesselFixture(const char* formClass, const char* table) : Base(formClass, table) {
        this->Report(Number, QStringLiteral("OFFDESC = 'Boating under the influence', "
                                            "OCCUR_DATE = '12/10/2026', OC_COUNTY = 'TERVALA'"));
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgRMSDefaults (UniqueKey, OffenseReportUseBoatCharges, "
                "OffenseReportShowVessel) VALUES ('D1', 1, 1)");
        Execute("OFFENSE",
                "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
                "FNAME, MNAME, DOB, ECSOID) VALUES "
                "('P1', :No, :Report, 'V', 'DOE', 'JANE', 'ANN', '03/04/1990', 'M100'), "
                "('P2', :No, :Report, 'S', 'ROE', 'RICK', NULL, '01/15/2015', 'M200')");
        Execute("OFFENSE",
                "INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, MBINO, "
                "BUSINESS) VALUES ('B1', :No, :Report, 'B100', 'HARBOR MARINE  ')");
        Execute("CFG",
                "INSERT INTO CFGSTATES (UNIQUEKEY, State, Description) VALUES "
                "('S1', 'FL', 'FLORIDA'), ('S2', 'GA', 'GEORGIA')");
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgLookupChoices (UniqueKey, LookupName, StoreValue, DisplayValue, "
                "SortOrder) VALUES ('L1', 'VesselMake', 'BAYL', 'Bayliner', 1), "
                "('L2', 'VesselType', 'RUN', 'Runabout', 1), "
                "('L3', 'VesselColor', 'WHI', 'White', 1), "
                "('L4', 'VesselFuel', 'GAS', 'Gasoline', 1), "
                "('L5', 'VesselPropulsion', 'OUT', 'Outboard', 1)");
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgBoatingViolationType (UniqueKey, ViolationTypeCode, ViolationType) "
                "VALUES ('T1', 'BT', 'BOATING'), ('T2', 'FW', 'FRESHWATER FISHING')");
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgBoatingViolationLevel (UniqueKey, ViolationLevelCode, "
                "ViolationLevel, CourtAppearanceMandatory, NotesToViolator) VALUES "
                "('LV1', 'M1', 'MISDEMEANOR', 1, 'Appear in court.'), "
                "('LV2', 'NC', 'NONCRIMINAL', 0, 'Pay by mail.')");
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgBoatingViolations (UniqueKey, Violation, ViolationCode, "
                "ViolationTypeCode, ViolationLevelCode, ViolationDescription, "
                "ViolationInstructions, BAL, FineAmount) VALUES "
                "('V1', 'BUI', '327.35', 'BT', 'M1', 'BOATING UNDER THE INFLUENCE', "
                "'Test the operator.', 1, 100), "
                "('V2', 'NOPFD', '327.50', 'bt', 'nc', 'NO PERSONAL FLOTATION DEVICES', NULL, 0, "
                "100), "
                "('V3', 'SPEED', '327.33', 'BT', 'NC', 'EXCESSIVE SPEED IN A NO WAKE ZONE', NULL, "
                "0, 37.5), "
                "('V4', 'BIG', '379.01', 'FW', 'NC', 'COMMERCIAL NETTING IN A PRESERVE', NULL, 0, "
                "1000000), "
                "('V5', 'WAKE', '327.46', 'BT', 'NC', 'WAKE IN A MANATEE ZONE', NULL, 0, 50)");
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgBoatingViolationsCountyFines (UniqueKey, ViolationUniqueFKey, "
                "County, FineAmount) VALUES ('F1', 'V1', 'tervala ', 150), "
                "('F2', 'V1', 'LEON', 120), ('F3', 'V2', 'LEON', 90)");
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgBoatingViolationsCodes (UniqueKey, ViolationUniqueFKey, "
                "CodeViolation, CodeViolationDescription, CodeViolationInstructions, "
                "CodeViolationLevelCode, County, FineAmount, ViolationOverride) VALUES "
                "('C1', 'V2', 'C-75', 'COUNTY CODE WITH AN OVERRIDE', 'Ask for the card.', NULL, "
                "'TERVALA', 75, NULL), "
                "('C2', 'V2', 'C-ALL', 'EVERY COUNTY', NULL, NULL, '[ALL]', 0, 'OVR-1'), "
                "('C3', 'V2', 'C-NONE', 'NO COUNTY GIVEN', NULL, 'M1', NULL, 0, NULL), "
                "('C4', 'V2', 'C-LEON', 'LEON ONLY', NULL, NULL, 'LEON', 0, NULL), "
                "('C5', 'V2', 'C-60', 'CODE COUNTY FINE', NULL, NULL, 'TERVALA', 0, NULL), "
                "('C6', 'V1', 'C-40', 'DETAIL CODE', NULL, NULL, '[ALL]', 40, NULL)");
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgBoatingViolationsCodesCountyFines (UniqueKey, "
                "ViolationCodeUniqueFKey, County, FineAmount) VALUES ('CF1', 'C5', 'TERVALA', 60)");
        InstallSupplementEditors();
    }
    ~VesselFixture() override { SupplementEditors.Reset(); }

    QStringList Rows(const char* sql) const {
        return this->site_.Rows(QStringLiteral("OFFENSE"), QLatin1String(sql));
    }
};

}  // namespace test
