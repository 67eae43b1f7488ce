#pragma once

#include <QString>
#include <memory>

// Values that several subsystems and the master-index libraries pass around.
// They are handed out only as shared interfaces and never change once built.

class IAddress {
public:
    virtual ~IAddress() = default;
    virtual QString City() const = 0;
    virtual QString County() const = 0;
    virtual QString FromDate() const = 0;
    virtual QString GeoArea() const = 0;
    virtual QString GeoSub1() const = 0;
    virtual QString GeoSub2() const = 0;
    virtual QString GeoSub3() const = 0;
    virtual double Latitude() const = 0;
    virtual double Longitude() const = 0;
    virtual QString State() const = 0;
    virtual QString StreetDirection() const = 0;
    virtual QString StreetName() const = 0;
    virtual QString StreetNumber() const = 0;
    virtual QString ToDate() const = 0;
    virtual QString UnitNumber() const = 0;
    virtual QString ZipCode() const = 0;
    virtual QString Phone() const = 0;
};

// A builder reads like the address it is making. Each With stores its value
// and returns the builder, so that calls chain up to Build.
class IAddressBuilder : public virtual IAddress {
public:
    virtual IAddressBuilder& WithStreetNumber(const QString& value) = 0;
    virtual IAddressBuilder& WithStreetName(const QString& value) = 0;
    virtual IAddressBuilder& WithStreetDirection(const QString& value) = 0;
    virtual IAddressBuilder& WithUnitNumber(const QString& value) = 0;
    virtual IAddressBuilder& WithCity(const QString& value) = 0;
    virtual IAddressBuilder& WithState(const QString& value) = 0;
    virtual IAddressBuilder& WithZipCode(const QString& value) = 0;
    virtual IAddressBuilder& WithGeoArea(const QString& value) = 0;
    virtual IAddressBuilder& WithGeoSub1(const QString& value) = 0;
    virtual IAddressBuilder& WithGeoSub2(const QString& value) = 0;
    virtual IAddressBuilder& WithGeoSub3(const QString& value) = 0;
    virtual IAddressBuilder& WithLatitude(double value) = 0;
    virtual IAddressBuilder& WithLongitude(double value) = 0;
    virtual IAddressBuilder& WithCounty(const QString& value) = 0;
    virtual IAddressBuilder& WithPhone(const QString& value) = 0;
    virtual IAddressBuilder& WithFromDate(const QString& value) = 0;
    virtual IAddressBuilder& WithToDate(const QString& value) = 0;
    // A new value of the value class, copied through the getters; later
    // changes to the builder do not reach it.
    virtual std::shared_ptr<IAddress> Build() const = 0;
};

class TAddress : public virtual IAddress {
public:
    TAddress() = default;
    // Copies every getter of the source.
    explicit TAddress(const IAddress& source);

    static std::shared_ptr<IAddressBuilder> Builder();

    QString City() const override { return FCity; }
    QString County() const override { return FCounty; }
    QString FromDate() const override { return FFromDate; }
    QString GeoArea() const override { return FGeoArea; }
    QString GeoSub1() const override { return FGeoSub1; }
    QString GeoSub2() const override { return FGeoSub2; }
    QString GeoSub3() const override { return FGeoSub3; }
    double Latitude() const override { return FLatitude; }
    double Longitude() const override { return FLongitude; }
    QString State() const override { return FState; }
    QString StreetDirection() const override { return FStreetDirection; }
    QString StreetName() const override { return FStreetName; }
    QString StreetNumber() const override { return FStreetNumber; }
    QString ToDate() const override { return FToDate; }
    QString UnitNumber() const override { return FUnitNumber; }
    QString ZipCode() const override { return FZipCode; }
    QString Phone() const override { return FPhone; }

protected:
    QString FCity;
    QString FCounty;
    QString FFromDate;
    QString FGeoArea;
    QString FGeoSub1;
    QString FGeoSub2;
    QString FGeoSub3;
    double FLatitude = 0;
    double FLongitude = 0;
    QString FPhone;
    QString FState;
    QString FStreetDirection;
    QString FStreetName;
    QString FStreetNumber;
    QString FToDate;
    QString FUnitNumber;
    QString FZipCode;
};

class TAddressBuilder : public TAddress, public IAddressBuilder {
public:
    // The getters are the value's (IAddress is a virtual base).
    IAddressBuilder& WithStreetNumber(const QString& value) override;
    IAddressBuilder& WithStreetName(const QString& value) override;
    IAddressBuilder& WithStreetDirection(const QString& value) override;
    IAddressBuilder& WithUnitNumber(const QString& value) override;
    IAddressBuilder& WithCity(const QString& value) override;
    IAddressBuilder& WithState(const QString& value) override;
    IAddressBuilder& WithZipCode(const QString& value) override;
    IAddressBuilder& WithGeoArea(const QString& value) override;
    IAddressBuilder& WithGeoSub1(const QString& value) override;
    IAddressBuilder& WithGeoSub2(const QString& value) override;
    IAddressBuilder& WithGeoSub3(const QString& value) override;
    IAddressBuilder& WithLatitude(double value) override;
    IAddressBuilder& WithLongitude(double value) override;
    IAddressBuilder& WithCounty(const QString& value) override;
    IAddressBuilder& WithPhone(const QString& value) override;
    IAddressBuilder& WithFromDate(const QString& value) override;
    IAddressBuilder& WithToDate(const QString& value) override;
    std::shared_ptr<IAddress> Build() const override;
};

// Whether adding a report person links it to the master name index.
enum TUseMNI { umNo, umYes, umAsk };

// Key "UseMNI" of Section in the ini file at a Windows-form path; a missing
// file or key, or a value outside 0 to 2, gives Default.
TUseMNI ReadUseMNI(const QString& FileName, const QString& Section, TUseMNI Default);

// Empty for an empty text or exactly "0", else the text: a map coordinate of
// 0 means none.
QString ClearIfZero(const QString& text);

// The crime-information-center entry types.
enum TCICItemCategory { ccUnknown, ccArticle, ccVessel, ccFirearm, ccVehicle, ccPerson };
// "Unknown", "Article", ... as the history list shows them.
QString CICItemCategoryName(TCICItemCategory category);
