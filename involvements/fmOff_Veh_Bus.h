#pragma once

#include "foundation/utThemeSupport.h"

class QPushButton;
namespace ui {
class DBGrid;
}

// The report's businesses, one whose master-index vehicles to add from. Kept
// for the run and only hidden on closing.
class TfrmOFF_VEH_BUS : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOFF_VEH_BUS(QWidget* owner = nullptr);

    void ShowBusinesses(const QString& OffenseReportFKey, const QString& ABusinessCode);
    // Lists the selected business's index vehicles or adds one from the
    // index; stays open when the business has none.
    void btnSelectRecordClick();

    ui::DBGrid* dbgBusinesses;
    QPushButton *btnSelectRecord, *btnExit;

private:
    QString FOffenseReportFKey, FBusinessCode;
};

namespace fmOff_Veh_Bus {
// The report editor's business road for owner type "B", made on first use.
void ShowOffenseBusinessVehicles(const QString& OffenseReportFKey, const QString& ABusinessCode);
// The kept instance, null before first use.
TfrmOFF_VEH_BUS* Instance();
// Fills the report editor's ShowOffenseBusinessVehicles hook.
void InstallBusinessVehicleSelection();
}  // namespace fmOff_Veh_Bus
