/*
 * Declares a read-only colour record and its builder. Builder() hands out an empty builder,
 * chained With calls fill its fields, and Build copies them into a separate record. The builder
 * can itself be read as an IVehicleColor at any stage.
 */
#pragma once

#include "common/CommonInterfaces.h"

class IVehicleColorBuilder : public virtual IVehicleColor {
public:
    virtual IVehicleColorBuilder& WithUniqueKey(const QString& value) = 0;
    virtual IVehicleColorBuilder& WithVehicleKey(const QString& value) = 0;
    virtual IVehicleColorBuilder& WithBodyLocation(int value) = 0;
    virtual IVehicleColorBuilder& WithColor(const QString& value) = 0;
    virtual std::shared_ptr<IVehicleColor> Build() const = 0;
};

class TVehicleColor : public virtual IVehicleColor {
public:
    TVehicleColor() = default;
    explicit TVehicleColor(const IVehicleColor& source);

    static std::shared_ptr<IVehicleColorBuilder> Builder();

    QString UniqueKey() const override { return FUniqueKey; }
    QString VehicleKey() const override { return FVehicleKey; }
    int BodyLocation() const override { return FBodyLocation; }
    QString Color() const override { return FColor; }

protected:
    QString FUniqueKey;
    QString FVehicleKey;
    int FBodyLocation = 0;
    QString FColor;
};

/* Both bases inherit IVehicleColor virtually, so they share one such base and the getters from
   TVehicleColor also satisfy the builder interface. With plain inheritance the builder would stay
   abstract. */
class TVehicleColorBuilder : public TVehicleColor, public IVehicleColorBuilder {
public:
    IVehicleColorBuilder& WithUniqueKey(const QString& value) override;
    IVehicleColorBuilder& WithVehicleKey(const QString& value) override;
    IVehicleColorBuilder& WithBodyLocation(int value) override;
    IVehicleColorBuilder& WithColor(const QString& value) override;
    std::shared_ptr<IVehicleColor> Build() const override;
};
