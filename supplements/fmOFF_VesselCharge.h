#pragma once

#include "supplements/fmOFF_RowEditor.h"
#include "supplements/utBoatViolationRecord.h"

class QPushButton;
namespace ui {
class DBEdit;
}

// One boating or resource charge of a report (the current row of the
// offense data module's tblOFF_BRSS): the catalogue violation and code, and
// the mail-in fine with the explanation of how it was reached.
class TfrmOFF_VesselCharge : public TfrmOFF_RowEditor {
    Q_OBJECT

public:
    explicit TfrmOFF_VesselCharge(QWidget* owner = nullptr);

    // Appends a charge to the report of that key and edits it; true when kept.
    static bool AddVesselCharge(const QString& AOffenseReportKey);
    // Edits the current charge; true when the form was left with OK.
    static bool ViewVesselCharge(bool AIsNew);

    // The row as a record, with the report's county, and back.
    TBoatViolationRecord LoadRecordFromCharge();
    void StoreRecordInCharge(const TBoatViolationRecord& ARecord);
    // The violation's county fine for the record's county.
    static void ApplyViolationCountyFine(TBoatViolationRecord& ARecord);
    // "Code" is enabled when the violation has codes for the report's county.
    void UpdateCodeButton();

    void btnViolationClick();
    void btnCodeClick();
    void btnClearViolationClick();
    void btnClearCodeClick();
    void btnHowWasFineCalculatedClick();

    double FLastMailFineAmount = 0;

    ui::DBEdit *edtViolation, *edtViolationType, *edtViolationLevel, *edtViolationDescription,
        *edtMailFineAmount, *edtCodeViolation, *edtCodeViolationDescription,
        *edtDescriptionOfViolations, *edtViolationInstructions, *edtCodeViolationInstructions;
    QPushButton *btnViolation, *btnClearViolation, *btnHowWasFineCalculated, *btnCode,
        *btnClearCode;

protected:
    QWidget* FirstEditControl() const override;
    void FormShow() override;

private:
    // The report's county where the offense occurred.
    static QString CountyOf();
    void MailFineAmountEnter();
    void MailFineAmountExit();
};
