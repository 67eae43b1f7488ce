#include "involvements/fmOFF_VEH.h"

#include "foundation/TvSQLDatabase.h"
#include "foundation/utDataRoutines.h"
#include "involvements/TOffenseVehicleGateway.h"
#include "involvements/fmOFF_VehClass.h"
#include "involvements/utMasterIndexLib.h"
#include "offense/dmOffense.h"
#include "offense/fmOffenseReport.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"

namespace fmOFF_VEH {

namespace {

db::Field& VehicleField(const char* name) {
    return dtmOffense->tblOFF_VEH.FieldByName(QLatin1String(name));
}

// A failed add leaves the dataset as the database has it.
void UndoAdd(TdtmOffense& m) {
    db::DataSet& rows = m.tblOFF_VEH;
    try {
        if (rows.State() == db::DataSetState::Insert || rows.State() == db::DataSetState::Edit)
            rows.Cancel();
        else if (rows.Active())
            rows.Refresh();
    } catch (const std::exception&) {
        // The add's own error is the one to show.
    }
    if (TOffenseTransEvents* events = m.TransEvents())
        events->evTransOffVeh.tvEVENT = NoPendingTransEvent;
}

QString CurrentUserName() {
    return frmOffenseReport ? frmOffenseReport->xsUserName : dtmOffense->UserName();
}

}  // namespace

bool IsRecoveryCode(const QString& VehicleCode) {
    return VehicleCode == u"RV" || VehicleCode == u"RT" || VehicleCode == u"V*" ||
           VehicleCode == u"T*";
}

bool AddIndexVehicle(const QString& OffenseReportFKey, const QString& PersonKey,
                     const QString& BusinessKey, QChar OwnerType, const QString& VehicleCode,
                     std::shared_ptr<IVehicle> Vehicle) {
    if (!Vehicle) return false;
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& rows = m.tblOFF_VEH;
    QString key;
    try {
        PostInTransaction(
            m.dbOffense, {TTransactionStep([&] {
                const QString offenseNo = m.GetOffenseNoByUniqueKey(OffenseReportFKey);
                rows.Append();
                key = VehicleField("UniqueKey").AsString();
                VehicleField("OFFENSENO").SetAsString(offenseNo);
                VehicleField("OFFENSENOB").SetAsString(offenseNo);
                VehicleField("OffenseReportUniqueFKey").SetAsString(OffenseReportFKey);
                const auto link = [](const char* name, const QString& value) {
                    if (value.isEmpty())
                        VehicleField(name).Clear();
                    else
                        VehicleField(name).SetAsString(value);
                };
                link("PersonUniqueFKey", PersonKey);
                link("BusinessUniqueFKey", BusinessKey);
                VehicleField("CODE1").SetAsString(QString(OwnerType));
                VehicleField("CODE2").SetAsString(VehicleCode);
                VehicleField("DATE").SetAsDateTime(Date());
                TOffenseVehicleGateway gateway(rows);
                gateway.SetVehicle(Vehicle);
                gateway.Update();
            })});
    } catch (const std::exception& e) {
        UndoAdd(m);
        core::MessageDlg(QString::fromUtf8(e.what()), core::MsgDlgType::Error,
                         {core::MsgDlgBtn::OK});
        return false;
    }
    rows.Refresh();
    rows.Locate(QStringLiteral("UniqueKey"), key);
    return true;
}

bool AddNewVehicle(const QString& OffenseReportFKey, const QString& PersonKey,
                   const QString& BusinessKey, QChar OwnerType, const QString& VehicleCode) {
    std::shared_ptr<IVehicle> vehicle;
    {
        const std::shared_ptr<IMasterIndexes> indexes = MasterIndexLibrary();
        if (!indexes) return false;
        indexes->SetUserName(CurrentUserName());
        const std::shared_ptr<IVehicleIndex> index = indexes->VehicleIndex();
        if (!index) return false;
        vehicle = index->AddVehicle(QStringLiteral("Offense Report"));
    }
    // Nothing chosen: no row, and no editor over whatever row is current.
    if (!AddIndexVehicle(OffenseReportFKey, PersonKey, BusinessKey, OwnerType, VehicleCode,
                         std::move(vehicle)))
        return false;
    ::ShowOffenseVehicle(VehicleCode.startsWith(u'R'), VehicleCode);
    return true;
}

void InstallVehicleEditor() {
    ::AddIndexVehicle.Install(&fmOFF_VEH::AddIndexVehicle);
    ::SelectVehicleCodes.Install(&fmOFF_VehClass::SelectVehicleCodes);
}

}  // namespace fmOFF_VEH
