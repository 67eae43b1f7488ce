/*
 * Checks the gateway that turns the current Off_Veh row into an IVehicle and writes an IVehicle
 * back into that row. One stored vehicle, V1, is read through the dataset, then overwritten with a
 * vehicle that differs in every mapped value, and a table of columns gives the stored text before
 * and after. Stored values are fetched by direct query, so they count only once the gateway has
 * posted. Further tests cover the kept vehicle, empty values, the feature flags, an insert in
 * progress and the refusals.
 */
#include "involvements/TOffenseVehicleGateway.h"

#include "common/VehicleColor.h"
#include "common/VehicleFeature.h"
#include "common/Vehicles.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/datasets/DataSet.h"
#include "tests/involvements/ReportSite.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

// Report vehicles read as vehicles and written from them.

namespace {

class OffenseVehicleGatewayTest : public test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // COLORTOP is null, and flags such as IS_CB and IS_RIMS are not named at all. This gives
        // the tests null columns that a write must fill as well as null columns it must leave
        // alone.
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OFFENSENOB, "
                      "OffenseReportUniqueFKey, CODE1, CODE2, MVINo, VIN, MAKE, MODEL, [YEAR], "
                      "BODYSTYLE, DOORS, OTHER, ConditionID, TAG, DECAL, DECALEXP, STATE, [Value], "
                      "COLORSOLID, COLORTOP, COLORBOT, IS_RADIO, IS_RUST, IS_DREAR, IS_CONV, "
                      "IS_BURN, TOWEDBY, TagColorBackgrnd, FK_PropertyType) VALUES ('V1', "
                      "'SO26OFF000001', 'SO26OFF000001', 'K1', 'P', 'SV', 'MVI000001', "
                      "'1FTRX18W1XKA12345', 'FORD', 'F150', '2018', 'PK', '2', 'DENTED', 291, "
                      "'ABC1234', 'D77', '2027-03-31', 'FL', 12500, 'GRN', NULL, 'BLK', 1, 1, 1, "
                      "1, 1, 'JOES TOWING', 'WHI', 'T1')"_qs);
        // The row was inserted past the dataset, which has to read it before a gateway can find it
        // as the current row.
        Vehicles().Refresh();
    }
    db::DataSet& Vehicles() { return Module().tblOFF_VEH; }
    // A new gateway on each call, because a gateway keeps the vehicle it has read. Tests that need
    // that memory hold on to one gateway themselves.
    std::shared_ptr<TOffenseVehicleGateway> Gateway() {
        return std::make_shared<TOffenseVehicleGateway>(Vehicles());
    }
    QVariant Stored(const QString& column) const {
        // The brackets let names such as Value and YEAR stand as column names in the query.
        return site_.Value(u"OFFENSE"_qs,
                           u"SELECT [%1] FROM Off_Veh WHERE UniqueKey = 'V1'"_qs.arg(column));
    }
    // A stored column as text: dates as mm/dd/yyyy, flags as 0 or 1, null as "null".
    QString StoredText(const QString& column) const {
        const QVariant value = Stored(column);
        // Tested before the types, since a null value can still carry the type of its column and
        // would otherwise be formatted as a date or a flag.
        if (value.isNull()) return u"null"_qs;
        if (value.typeId() == QMetaType::QDateTime)
            return FormatDateTime(u"mm/dd/yyyy"_qs, QDateTimeToDateTime(value.toDateTime()));
        if (value.typeId() == QMetaType::Bool) return value.toBool() ? u"1"_qs : u"0"_qs;
        return value.toString().trimmed();
    }
    // Goes through SetVehicle and Update without reading first, so the write does not depend on an
    // earlier GetVehicle. The current row of the dataset is the one written.
    void Write(const std::shared_ptr<IVehicle>& vehicle) {
        const auto gateway = Gateway();
        gateway->SetVehicle(vehicle);
        gateway->Update();
    }
};

// Gives key, body location and colour per entry. Solid GRN and bottom BLK read as 1:1:GRN,3:3:BLK,
// so a key that disagrees with its location would show.
QString ColorsText(const IVehicle& v) {
    QStringList parts;
    for (const auto& [key, color] : v.Colors())
        parts << QString::number(key) + u':' + QString::number(color->BodyLocation()) + u':' +
                     color->Color();
    return parts.join(u',');
}

// Gives key and feature number per entry, so 10:10 means that feature 10 is filed under its own
// number.
QString FeaturesText(const IVehicle& v) {
    QStringList parts;
    for (const auto& [key, feature] : v.Features())
        parts << QString::number(key) + u':' + QString::number(feature->Feature());
    return parts.join(u',');
}

// Every value with a column differs from that of V1, so a column the gateway forgets keeps its old
// text and fails the comparison. The vehicle type, body type category, special function, permanent
// flag, created date and unique key are filled too, although the column table has no entry for
// them.
std::shared_ptr<IVehicle> IndexVehicle() {
    return TVehicle::Builder()
        ->WithMVINo(u"MVI000045"_qs)
        .WithVIN(u"2HGFA16588H512345"_qs)
        .WithMake(u"HONDA"_qs)
        .WithModel(u"CIVIC"_qs)
        .WithYear(u"2008"_qs)
        .WithVehicleType(3)
        .WithBodyStyle(u"4D"_qs)
        .WithBodyTypeCategory(u"CAR"_qs)
        .WithDoors(4)
        .WithCondition(292)
        .WithSpecialFunction(u"TAXI"_qs)
        .WithRegistrationTag(u"XYZ987"_qs)
        .WithRegistrationDecal(u"D88"_qs)
        .WithRegistrationExpiration(EncodeDate(2028, 1, 31))
        .WithRegistrationState(u"GA"_qs)
        .WithRegistrationIsPermanent(true)
        .WithCreatedDate(EncodeDate(2020, 1, 1))
        .WithValue(8000)
        .WithOtherDescription(u"ROOF RACK"_qs)
        .WithColors(
            {{2, TVehicleColor::Builder()->WithBodyLocation(2).WithColor(u"RED"_qs).Build()}})
        .WithFeatures({{1, TVehicleFeature::Builder()->WithFeature(1).Build()},
                       {17, TVehicleFeature::Builder()->WithFeature(17).Build()}})
        .WithUniqueKey(u"MVKEY"_qs)
        .Build();
}

// One line of the table drives three checks: the stored text before, the value read from it, and
// the stored text after the write. Equal before and after texts mark a column the write leaves
// alone, except IS_CONV and IS_BURN, which the feature test covers as well.
struct ColumnCase {
    const char* column;
    std::function<QString(const IVehicle&)> read;  // null: not read
    const char* before;                            // stored before, read as that
    const char* after;                             // stored after writing IndexVehicle()
};

std::vector<ColumnCase> Columns() {
    // Wraps a getter so that text and number columns share one function type. The getter pointer
    // is captured by value, so the wrappers stay valid after Columns() returns.
    const auto text = [](QString (IVehicle::*get)() const) {
        return [get](const IVehicle& v) { return (v.*get)(); };
    };
    const auto number = [](int (IVehicle::*get)() const) {
        return [get](const IVehicle& v) { return QString::number((v.*get)()); };
    };
    // The flags show the difference between cleared and untouched. IS_RADIO goes from 1 to 0
    // because the new vehicle lacks that feature, IS_CB goes from null to 1 because it has it, and
    // IS_RIMS stays null because it is not a feature column. Colours are cleared to null instead,
    // as COLORSOLID and COLORBOT show.
    return {
        {"MVINo", text(&IVehicle::MVINo), "MVI000001", "MVI000045"},
        {"VIN", text(&IVehicle::VIN), "1FTRX18W1XKA12345", "2HGFA16588H512345"},
        {"MAKE", text(&IVehicle::Make), "FORD", "HONDA"},
        {"MODEL", text(&IVehicle::Model), "F150", "CIVIC"},
        {"YEAR", text(&IVehicle::Year), "2018", "2008"},
        {"BODYSTYLE", text(&IVehicle::BodyStyle), "PK", "4D"},
        {"DOORS", number(&IVehicle::Doors), "2", "4"},
        {"OTHER", text(&IVehicle::OtherDescription), "DENTED", "ROOF RACK"},
        {"ConditionID", number(&IVehicle::Condition), "291", "292"},
        {"TAG", text(&IVehicle::RegistrationTag), "ABC1234", "XYZ987"},
        {"DECAL", text(&IVehicle::RegistrationDecal), "D77", "D88"},
        {"DECALEXP",
         [](const IVehicle& v) {
             // The same format as in StoredText, so that the read date and the stored date can be
             // compared as text.
             return FormatDateTime(u"mm/dd/yyyy"_qs, v.RegistrationExpiration());
         },
         "03/31/2027", "01/31/2028"},
        {"STATE", text(&IVehicle::RegistrationState), "FL", "GA"},
        {"Value", number(&IVehicle::Value), "12500", "8000"},
        {"COLORSOLID", nullptr, "GRN", "null"},
        {"COLORTOP", nullptr, "null", "RED"},
        {"COLORBOT", nullptr, "BLK", "null"},
        {"IS_CB", nullptr, "null", "1"},
        {"IS_RADIO", nullptr, "1", "0"},
        {"IS_RUST", nullptr, "1", "0"},
        {"IS_DFRONT", nullptr, "null", "1"},
        {"IS_DREAR", nullptr, "1", "0"},
        {"IS_CONV", nullptr, "1", "1"},
        {"IS_BURN", nullptr, "1", "1"},
        {"IS_RIMS", nullptr, "null", "null"},
        {"CODE1", nullptr, "P", "P"},
        {"CODE2", nullptr, "SV", "SV"},
        {"TOWEDBY", nullptr, "JOES TOWING", "JOES TOWING"},
        {"TagColorBackgrnd", nullptr, "WHI", "WHI"},
        {"FK_PropertyType", nullptr, "T1", "T1"},
        {"OFFENSENO", nullptr, "SO26OFF000001", "SO26OFF000001"},
    };
}

TEST_F(OffenseVehicleGatewayTest, ColumnsAreReadWrittenOrLeftAlone) {
    // Read before anything is written; the checks up to the write all use this one vehicle.
    const auto read = Gateway()->GetVehicle();
    ASSERT_NE(read, nullptr);
    for (const ColumnCase& c : Columns()) {
        const QString column = QString::fromLatin1(c.column);
        // Confirms the starting row itself, so that a wrong INSERT is not mistaken for a reading
        // error.
        EXPECT_EQ(StoredText(column), QString::fromLatin1(c.before)) << c.column;
        if (c.read) {
            EXPECT_EQ(c.read(*read), QString::fromLatin1(c.before)) << c.column;
        }
    }
    // Empty ColorTop: keys 1 and 3 only.
    EXPECT_EQ(ColorsText(*read), u"1:1:GRN,3:3:BLK"_qs);
    // IS_RADIO, IS_RUST and IS_DREAR give these three entries. IS_CONV and IS_BURN are also 1 in
    // the row but are not features, so they add none.
    EXPECT_EQ(FeaturesText(*read), u"10:10,14:14,18:18"_qs);
    // What has no column reads empty.
    EXPECT_EQ(read->VehicleType(), 0);
    EXPECT_EQ(read->BodyTypeCategory(), QString());
    EXPECT_EQ(read->UniqueKey(), QString());
    EXPECT_FALSE(read->RegistrationIsPermanent());
    EXPECT_EQ(read->Commercial(), nullptr);

    // The rows are still found under V1 afterwards, which shows that the vehicle's own key, MVKEY,
    // is not written over the row's key.
    Write(IndexVehicle());
    // Update posts the row itself; the caller has no Post to make.
    EXPECT_EQ(Vehicles().State(), db::DataSetState::Browse);
    for (const ColumnCase& c : Columns())
        EXPECT_EQ(StoredText(QString::fromLatin1(c.column)), QString::fromLatin1(c.after))
            << c.column;
}

TEST_F(OffenseVehicleGatewayTest, TheRowsVehicleIsTheFilledBuilderKeptUntilRefresh) {
    const auto gateway = Gateway();
    const auto first = gateway->GetVehicle();
    // The cast succeeds because the vehicle handed out is the builder that was filled, not a
    // separate object made from it.
    EXPECT_NE(std::dynamic_pointer_cast<IVehicleBuilder>(first), nullptr);
    EXPECT_EQ(gateway->GetVehicle(), first);
    // Changes the database behind the gateway. The kept vehicle must still say FORD until the
    // gateway's own Refresh drops it and reads the row again.
    site_.Execute(u"OFFENSE"_qs, u"UPDATE Off_Veh SET MAKE = 'DODGE'"_qs);
    EXPECT_EQ(gateway->GetVehicle()->Make(), u"FORD"_qs);
    gateway->Refresh();
    EXPECT_EQ(gateway->GetVehicle()->Make(), u"DODGE"_qs);
}

TEST_F(OffenseVehicleGatewayTest, NoValueAndNoValidExpiryStoreNullAndNoDoorsStoreZero) {
    // Both dates count as no expiry. The first round already empties DECALEXP, so the second shows
    // that 2.0 is not stored as a date either.
    for (const TDateTime expiry : {0.0, 2.0}) {
        Write(TVehicle::Builder()
                  ->WithValue(0)
                  .WithDoors(0)
                  .WithRegistrationExpiration(expiry)
                  .Build());
        EXPECT_TRUE(Stored(u"Value"_qs).isNull()) << expiry;
        EXPECT_TRUE(Stored(u"DECALEXP"_qs).isNull()) << expiry;
        // Zero doors are written as 0, unlike a zero value, which becomes null.
        EXPECT_EQ(Stored(u"DOORS"_qs).toString(), u"0"_qs) << expiry;
    }
}

TEST_F(OffenseVehicleGatewayTest, NoFeaturesClearTheEighteenFlagsOnly) {
    site_.Execute(
        u"OFFENSE"_qs, u"UPDATE Off_Veh SET "_qs + [] {
            // Sets the eighteen feature flags and ten neighbouring flags to 1. With all 28 set, a
            // gateway that reads or clears too many columns is caught as surely as one that misses
            // some.
            QStringList sets;
            for (const char* column : TOffenseVehicleGateway::FeatureColumns)
                sets << QString::fromLatin1(column) + u" = 1"_qs;
            for (const char* column : {"IS_CONV", "IS_RIMS", "IS_EXCEL", "IS_GOOD", "IS_FAIR",
                                       "IS_POOR", "IS_VANDAL", "IS_WRECK", "IS_STRIP", "IS_BURN"})
                sets << QString::fromLatin1(column) + u" = 1"_qs;
            return sets.join(u", "_qs);
        }());
    Vehicles().Refresh();
    // Exactly 18 entries, so none of the ten other flags is taken for a feature.
    EXPECT_EQ(Gateway()->GetVehicle()->Features().size(), 18u);
    // A vehicle built without features must turn the flags to 0 and not to null.
    Write(TVehicle::Builder()->Build());
    for (const char* column : TOffenseVehicleGateway::FeatureColumns)
        EXPECT_EQ(StoredText(QString::fromLatin1(column)), u"0"_qs) << column;
    for (const char* column : {"IS_CONV", "IS_RIMS", "IS_EXCEL", "IS_GOOD", "IS_FAIR", "IS_POOR",
                               "IS_VANDAL", "IS_WRECK", "IS_STRIP", "IS_BURN"})
        EXPECT_EQ(StoredText(QString::fromLatin1(column)), u"1"_qs) << column;
}

TEST_F(OffenseVehicleGatewayTest, UpdateWritesIntoAnInsertInProgress) {
    Vehicles().Append();
    // The key and the report number are set by hand because the gateway does not write them.
    // Update then has to go on with the open insert; starting a fresh edit would lose these two
    // values.
    Vehicles().FieldByName(u"UNIQUEKEY"_qs).SetAsString(u"V2"_qs);
    Vehicles().FieldByName(u"OFFENSENO"_qs).SetAsString(ReportNo);
    Write(IndexVehicle());
    EXPECT_EQ(Vehicles().State(), db::DataSetState::Browse);
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT MAKE FROM Off_Veh WHERE UniqueKey = 'V2'"_qs)
                  .toString(),
              u"HONDA"_qs);
}

TEST_F(OffenseVehicleGatewayTest, RefusalsLeaveTheRowAsItWas) {
    const auto gateway = Gateway();
    try {
        gateway->Insert();
        // Reached only if nothing was thrown. ADD_FAILURE records the failure and goes on, and try
        // is used instead of EXPECT_THROW so that the message can be compared.
        ADD_FAILURE() << "inserted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Not Implemented"_qs);
    }
    // Clears the vehicle to be written. Update must refuse before it puts the row into edit state,
    // which the Browse check below confirms.
    gateway->SetVehicle(nullptr);
    try {
        gateway->Update();
        ADD_FAILURE() << "written";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"No vehicle to write."_qs);
    }
    EXPECT_EQ(Vehicles().State(), db::DataSetState::Browse);
    EXPECT_EQ(StoredText(u"MAKE"_qs), u"FORD"_qs);

    // With no rows there is nothing to read or to write into: GetVehicle gives null, and Update
    // throws instead of appending a row of its own.
    site_.Execute(u"OFFENSE"_qs, u"DELETE FROM Off_Veh"_qs);
    Vehicles().Refresh();
    const auto empty = Gateway();
    EXPECT_EQ(empty->GetVehicle(), nullptr);
    empty->SetVehicle(IndexVehicle());
    EXPECT_THROW(empty->Update(), Exception);
    EXPECT_EQ(Vehicles().State(), db::DataSetState::Browse);
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM Off_Veh"_qs).toInt(), 0);
}

}  // namespace
