#pragma once

#include "foundation/utThemeSupport.h"
#include "involvements/OffensePersonInterfaces.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QGroupBox;
class TTvEditFlag;
struct PersonListReads;
namespace db {
class DataSet;
}
namespace ui {
class DataSource;
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBLookupBox;
class DBLookupCombo;
class DBMemo;
class DBGrid;
class DBDateTimeEdit;
class SpellChecker;
}  // namespace ui

// The pages a user has opened for editing, in the editor's order.
enum TPersonEditMode {
    emInvolvement,
    emAdditionalInfo,
    emStatement,
    emDetails,
    emAdditionalPersonInfo,
    emRelatedPersons,
    emRelatedCharges
};
using TPersonEditModes = std::set<TPersonEditMode>;

// The modal editor of one report person: the current row of the offense data
// module's tblOFF_PER.
class TfrmOff_Person : public TOrvThemeForm, public IOffensePersonView {
    Q_OBJECT

public:
    explicit TfrmOff_Person(QWidget* owner = nullptr);
    ~TfrmOff_Person() override;

    void setVisible(bool visible) override;

    // IOffensePersonView
    std::shared_ptr<IOffensePersonPresenter> GetPresenter() const override { return FPresenter; }
    void SetPresenter(std::shared_ptr<IOffensePersonPresenter> Presenter) override;
    bool GetUpdateFromMNIVisible() const override;
    QString GetMNINo() const override;
    QString GetPersonKey() const override;
    QString UserName() const override { return FUserName; }
    void SetUpdateFromMNIVisible(bool Value) override;

    // Forwards to the presenter; false without one (a laptop).
    bool AddFromMNI(const QString& OffenseKey);

    // A page's controls are made when it first shows; code that needs them
    // before makes them here. Once per page.
    void EnsurePage(QWidget* page);

    bool EditingEnabled() const;
    // The report editor's guard; false after its own refusal message.
    bool CanEdit();
    const TPersonEditModes& EditMode() const { return FEditMode; }
    void SetEditMode(const TPersonEditModes& Value);

    // The detail controls on the display columns (masks for juveniles the
    // user may not see) or, Real, on the stored ones.
    void BindDetailFields(bool Real);
    void UpdatePersonTypeLayout();

    // The actions, each asking CanEdit first.
    void actEditInvolvementExecute();
    void actEditMNIExecute();
    void actEditStatementExecute();
    void actCancelChangesExecute();
    void actEditMNIUpdate();
    void actSpellCheckExecute();
    void actEditAdditionalInfoExecute();
    void actEditVictimInfoExecute();
    void btnAdditionalInjuryClick();
    // The ages of the person row: by its DOB, else the age typed.
    static void CalcPersonAges();

    // The person's weapon links, chosen from the report's weapons.
    void btnAddWeaponClick();
    void btnEditWeaponClick();
    void btnDeleteWeaponClick();
    void UpdateActionStates();

    // The relationship and related-charge lists of the information page: one
    // list edits at a time, row by row.
    void actEditRelatedPersonsExecute();
    void actEditRelatedChargesExecute();
    void btnAddRelatedPersonClick();
    void btnEditRelatedPersonClick();
    void btnDeleteRelatedPersonClick();
    void btnSaveRelatedPersonClick();
    void btnCancelRelatedPersonClick();
    void MoveRelatedPerson(bool Up);
    void btnAddRelatedChargeClick();
    void btnEditRelatedChargeClick();
    void btnDeleteRelatedChargeClick();
    void btnSaveRelatedChargeClick();
    void btnCancelRelatedChargeClick();
    void MoveRelatedCharge(bool Up);
    // The offender lookup's "&Add Offender": a suspect through a nested editor.
    void btnAddOffenderClick();

    // The guard over linked arrest reports; true when the edit may go on.
    bool CheckLinkedArrestReports();
    bool CheckLinkedArrestReportRights(const QStringList& Linked, const QStringList& Approved);
    bool FlagLinkedArrestReports(const QStringList& Linked);
    // One flag per linked arrest report while the person is edited.
    std::vector<std::unique_ptr<TTvEditFlag>> ArrestEditFlagList;

    bool bShowPersonInfoTab = true;
    QString OldPersonType;
    bool HaveShownLinkedArrestReportsWarning = false;
    bool UpdateLinkedArrestReportsOnPost = false;

    QTabWidget* pcPerson;
    QWidget *tsPerson, *tsVictimInfo, *tsAdditionalInfo, *tsStatement, *tsLinkedReports;
    QGroupBox *gbInvolvement, *gbDetails, *gbWeapons = nullptr;
    ui::DBLookupCombo *dlcbPersonType, *dlcbResidence, *dlcbExtentOfInjury, *dlcbRace, *dlcbSex,
        *dlcbEthnicity;
    ui::DBEdit *edtLName, *edtFName, *edtMName, *edtTitle, *edtAge, *edtAgeOnDate, *edtSSN, *edtOCA,
        *edtIDNo, *edtIDState, *edtIDType, *edtHeight, *edtWeight, *edtPhone;
    ui::DBDateTimeEdit* dtpDOB;
    QLabel* lblUnknown;
    // Made with their pages (EnsurePage): the statement, linked reports,
    // weapons, victim information and link lists.
    ui::DBMemo* memStatement = nullptr;
    ui::DBGrid *grdLinkedReports = nullptr, *grdWeapons = nullptr;
    QPushButton *btnAddWeapon = nullptr, *btnEditWeapon = nullptr, *btnDeleteWeapon = nullptr;
    QPushButton *btnEditInvolvement, *btnEditMNI, *btnUpdateFromMNI, *btnCancel, *btnExit,
        *btnErrorsAndWarnings;
    QAction *actExit, *actCancelChanges, *actEditInvolvement, *actEditMNI, *actUpdateFromMNI,
        *actEditStatement, *actSpellCheck, *actEditAdditionalInfo, *actEditVictimInfo,
        *actHelpContents, *actAbout;
    QAction *actEditRelatedPersons, *actEditRelatedCharges;
    QGroupBox *gbRelatedPersons = nullptr, *gbRelatedCharges = nullptr;
    ui::DBGrid *grdRelatedPersons = nullptr, *grdRelatedCharges = nullptr;
    // The sentence: victim, "is", relationship, "of / to", offender.
    QLabel *lblVictimName = nullptr, *lblOffenderName = nullptr;
    ui::DBLookupBox *dlbVictim = nullptr, *dlbOffender = nullptr, *dlbCharge = nullptr;
    ui::DBLookupCombo* dlcbRelationship = nullptr;
    QPushButton *btnAddRelatedPerson = nullptr, *btnEditRelatedPerson = nullptr,
                *btnDeleteRelatedPerson = nullptr, *btnSaveRelatedPerson = nullptr,
                *btnCancelRelatedPerson = nullptr, *btnRelatedPersonUp = nullptr,
                *btnRelatedPersonDown = nullptr;
    QPushButton *btnAddRelatedCharge = nullptr, *btnEditRelatedCharge = nullptr,
                *btnDeleteRelatedCharge = nullptr, *btnSaveRelatedCharge = nullptr,
                *btnCancelRelatedCharge = nullptr, *btnRelatedChargeUp = nullptr,
                *btnRelatedChargeDown = nullptr;
    QMenuBar* MainMenu;
    QMenu *mnuFile, *mnuEdit, *mnuHelp;
    // The involvement panel's victim and offender sides.
    QGroupBox *gbVictim, *gbOffender;
    ui::DBCheckBox *chkRapeExam, *chkRapeTreated, *chkOffenderKnown;
    QPushButton* btnAdditionalInjury;
    // The information page: the victim information above the relationship and
    // related-charge lists.
    QGroupBox* pnlVictimInfo = nullptr;
    ui::DBLookupCombo *dlcbVictimType = nullptr, *dlcbLawEnforceActivity = nullptr,
                      *dlcbLawEnforcementAssignment = nullptr, *dlcbLeoOnDutyAgency = nullptr;
    QLabel *lblLawEnforceActivity = nullptr, *lblLawEnforcementAssignment = nullptr,
           *lblLeoOnDutyAgency = nullptr;
    // The detail panels: identity, then birthplace, phone, address and occupation.
    QWidget *pnlDetails, *pnlDetails2;
    ui::DBLookupCombo *dlcbHair, *dlcbEyes, *dlcbState, *dlcbCounty, *dlcbOccuState,
        *dlcbOccuCounty;
    ui::DBEdit* edtOccuPhone;
    std::array<QLabel*, 4> lblGeoAreas{}, lblOccuGeoAreas{};
    ui::DBCheckBox* chkGeneralAppearance01 = nullptr;
    // Underlines the statement while it is edited; its files are the user's.
    ui::SpellChecker* SpellChecker = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    // A box of the person row over the shared choices of one group.
    static ui::DBLookupCombo* ChoiceLookup(QWidget* parent, const char* name, const char* field,
                                           int group);
    // The person page's controls beyond the first ones, the menus, and their
    // handlers.
    void CreatePages();
    void CreateMenus();
    // The other pages' controls, made by EnsurePage.
    void CreateVictimInfoPage();
    void CreateAdditionalInfoPage();
    void CreateStatementPage();
    void CreateLinkedReportsPage();
    // The additional information's descriptors above its weapons.
    void CreateDescriptors();
    // What the person type shows on the pages beyond the lists.
    void ShowPersonTypeControls(const QString& code);
    void UpdateLawEnforcementFields();
    void ShowGeoAreaLabels();
    // Enabling, captions and visibility of the pages' own actions and panels.
    void UpdatePageStates();
    void SetAgeEditable(bool editable);
    // The value typed into a phone box, formatted.
    void PhoneExit(ui::DBEdit* edit, const char* field);
    // The showing's data, captions and pages.
    void FormShow();
    // The first showing's size: what the form shows, within the screen.
    void SizeToScreen();
    // False keeps the form open.
    bool FormCloseQuery();
    void FormClose();
    // The person row with the linked arrest reports' update, all or nothing.
    void PostPerson();
    // The lists beside the person the pending save writes rows of.
    PersonListReads ListsTheSaveWrites() const;
    bool IsLinkedPerson() const;
    // Puts the person row into edit; false after the lock error.
    bool EnterEdit();
    bool MayViewPerson() const;
    // The weapon dialog over the report's weapons; true on a choice.
    bool ChooseWeapon();
    // Posts the weapon link being chosen, or cancels it after the error.
    void PostWeaponLink();
    void dtpDOBExit();
    void CreateLinkListActions();
    void CreateLinkLists();
    // What the person type decides of the lists: sides, captions, order and
    // the persons the lookup offers.
    void ShowLinkListLayout(const QString& code);
    // The list captions and sides for the person type of the last layout.
    void ShowLinkListCaptions();
    // The relationship list's caption for that type.
    QString RelatedPersonsTitle() const;
    // Every button of both lists off, save and cancel included.
    void DisableLinkListButtons();
    void SetRelatedPersonsEditing(bool editing);
    void SetRelatedChargesEditing(bool editing);
    // The closing questions over list rows being edited: No cancels a row,
    // Yes keeps it for the closing save; false when Cancel keeps the form open.
    bool AskPendingLinks();
    // Every list row being edited, for the save before a nested add.
    void TakePendingLinks();

    QString FUserName;
    TPersonEditModes FEditMode;
    std::shared_ptr<IOffensePersonPresenter> FPresenter;
    // What the presenter holds; kept alive with the form.
    std::shared_ptr<void> collaborators_;
    bool updateFromMNIVisible_ = false;
    // A confirmed type change: the rows go with the person's closing save.
    bool removeRelationships_ = false;
    bool removeRelatedCharges_ = false;
    // Link rows posted after such a change, which its removal spares.
    QStringList keptLinks_;
    // List rows that go with the closing save.
    std::vector<db::DataSet*> pendingLinks_;
    // The report persons the relationship lookups offer.
    ui::DataSource* dsPerLookup_ = nullptr;
    // What the person type decided for the pages made later: the victim
    // panel shown, and the type the lists are laid out for.
    bool victimPanel_ = false;
    QString linkListCode_;

    friend std::unique_ptr<TfrmOff_Person> CreatePersonForm();
};

// The unit's entry routines, which main.cpp installs in the report editor's
// person hooks.
std::unique_ptr<TfrmOff_Person> CreatePersonForm();
namespace fmOff_Person {
void AddOffensePerson(const QString& OffenseKey, const QString& AddMode);
void ViewOffensePerson();
void InstallPersonEditor();
}  // namespace fmOff_Person
