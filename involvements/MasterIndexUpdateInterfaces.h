#pragma once

#include "common/CommonInterfaces.h"

#include <QString>
#include <memory>

// The question whether a report record is overwritten from its master index.
class IMasterIndexUpdateView {
public:
    virtual ~IMasterIndexUpdateView() = default;
    virtual QString GetContent() const = 0;
    virtual QString GetFields() const = 0;
    virtual QString GetIndexType() const = 0;
    virtual QString GetRecordType() const = 0;
    // True for the first command link ("update").
    virtual bool ShowModal() = 0;
    virtual void SetContent(const QString& Value) = 0;
    virtual void SetFields(const QString& Value) = 0;
    virtual void SetIndexType(const QString& Value) = 0;
    virtual void SetRecordType(const QString& Value) = 0;
};

class IMasterIndexUpdatePresenter {
public:
    virtual ~IMasterIndexUpdatePresenter() = default;
    // Asks, then overwrites the gateway's vehicle with the index's record of
    // its MVI number; a record the index no longer holds ends it silently.
    virtual void UpdateVehicle(const std::shared_ptr<IVehicleGateway>& VehicleGateway) = 0;
};
