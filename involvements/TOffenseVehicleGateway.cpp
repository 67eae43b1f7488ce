/*
 * Turns the current vehicle row into an IVehicle and writes one back. GetVehicle reads the row
 * once and keeps the result in FVehicle, which SetVehicle replaces and Refresh drops. Update
 * writes whatever FVehicle holds, so a vehicle must have been read or assigned before it. Colours
 * and features are maps keyed by location and code, and the two column tables translate those keys
 * for reading and writing alike.
 */
#include "involvements/TOffenseVehicleGateway.h"

#include "common/VehicleColor.h"
#include "common/VehicleFeature.h"
#include "common/Vehicles.h"
#include "foundation/utTvUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/db/datasets/DataSet.h"

#include <QVariant>

// The position is the feature code less one: code 1 is IS_CB, code 15 is IS_DLEFT and code 18 is
// IS_DREAR. Reading and writing both index this table, so moving an entry changes the meaning of
// stored flags.
const char* const TOffenseVehicleGateway::FeatureColumns[18] = {
    "IS_CB",    "IS_CLOCK",   "IS_DECOPNT", "IS_JACKED", "IS_LOUD",    "IS_LOWRIDE",
    "IS_MPART", "IS_PLETTER", "IS_PRIMER",  "IS_RADIO",  "IS_STICKER", "IS_TINT",
    "IS_VTOP",  "IS_RUST",    "IS_DLEFT",   "IS_DRIGHT", "IS_DFRONT",  "IS_DREAR"};

namespace {

// The colour columns by body location 1 to 3.
const char* const ColorColumns[3] = {"ColorSolid", "ColorTop", "ColorBot"};

db::Field& Column(db::DataSet& row, const char* name) {
    return row.FieldByName(QLatin1String(name));
}

}  // namespace

std::shared_ptr<IVehicle> TOffenseVehicleGateway::GetVehicle() {
    if (FVehicle) return FVehicle;
    OpenDataSet();
    db::DataSet& row = DataSet();
    // An insert in progress is accepted even when the dataset counts as empty, so a row just
    // appended can be read before it is posted.
    if (row.IsEmpty() && row.State() != db::DataSetState::Insert) return nullptr;
    const auto text = [&row](const char* name) { return Column(row, name).AsString(); };
    const auto number = [&row](const char* name) { return Column(row, name).AsInteger(); };
    TVehicleColors colors;
    for (int location = 1; location <= 3; ++location) {
        // An empty column makes no entry: a row with just ColorTop filled gives a map holding key
        // 2 alone.
        const QString color = text(ColorColumns[location - 1]);
        if (!color.isEmpty())
            colors[location] =
                TVehicleColor::Builder()->WithBodyLocation(location).WithColor(color).Build();
    }
    TVehicleFeatures features;
    // Features found false are left out of the map, so presence of the code is what Update later
    // looks for.
    for (int code = 1; code <= 18; ++code)
        if (Column(row, FeatureColumns[code - 1]).AsBoolean())
            features[code] = TVehicleFeature::Builder()->WithFeature(code).Build();
    auto builder = TVehicle::Builder();
    builder->WithMVINo(text("MVINo"))
        .WithVIN(text("VIN"))
        .WithMake(text("Make"))
        .WithModel(text("Model"))
        .WithYear(text("Year"))
        .WithBodyStyle(text("BodyStyle"))
        .WithDoors(number("Doors"))
        .WithOtherDescription(text("Other"))
        .WithCondition(number("ConditionID"))
        .WithRegistrationTag(text("Tag"))
        .WithRegistrationDecal(text("Decal"))
        .WithRegistrationExpiration(Column(row, "DecalExp").AsDateTime())
        .WithRegistrationState(text("State"))
        .WithValue(number("Value"))
        .WithColors(colors)
        .WithFeatures(features);
    FVehicle = builder;
    return FVehicle;
}

void TOffenseVehicleGateway::SetVehicle(std::shared_ptr<IVehicle> Value) {
    FVehicle = std::move(Value);
}

void TOffenseVehicleGateway::Update() {
    if (!FVehicle) throw Exception(QStringLiteral("No vehicle to write."));
    const IVehicle& vehicle = *FVehicle;
    OpenDataSet();
    db::DataSet& row = DataSet();
    // Editing an empty dataset would start a keyless insert.
    if (row.IsEmpty() && row.State() != db::DataSetState::Insert)
        throw Exception(QStringLiteral("No vehicle row to write."));
    // Edit comes after both checks, so a refused call leaves the row's state as it was.
    row.Edit();
    const auto set = [&row](const char* name, const QVariant& value) {
        Column(row, name).SetValue(value);
    };
    set("MVINo", vehicle.MVINo());
    set("VIN", vehicle.VIN());
    set("Make", vehicle.Make());
    set("Model", vehicle.Model());
    set("Year", vehicle.Year());
    set("BodyStyle", vehicle.BodyStyle());
    const TVehicleColors& colors = vehicle.Colors();
    // All three locations are written, not just those in the map. A colour missing from the
    // vehicle, or held as null, clears its column instead of leaving the old colour behind.
    for (int location = 1; location <= 3; ++location) {
        const auto color = colors.find(location);
        set(ColorColumns[location - 1],
            color != colors.end() && color->second ? QVariant(color->second->Color()) : QVariant());
    }
    set("Doors", QString::number(vehicle.Doors()));
    set("Other", vehicle.OtherDescription());
    set("ConditionID", vehicle.Condition());
    set("Tag", vehicle.RegistrationTag());
    set("Decal", vehicle.RegistrationDecal());
    // A date that fails IsValidDateTime is stored as null, and so is a value of 0 below.
    const TDateTime expiry = vehicle.RegistrationExpiration();
    set("DecalExp", IsValidDateTime(expiry) ? QVariant(DateTimeToQDateTime(expiry)) : QVariant());
    set("State", vehicle.RegistrationState());
    set("Value", vehicle.Value() != 0 ? QVariant(vehicle.Value()) : QVariant());
    const TVehicleFeatures& features = vehicle.Features();
    // Every flag is written true or false, so a feature the vehicle no longer has is switched off
    // in the row.
    for (int code = 1; code <= 18; ++code)
        set(FeatureColumns[code - 1], features.count(code) != 0);
    row.Post();
}

void TOffenseVehicleGateway::Refresh() {
    // A closed dataset stays closed here; the next GetVehicle opens it and, with FVehicle gone,
    // builds the vehicle afresh.
    if (DataSet().Active()) DataSet().Refresh();
    FVehicle.reset();
}

void TOffenseVehicleGateway::Delete() {
    DataSet().Delete();
}

void TOffenseVehicleGateway::Insert() {
    throw Exception(QStringLiteral("Not Implemented"));
}
