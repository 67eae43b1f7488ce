#pragma once

#include "foundation/utThemeSupport.h"
#include "platform/ui/GridColumn.h"

#include <functional>
#include <vector>

class QPushButton;
namespace ui {
class DBGrid;
}

// A report person's or business's vehicles in the master vehicle index, one
// to add to the report.
class TfrmOFF_VEHShow : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOFF_VEHShow(QWidget* owner = nullptr);

    // Lists the vehicles of the report person or business of that key (a
    // business when the codes begin with "B") and shows the list; with none,
    // says so and shows nothing.
    void ShowVehicles(const QString& AOffenseReportFKey, const QString& AVehicleCodes,
                      const QString& RecordUniqueKey);
    // Asks the index for the selected vehicle first; adds it and opens the
    // editor, else says why and keeps the list.
    void btnAddRecordClick();

    ui::DBGrid* dbgVehicles;
    QPushButton *btnAddRecord, *btnAddNew, *btnDelete, *btnClose;

private:
    QString FOffenseReportFKey, FVehicleCodes, FRecordUniqueKey;
    bool FBusiness = false;
};

namespace frOFF_VEHShow {
// "&Select Record" of the person and business selections, for the report
// person or business of that key and index number. On a desktop with a linked
// number the number's index vehicles are listed, one to add; false, after
// saying there are none, when it has none. Otherwise (a laptop, an unlinked or
// blank number) a vehicle is chosen from the index and added directly.
bool SelectOwnerVehicle(const QString& AOffenseReportFKey, const QString& ACodes,
                        const QString& ARecordKey, const QString& ANumber, bool ABusiness,
                        QWidget* AOwner);

// The person and business selections' controls: a read-only grid of owners
// over "&Select Record" and "&Exit"; a double click selects too.
struct TOwnerSelectionControls {
    ui::DBGrid* grid;
    QPushButton* btnSelectRecord;
    QPushButton* btnExit;
};
TOwnerSelectionControls LayOutOwnerSelection(QDialog& AForm, const char* AGridName,
                                             std::vector<ui::GridColumn> AColumns,
                                             std::function<void()> ASelect);
}  // namespace frOFF_VEHShow
