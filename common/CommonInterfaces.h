#pragma once

#include "platform/core/DateTime.h"

#include <QString>
#include <bitset>
#include <map>
#include <memory>

// Values that several subsystems and the master-index libraries pass around.
// They are handed out only as shared interfaces and never change once built.
// The master-index stand-ins compile against this header, so each interface's
// declaration order is fixed, and a C++ type is an interface's identity: a
// dynamic_pointer_cast asks whether a value supports an interface.
//
// This header and CommonInterfaces.cpp need Qt Core and the runtime library's
// exceptions only (the library common_values), never the data engine.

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

class IOccupation {
public:
    virtual ~IOccupation() = default;
    virtual QString BusinessName() const = 0;
    virtual QString Position() const = 0;
    // The workplace; never null (an empty address when none was given).
    virtual std::shared_ptr<IAddress> Address() const = 0;
};

class IOccupationBuilder : public virtual IOccupation {
public:
    virtual IOccupationBuilder& WithBusinessName(const QString& value) = 0;
    virtual IOccupationBuilder& WithPosition(const QString& value) = 0;
    virtual IOccupationBuilder& WithAddress(std::shared_ptr<IAddress> value) = 0;
    virtual std::shared_ptr<IOccupation> Build() const = 0;
};

class TOccupation : public virtual IOccupation {
public:
    TOccupation() = default;
    // Copies the getters; the address object is shared, not copied.
    explicit TOccupation(const IOccupation& source);

    static std::shared_ptr<IOccupationBuilder> Builder();

    QString BusinessName() const override { return FBusinessName; }
    QString Position() const override { return FPosition; }
    std::shared_ptr<IAddress> Address() const override;

protected:
    QString FBusinessName;
    QString FPosition;
    // Made empty on first read when none was given, then always the same.
    mutable std::shared_ptr<IAddress> FAddress;
};

class TOccupationBuilder : public TOccupation, public IOccupationBuilder {
public:
    IOccupationBuilder& WithBusinessName(const QString& value) override;
    IOccupationBuilder& WithPosition(const QString& value) override;
    IOccupationBuilder& WithAddress(std::shared_ptr<IAddress> value) override;
    std::shared_ptr<IOccupation> Build() const override;
};

// The intelligence flags of a master-name record, in their fixed order.
enum TIntelFlag {
    ItWarrant,
    ItFir,
    ItTWarn,
    ItJail,
    ItConBurg,
    ItFta,
    ItPriorDui,
    ItViolent,
    ItGangAss,
    ItGangMember,
    ItRegCrim,
    ItRegSexPreditor,
    ItConSexOffender,
    ItConFel,
    ItPrisRel,
    ItConArmedRob,
    ItNarcVio,
    ItUnivPre,
    ItMentChal,
    ItPhysChal,
    ItCwp,
    ItSuicide,
    ItLeoCurrent,
    ItLeoPrior,
    ItLeoDependant,
    ItJudge,
    ItStateAttCurrent,
    ItStateAttPrior,
    ItFirefighter,
    ItPrivateAtt,
    ItCodeEnf,
    ItExemptOther,
    ItShocap,
    ItDeceased,
    ItOther01,
    ItOther02,
    ItOther03,
    ItOther04,
    ItOther05,
    ItOther06,
    ItOther07,
    ItOther08,
    ItOther09,
    ItOther10,
    ItOther11,
    ItOther12,
    ItOther13,
    ItOther14,
    ItOther15,
    ItOther16,
    ItOther17,
    ItOther18,
    ItOther19,
    ItOther20
};
inline constexpr int IntelFlagCount = ItOther20 + 1;
// A set of flags, indexed by TIntelFlag.
using TIntelFlags = std::bitset<IntelFlagCount>;

class IPerson {
public:
    virtual ~IPerson() = default;
    // Never null (an empty address when none was given).
    virtual std::shared_ptr<IAddress> Address() const = 0;
    virtual QString Age() const = 0;
    virtual QString BirthPlace() const = 0;
    virtual QString DLNumber() const = 0;
    virtual QString DLState() const = 0;
    virtual QString DLType() const = 0;
    virtual TDateTime DOB() const = 0;  // 0: none
    virtual int Ethnicity() const = 0;
    virtual QString EyeColor() const = 0;
    virtual QString FirstName() const = 0;
    virtual QString HairColor() const = 0;
    virtual QString Height() const = 0;
    virtual QString LastName() const = 0;
    virtual QString MiddleName() const = 0;
    // The master-name-index number, or a placeholder of a person not linked.
    virtual QString MNINo() const = 0;
    virtual QString Nation() const = 0;
    virtual QString OCA() const = 0;
    // Never null (an empty occupation when none was given).
    virtual std::shared_ptr<IOccupation> Occupation() const = 0;
    virtual QString Race() const = 0;
    virtual QString ReportKey() const = 0;
    virtual QString ReportNo() const = 0;
    virtual QString Sex() const = 0;
    virtual QString SSN() const = 0;
    virtual QString Title() const = 0;
    virtual QString UniqueKey() const = 0;
    virtual qint16 Weight() const = 0;
    // A protected person: a law-enforcement official, a state attorney or a
    // judge, or their family.
    virtual bool LEO() const = 0;
};

// Reads like the person it is making. Every operation but Build returns the
// builder. Birth city, county, nation and state, citizenship, the flags and
// the juvenile flag are kept by the builder only: no getter reads them, so
// Build drops them and From cannot fill them.
class IPersonBuilder : public virtual IPerson {
public:
    virtual std::shared_ptr<IPerson> Build() const = 0;
    // Copies the getters of Person; address and occupation are shared.
    // Exception when Person is null.
    virtual IPersonBuilder& From(const std::shared_ptr<IPerson>& Person) = 0;
    virtual IPersonBuilder& IsJuvenile(bool value) = 0;
    virtual IPersonBuilder& IsLEO(bool value) = 0;
    virtual IPersonBuilder& WithAddress(std::shared_ptr<IAddress> value) = 0;
    virtual IPersonBuilder& WithAge(const QString& value) = 0;
    virtual IPersonBuilder& WithBirthCity(const QString& value) = 0;
    virtual IPersonBuilder& WithBirthCounty(const QString& value) = 0;
    virtual IPersonBuilder& WithBirthNation(const QString& value) = 0;
    virtual IPersonBuilder& WithBirthPlace(const QString& value) = 0;
    virtual IPersonBuilder& WithBirthState(const QString& value) = 0;
    virtual IPersonBuilder& WithCitizenship(const QString& value) = 0;
    virtual IPersonBuilder& WithDLNumber(const QString& value) = 0;
    virtual IPersonBuilder& WithDLState(const QString& value) = 0;
    virtual IPersonBuilder& WithDLType(const QString& value) = 0;
    virtual IPersonBuilder& WithDOB(TDateTime value) = 0;
    virtual IPersonBuilder& WithEthnicity(int value) = 0;
    virtual IPersonBuilder& WithEyeColor(const QString& value) = 0;
    virtual IPersonBuilder& WithFirstName(const QString& value) = 0;
    virtual IPersonBuilder& WithHairColor(const QString& value) = 0;
    virtual IPersonBuilder& WithHeight(const QString& value) = 0;
    virtual IPersonBuilder& WithIntelFlag(const TIntelFlags& value) = 0;  // the whole set
    virtual IPersonBuilder& WithLastName(const QString& value) = 0;
    virtual IPersonBuilder& WithMiddleName(const QString& value) = 0;
    virtual IPersonBuilder& WithMNINo(const QString& value) = 0;
    virtual IPersonBuilder& WithNation(const QString& value) = 0;
    virtual IPersonBuilder& WithOCA(const QString& value) = 0;
    virtual IPersonBuilder& WithOccupation(std::shared_ptr<IOccupation> value) = 0;
    virtual IPersonBuilder& WithRace(const QString& value) = 0;
    virtual IPersonBuilder& WithReportKey(const QString& value) = 0;
    virtual IPersonBuilder& WithReportNo(const QString& value) = 0;
    virtual IPersonBuilder& WithSex(const QString& value) = 0;
    virtual IPersonBuilder& WithSSN(const QString& value) = 0;
    virtual IPersonBuilder& WithTitle(const QString& value) = 0;
    virtual IPersonBuilder& WithUniqueKey(const QString& value) = 0;
    // ERangeError outside -32768 to 32767, leaving the builder unchanged.
    virtual IPersonBuilder& WithWeight(int value) = 0;
};

class TPerson : public virtual IPerson {
public:
    TPerson() = default;
    // Copies the 27 getters; address and occupation objects are shared.
    explicit TPerson(const IPerson& source);

    static std::shared_ptr<IPersonBuilder> Builder();

    std::shared_ptr<IAddress> Address() const override;
    QString Age() const override { return FAge; }
    QString BirthPlace() const override { return FBirthPlace; }
    QString DLNumber() const override { return FDLNumber; }
    QString DLState() const override { return FDLState; }
    QString DLType() const override { return FDLType; }
    TDateTime DOB() const override { return FDOB; }
    int Ethnicity() const override { return FEthnicity; }
    QString EyeColor() const override { return FEyeColor; }
    QString FirstName() const override { return FFirstName; }
    QString HairColor() const override { return FHairColor; }
    QString Height() const override { return FHeight; }
    QString LastName() const override { return FLastName; }
    QString MiddleName() const override { return FMiddleName; }
    QString MNINo() const override { return FMNINo; }
    QString Nation() const override { return FNation; }
    QString OCA() const override { return FOCA; }
    std::shared_ptr<IOccupation> Occupation() const override;
    QString Race() const override { return FRace; }
    QString ReportKey() const override { return FReportKey; }
    QString ReportNo() const override { return FReportNo; }
    QString Sex() const override { return FSex; }
    QString SSN() const override { return FSSN; }
    QString Title() const override { return FTitle; }
    QString UniqueKey() const override { return FUniqueKey; }
    qint16 Weight() const override { return FWeight; }
    bool LEO() const override { return FLEO; }

protected:
    // Made empty on first read when none was given, then always the same.
    mutable std::shared_ptr<IAddress> FAddress;
    QString FAge;
    QString FBirthPlace;
    QString FDLNumber;
    QString FDLState;
    QString FDLType;
    TDateTime FDOB = 0;
    int FEthnicity = 0;
    QString FEyeColor;
    QString FFirstName;
    QString FHairColor;
    QString FHeight;
    QString FLastName;
    bool FLEO = false;
    QString FMiddleName;
    QString FMNINo;
    QString FNation;
    mutable std::shared_ptr<IOccupation> FOccupation;
    QString FRace;
    QString FReportKey;
    QString FReportNo;
    QString FSex;
    QString FSSN;
    QString FTitle;
    QString FUniqueKey;
    qint16 FWeight = 0;
    QString FOCA;
};

class TPersonBuilder : public TPerson, public IPersonBuilder {
public:
    std::shared_ptr<IPerson> Build() const override;
    IPersonBuilder& From(const std::shared_ptr<IPerson>& Person) override;
    IPersonBuilder& IsJuvenile(bool value) override;
    IPersonBuilder& IsLEO(bool value) override;
    IPersonBuilder& WithAddress(std::shared_ptr<IAddress> value) override;
    IPersonBuilder& WithAge(const QString& value) override;
    IPersonBuilder& WithBirthCity(const QString& value) override;
    IPersonBuilder& WithBirthCounty(const QString& value) override;
    IPersonBuilder& WithBirthNation(const QString& value) override;
    IPersonBuilder& WithBirthPlace(const QString& value) override;
    IPersonBuilder& WithBirthState(const QString& value) override;
    IPersonBuilder& WithCitizenship(const QString& value) override;
    IPersonBuilder& WithDLNumber(const QString& value) override;
    IPersonBuilder& WithDLState(const QString& value) override;
    IPersonBuilder& WithDLType(const QString& value) override;
    IPersonBuilder& WithDOB(TDateTime value) override;
    IPersonBuilder& WithEthnicity(int value) override;
    IPersonBuilder& WithEyeColor(const QString& value) override;
    IPersonBuilder& WithFirstName(const QString& value) override;
    IPersonBuilder& WithHairColor(const QString& value) override;
    IPersonBuilder& WithHeight(const QString& value) override;
    IPersonBuilder& WithIntelFlag(const TIntelFlags& value) override;
    IPersonBuilder& WithLastName(const QString& value) override;
    IPersonBuilder& WithMiddleName(const QString& value) override;
    IPersonBuilder& WithMNINo(const QString& value) override;
    IPersonBuilder& WithNation(const QString& value) override;
    IPersonBuilder& WithOCA(const QString& value) override;
    IPersonBuilder& WithOccupation(std::shared_ptr<IOccupation> value) override;
    IPersonBuilder& WithRace(const QString& value) override;
    IPersonBuilder& WithReportKey(const QString& value) override;
    IPersonBuilder& WithReportNo(const QString& value) override;
    IPersonBuilder& WithSex(const QString& value) override;
    IPersonBuilder& WithSSN(const QString& value) override;
    IPersonBuilder& WithTitle(const QString& value) override;
    IPersonBuilder& WithUniqueKey(const QString& value) override;
    IPersonBuilder& WithWeight(int value) override;

private:
    QString FBirthCity;
    QString FBirthCounty;
    QString FBirthNation;
    QString FBirthState;
    QString FCitizenship;
    TIntelFlags FIntelFlags;
    bool FJuvenile = false;
};

// The vehicle values. Every vehicle has both maps, the same object on every
// read; the builders and classes live in Vehicles, VehicleColor and
// VehicleFeature.

// Commercial-vehicle data: stored and returned, never read by this system.
class IVehicleCommercial {
public:
    virtual ~IVehicleCommercial() = default;
};

class IVehicleColor {
public:
    virtual ~IVehicleColor() = default;
    virtual QString UniqueKey() const = 0;
    virtual QString VehicleKey() const = 0;  // the owning vehicle's key
    // 1 solid (body), 2 top, 3 bottom.
    virtual int BodyLocation() const = 0;
    virtual QString Color() const = 0;  // a code of the colour table
};

class IVehicleFeature {
public:
    virtual ~IVehicleFeature() = default;
    virtual QString UniqueKey() const = 0;
    virtual QString VehicleKey() const = 0;
    virtual int Feature() const = 0;  // 1 to 18
};

// Colours by body location, features by feature code.
using TVehicleColors = std::map<int, std::shared_ptr<const IVehicleColor>>;
using TVehicleFeatures = std::map<int, std::shared_ptr<const IVehicleFeature>>;

class IVehicle {
public:
    virtual ~IVehicle() = default;
    virtual QString MVINo() const = 0;
    virtual QString VIN() const = 0;
    virtual QString Make() const = 0;
    virtual QString Model() const = 0;
    virtual QString Year() const = 0;
    virtual int VehicleType() const = 0;
    virtual QString BodyStyle() const = 0;
    virtual QString BodyTypeCategory() const = 0;
    virtual int Doors() const = 0;
    virtual int Condition() const = 0;  // a choice id
    virtual QString SpecialFunction() const = 0;
    virtual QString RegistrationTag() const = 0;
    virtual QString RegistrationDecal() const = 0;
    virtual TDateTime RegistrationExpiration() const = 0;  // 0: none
    virtual QString RegistrationState() const = 0;
    virtual bool RegistrationIsPermanent() const = 0;
    virtual TDateTime CreatedDate() const = 0;
    virtual int Value() const = 0;  // whole dollars; 0: none
    virtual QString OtherDescription() const = 0;
    virtual const TVehicleColors& Colors() const = 0;
    virtual std::shared_ptr<IVehicleCommercial> Commercial() const = 0;  // may be null
    virtual const TVehicleFeatures& Features() const = 0;
    virtual QString UniqueKey() const = 0;
};

// A business of a report or of the master business index.
class IBusiness {
public:
    virtual ~IBusiness() = default;
    virtual QString GetMBINo() const = 0;
    // Never null (an empty address when none was given).
    virtual std::shared_ptr<IAddress> GetAddress() const = 0;
    virtual QString GetBusinessType() const = 0;
    virtual QString GetName() const = 0;
    virtual QString GetComment() const = 0;
    virtual QString GetContact() const = 0;
    virtual QString GetPhone() const = 0;
    virtual QString GetUniqueKey() const = 0;
};

// Reads like the business it is making; every With returns the builder.
class IBusinessBuilder : public virtual IBusiness {
public:
    virtual IBusinessBuilder& WithMBINo(const QString& value) = 0;
    virtual IBusinessBuilder& WithName(const QString& value) = 0;
    virtual IBusinessBuilder& WithBusinessType(const QString& value) = 0;
    virtual IBusinessBuilder& WithComment(const QString& value) = 0;
    virtual IBusinessBuilder& WithContact(const QString& value) = 0;
    virtual IBusinessBuilder& WithPhone(const QString& value) = 0;
    // The address is shared, not copied.
    virtual IBusinessBuilder& WithAddress(std::shared_ptr<IAddress> value) = 0;
    virtual IBusinessBuilder& WithUniqueKey(const QString& value) = 0;
    // A new value copied through the getters; later changes to the builder
    // do not reach it.
    virtual std::shared_ptr<IBusiness> Build() const = 0;
};

// The row-data gateway contract: one gateway stands for one row of one
// dataset and turns it into a value and back.
class IGateway {
public:
    virtual ~IGateway() = default;
    virtual void Delete() = 0;
    virtual void Insert() = 0;
    virtual void Refresh() = 0;
    virtual void Update() = 0;
};

class IPersonGateway : public virtual IGateway {
public:
    // The cached person, else the one read from the current row; null when
    // the dataset has no row.
    virtual std::shared_ptr<IPerson> GetPerson() = 0;
    // The person that Insert or Update will write; nothing is written yet.
    virtual void SetPerson(std::shared_ptr<IPerson> Value) = 0;
};

class IVehicleGateway : public virtual IGateway {
public:
    // The cached or assigned vehicle, else the one read from the current
    // row; null when the dataset has no row.
    virtual std::shared_ptr<IVehicle> GetVehicle() = 0;
    // The vehicle that Update will write; nothing is written yet.
    virtual void SetVehicle(std::shared_ptr<IVehicle> Value) = 0;
};

class IBusinessGateway : public virtual IGateway {
public:
    // The cached or assigned business, else the one read from the current
    // row; null when there is none.
    virtual std::shared_ptr<IBusiness> GetBusiness() = 0;
    // The business that Update will write; nothing is written yet.
    virtual void SetBusiness(std::shared_ptr<IBusiness> Value) = 0;
};

class IPersonFinder {
public:
    virtual ~IPersonFinder() = default;
    // One gateway per key for the finder's life; a key without a row still
    // gives one, whose person is null.
    virtual std::shared_ptr<IPersonGateway> Find(const QString& Key) = 0;
};

class IBusinessFinder {
public:
    virtual ~IBusinessFinder() = default;
    // One gateway per key for the finder's life; a key without a row still
    // gives one, whose business is null.
    virtual std::shared_ptr<IBusinessGateway> Find(const QString& Key) = 0;
};

// The master-index library (MasterIndexLib.dll) hands out the master name
// and vehicle indexes behind these interfaces. The library compiles against
// them, so each one's declaration order is its slot order: the operations
// the program never calls keep their places as Reserved.

class QWidget;

class IIndex {
public:
    virtual ~IIndex() = default;
    virtual int Reserved3() = 0;
};

// The master name index.
class IPersonIndex : public IIndex {
public:
    virtual int Reserved4() = 0;
    // Lets the user choose the record of the report person in the master
    // name index, or add one; the record chosen, or null when the user gave up.
    virtual std::shared_ptr<IPerson> LinkPerson(const std::shared_ptr<IPerson>& Person,
                                                const QString& ProgramName,
                                                const QString& InfoText) = 0;
    // Opens the record for viewing or editing.
    virtual void ViewPerson(const QString& MNINo) = 0;
};

// The master vehicle index.
class IVehicleIndex : public IIndex {
public:
    // A vehicle the user added or chose, or null.
    virtual std::shared_ptr<IVehicle> AddVehicle(const QString& ProgramName) = 0;
    virtual int Reserved5() = 0;
    // The vehicle of the number, or null.
    virtual std::shared_ptr<IVehicle> GetVehicle(const QString& MVINo) = 0;
    // Opens the vehicle's record for viewing or editing.
    virtual void ViewVehicle(const QString& MVINo) = 0;
};

class IMasterIndexes : public IIndex {
public:
    virtual int Reserved4() = 0;
    virtual int Reserved5() = 0;
    // 0 when the library is ready.
    virtual int Initialize() = 0;
    virtual std::shared_ptr<IPersonIndex> PersonIndex() = 0;
    virtual int Reserved8() = 0;
    virtual std::shared_ptr<IVehicleIndex> VehicleIndex() = 0;
    virtual int Reserved10() = 0;
    virtual int Reserved11() = 0;
    virtual int Reserved12() = 0;
    // The user later calls act for.
    virtual void SetUserName(const QString& UserName) = 0;
    virtual int Reserved14() = 0;
    // The window the library's windows belong to; null for none.
    virtual int SetParent(QWidget* Parent) = 0;
    virtual int Reserved16() = 0;
    // Called once the caller has taken the focus back after the person index
    // opened a record.
    virtual void BringToFront() = 0;
};

// The export "GetMasterIndexes" of the master-index library.
using TGetMasterIndexes = void (*)(std::shared_ptr<IMasterIndexes>* Indexes);

// Whether adding a report person links it to the master name index.
enum TUseMNI { umNo, umYes, umAsk };

// Key "UseMNI" of Section in the ini file at a Windows-form path; a missing
// file or key, or a value outside 0 to 2, gives Default. It reads a file, so
// it lives in the library common, not in the values.
TUseMNI ReadUseMNI(const QString& FileName, const QString& Section, TUseMNI Default);

// Empty for an empty text or exactly "0", else the text: a map coordinate of
// 0 means none.
QString ClearIfZero(const QString& text);

// A house number as addresses store it: the trimmed text right-aligned in 8
// (a longer one keeps its last 8); no number, or one whose digits give 0, is
// 8 blanks.
QString PadStreetNumber(const QString& text);

// The crime-information-center entry types.
enum TCICItemCategory { ccUnknown, ccArticle, ccVessel, ccFirearm, ccVehicle, ccPerson };
// "Unknown", "Article", ... as the history list shows them.
QString CICItemCategoryName(TCICItemCategory category);
