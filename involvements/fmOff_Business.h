#pragma once

#include "foundation/utThemeSupport.h"
#include "involvements/OffenseBusinessInterfaces.h"

#include <QString>
#include <memory>
#include <set>

class QAction;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QWidget;
namespace ui {
class DBEdit;
class DBGrid;
class DBLookupBox;
class DBLookupCombo;
}  // namespace ui

// The areas a user has opened for editing.
enum class TBusinessEditMode { emInvolvement, emDetails, emVictimInfo };
using TBusinessEditModes = std::set<TBusinessEditMode>;

// The modal editor of one business of a report (the current row of the
// offense data module's tblOff_Business) and, for a victim business, of its
// related charges.
class TfrmOff_Business : public TOrvThemeForm, public IOffenseBusinessView {
    Q_OBJECT

public:
    // The business type "Victim".
    static constexpr int VictimBusinessType = 49006;

    explicit TfrmOff_Business(QWidget* owner = nullptr);
    ~TfrmOff_Business() override;

    // IOffenseBusinessView: the current business of tblOff_Business.
    std::shared_ptr<IOffenseBusinessPresenter> GetPresenter() const override { return FPresenter; }
    QString GetMBINo() const override;
    QString GetUniqueKey() const override;
    void SetPresenter(std::shared_ptr<IOffenseBusinessPresenter> Presenter) override;

    const TBusinessEditModes& EditMode() const { return FEditMode; }
    void SetEditMode(const TBusinessEditModes& AValue);
    // The business row is in edit or insert state.
    bool EditingEnabled() const;
    // The report editor's guard; false after its own refusal message.
    bool CanEdit();
    // The report's business as it reached the editor: linked to the MBI on a
    // desktop, where its details belong to the index.
    bool IsLinkedToMBI() const;

    // Adds the business to the report of that key from the MBI (or unlinked on
    // a laptop) into a new row; false when nothing was added.
    bool AddBusiness(const QString& AOffenseReportFKey);

    void actEditInvolvementExecute();
    void actEditViewMBIExecute();
    void actEditVictimInfoExecute();
    void actUpdateFromMBIExecute();
    void actCancelChangesExecute();
    // A new business's charges go with it, in one transaction; false after
    // the error, with the business still pending.
    bool CancelNewBusiness();

    // The related charges.
    void btnAddChargeClick();
    void btnEditChargeClick();
    void btnDeleteChargeClick();
    void btnSaveChargeClick();
    void btnCancelChargeClick();
    void MoveCharge(bool AUp);

    // The victim page follows the business type chosen.
    void UpdateVictimPage();
    void UpdateControls();

    QString UserName;
    int OldBusinessType = 0;

    QMenuBar* MainMenu;
    QTabWidget* pcBusiness;
    QWidget *tsBusiness, *tsVictimInformation, *pnlRelatedCharges;
    QGroupBox *gbInvolvement, *gbDetails, *gbVictimInformation;
    ui::DBLookupCombo *dlcbBusinessType, *dlcbVictimType, *dlcbState, *dlcbCounty;
    ui::DBEdit *edtMBINo, *edtBusiness, *edtContact, *edtPhone, *edtStreetNum, *edtStreetDir,
        *edtStreet, *edtAptLot, *edtCity, *edtZip, *edtGeoArea, *edtGeoSub1, *edtGeoSub2,
        *edtGeoSub3, *edtLatitude, *edtLongitude;
    QLabel *lblGeoArea, *lblGeoSub1, *lblGeoSub2, *lblGeoSub3;
    ui::DBLookupBox* dlbCharge;
    ui::DBGrid* grdRelatedCharges;
    QPushButton *btnAddCharge, *btnEditCharge, *btnDeleteCharge, *btnSaveCharge, *btnCancelCharge,
        *btnChargeUp, *btnChargeDown;
    QPushButton *btnEditInvolvement, *btnEditViewMBI, *btnUpdateFromMBI, *btnEditVictimInfo,
        *btnErrorsAndWarnings, *btnExit, *btnCancelChanges;
    QAction *actExit, *actCancelChanges, *actEditInvolvement, *actEditViewMBI, *actEditVictimInfo,
        *actUpdateFromMBI, *actHelpContents, *actAbout;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    void FormShow();
    // False keeps the form open.
    bool FormCloseQuery();
    void FormClose();
    // Puts the business row into edit; false after the lock error.
    bool EnterEdit();
    void SetChargeEditing(bool AEditing);
    void ShowGeoAreaCaptions();
    bool HasVictimData() const;

    TBusinessEditModes FEditMode;
    std::shared_ptr<IOffenseBusinessPresenter> FPresenter;
};

// The business editor's unit: the routines the report editor's hooks call.
namespace fmOff_Business {

// The form, made for one use and wired to its presenters.
std::unique_ptr<TfrmOff_Business> CreateOffenseBusinessForm();
// Adds a business to the report of that key and edits it.
void AddOffenseBusiness(const QString& AOffenseReportFKey);
// Edits the report's current business.
void ViewOffenseBusiness();
// Installs the editor in the report editor's business hooks.
void InstallBusinessEditor();

}  // namespace fmOff_Business
