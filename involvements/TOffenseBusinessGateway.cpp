/*
 * Reads a report business row into an IBusiness and writes one back. FBusiness is shared by both
 * directions: GetBusiness fills it on first use, SetBusiness replaces it, Update writes it and
 * Refresh drops it. Update fetches the business first, then opens the dataset and puts the row in
 * edit, then sets the fields and posts. Those steps are protected methods, so a subclass can
 * combine them in its own way.
 */
#include "involvements/TOffenseBusinessGateway.h"

#include "common/Businesses.h"
#include "platform/core/Exceptions.h"
#include "platform/db/datasets/DataSet.h"

#include <QVariant>

std::shared_ptr<IBusiness> TOffenseBusinessGateway::GetBusiness() {
    // Once a business is cached or assigned the row is not looked at, so later changes to the row
    // stay unseen until Refresh.
    if (FBusiness) return FBusiness;
    OpenDataSet();
    const db::DataSet& row = DataSet();
    // A row being inserted has fields to read even if the dataset still counts as empty, so the
    // insert state is let through.
    if (row.IsEmpty() && row.State() != db::DataSetState::Insert) return nullptr;
    const auto text = [&row](const char* column) {
        return row.FieldByName(QLatin1String(column)).AsString();
    };
    const auto number = [&row](const char* column) {
        return row.FieldByName(QLatin1String(column)).AsFloat();
    };
    const auto address = TAddress::Builder()
                             // Fixed-width columns, read without their padding
                             // as the index's house number is.
                             ->WithStreetNumber(text("STREETNUM").trimmed())
                             .WithStreetName(text("STREET"))
                             .WithStreetDirection(text("STREETDIR").trimmed())
                             .WithUnitNumber(text("APTLOT"))
                             .WithCity(text("CITY"))
                             .WithState(text("STATE"))
                             .WithZipCode(text("ZIP"))
                             .WithGeoArea(text("GEOAREA"))
                             .WithGeoSub1(text("GEOSUB1"))
                             .WithGeoSub2(text("GEOSUB2"))
                             .WithGeoSub3(text("GEOSUB3"))
                             .WithLatitude(number("LATITUDE"))
                             .WithLongitude(number("LONGITUDE"))
                             .WithCounty(text("COUNTY"))
                             .Build();
    FBusiness = TBusiness::Builder()
                    ->WithAddress(address)
                    .WithMBINo(text("MBINO"))
                    .WithName(text("BUSINESS"))
                    .Build();
    return FBusiness;
}

void TOffenseBusinessGateway::SetBusiness(std::shared_ptr<IBusiness> Value) {
    FBusiness = std::move(Value);
}

// The reference points into FBusiness, so use it only until SetBusiness or Refresh changes that
// pointer.
const IBusiness& TOffenseBusinessGateway::BusinessToWrite() {
    if (!FBusiness) throw Exception(QStringLiteral("No business to write."));
    return *FBusiness;
}

void TOffenseBusinessGateway::EditRow() {
    OpenDataSet();
    db::DataSet& row = DataSet();
    // Editing an empty dataset would start a keyless insert.
    if (row.IsEmpty() && row.State() != db::DataSetState::Insert)
        throw Exception(QStringLiteral("No business row to write."));
    row.Edit();
}

void TOffenseBusinessGateway::WriteBusiness(const IBusiness& Business) {
    db::DataSet& row = DataSet();
    const auto address = Business.GetAddress();
    // The values are all collected before the first field is set, so an exception while reading
    // the business leaves the row's fields alone. The address must not be null, as its parts are
    // read without a check.
    const std::pair<const char*, QVariant> columns[] = {
        {"MBINO", Business.GetMBINo()},
        {"BUSINESS", Business.GetName()},
        {"STREETNUM", address->StreetNumber()},
        {"CONTACT", Business.GetContact()},
        {"PHONE", Business.GetPhone()},
        {"STREET", address->StreetName()},
        {"STREETDIR", address->StreetDirection()},
        {"APTLOT", address->UnitNumber()},
        {"CITY", address->City()},
        {"STATE", address->State()},
        {"ZIP", address->ZipCode()},
        {"GEOAREA", address->GeoArea()},
        {"GEOSUB1", address->GeoSub1()},
        {"GEOSUB2", address->GeoSub2()},
        {"GEOSUB3", address->GeoSub3()},
        {"LATITUDE", address->Latitude()},
        {"LONGITUDE", address->Longitude()},
        {"COUNTY", address->County()},
    };
    for (const auto& [name, value] : columns)
        row.FieldByName(QLatin1String(name)).SetValue(value);
}

// FBusiness stays set after the post, so GetBusiness goes on returning the business just written.
void TOffenseBusinessGateway::Update() {
    const IBusiness& business = BusinessToWrite();
    EditRow();
    WriteBusiness(business);
    DataSet().Post();
}

void TOffenseBusinessGateway::Refresh() {
    // A closed dataset stays closed here; the next GetBusiness opens it. The business is dropped
    // last, so it is kept if the reread throws.
    if (DataSet().Active()) DataSet().Refresh();
    FBusiness.reset();
}

void TOffenseBusinessGateway::Delete() {
    throw Exception(QStringLiteral("not implemented"));
}

void TOffenseBusinessGateway::Insert() {
    throw Exception(QStringLiteral("not implemented"));
}
