#pragma once

#include "foundation/utThemeSupport.h"

class QPushButton;
namespace ui {
class DBGrid;
}

// The report's suspects or victims, one whose master-index vehicles to add
// from. Made for each use.
class TfrmOFF_VEH_PER : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOFF_VEH_PER(QWidget* owner = nullptr);

    // Lists the report's persons of the owner type (the codes' first letter)
    // and shows the selection; the report's person list is as before
    // afterwards, whatever happened.
    void ShowPeople(const QString& AOffenseReportFKey, const QString& APersonCode);
    // Lists the selected person's index vehicles or adds one from the index;
    // stays open when the person has none.
    void btnSelectRecordClick();

    ui::DBGrid* dbgPersons;
    QPushButton *btnSelectRecord, *btnExit;

private:
    QString FCurrSQLWhere, FOffenseReportFKey, FPersonCode;
};

namespace fmOFF_VEH_PER {
// The report editor's person road for owner types "S" and "V".
void SelectVehiclePerson(const QString& AOffenseReportFKey, const QString& APersonCode);
// Fills the report editor's SelectVehiclePerson hook.
void InstallPersonVehicleSelection();
}  // namespace fmOFF_VEH_PER
