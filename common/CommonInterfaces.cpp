/*
 * Makes the address, occupation and person values through their builders, and ends with three
 * small text helpers. A builder inherits the fields of its value class: the setters write them,
 * and Build passes the builder, seen as its read-only interface, to the value's copying
 * constructor. A person leads to an occupation and an address, and an occupation to an address of
 * its own; copies share these inner objects.
 */
#include "common/CommonInterfaces.h"

#include "common/BuilderWith.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <limits>

// Build goes through this constructor, so a getter left out here would make the built address lose
// that field without any error.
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


#define TV_WITH(Name, Type, Field) \
    TV_SETTER(TAddressBuilder, IAddressBuilder, With##Name, Type, Field)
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

TOccupation::TOccupation(const IOccupation& source)
    : FBusinessName(source.BusinessName()),
      FPosition(source.Position()),
      FAddress(source.Address()) {}

std::shared_ptr<IOccupationBuilder> TOccupation::Builder() {
    return std::make_shared<TOccupationBuilder>();
}

// Const, yet the first read may store a new empty address, so two threads must not make that first
// read of one object together.
std::shared_ptr<IAddress> TOccupation::Address() const {
    if (!FAddress) FAddress = TAddress::Builder()->Build();
    return FAddress;
}

#define TV_WITH(Name, Type, Field) \
    TV_SETTER(TOccupationBuilder, IOccupationBuilder, With##Name, Type, Field)
TV_WITH(BusinessName, const QString&, FBusinessName)
TV_WITH(Position, const QString&, FPosition)
TV_WITH(Address, std::shared_ptr<IAddress>, FAddress)
#undef TV_WITH

std::shared_ptr<IOccupation> TOccupationBuilder::Build() const {
    // Without the cast, overload resolution would prefer the implicit copy constructor, which
    // copies a null FAddress as it stands. Through the getter the builder makes its empty address
    // first, and both objects then hold the same one.
    return std::make_shared<TOccupation>(static_cast<const IOccupation&>(*this));
}

// Serves both Build and From. Reading the address and occupation can make the source create its
// empty ones, which the new person then shares.
TPerson::TPerson(const IPerson& source)
    : FAddress(source.Address()),
      FAge(source.Age()),
      FBirthPlace(source.BirthPlace()),
      FDLNumber(source.DLNumber()),
      FDLState(source.DLState()),
      FDLType(source.DLType()),
      FDOB(source.DOB()),
      FEthnicity(source.Ethnicity()),
      FEyeColor(source.EyeColor()),
      FFirstName(source.FirstName()),
      FHairColor(source.HairColor()),
      FHeight(source.Height()),
      FLastName(source.LastName()),
      FLEO(source.LEO()),
      FMiddleName(source.MiddleName()),
      FMNINo(source.MNINo()),
      FNation(source.Nation()),
      FOccupation(source.Occupation()),
      FRace(source.Race()),
      FReportKey(source.ReportKey()),
      FReportNo(source.ReportNo()),
      FSex(source.Sex()),
      FSSN(source.SSN()),
      FTitle(source.Title()),
      FUniqueKey(source.UniqueKey()),
      FWeight(source.Weight()),
      FOCA(source.OCA()) {}

std::shared_ptr<IPersonBuilder> TPerson::Builder() {
    return std::make_shared<TPersonBuilder>();
}

std::shared_ptr<IAddress> TPerson::Address() const {
    if (!FAddress) FAddress = TAddress::Builder()->Build();
    return FAddress;
}

// The empty occupation makes its own empty address in turn, so a caller can go on to
// Occupation()->Address()->City() without a null test.
std::shared_ptr<IOccupation> TPerson::Occupation() const {
    if (!FOccupation) FOccupation = TOccupation::Builder()->Build();
    return FOccupation;
}

std::shared_ptr<IPerson> TPersonBuilder::Build() const {
    return std::make_shared<TPerson>(static_cast<const IPerson&>(*this));
}

// Replaces all that the getters show, even values set earlier and even with blanks, so call From
// first and the With operations after it. The temporary is complete before the assignment, so
// Person may be this very builder.
IPersonBuilder& TPersonBuilder::From(const std::shared_ptr<IPerson>& Person) {
    if (!Person) throw Exception(QStringLiteral("A person builder cannot copy from no person."));
    // The value's part of the builder; what only the builder keeps stays.
    static_cast<TPerson&>(*this) = TPerson(*Person);
    return *this;
}

// Takes an int so that the range is tested before narrowing: 40000 cast straight to qint16 would
// be stored as -25536.
IPersonBuilder& TPersonBuilder::WithWeight(int value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    FWeight = static_cast<qint16>(value);
    return *this;
}

// Takes the full operation name, since IsJuvenile and IsLEO have no With prefix to paste on.
#define TV_WITH(Operation, Type, Field) \
    TV_SETTER(TPersonBuilder, IPersonBuilder, Operation, Type, Field)
TV_WITH(IsJuvenile, bool, FJuvenile)
TV_WITH(IsLEO, bool, FLEO)
TV_WITH(WithAddress, std::shared_ptr<IAddress>, FAddress)
TV_WITH(WithAge, const QString&, FAge)
TV_WITH(WithBirthCity, const QString&, FBirthCity)
TV_WITH(WithBirthCounty, const QString&, FBirthCounty)
TV_WITH(WithBirthNation, const QString&, FBirthNation)
TV_WITH(WithBirthPlace, const QString&, FBirthPlace)
TV_WITH(WithBirthState, const QString&, FBirthState)
TV_WITH(WithCitizenship, const QString&, FCitizenship)
TV_WITH(WithDLNumber, const QString&, FDLNumber)
TV_WITH(WithDLState, const QString&, FDLState)
TV_WITH(WithDLType, const QString&, FDLType)
TV_WITH(WithDOB, TDateTime, FDOB)
TV_WITH(WithEthnicity, int, FEthnicity)
TV_WITH(WithEyeColor, const QString&, FEyeColor)
TV_WITH(WithFirstName, const QString&, FFirstName)
TV_WITH(WithHairColor, const QString&, FHairColor)
TV_WITH(WithHeight, const QString&, FHeight)
TV_WITH(WithIntelFlag, const TIntelFlags&, FIntelFlags)
TV_WITH(WithLastName, const QString&, FLastName)
TV_WITH(WithMiddleName, const QString&, FMiddleName)
TV_WITH(WithMNINo, const QString&, FMNINo)
TV_WITH(WithNation, const QString&, FNation)
TV_WITH(WithOCA, const QString&, FOCA)
TV_WITH(WithOccupation, std::shared_ptr<IOccupation>, FOccupation)
TV_WITH(WithRace, const QString&, FRace)
TV_WITH(WithReportKey, const QString&, FReportKey)
TV_WITH(WithReportNo, const QString&, FReportNo)
TV_WITH(WithSex, const QString&, FSex)
TV_WITH(WithSSN, const QString&, FSSN)
TV_WITH(WithTitle, const QString&, FTitle)
TV_WITH(WithUniqueKey, const QString&, FUniqueKey)
#undef TV_WITH
#undef TV_SETTER

QString ClearIfZero(const QString& text) {
    // Compares the text exactly, so "0.0", "00" and " 0" come back unchanged.
    return text == QLatin1String("0") ? QString() : text;
}

QString PadStreetNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    // True when no digit other than 0 occurs, so "", "000" and "N/A" all count as no number, while
    // "10" does not.
    const bool zero = std::none_of(trimmed.begin(), trimmed.end(),
                                   [](QChar c) { return c.isDigit() && c != u'0'; });
    if (zero) return QString(8, u' ');
    // "123" and "12B" each get five leading blanks, and "123456789" becomes "23456789".
    return trimmed.size() > 8 ? trimmed.right(8) : trimmed.rightJustified(8, u' ');
}

QString CICItemCategoryName(TCICItemCategory category) {
    static const char* const names[] = {"Unknown", "Article", "Vessel",
                                        "Firearm", "Vehicle", "Person"};
    // The enum value is the index, unchecked, so the names must keep the order of TCICItemCategory
    // and a new category needs its name here: ccFirearm is 3 and gives "Firearm".
    return QString::fromLatin1(names[category]);
}
