// The report vehicle's editor and the road by which an index vehicle joins
// a report.
#include "involvements/fmOFF_VEH.h"

#include "common/VehicleFeature.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "involvements/TOffenseVehicleGateway.h"
#include "involvements/TOffenseVehiclePresenter.h"
#include "involvements/fmOFF_VehClass.h"
#include "involvements/utMasterIndexLib.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PhoneNumberValidator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

// The one editor the namespace functions work with. The constructor sets it and the destructor
// clears it, so ShowOffenseVehicle can tell by null that no form exists.
TfrmOFF_VEH* frmOFF_VEH = nullptr;

namespace {

// Reads and writes go to the current row of tblOFF_VEH, so the caller must have the right vehicle
// current, or a new row appended, before naming a field.
db::Field& VehicleField(const char* name) {
    return dtmOffense->tblOFF_VEH.FieldByName(QLatin1String(name));
}

QString VehicleText(const char* name) {
    return VehicleField(name).AsString().trimmed();
}

// True while the dataset holds values not yet posted. Callers use it to choose between Edit and
// carrying on, and to avoid a Refresh over a pending row.
bool Editing(const db::DataSet& rows) {
    return rows.State() == db::DataSetState::Edit || rows.State() == db::DataSetState::Insert;
}

void ShowError(const QString& text) {
    core::MessageDlg(text, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// The report editor's user comes first; the data module's name stands in when the vehicle code
// runs with no report editor present.
QString CurrentUserName() {
    return ReportEditorHost() ? ReportEditorHost()->xsUserName() : dtmOffense->UserName();
}

// A failed add leaves the dataset as the database has it.
void UndoAdd(TdtmOffense& m) {
    // Which way back depends on how far the add got. A row still in insert is cancelled; if the
    // dataset has already left that state, its rows are read again so that one the transaction did
    // not keep is not left showing.
    db::DataSet& rows = m.tblOFF_VEH;
    try {
        if (Editing(rows))
            rows.Cancel();
        else if (rows.Active())
            rows.Refresh();
    } catch (const std::exception&) {
        // The add's own error is the one to show.
    }
    // The event noted for the failed row is dropped as well, or it would still count as pending
    // when the next vehicle is handled.
    if (TOffenseTransEvents* events = m.TransEvents())
        events->evTransOffVeh.tvEVENT = NoPendingTransEvent;
}

// A control that can take the focus now, or a container holding one.
QWidget* FirstFocusable(QWidget* container) {
    // The search goes through all levels of children. Testing the TabFocus bit passes
    // Qt::StrongFocus controls too, but leaves out those that take focus by click alone. isEnabled
    // also reports false for a control inside a disabled panel, so locked panels yield nothing.
    for (QWidget* w : container->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
    return nullptr;
}

bool CanTakeFocus(QWidget* w) {
    // A child that is a window of its own, such as a popup, is not part of the section's page and
    // must not make the section count.
    if (w->isWindow() || !w->isVisible() || !w->isEnabled()) return false;
    return (w->focusPolicy() & Qt::TabFocus) || FirstFocusable(w) != nullptr;
}

bool SectionQualifies(QWidget* section) {
    if (!section->isVisible() || !section->isEnabled()) return false;
    // Only direct children are asked, but CanTakeFocus looks inside each of them, so a section
    // qualifies through a control at any depth.
    for (QWidget* child : section->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (CanTakeFocus(child)) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The window.

TfrmOFF_VEH::TfrmOFF_VEH(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOFF_VEH"));
    setWindowTitle(QStringLiteral("VEHICLE RECORD"));
    SetKeyPreview(true);
    frmOFF_VEH = this;
    TdtmOffense& m = *dtmOffense;
    ui::DataSource* source = &m.dtsOFF_VEH;

    const ui::BoundControls bound(*source);
    // Lists drawn from tblCfgChoices differ only by group number, so one table serves condition,
    // area stolen and owner verification.
    const auto choice = [&](QWidget* parent, const char* name, const char* field, int group) {
        return NewChoiceLookup(parent, QLatin1String(name), *source, QLatin1String(field),
                               m.tblCfgChoices, group);
    };
    const auto button = [this](QWidget* parent, const char* name, const QString& caption,
                               void (TfrmOFF_VEH::*click)()) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        // Inside a QDialog, Enter clicks an auto-default button. That is turned off here because
        // FormKeyDown hands Enter on to EnterTabsEscapeCancels.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    const auto group = [](QWidget* parent, const char* name, const QString& caption) {
        auto* g = new QGroupBox(caption, parent);
        g->setObjectName(QLatin1String(name));
        return g;
    };
    const auto panel = [](QWidget* parent, const char* name) {
        auto* p = new QWidget(parent);
        p->setObjectName(QLatin1String(name));
        return p;
    };

    auto* layout = new QVBoxLayout(this);
    pcVehicle = new QTabWidget(this);
    pcVehicle->setObjectName(QStringLiteral("pcVehicle"));
    layout->addWidget(pcVehicle);
    tsDescription = panel(pcVehicle, "tsDescription");
    tsAdditional = panel(pcVehicle, "tsAdditional");
    pcVehicle->addTab(tsDescription, QStringLiteral("Description"));
    pcVehicle->addTab(tsAdditional, QStringLiteral("Additional Information"));

    // The description: the index's, shown only.
    auto* descriptionLayout = new QVBoxLayout(tsDescription);
    // The fields sit in a panel of their own so that FormShow can disable them together while the
    // buttons on the same page stay usable.
    pnlDescription = panel(tsDescription, "pnlDescription");
    auto* described = new QGridLayout(pnlDescription);
    described->setContentsMargins(0, 0, 0, 0);
    edtYear = bound.Edit(pnlDescription, "edtYear", "YEAR", true);
    edtYear->setMaxLength(4);
    edtMake = bound.Edit(pnlDescription, "edtMake", "MAKE", true);
    edtModel = bound.Edit(pnlDescription, "edtModel", "MODEL", true);
    dlcbBodyStyle = bound.Lookup(pnlDescription, "dlcbBodyStyle", "BODYSTYLE",
                                 &dtmMastCfg->tblVehStyle, "CODE", "BODYSTYLE");
    edtDoors = bound.Edit(pnlDescription, "edtDoors", "DOORS", true);
    edtVIN = bound.Edit(pnlDescription, "edtVIN", "VIN", true);
    edtTag = bound.Edit(pnlDescription, "edtTag", "TAG", true);
    dlcbState = bound.Lookup(pnlDescription, "dlcbState", "STATE", &dtmMastCfg->tblCFGSTATE, "CODE",
                             "CODE");
    edtDecal = bound.Edit(pnlDescription, "edtDecal", "DECAL", true);
    dtpDecalExp = bound.Date(pnlDescription, "dtpDecalExp", "DECALEXP");
    edtValue = bound.Edit(pnlDescription, "edtValue", "Value", true);
    dlcbColorBody = bound.Lookup(pnlDescription, "dlcbColorBody", "COLORSOLID",
                                 &dtmMastCfg->tblVehClr, "CODE", "DESCRIPT");
    dlcbColorTop = bound.Lookup(pnlDescription, "dlcbColorTop", "COLORTOP", &dtmMastCfg->tblVehClr,
                                "CODE", "DESCRIPT");
    dlcbColorBottom = bound.Lookup(pnlDescription, "dlcbColorBottom", "COLORBOT",
                                   &dtmMastCfg->tblVehClr, "CODE", "DESCRIPT");
    dlcbCondition = choice(pnlDescription, "dlcbCondition", "ConditionID", 29);
    edtOther = bound.Edit(pnlDescription, "edtOther", "OTHER", true);
    const std::initializer_list<std::pair<const char*, QWidget*>> descriptionCells = {
        {"Year", edtYear},
        {"Make", edtMake},
        {"Model", edtModel},
        {"Body Style", dlcbBodyStyle},
        {"Doors", edtDoors},
        {"VIN", edtVIN},
        {"License Plate Number", edtTag},
        {"State", dlcbState},
        {"Decal No", edtDecal},
        {"Decal Expiration", dtpDecalExp},
        {"Value ($)", edtValue},
        {"Color Body", dlcbColorBody},
        {"Color Top", dlcbColorTop},
        {"Color Bottom", dlcbColorBottom},
        {"Condition of vehicle", dlcbCondition},
        {"Other Description", edtOther}};
    int cell = 0;
    // Two label and control pairs go on each grid row. The sixth entry, VIN, has cell 5: row 5 / 2
    // = 2, column (5 % 2) * 2 = 2, so its label is in column 2 and its edit in column 3.
    for (const auto& [caption, control] : descriptionCells) {
        const int row = cell / 2;
        const int column = (cell % 2) * 2;
        described->addWidget(new QLabel(QLatin1String(caption), pnlDescription), row, column);
        described->addWidget(control, row, column + 1);
        ++cell;
    }
    gbFeatures = group(pnlDescription, "gbFeatures", QStringLiteral("Distinctive Features"));
    auto* features = new QGridLayout(gbFeatures);
    // Feature codes run from 1 to 18 while both arrays start at 0, hence code - 1. Three boxes
    // fill a row: code 18 lands in row 17 / 3 = 5, column 17 % 3 = 2. Captions and columns are
    // matched by position alone, so the two arrays must keep the same order.
    for (int code = 1; code <= 18; ++code) {
        auto* box = new ui::DBCheckBox(QLatin1String(VehicleFeatureCaptions[code - 1]), gbFeatures);
        const QString column = QLatin1String(TOffenseVehicleGateway::FeatureColumns[code - 1]);
        box->setObjectName(QStringLiteral("cb") + column);
        box->SetDataSource(source);
        box->SetDataField(column);
        features->addWidget(box, (code - 1) / 3, (code - 1) % 3);
        cbFeatures.push_back(box);
    }
    // Rounding up gives the first row below the fields for an odd or even count. Sixteen cells
    // fill rows 0 to 7, and (16 + 1) / 2 = 8 puts the group in row 8 across all four columns.
    described->addWidget(gbFeatures, (cell + 1) / 2, 0, 1, 4);
    descriptionLayout->addWidget(pnlDescription);

    // The plate colors are a sibling of pnlDescription, not a child. A child of a disabled panel
    // cannot be enabled, and these two fields must open for editing while the rest of the
    // description stays locked.
    gbPlateColors = group(tsDescription, "gbPlateColors", QStringLiteral("License Plate Colors"));
    auto* plate = new QFormLayout(gbPlateColors);
    dlcbTagBackground = bound.Lookup(gbPlateColors, "dlcbTagBackground", "TagColorBackgrnd",
                                     &dtmMastCfg->tblVehClr, "CODE", "DESCRIPT");
    dlcbTagLetters = bound.Lookup(gbPlateColors, "dlcbTagLetters", "TagColorLetters",
                                  &dtmMastCfg->tblVehClr, "CODE", "DESCRIPT");
    plate->addRow(QStringLiteral("Background"), dlcbTagBackground);
    plate->addRow(QStringLiteral("Letters"), dlcbTagLetters);
    descriptionLayout->addWidget(gbPlateColors);
    auto* descriptionButtons = new QHBoxLayout;
    btnEditPlateColors = button(tsDescription, "btnEditPlateColors",
                                QStringLiteral("Edit &Plate Colors"),
                                &TfrmOFF_VEH::btnEditPlateColorsClick);
    btnUpdateFromMVI = button(tsDescription, "btnUpdateFromMVI",
                              QStringLiteral("&Update From MVI"),
                              &TfrmOFF_VEH::btnUpdateFromMVIClick);
    btnEditViewMVI = button(tsDescription, "btnEditViewMVI", QStringLiteral("Edit/View &MVI"),
                            &TfrmOFF_VEH::btnEditViewMVIClick);
    for (QPushButton* b : {btnEditPlateColors, btnUpdateFromMVI, btnEditViewMVI})
        descriptionButtons->addWidget(b);
    descriptionButtons->addStretch();
    descriptionLayout->addLayout(descriptionButtons);
    descriptionLayout->addStretch();

    // The additional information: the officer's own.
    auto* additionalLayout = new QVBoxLayout(tsAdditional);
    pnlAdditional = panel(tsAdditional, "pnlAdditional");
    auto* additional = new QGridLayout(pnlAdditional);
    additional->setContentsMargins(0, 0, 0, 0);
    dlcbPerson = bound.Lookup(pnlAdditional, "dlcbPerson", "PersonUniqueFKey", &m.tblOFF_PER,
                              "UniqueKey", "CalcFullName");
    dlcbBusiness = bound.Lookup(pnlAdditional, "dlcbBusiness", "BusinessUniqueFKey",
                                &m.tblOff_Business, "UniqueKey", "Business");
    cboTheftLocation = bound.Combo(pnlAdditional, "cboTheftLocation", "TheftLocationCode");
    dlcbAreaStolen = choice(pnlAdditional, "dlcbAreaStolen", "AreaStolen", 30);
    dlcbOwnerVerification =
        choice(pnlAdditional, "dlcbOwnerVerification", "OwnerVerification", 31);
    edtOwnerVerOther = bound.Edit(pnlAdditional, "edtOwnerVerOther", "OwnerVerOther", true);
    dlcbVehicleType = bound.Lookup(pnlAdditional, "dlcbVehicleType", "FK_PropertyType",
                                   &m.qryPropertyTypes, "UniqueKey", "Description");
    // The list is narrowed only while the control has the focus, so the user picks among included
    // vehicle types. Outside that time the filter is off, and a stored type that does not meet it
    // can still be found for display.
    connect(dlcbVehicleType, &ui::DBLookupCombo::Enter, this, [&m] {
        m.qryPropertyTypes.SetFilter(QStringLiteral("Include = True AND Vehicle = True"));
        m.qryPropertyTypes.SetFiltered(true);
    });
    connect(dlcbVehicleType, &ui::DBLookupCombo::Exit, this, [&m] {
        m.qryPropertyTypes.SetFiltered(false);
        m.qryPropertyTypes.SetFilter(QString());
    });
    auto* typeLabel = new QLabel(m.bUseNIBRS ? QStringLiteral("NIBRS Vehicle Type")
                                             : QStringLiteral("UCR Vehicle Type"),
                                 pnlAdditional);
    typeLabel->setObjectName(QStringLiteral("lblVehicleType"));
    const std::initializer_list<std::pair<QWidget*, QWidget*>> links = {
        {new QLabel(QStringLiteral("Vehicle Linked to Person"), pnlAdditional), dlcbPerson},
        {new QLabel(QStringLiteral("Vehicle Linked to Business"), pnlAdditional), dlcbBusiness},
        {new QLabel(QStringLiteral("Theft Location"), pnlAdditional), cboTheftLocation},
        {new QLabel(QStringLiteral("Area stolen"), pnlAdditional), dlcbAreaStolen},
        {new QLabel(QStringLiteral("Ownership verified by"), pnlAdditional),
         dlcbOwnerVerification},
        {new QLabel(QStringLiteral("Other verification"), pnlAdditional), edtOwnerVerOther},
        {typeLabel, dlcbVehicleType}};
    int row = 0;
    // Each control spans columns 1 to 3. The loop leaves row at 7, one past the last link, and the
    // insurance and towing groups then share that row, in columns 0 to 1 and 2 to 3.
    for (const auto& [label, control] : links) {
        additional->addWidget(label, row, 0);
        additional->addWidget(control, row, 1, 1, 3);
        ++row;
    }

    gbInsurance = group(pnlAdditional, "gbInsurance", QStringLiteral("Insurance Information"));
    auto* insurance = new QFormLayout(gbInsurance);
    edtPolicyNo = bound.Edit(gbInsurance, "edtPolicyNo", "InsurancePolicyNo", false);
    edtInsurerName = bound.Edit(gbInsurance, "edtInsurerName", "InsurerName", false);
    edtInsurerStreetNum = bound.Edit(gbInsurance, "edtInsurerStreetNum", "InsurerStreetNum", false);
    edtInsurerStreetDir = bound.Edit(gbInsurance, "edtInsurerStreetDir", "InsurerStreetDir", false);
    edtInsurerStreet = bound.Edit(gbInsurance, "edtInsurerStreet", "InsurerStreet", false);
    edtInsurerAptLot = bound.Edit(gbInsurance, "edtInsurerAptLot", "InsurerAptLot", false);
    edtInsurerCity = bound.Edit(gbInsurance, "edtInsurerCity", "InsurerCity", false);
    edtInsurerState = bound.Edit(gbInsurance, "edtInsurerState", "InsurerState", false);
    edtInsurerZip = bound.Edit(gbInsurance, "edtInsurerZip", "InsurerZip", false);
    edtInsurerPhone = bound.Edit(gbInsurance, "edtInsurerPhone", "InsurerPhone", false);
    edtInsurerPhone->setValidator(new ui::PhoneNumberValidator(edtInsurerPhone));
    // The filter lets eventFilter see this edit lose the focus, which is where an incomplete
    // number is refused. Without it the check would wait until SaveForExit.
    edtInsurerPhone->installEventFilter(this);
    for (const auto& [caption, control] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Policy Number", edtPolicyNo},
             {"Insurer Name", edtInsurerName},
             {"Street No.", edtInsurerStreetNum},
             {"Dir.", edtInsurerStreetDir},
             {"Street", edtInsurerStreet},
             {"Apt./Lot", edtInsurerAptLot},
             {"City", edtInsurerCity},
             {"State", edtInsurerState},
             {"Zip", edtInsurerZip},
             {"Phone", edtInsurerPhone}})
        insurance->addRow(QLatin1String(caption), control);
    additional->addWidget(gbInsurance, row, 0, 1, 2);

    gbTowed = group(pnlAdditional, "gbTowed", QStringLiteral("Towed Information"));
    auto* towed = new QFormLayout(gbTowed);
    edtTowedBy = bound.Edit(gbTowed, "edtTowedBy", "TOWEDBY", true);
    edtTowedTo = bound.Edit(gbTowed, "edtTowedTo", "TOWEDTO", true);
    edtDispatcher = bound.Edit(gbTowed, "edtDispatcher", "DISPATCHER", true);
    auto* officer = new QHBoxLayout;
    edtRecoveryOfficer = bound.Edit(gbTowed, "edtRecoveryOfficer", "RECOFFICER", true);
    // The name can be set only through the button, which writes the officer's name and PERNO
    // together. Typing here would let the two fields disagree.
    edtRecoveryOfficer->setReadOnly(true);
    btnRecoveryOfficer = button(gbTowed, "btnRecoveryOfficer", QStringLiteral("..."),
                                &TfrmOFF_VEH::btnRecoveryOfficerClick);
    btnRecoveryOfficer->setMaximumWidth(btnRecoveryOfficer->fontMetrics().height() * 2);
    officer->addWidget(edtRecoveryOfficer);
    officer->addWidget(btnRecoveryOfficer);
    cboRecoveryCode = bound.Combo(gbTowed, "cboRecoveryCode", "RECVRDCODE");
    // The caption is what the user reads and the second argument is what goes into RECVRDCODE:
    // choosing the first line stores "1".
    cboRecoveryCode->AddItem(QStringLiteral("1 - Stolen Local Rec Local"), QStringLiteral("1"));
    cboRecoveryCode->AddItem(QStringLiteral("2 - Stolen Local Rec Other"), QStringLiteral("2"));
    cboRecoveryCode->AddItem(QStringLiteral("3 - Stolen Other Rec Local"), QStringLiteral("3"));
    edtRecoveredValue = bound.Edit(gbTowed, "edtRecoveredValue", "VALRECOVER", true);
    dtpRecovered = bound.Date(gbTowed, "dtpRecovered", "RECOVERED");
    cboRecoveredLocation = bound.Combo(gbTowed, "cboRecoveredLocation", "RecoveredLocationCode");
    towed->addRow(QStringLiteral("Towed By"), edtTowedBy);
    towed->addRow(QStringLiteral("Towed To"), edtTowedTo);
    towed->addRow(QStringLiteral("Dispatcher"), edtDispatcher);
    towed->addRow(QStringLiteral("Recovery Officer"), officer);
    towed->addRow(QStringLiteral("Recovery Code"), cboRecoveryCode);
    towed->addRow(QStringLiteral("Recovered Value"), edtRecoveredValue);
    towed->addRow(QStringLiteral("Date Recovered"), dtpRecovered);
    towed->addRow(QStringLiteral("Recovered Location"), cboRecoveredLocation);
    additional->addWidget(gbTowed, row, 2, 1, 2);
    additionalLayout->addWidget(pnlAdditional);
    auto* additionalButtons = new QHBoxLayout;
    btnEditAdditionalInfo = button(tsAdditional, "btnEditAdditionalInfo",
                                   QStringLiteral("Edit &Additional Info"),
                                   &TfrmOFF_VEH::btnEditAdditionalInfoClick);
    additionalButtons->addWidget(btnEditAdditionalInfo);
    additionalButtons->addStretch();
    additionalLayout->addLayout(additionalButtons);
    additionalLayout->addStretch();

    pnlButtons = panel(this, "pnlButtons");
    auto* buttons = new QHBoxLayout(pnlButtons);
    btnErrorsAndWarnings = new QPushButton(QStringLiteral("Errors and Warnings"), pnlButtons);
    btnErrorsAndWarnings->setObjectName(QStringLiteral("btnErrorsAndWarnings"));
    btnErrorsAndWarnings->setAutoDefault(false);
    btnErrorsAndWarnings->hide();
    connect(btnErrorsAndWarnings, &QPushButton::clicked, this, [] {
        // The messages form may not exist, so the click does nothing until it does.
        if (frmValidationRulesMsg) frmValidationRulesMsg->ShowForm(false);
    });
    btnExit = button(pnlButtons, "btnExit", QStringLiteral("E&xit"), &TfrmOFF_VEH::btnExitClick);
    buttons->addWidget(btnErrorsAndWarnings);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    layout->addWidget(pnlButtons);

    // Both location lists hold the agency's property locations.
    QStringList locations;
    m.LoadDBLookupComboBoxWithMFCfgLookupChoices(locations,
                                                 QStringLiteral("OffenseReportPropertyLocationCode"));
    // Each line holds a caption, a tab and a value. The text before the first tab is shown and
    // everything after it is stored; a line without a tab would have an empty value.
    for (ui::DBComboBox* list : {cboTheftLocation, cboRecoveredLocation})
        for (const QString& line : locations)
            list->AddItem(line.section(u'\t', 0, 0), line.section(u'\t', 1));

    // Feeds the officer dialog opened by btnRecoveryOfficerClick. The form owns the data source,
    // but the employee query belongs to dtmMastCfg.
    dtsEmpMast = new ui::DataSource(this, &dtmMastCfg->qryEmpMast);
    dtsEmpMast->setObjectName(QStringLiteral("dtsEmpMast"));

    // PageUp and PageDown walk the sections in this order. Containers stand before the groups
    // inside them, and both pages are listed although only one shows at a time: MoveToSection
    // passes over whatever is hidden or disabled.
    FSections = {tsDescription, pnlDescription, gbFeatures, gbPlateColors, tsAdditional,
                 pnlAdditional, gbInsurance,    gbTowed,    pnlButtons};
}

TfrmOFF_VEH::~TfrmOFF_VEH() {
    // A form made later takes over the global pointer, so an older one must not clear it when it
    // is destroyed.
    if (frmOFF_VEH == this) frmOFF_VEH = nullptr;
}

void TfrmOFF_VEH::SetPresenter(std::shared_ptr<IOffenseVehiclePresenter> Presenter) {
    FPresenter = std::move(Presenter);
}

// Shows tblOFF_VEH's current row and returns when the form is closed. The mode and code are set
// before ShowModal because FormShow reads them as the form appears. Recovery mode is switched off
// on the normal and the throwing path alike, since the same form serves the next showing too.
void TfrmOFF_VEH::ShowVehicle(bool ARecover, const QString& AVehicleCode) {
    if (!FPresenter) TOffenseVehiclePresenter::Create(*this);
    xbVEH_RECOVER = ARecover;
    xsVEH_RECTYPE = AVehicleCode;
    try {
        ui::ShowModal(*this);
    } catch (...) {
        xbVEH_RECOVER = false;
        throw;
    }
    xbVEH_RECOVER = false;
}

bool TfrmOFF_VEH::HasVehicle() const {
    const db::DataSet& rows = dtmOffense->tblOFF_VEH;
    // A row being inserted counts as a vehicle even when the dataset is otherwise empty, because
    // its values are there to show and save.
    return rows.Active() && (!rows.IsEmpty() || rows.State() == db::DataSetState::Insert);
}

bool TfrmOFF_VEH::ChangePending() const {
    // Both parts are needed. The dataset is shared, so a row in edit counts as this form's change
    // only after one of the form's edit buttons has set xbIsEdit in this showing.
    return xbIsEdit && Editing(dtmOffense->tblOFF_VEH);
}

bool TfrmOFF_VEH::CanEdit() {
    // Editing an empty dataset would start a keyless row.
    return HasVehicle() && ReportEditorHost() && ReportEditorHost()->CAN_EDIT(false);
}

void TfrmOFF_VEH::SetColumnWidths() {
    // The widths come from the database and do not change between showings, so they are read once,
    // on the first show.
    if (widthsSet_) return;
    widthsSet_ = true;
    for (ui::DBEdit* e : findChildren<ui::DBEdit*>()) {
        // Edits bound to another data source have no column in Off_Veh to be measured by.
        if (e->DataSource() != &dtmOffense->dtsOFF_VEH) continue;
        const int width = ColumnWidth(dtmOffense->dbOffense, QStringLiteral("Off_Veh"),
                                      e->DataField());
        // A result of 0 or less leaves the limit as it was. A positive one replaces it, including
        // the 4 set on the year in the constructor.
        if (width > 0) e->setMaxLength(width);
    }
}

// ---------------------------------------------------------------------------
// Showing.

void TfrmOFF_VEH::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running FormShow then would lock the panels and clear xbIsEdit in the middle of an
    // edit.
    if (!event->spontaneous()) FormShow();
}

// Returns the reused form to its locked state before anything else: first page, panels disabled,
// no edit begun. The lists are opened next, the row is read again, and the caption and buttons
// follow from it. Entering recovery edit has to come last, because the earlier steps would undo
// the enabled panel and the edit flag.
void TfrmOFF_VEH::FormShow() {
    TdtmOffense& m = *dtmOffense;
    pcVehicle->setCurrentWidget(tsDescription);
    gbPlateColors->setEnabled(false);
    pnlAdditional->setEnabled(false);
    pnlDescription->setEnabled(false);
    SetColumnWidths();
    sCurrSQLWhere = GetQueryWhereLine(m.tblOFF_PER);
    xbIsEdit = false;
    TdtmMastCfg& cfg = *dtmMastCfg;
    if (!cfg.tblCFGSTATE.Active()) cfg.tblCFGSTATE.Open();
    // These three lists are opened for the showing and closed again by FormClose. The state and
    // choice tables are opened when needed and left open.
    for (db::DataSet* list : {static_cast<db::DataSet*>(&cfg.tblVehClr),
                              static_cast<db::DataSet*>(&cfg.tblVehStyle),
                              static_cast<db::DataSet*>(&m.qryPropertyTypes)})
        if (!list->Active()) list->Open();
    m.qryPropertyTypes.SetFiltered(false);
    if (!m.tblCfgChoices.Active()) m.tblCfgChoices.Open();
    db::DataSet& rows = m.tblOFF_VEH;
    // Another user may have changed the vehicle since it was read. The refresh is skipped while a
    // row is pending so that its unsaved values stay.
    if (rows.Active() && !Editing(rows)) rows.Refresh();
    setWindowTitle(VehicleCaption());
    ValidationEditorShown(this, btnErrorsAndWarnings);
    // Both MVI buttons work through the vehicle's index number, so a row without MVINo has nothing
    // for them to open or copy from.
    const bool indexed = HasVehicle() && !VehicleText("MVINo").isEmpty();
    btnUpdateFromMVI->setEnabled(indexed);
    btnEditViewMVI->setEnabled(indexed);
    // A stolen vehicle opened to be recovered opens with its recovery fields
    // ready: the date (today unless set), the value and the code.
    if (xbVEH_RECOVER && xsVEH_RECTYPE.startsWith(u'S') && HasVehicle())
        btnEditAdditionalInfoClick();
}

// Names the linked person if there is one, otherwise the linked business, otherwise gives the
// plain title. Person number 1234, last name DOE, first name JANE and middle name A give "VEHICLE
// RECORD FOR: [1234] DOE,JANE A".
QString TfrmOFF_VEH::VehicleCaption() {
    TdtmOffense& m = *dtmOffense;
    if (!HasVehicle()) return QStringLiteral("VEHICLE RECORD");
    // Looked up, not located: the report editor's lists stay on their rows.
    const QString person = VehicleText("PersonUniqueFKey");
    if (!person.isEmpty()) {
        const QVariantList names =
            m.tblOFF_PER
                .Lookup(QStringLiteral("UniqueKey"), person,
                        QStringLiteral("CalcMniNo;CalcLName;CalcFName;CalcMName"))
                .toList();
        // A lookup that finds no person does not yield four values. The caption then falls through
        // to the business instead of showing empty brackets.
        if (names.size() == 4)
            return QStringLiteral("VEHICLE RECORD FOR: [") + names[0].toString() +
                   QStringLiteral("] ") + names[1].toString() + u',' + names[2].toString() +
                   u' ' + names[3].toString();
    }
    const QString business = VehicleText("BusinessUniqueFKey");
    if (!business.isEmpty()) {
        const QVariantList values = m.tblOff_Business
                                        .Lookup(QStringLiteral("UniqueKey"), business,
                                                QStringLiteral("MBINo;Business"))
                                        .toList();
        if (values.size() == 2)
            return QStringLiteral("VEHICLE RECORD FOR: [") + values[0].toString() +
                   QStringLiteral("] ") + values[1].toString().trimmed();
    }
    return QStringLiteral("VEHICLE RECORD");
}

// ---------------------------------------------------------------------------
// The buttons.

void TfrmOFF_VEH::btnEditPlateColorsClick() {
    if (!CanEdit()) return;
    // Marks this showing as an edit. SaveForExit leaves before saving while the flag is false, and
    // closeEvent ignores a pending row without it.
    xbIsEdit = true;
    pcVehicle->setCurrentWidget(tsDescription);
    // The group has to be enabled, and its page in front, before setFocus: Qt gives the focus to
    // neither a disabled nor a hidden control.
    gbPlateColors->setEnabled(true);
    dlcbTagBackground->setFocus();
}

// Opens the second page for editing. Besides the button it is called by FormShow for a recovery,
// and by SaveForExit to make a missing field reachable, so it must be harmless to run twice in one
// showing.
void TfrmOFF_VEH::btnEditAdditionalInfoClick() {
    if (!CanEdit()) return;
    xbIsEdit = true;
    pcVehicle->setCurrentWidget(tsAdditional);
    pnlAdditional->setEnabled(true);
    // The date, value and recovery code can be changed only in a recovery. They are set both ways
    // each time because the form is reused and may still carry the state of an earlier vehicle.
    for (QWidget* w : std::initializer_list<QWidget*>{dtpRecovered, edtRecoveredValue,
                                                      cboRecoveryCode})
        w->setEnabled(xbVEH_RECOVER);
    // Only an empty recovery date is filled in, so a date already recorded survives opening the
    // form again. In every other case the row is not put into edit here.
    if (!xbVEH_RECOVER || !VehicleField("RECOVERED").IsNull()) return;
    db::DataSet& rows = dtmOffense->tblOFF_VEH;
    try {
        if (!Editing(rows)) rows.Edit();
        VehicleField("RECOVERED").SetAsDateTime(Date());
    } catch (const Exception& e) {
        // A row locked elsewhere: its holder is named, and nothing changes.
        ShowError(e.Message());
    }
}

void TfrmOFF_VEH::btnUpdateFromMVIClick() {
    if (!CanEdit() || !FPresenter) return;
    try {
        FPresenter->UpdateFromMVI();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TfrmOFF_VEH::btnEditViewMVIClick() {
    // Viewing the index entry asks only for a vehicle, not for the right to edit the report, so it
    // also works on a report the user may only read.
    if (!HasVehicle()) return;
    try {
        const std::shared_ptr<IMasterIndexes> indexes = MasterIndexLibrary();
        indexes->SetUserName(CurrentUserName());
        indexes->VehicleIndex()->ViewVehicle(VehicleText("MVINo"));
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TfrmOFF_VEH::btnRecoveryOfficerClick() {
    // CanEdit is not asked again here: the button lies inside pnlAdditional, which stays disabled
    // until btnEditAdditionalInfoClick has passed that check.
    if (!HasVehicle()) return;
    // The list is in name order only while the dialog shows it: ordering
    // reads it again, which showing the editor need not pay for.
    db::Query& employees = dtmMastCfg->qryEmpMast;
    SetDataSetsOrderBy({&employees}, QStringLiteral("LNAME, FNAME, MNAME, TITLE"));
    if (!employees.Active()) employees.Open();
    // The dialog lives only inside this lambda, so it is gone, and no longer attached to the
    // query, before the order is changed back.
    const auto chosen = [&] {
        ui::LookupDialog dialog(this);
        dialog.setFont(font());
        dialog.setWindowTitle(QStringLiteral("Recovery Officer"));
        dialog.SetDataSource(dtsEmpMast);
        dialog.SetColumns({{QStringLiteral("NAME"), QStringLiteral("Name")},
                           {QStringLiteral("CALLNO"), QStringLiteral("Call No")}});
        dialog.SetSearchField(QStringLiteral("NAME"));
        return dialog.Execute();
    };
    const bool picked = chosen();
    // Name and number are copied out while the chosen row is still current. Changing the order
    // reads the query again, after which the current row could be a different employee.
    const QString name = picked ? employees.FieldByName(QStringLiteral("NAME")).AsString().trimmed()
                                : QString();
    const QString perNo =
        picked ? employees.FieldByName(QStringLiteral("PERNO")).AsString().trimmed() : QString();
    // The call number order is put back whether or not an officer was picked, so this comes before
    // the early return.
    SetDataSetsOrderBy({&employees}, QStringLiteral("CALLNO"));
    if (!picked) return;
    db::DataSet& rows = dtmOffense->tblOFF_VEH;
    try {
        if (!Editing(rows)) rows.Edit();
        VehicleField("RECOFFICER").SetAsString(name);
        VehicleField("RECOFFPERNO").SetAsString(perNo);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TfrmOFF_VEH::btnExitClick() {
    if (!SaveForExit()) return;
    // Tells closeEvent that the checks have been passed, so close() does not run SaveForExit a
    // second time.
    exiting_ = true;
    close();
    exiting_ = false;
}

// Returns true when the phone may be kept. It is called on leaving the edit and again before
// saving, since Exit can be reached by its shortcut with the focus still in the phone.
bool TfrmOFF_VEH::AcceptInsurerPhone() {
    ui::FieldDataLink::ShowCurrent(*edtInsurerPhone);
    if (refusingPhone_ || ui::PhoneNumberValidator::IsComplete(edtInsurerPhone->text()))
        return true;
    // The message box takes the focus, which can send the edit another focus-out and bring the
    // call back here through eventFilter. The flag lets that inner call pass, so one bad number
    // gives one message.
    refusingPhone_ = true;
    ShowError(QStringLiteral("Phone: Invalid input value. Enter the insurer's phone as "
                             "NNN-NNNN, (NNN)NNN-NNNN or NNN-NNN-NNNN."));
    refusingPhone_ = false;
    pcVehicle->setCurrentWidget(tsAdditional);
    edtInsurerPhone->setFocus();
    edtInsurerPhone->selectAll();
    return false;
}

// True means the form may close. The checks run from the vehicle type, through the phone, to the
// recovery code, and only then is the row posted. On each refusal or database error the result is
// false and the form stays open.
bool TfrmOFF_VEH::SaveForExit() {
    TdtmOffense& m = *dtmOffense;
    // Nothing to show, nothing to keep: the form closes.
    if (!HasVehicle()) return true;
    ui::FieldDataLink::ShowCurrent(*dlcbVehicleType);
    // This check stands before the xbIsEdit test, so Exit refuses a vehicle without a type even if
    // nothing was edited in this showing.
    if (dlcbVehicleType->currentText().isEmpty()) {
        // The field the message names is in view, and has the focus, while it is read.
        pcVehicle->setCurrentWidget(tsAdditional);
        // The panel is normally locked, so it is opened for editing first; a disabled list could
        // not take the focus.
        btnEditAdditionalInfoClick();
        dlcbVehicleType->setFocus();
        core::MessageDlg(QStringLiteral("Must select a %1 Vehicle Type for the Vehicle!")
                             .arg(m.bUseNIBRS ? QStringLiteral("NIBRS") : QStringLiteral("UCR")),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return false;
    }
    // With no edit begun in this showing there is nothing of the form's to save, and the phone and
    // recovery checks are skipped.
    if (!xbIsEdit) return true;
    if (!AcceptInsurerPhone()) return false;
    db::DataSet& rows = m.tblOFF_VEH;
    try {
        // Saving a recovery also turns the stolen code into a recovered one, so it must have a
        // recovery code first.
        if (xbVEH_RECOVER && xsVEH_RECTYPE.startsWith(u'S')) {
            if (VehicleText("RECVRDCODE").isEmpty()) {
                ShowError(QStringLiteral("Must select a Recovery Code!"));
                pcVehicle->setCurrentWidget(tsAdditional);
                btnEditAdditionalInfoClick();
                cboRecoveryCode->setFocus();
                return false;
            }
            // The user may have changed no field, leaving the row in browse state, and CODE2 can
            // be written only while the row is in edit.
            if (!Editing(rows)) rows.Edit();
            // Keeps the second character of the stolen code and adds a star: "S1" becomes "1*".
            // The member takes the new code too, so a further save in this showing does not
            // convert "1*" again.
            const QString code = xsVEH_RECTYPE.mid(1, 1) + u'*';
            VehicleField("CODE2").SetAsString(code);
            xsVEH_RECTYPE = code;
        }
        if (Editing(rows)) {
            // A failure keeps the row pending with the user's values.
            PostInTransaction(m.dbOffense, {TTransactionStep(rows)});
            RefreshDataSetKeepPosition(m.tblOFF_VEH);
        }
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Keys and closing.

bool TfrmOFF_VEH::FormKeyDown(QKeyEvent* event) {
    // Key presses with Ctrl or Alt are left to their usual handling. Shift is not tested, so Shift
    // with PageUp still moves between sections.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (event->key()) {
        case Qt::Key_PageUp:
            MoveToSection(false);
            return true;
        case Qt::Key_PageDown:
            MoveToSection(true);
            return true;
        default:
            return EnterTabsEscapeCancels(event);
    }
}

// Moves the focus to the first usable control of the next or previous section, going round at the
// ends. The focus stays where it is when no other section can take it.
void TfrmOFF_VEH::MoveToSection(bool AForward) {
    const int count = static_cast<int>(FSections.size());
    QWidget* focused = QApplication::focusWidget();
    // The innermost section holding the focus.
    int current = -1;
    for (int i = 0; i < count; ++i) {
        QWidget* section = FSections[i];
        if (!focused || !(section == focused || section->isAncestorOf(focused))) continue;
        // Sections nest, so several can hold the focus. With the focus on a feature box, entries
        // 0, 1 and 2 all match; each lies inside the one before, and gbFeatures at 2 is kept.
        if (current < 0 || FSections[current]->isAncestorOf(section)) current = i;
    }
    const int step = AForward ? 1 : -1;
    // With no section focused, the start lies just outside the list so that the first step lands
    // on an end: forward from -1 gives 0, backward from 9 gives (9 - 1 + 9) % 9 = 8.
    int index = current < 0 ? (AForward ? -1 : count) : current;
    for (int tried = 0; tried < count; ++tried) {
        // Adding count keeps the remainder from going negative. Back from section 0 gives (0 - 1 +
        // 9) % 9 = 8, where -1 % 9 would be -1 in C++ and index outside the list.
        index = (index + step + count) % count;
        // Back at the starting section: all the others were tried and none could take the focus.
        if (index == current) return;
        if (!SectionQualifies(FSections[index])) continue;
        if (QWidget* target = FirstFocusable(FSections[index])) {
            target->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TfrmOFF_VEH::eventFilter(QObject* watched, QEvent* event) {
    // What the insurer's phone cannot take is refused before it is written.
    if (watched == edtInsurerPhone && event->type() == QEvent::FocusOut && isVisible() &&
        !AcceptInsurerPhone())
        return true;
    // Returning true above stops the focus-out from reaching the edit, so its own handling of
    // leaving does not run on a refused number. Other events take the usual way.
    return TOrvThemeForm::eventFilter(watched, event);
}

void TfrmOFF_VEH::closeEvent(QCloseEvent* event) {
    // A change of this showing goes through the checks of "E&xit".
    if (!exiting_ && ChangePending() && !SaveForExit()) {
        // Ignoring the event keeps the window open with the row still pending, so the user can
        // correct it or try again.
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// Undoes what FormShow set up for the showing. The type filter is taken off because the form can
// close while the type list still has the focus. The vehicle rows stay open, as the report editor
// uses them too.
void TfrmOFF_VEH::FormClose() {
    TdtmOffense& m = *dtmOffense;
    RestoreLookupFilter();
    m.qryPropertyTypes.SetFiltered(false);
    for (db::DataSet* list : {static_cast<db::DataSet*>(&dtmMastCfg->tblVehClr),
                              static_cast<db::DataSet*>(&dtmMastCfg->tblVehStyle),
                              static_cast<db::DataSet*>(&m.qryPropertyTypes)})
        list->Close();
    ValidationEditorClosed(btnErrorsAndWarnings);
}

namespace fmOFF_VEH {

bool IsRecoveryCode(const QString& VehicleCode) {
    return IsRecoveryVehicleCode(VehicleCode);
}

// Adds the index vehicle to the report as a new row linked to a person, a business or neither. It
// returns true with that row current, or false after showing the error. The whole fill runs as one
// transaction step, so a failure at any field ends in the same catch.
bool AddIndexVehicle(const QString& OffenseReportFKey, const QString& PersonKey,
                     const QString& BusinessKey, QChar OwnerType, const QString& VehicleCode,
                     std::shared_ptr<IVehicle> Vehicle) {
    // No vehicle means the user chose none. That is not an error, so there is no message and the
    // rows are untouched.
    if (!Vehicle) return false;
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& rows = m.tblOFF_VEH;
    QString key;
    try {
        PostInTransaction(
            m.dbOffense, {TTransactionStep([&] {
                const QString offenseNo = m.GetOffenseNoByUniqueKey(OffenseReportFKey);
                rows.Append();
                // The row has its key as soon as it is appended. It is kept here because it is the
                // sure way to find the row after the refresh below.
                key = VehicleField("UniqueKey").AsString();
                VehicleField("OFFENSENO").SetAsString(offenseNo);
                VehicleField("OFFENSENOB").SetAsString(offenseNo);
                VehicleField("OffenseReportUniqueFKey").SetAsString(OffenseReportFKey);
                // A missing link is stored as null, not as an empty string, so the row does not
                // carry a key that matches no person or business.
                const auto link = [](const char* name, const QString& value) {
                    if (value.isEmpty())
                        VehicleField(name).Clear();
                    else
                        VehicleField(name).SetAsString(value);
                };
                link("PersonUniqueFKey", PersonKey);
                link("BusinessUniqueFKey", BusinessKey);
                VehicleField("CODE1").SetAsString(QString(OwnerType));
                VehicleField("CODE2").SetAsString(VehicleCode);
                VehicleField("DATE").SetAsDateTime(Date());
                // The gateway writes the vehicle's own description into the row appended above, so
                // it has to run while that row is still current and in insert.
                TOffenseVehicleGateway gateway(rows);
                gateway.SetVehicle(Vehicle);
                gateway.Update();
            })});
    } catch (const std::exception& e) {
        // The dataset is put right before the message appears, so the failed row is not left
        // pending while the box waits for an answer.
        UndoAdd(m);
        core::MessageDlg(QString::fromUtf8(e.what()), core::MsgDlgType::Error,
                         {core::MsgDlgBtn::OK});
        return false;
    }
    rows.Refresh();
    // A refresh need not leave the new row current. Locating it by key matters because the editor
    // opens on the current row, as AddNewVehicle relies on.
    rows.Locate(QStringLiteral("UniqueKey"), key);
    return true;
}

// Lets the user choose or add a vehicle in the master index. Null comes back when the library or
// its vehicle index is not available, and AddIndexVehicle treats that like a choice of nothing.
std::shared_ptr<IVehicle> SelectIndexVehicle(const QString& ALoginName) {
    const std::shared_ptr<IMasterIndexes> indexes = MasterIndexLibrary();
    if (!indexes) return nullptr;
    // The name is set before the vehicle index is asked for, so the index work is done under this
    // user.
    indexes->SetUserName(ALoginName);
    const std::shared_ptr<IVehicleIndex> index = indexes->VehicleIndex();
    if (!index) return nullptr;
    return index->AddVehicle(QStringLiteral("Offense Report"));
}

bool AddNewVehicle(const QString& OffenseReportFKey, const QString& PersonKey,
                   const QString& BusinessKey, QChar OwnerType, const QString& VehicleCode) {
    std::shared_ptr<IVehicle> vehicle = SelectIndexVehicle(CurrentUserName());
    // Nothing chosen: no row, and no editor over whatever row is current.
    if (!AddIndexVehicle(OffenseReportFKey, PersonKey, BusinessKey, OwnerType, VehicleCode,
                         std::move(vehicle)))
        return false;
    ::ShowOffenseVehicle(IsRecoveryCode(VehicleCode), VehicleCode);
    // True tells the caller that the row was added. It does not depend on what the user then did
    // in the editor, since the add was saved before the editor opened.
    return true;
}

void ShowOffenseVehicle(bool ARecover, const QString& AVehicleCode) {
    // This function does not make the form itself: CreateVehicleEditorForm must have run first,
    // and its constructor fills the pointer tested here.
    if (!frmOFF_VEH)
        throw Exception(QStringLiteral("The vehicle editor was not made at start-up."));
    frmOFF_VEH->ShowVehicle(ARecover, AVehicleCode);
}

QWidget* CreateVehicleEditorForm() {
    // The form is made without an owner widget, so no parent destroys it; whoever receives the
    // pointer has to see to its lifetime.
    return new TfrmOFF_VEH();
}

// Connects the global hooks, which share their names with functions in this namespace; the leading
// :: picks the hook. It must run before AddNewVehicle, which opens the editor through the hook and
// not by a direct call.
void InstallVehicleEditor() {
    ::ShowOffenseVehicle.Install(&fmOFF_VEH::ShowOffenseVehicle);
    ::AddIndexVehicle.Install(&fmOFF_VEH::AddIndexVehicle);
    ::SelectVehicleCodes.Install(&fmOFF_VehClass::SelectVehicleCodes);
}

}  // namespace fmOFF_VEH
