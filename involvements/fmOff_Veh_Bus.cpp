#include "involvements/fmOff_Veh_Bus.h"

#include "involvements/frOFF_VEHShow.h"
#include "offense/dmOffense.h"
#include "offense/fmOffenseReport.h"
#include "offense/utReportEditorHooks.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<TfrmOFF_VEH_BUS> instance;
}

TfrmOFF_VEH_BUS::TfrmOFF_VEH_BUS(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOFF_VEH_BUS"));
    setWindowTitle(QStringLiteral("OFFENSE BUSINESS VEHICLE SELECTION"));
    dbgBusinesses = new ui::DBGrid(this);
    dbgBusinesses->setObjectName(QStringLiteral("dbgBusinesses"));
    // Editing here would pass the report's edit guard and its audit.
    dbgBusinesses->SetReadOnly(true);
    dbgBusinesses->SetRowSelect(true);
    dbgBusinesses->SetColumns({{QStringLiteral("MBINO"), QStringLiteral("MBI #")},
                               {QStringLiteral("BUSINESS"), QStringLiteral("BUSINESS")},
                               {QStringLiteral("STREETNUM"), QStringLiteral("NUM")},
                               {QStringLiteral("STREETDIR"), QStringLiteral("DIR")},
                               {QStringLiteral("STREET"), QStringLiteral("STREET")},
                               {QStringLiteral("APTLOT"), QStringLiteral("APT/LOT")},
                               {QStringLiteral("CITY"), QStringLiteral("CITY")},
                               {QStringLiteral("STATE"), QStringLiteral("STATE")},
                               {QStringLiteral("ZIP"), QStringLiteral("ZIP")}});
    btnSelectRecord = new QPushButton(QStringLiteral("&Select Record"), this);
    btnSelectRecord->setObjectName(QStringLiteral("btnSelectRecord"));
    btnExit = new QPushButton(QStringLiteral("&Exit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSelectRecord);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgBusinesses);
    layout->addLayout(buttons);
    connect(btnSelectRecord, &QPushButton::clicked, this, [this] { btnSelectRecordClick(); });
    connect(dbgBusinesses, &QAbstractItemView::doubleClicked, this,
            [this] { btnSelectRecordClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOFF_VEH_BUS::ShowBusinesses(const QString& OffenseReportFKey,
                                     const QString& ABusinessCode) {
    FOffenseReportFKey = OffenseReportFKey;
    FBusinessCode = ABusinessCode;
    dbgBusinesses->SetDataSource(&dtmOffense->dtsOff_Business);
    ui::ShowModal(*this);
}

void TfrmOFF_VEH_BUS::btnSelectRecordClick() {
    TTvMSQuery& businesses = dtmOffense->tblOff_Business;
    if (!businesses.Active() || businesses.IsEmpty()) return;
    const QString number = businesses.FieldByName(QStringLiteral("MBINO")).AsString();
    const QString key = businesses.FieldByName(QStringLiteral("UniqueKey")).AsString();
    if (frOFF_VEHShow::SelectOwnerVehicle(FOffenseReportFKey, FBusinessCode, key, number, true,
                                          this))
        accept();
}

namespace fmOff_Veh_Bus {

void ShowOffenseBusinessVehicles(const QString& OffenseReportFKey, const QString& ABusinessCode) {
    if (!instance) instance = new TfrmOFF_VEH_BUS(frmOffenseReport);
    instance->ShowBusinesses(OffenseReportFKey, ABusinessCode);
}

TfrmOFF_VEH_BUS* Instance() {
    return instance;
}

void InstallBusinessVehicleSelection() {
    ::ShowOffenseBusinessVehicles.Install(&ShowOffenseBusinessVehicles);
}

}  // namespace fmOff_Veh_Bus
