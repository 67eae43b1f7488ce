/*
 * Gives tests one stored and opened offense report, and a richly filled person to write into it.
 * SetUp inserts the report and its person straight into the site's database, then has the data
 * module open the report by key, so the module works on rows that already exist. Tests act through
 * Module() and judge the outcome through Stored() and PersonRows(), which query the database and
 * so see posted values rather than a pending edit. The fixture attaches its audit events only when
 * a test calls WithAudit(), and TearDown detaches them.
 */
#pragma once

#include "common/CommonInterfaces.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DateTime.h"
#include "tests/offense/OffenseSite.h"

#include <gtest/gtest.h>

namespace test {

// The offense data module on a site with report ReportNo (key ReportKey)
// open: one person, P1, a victim with master-name number M100.
class ReportTest : public OffenseTest {
protected:
    // K1 and the report number are repeated as literals in SetUp's inserts and in
    // FullPersonBuilder, so a change here has to be made there too, or the module is asked to open
    // a report that was never stored.
    static inline const QString ReportKey = QStringLiteral("K1");
    static inline const QString ReportNo = QStringLiteral("SO26OFF000001");

    void SetUp() override {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Offense (UniqueKey, OFFENSENO, OFFDESC, "
                                     "OCCUR_DATE) VALUES ('K1', 'SO26OFF000001', 'BURGLARY', "
                                     "'2026-11-30')"));
        // The person hangs on the report through OffenseReportUniqueFKey = 'K1', the report row's
        // own UniqueKey. ECSOID and ECSOID_BAK start out equal at M100.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OFFENSENOB, "
                                     "OffenseReportUniqueFKey, CODE, ECSOID, ECSOID_BAK, LNAME, "
                                     "FNAME, CITY) VALUES ('P1', 'SO26OFF000001', "
                                     "'SO26OFF000001', 'K1', 'V', 'M100', 'M100', 'DOE', 'JANE', "
                                     "'TAMPA')"));
        Module().SetUserName(QStringLiteral("OFFICER"));
        Module().SetParamsAndOpenOffense(ReportKey);
    }
    // The module is handed a plain pointer to events_, a member of this fixture, so it is cleared
    // here, before the fixture is destroyed. A null is passed even when the test never called
    // WithAudit().
    void TearDown() override { Module().SetTransEvents(nullptr); }

    TdtmOffense& Module() { return Offense(); }
    // The audit events of a desktop user, so that posts write their rows.
    void WithAudit() { Module().SetTransEvents(&events_); }

    // A stored column of a report person.
    QVariant Stored(const QString& key, const QString& column) const {
        // A column name cannot be bound as a parameter, so it is spliced in between brackets,
        // which also admit reserved words; the key is bound. Pass only literal column names.
        return site_.Value(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT [%1] FROM Off_Per WHERE UniqueKey = :Key").arg(column),
            {{QStringLiteral("Key"), key}});
    }
    // Counts the whole table without filtering by report: 1 after SetUp, 2 once a test has added a
    // person.
    int PersonRows() const {
        return site_
            .Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Per"))
            .toInt();
    }

    TOffenseTransEvents events_{QStringLiteral("OFFICER"), QStringLiteral("00200")};
};

// A person with every value of the report row set, of the widths the row holds.
inline std::shared_ptr<IPersonBuilder> FullPersonBuilder() {
    // Home and workplace differ in every value set here, so a field filled from the wrong address
    // shows up in a comparison. The number "1200 1/2" holds a space and a fraction, which reading
    // it as an integer would lose.
    const auto home = TAddress::Builder()
                          ->WithStreetNumber(QStringLiteral("1200 1/2"))
                          .WithStreetDirection(QStringLiteral("NW"))
                          .WithStreetName(QStringLiteral("MAIN ST"))
                          .WithUnitNumber(QStringLiteral("4B"))
                          .WithCity(QStringLiteral("TAMPA"))
                          .WithCounty(QStringLiteral("HILLSBOROUGH"))
                          .WithState(QStringLiteral("FL"))
                          .WithZipCode(QStringLiteral("33602"))
                          .WithGeoArea(QStringLiteral("Z1"))
                          .WithGeoSub1(QStringLiteral("G1"))
                          .WithGeoSub2(QStringLiteral("G2"))
                          .WithGeoSub3(QStringLiteral("G3"))
                          .WithLatitude(27.95)
                          .WithLongitude(-82.46)
                          .WithPhone(QStringLiteral("8135550100"))
                          .WithFromDate(QStringLiteral("01/01/2020"))
                          .WithToDate(QStringLiteral("12/31/2025"))
                          .Build();
    const auto workplace = TAddress::Builder()
                               ->WithStreetNumber(QStringLiteral("500"))
                               .WithStreetDirection(QStringLiteral("S"))
                               .WithStreetName(QStringLiteral("ELM ST"))
                               .WithUnitNumber(QStringLiteral("12"))
                               .WithCity(QStringLiteral("BRANDON"))
                               .WithCounty(QStringLiteral("POLK"))
                               .WithState(QStringLiteral("GA"))
                               .WithZipCode(QStringLiteral("33511"))
                               .WithGeoArea(QStringLiteral("Z2"))
                               .WithGeoSub1(QStringLiteral("H1"))
                               .WithGeoSub2(QStringLiteral("H2"))
                               .WithGeoSub3(QStringLiteral("H3"))
                               .WithLatitude(27.9)
                               .WithLongitude(-82.3)
                               .WithPhone(QStringLiteral("8135550199"))
                               .WithFromDate(QStringLiteral("02/02/2021"))
                               .WithToDate(QStringLiteral("03/03/2024"))
                               .Build();
    auto person = TPerson::Builder();
    // M200 differs from the M100 of the fixture's P1, so the two people can be told apart by
    // number, while the report key and number are those the fixture opens. The licence state AL
    // likewise matches neither address state, FL nor GA.
    person->WithMNINo(QStringLiteral("M200"))
        .WithFirstName(QStringLiteral("JOHN"))
        .WithMiddleName(QStringLiteral("Q"))
        .WithLastName(QStringLiteral("ROE"))
        .WithTitle(QStringLiteral("JR"))
        .WithRace(QStringLiteral("W"))
        .WithSex(QStringLiteral("M"))
        .WithEthnicity(2)
        .WithAge(QStringLiteral("35"))
        .WithDOB(EncodeDate(1980, 2, 3))
        .WithHeight(QStringLiteral("511"))
        .WithWeight(180)
        .WithHairColor(QStringLiteral("BLK"))
        .WithEyeColor(QStringLiteral("BRO"))
        .WithSSN(QStringLiteral("123-45-6789"))
        .WithDLNumber(QStringLiteral("D123"))
        .WithDLState(QStringLiteral("AL"))
        .WithDLType(QStringLiteral("DL"))
        .WithOCA(QStringLiteral("OCA1"))
        .WithBirthPlace(QStringLiteral("MIAMI"))
        .WithNation(QStringLiteral("US"))
        .WithUniqueKey(QStringLiteral("MNIKEY"))
        .WithReportKey(QStringLiteral("K1"))
        .WithReportNo(QStringLiteral("SO26OFF000001"))
        .WithAddress(home)
        .WithOccupation(TOccupation::Builder()
                            ->WithBusinessName(QStringLiteral("ACME"))
                            .WithPosition(QStringLiteral("CLERK"))
                            .WithAddress(workplace)
                            .Build());
    // The builder is returned before Build(), so a test can still replace single values and build
    // the person itself.
    return person;
}

}  // namespace test
