/*
 * Carries vehicle data between the builder and finished vehicles. Builder() makes an empty
 * builder, the setters generated at the end write its inherited fields, and Build passes it to the
 * constructor that reads a vehicle through its getters. That constructor can also copy from
 * another IVehicle implementation.
 */
#include "common/Vehicles.h"

#include "common/BuilderWith.h"

// A field added to the class needs a line here as well; without it Build would still compile, but
// return a vehicle with that field at its default. FCommercial copies the pointer, so source and
// copy refer to the same object.
TVehicle::TVehicle(const IVehicle& source)
    : FMVINo(source.MVINo()),
      FVIN(source.VIN()),
      FMake(source.Make()),
      FModel(source.Model()),
      FYear(source.Year()),
      FVehicleType(source.VehicleType()),
      FBodyStyle(source.BodyStyle()),
      FBodyTypeCategory(source.BodyTypeCategory()),
      FDoors(source.Doors()),
      FCondition(source.Condition()),
      FSpecialFunction(source.SpecialFunction()),
      FRegistrationTag(source.RegistrationTag()),
      FRegistrationDecal(source.RegistrationDecal()),
      FRegistrationExpiration(source.RegistrationExpiration()),
      FRegistrationState(source.RegistrationState()),
      FRegistrationIsPermanent(source.RegistrationIsPermanent()),
      FCreatedDate(source.CreatedDate()),
      FValue(source.Value()),
      FOtherDescription(source.OtherDescription()),
      FColors(source.Colors()),
      FCommercial(source.Commercial()),
      FFeatures(source.Features()),
      FUniqueKey(source.UniqueKey()) {}

std::shared_ptr<IVehicleBuilder> TVehicle::Builder() {
    return std::make_shared<TVehicleBuilder>();
}

std::shared_ptr<IVehicle> TVehicleBuilder::Build() const {
    return std::make_shared<TVehicle>(static_cast<const IVehicle&>(*this));
}

// With##Name pastes the method name, so the Doors line defines WithDoors over FDoors. An argument
// may hold no bare comma: a map type written out with two template arguments would be split, which
// the names TVehicleColors and TVehicleFeatures avoid.
#define TV_WITH(Name, Type, Field) \
    TV_SETTER(TVehicleBuilder, IVehicleBuilder, With##Name, Type, Field)
TV_WITH(MVINo, const QString&, FMVINo)
TV_WITH(VIN, const QString&, FVIN)
TV_WITH(Make, const QString&, FMake)
TV_WITH(Model, const QString&, FModel)
TV_WITH(Year, const QString&, FYear)
TV_WITH(VehicleType, int, FVehicleType)
TV_WITH(BodyStyle, const QString&, FBodyStyle)
TV_WITH(BodyTypeCategory, const QString&, FBodyTypeCategory)
TV_WITH(Doors, int, FDoors)
TV_WITH(Condition, int, FCondition)
TV_WITH(SpecialFunction, const QString&, FSpecialFunction)
TV_WITH(RegistrationTag, const QString&, FRegistrationTag)
TV_WITH(RegistrationDecal, const QString&, FRegistrationDecal)
TV_WITH(RegistrationExpiration, TDateTime, FRegistrationExpiration)
TV_WITH(RegistrationState, const QString&, FRegistrationState)
TV_WITH(RegistrationIsPermanent, bool, FRegistrationIsPermanent)
TV_WITH(CreatedDate, TDateTime, FCreatedDate)
TV_WITH(Value, int, FValue)
TV_WITH(OtherDescription, const QString&, FOtherDescription)
TV_WITH(Colors, const TVehicleColors&, FColors)
TV_WITH(Commercial, std::shared_ptr<IVehicleCommercial>, FCommercial)
TV_WITH(Features, const TVehicleFeatures&, FFeatures)
TV_WITH(UniqueKey, const QString&, FUniqueKey)
#undef TV_WITH
#undef TV_SETTER
