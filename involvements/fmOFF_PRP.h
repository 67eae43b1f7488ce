#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/utThemeSupport.h"
#include "offense/utReportEditorHooks.h"
#include "platform/ui/DataSource.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
namespace ui {
class DBComboBox;
class DBDateTimeEdit;
class DBEdit;
class DBLookupCombo;
class DBText;
}  // namespace ui

// The editor of a report's property items: the rows of the offense data
// module's tblOFF_PRP, added, recovered, viewed and edited one at a time,
// several in one showing. Each item is saved in one transaction; a stolen,
// missing or lost item whose serial, owner-applied number or code the save
// changed is then checked against the pawned items.
class TfrmOFF_PRP : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOFF_PRP(QWidget* owner = nullptr);
    ~TfrmOFF_PRP() override;

    // Shows the form for the report of that number, then reads the report's
    // items again keeping the current one.
    void EditProperty(TTvPropertyAction AAction, const QString& AOffenseNo);

    void btnAddAdditionalClick();
    void btnEditClick();
    void btnCancelClick();

    // The recovery group follows the code and the page.
    void SetRecoveryGroup();
    // Shows the current item's pawn hit, or hides the group.
    void UpdatePawnDisplay();

    QString xsOffNo;
    TTvPropertyAction FPropertyAction = TTvPropertyAction::paView;
    bool xbEdit = false;

    // The report's persons by name, for the related-person lists.
    TTvMSQuery qryPersonLookup;
    ui::DataSource dtsPersonLookup;

    QTabWidget* pcProperty;
    QWidget* tsProperty;
    QGroupBox *gbRecovery, *gbPawn, *gbFirearm, *gbRelatedPerson, *gbDrug;
    ui::DBComboBox *cboCode, *cboTheftLocation, *cboRecoveredLocation;
    ui::DBLookupCombo *dlcbArticle, *dlcbNCICCode, *dlcbFirearmFinish, *dlcbFirearmType,
        *dlcbOwner, *dlcbSeizedFrom, *dlcbReleasedTo, *dlcbDrugType, *dlcbDrugMeasurement,
        *dlcbDrugActivity;
    ui::DBEdit *edtDescription, *edtSerialNo, *edtBrand, *edtModelNo, *edtQuantity, *edtValue,
        *edtOAN, *edtReceipt, *edtRecValue, *edtFirearmCaliber, *edtFirearmBarrelLength,
        *edtReleasedDateTime, *edtDrugQuantity;
    ui::DBDateTimeEdit* dtpRecovered;
    ui::DBText *dbtPawnRepNo, *dbtPawnStatus;
    QLabel* imgPawnStatus;
    QPushButton *btnAddAdditional, *btnEdit, *btnCancel, *btnExit, *btnErrorsAndWarnings;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    // The three closing checks on a pending item; false, after the warning,
    // keeps the item and the form.
    bool CheckItem();
    // Saves a pending item in one transaction and reads the items again;
    // false after showing the error, with the item still pending.
    bool SaveItem();
    void CheckPawnHits();
    // Puts the current item into edit; false after the lock error.
    bool EnterEdit();
    bool CanEdit();
    void cboCodeExit();
    void SetColumnWidths();
    void OpenPersonLookup();
    // A number edit's text goes into its field now; false after the refusal.
    bool AcceptNumber(ui::DBEdit* AEdit);

    bool widthsSet_ = false;
    bool refusing_ = false;
};

namespace fmOFF_PRP {
// Makes the editor owned by the report editor, runs EditProperty and frees it.
void EditProperty(TTvPropertyAction AAction, const QString& AOffenseNo);
// Installs the editor in the report editor's property hook.
void InstallPropertyEditor();
}  // namespace fmOFF_PRP
