/*
 * Holds the feature captions and the code that copies a feature record or builds one through
 * chained setters.
 */
#include "common/VehicleFeature.h"

#include "common/BuilderWith.h"

// Indexed by code minus one: code 1 is element 0, and code 14, "Rust", is element 13. Reordering
// the list would change the caption of existing codes. The header's extern declaration gives this
// const array external linkage.
const char* const VehicleFeatureCaptions[18] = {
    "CB Radio / Antenna", "Clock",          "Decorative Paint", "Jacked Up Rear", "Loud Mufflers",
    "Low Rider",          "Missing Parts",  "Painted Letters",  "Primer",         "Radio",
    "Stickers",           "Tinted Windows", "Vinyl Top",        "Rust",           "Damage: Left",
    "Damage: Right",      "Damage: Front",  "Damage: Rear"};

TVehicleFeature::TVehicleFeature(const IVehicleFeature& source)
    : FUniqueKey(source.UniqueKey()),
      FVehicleKey(source.VehicleKey()),
      FFeature(source.Feature()) {}

std::shared_ptr<IVehicleFeatureBuilder> TVehicleFeature::Builder() {
    return std::make_shared<TVehicleFeatureBuilder>();
}

#define TV_WITH(Name, Type, Field) \
    TV_SETTER(TVehicleFeatureBuilder, IVehicleFeatureBuilder, With##Name, Type, Field)
TV_WITH(UniqueKey, const QString&, FUniqueKey)
TV_WITH(VehicleKey, const QString&, FVehicleKey)
TV_WITH(Feature, int, FFeature)
#undef TV_WITH
#undef TV_SETTER

std::shared_ptr<IVehicleFeature> TVehicleFeatureBuilder::Build() const {
    return std::make_shared<TVehicleFeature>(static_cast<const IVehicleFeature&>(*this));
}
