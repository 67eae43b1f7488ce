#pragma once

#include "common/CommonInterfaces.h"

#include <QString>
#include <memory>

// The report vehicle's editor unit: the one road by which an index vehicle
// joins a report.
namespace fmOFF_VEH {

// Appends a row to the report's vehicles with the keys, the owner letter, the
// involvement code and today's date, and writes the vehicle into it, all in
// one transaction on the offense connection; then reads the vehicles again,
// staying on the new row. On failure nothing stays (no row, no audit row, the
// audit event idle), the error is shown and the answer is false; false too,
// silently, without a vehicle.
bool AddIndexVehicle(const QString& OffenseReportFKey, const QString& PersonKey,
                     const QString& BusinessKey, QChar OwnerType, const QString& VehicleCode,
                     std::shared_ptr<IVehicle> Vehicle);

// Asks the master vehicle index to choose or add a vehicle and adds it; the
// editor opens only on a vehicle added. True when one was added.
bool AddNewVehicle(const QString& OffenseReportFKey, const QString& PersonKey,
                   const QString& BusinessKey, QChar OwnerType, const QString& VehicleCode);

// Recovery mode belongs to the codes of recovered vehicles and tags.
bool IsRecoveryCode(const QString& VehicleCode);

// Fills the report editor's vehicle hooks that this unit answers.
void InstallVehicleEditor();

}  // namespace fmOFF_VEH
