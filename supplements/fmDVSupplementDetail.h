#pragma once

#include "foundation/utThemeSupport.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
namespace db {
class DataSet;
}
namespace ui {
class DBGrid;
class DBLookupCombo;
class DBMemo;
class DBRadioGroup;
class PageControl;
class SpellChecker;
}  // namespace ui

// The editor of one domestic-violence supplement (the offense data module's
// qryDVSupplementsDetail): victim and offender, the general questions, the
// weapons, abuse types, the observations of the victim and the disposition
// with the supplement's charges. View mode until "&Edit"; a new supplement
// opens in edit mode.
class TfrmDVSupplementDetail : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmDVSupplementDetail(QWidget* owner = nullptr);
    ~TfrmDVSupplementDetail() override;

    // Inserts a supplement for the report and edits it. ANewKey receives its
    // key when it was kept, empty when it was discarded or none was made.
    static void Create_AddDVSupplement(const QString& AOffenseNo, QString& ANewKey);
    // Edits the supplement of that key; true when the form was left with OK.
    static bool Create_ViewDVSupplement(const QString& ASupplementKey, bool AIsNew);

    virtual void EnterEditMode();
    // Posts the row; false, after the error, when it stays in edit.
    virtual bool LeaveEditMode();
    virtual void SetPagesEnabled(bool AEnabled);
    virtual void FocusFirstControl();
    virtual int ShowEditor();

    void btnEditClick();
    void btnExitClick();
    void btnCancelClick();
    void btnPrintClick();
    void btnSpellCheckClick();
    void btnAddChargeClick();
    void btnRemoveChargeClick();
    // The context menu's "Clear" on the weapon group it was opened for.
    void mniClearClick();
    // The demographics beside the victim's and offender's names.
    void UpdatePersonDetails();

    QString FOffenseNo;
    ui::DBRadioGroup* FCurrentDBRadioGroup = nullptr;
    bool FIsNew = false;

    ui::PageControl* pcDVSupplement;
    QWidget *tsPersons, *tsGeneralInformation, *tsWeapon, *tsAbuseTypes, *tsObservations,
        *tsDisposition;
    ui::DBLookupCombo *dlcbVictim, *dlcbOffender;
    QLabel *lblVictimAge, *lblVictimSex, *lblVictimRace, *lblVictimPOB, *lblOffenderAge,
        *lblOffenderSex, *lblOffenderRace, *lblOffenderPOB;
    ui::DBRadioGroup* rgVictimOffenderLiveTogether;
    ui::DBRadioGroup* rgFirearm = nullptr;
    ui::DBMemo* memVictimObservations;
    ui::DBGrid* grdDVSuppCharges;
    QWidget* cboAbuseType01;
    QWidget* chkAdvised = nullptr;
    QMenu* pmWeapon;
    QAction* mniClear;
    QPushButton *btnEdit, *btnExit, *btnCancel, *btnPrint, *btnSpellCheck, *btnAddCharge,
        *btnRemoveCharge;
    ui::SpellChecker* SpellChecker;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc and the window's close leave as "E&xit" does.
    void reject() override { btnExitClick(); }

private:
    void CreatePersonsPage();
    void CreateGeneralInformationPage();
    void CreateWeaponPage();
    void CreateAbuseTypesPage();
    void CreateObservationsPage();
    void CreateDispositionPage();
    void FormShow();
    bool Editing() const;
    // Puts the row into edit, or posts it; false after the error.
    bool EditSupplement();
    bool PostSupplement();
    void UpdateChargeButtons();
    void RefreshCharges();

    bool shown_ = false;
};
