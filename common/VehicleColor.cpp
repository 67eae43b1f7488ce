/*
 * Fills a colour value from the getters of another one, and supplies the builder's setters and
 * Build.
 */
#include "common/VehicleColor.h"

#include "common/BuilderWith.h"

TVehicleColor::TVehicleColor(const IVehicleColor& source)
    : FUniqueKey(source.UniqueKey()),
      FVehicleKey(source.VehicleKey()),
      FBodyLocation(source.BodyLocation()),
      FColor(source.Color()) {}

std::shared_ptr<IVehicleColorBuilder> TVehicleColor::Builder() {
    return std::make_shared<TVehicleColorBuilder>();
}

#define TV_WITH(Name, Type, Field) \
    TV_SETTER(TVehicleColorBuilder, IVehicleColorBuilder, With##Name, Type, Field)
TV_WITH(UniqueKey, const QString&, FUniqueKey)
TV_WITH(VehicleKey, const QString&, FVehicleKey)
TV_WITH(BodyLocation, int, FBodyLocation)
TV_WITH(Color, const QString&, FColor)
#undef TV_WITH
#undef TV_SETTER

std::shared_ptr<IVehicleColor> TVehicleColorBuilder::Build() const {
    // The cast picks the constructor that reads the getters; a bare *this would match the implicit
    // copy constructor, as TVehicleColor is the nearer base.
    return std::make_shared<TVehicleColor>(static_cast<const IVehicleColor&>(*this));
}
