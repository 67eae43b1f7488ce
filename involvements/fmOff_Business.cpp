// The business editor: a report business taken from the master business
// index (or unlinked on a laptop), its victim data and related charges, and
// the entry routines the report editor's hooks call.
#include "involvements/fmOff_Business.h"

#include "foundation/dmCounties.h"
#include "foundation/dmMastCfg.h"
#include "foundation/fmAbout.h"
#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "involvements/TOffenseBusinessPresenter.h"
#include "involvements/dmMNI.h"
#include "involvements/utMNILink.h"
#include "involvements/utRelatedLists.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupBox.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Help.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Passed to each MasterBusinessIndexLink call in this form as the name of the calling program.
const QString ProgramName = QStringLiteral("Offense Report");

// Looks the field up on the row tblOff_Business stands on at the moment of the call. The form
// holds no copy of the business, so code that refreshes the table must locate the row again before
// using this.
db::Field& BusinessField(const char* name) {
    return dtmOffense->tblOff_Business.FieldByName(QLatin1String(name));
}

// Trimmed, so a value of blanks counts as empty in tests such as the one in IsLinkedToMBI.
// GetMBINo and GetUniqueKey return their text untrimmed.
QString BusinessText(const char* name) {
    return BusinessField(name).AsString().trimmed();
}

// Edit and Insert count alike here. Code that must treat a new row differently, such as
// actCancelChangesExecute, compares the state with Insert itself.
bool Editing(const db::DataSet& dataSet) {
    const db::DataSetState state = dataSet.State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

void ShowError(const QString& message) {
    core::MessageDlg(message, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// Every row of the list goes, first to last, each with its audit row.
void DeleteAll(db::Query& list) {
    // The loop needs no Next: each delete takes the current row away and the next one moves up,
    // until the list is empty. Both callers run this as a step of PostInTransaction, so an
    // exception halfway ends the loop and fails the whole transaction.
    list.First();
    while (!list.IsEmpty())
        list.Delete();
}

// The new row takes the index's business: texts as they are, the
// coordinates as numbers, an empty one as none.
void CopyIndexBusiness(const db::DataSet& index) {
    // Each pair reads index column first, report column second. The names often differ: HOUSENU
    // fills STREETNUM, HOUSESU fills APTLOT, ZONE fills GEOAREA and DISTGRID fills GEOSUB1.
    const std::pair<const char*, const char*> texts[] = {
        {"ECSOBID", "MBINO"},     {"BUSINESS", "BUSINESS"}, {"CONTACT", "CONTACT"},
        {"PHONE1", "PHONE"},      {"HOUSENU", "STREETNUM"}, {"STREET", "STREET"},
        {"QUAD", "STREETDIR"},    {"HOUSESU", "APTLOT"},    {"CITY", "CITY"},
        {"STATE", "STATE"},       {"ZIP", "ZIP"},           {"ZONE", "GEOAREA"},
        {"DISTGRID", "GEOSUB1"},  {"GEOSUB2", "GEOSUB2"},   {"GEOSUB3", "GEOSUB3"},
        {"COUNTY", "County"}};
    for (const auto& [from, to] : texts)
        BusinessField(to).SetAsString(index.FieldByName(QLatin1String(from)).AsString());
    for (const char* name : {"LATITUDE", "LONGITUDE"}) {
        const db::Field& from = index.FieldByName(QLatin1String(name));
        db::Field& to = BusinessField(name);
        // A null or blank coordinate is cleared, not converted, because 0 is a valid latitude and
        // longitude and would place an unlocated business at a real point.
        if (from.IsNull() || from.AsString().trimmed().isEmpty())
            to.Clear();
        else
            to.SetAsFloat(from.AsFloat());
    }
}

}  // namespace

// Needs dtmOffense to exist, since it is dereferenced at once and every bound control takes its
// data source from it. The widgets are built first; the calls at the end that set their starting
// state use the pointers filled on the way, so they have to stay last.
TfrmOff_Business::TfrmOff_Business(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOff_Business"));
    setWindowTitle(QStringLiteral("Business"));
    TdtmOffense& m = *dtmOffense;
    if (ReportEditorHost()) UserName = ReportEditorHost()->xsUserName();

    actExit = AddNamedAction("actExit", QStringLiteral("E&xit"));
    // Esc is a shortcut of the exit action, so it runs close() and with it FormCloseQuery: pending
    // changes are saved, not thrown away. Dropping them takes actCancelChanges.
    actExit->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::Key_Escape)});
    actCancelChanges = AddNamedAction("actCancelChanges", QStringLiteral("&Cancel changes"));
    actEditInvolvement = AddNamedAction("actEditInvolvement", QStringLiteral("Edit &Involvement"));
    actEditViewMBI = AddNamedAction("actEditViewMBI", QStringLiteral("Edit/View &MBI"));
    actEditVictimInfo = AddNamedAction("actEditVictimInfo", QStringLiteral("Edit &Victim Info."));
    actUpdateFromMBI = AddNamedAction("actUpdateFromMBI", QStringLiteral("&Update From MBI"));
    actHelpContents =
        AddNamedAction("actHelpContents", QStringLiteral("Contents"), QKeySequence(Qt::Key_F1));
    actAbout = AddNamedAction("actAbout", QStringLiteral("About"));
    connect(actExit, &QAction::triggered, this, [this] { close(); });
    connect(actCancelChanges, &QAction::triggered, this, [this] { actCancelChangesExecute(); });
    connect(actEditInvolvement, &QAction::triggered, this,
            [this] { actEditInvolvementExecute(); });
    connect(actEditViewMBI, &QAction::triggered, this, [this] { actEditViewMBIExecute(); });
    connect(actEditVictimInfo, &QAction::triggered, this, [this] { actEditVictimInfoExecute(); });
    connect(actUpdateFromMBI, &QAction::triggered, this, [this] { actUpdateFromMBIExecute(); });
    connect(actHelpContents, &QAction::triggered, this,
            [] { ui::ApplicationHelp(ui::HelpContentsCommand, 0); });
    connect(actAbout, &QAction::triggered, this, [] { ShowAboutBox(); });

    auto* layout = new QVBoxLayout(this);
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    file->addActions({actExit, actCancelChanges});
    QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
    edit->addActions({actEditInvolvement, actEditViewMBI, actEditVictimInfo, actUpdateFromMBI});
    QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
    help->addActions({actHelpContents, actAbout});
    layout->setMenuBar(MainMenu);

    const ui::BoundControls bound(m.dtsOff_Business);
    // Both choice combos draw on the one tblCfgChoices and differ by the group number given last:
    // 49 for the business type, 37 for the victim type.
    const auto choice = [&](QWidget* parent, const char* name, const char* field, int group) {
        return NewChoiceLookup(parent, QLatin1String(name), m.dtsOff_Business, QLatin1String(field),
                               m.tblCfgChoices, group);
    };
    const auto button = [this](QWidget* parent, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        // A push button in a Qt dialog is auto-default unless told otherwise, and Enter in an edit
        // box could then press it.
        b->setAutoDefault(false);
        return b;
    };
    // The button gets no caption of its own because it follows its action. Texts that change, such
    // as the two captions UpdateControls gives actEditViewMBI, are therefore set on the action.
    const auto actionButton = [&](QWidget* parent, QAction* a, const char* name) {
        QPushButton* b = button(parent, name, QString());
        FollowAction(b, a);
        return b;
    };

    pcBusiness = new QTabWidget(this);
    pcBusiness->setObjectName(QStringLiteral("pcBusiness"));
    layout->addWidget(pcBusiness, 1);

    // Page "&Business": the involvement and the details.
    tsBusiness = new QWidget(pcBusiness);
    tsBusiness->setObjectName(QStringLiteral("tsBusiness"));
    pcBusiness->addTab(tsBusiness, QStringLiteral("&Business"));
    auto* business = new QVBoxLayout(tsBusiness);
    gbInvolvement = new QGroupBox(QStringLiteral("Involvement"), tsBusiness);
    gbInvolvement->setObjectName(QStringLiteral("gbInvolvement"));
    auto* involvement = new QGridLayout(gbInvolvement);
    dlcbBusinessType = choice(gbInvolvement, "dlcbBusinessType", "BUSINESSTYPE", 49);
    edtMBINo = bound.Edit(gbInvolvement, "edtMBINo", "MBINO");
    // The number is set by code, as in AddBusiness, and is not typed. Click focus keeps the box
    // out of the tab order but still lets the user select and copy the number.
    edtMBINo->setReadOnly(true);
    edtMBINo->setFocusPolicy(Qt::ClickFocus);
    involvement->addWidget(new QLabel(QStringLiteral("Business Type"), gbInvolvement), 0, 0);
    involvement->addWidget(dlcbBusinessType, 0, 1);
    involvement->addWidget(new QLabel(QStringLiteral("MBI No."), gbInvolvement), 0, 2);
    involvement->addWidget(edtMBINo, 0, 3);
    involvement->setColumnStretch(1, 2);
    involvement->setColumnStretch(3, 1);
    business->addWidget(gbInvolvement);
    connect(dlcbBusinessType, &ui::DBLookupCombo::Enter, this, [this] {
        OldBusinessType = BusinessField("BUSINESSTYPE").AsInteger();
    });
    // The list closing and a key released both lead here, so the victim page follows the type
    // whether it is picked with the mouse or from the keyboard.
    connect(dlcbBusinessType, &ui::DBLookupCombo::CloseUp, this, [this] { UpdateVictimPage(); });
    connect(dlcbBusinessType, &ui::DBLookupCombo::KeyUp, this, [this] { UpdateVictimPage(); });

    gbDetails = new QGroupBox(QStringLiteral("Details"), tsBusiness);
    gbDetails->setObjectName(QStringLiteral("gbDetails"));
    auto* details = new QGridLayout(gbDetails);
    edtBusiness = bound.Edit(gbDetails, "edtBusiness", "BUSINESS");
    edtContact = bound.Edit(gbDetails, "edtContact", "CONTACT");
    edtPhone = bound.Edit(gbDetails, "edtPhone", "PHONE");
    edtStreetNum = bound.Edit(gbDetails, "edtStreetNum", "STREETNUM");
    edtStreetDir = bound.Edit(gbDetails, "edtStreetDir", "STREETDIR");
    edtStreet = bound.Edit(gbDetails, "edtStreet", "STREET");
    edtAptLot = bound.Edit(gbDetails, "edtAptLot", "APTLOT");
    edtCity = bound.Edit(gbDetails, "edtCity", "CITY");
    edtZip = bound.Edit(gbDetails, "edtZip", "ZIP");
    edtGeoArea = bound.Edit(gbDetails, "edtGeoArea", "GEOAREA");
    edtGeoSub1 = bound.Edit(gbDetails, "edtGeoSub1", "GEOSUB1");
    edtGeoSub2 = bound.Edit(gbDetails, "edtGeoSub2", "GEOSUB2");
    edtGeoSub3 = bound.Edit(gbDetails, "edtGeoSub3", "GEOSUB3");
    edtLatitude = bound.Edit(gbDetails, "edtLatitude", "LATITUDE");
    edtLongitude = bound.Edit(gbDetails, "edtLongitude", "LONGITUDE");
    // The data modules behind the state and county lists may be absent; the combo is then given a
    // null list source, and the county handlers below test dtmCounties again before using it.
    dlcbState = bound.Lookup(gbDetails, "dlcbState", "STATE",
                             dtmMastCfg ? &dtmMastCfg->tblCFGSTATE : nullptr, "CODE", "CODE");
    dlcbCounty =
        bound.Lookup(gbDetails, "dlcbCounty", "County",
                     dtmCounties ? &dtmCounties->qryCfgCounties : nullptr, "County", "County");
    const auto changeState = [this] {
        if (dtmCounties) dtmCounties->ChangeState(dlcbState->currentText(), dlcbCounty);
    };
    // The activated signal comes only when the user picks an entry, so leaving the box is handled
    // too, which covers a state that was typed.
    connect(dlcbState, &QComboBox::activated, this, changeState);
    connect(dlcbState, &ui::DBLookupCombo::Exit, this, changeState);
    connect(dlcbCounty, &ui::DBLookupCombo::Enter, this, [this] {
        if (dtmCounties) dtmCounties->FilterByState(dlcbState->currentText());
    });
    // The label takes one cell and the span applies to the control alone. Contact, at column 0
    // with a span of 3, has its box in columns 1 to 3, which leaves column 4 for the Phone label
    // and column 5 for its box.
    const auto labelled = [&](QLabel* label, QWidget* control, int row, int column, int span = 1) {
        details->addWidget(label, row, column);
        details->addWidget(control, row, column + 1, 1, span);
    };
    const auto caption = [this](const char* text, const char* name = nullptr) {
        auto* l = new QLabel(QLatin1String(text), gbDetails);
        if (name) l->setObjectName(QLatin1String(name));
        return l;
    };
    labelled(caption("Business Name"), edtBusiness, 0, 0, 5);
    labelled(caption("Contact"), edtContact, 1, 0, 3);
    labelled(caption("Phone"), edtPhone, 1, 4);
    labelled(caption("Street No."), edtStreetNum, 2, 0);
    labelled(caption("Dir."), edtStreetDir, 2, 2);
    labelled(caption("Street"), edtStreet, 2, 4);
    labelled(caption("Apt/Lot"), edtAptLot, 3, 0);
    labelled(caption("City"), edtCity, 3, 2);
    labelled(caption("State"), dlcbState, 3, 4);
    labelled(caption("Zip"), edtZip, 4, 0);
    labelled(caption("County"), dlcbCounty, 4, 2, 3);
    lblGeoArea = caption("Geo Area", "lblGeoArea");
    lblGeoSub1 = caption("Geo Sub 1", "lblGeoSub1");
    lblGeoSub2 = caption("Geo Sub 2", "lblGeoSub2");
    lblGeoSub3 = caption("Geo Sub 3", "lblGeoSub3");
    labelled(lblGeoArea, edtGeoArea, 5, 0);
    labelled(lblGeoSub1, edtGeoSub1, 5, 2);
    labelled(lblGeoSub2, edtGeoSub2, 5, 4);
    labelled(lblGeoSub3, edtGeoSub3, 6, 0);
    labelled(caption("Latitude"), edtLatitude, 6, 2);
    labelled(caption("Longitude"), edtLongitude, 6, 4);
    // Columns 1, 3 and 5 hold the controls, columns 0, 2 and 4 the labels, so extra width goes to
    // the boxes.
    for (int column : {1, 3, 5})
        details->setColumnStretch(column, 1);
    business->addWidget(gbDetails);

    auto* businessButtons = new QHBoxLayout;
    btnEditInvolvement = actionButton(tsBusiness, actEditInvolvement, "btnEditInvolvement");
    btnEditViewMBI = actionButton(tsBusiness, actEditViewMBI, "btnEditViewMBI");
    btnUpdateFromMBI = actionButton(tsBusiness, actUpdateFromMBI, "btnUpdateFromMBI");
    btnErrorsAndWarnings =
        button(tsBusiness, "btnErrorsAndWarnings", QStringLiteral("Errors and Warnings"));
    // Starts hidden; FormShow hands the button to ValidationEditorShown and FormClose hands it to
    // ValidationEditorClosed.
    btnErrorsAndWarnings->hide();
    connect(btnErrorsAndWarnings, &QPushButton::clicked, this, [] {
        if (frmValidationRulesMsg) frmValidationRulesMsg->ShowForm(false);
    });
    for (QPushButton* b : {btnEditInvolvement, btnEditViewMBI, btnUpdateFromMBI})
        businessButtons->addWidget(b);
    businessButtons->addStretch();
    businessButtons->addWidget(btnErrorsAndWarnings);
    business->addLayout(businessButtons);
    business->addStretch();

    // Page "Victim Informa&tion": the victim type and the related charges.
    tsVictimInformation = new QWidget(pcBusiness);
    tsVictimInformation->setObjectName(QStringLiteral("tsVictimInformation"));
    pcBusiness->addTab(tsVictimInformation, QStringLiteral("Victim Informa&tion"));
    auto* victim = new QVBoxLayout(tsVictimInformation);
    gbVictimInformation = new QGroupBox(QStringLiteral("Victim Information"), tsVictimInformation);
    gbVictimInformation->setObjectName(QStringLiteral("gbVictimInformation"));
    auto* victimType = new QHBoxLayout(gbVictimInformation);
    dlcbVictimType = choice(gbVictimInformation, "dlcbVictimType", "VICTIMTYPE", 37);
    victimType->addWidget(new QLabel(QStringLiteral("Victim Type"), gbVictimInformation));
    victimType->addWidget(dlcbVictimType, 1);
    victim->addWidget(gbVictimInformation);

    pnlRelatedCharges = new QGroupBox(QStringLiteral("Related Charges"), tsVictimInformation);
    pnlRelatedCharges->setObjectName(QStringLiteral("pnlRelatedCharges"));
    auto* charges = new QVBoxLayout(pnlRelatedCharges);
    dlbCharge = new ui::DBLookupBox(pnlRelatedCharges);
    dlbCharge->setObjectName(QStringLiteral("dlbCharge"));
    // The box shows a charge's FSN from tblOFF_AFSS but stores that charge's UNIQUEKEY in ChargeID
    // of the cross-reference row. The row must be in edit or insert for a choice to be stored,
    // which is why SetChargeEditing turns the box on only then.
    dlbCharge->SetDataSource(&m.dtsOffBusChargeXref);
    dlbCharge->SetDataField(QStringLiteral("ChargeID"));
    dlbCharge->SetListSource(&m.dtsOFF_AFSS);
    dlbCharge->SetKeyField(QStringLiteral("UNIQUEKEY"));
    dlbCharge->SetListField(QStringLiteral("FSN"));
    dlbCharge->SetDialogSetup([this](ui::LookupDialog& dialog) {
        dialog.setWindowTitle(QStringLiteral("Lookup"));
        dialog.setFont(font());
        dialog.SetColumns({{QStringLiteral("FSN"), QStringLiteral("Charge #")},
                           {QStringLiteral("FCICCODEV"), QStringLiteral("Charge")},
                           {QStringLiteral("FSDESC"), QStringLiteral("Description")}});
        // Lets the user create a missing charge without leaving the lookup. It is made under the
        // business's own OFFENSENO, which AddBusiness fills before the form is shown, so this
        // works for a business not yet saved.
        dialog.SetAddButton(QStringLiteral("&Add Charge"), [] {
            ShowChargeDetail(QStringLiteral("NEW"), BusinessText("OFFENSENO"), false);
            // The new charge joins the list to choose from.
            RefreshDataSetKeepPosition(dtmOffense->tblOFF_AFSS);
        });
    });
    charges->addWidget(dlbCharge);
    auto* chargeRows = new QHBoxLayout;
    grdRelatedCharges = new ui::DBGrid(pnlRelatedCharges);
    grdRelatedCharges->setObjectName(QStringLiteral("grdRelatedCharges"));
    // Rows are changed only through the buttons and dlbCharge, never in the cells, so each edit
    // passes through SetChargeEditing.
    grdRelatedCharges->SetReadOnly(true);
    grdRelatedCharges->SetRowSelect(true);
    grdRelatedCharges->SetColumns(
        {{QStringLiteral("ChargeCodeLookup"), QStringLiteral("Charge #"), 12},
         {QStringLiteral("ChargeLookup"), QStringLiteral("Charge"), 16},
         {QStringLiteral("ChargeDescLookup"), QStringLiteral("Description"), 30}});
    grdRelatedCharges->SetDataSource(&m.dtsOffBusChargeXref);
    chargeRows->addWidget(grdRelatedCharges, 1);
    auto* chargeButtons = new QVBoxLayout;
    // Each entry holds a reference to the form's own button pointer, so the loop below creates the
    // button and stores it in the member in one step. Until the loop has run the members must not
    // be used.
    const struct {
        QPushButton*& made;
        const char* name;
        const char* caption;
        void (TfrmOff_Business::*click)();
    } listButtons[] = {
        {btnAddCharge, "btnAddCharge", "&Add", &TfrmOff_Business::btnAddChargeClick},
        {btnEditCharge, "btnEditCharge", "Ed&it", &TfrmOff_Business::btnEditChargeClick},
        {btnDeleteCharge, "btnDeleteCharge", "&Delete", &TfrmOff_Business::btnDeleteChargeClick},
        {btnSaveCharge, "btnSaveCharge", "&Save", &TfrmOff_Business::btnSaveChargeClick},
        {btnCancelCharge, "btnCancelCharge", "&Cancel", &TfrmOff_Business::btnCancelChargeClick},
    };
    for (const auto& b : listButtons) {
        b.made = button(pnlRelatedCharges, b.name, QLatin1String(b.caption));
        connect(b.made, &QPushButton::clicked, this, b.click);
        chargeButtons->addWidget(b.made);
    }
    btnChargeUp = button(pnlRelatedCharges, "btnChargeUp", QStringLiteral("Up"));
    btnChargeDown = button(pnlRelatedCharges, "btnChargeDown", QStringLiteral("Down"));
    btnChargeUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btnChargeDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    connect(btnChargeUp, &QPushButton::clicked, this, [this] { MoveCharge(true); });
    connect(btnChargeDown, &QPushButton::clicked, this, [this] { MoveCharge(false); });
    chargeButtons->addWidget(btnChargeUp);
    chargeButtons->addWidget(btnChargeDown);
    chargeButtons->addStretch();
    chargeRows->addLayout(chargeButtons);
    charges->addLayout(chargeRows, 1);
    victim->addWidget(pnlRelatedCharges, 1);
    auto* victimButtons = new QHBoxLayout;
    btnEditVictimInfo = actionButton(tsVictimInformation, actEditVictimInfo, "btnEditVictimInfo");
    victimButtons->addWidget(btnEditVictimInfo);
    victimButtons->addStretch();
    victim->addLayout(victimButtons);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnExit = actionButton(this, actExit, "btnExit");
    btnCancelChanges = actionButton(this, actCancelChanges, "btnCancelChanges");
    bottom->addWidget(btnExit);
    bottom->addWidget(btnCancelChanges);
    layout->addLayout(bottom);

    // Starts the page in list mode: the list buttons and the grid on, dlbCharge, Save and Cancel
    // off.
    SetChargeEditing(false);
    PreferActionShortcuts(this);
    UpdateControls();
    resize(640, 480);
}

TfrmOff_Business::~TfrmOff_Business() = default;

QString TfrmOff_Business::GetMBINo() const {
    return BusinessField("MBINO").AsString();
}

QString TfrmOff_Business::GetUniqueKey() const {
    return BusinessField("UNIQUEKEY").AsString();
}

// The form shares ownership of the presenter. Until one is set, actUpdateFromMBIExecute returns
// without doing anything.
void TfrmOff_Business::SetPresenter(std::shared_ptr<IOffenseBusinessPresenter> Presenter) {
    FPresenter = std::move(Presenter);
}

// Tells the state of the business row alone. A related charge can be in edit while this is false,
// so the closing code tests the charge list separately.
bool TfrmOff_Business::EditingEnabled() const {
    return Editing(dtmOffense->tblOff_Business);
}

// Without an installed host the answer is no, so the form can be viewed but its edit actions do
// nothing.
bool TfrmOff_Business::CanEdit() {
    return ReportEditorHost() && ReportEditorHost()->CAN_EDIT(false);
}

// A business is linked when this is not a mobile installation and its number is neither empty nor
// begins with NOLINK in any letter case. On a desktop "1234" is linked while "" and "nolink7" are
// not; on a mobile installation none of them is.
bool TfrmOff_Business::IsLinkedToMBI() const {
    const QString number = BusinessText("MBINO");
    return !dtmOffense->TvConfigInfo.IsMobile() && !number.isEmpty() &&
           !number.startsWith(QStringLiteral("NOLINK"), Qt::CaseInsensitive);
}

// Replaces the whole set of modes, whereas the edit actions insert one and keep those already
// granted.
void TfrmOff_Business::SetEditMode(const TBusinessEditModes& AValue) {
    FEditMode = AValue;
    UpdateControls();
}

bool TfrmOff_Business::EnterEdit() {
    // A row already in edit or insert is left as it is, so a second edit action on a new business
    // keeps its Insert state, on which the cancel and update paths depend.
    if (EditingEnabled()) return true;
    try {
        dtmOffense->tblOff_Business.Edit();
    } catch (const Exception& e) {
        // A row locked elsewhere: its holder is named, and nothing changes.
        ShowError(e.Message());
        return false;
    }
    return true;
}

// Derives what is enabled from FEditMode, the MBI number and the state of the row. It is not
// triggered by changes to them, so call it after each such change.
void TfrmOff_Business::UpdateControls() {
    const auto has = [this](TBusinessEditMode mode) { return FEditMode.count(mode) > 0; };
    const bool linked = IsLinkedToMBI();
    const QString mbiCaption =
        linked ? QStringLiteral("Edit/View &MBI") : QStringLiteral("Edit &Details");
    actEditViewMBI->setText(mbiCaption);
    gbInvolvement->setEnabled(has(TBusinessEditMode::emInvolvement));
    // The details of a linked business stay locked even when emDetails is granted. AddBusiness
    // grants all three modes, so a business taken from the index as "1234" opens with its type
    // editable and its address not.
    gbDetails->setEnabled(!linked && has(TBusinessEditMode::emDetails));
    const bool victim = has(TBusinessEditMode::emVictimInfo);
    gbVictimInformation->setEnabled(victim);
    pnlRelatedCharges->setEnabled(victim);
    const bool editing = EditingEnabled();
    // The doubled ampersand shows as one ampersand, and the single one before x marks the shortcut
    // letter. The text tells the user that exit saves while a change is pending.
    actExit->setText(editing ? QStringLiteral("Save && e&xit") : QStringLiteral("E&xit"));
    actCancelChanges->setEnabled(editing);
    btnCancelChanges->setEnabled(editing);
}

// Only shows or hides the tab, the action and the button. Victim data entered before the type
// changed stays in place until FormCloseQuery asks about removing it.
void TfrmOff_Business::UpdateVictimPage() {
    const bool victim = BusinessField("BUSINESSTYPE").AsInteger() == VictimBusinessType;
    pcBusiness->setTabVisible(pcBusiness->indexOf(tsVictimInformation), victim);
    actEditVictimInfo->setVisible(victim);
    btnEditVictimInfo->setVisible(victim);
}

void TfrmOff_Business::ShowGeoAreaCaptions() {
    const TGeoAreaNames& areas = GeoAreaNames();
    const std::tuple<QLabel*, const QString&, const char*> captions[] = {
        {lblGeoArea, areas.GEO_PRIMARY_NAME, "Geo Area"},
        {lblGeoSub1, areas.GEO_LAW_SUB1_NAME, "Geo Sub 1"},
        {lblGeoSub2, areas.GEO_LAW_SUB2_NAME, "Geo Sub 2"},
        {lblGeoSub3, areas.GEO_LAW_SUB3_NAME, "Geo Sub 3"}};
    // A name made only of blanks counts as missing. A configured " Zone " is shown as "ZONE",
    // while a fallback keeps its own letter case.
    for (const auto& [label, name, fallback] : captions)
        // A site without the names keeps the boxes' own captions.
        label->setText(name.trimmed().isEmpty() ? QLatin1String(fallback)
                                                : name.trimmed().toUpper());
}

// ---------------------------------------------------------------------------
// Showing.

void TfrmOff_Business::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Running FormShow then would reopen the charge list in the middle of an edit.
    if (!event->spontaneous()) FormShow();
}

void TfrmOff_Business::FormShow() {
    TdtmOffense& m = *dtmOffense;
    if (!m.tblCfgChoices.Active()) m.tblCfgChoices.Open();
    // The list is reloaded for the key of the current business at each showing, since the table is
    // shared through the data module and may still hold the charges of another one.
    ReopenDataSetWithParams(m.tblOffBusChargeXref, QStringLiteral("ID"),
                            BusinessField("UNIQUEKEY").AsString());
    UpdateVictimPage();
    // The combo can take the focus only while its group is enabled, which needs emInvolvement.
    if (pcBusiness->currentWidget() == tsBusiness &&
        FEditMode.count(TBusinessEditMode::emInvolvement))
        dlcbBusinessType->setFocus();
    ShowGeoAreaCaptions();
    setWindowTitle(QStringLiteral("Business [") + BusinessText("BUSINESS") + u']');
    ValidationEditorShown(this, btnErrorsAndWarnings);
    UpdateControls();
}

// ---------------------------------------------------------------------------
// Adding.

bool TfrmOff_Business::AddBusiness(const QString& AOffenseReportFKey) {
    // On true the new row is appended but not posted; it stays pending until FormCloseQuery saves
    // it or CancelNewBusiness drops it. On false nothing was appended. An exception goes up to
    // AddOffenseBusiness, which cancels a row left in Insert.
    TdtmOffense& m = *dtmOffense;
    db::Query& rows = m.tblOff_Business;
    if (!rows.Active())
        ReopenDataSetWithParams(rows, QStringLiteral("OffenseReportUniqueFKey"),
                                AOffenseReportFKey);
    if (m.TvConfigInfo.IsMobile()) {
        if (core::MessageDlg(QStringLiteral("Do you want to link to the MBI?"),
                             core::MsgDlgType::Confirmation,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) ==
            core::ModalResult::Yes)
            // A Yes that ended in nothing would look like a lost click.
            core::MessageDlg(QStringLiteral("Linking to the MBI is not available on a mobile "
                                            "installation; the business is added unlinked."),
                             core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        // The number is obtained before Append, so a failure here leaves no pending row behind.
        const QString number = m.CalcNoLinkMBINo();
        rows.Append();
        BusinessField("MBINO").SetAsString(number);
    } else {
        // An empty number means there is no business to start from, unlike the call in
        // actEditViewMBIExecute, which passes the current one. An empty result and the exact text
        // "ERROR" both end the adding.
        const QString number = MasterBusinessIndexLink(QString(), UserName, ProgramName, false);
        if (number.trimmed().isEmpty() || number == u"ERROR") return false;
        TTvMSQuery& index = dtmMNI->tblMBI;
        ReopenDataSetWithParams(index, QStringLiteral("MbiNo"), number);
        // The chosen number is read again from the index, and the row may be gone by then. The
        // check comes before Append, so the user gets the message and the report's table is
        // untouched.
        if (index.IsEmpty()) {
            ShowError(QStringLiteral("Business cannot be located in the Master Business "
                                     "Index.\r\nProbable cause: Another user has deleted the MBI "
                                     "record."));
            return false;
        }
        rows.Append();
        CopyIndexBusiness(index);
    }
    // Both paths set the report's number and key here, because neither the unlinked branch nor
    // CopyIndexBusiness fills them.
    BusinessField("OFFENSENO").SetAsString(m.GetOffenseNoByUniqueKey(AOffenseReportFKey));
    BusinessField("OffenseReportUniqueFKey").SetAsString(AOffenseReportFKey);
    // A new business is open for entry at once, without the edit actions. UpdateControls still
    // locks the details if the business is linked.
    SetEditMode({TBusinessEditMode::emInvolvement, TBusinessEditMode::emDetails,
                 TBusinessEditMode::emVictimInfo});
    return true;
}

// ---------------------------------------------------------------------------
// The edit actions.

void TfrmOff_Business::actEditInvolvementExecute() {
    // Permission is tested first, so a user without it never takes the row lock. The mode is
    // granted only once the row is in edit; a refused lock therefore leaves the group disabled.
    if (!CanEdit() || !EnterEdit()) return;
    FEditMode.insert(TBusinessEditMode::emInvolvement);
    pcBusiness->setCurrentWidget(tsBusiness);
    UpdateControls();
    // Has to follow UpdateControls, because a disabled widget cannot take the focus.
    dlcbBusinessType->setFocus();
}

void TfrmOff_Business::actEditViewMBIExecute() {
    // The linked branch comes before the permission test, so a user who may not edit this report
    // can still open the index's window.
    if (IsLinkedToMBI()) {
        // The index's own window shows the business; nothing here changes.
        try {
            MasterBusinessIndexLink(BusinessText("MBINO"), UserName, ProgramName, false);
        } catch (const Exception& e) {
            ShowError(e.Message());
        }
        activateWindow();
        return;
    }
    if (!CanEdit() || !EnterEdit()) return;
    FEditMode.insert(TBusinessEditMode::emDetails);
    pcBusiness->setCurrentWidget(tsBusiness);
    UpdateControls();
    edtBusiness->setFocus();
}

void TfrmOff_Business::actEditVictimInfoExecute() {
    if (!CanEdit() || !EnterEdit()) return;
    FEditMode.insert(TBusinessEditMode::emVictimInfo);
    // The page's visibility is settled before it is made current. For a business of another type
    // the tab is hidden, and the test at the end then skips the focus.
    UpdateVictimPage();
    pcBusiness->setCurrentWidget(tsVictimInformation);
    UpdateControls();
    if (BusinessField("BUSINESSTYPE").AsInteger() == VictimBusinessType)
        dlcbVictimType->setFocus();
}

void TfrmOff_Business::actUpdateFromMBIExecute() {
    // Unlike the other edit actions this one does not put the row into edit itself; the presenter
    // does the update.
    if (!CanEdit() || !FPresenter) return;
    db::Query& rows = dtmOffense->tblOff_Business;
    try {
        FPresenter->UpdateFromMBI();
    } catch (const Exception& e) {
        // The business stays as it was, pending changes included.
        ShowError(e.Message());
        return;
    }
    // A new business keeps the index's values pending for the closing save;
    // a stored one was written and is read again.
    if (rows.State() != db::DataSetState::Insert) {
        // The key is read before the refresh because the reload may leave the table on another
        // row; Locate then returns to this business.
        const QString key = GetUniqueKey();
        RefreshDataSetKeepPosition(rows);
        rows.Locate(QStringLiteral("UNIQUEKEY"), key);
    }
    setWindowTitle(QStringLiteral("Business [") + BusinessText("BUSINESS") + u']');
    UpdateControls();
}

// ---------------------------------------------------------------------------
// The related charges.

void TfrmOff_Business::SetChargeEditing(bool AEditing) {
    // The two sets of controls are never enabled together. While a charge is in edit the grid and
    // the list buttons are off, so the user cannot move off the pending row or start a second
    // edit.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAddCharge, btnEditCharge, btnDeleteCharge,
                                                      btnChargeUp, btnChargeDown,
                                                      grdRelatedCharges})
        w->setEnabled(!AEditing);
    for (QWidget* w : std::initializer_list<QWidget*>{dlbCharge, btnSaveCharge, btnCancelCharge})
        w->setEnabled(AEditing);
}

void TfrmOff_Business::btnAddChargeClick() {
    db::Query& list = dtmOffense->tblOffBusChargeXref;
    // Worked out before Append, while the list holds only its existing rows.
    const int priority = NextPriority(list);
    list.Append();
    list.FieldByName(QStringLiteral("Priority")).SetAsInteger(priority);
    // Ties the charge to the business by key. The business may itself be unsaved at this point,
    // which is why CancelNewBusiness has to remove such charges.
    list.FieldByName(QStringLiteral("BusinessID")).SetAsString(BusinessText("UNIQUEKEY"));
    list.FieldByName(QStringLiteral("OffenseNo")).SetAsString(BusinessText("OFFENSENO"));
    SetChargeEditing(true);
    dlbCharge->setFocus();
}

void TfrmOff_Business::btnEditChargeClick() {
    db::Query& list = dtmOffense->tblOffBusChargeXref;
    if (!list.Active() || list.IsEmpty()) return;
    try {
        list.Edit();
    } catch (const Exception& e) {
        ShowError(e.Message());
        // Leaves the controls in list mode, matching a row that did not go into edit.
        return;
    }
    SetChargeEditing(true);
    dlbCharge->setFocus();
}

void TfrmOff_Business::btnDeleteChargeClick() {
    DeleteListRow(dtmOffense->tblOffBusChargeXref);
}

void TfrmOff_Business::btnSaveChargeClick() {
    db::Query& list = dtmOffense->tblOffBusChargeXref;
    const QString key = list.FieldByName(QStringLiteral("UNIQUEKEY")).AsString();
    // When the post is refused the method stops here with the charge still in edit and its
    // controls on, so the user can correct it, save again or cancel.
    if (Editing(list) && !PostListRow(list)) return;
    // The charge's own columns come with the list's statement.
    RefreshDataSetKeepPosition(list);
    list.Locate(QStringLiteral("UNIQUEKEY"), key);
    SetChargeEditing(false);
}

void TfrmOff_Business::btnCancelChargeClick() {
    db::Query& list = dtmOffense->tblOffBusChargeXref;
    // The state is tested so the method can also be called with nothing pending; it then only puts
    // the controls back into list mode.
    if (Editing(list)) list.Cancel();
    SetChargeEditing(false);
}

void TfrmOff_Business::MoveCharge(bool AUp) {
    MoveListRow(dtmOffense->tblOffBusChargeXref, AUp);
}

// ---------------------------------------------------------------------------
// Cancelling and closing.

bool TfrmOff_Business::HasVictimData() const {
    const db::Query& charges = dtmOffense->tblOffBusChargeXref;
    // Either sign is enough: a victim type, or at least one row in the charge list. A list that is
    // not open counts as having none.
    return !BusinessField("VICTIMTYPE").IsNull() || (charges.Active() && !charges.IsEmpty());
}

bool TfrmOff_Business::CancelNewBusiness() {
    // Works from the inside out: the charge in edit, then the stored charges, then the business
    // row. If the stored charges cannot be deleted it returns false with the new business still
    // pending, so no charge is left pointing at a business that was never saved.
    TdtmOffense& m = *dtmOffense;
    db::Query& charges = m.tblOffBusChargeXref;
    if (Editing(charges)) charges.Cancel();
    // Charges saved while the business was added carry its key: they go
    // with it, all or none.
    if (charges.Active() && !charges.IsEmpty()) {
        try {
            PostInTransaction(m.dbOffense, {TTransactionStep([&charges] { DeleteAll(charges); })});
        } catch (const Exception& e) {
            ShowError(e.Message());
            // The list shows again what is stored.
            charges.Refresh();
            return false;
        }
    }
    m.tblOff_Business.Cancel();
    return true;
}

void TfrmOff_Business::actCancelChangesExecute() {
    // With no pending change to the business this does nothing, not even close the form.
    if (!EditingEnabled()) return;
    // The charge and the business are both cancelled before close(), so FormCloseQuery finds
    // nothing to save and asks no question. For a stored business only pending edits are dropped;
    // charges already posted with the Save button remain.
    if (Editing(dtmOffense->tblOffBusChargeXref)) btnCancelChargeClick();
    if (dtmOffense->tblOff_Business.State() == db::DataSetState::Insert) {
        if (!CancelNewBusiness()) return;
    } else {
        dtmOffense->tblOff_Business.Cancel();
    }
    UpdateControls();
    close();
}

void TfrmOff_Business::closeEvent(QCloseEvent* event) {
    // Every way of closing meets this check. Ignoring the event keeps the form open with its
    // changes pending.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TfrmOff_Business::FormCloseQuery() {
    TdtmOffense& m = *dtmOffense;
    RestoreLookupFilter();
    db::Query& charges = m.tblOffBusChargeXref;
    // The work is only collected here and runs later in one transaction, so a return before that
    // point writes nothing. The order counts: the edited charge, then the removal of victim data,
    // then the business.
    std::vector<TTransactionStep> steps;
    // A related charge being edited: saved with the business, dropped, or
    // the form stays.
    if (Editing(charges)) {
        const core::ModalResult answer = core::MessageDlg(
            QStringLiteral("Save changes to Related Charges?"), core::MsgDlgType::Confirmation,
            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No, core::MsgDlgBtn::Cancel});
        // Yes only queues the post, No cancels the charge at once, and Cancel returns before
        // anything has changed.
        if (answer == core::ModalResult::Yes)
            steps.emplace_back(charges);
        else if (answer == core::ModalResult::No)
            btnCancelChargeClick();
        else
            return false;
    }
    bool removingVictimData = false;
    if (EditingEnabled()) {
        // Refused before any write. A charge queued just above is not lost: the list of steps is
        // discarded, but the charge is still in edit and the question comes again at the next
        // close.
        if (BusinessField("BUSINESSTYPE").IsNull()) {
            ShowError(QStringLiteral("Choose a business type before saving."));
            FEditMode.insert(TBusinessEditMode::emInvolvement);
            pcBusiness->setCurrentWidget(tsBusiness);
            UpdateControls();
            dlcbBusinessType->setFocus();
            return false;
        }
        // Whatever way the form closes, a business that is no longer a victim
        // keeps no victim data.
        const int type = BusinessField("BUSINESSTYPE").AsInteger();
        // Say a victim business with two charges is changed to another type. Answering No puts the
        // victim type back, shows the victim page and keeps the form open; answering Yes queues
        // the clearing of VICTIMTYPE and the deletion of both charges.
        if (type != VictimBusinessType && HasVictimData()) {
            if (core::MessageDlg(QStringLiteral("Changing the Business Type from Victim will "
                                                "remove all related Charges.\r  Do you wish to "
                                                "continue with the change?"),
                                 core::MsgDlgType::Confirmation,
                                 {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) !=
                core::ModalResult::Yes) {
                BusinessField("BUSINESSTYPE").SetAsInteger(VictimBusinessType);
                OldBusinessType = VictimBusinessType;
                UpdateVictimPage();
                pcBusiness->setCurrentWidget(tsVictimInformation);
                return false;
            }
            removingVictimData = true;
            // Queued ahead of the business's own post, so the cleared VICTIMTYPE goes out with it.
            // It also follows the post of an edited charge, so that charge is already stored when
            // DeleteAll reaches it.
            steps.emplace_back([&charges] {
                BusinessField("VICTIMTYPE").Clear();
                if (charges.Active()) DeleteAll(charges);
            });
        }
        steps.emplace_back(m.tblOff_Business);
    }
    // Nothing is pending, so the form closes without touching the database.
    if (steps.empty()) return true;
    const QString key = BusinessField("UNIQUEKEY").AsString();
    try {
        PostInTransaction(m.dbOffense, steps);
    } catch (const Exception& e) {
        // Everything stays pending: the user may try again or cancel.
        ShowError(e.Message());
        // The failed step may have emptied the list on screen although the charges are still
        // stored, so they are read again. A charge still in edit is left alone, since a refresh
        // would disturb it.
        if (removingVictimData && !Editing(charges)) charges.Refresh();
        UpdateControls();
        return false;
    }
    // Reads back what was stored and returns to the same row, so the table stands on the saved
    // business once the form has closed.
    RefreshDataSetKeepPosition(m.tblOff_Business);
    m.tblOff_Business.Locate(QStringLiteral("UNIQUEKEY"), key);
    return true;
}

void TfrmOff_Business::FormClose() {
    RestoreLookupFilter();
    ValidationEditorClosed(btnErrorsAndWarnings);
}

// ---------------------------------------------------------------------------
// The entry routines.

namespace fmOff_Business {

// The caller owns the form, which is destroyed when the entry routine holding the pointer ends.
// Each opening therefore gets a new form and presenter, while the tables in dtmOffense carry over.
std::unique_ptr<TfrmOff_Business> CreateOffenseBusinessForm() {
    auto form = std::make_unique<TfrmOff_Business>();
    TOffenseBusinessPresenter::Create(*form);
    return form;
}

void AddOffenseBusiness(const QString& AOffenseReportFKey) {
    TdtmOffense& m = *dtmOffense;
    std::unique_ptr<TfrmOff_Business> form = CreateOffenseBusinessForm();
    try {
        if (!form->AddBusiness(AOffenseReportFKey)) return;
    } catch (const Exception& e) {
        // No library, or one that failed: said, and nothing added.
        if (m.tblOff_Business.State() == db::DataSetState::Insert) m.tblOff_Business.Cancel();
        ShowError(e.Message());
        return;
    }
    form->pcBusiness->setCurrentWidget(form->tsBusiness);
    // Returns once the form is closed. A saved business has left Insert by then, so the check that
    // follows acts only on a row that was neither saved nor cancelled.
    ui::ShowModal(*form);
    // A form closed without its own close leaves nothing half-added.
    if (m.tblOff_Business.State() == db::DataSetState::Insert) form->CancelNewBusiness();
}

// Shows the business the table already stands on, so the caller must have placed it there. No edit
// mode is granted as in AddBusiness; the user asks for each part through the edit actions.
void ViewOffenseBusiness() {
    std::unique_ptr<TfrmOff_Business> form = CreateOffenseBusinessForm();
    form->pcBusiness->setCurrentWidget(form->tsBusiness);
    ui::ShowModal(*form);
}

// Must run before the hooks are called. The leading :: picks the global hook objects; without it
// the two names would mean this namespace's own functions.
void InstallBusinessEditor() {
    ::AddOffenseBusiness.Install([](const QString& key) { AddOffenseBusiness(key); });
    ::ViewOffenseBusiness.Install([] { ViewOffenseBusiness(); });
    LinkOffenseBusinessToMBI.Install(
        [](const QString& AUserName, const QString& ASource, const QString& AInfoText,
           const db::DataSet& ABusiness) {
            return LinkBusinessToMBI(AUserName, ASource, AInfoText, ABusiness, false);
        });
    // Repositions the shared index table dtmMNI->tblMBI, the same one AddBusiness reads from.
    ReopenMBI.Install([](const QString& AMbiNo) {
        ReopenDataSetWithParams(dtmMNI->tblMBI, QStringLiteral("MbiNo"), AMbiNo);
    });
}

}  // namespace fmOff_Business
