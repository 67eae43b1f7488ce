/*
 * Describes a vehicle as a read-only record, with a builder for putting one together step by step.
 * Code starts at TVehicle::Builder(), chains the With calls it needs, and ends with Build, which
 * returns a new TVehicle. Fields left alone keep their defaults. A finished vehicle has getters
 * but no setters, so a changed version is made by passing its values to a builder and building
 * again.
 */
#pragma once

#include "common/CommonInterfaces.h"

// Reads like the vehicle it is making; every With returns the builder.
class IVehicleBuilder : public virtual IVehicle {
public:
    // A new vehicle copied through the getters, maps included; later changes
    // to the builder do not reach it.
    virtual std::shared_ptr<IVehicle> Build() const = 0;
    virtual IVehicleBuilder& WithMVINo(const QString& value) = 0;
    virtual IVehicleBuilder& WithVIN(const QString& value) = 0;
    virtual IVehicleBuilder& WithMake(const QString& value) = 0;
    virtual IVehicleBuilder& WithModel(const QString& value) = 0;
    virtual IVehicleBuilder& WithYear(const QString& value) = 0;
    virtual IVehicleBuilder& WithVehicleType(int value) = 0;
    virtual IVehicleBuilder& WithBodyStyle(const QString& value) = 0;
    virtual IVehicleBuilder& WithBodyTypeCategory(const QString& value) = 0;
    virtual IVehicleBuilder& WithDoors(int value) = 0;
    virtual IVehicleBuilder& WithCondition(int value) = 0;
    virtual IVehicleBuilder& WithSpecialFunction(const QString& value) = 0;
    virtual IVehicleBuilder& WithRegistrationTag(const QString& value) = 0;
    virtual IVehicleBuilder& WithRegistrationDecal(const QString& value) = 0;
    virtual IVehicleBuilder& WithRegistrationExpiration(TDateTime value) = 0;
    virtual IVehicleBuilder& WithRegistrationState(const QString& value) = 0;
    virtual IVehicleBuilder& WithRegistrationIsPermanent(bool value) = 0;
    virtual IVehicleBuilder& WithCreatedDate(TDateTime value) = 0;
    virtual IVehicleBuilder& WithValue(int value) = 0;
    virtual IVehicleBuilder& WithOtherDescription(const QString& value) = 0;
    virtual IVehicleBuilder& WithColors(const TVehicleColors& value) = 0;
    virtual IVehicleBuilder& WithCommercial(std::shared_ptr<IVehicleCommercial> value) = 0;
    virtual IVehicleBuilder& WithFeatures(const TVehicleFeatures& value) = 0;
    virtual IVehicleBuilder& WithUniqueKey(const QString& value) = 0;
};

// The fields are protected so that TVehicleBuilder can write them directly while outside code sees
// only the getters.
class TVehicle : public virtual IVehicle {
public:
    TVehicle() = default;
    // Copies every getter; the colour and feature values are shared.
    explicit TVehicle(const IVehicle& source);

    // Defined in the source file because TVehicleBuilder derives from this class and is not yet
    // complete here. The With calls return a plain reference, so keep the shared_ptr while using
    // it: a chain on the temporary works to the end of its full expression, but a reference saved
    // from it would dangle.
    static std::shared_ptr<IVehicleBuilder> Builder();

    QString MVINo() const override { return FMVINo; }
    QString VIN() const override { return FVIN; }
    QString Make() const override { return FMake; }
    QString Model() const override { return FModel; }
    QString Year() const override { return FYear; }
    int VehicleType() const override { return FVehicleType; }
    QString BodyStyle() const override { return FBodyStyle; }
    QString BodyTypeCategory() const override { return FBodyTypeCategory; }
    int Doors() const override { return FDoors; }
    int Condition() const override { return FCondition; }
    QString SpecialFunction() const override { return FSpecialFunction; }
    QString RegistrationTag() const override { return FRegistrationTag; }
    QString RegistrationDecal() const override { return FRegistrationDecal; }
    TDateTime RegistrationExpiration() const override { return FRegistrationExpiration; }
    QString RegistrationState() const override { return FRegistrationState; }
    bool RegistrationIsPermanent() const override { return FRegistrationIsPermanent; }
    TDateTime CreatedDate() const override { return FCreatedDate; }
    int Value() const override { return FValue; }
    QString OtherDescription() const override { return FOtherDescription; }
    // Returns a reference into this object, not a copy, so it is valid only while the vehicle
    // lives. Read from a builder, it shows the result of a later WithColors.
    const TVehicleColors& Colors() const override { return FColors; }
    // Null when no commercial data was set, so test it before use. The object is shared with the
    // builder and with other vehicles built from it, and a change made to it shows in them too.
    std::shared_ptr<IVehicleCommercial> Commercial() const override { return FCommercial; }
    const TVehicleFeatures& Features() const override { return FFeatures; }
    QString UniqueKey() const override { return FUniqueKey; }

protected:
    QString FMVINo;
    QString FVIN;
    QString FMake;
    QString FModel;
    QString FYear;
    // The numbers need explicit starting values: without them a TVehicle declared as a plain local
    // would hold indeterminate ones, while the strings start empty by themselves. A builder given
    // only WithDoors(4) therefore yields a vehicle with 4 doors, an empty year and a value of 0.
    int FVehicleType = 0;
    QString FBodyStyle;
    QString FBodyTypeCategory;
    int FDoors = 0;
    int FCondition = 0;
    QString FSpecialFunction;
    QString FRegistrationTag;
    QString FRegistrationDecal;
    TDateTime FRegistrationExpiration = 0;
    QString FRegistrationState;
    bool FRegistrationIsPermanent = false;
    TDateTime FCreatedDate = 0;
    int FValue = 0;
    QString FOtherDescription;
    TVehicleColors FColors;
    std::shared_ptr<IVehicleCommercial> FCommercial;
    TVehicleFeatures FFeatures;
    QString FUniqueKey;
};

// Takes storage and getters from TVehicle and the setter interface from IVehicleBuilder. The
// virtual IVehicle base is common to both, which lets one set of getters serve both sides and
// keeps the conversion to IVehicle in Build unambiguous. A With method added to the interface
// needs an override here, or this class turns abstract and Builder() no longer compiles, and also
// a TV_WITH line in the source file to define it.
class TVehicleBuilder : public TVehicle, public IVehicleBuilder {
public:
    std::shared_ptr<IVehicle> Build() const override;
    IVehicleBuilder& WithMVINo(const QString& value) override;
    IVehicleBuilder& WithVIN(const QString& value) override;
    IVehicleBuilder& WithMake(const QString& value) override;
    IVehicleBuilder& WithModel(const QString& value) override;
    IVehicleBuilder& WithYear(const QString& value) override;
    IVehicleBuilder& WithVehicleType(int value) override;
    IVehicleBuilder& WithBodyStyle(const QString& value) override;
    IVehicleBuilder& WithBodyTypeCategory(const QString& value) override;
    IVehicleBuilder& WithDoors(int value) override;
    IVehicleBuilder& WithCondition(int value) override;
    IVehicleBuilder& WithSpecialFunction(const QString& value) override;
    IVehicleBuilder& WithRegistrationTag(const QString& value) override;
    IVehicleBuilder& WithRegistrationDecal(const QString& value) override;
    IVehicleBuilder& WithRegistrationExpiration(TDateTime value) override;
    IVehicleBuilder& WithRegistrationState(const QString& value) override;
    IVehicleBuilder& WithRegistrationIsPermanent(bool value) override;
    IVehicleBuilder& WithCreatedDate(TDateTime value) override;
    IVehicleBuilder& WithValue(int value) override;
    IVehicleBuilder& WithOtherDescription(const QString& value) override;
    IVehicleBuilder& WithColors(const TVehicleColors& value) override;
    IVehicleBuilder& WithCommercial(std::shared_ptr<IVehicleCommercial> value) override;
    IVehicleBuilder& WithFeatures(const TVehicleFeatures& value) override;
    IVehicleBuilder& WithUniqueKey(const QString& value) override;
};
