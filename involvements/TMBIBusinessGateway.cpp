/*
 * Turns the current row of a master-index query into an immutable-style business object on first
 * request and keeps it for later calls. GetBusiness opens the dataset itself, so no call has to
 * come before it. Refresh drops the kept object, which makes the next GetBusiness build from the
 * row again. The writing operations all throw.
 */
#include "involvements/TMBIBusinessGateway.h"

#include "common/Businesses.h"
#include "platform/core/Exceptions.h"
#include "platform/db/datasets/DataSet.h"

std::shared_ptr<IBusiness> TMBIBusinessGateway::GetBusiness() {
    // A kept business wins over the row, even one passed to SetBusiness; the dataset is not
    // touched then.
    if (FBusiness) return FBusiness;
    OpenDataSet();
    const db::DataSet& row = DataSet();
    const auto text = [&row](const char* column) {
        return row.FieldByName(QLatin1String(column)).AsString();
    };
    const auto number = [&row](const char* column) {
        return row.FieldByName(QLatin1String(column)).AsFloat();
    };
    // The row check comes first because the number can only be read from an existing row. Nothing
    // is kept on this path, so a later call looks at the dataset again.
    if (row.IsEmpty() || text("ECSOBID").isEmpty()) return nullptr;
    const auto address = TAddress::Builder()
                             ->WithStreetNumber(text("HOUSENU").trimmed())
                             .WithStreetName(text("STREET"))
                             .WithStreetDirection(text("QUAD"))
                             .WithUnitNumber(text("HOUSESU"))
                             .WithCity(text("CITY"))
                             .WithState(text("STATE"))
                             .WithZipCode(text("ZIP"))
                             .WithGeoArea(text("ZONE"))
                             .WithGeoSub1(text("DISTGRID"))
                             .WithGeoSub2(text("GEOSUB2"))
                             .WithGeoSub3(text("GEOSUB3"))
                             .WithLatitude(number("LATITUDE"))
                             .WithLongitude(number("LONGITUDE"))
                             .WithCounty(text("COUNTY"))
                             .Build();
    FBusiness = TBusiness::Builder()
                    ->WithUniqueKey(text("UniqueKey"))
                    .WithMBINo(text("ECSOBID"))
                    .WithName(text("BUSINESS"))
                    .WithBusinessType(text("FK_BusinessType"))
                    .WithComment(text("Comment"))
                    .WithContact(text("CONTACT"))
                    .WithPhone(text("PHONE1"))
                    .WithAddress(address)
                    .Build();
    return FBusiness;
}

void TMBIBusinessGateway::SetBusiness(std::shared_ptr<IBusiness> Value) {
    // Replaces only the kept object and writes nothing to the index. Assigning null makes the next
    // GetBusiness read the row.
    FBusiness = std::move(Value);
}

void TMBIBusinessGateway::Delete() {
    throw Exception(QStringLiteral("not implemented"));
}

void TMBIBusinessGateway::Insert() {
    throw Exception(QStringLiteral("not implemented"));
}

void TMBIBusinessGateway::Update() {
    throw Exception(QStringLiteral("not implemented"));
}

void TMBIBusinessGateway::Refresh() {
    // A closed dataset stays closed here, since GetBusiness opens it on demand. If rereading
    // throws, the reset is not reached and the old business stays.
    if (DataSet().Active()) DataSet().Refresh();
    FBusiness.reset();
}
