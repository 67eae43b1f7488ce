// The weapon editor: the weapon's values and its links to the report's
// persons and charges, and the entry routines the report editor's hooks call.
#include "involvements/fmOff_Weapon.h"

#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatFloat.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Reads the current row of the shared weapon table, so the result changes meaning whenever that
// table's cursor moves.
db::Field& WeaponField(const char* name) {
    return dtmOffense->tblOff_Weapon.FieldByName(QLatin1String(name));
}

// Edit and Insert are the two states with a pending row that still has to be posted or cancelled.
bool Editing(const db::DataSet& dataSet) {
    const db::DataSetState state = dataSet.State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

void ShowError(const Exception& e) {
    core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// An already open list is left as it is, so showing the editor again does not run the procedure
// twice.
void OpenList(TTvMSStoredProc& list) {
    if (list.Active()) return;
    if (!list.Prepared()) list.Prepare();
    list.Open();
}

}  // namespace

// Returns only whether the dialog was confirmed, not which weapon was picked. AddOffenseWeapon
// here is the global hook, not the routine of that name in namespace fmOff_Weapon below.
bool ChooseOffenseWeapon(QWidget* AOwner, const QString& AAddCaption, const QString& AAddMode) {
    TdtmOffense& m = *dtmOffense;
    ui::LookupDialog dialog(AOwner);
    dialog.setWindowTitle(QStringLiteral("Offense Weapons"));
    if (AOwner) dialog.setFont(AOwner->font());
    dialog.SetDataSource(&m.dtsOff_Weapon);
    dialog.SetColumns({{QStringLiteral("CalcWeapon"), QStringLiteral("Weapon")},
                       {QStringLiteral("CalcWeaponFeature"), QStringLiteral("Weapon Feature")}});
    // The offense number is captured by value, so the add button does not read the offense table
    // again when it is pressed.
    const QString offenseNo = m.tblOFFENSE.FieldByName(QStringLiteral("OFFENSENO")).AsString();
    dialog.SetAddButton(AAddCaption,
                        [offenseNo, AAddMode] { AddOffenseWeapon(offenseNo, AAddMode); });
    return dialog.Execute();
}

// Binds the controls straight to the datasets of dtmOffense, which must therefore exist before the
// form is made. No weapon is loaded here: the form shows whatever row is current in tblOff_Weapon.
TfrmOff_Weapon::TfrmOff_Weapon(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOff_Weapon"));
    setWindowTitle(QStringLiteral("Weapons"));
    TdtmOffense& m = *dtmOffense;
    dtsPersons.setObjectName(QStringLiteral("dtsPersons"));
    dtsPersons.SetDataSet(&m.tblOffPerWeaponXref);
    dtsCharges.setObjectName(QStringLiteral("dtsCharges"));
    dtsCharges.SetDataSet(&m.tblOffChargeWeaponXref);

    actEditWeapon = AddNamedAction("actEditWeapon", QStringLiteral("Edit &Weapon Info."),
                                   QKeySequence(Qt::Key_F2));
    actEditPersons =
        AddNamedAction("actEditPersons", QStringLiteral("Edit &Persons"), QKeySequence(Qt::Key_F3));
    actEditCharges =
        AddNamedAction("actEditCharges", QStringLiteral("Edit C&harges"), QKeySequence(Qt::Key_F4));
    actCancelWeapon = AddNamedAction("actCancelWeapon", QStringLiteral("&Cancel Weapon"));
    actExit = AddNamedAction("actExit", QStringLiteral("E&xit"));
    connect(actEditWeapon, &QAction::triggered, this, [this] { actEditWeaponExecute(); });
    connect(actEditPersons, &QAction::triggered, this, [this] { actEditPersonsExecute(); });
    connect(actEditCharges, &QAction::triggered, this, [this] { actEditChargesExecute(); });
    connect(actCancelWeapon, &QAction::triggered, this, [this] { actCancelWeaponExecute(); });
    // Exit goes through close(), so it runs the same questions and saving in FormCloseQuery as
    // closing the window does.
    connect(actExit, &QAction::triggered, this, [this] { close(); });

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mnuMain"));
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    file->addAction(actExit);
    QMenu* edit = menu->addMenu(QStringLiteral("&Edit"));
    edit->addActions({actEditWeapon, actEditPersons, actEditCharges});
    layout->setMenuBar(menu);

    // All seventeen feature combos pass group 45 and the weapon itself passes 44; only the bound
    // field differs between the features.
    const auto choice = [&](QWidget* parent, const char* name, const char* field, int group) {
        return NewChoiceLookup(parent, QLatin1String(name), m.dtsOff_Weapon, QLatin1String(field),
                               m.tblCfgChoices, group);
    };
    const ui::BoundControls bound(m.dtsOff_Weapon);

    gbWeapon = new QGroupBox(QStringLiteral("Weapon Information (F2)"), this);
    gbWeapon->setObjectName(QStringLiteral("gbWeapon"));
    auto* weapon = new QGridLayout(gbWeapon);
    dlcbWeapon = choice(gbWeapon, "dlcbWeapon", "WEAPON", 44);
    dlcbWeaponFeature = choice(gbWeapon, "dlcbWeaponFeature", "WEAPONFEATURE1", 45);
    edtDescription = bound.Edit(gbWeapon, "edtDescription", "WEAPONDESCR", true);
    edtFirearmMake = bound.Edit(gbWeapon, "edtFirearmMake", "FirearmMake", false);
    edtFirearmModel = bound.Edit(gbWeapon, "edtFirearmModel", "FirearmModelNo", false);
    edtFirearmCaliber = bound.Edit(gbWeapon, "edtFirearmCaliber", "FirearmCaliber", false);
    dlcbFirearmType = bound.Lookup(gbWeapon, "dlcbFirearmType", "FirearmType",
                                   &m.tblPropertyFirearmType, "StoreValue", "DisplayValue");
    dlcbFirearmFinish = bound.Lookup(gbWeapon, "dlcbFirearmFinish", "FirearmFinish",
                                     &m.tblPropertyFirearmFinish, "StoreValue", "DisplayValue");
    edtFirearmBarrelLength =
        bound.Edit(gbWeapon, "edtFirearmBarrelLength", "FirearmBarrelLength", false);
    int row = 0;
    // Each entry fills one grid row with up to two caption and control pairs. The last has no
    // right-hand pair, and after the loop row is 5, which is where the additional features box
    // goes.
    for (const auto& [caption, left, rightCaption, right] :
         std::initializer_list<std::tuple<const char*, QWidget*, const char*, QWidget*>>{
             {"Weapon", dlcbWeapon, "Weapon Feature", dlcbWeaponFeature},
             {"Description", edtDescription, "Firearm Make", edtFirearmMake},
             {"Firearm Model", edtFirearmModel, "Firearm Caliber", edtFirearmCaliber},
             {"Firearm Type", dlcbFirearmType, "Firearm Finish", dlcbFirearmFinish},
             {"Firearm Barrel Length (inches)", edtFirearmBarrelLength, nullptr, nullptr}}) {
        weapon->addWidget(new QLabel(QLatin1String(caption), gbWeapon), row, 0);
        weapon->addWidget(left, row, 1);
        if (right) {
            weapon->addWidget(new QLabel(QLatin1String(rightCaption), gbWeapon), row, 2);
            weapon->addWidget(right, row, 3);
        }
        ++row;
    }
    // Being a child of gbWeapon, this box is also disabled whenever the weapon panel is, whatever
    // UpdateAdditionalFeatures has set.
    gbAdditionalFeatures = new QGroupBox(QStringLiteral("Additional Weapon Features"), gbWeapon);
    gbAdditionalFeatures->setObjectName(QStringLiteral("gbAdditionalFeatures"));
    auto* features = new QGridLayout(gbAdditionalFeatures);
    // The array index runs two behind the field number: index 0 is WEAPONFEATURE2 and index 15 is
    // WEAPONFEATURE17. The combos form a 4 by 4 grid, so index 6, WEAPONFEATURE8, lands in row 1,
    // column 2.
    for (int i = 0; i < 16; ++i) {
        const QByteArray name = "dlcbWeaponFeature" + QByteArray::number(i + 2);
        const QByteArray field = "WEAPONFEATURE" + QByteArray::number(i + 2);
        dlcbAdditionalFeatures[i] =
            choice(gbAdditionalFeatures, name.constData(), field.constData(), 45);
        features->addWidget(dlcbAdditionalFeatures[i], i / 4, i % 4);
    }
    weapon->addWidget(gbAdditionalFeatures, row, 0, 1, 4);
    weapon->setColumnStretch(1, 1);
    weapon->setColumnStretch(3, 1);
    layout->addWidget(gbWeapon);
    connect(dlcbWeaponFeature, &ui::DBLookupCombo::Exit, this,
            [this] { UpdateAdditionalFeatures(); });
    // activated fires when the user picks an entry, so the further features react at once instead
    // of waiting for the combo to lose focus.
    connect(dlcbWeaponFeature, &QComboBox::activated, this, [this] { UpdateAdditionalFeatures(); });
    connect(edtFirearmBarrelLength, &QLineEdit::editingFinished, this,
            [this] { edtFirearmBarrelLengthExit(); });

    // Auto-default is off so that pressing Enter in a field does not click one of these buttons.
    const auto button = [this](QWidget* parent, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    // Builds one link panel and hands its parts back through the reference parameters box, view
    // and made. The three button names must come in the order add, edit, delete, since captions
    // are matched to them by index.
    const auto linkPanel = [&](const char* name, const QString& caption, ui::DataSource& source,
                               std::vector<ui::GridColumn> columns, const char* grid,
                               const std::array<const char*, 3>& buttons, QGroupBox*& box,
                               ui::DBGrid*& view, std::array<QPushButton*, 3>& made) {
        box = new QGroupBox(caption, this);
        box->setObjectName(QLatin1String(name));
        auto* panel = new QHBoxLayout(box);
        view = new ui::DBGrid(box);
        view->setObjectName(QLatin1String(grid));
        // Links are changed through the buttons beside the grid, which post them in a transaction,
        // so typing into the grid is off.
        view->SetReadOnly(true);
        view->SetColumns(std::move(columns));
        view->SetDataSource(&source);
        panel->addWidget(view, 1);
        auto* column = new QVBoxLayout;
        const QString captions[] = {QStringLiteral("&Add"), QStringLiteral("&Edit"),
                                    QStringLiteral("&Delete")};
        for (int i = 0; i < 3; ++i) {
            made[i] = button(box, buttons[i], captions[i]);
            column->addWidget(made[i]);
        }
        column->addStretch();
        panel->addLayout(column);
        layout->addWidget(box);
    };
    std::array<QPushButton*, 3> personButtons{}, chargeButtons{};
    linkPanel("gbPersons", QStringLiteral("Related Persons (F3)"), dtsPersons,
              {{QStringLiteral("CalcType"), QStringLiteral("Type")},
               {QStringLiteral("CalcName"), QStringLiteral("Name")}},
              "grdPersons", {"btnAddPerson", "btnEditPerson", "btnDeletePerson"}, gbPersons,
              grdPersons, personButtons);
    linkPanel("gbCharges", QStringLiteral("Related Charges (F4)"), dtsCharges,
              {{QStringLiteral("CalcChargeCode"), QStringLiteral("Charge Code"), 12},
               {QStringLiteral("CalcCharge"), QStringLiteral("Charge"), 14},
               {QStringLiteral("CalcChargeDesc"), QStringLiteral("Description"), 24}},
              "grdCharges", {"btnAddCharge", "btnEditCharge", "btnDeleteCharge"}, gbCharges,
              grdCharges, chargeButtons);
    // The indexes follow the caption order in linkPanel: 0 adds, 1 edits, 2 deletes.
    btnAddPerson = personButtons[0];
    btnEditPerson = personButtons[1];
    btnDeletePerson = personButtons[2];
    btnAddCharge = chargeButtons[0];
    btnEditCharge = chargeButtons[1];
    btnDeleteCharge = chargeButtons[2];
    connect(btnAddPerson, &QPushButton::clicked, this, [this] { btnAddPersonClick(); });
    connect(btnEditPerson, &QPushButton::clicked, this, [this] { btnEditPersonClick(); });
    connect(btnDeletePerson, &QPushButton::clicked, this, [this] { btnDeletePersonClick(); });
    connect(btnAddCharge, &QPushButton::clicked, this, [this] { btnAddChargeClick(); });
    connect(btnEditCharge, &QPushButton::clicked, this, [this] { btnEditChargeClick(); });
    connect(btnDeleteCharge, &QPushButton::clicked, this, [this] { btnDeleteChargeClick(); });

    auto* bottom = new QHBoxLayout;
    // The button is made without a caption because FollowAction ties it to its action, whose text
    // can change, as that of actExit does in UpdateActionStates.
    const auto actionButton = [&](QAction* a, const char* name) {
        QPushButton* b = button(this, name, QString());
        FollowAction(b, a);
        bottom->addWidget(b);
        return b;
    };
    btnErrorsAndWarnings =
        button(this, "btnErrorsAndWarnings", QStringLiteral("Errors and Warnings"));
    // Starts hidden; FormShow hands the button to ValidationEditorShown, and FormClose hands it to
    // ValidationEditorClosed.
    btnErrorsAndWarnings->hide();
    connect(btnErrorsAndWarnings, &QPushButton::clicked, this, [] {
        if (frmValidationRulesMsg) frmValidationRulesMsg->ShowForm(false);
    });
    bottom->addWidget(btnErrorsAndWarnings);
    btnEditWeapon = actionButton(actEditWeapon, "btnEditWeapon");
    btnEditPersons = actionButton(actEditPersons, "btnEditPersons");
    btnEditCharges = actionButton(actEditCharges, "btnEditCharges");
    bottom->addStretch();
    btnCancelWeapon = actionButton(actCancelWeapon, "btnCancelWeapon");
    btnExit = actionButton(actExit, "btnExit");
    layout->addLayout(bottom);
    // Has to come after all panels, actions and buttons are made, because EnablePanels and
    // UpdateActionStates dereference them. With every panel off, an existing weapon can't be
    // changed until an edit action is chosen.
    EnablePanels(false, false, false);
    resize(680, 620);
}

TfrmOff_Weapon::~TfrmOff_Weapon() = default;

// Looks at the weapon row alone; a pending person or charge link does not count as editing here.
bool TfrmOff_Weapon::EditingEnabled() const {
    return Editing(dtmOffense->tblOff_Weapon);
}

// Without a report editor host the answer is no, so a form shown on its own stays read-only for
// existing weapons.
bool TfrmOff_Weapon::CanEdit() {
    return ReportEditorHost() && ReportEditorHost()->CAN_EDIT(false);
}

// Makes sure the weapon row is pending. A row already in Edit or Insert is accepted at once, so a
// newly added weapon is not asked to enter Edit again.
bool TfrmOff_Weapon::EnterEdit() {
    if (EditingEnabled()) return true;
    try {
        dtmOffense->tblOff_Weapon.Edit();
    } catch (const Exception& e) {
        // A row locked elsewhere: its holder is named, and nothing changes.
        ShowError(e);
        return false;
    }
    return true;
}

// Callers switch on one panel at most, so the user works on the weapon, its persons or its
// charges. Disabling a panel neither posts nor cancels what is pending in it.
void TfrmOff_Weapon::EnablePanels(bool AWeapon, bool APersons, bool ACharges) {
    gbWeapon->setEnabled(AWeapon);
    gbPersons->setEnabled(APersons);
    gbCharges->setEnabled(ACharges);
    UpdateActionStates();
}

// The exit caption tells whether closing will save the weapon. Call this after any change of the
// weapon table's state, since nothing here listens for one.
void TfrmOff_Weapon::UpdateActionStates() {
    const bool editing = EditingEnabled();
    actExit->setText(editing ? QStringLiteral("Save && e&xit") : QStringLiteral("E&xit"));
    actCancelWeapon->setEnabled(editing);
    btnCancelWeapon->setEnabled(editing);
}

// Tests the field and not the combo's text, so the further features open only once the first one
// has reached the record. Values already in them are not cleared when the first becomes empty.
void TfrmOff_Weapon::UpdateAdditionalFeatures() {
    gbAdditionalFeatures->setEnabled(!WeaponField("WEAPONFEATURE1").IsNull());
}

void TfrmOff_Weapon::edtFirearmBarrelLengthExit() {
    if (!EditingEnabled()) return;
    // What was typed is in the field first; the mark goes on what it holds.
    edtFirearmBarrelLength->UpdateRecord();
    // Existing inch marks are removed before the number is read, so running this twice gives the
    // same text: 5.5 becomes 5.5", and 5.5" loses its mark and gets it back. Text that is not a
    // number stays as it was typed.
    QString length = WeaponField("FirearmBarrelLength").AsString();
    length.remove(u'"');
    double value = 0;
    // Read with the program's US settings, never the machine's locale.
    if (!TryStrToFloat(length, value) || !EnterEdit()) return;
    // The typed text is stored, not the parsed value, so 5.50 keeps its trailing zero.
    WeaponField("FirearmBarrelLength").SetAsString(length + u'"');
}

// ---------------------------------------------------------------------------
// Showing.

void TfrmOff_Weapon::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // A spontaneous show event comes from the window system, for example on restoring a minimized
    // window. Running FormShow then would shrink the form and reopen the link lists again.
    if (!event->spontaneous()) FormShow();
}

// Panels are hidden here and not in the constructor because bShowPersons and bShowCharges are set
// by the caller after the form is made.
void TfrmOff_Weapon::FormShow() {
    TdtmOffense& m = *dtmOffense;
    UpdateAdditionalFeatures();
    // The form loses the hidden panel's height plus one layout gap. With a panel of 150 and
    // spacing of 6, a height of 620 becomes 464.
    const int shrink = layout()->spacing();
    if (!bShowCharges) {
        gbCharges->hide();
        btnEditCharges->hide();
        actEditCharges->setVisible(false);
        resize(width(), height() - gbCharges->height() - shrink);
    }
    if (!bShowPersons) {
        // The charges panel, when shown, takes the persons panel's place.
        gbPersons->hide();
        btnEditPersons->hide();
        actEditPersons->setVisible(false);
        resize(width(), height() - gbPersons->height() - shrink);
    }
    // A weapon being added is already in Insert, so its panel opens at once without passing
    // through actEditWeaponExecute.
    if (m.tblOff_Weapon.State() == db::DataSetState::Insert) {
        EnablePanels(true, false, false);
        dlcbWeapon->setFocus();
    }
    // The link queries are shared between uses of the form, so they are reopened for this weapon's
    // key; otherwise they would still hold the links of the weapon shown before. The add buttons
    // write the same key to WEAPONID.
    ReopenDataSetsWithParams({&m.tblOffPerWeaponXref, &m.tblOffChargeWeaponXref},
                             QStringLiteral("Weapon"), WeaponField("UNIQUEKEY").AsString());
    OpenList(m.tblPropertyFirearmType);
    OpenList(m.tblPropertyFirearmFinish);
    ValidationEditorShown(this, btnErrorsAndWarnings);
    UpdateActionStates();
}

// ---------------------------------------------------------------------------
// The edit actions.

void TfrmOff_Weapon::actEditWeaponExecute() {
    // Permission is checked first, so a user who may not edit never puts the weapon row into Edit.
    if (!CanEdit() || !EnterEdit()) return;
    EnablePanels(true, false, false);
    dlcbWeapon->setFocus();
}

// The weapon row is not put into Edit, since links are posted on their own. If it was already
// pending it stays so, and is saved or checked when the form closes.
void TfrmOff_Weapon::actEditPersonsExecute() {
    if (!CanEdit()) return;
    EnablePanels(false, true, false);
    btnAddPerson->setFocus();
}

void TfrmOff_Weapon::actEditChargesExecute() {
    if (!CanEdit()) return;
    EnablePanels(false, false, true);
    btnAddCharge->setFocus();
}

// Leaves the chosen person as the current row of tblOFF_PER, which is where ChooseLink picks up
// the key. The result says only whether the dialog was confirmed.
bool TfrmOff_Weapon::ChoosePerson() {
    TdtmOffense& m = *dtmOffense;
    ui::LookupDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Offense Persons"));
    dialog.setFont(font());
    dialog.SetDataSource(&m.dtsOFF_PER);
    dialog.SetColumns({{QStringLiteral("CODE"), QStringLiteral("Type")},
                       {QStringLiteral("CalcLName"), QStringLiteral("Last Name")},
                       {QStringLiteral("CalcFName"), QStringLiteral("First Name")},
                       {QStringLiteral("CalcMName"), QStringLiteral("Middle Name")},
                       {QStringLiteral("CalcTitle"), QStringLiteral("Title")}});
    // Adding a person takes the report's UniqueKey, while adding a charge or a weapon takes its
    // OFFENSENO; the two can't be swapped.
    const QString reportKey = m.tblOFFENSE.FieldByName(QStringLiteral("UniqueKey")).AsString();
    dialog.SetAddButton(QStringLiteral("&Add Person"),
                        [reportKey] { AddOffensePerson(reportKey, QStringLiteral("W")); });
    return dialog.Execute();
}

// Works like ChoosePerson, with the chosen charge left as the current row of tblOFF_AFSS.
bool TfrmOff_Weapon::ChooseCharge() {
    TdtmOffense& m = *dtmOffense;
    ui::LookupDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Offense Charges"));
    dialog.setFont(font());
    dialog.SetDataSource(&m.dtsOFF_AFSS);
    dialog.SetColumns({{QStringLiteral("FSN"), QStringLiteral("Charge #")},
                       {QStringLiteral("FCICCODEV"), QStringLiteral("Charge")},
                       {QStringLiteral("FSDESC"), QStringLiteral("Description")}});
    const QString offenseNo = m.tblOFFENSE.FieldByName(QStringLiteral("OFFENSENO")).AsString();
    dialog.SetAddButton(QStringLiteral("&Add Charge"),
                        [offenseNo] { ShowChargeDetail(QStringLiteral("NEW"), offenseNo, false); });
    return dialog.Execute();
}

// Completes a link that the caller has already put into Insert or Edit. Each way out either posts
// the row or cancels it, so no link is left pending unless an exception escapes.
void TfrmOff_Weapon::ChooseLink(db::Query& ALinks, bool APerson) {
    TdtmOffense& m = *dtmOffense;
    if (!(APerson ? ChoosePerson() : ChooseCharge())) {
        // Drops the row appended by an add button, or ends the edit begun by EditLink with the old
        // link intact.
        ALinks.Cancel();
        return;
    }
    const db::DataSet& chosen = APerson ? m.tblOFF_PER : m.tblOFF_AFSS;
    ALinks.FieldByName(QStringLiteral("LINK"))
        .SetAsString(chosen.FieldByName(QStringLiteral("UniqueKey")).AsString());
    // Only the link is posted here, not the weapon. For a weapon still being added, its links are
    // thus stored before it is, which is why actCancelWeaponExecute has to delete them.
    try {
        PostInTransaction(m.dbOffense, {ALinks});
    } catch (const Exception& e) {
        ShowError(e);
        ALinks.Cancel();
        return;
    }
    // The key is taken before Refresh, which may leave the cursor on another row; Locate then
    // returns to the link just saved.
    const QString key = ALinks.FieldByName(QStringLiteral("UNIQUEKEY")).AsString();
    ALinks.Refresh();
    ALinks.Locate(QStringLiteral("UNIQUEKEY"), key);
}

// Fills in everything but LINK before the person list opens; ChooseLink adds LINK from the chosen
// row. The weapon's key and offense number come from its current row, which may still be unsaved.
void TfrmOff_Weapon::btnAddPersonClick() {
    db::Query& links = dtmOffense->tblOffPerWeaponXref;
    links.Append();
    links.FieldByName(QStringLiteral("LINKTYPE")).SetAsString(QStringLiteral("P"));
    links.FieldByName(QStringLiteral("WEAPONID")).SetAsString(WeaponField("UNIQUEKEY").AsString());
    links.FieldByName(QStringLiteral("OFFENSENO")).SetAsString(WeaponField("OFFENSENO").AsString());
    ChooseLink(links, true);
}

// Same steps as for a person, but with link type C and the charge links table.
void TfrmOff_Weapon::btnAddChargeClick() {
    db::Query& links = dtmOffense->tblOffChargeWeaponXref;
    links.Append();
    links.FieldByName(QStringLiteral("LINKTYPE")).SetAsString(QStringLiteral("C"));
    links.FieldByName(QStringLiteral("WEAPONID")).SetAsString(WeaponField("UNIQUEKEY").AsString());
    links.FieldByName(QStringLiteral("OFFENSENO")).SetAsString(WeaponField("OFFENSENO").AsString());
    ChooseLink(links, false);
}

void TfrmOff_Weapon::btnEditPersonClick() {
    EditLink(dtmOffense->tblOffPerWeaponXref, true);
}

void TfrmOff_Weapon::btnEditChargeClick() {
    EditLink(dtmOffense->tblOffChargeWeaponXref, false);
}

// Replaces only the person or charge the link points to; its type, weapon and offense number stay.
// If Edit fails nothing is pending, so there is nothing to cancel.
void TfrmOff_Weapon::EditLink(db::Query& ALinks, bool APerson) {
    if (ALinks.IsEmpty()) return;
    try {
        ALinks.Edit();
    } catch (const Exception& e) {
        ShowError(e);
        return;
    }
    ChooseLink(ALinks, APerson);
}

void TfrmOff_Weapon::DeleteLink(db::Query& ALinks) {
    if (ALinks.IsEmpty()) {
        core::MessageDlg(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    if (core::MessageDlg(QStringLiteral("Are you sure you want to delete this record?"),
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // The delete is wrapped as a step so that it runs inside the transaction and not before it.
    // After a failure the message is shown and the form stays open.
    try {
        PostInTransaction(dtmOffense->dbOffense,
                          {TTransactionStep([&ALinks] { ALinks.Delete(); })});
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void TfrmOff_Weapon::btnDeletePersonClick() {
    DeleteLink(dtmOffense->tblOffPerWeaponXref);
}

void TfrmOff_Weapon::btnDeleteChargeClick() {
    DeleteLink(dtmOffense->tblOffChargeWeaponXref);
}

// ---------------------------------------------------------------------------
// Cancelling and closing.

void TfrmOff_Weapon::actCancelWeaponExecute() {
    TdtmOffense& m = *dtmOffense;
    db::Query& weapon = m.tblOff_Weapon;
    // Works only on a pending weapon row, the same condition under which UpdateActionStates
    // enables the action.
    if (!EditingEnabled()) return;
    db::Query* const lists[] = {&m.tblOffPerWeaponXref, &m.tblOffChargeWeaponXref};
    if (weapon.State() == db::DataSetState::Insert) {
        // Stored links would be left pointing at a weapon that was never saved, so they must go
        // first. With no links the question is skipped and the new row is simply cancelled.
        const bool linked = !m.tblOffPerWeaponXref.IsEmpty() || !m.tblOffChargeWeaponXref.IsEmpty();
        if (linked) {
            if (core::MessageDlg(QStringLiteral("All related Persons and/or charges will be "
                                                "removed.  Continue to cancel changes?"),
                                 core::MsgDlgType::Confirmation,
                                 {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) !=
                core::ModalResult::Yes)
                return;
            // A half-edited link is cancelled before the deletion, so that the loop below starts
            // from rows in browse state.
            for (db::Query* links : lists)
                if (Editing(*links)) links->Cancel();
            // The links posted while the weapon was added go one by one,
            // all in one transaction or none.
            const auto deleteAll = [](db::Query& links) {
                // Each Delete removes the current row and the loop ends when none remain, so three
                // links take three deletes. A failing Delete leaves the loop by its exception,
                // which the catch below handles.
                links.First();
                while (!links.IsEmpty())
                    links.Delete();
            };
            try {
                PostInTransaction(m.dbOffense,
                                  {TTransactionStep([&] { deleteAll(m.tblOffChargeWeaponXref); }),
                                   TTransactionStep([&] { deleteAll(m.tblOffPerWeaponXref); })});
            } catch (const Exception& e) {
                ShowError(e);
                // The lists show again what is stored.
                for (db::Query* links : lists)
                    links->Refresh();
                // The new weapon stays in Insert and the form stays open, so the user can cancel
                // again or save it with its links.
                return;
            }
        }
    } else {
        // An existing weapon: its pending edits go, and the form closes.
        for (db::Query* links : lists)
            if (Editing(*links)) links->Cancel();
    }
    // Must come before close(): FormCloseQuery would otherwise find the row pending and save the
    // weapon being cancelled.
    weapon.Cancel();
    close();
}

// Both the exit action and the window's close button end up here. FormClose runs only after
// FormCloseQuery has agreed, so a refused close leaves the form working as before.
void TfrmOff_Weapon::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TfrmOff_Weapon::FormCloseQuery() {
    TdtmOffense& m = *dtmOffense;
    RestoreLookupFilter();
    // Steps are only collected at first; nothing is stored until every question is answered and
    // the weapon has passed its check.
    std::vector<TTransactionStep> steps;
    // A link being edited: saved with the weapon, dropped, or the form stays.
    const struct {
        db::Query& links;
        const char* question;
    } pending[] = {{m.tblOffChargeWeaponXref, "Save changes to Related Charges?"},
                   {m.tblOffPerWeaponXref, "Save changes to Related Persons?"}};
    for (const auto& p : pending) {
        if (!Editing(p.links)) continue;
        const core::ModalResult answer =
            core::MessageDlg(QLatin1String(p.question), core::MsgDlgType::Confirmation,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No, core::MsgDlgBtn::Cancel});
        // Yes queues the link for the transaction below, No discards the link alone, and Cancel or
        // closing the question keeps the form open.
        if (answer == core::ModalResult::Yes)
            steps.emplace_back(p.links);
        else if (answer == core::ModalResult::No)
            p.links.Cancel();
        else
            return false;
        break;
    }
    if (EditingEnabled()) {
        // The weapon row can be pending while the persons or charges panel is the active one, so
        // the weapon panel is switched on before the focus moves to the missing value.
        if (WeaponField("WEAPON").IsNull()) {
            core::MessageDlg(QStringLiteral("Please choose a weapon before saving."),
                             core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
            EnablePanels(true, false, false);
            dlcbWeapon->setFocus();
            return false;
        }
        // The weapon joins a link queued above, so both are posted by the same PostInTransaction
        // call.
        steps.emplace_back(m.tblOff_Weapon);
    }
    // With nothing to store, the transaction and the refresh of the weapon list are skipped.
    if (steps.empty()) return true;
    // Read before posting and refreshing, while the cursor is surely on this weapon; Locate below
    // uses it to return to the same row.
    const QString key = WeaponField("UNIQUEKEY").AsString();
    try {
        PostInTransaction(m.dbOffense, steps);
    } catch (const Exception& e) {
        // Everything stays pending: the user may try again or cancel.
        ShowError(e);
        return false;
    }
    m.tblOff_Weapon.Refresh();
    m.tblOff_Weapon.Locate(QStringLiteral("UNIQUEKEY"), key);
    return true;
}

void TfrmOff_Weapon::FormClose() {
    RestoreLookupFilter();
    ValidationEditorClosed(btnErrorsAndWarnings);
}

// ---------------------------------------------------------------------------
// The entry routines.

namespace fmOff_Weapon {

// Appends a weapon row and lets the modal editor fill it. Saving happens in the editor's
// FormCloseQuery, not here. No result is returned, so the caller can't tell from the call whether
// a weapon was stored.
void AddOffenseWeapon(const QString& OffenseNo, const QString& Mode) {
    TdtmOffense& m = *dtmOffense;
    db::Query& weapons = m.tblOff_Weapon;
    // The new weapon comes last.
    int priority = 1;
    // Takes the last row's PRIORITY plus one, so a last value of 3 gives 4. A closed or empty
    // table, or an empty PRIORITY, gives 1. The number is the highest only while the rows are
    // sorted by PRIORITY.
    if (weapons.Active() && !weapons.IsEmpty()) {
        weapons.Last();
        const db::Field& last = weapons.FieldByName(QStringLiteral("PRIORITY"));
        if (!last.IsNull()) priority = last.AsInteger() + 1;
    }
    TfrmOff_Weapon form;
    // Append comes before ShowModal because FormShow looks for the Insert state to open the weapon
    // panel, and reads the new row's key for the link lists.
    weapons.Append();
    WeaponField("PRIORITY").SetAsInteger(priority);
    WeaponField("OFFENSENO").SetAsString(OffenseNo);
    // Mode P hides the persons panel and C the charges panel; with other values both stay. The
    // flags must be set before ShowModal, since FormShow reads them.
    if (Mode == u"P") form.bShowPersons = false;
    if (Mode == u"C") form.bShowCharges = false;
    ui::ShowModal(form);
    // A form closed without its own close leaves no row half-added.
    if (weapons.State() == db::DataSetState::Insert) weapons.Cancel();
}

// Shows the weapon that is current in tblOff_Weapon; no key is passed, so the caller has to place
// the cursor first.
void ViewOffenseWeapon() {
    TfrmOff_Weapon form;
    ui::ShowModal(form);
}

// The leading :: names the report editor's hooks, while the plain names inside the lambdas are
// this namespace's routines. Dropping the :: would refer to the functions, which have no Install.
void InstallWeaponEditor() {
    ::AddOffenseWeapon.Install(
        [](const QString& offenseNo, const QString& mode) { AddOffenseWeapon(offenseNo, mode); });
    ::ViewOffenseWeapon.Install([] { ViewOffenseWeapon(); });
}

}  // namespace fmOff_Weapon
