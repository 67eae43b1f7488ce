#include "common/CommonInterfaces.h"

#include "platform/os/Paths.h"

TAddress::TAddress(const IAddress& source)
    : FCity(source.City()),
      FCounty(source.County()),
      FFromDate(source.FromDate()),
      FGeoArea(source.GeoArea()),
      FGeoSub1(source.GeoSub1()),
      FGeoSub2(source.GeoSub2()),
      FGeoSub3(source.GeoSub3()),
      FLatitude(source.Latitude()),
      FLongitude(source.Longitude()),
      FPhone(source.Phone()),
      FState(source.State()),
      FStreetDirection(source.StreetDirection()),
      FStreetName(source.StreetName()),
      FStreetNumber(source.StreetNumber()),
      FToDate(source.ToDate()),
      FUnitNumber(source.UnitNumber()),
      FZipCode(source.ZipCode()) {}

std::shared_ptr<IAddressBuilder> TAddress::Builder() {
    return std::make_shared<TAddressBuilder>();
}

#define TV_WITH(Name, Type, Field)                             \
    IAddressBuilder& TAddressBuilder::With##Name(Type value) { \
        Field = value;                                         \
        return *this;                                          \
    }
TV_WITH(StreetNumber, const QString&, FStreetNumber)
TV_WITH(StreetName, const QString&, FStreetName)
TV_WITH(StreetDirection, const QString&, FStreetDirection)
TV_WITH(UnitNumber, const QString&, FUnitNumber)
TV_WITH(City, const QString&, FCity)
TV_WITH(State, const QString&, FState)
TV_WITH(ZipCode, const QString&, FZipCode)
TV_WITH(GeoArea, const QString&, FGeoArea)
TV_WITH(GeoSub1, const QString&, FGeoSub1)
TV_WITH(GeoSub2, const QString&, FGeoSub2)
TV_WITH(GeoSub3, const QString&, FGeoSub3)
TV_WITH(Latitude, double, FLatitude)
TV_WITH(Longitude, double, FLongitude)
TV_WITH(County, const QString&, FCounty)
TV_WITH(Phone, const QString&, FPhone)
TV_WITH(FromDate, const QString&, FFromDate)
TV_WITH(ToDate, const QString&, FToDate)
#undef TV_WITH

std::shared_ptr<IAddress> TAddressBuilder::Build() const {
    return std::make_shared<TAddress>(static_cast<const IAddress&>(*this));
}

TUseMNI ReadUseMNI(const QString& FileName, const QString& Section, TUseMNI Default) {
    const int value =
        os::ReadIniFile(FileName).ReadInteger(Section, QStringLiteral("UseMNI"), Default);
    return value >= umNo && value <= umAsk ? static_cast<TUseMNI>(value) : Default;
}

QString ClearIfZero(const QString& text) {
    return text == QLatin1String("0") ? QString() : text;
}

QString CICItemCategoryName(TCICItemCategory category) {
    static const char* const names[] = {"Unknown", "Article", "Vessel",
                                        "Firearm", "Vehicle", "Person"};
    return QString::fromLatin1(names[category]);
}
