/*
 * Pairs a vehicle key with one integer feature code, as a read-only record and a builder that
 * fills it. The finished record is a copy, so one builder can yield several records, with a With
 * call in between to change what differs.
 */
#pragma once

#include "common/CommonInterfaces.h"

// The captions of the feature codes 1 to 18, as the editors show them.
extern const char* const VehicleFeatureCaptions[18];

class IVehicleFeatureBuilder : public virtual IVehicleFeature {
public:
    virtual IVehicleFeatureBuilder& WithUniqueKey(const QString& value) = 0;
    virtual IVehicleFeatureBuilder& WithVehicleKey(const QString& value) = 0;
    virtual IVehicleFeatureBuilder& WithFeature(int value) = 0;
    virtual std::shared_ptr<IVehicleFeature> Build() const = 0;
};

class TVehicleFeature : public virtual IVehicleFeature {
public:
    TVehicleFeature() = default;
    explicit TVehicleFeature(const IVehicleFeature& source);

    static std::shared_ptr<IVehicleFeatureBuilder> Builder();

    QString UniqueKey() const override { return FUniqueKey; }
    QString VehicleKey() const override { return FVehicleKey; }
    int Feature() const override { return FFeature; }

protected:
    QString FUniqueKey;
    QString FVehicleKey;
    // Lies outside the captioned range 1 to 18, so a record whose feature was not set must not be
    // used to look up a caption.
    int FFeature = 0;
};

class TVehicleFeatureBuilder : public TVehicleFeature, public IVehicleFeatureBuilder {
public:
    IVehicleFeatureBuilder& WithUniqueKey(const QString& value) override;
    IVehicleFeatureBuilder& WithVehicleKey(const QString& value) override;
    IVehicleFeatureBuilder& WithFeature(int value) override;
    std::shared_ptr<IVehicleFeature> Build() const override;
};
