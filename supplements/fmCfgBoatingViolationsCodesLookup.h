#pragma once

#include "foundation/utThemeSupport.h"
#include "supplements/utBoatViolationRecord.h"

#include <memory>

class QPushButton;
namespace db {
class DataSet;
class Query;
}  // namespace db
namespace ui {
class DataSource;
class DBGrid;
}  // namespace ui

// Picks an administrative code of the record's violation that applies to
// the record's county: the county's own codes, "[ALL]" codes and codes
// without a county. "Select" carries the outcome in its Tag property.
class TfrmCfgBoatingViolationsCodesLookup : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmCfgBoatingViolationsCodesLookup(QWidget* owner = nullptr);
    ~TfrmCfgBoatingViolationsCodesLookup() override;

    // True when a code was chosen and copied into the record.
    static bool _Execute(QWidget* AOwner, TBoatViolationRecord& ARecord);
    // Copies the positioned code row into the record with the code's fine.
    static void LoadViolationCode(db::DataSet& ACode, TBoatViolationRecord& ARecord);
    // Whether the violation has a code that applies to the county.
    static bool CodesExistForViolation(const QString& ACounty, const QString& AViolationKey);

    // Tag 1 and close, when there is a row to choose.
    void btnSelectClick();

    std::unique_ptr<db::Query> qryCfgBoatingViolationsCodes;
    std::unique_ptr<ui::DataSource> dtsCfgBoatingViolationsCodes;
    ui::DBGrid* grdCodes;
    QPushButton *btnSelect, *btnCancel;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
};

// The open lookup while it is shown, else null.
extern TfrmCfgBoatingViolationsCodesLookup* frmCfgBoatingViolationsCodesLookup;
