/*
 * Maps one OFF_PER row to an IPerson and back. Reading builds the person with its home address and
 * workplace and caches it in FPerson; writing takes FPerson and runs through two tables that pair
 * a column name with a function giving its value. The split between the tables carries the privacy
 * rule: identity columns are written for everyone, identifying ones become null when the person's
 * LEO flag is set. Insert and Update therefore need a person set or read beforehand, and both
 * write through WritePersonFields, but only Update posts.
 */
#include "involvements/TOffensePersonGateway.h"

#include "foundation/utTransLog.h"
#include "platform/core/Exceptions.h"
#include "platform/db/datasets/DataSet.h"

#include <QVariant>

namespace {

// Pairs a column with the way its value is taken from a person. The accessor is a plain function
// pointer, so the lambdas in the tables can capture nothing and must return exactly QVariant,
// which is why most of them spell out the return type.
struct TPersonColumn {
    const char* name;
    QVariant (*value)(const IPerson&);
};

// Written for every person.
const TPersonColumn IdentityColumns[] = {
    {"APPROX_AGE", [](const IPerson& p) -> QVariant { return p.Age(); }},
    {"ECSOID", [](const IPerson& p) -> QVariant { return p.MNINo(); }},
    {"ECSOID_BAK", [](const IPerson& p) -> QVariant { return p.MNINo(); }},
    {"ETHNICITY", [](const IPerson& p) -> QVariant { return p.Ethnicity(); }},
    {"FNAME", [](const IPerson& p) -> QVariant { return p.FirstName(); }},
    {"LNAME", [](const IPerson& p) -> QVariant { return p.LastName(); }},
    {"MNAME", [](const IPerson& p) -> QVariant { return p.MiddleName(); }},
    {"RACE", [](const IPerson& p) -> QVariant { return p.Race(); }},
    {"SEX", [](const IPerson& p) -> QVariant { return p.Sex(); }},
    {"TITLE", [](const IPerson& p) -> QVariant { return p.Title(); }},
};

// The 48 columns that identify a person: written, or null for a protected one.
const TPersonColumn IdentifyingColumns[] = {
    {"APTLOT", [](const IPerson& p) -> QVariant { return p.Address()->UnitNumber(); }},
    {"BIRTHPLACE", [](const IPerson& p) -> QVariant { return p.BirthPlace(); }},
    {"CITY", [](const IPerson& p) -> QVariant { return p.Address()->City(); }},
    {"COUNTY", [](const IPerson& p) -> QVariant { return p.Address()->County(); }},
    {"DOB",
     [](const IPerson& p) {
         // A birth date of 0 means none and is written as null instead of being converted to a
         // date.
         return p.DOB() != 0 ? QVariant(DateTimeToQDateTime(p.DOB())) : QVariant();
     }},
    {"EYES", [](const IPerson& p) -> QVariant { return p.EyeColor(); }},
    {"FROM", [](const IPerson& p) -> QVariant { return p.Address()->FromDate(); }},
    {"GEOAREA", [](const IPerson& p) -> QVariant { return p.Address()->GeoArea(); }},
    {"GEOSUB1", [](const IPerson& p) -> QVariant { return p.Address()->GeoSub1(); }},
    {"GEOSUB2", [](const IPerson& p) -> QVariant { return p.Address()->GeoSub2(); }},
    {"GEOSUB3", [](const IPerson& p) -> QVariant { return p.Address()->GeoSub3(); }},
    {"HAIR", [](const IPerson& p) -> QVariant { return p.HairColor(); }},
    {"HEIGHT", [](const IPerson& p) -> QVariant { return p.Height(); }},
    {"IDNO", [](const IPerson& p) -> QVariant { return p.DLNumber(); }},
    {"IDSTATE", [](const IPerson& p) -> QVariant { return p.DLState(); }},
    {"IDTYPE", [](const IPerson& p) -> QVariant { return p.DLType(); }},
    {"LATITUDE", [](const IPerson& p) -> QVariant { return p.Address()->Latitude(); }},
    {"LONGITUDE", [](const IPerson& p) -> QVariant { return p.Address()->Longitude(); }},
    {"NATION", [](const IPerson& p) -> QVariant { return p.Nation(); }},
    {"OCA", [](const IPerson& p) -> QVariant { return p.OCA(); }},
    {"OCCU_APTLOT",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->UnitNumber(); }},
    {"OCCU_BUSINESS", [](const IPerson& p) -> QVariant { return p.Occupation()->BusinessName(); }},
    {"OCCU_CITY", [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->City(); }},
    {"OCCU_COUNTY",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->County(); }},
    {"OCCU_FROM",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->FromDate(); }},
    {"OCCU_GEOAREA",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->GeoArea(); }},
    {"OCCU_GEOSUB1",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->GeoSub1(); }},
    {"OCCU_GEOSUB2",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->GeoSub2(); }},
    {"OCCU_GEOSUB3",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->GeoSub3(); }},
    {"OCCU_LATITUDE",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->Latitude(); }},
    {"OCCU_LONGITUDE",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->Longitude(); }},
    {"OCCU_PHONE", [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->Phone(); }},
    {"OCCU_POSITION", [](const IPerson& p) -> QVariant { return p.Occupation()->Position(); }},
    {"OCCU_STATE", [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->State(); }},
    {"OCCU_STREET",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->StreetName(); }},
    {"OCCU_STREETDIR",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->StreetDirection(); }},
    {"OCCU_STREETNUM",
     [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->StreetNumber(); }},
    {"OCCU_TO", [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->ToDate(); }},
    {"OCCU_ZIP", [](const IPerson& p) -> QVariant { return p.Occupation()->Address()->ZipCode(); }},
    {"PHONE", [](const IPerson& p) -> QVariant { return p.Address()->Phone(); }},
    {"SSN", [](const IPerson& p) -> QVariant { return p.SSN(); }},
    {"STATE", [](const IPerson& p) -> QVariant { return p.Address()->State(); }},
    {"STREET", [](const IPerson& p) -> QVariant { return p.Address()->StreetName(); }},
    {"STREETDIR", [](const IPerson& p) -> QVariant { return p.Address()->StreetDirection(); }},
    {"STREETNUM", [](const IPerson& p) -> QVariant { return p.Address()->StreetNumber(); }},
    {"TO", [](const IPerson& p) -> QVariant { return p.Address()->ToDate(); }},
    {"WEIGHT", [](const IPerson& p) -> QVariant { return p.Weight(); }},
    {"ZIP", [](const IPerson& p) -> QVariant { return p.Address()->ZipCode(); }},
};
// Stops the build when the list grows or shrinks without this number being changed too. It checks
// the count only, not the names; a new identifying column also belongs in the select list of
// TOffensePersonFinder.
static_assert(std::size(IdentifyingColumns) == 48);

}  // namespace

// Reads the row once and answers from FPerson after that. An empty dataset gives null and caches
// nothing, so a later call tries the row again. A row appended by Insert is not read here, because
// Insert requires FPerson to be set and the cache then answers first.
std::shared_ptr<IPerson> TOffensePersonGateway::GetPerson() {
    if (FPerson) return FPerson;
    OpenDataSet();
    const db::DataSet& row = DataSet();
    if (row.IsEmpty()) return nullptr;
    const auto text = [&row](const char* column) {
        return row.FieldByName(QLatin1String(column)).AsString();
    };
    const auto number = [&row](const char* column) {
        return row.FieldByName(QLatin1String(column)).AsFloat();
    };
    // The parts are built from the inside out, since each builder takes finished objects: the
    // workplace goes into the occupation, and the occupation and home address go into the person.
    const auto workplace = TAddress::Builder()
                               ->WithStreetNumber(text("OCCU_STREETNUM"))
                               .WithStreetDirection(text("OCCU_STREETDIR"))
                               .WithStreetName(text("OCCU_STREET"))
                               .WithUnitNumber(text("OCCU_APTLOT"))
                               .WithCity(text("OCCU_CITY"))
                               .WithState(text("OCCU_STATE"))
                               .WithZipCode(text("OCCU_ZIP"))
                               .WithGeoArea(text("OCCU_GEOAREA"))
                               .WithGeoSub1(text("OCCU_GEOSUB1"))
                               .WithGeoSub2(text("OCCU_GEOSUB2"))
                               .WithGeoSub3(text("OCCU_GEOSUB3"))
                               .WithLatitude(number("OCCU_LATITUDE"))
                               .WithLongitude(number("OCCU_LONGITUDE"))
                               .Build();
    const auto occupation = TOccupation::Builder()
                                ->WithBusinessName(text("OCCU_BUSINESS"))
                                .WithPosition(text("OCCU_POSITION"))
                                .WithAddress(workplace)
                                .Build();
    const auto home = TAddress::Builder()
                          ->WithStreetNumber(text("STREETNUM"))
                          .WithStreetDirection(text("STREETDIR"))
                          .WithStreetName(text("STREET"))
                          .WithUnitNumber(text("APTLOT"))
                          .WithCity(text("CITY"))
                          .WithCounty(text("COUNTY"))
                          .WithState(text("STATE"))
                          .WithZipCode(text("ZIP"))
                          .WithGeoArea(text("GEOAREA"))
                          .WithGeoSub1(text("GEOSUB1"))
                          .WithGeoSub2(text("GEOSUB2"))
                          .WithGeoSub3(text("GEOSUB3"))
                          .WithLatitude(number("LATITUDE"))
                          .WithLongitude(number("LONGITUDE"))
                          .Build();
    // The MNI number comes from ECSOID alone, although writing puts the same number into
    // ECSOID_BAK too.
    FPerson = TPerson::Builder()
                  ->WithMNINo(text("ECSOID"))
                  .WithFirstName(text("FNAME"))
                  .WithMiddleName(text("MNAME"))
                  .WithLastName(text("LNAME"))
                  .WithTitle(text("TITLE"))
                  .WithRace(text("RACE"))
                  .WithSex(text("SEX"))
                  .WithEthnicity(row.FieldByName(QStringLiteral("ETHNICITY")).AsInteger())
                  .WithAge(text("APPROX_AGE"))
                  .WithDOB(row.FieldByName(QStringLiteral("DOB")).AsDateTime())
                  .WithHeight(text("HEIGHT"))
                  .WithWeight(row.FieldByName(QStringLiteral("WEIGHT")).AsInteger())
                  .WithHairColor(text("HAIR"))
                  .WithEyeColor(text("EYES"))
                  .WithSSN(text("SSN"))
                  .WithDLNumber(text("IDNO"))
                  .WithDLState(text("IDSTATE"))
                  .WithDLType(text("IDTYPE"))
                  .WithOCA(text("OCA"))
                  .WithAddress(home)
                  .WithOccupation(occupation)
                  .Build();
    return FPerson;
}

// Nothing reaches the row until Insert or Update. Passing null clears the cache, so the next
// GetPerson reads the row again.
void TOffensePersonGateway::SetPerson(std::shared_ptr<IPerson> Value) {
    FPerson = std::move(Value);
}

// It does not load the row itself: without an earlier SetPerson or a GetPerson that found a row,
// Insert and Update throw here.
const IPerson& TOffensePersonGateway::PersonToWrite() const {
    if (!FPerson) throw Exception(QStringLiteral("No person to write into the report person."));
    return *FPerson;
}

// The row must already be in edit or insert. For a person without the LEO flag, the address, the
// occupation and the occupation's address must not be null, as the accessors follow them
// unchecked; for one with the flag those accessors are not called.
void TOffensePersonGateway::WritePersonFields(const IPerson& Person) {
    db::DataSet& row = DataSet();
    for (const TPersonColumn& column : IdentityColumns)
        row.FieldByName(QLatin1String(column.name)).SetValue(column.value(Person));
    // Null is written rather than the column skipped, so values already in the row are cleared as
    // well. For a person with the LEO flag, RACE from the first table is still written, while SSN
    // and CITY from this one become null.
    for (const TPersonColumn& column : IdentifyingColumns)
        row.FieldByName(QLatin1String(column.name))
            .SetValue(Person.LEO() ? QVariant() : column.value(Person));
}

void TOffensePersonGateway::Insert() {
    // Checked before Append, so a missing person does not leave a new row pending.
    const IPerson& person = PersonToWrite();
    OpenDataSet();
    db::DataSet& row = DataSet();
    row.Append();
    // Each call makes a fresh key, so inserting the same person twice gives two rows with
    // different keys.
    row.FieldByName(QStringLiteral("UniqueKey")).SetAsString(CreateUniqueKey());
    row.FieldByName(QStringLiteral("OffenseNo")).SetAsString(person.ReportNo());
    row.FieldByName(QStringLiteral("OffenseNoB")).SetAsString(person.ReportNo());
    row.FieldByName(QStringLiteral("OffenseReportUniqueFKey")).SetAsString(person.ReportKey());
    // If this throws, the appended row is still in insert, so the caller must cancel on an
    // exception too.
    WritePersonFields(person);
}

// Writes to whichever row the dataset stands on; no key is compared with the person's, so the
// caller must have the right row current. OffenseNo, OffenseNoB and OffenseReportUniqueFKey are
// set by Insert alone.
void TOffensePersonGateway::Update() {
    const IPerson& person = PersonToWrite();
    OpenDataSet();
    DataSet().Edit();
    WritePersonFields(person);
    DataSet().Post();
}

// The person is dropped after the reread, so a failing reread keeps it. Without the reset,
// GetPerson would go on returning the values from before.
void TOffensePersonGateway::Refresh() {
    DataSet().Refresh();
    FPerson.reset();
}

// Removes the current row without calling OpenDataSet, so the caller opens and positions the
// dataset first. FPerson is kept, and GetPerson still returns it afterwards.
void TOffensePersonGateway::Delete() {
    DataSet().Delete();
}
