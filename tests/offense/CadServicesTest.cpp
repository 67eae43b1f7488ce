/*
 * Puts one row into the CADCall table and checks how FillCadIncident copies it into a
 * TtvCadIncident, found by its incident number together with its offense number. The fixture's
 * AddCall writes the row, each test reads it back, and the expected values follow from that single
 * INSERT. The fill is tried as a member of the offense module and as a free function on a given
 * connection, and both must give the same record. A pair of numbers that matches no row must
 * return false and leave the record alone.
 */
#include "tests/offense/OffenseSite.h"

#include "platform/core/FormatDateTime.h"

#include <gtest/gtest.h>

// Filling a dispatch-call record from the call history.

namespace {

class CadIncidentTest : public test::OffenseTest {
protected:
    // The three date and time pairs differ on purpose. ReceivedTime carries the day 1/1/1900,
    // ArrivedTime carries 12/31/2026 and CompletedTime is midnight, so a fill that took the day
    // from the time column would show. Code3 is NULL and OccurHouseNumber is left out, which
    // covers columns without a value.
    void AddCall() {
        site_.Execute(
            u"CAD"_qs,
            u"INSERT INTO CADCall (UniqueKey, OffenseNo, IncidentNo, OfficerCallNo, OfficerPerNo, "
            "ReceivedDate, ReceivedTime, ArrivedDate, ArrivedTime, CompletedDate, CompletedTime, "
            "Code1, Code2, Code3, Code4, DispatchHouseNumber, DispatchStreetDirection, "
            "DispatchAptLotNumber, DispatchStreetName, DispatchCity, DispatchState, DispatchZip, "
            "DispatchGeoArea, DispatchGeoLawSub1, DispatchGeoLawSub2, DispatchGeoLawSub3, "
            "DispatchLatitude, DispatchLongitude, DispatchCounty, OccurStreetName, OccurCity, "
            "OccurLatitude, OccurCounty) VALUES ('CALLKEY', 'SO26OFF000007', 'SO26CAD000007', "
            "'A12', '00200', '12/03/2026 00:00:00', '1/1/1900 08:15:30', '12/03/2026', "
            "'12/31/2026 08:40:00', '12/04/2026', '1/1/1900 00:00:00', 'PR', 'AR', NULL, 'X', "
            "'  100', 'N', '4B', 'MAIN ST', 'TOWN', 'FL', '32000', 'Z1', 'S1', 'S2', 'S3', "
            "29.5, -81.25, 'CLAY', 'OAK AVE', 'CITY', 0, 'DUVAL')"_qs);
    }
};

// Month and day print without a leading zero, and nn stands for minutes, so 3 December 2026 at
// 08:15:30 gives "12/3/2026 08:15:30".
QString Text(TDateTime value) {
    return FormatDateTime(u"m/d/yyyy hh:nn:ss"_qs, value);
}

TEST_F(CadIncidentTest, ACallFillsEveryFieldThroughTheModuleAndThroughAnyConnection) {
    AddCall();
    TdtmOffense& module = Offense();
    for (db::Database* database : {static_cast<db::Database*>(&module.dbCAD),
                                   static_cast<db::Database*>(&module.dbOffense)}) {
        // A fresh record for each connection, so nothing the first fill wrote can satisfy the
        // checks of the second.
        TtvCadIncident call;
        ASSERT_TRUE(
            database == &module.dbCAD
                ? module.FillCadIncident(u"SO26CAD000007"_qs, u"SO26OFF000007"_qs, call)
                : FillCadIncident(*database, u"SO26CAD000007"_qs, u"SO26OFF000007"_qs, call));
        // CHAR columns keep their padding, as the server gives them.
        EXPECT_EQ(call.UniqueKey(), u"CALLKEY"_qs);
        EXPECT_EQ(call.OffenseNumber(), u"SO26OFF000007"_qs);
        EXPECT_EQ(call.IncidentNumber(), u"SO26CAD000007"_qs);
        // The day of the date column, the time of day of the time column.
        EXPECT_EQ(Text(call.ReceivedDateTime()), u"12/3/2026 08:15:30"_qs);
        // ArrivedDate gives 12/3 and ArrivedTime gives 08:40; the 12/31/2026 stored beside that
        // time is dropped.
        EXPECT_EQ(Text(call.ArrivedDateTime()), u"12/3/2026 08:40:00"_qs);
        EXPECT_EQ(Text(call.CompletedDateTime()), u"12/4/2026 00:00:00"_qs);
        EXPECT_EQ(call.Code1(), u"PR  "_qs);
        EXPECT_EQ(call.Code2(), u"AR  "_qs);
        // A NULL column reads as an empty string, without the padding its filled neighbours have.
        EXPECT_EQ(call.Code3(), QString());
        EXPECT_EQ(call.Code4(), u"X   "_qs);
        const IAddress& dispatch = *call.DispatchAddress();
        // Padded on both sides: two leading spaces that are part of the stored value, then spaces
        // up to a width of eight.
        EXPECT_EQ(dispatch.StreetNumber(), u"  100   "_qs);
        EXPECT_EQ(dispatch.StreetDirection(), u"N "_qs);
        EXPECT_EQ(dispatch.UnitNumber(), u"4B"_qs);
        EXPECT_EQ(dispatch.StreetName(), u"MAIN ST"_qs);
        EXPECT_EQ(dispatch.City(), u"TOWN"_qs);
        EXPECT_EQ(dispatch.State(), u"FL"_qs);
        EXPECT_EQ(dispatch.ZipCode(), u"32000"_qs);
        EXPECT_EQ(dispatch.GeoArea(), u"Z1"_qs);
        EXPECT_EQ(dispatch.GeoSub1(), u"S1"_qs);
        EXPECT_EQ(dispatch.GeoSub2(), u"S2"_qs);
        EXPECT_EQ(dispatch.GeoSub3(), u"S3"_qs);
        // 29.5 and -81.25 are exact in binary, so plain equality holds here.
        EXPECT_EQ(dispatch.Latitude(), 29.5);
        EXPECT_EQ(dispatch.Longitude(), -81.25);
        EXPECT_EQ(dispatch.County(), u"CLAY"_qs);
        const IAddress& occur = *call.OccurAddress();
        EXPECT_EQ(occur.StreetName(), u"OAK AVE"_qs);
        EXPECT_EQ(occur.City(), u"CITY"_qs);
        EXPECT_EQ(occur.StreetNumber(), QString());
        EXPECT_EQ(occur.Latitude(), 0);
        EXPECT_EQ(occur.County(), u"DUVAL"_qs);
        EXPECT_EQ(call.OfficerUnit(), u"A12  "_qs);
        EXPECT_EQ(call.OfficerPerNo(), u"00200"_qs);
    }
}

TEST_F(CadIncidentTest, AnUnknownCallLeavesTheRecordAsItWas) {
    AddCall();
    TtvCadIncident call;
    EXPECT_EQ(call.DispatchAddress()->StreetName(), QString());
    EXPECT_EQ(call.ReceivedDateTime(), 0);
    call.SetCode1(u"KEEP"_qs);
    // The incident number exists and the offense number is one off (000008 for 000007), so one
    // matching number of the two is not enough.
    EXPECT_FALSE(Offense().FillCadIncident(u"SO26CAD000007"_qs, u"SO26OFF000008"_qs, call));
    EXPECT_EQ(call.Code1(), u"KEEP"_qs);
    EXPECT_EQ(call.UniqueKey(), QString());
}

}  // namespace
