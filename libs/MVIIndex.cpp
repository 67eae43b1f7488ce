#include "libs/MVIIndex.h"

#include "common/VehicleColor.h"
#include "common/VehicleFeature.h"
#include "common/Vehicles.h"
#include "libs/StandInHost.h"

namespace standin {

namespace {

const QString SearchSelect = QStringLiteral(
    "SELECT TOP 100 MVINo, [Year], Make, Model, RegistrationTag, RegistrationState, VIN\n"
    "FROM Vehicle\n"
    "WHERE RegistrationTag LIKE :Tag");

}  // namespace

std::vector<Found> SearchVehicles(const QString& tag, const QString& vin) {
    Params params{Param::Text("Tag", PrefixPattern(tag.toUpper()))};
    QString sql = SearchSelect;
    if (!vin.trimmed().isEmpty()) {
        sql += u" AND VIN LIKE :VIN"_qs;
        params.push_back(Param::Text("VIN", PrefixPattern(vin.toUpper())));
    }
    const Rows rows = Query("RMS", sql + u"\nORDER BY RegistrationTag"_qs, params);
    std::vector<Found> found;
    for (int row = 0; row < rows.Count(); ++row)
        found.push_back(
            {rows.Text(row, 0),
             {rows.Text(row, 0), rows.Text(row, 1), rows.Text(row, 2), rows.Text(row, 3),
              rows.Text(row, 4), rows.Text(row, 5), rows.Text(row, 6)}});
    return found;
}

std::shared_ptr<IVehicle> ReadVehicle(const QString& MVINo) {
    const Rows v =
        Query("RMS",
              QStringLiteral(
                  "SELECT UniqueKey, MVINo, VIN, Make, Model, [Year], VehicleType, BodyStyle,\n"
                  "  BodyTypeCategory, Doors, Condition, SpecialFunction, RegistrationTag,\n"
                  "  RegistrationDecal, RegistrationExpiration, RegistrationState,\n"
                  "  RegistrationIsPermanent, CreatedDate, [Value], OtherDescription\n"
                  "FROM Vehicle WHERE MVINo = :MVINo"),
              {Param::Text("MVINo", MVINo)});
    if (v.Count() == 0) return nullptr;
    const QString key = v.Text(0, "UniqueKey");
    const auto number = [&v](const char* column) { return static_cast<int>(v.Number(0, column)); };
    TVehicleColors colors;
    const Rows c = Query("RMS",
                         QStringLiteral("SELECT UniqueKey, BodyLocation, Color FROM VehicleColor "
                                        "WHERE VehicleKey = :Key ORDER BY BodyLocation"),
                         {Param::Text("Key", key)});
    for (int row = 0; row < c.Count(); ++row) {
        const int location = static_cast<int>(c.Number(row, "BodyLocation"));
        colors[location] = TVehicleColor::Builder()
                               ->WithUniqueKey(c.Text(row, "UniqueKey"))
                               .WithVehicleKey(key)
                               .WithBodyLocation(location)
                               .WithColor(c.Text(row, "Color"))
                               .Build();
    }
    TVehicleFeatures features;
    const Rows f = Query(
        "RMS",
        QStringLiteral("SELECT UniqueKey, Feature FROM VehicleFeature WHERE VehicleKey = :Key"),
        {Param::Text("Key", key)});
    for (int row = 0; row < f.Count(); ++row) {
        const int code = static_cast<int>(f.Number(row, "Feature"));
        features[code] = TVehicleFeature::Builder()
                             ->WithUniqueKey(f.Text(row, "UniqueKey"))
                             .WithVehicleKey(key)
                             .WithFeature(code)
                             .Build();
    }
    return TVehicle::Builder()
        ->WithMVINo(v.Text(0, "MVINo"))
        .WithVIN(v.Text(0, "VIN"))
        .WithMake(v.Text(0, "Make"))
        .WithModel(v.Text(0, "Model"))
        .WithYear(v.Text(0, "Year"))
        .WithVehicleType(number("VehicleType"))
        .WithBodyStyle(v.Text(0, "BodyStyle"))
        .WithBodyTypeCategory(v.Text(0, "BodyTypeCategory"))
        .WithDoors(number("Doors"))
        .WithCondition(number("Condition"))
        .WithSpecialFunction(v.Text(0, "SpecialFunction"))
        .WithRegistrationTag(v.Text(0, "RegistrationTag"))
        .WithRegistrationDecal(v.Text(0, "RegistrationDecal"))
        .WithRegistrationExpiration(v.Number(0, "RegistrationExpiration"))
        .WithRegistrationState(v.Text(0, "RegistrationState"))
        .WithRegistrationIsPermanent(v.Number(0, "RegistrationIsPermanent") != 0)
        .WithCreatedDate(v.Number(0, "CreatedDate"))
        .WithValue(number("Value"))
        .WithOtherDescription(v.Text(0, "OtherDescription"))
        .WithColors(colors)
        .WithFeatures(features)
        .WithUniqueKey(key)
        .Build();
}

}  // namespace standin

using namespace standin;

TfrmMVISearch::TfrmMVISearch(QWidget* parent, Add add)
    : TSearchForm(
          parent, QStringLiteral("Master Vehicle Index"),
          {{"edtTag", QStringLiteral("&Tag")}, {"edtVIN", QStringLiteral("&VIN")}}, "grdVehicles",
          {QStringLiteral("MVI #"), QStringLiteral("Year"), QStringLiteral("Make"),
           QStringLiteral("Model"), QStringLiteral("Tag"), QStringLiteral("State"),
           QStringLiteral("VIN")},
          [](const QStringList& filters) {
              return SearchVehicles(filters.value(0), filters.value(1));
          },
          std::move(add)) {}
