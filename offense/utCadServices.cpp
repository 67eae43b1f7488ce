/*
 * Reads one dispatch call with a single query and copies its first row into a TtvCadIncident. The
 * helpers build column names from a prefix and a suffix, such as "Received" with "Date" or "Occur"
 * with "City", so the names in the SELECT and in the helpers have to change together. Nothing is
 * written to the record until a row is known to exist.
 */
#include "offense/utCadServices.h"

#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"

#include <cmath>

// Each address gets an object of its own, so the getters return usable pointers even before the
// record is filled.
TtvCadIncident::TtvCadIncident()
    : FDispatchAddress(std::make_shared<TAddress>()), FOccurAddress(std::make_shared<TAddress>()) {}

namespace {

// Null becomes 0, the same value an unfilled record holds for its times.
TDateTime DateTimeOf(const QVariant& value) {
    return value.isNull() ? 0 : QDateTimeToDateTime(value.toDateTime());
}

// The day of the date column with the time of day of the time column.
TDateTime Combined(const db::Result& call, const QString& name) {
    // Whole days stand before the decimal point and the time of day after it: a date of 45000.0
    // and a time of 2.75 give 45000.75. With a null time the result is midnight of the date; with
    // a null date only the time of day remains.
    const TDateTime date = DateTimeOf(call.Value(0, name + QStringLiteral("Date")));
    const TDateTime time = DateTimeOf(call.Value(0, name + QStringLiteral("Time")));
    return std::trunc(date) + (time - std::trunc(time));
}

// The prefix chooses between the two sets of address columns in the same row.
std::shared_ptr<IAddress> AddressOf(const db::Result& call, const QString& prefix) {
    const auto text = [&](const char* name) {
        return call.Value(0, prefix + QLatin1String(name)).toString();
    };
    // A null column reads as 0, so a call without coordinates gets latitude 0 and longitude 0.
    const auto number = [&](const char* name) {
        return call.Value(0, prefix + QLatin1String(name)).toDouble();
    };
    return TAddress::Builder()
        ->WithStreetNumber(text("HouseNumber"))
        .WithStreetDirection(text("StreetDirection"))
        .WithUnitNumber(text("AptLotNumber"))
        .WithStreetName(text("StreetName"))
        .WithCity(text("City"))
        .WithState(text("State"))
        .WithZipCode(text("Zip"))
        .WithGeoArea(text("GeoArea"))
        .WithGeoSub1(text("GeoLawSub1"))
        .WithGeoSub2(text("GeoLawSub2"))
        .WithGeoSub3(text("GeoLawSub3"))
        .WithLatitude(number("Latitude"))
        .WithLongitude(number("Longitude"))
        .WithCounty(text("County"))
        .Build();
}

}  // namespace

bool FillCadIncident(db::Database& ADatabase, const QString& AIncidentNumber,
                     const QString& AOffenseNumber, TtvCadIncident& ACadIncident) {
    // Two prefixes with 14 columns each add 28 names, each with its comma in front so that the
    // list can follow Code4 directly. A name AddressOf reads must also stand in this list.
    QString addressColumns;
    for (const char* prefix : {"Dispatch", "Occur"})
        for (const char* column : {"HouseNumber", "StreetDirection", "AptLotNumber", "StreetName",
                                   "City", "State", "Zip", "GeoArea", "GeoLawSub1", "GeoLawSub2",
                                   "GeoLawSub3", "Latitude", "Longitude", "County"})
            addressColumns += QStringLiteral(", ") + QLatin1String(prefix) + QLatin1String(column);
    // Only fixed names are joined into the statement; the two numbers go in as parameters.
    const auto call = ADatabase.Connection().Query(
        QStringLiteral("SELECT IncidentNo, ReceivedDate, ReceivedTime, ArrivedDate, ArrivedTime, "
                       "CompletedDate, CompletedTime, Code1, Code2, Code3, Code4") +
            addressColumns +
            QStringLiteral(", OfficerCallNo, OfficerPerNo, UniqueKey "
                           "FROM CAD.dbo.fntv_GetOffenseCallHistory(NULL, NULL, NULL, "
                           ":IncidentNo, :OffenseNo)"),
        {{QStringLiteral("IncidentNo"), AIncidentNumber},
         {QStringLiteral("OffenseNo"), AOffenseNumber}});
    // Returns before the first setter, which is what leaves the caller's record untouched. When
    // there are several rows, only row 0 is used.
    if (call->RowCount() == 0) return false;
    const auto text = [&](const char* name) {
        return call->Value(0, QLatin1String(name)).toString();
    };
    ACadIncident.SetUniqueKey(text("UniqueKey"));
    // Both numbers are the ones the caller searched with, not values read from the row.
    ACadIncident.SetOffenseNumber(AOffenseNumber);
    ACadIncident.SetIncidentNumber(AIncidentNumber);
    ACadIncident.SetReceivedDateTime(Combined(*call, QStringLiteral("Received")));
    ACadIncident.SetArrivedDateTime(Combined(*call, QStringLiteral("Arrived")));
    ACadIncident.SetCompletedDateTime(Combined(*call, QStringLiteral("Completed")));
    ACadIncident.SetCode1(text("Code1"));
    ACadIncident.SetCode2(text("Code2"));
    ACadIncident.SetCode3(text("Code3"));
    ACadIncident.SetCode4(text("Code4"));
    ACadIncident.SetDispatchAddress(AddressOf(*call, QStringLiteral("Dispatch")));
    ACadIncident.SetOccurAddress(AddressOf(*call, QStringLiteral("Occur")));
    ACadIncident.SetOfficerUnit(text("OfficerCallNo"));
    ACadIncident.SetOfficerPerNo(text("OfficerPerNo"));
    return true;
}
