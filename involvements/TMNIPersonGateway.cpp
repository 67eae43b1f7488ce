/*
 * Builds a person, with home address and occupation, from the current row of a master-name query.
 * Both addresses come from the same row and go through one helper, which tells them apart by a
 * column prefix. GetPerson opens the dataset when needed and keeps the person it builds; Refresh
 * discards it so that the next call reads the row again. The writing operations throw.
 */
#include "involvements/TMNIPersonGateway.h"

#include "platform/core/Exceptions.h"
#include "platform/db/datasets/DataSet.h"

namespace {

// An address from the columns of the record's address (prefix "") or of its
// occupation ("O_").
std::shared_ptr<IAddress> ReadAddress(const db::DataSet& row, const QString& prefix) {
    // The prefix is put before each column name: "City" is read from City for the person and from
    // O_City for the occupation. The query must therefore supply both sets under matching names.
    const auto text = [&](const char* column) {
        return row.FieldByName(prefix + QLatin1String(column)).AsString();
    };
    const auto number = [&](const char* column) {
        return row.FieldByName(prefix + QLatin1String(column)).AsFloat();
    };
    return TAddress::Builder()
        ->WithStreetNumber(text("HouseNu"))
        .WithStreetName(text("Street"))
        .WithStreetDirection(text("Quad"))
        .WithUnitNumber(text("HouseSu"))
        .WithCity(text("City"))
        .WithCounty(text("County"))
        .WithState(text("State"))
        .WithZipCode(text("Zip"))
        .WithGeoArea(text("Zone"))
        .WithGeoSub1(text("DistGrid"))
        .WithGeoSub2(text("GeoSub2"))
        .WithGeoSub3(text("GeoSub3"))
        .WithLatitude(number("Latitude"))
        .WithLongitude(number("Longitude"))
        .WithPhone(text("Phone"))
        .WithFromDate(text("From"))
        .WithToDate(text("To"))
        .Build();
}

}  // namespace

std::shared_ptr<IPerson> TMNIPersonGateway::GetPerson() {
    // Returns the kept or assigned person without looking at the row, so changed data shows only
    // after Refresh.
    if (FPerson) return FPerson;
    OpenDataSet();
    const db::DataSet& row = DataSet();
    // The explicit return type keeps this a reference to the dataset's field; with a deduced type
    // the lambda would return a copy.
    const auto field = [&row](const char* column) -> const db::Field& {
        return row.FieldByName(QLatin1String(column));
    };
    // An empty dataset is ruled out before the number is read. Null is returned without being
    // kept, so the next call tries the row again.
    if (row.IsEmpty() || field("ECSOID").AsString().isEmpty()) return nullptr;
    // Built even when the occupation columns are empty. TMNIPersonPresenter reads the occupation's
    // business name without a null check and relies on this.
    const auto occupation = TOccupation::Builder()
                                ->WithPosition(field("O_Title").AsString())
                                .WithBusinessName(field("O_Business").AsString())
                                .WithAddress(ReadAddress(row, QStringLiteral("O_")))
                                .Build();
    // Either flag marks the person as LEO: I_LEO false with I_STATEATT true still gives true. The
    // age is taken as text from Approx_Age and is not worked out from DOB.
    FPerson = TPerson::Builder()
                  ->WithUniqueKey(field("UniqueKey").AsString())
                  .WithMNINo(field("ECSOID").AsString())
                  .WithLastName(field("LName").AsString())
                  .WithFirstName(field("FName").AsString())
                  .WithMiddleName(field("MName").AsString())
                  .WithTitle(field("Title").AsString())
                  .WithRace(field("Race").AsString())
                  .WithSex(field("Sex").AsString())
                  .WithEthnicity(field("Ethnicity").AsInteger())
                  .WithAge(field("Approx_Age").AsString())
                  .IsLEO(field("I_LEO").AsBoolean() || field("I_STATEATT").AsBoolean())
                  .WithDOB(field("DOB").AsDateTime())
                  .WithHeight(field("Height").AsString())
                  .WithWeight(field("Weight").AsInteger())
                  .WithHairColor(field("Hair").AsString())
                  .WithEyeColor(field("Eyes").AsString())
                  .WithSSN(field("SSN").AsString())
                  .WithDLNumber(field("IdNo").AsString())
                  .WithDLState(field("IdState").AsString())
                  .WithDLType(field("IdType").AsString())
                  .WithOCA(field("OCA").AsString())
                  .WithBirthPlace(field("B_City").AsString())
                  .WithNation(field("B_Nation").AsString())
                  .WithAddress(ReadAddress(row, QString()))
                  .WithOccupation(occupation)
                  .Build();
    return FPerson;
}

void TMNIPersonGateway::SetPerson(std::shared_ptr<IPerson> Value) {
    // Changes only the object in memory; null makes the next GetPerson build from the row.
    FPerson = std::move(Value);
}

void TMNIPersonGateway::Insert() {
    throw Exception(QStringLiteral("Not Implemented"));
}

void TMNIPersonGateway::Update() {
    throw Exception(QStringLiteral("Not Implemented"));
}

void TMNIPersonGateway::Delete() {
    throw Exception(QStringLiteral("Not Implemented"));
}

void TMNIPersonGateway::Refresh() {
    // Only an open dataset is reread; a closed one is opened by the next GetPerson. The person is
    // dropped in both cases, including one set through SetPerson.
    if (DataSet().Active()) DataSet().Refresh();
    FPerson.reset();
}
