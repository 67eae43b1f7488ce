// The property editor and the entry routine the report editor's hook calls.
#include "involvements/fmOFF_PRP.h"

#include "common/utJuvenileInfo.h"
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Modal.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Resolves a column of tblOFF_PRP by name on its current row, so the result belongs to whichever
// item the data set stands on at the time of the call.
db::Field& Item(const char* name) {
    return dtmOffense->tblOFF_PRP.FieldByName(QLatin1String(name));
}

// Trimming lets a code stored with padding compare equal to its bare letter: "S " reads as "S",
// and a value of blanks alone counts as empty in the checks below.
QString ItemText(const char* name) {
    return Item(name).AsString().trimmed();
}

// Insert counts as editing too, so a newly appended item that was never posted is saved or
// cancelled by the same paths as a changed one.
bool Editing(const db::DataSet& rows) {
    return rows.State() == db::DataSetState::Edit || rows.State() == db::DataSetState::Insert;
}

void ShowError(const QString& text) {
    core::MessageDlg(text, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

void Warn(const QString& text) {
    core::MessageDlg(text, core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
}

// A list that is already open is left as it is, so calling this again costs nothing and keeps its
// rows. A closed one is prepared at most once before it opens.
void OpenList(TTvMSStoredProc& list) {
    if (list.Active()) return;
    if (!list.Prepared()) list.Prepare();
    list.Open();
}

// Yellow while a required value is missing.
void Colour(QWidget* control, bool missing) {
    // An empty style sheet removes the yellow and gives the control back its inherited look.
    control->setStyleSheet(missing ? QStringLiteral("background-color: yellow") : QString());
}

// A person's name as the lists show it: last name, title, first and middle
// name, each trimmed, joined by single blanks, in capitals.
QString NameExpression() {
    // Each part is either an empty string or a blank followed by the trimmed value, so missing
    // parts leave no double blanks. With LNAME "Doe", TITLE null, FNAME "Ann" and MNAME empty, the
    // sum is " Doe" + "" + " Ann" + "", and LTRIM and UPPER turn it into "DOE ANN". The ISNULL
    // test matters because in SQL Server a null operand would normally make the whole
    // concatenation null.
    QStringList parts;
    for (const char* column : {"LNAME", "TITLE", "FNAME", "MNAME"})
        parts << QStringLiteral("CASE WHEN LTRIM(RTRIM(ISNULL(A.%1, ''))) = '' THEN '' "
                                "ELSE ' ' + LTRIM(RTRIM(A.%1)) END")
                     .arg(QLatin1String(column));
    return QStringLiteral("UPPER(LTRIM(%1))").arg(parts.join(QStringLiteral(" + ")));
}

// The expression relies on the aliases A for the person row and O for the offense row, so a query
// that embeds it must define both.
const QString JuvenileExpression =
    QStringLiteral("CFG.dbo.fntv_IsJuvenile2(A.DOB, O.Occur_Date, GetDate(), A.CODE)");

// The property codes as stored and shown, sorted: "*" comes first.
const std::pair<const char*, const char*> PropertyCodes[] = {
    {"*", "* - STOLEN & RECOVERED"},   {"B", "B - BURNED"},  {"C", "C - COUNTERFEITED/FORGED"},
    {"D", "D - DAMAGED/DESTROYED"},    {"E", "E - EVIDENCE"}, {"F", "F - FOUND"},
    {"L", "L - LOST"},                 {"M", "M - MISSING"},  {"S", "S - STOLEN"},
    {"U", "U - UNKNOWN"},              {"Z", "Z - SEIZED"}};

}  // namespace

// ---------------------------------------------------------------------------
// The window.

TfrmOFF_PRP::TfrmOFF_PRP(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOFF_PRP"));
    setWindowTitle(QStringLiteral("Offense Report Property Add/View"));
    TdtmOffense& m = *dtmOffense;
    ui::DataSource* source = &m.dtsOFF_PRP;

    // The query gets its connection here but no SQL; OpenPersonLookup writes the text and opens it
    // at each showing. It is read-only, and the three person boxes further down draw their names
    // from it.
    qryPersonLookup.setObjectName(QStringLiteral("qryPersonLookup"));
    qryPersonLookup.SetConnection(&m.dbOffense);
    qryPersonLookup.SetReadOnly(true);
    qryPersonLookup.SetRecordLocksMake(false);
    dtsPersonLookup.setObjectName(QStringLiteral("dtsPersonLookup"));
    dtsPersonLookup.SetDataSet(&qryPersonLookup);

    const ui::BoundControls bound(*source);
    // The boxes made here share one table, tblCfgChoices, and differ by the group number passed
    // in. A state left on that table by one box therefore concerns the others as well.
    const auto choice = [&](QWidget* parent, const char* name, const char* field, int group) {
        return NewChoiceLookup(parent, QLatin1String(name), *source, QLatin1String(field),
                               m.tblCfgChoices, group);
    };
    const auto group = [](QWidget* parent, const char* name, const QString& caption) {
        auto* g = new QGroupBox(caption, parent);
        g->setObjectName(QLatin1String(name));
        return g;
    };
    // Rows of captioned controls, one or two pairs to a row.
    const auto place = [](QGridLayout* grid, QWidget* parent,
                          std::initializer_list<std::pair<const char*, QWidget*>> cells,
                          int perRow = 2) {
        // A cell's index gives its place: the row is the index divided by perRow, and each pair
        // takes two columns, caption then control. With two pairs to a row, the sixth cell (index
        // 5) lands in row 2, its caption in column 2 and its control in column 3.
        int at = 0;
        for (const auto& [caption, control] : cells) {
            grid->addWidget(new QLabel(QLatin1String(caption), parent), at / perRow,
                            (at % perRow) * 2);
            grid->addWidget(control, at / perRow, (at % perRow) * 2 + 1);
            ++at;
        }
        grid->setColumnStretch(1, 1);
        if (perRow > 1) grid->setColumnStretch(3, 1);
    };

    auto* layout = new QVBoxLayout(this);
    pcProperty = new QTabWidget(this);
    pcProperty->setObjectName(QStringLiteral("pcProperty"));
    tsProperty = new QWidget(pcProperty);
    tsProperty->setObjectName(QStringLiteral("tsProperty"));
    pcProperty->addTab(tsProperty, QStringLiteral("&Property"));
    layout->addWidget(pcProperty);
    auto* page = new QGridLayout(tsProperty);

    auto* item = new QWidget(tsProperty);
    item->setObjectName(QStringLiteral("pnlItem"));
    auto* itemGrid = new QGridLayout(item);
    itemGrid->setContentsMargins(0, 0, 0, 0);
    cboCode = bound.Combo(item, "cboCode", "CODE");
    // The list shows the long text while the row stores the bare code, which is what the
    // comparisons with "*", "S", "M" and "L" in this unit rely on.
    for (const auto& [stored, shown] : PropertyCodes)
        cboCode->AddItem(QString::fromUtf8(shown), QLatin1String(stored));
    dlcbArticle = bound.Lookup(item, "dlcbArticle", "FK_PropertyType", &m.qryPropertyTypes,
                               "UniqueKey", "Description");
    edtDescription = bound.Edit(item, "edtDescription", "DESCRIPT");
    edtSerialNo = bound.Edit(item, "edtSerialNo", "SERNO");
    edtBrand = bound.Edit(item, "edtBrand", "BRAND");
    edtModelNo = bound.Edit(item, "edtModelNo", "MODELNO");
    edtQuantity = bound.Edit(item, "edtQuantity", "QUANTITY");
    edtValue = bound.Edit(item, "edtValue", "VALUE");
    dlcbNCICCode = bound.Lookup(item, "dlcbNCICCode", "NCICCODE", &dtmMastCfg->tblNCICCode,
                                "NCICCODE", "NCICCODE;DESCRIPT");
    edtOAN = bound.Edit(item, "edtOAN", "OAN");
    edtReceipt = bound.Edit(item, "edtReceipt", "RECEIPT");
    cboTheftLocation = bound.Combo(item, "cboTheftLocation", "TheftLocationCode");
    place(itemGrid, item,
          {{"Property Code", cboCode},
           {"Article", dlcbArticle},
           {"Description", edtDescription},
           {"Serial No", edtSerialNo},
           {"Brand", edtBrand},
           {"Model Number", edtModelNo},
           {"Quantity", edtQuantity},
           {"$ Value", edtValue},
           {"NCIC Code", dlcbNCICCode},
           {"OAN", edtOAN},
           {"Receipt", edtReceipt},
           {"Theft Location", cboTheftLocation}});
    page->addWidget(item, 0, 0, 1, 2);

    gbRecovery = group(tsProperty, "gbRecovery", QStringLiteral("Recovery"));
    auto* recovery = new QGridLayout(gbRecovery);
    dtpRecovered = new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, gbRecovery);
    dtpRecovered->setObjectName(QStringLiteral("dtpRecovered"));
    dtpRecovered->SetDataSource(source);
    dtpRecovered->SetDataField(QStringLiteral("RECOVERED"));
    edtRecValue = bound.Edit(gbRecovery, "edtRecValue", "VALRECOVER");
    cboRecoveredLocation = bound.Combo(gbRecovery, "cboRecoveredLocation", "RecoveredLocationCode");
    place(recovery, gbRecovery,
          {{"Recovered", dtpRecovered},
           {"$ Rec Value", edtRecValue},
           {"Recovered Location", cboRecoveredLocation}},
          1);
    page->addWidget(gbRecovery, 1, 0);

    gbPawn = group(tsProperty, "gbPawn", QStringLiteral("Pawn"));
    auto* pawn = new QGridLayout(gbPawn);
    // Pawn values are shown through text controls, not edits, because this window displays them
    // without offering to change them.
    const auto shown = [&](const char* name, const char* field) {
        auto* t = new ui::DBText(gbPawn);
        t->setObjectName(QLatin1String(name));
        t->SetDataSource(source);
        t->SetDataField(QLatin1String(field));
        return t;
    };
    dbtPawnRepNo = shown("dbtPawnRepNo", "PAWNREPNO");
    dbtPawnStatus = shown("dbtPawnStatus", "LONGDESCR");
    imgPawnStatus = new QLabel(gbPawn);
    imgPawnStatus->setObjectName(QStringLiteral("imgPawnStatus"));
    imgPawnStatus->setFixedSize(18, 18);
    pawn->addWidget(new QLabel(QStringLiteral("Pawn Ticket Number:"), gbPawn), 0, 0);
    pawn->addWidget(dbtPawnRepNo, 0, 1);
    pawn->addWidget(new QLabel(QStringLiteral("Pawn Hit Status:"), gbPawn), 1, 0);
    pawn->addWidget(dbtPawnStatus, 1, 1);
    pawn->addWidget(imgPawnStatus, 1, 2);
    pawn->setColumnStretch(1, 1);
    page->addWidget(gbPawn, 1, 1);

    gbFirearm =
        group(tsProperty, "gbFirearm", QStringLiteral("Firearm Information (If Applicable)"));
    auto* firearm = new QGridLayout(gbFirearm);
    edtFirearmCaliber = bound.Edit(gbFirearm, "edtFirearmCaliber", "FirearmCaliber");
    edtFirearmBarrelLength = bound.Edit(gbFirearm, "edtFirearmBarrelLength", "FirearmBarrelLength");
    dlcbFirearmFinish = bound.Lookup(gbFirearm, "dlcbFirearmFinish", "FirearmFinish",
                                     &m.tblPropertyFirearmFinish, "StoreValue", "DisplayValue");
    dlcbFirearmType = bound.Lookup(gbFirearm, "dlcbFirearmType", "FirearmType",
                                   &m.tblPropertyFirearmType, "StoreValue", "DisplayValue");
    place(firearm, gbFirearm,
          {{"Caliber", edtFirearmCaliber},
           {"Barrel Length (inches)", edtFirearmBarrelLength},
           {"Finish", dlcbFirearmFinish},
           {"Type", dlcbFirearmType}},
          1);
    page->addWidget(gbFirearm, 2, 0);

    gbRelatedPerson = group(tsProperty, "gbRelatedPerson",
                            QStringLiteral("Related Person (If Applicable)"));
    auto* related = new QGridLayout(gbRelatedPerson);
    // Owner, Seized From and Released To store a person's UniqueKey and show the Name column,
    // which OpenPersonLookup may have masked.
    const auto person = [&](const char* name, const char* field) {
        return bound.Lookup(gbRelatedPerson, name, field, &qryPersonLookup, "UniqueKey", "Name");
    };
    dlcbOwner = person("dlcbOwner", "PersonOwnerFKey");
    dlcbSeizedFrom = person("dlcbSeizedFrom", "PersonSeizedFromFKey");
    dlcbReleasedTo = person("dlcbReleasedTo", "PersonReleasedToFKey");
    edtReleasedDateTime = new ui::DBEdit(gbRelatedPerson);
    edtReleasedDateTime->setObjectName(QStringLiteral("edtReleasedDateTime"));
    edtReleasedDateTime->SetDataSource(source);
    edtReleasedDateTime->SetDataField(QStringLiteral("PersonReleasedToDateTime"));
    place(related, gbRelatedPerson,
          {{"Owner", dlcbOwner},
           {"Seized From", dlcbSeizedFrom},
           {"Released To", dlcbReleasedTo},
           {"Released Date/Time", edtReleasedDateTime}},
          1);
    page->addWidget(gbRelatedPerson, 2, 1);

    gbDrug = group(tsProperty, "gbDrug", QStringLiteral("Drug Information (If Applicable)"));
    auto* drug = new QGridLayout(gbDrug);
    // The group numbers 34, 35 and 50 select which choices each drug box offers and must match the
    // groups stored in the choice table.
    dlcbDrugType = choice(gbDrug, "dlcbDrugType", "DrugType1", 34);
    edtDrugQuantity = bound.Edit(gbDrug, "edtDrugQuantity", "DrugQuantity1");
    dlcbDrugMeasurement = choice(gbDrug, "dlcbDrugMeasurement", "DrugMeasurement1", 35);
    dlcbDrugActivity = choice(gbDrug, "dlcbDrugActivity", "DrugActivity1", 50);
    place(drug, gbDrug,
          {{"Drug Type", dlcbDrugType},
           {"Drug Quantity", edtDrugQuantity},
           {"Drug Quantity Type/Measurement", dlcbDrugMeasurement},
           {"Drug Activity", dlcbDrugActivity}});
    page->addWidget(gbDrug, 3, 0, 1, 2);

    // Both location lists hold the agency's property locations.
    QStringList locations;
    m.LoadDBLookupComboBoxWithMFCfgLookupChoices(locations,
                                                 QStringLiteral("OffenseReportPropertyLocationCode"));
    // Each line holds the shown text, a tab and the stored code. A line "Garage", tab, "G" would
    // show Garage and store G; a line without a tab would store an empty value.
    for (ui::DBComboBox* list : {cboTheftLocation, cboRecoveredLocation})
        for (const QString& line : locations)
            list->AddItem(line.section(u'\t', 0, 0), line.section(u'\t', 1));

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Qt dialogs let Enter press an auto-default button. Turning that off keeps Enter in a
        // field from setting off Cancel, Exit or one of the others.
        b->setAutoDefault(false);
        return b;
    };
    btnErrorsAndWarnings = button("btnErrorsAndWarnings", QStringLiteral("Errors and Warnings"));
    // Hidden from the start; FormShow hands the button to ValidationEditorShown and FormClose
    // hands it to ValidationEditorClosed.
    btnErrorsAndWarnings->hide();
    btnAddAdditional = button("btnAddAdditional", QStringLiteral("&Add Additional"));
    btnEdit = button("btnEdit", QStringLiteral("&Edit"));
    btnCancel = button("btnCancel", QStringLiteral("&Cancel"));
    btnExit = button("btnExit", QStringLiteral("E&xit"));
    buttons->addWidget(btnErrorsAndWarnings);
    buttons->addStretch();
    for (QPushButton* b : {btnAddAdditional, btnEdit, btnCancel, btnExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // The messages window may not exist, so its pointer is tested at the moment of the click.
    connect(btnErrorsAndWarnings, &QPushButton::clicked, this, [] {
        if (frmValidationRulesMsg) frmValidationRulesMsg->ShowForm(false);
    });
    connect(btnAddAdditional, &QPushButton::clicked, this, [this] { btnAddAdditionalClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // Exit merely closes the window; the checks and the save happen in closeEvent, so the window's
    // own close box takes the same path.
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });

    // The activated signal comes from the user's choice and not from values set in code, so
    // filling CODE in FormShow does not run this. Leaving the box runs the same routine through
    // eventFilter.
    connect(cboCode, &QComboBox::activated, this, [this] { cboCodeExit(); });
    // The list is narrowed while the user is in the box and widened again on leaving. Outside the
    // box the full list is needed, so that an item whose stored type the filter excludes can still
    // find its description.
    connect(dlcbArticle, &ui::DBLookupCombo::Enter, this, [&m] {
        m.qryPropertyTypes.SetFilter(QStringLiteral("Include = True AND Vehicle = False"));
        m.qryPropertyTypes.SetFiltered(true);
    });
    connect(dlcbArticle, &ui::DBLookupCombo::Exit, this, [this, &m] {
        m.qryPropertyTypes.SetFiltered(false);
        Colour(dlcbArticle, Item("FK_PropertyType").IsNull());
    });
    resize(780, 720);
}

TfrmOFF_PRP::~TfrmOFF_PRP() = default;

bool TfrmOFF_PRP::CanEdit() {
    // Without a report editor host there is nobody to grant the right, so the answer is no. The
    // pointer test must come first.
    return ReportEditorHost() && ReportEditorHost()->CAN_EDIT(false);
}

bool TfrmOFF_PRP::EnterEdit() {
    db::DataSet& rows = dtmOffense->tblOFF_PRP;
    // An edit or insert already under way is simply continued. This makes the call cheap to
    // repeat, which matters because eventFilter and the field rules below ask for it again and
    // again.
    if (Editing(rows)) return true;
    // With no current row there is nothing to edit; a new item has to come from
    // btnAddAdditionalClick, which appends one.
    if (!rows.Active() || rows.IsEmpty()) return false;
    try {
        rows.Edit();
    } catch (const Exception& e) {
        // An item another user edits: its holder is named, nothing changes.
        ShowError(e.Message());
        return false;
    }
    return true;
}

void TfrmOFF_PRP::SetColumnWidths() {
    // The widths come from the database and are fetched once per form, even if it is shown again.
    if (widthsSet_) return;
    widthsSet_ = true;
    for (ui::DBEdit* e : findChildren<ui::DBEdit*>()) {
        // Edits bound to another source are passed over, since the widths asked for are those of
        // Off_Prp columns.
        if (e->DataSource() != &dtmOffense->dtsOFF_PRP) continue;
        const int width =
            ColumnWidth(dtmOffense->dbOffense, QStringLiteral("Off_Prp"), e->DataField());
        // A width of zero or less sets no limit, so such a field keeps the length it had.
        if (width > 0) e->setMaxLength(width);
    }
}

void TfrmOFF_PRP::OpenPersonLookup() {
    TdtmOffense& m = *dtmOffense;
    // The condition holds when the person is a juvenile and the parameter is 0. It appears in the
    // name column and, when names are masked, a second time in the sort order, so both follow one
    // rule.
    const QString masked = JuvenileExpression + QStringLiteral(" = 1 AND :CanViewJuvenileInfo = 0");
    // Masked names come first, so that their order tells nothing of them.
    const bool shown = JuvenileInfoShown(m.TvConfigInfo.IsMobile(),
                                         dtmAccess && dtmAccess->CanViewJuvenileInfo());
    qryPersonLookup.Close();
    // With the right to see juveniles the parameter is 1, the mask fails for all rows and the
    // order is plainly by name. Without it the parameter is 0: a juvenile reads '[JUVENILE]' and
    // sorts with 0, the others with 1. The outer join keeps persons who have no matching Offense
    // row.
    qryPersonLookup.SetSQL(
        QStringLiteral("SELECT A.UniqueKey,\n"
                       "  CASE WHEN %1 THEN '[JUVENILE]' ELSE %2 END AS Name\n"
                       "FROM Off_Per A\n"
                       "  LEFT OUTER JOIN Offense O ON O.UniqueKey = A.OffenseReportUniqueFKey\n"
                       "WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey\n"
                       "ORDER BY %3A.LNAME, A.TITLE, A.FNAME, A.MNAME")
            .arg(masked, NameExpression(),
                 shown ? QString()
                       : QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END, ").arg(masked)));
    db::Param& canView = qryPersonLookup.ParamByName(QStringLiteral("CanViewJuvenileInfo"));
    canView.SetDataType(db::FieldType::Integer);
    canView.SetValue(shown ? 1 : 0);
    // The list is limited to the persons of one report, so xsOffNo must be set before this runs;
    // EditProperty does that before showing the window.
    qryPersonLookup.ParamByName(QStringLiteral("OffenseReportUniqueFKey"))
        .SetValue(m.GetUniqueKeyByOffenseNo(xsOffNo));
    qryPersonLookup.Open();
}

// ---------------------------------------------------------------------------
// Showing.

void TfrmOFF_PRP::EditProperty(TTvPropertyAction AAction, const QString& AOffenseNo) {
    // Both values must be in place before ShowModal, because the show event runs FormShow, which
    // reads them.
    xsOffNo = AOffenseNo;
    FPropertyAction = AAction;
    db::Query& items = dtmOffense->tblOFF_PRP;
    try {
        ui::ShowModal(*this);
    } catch (...) {
        // An exception leaving the modal loop would otherwise leave the shared data set in edit
        // with nobody to finish it. The edit is dropped and the exception passed on to the caller.
        if (Editing(items)) items.Cancel();
        throw;
    }
    // A form closed without its own close leaves nothing half-edited.
    if (Editing(items)) items.Cancel();
    // Rereads the rows after the window is gone, so that other users of the shared data set see
    // what is stored, with the position kept.
    RefreshDataSetKeepPosition(items);
}

void TfrmOFF_PRP::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running FormShow for those would reset the edit state and, for paAdd, append
    // another item.
    if (!event->spontaneous()) FormShow();
}

void TfrmOFF_PRP::FormShow() {
    TdtmOffense& m = *dtmOffense;
    xbEdit = false;
    SetColumnWidths();
    OpenPersonLookup();
    OpenList(m.tblPropertyFirearmFinish);
    OpenList(m.tblPropertyFirearmType);
    pcProperty->setCurrentWidget(tsProperty);
    // The page stays disabled until btnEditClick enables it, so opening an item to view does not
    // let it be changed by a stray key.
    tsProperty->setEnabled(false);
    gbRecovery->setEnabled(false);
    if (!m.qryPropertyTypes.Active()) m.qryPropertyTypes.Open();
    m.qryPropertyTypes.SetFiltered(false);
    SetTableOrderFields(dtmMastCfg->tblNCICCode, QStringLiteral("NCICCODE"));
    if (!dtmMastCfg->tblNCICCode.Active()) dtmMastCfg->tblNCICCode.Open();
    if (!m.tblCfgChoices.Active()) m.tblCfgChoices.Open();
    // An item already being edited or inserted is not refreshed, so its pending values are left
    // alone.
    if (!Editing(m.tblOFF_PRP)) RefreshDataSetKeepPosition(m.tblOFF_PRP);
    // The released date shows with its time of day.
    Item("PersonReleasedToDateTime").SetDisplayFormat(QStringLiteral("mm/dd/yyyy hh:nn AM/PM"));
    UpdatePawnDisplay();
    btnExit->setText(QStringLiteral("E&xit"));
    switch (FPropertyAction) {
        // Adding goes through the same routine as the button, which checks the right to edit,
        // appends the row and turns the page on. If the right is missing, the page stays disabled.
        case TTvPropertyAction::paAdd:
            btnAddAdditionalClick();
            break;
        case TTvPropertyAction::paRecover:
            if (EnterEdit()) {
                // Marking an item recovered fills in the code and today's date before
                // btnEditClick, because that call enables the recovery group by looking at the
                // code and then focuses the date.
                Item("CODE").SetAsString(QStringLiteral("*"));
                Item("RECOVERED").SetAsDateTime(Date());
                btnEditClick();
            }
            break;
        case TTvPropertyAction::paView:
            btnEdit->setFocus();
            break;
    }
    ValidationEditorShown(this, btnErrorsAndWarnings);
}

void TfrmOFF_PRP::UpdatePawnDisplay() {
    // Runs after showing, appending and saving, since each can change the current item. Without an
    // open set and a row, no field is looked up and the group is hidden.
    const db::DataSet& rows = dtmOffense->tblOFF_PRP;
    const bool hasRow = rows.Active() && !rows.IsEmpty();
    const db::Field* index = hasRow ? rows.FindField(QStringLiteral("STATUS_INDEX")) : nullptr;
    // The picture starts out null, so an item without a status index or icon clears the one left
    // by the previous item.
    QPixmap picture;
    if (index && !index->IsNull() && ReportEditorHost()) {
        const QIcon icon = ReportEditorHost()->imgCICGrid(index->AsInteger());
        if (!icon.isNull()) picture = icon.pixmap(16, 16);
    }
    imgPawnStatus->setPixmap(picture);
    const db::Field* status = hasRow ? rows.FindField(QStringLiteral("LONGDESCR")) : nullptr;
    gbPawn->setVisible(status && !status->IsNull());
}

// ---------------------------------------------------------------------------
// The buttons and fields.

void TfrmOFF_PRP::btnAddAdditionalClick() {
    if (!CanEdit()) return;
    db::Query& items = dtmOffense->tblOFF_PRP;
    // The pending item is saved first, through the same checks as closing.
    if (Editing(items) && (!CheckItem() || !SaveItem())) return;
    // From here the appended row is current, and it gets its report number and report key at once,
    // so that it belongs to the right report when posted.
    items.Append();
    Item("OFFENSENO").SetAsString(xsOffNo);
    Item("OffenseReportUniqueFKey").SetAsString(dtmOffense->GetUniqueKeyByOffenseNo(xsOffNo));
    Item("PropertyType").SetAsInteger(40001);
    // The action is set to paAdd so that btnEditClick puts the focus in the property code, even if
    // the window was opened to recover an item.
    FPropertyAction = TTvPropertyAction::paAdd;
    btnEditClick();
    UpdatePawnDisplay();
}

void TfrmOFF_PRP::btnEditClick() {
    if (!CanEdit()) return;
    // This flag makes closeEvent check and save the item. The row itself is not put into edit
    // here; that waits for the first change, which eventFilter notices, so no lock is taken before
    // it is needed.
    xbEdit = true;
    if (!dtmMastCfg->tblNCICCode.Active()) dtmMastCfg->tblNCICCode.Open();
    btnExit->setText(QStringLiteral("Save && E&xit"));
    // The page has to be enabled before SetRecoveryGroup, which tests it, and before the focus is
    // set, because a disabled control cannot take it.
    tsProperty->setEnabled(true);
    SetRecoveryGroup();
    if (pcProperty->currentWidget() == tsProperty) {
        if (FPropertyAction == TTvPropertyAction::paRecover)
            dtpRecovered->setFocus();
        else
            cboCode->setFocus();
    }
}

void TfrmOFF_PRP::btnCancelClick() {
    db::Query& items = dtmOffense->tblOFF_PRP;
    if (Editing(items)) {
        // Clearing xbEdit after the cancel lets closeEvent go straight through; otherwise it would
        // check and try to save the item just abandoned.
        items.Cancel();
        xbEdit = false;
    }
    close();
}

void TfrmOFF_PRP::reject() {
    // Esc in a Qt dialog ends in reject. Sending it through the cancel path discards the pending
    // item and closes by way of closeEvent, where FormClose runs.
    btnCancelClick();
}

void TfrmOFF_PRP::SetRecoveryGroup() {
    const db::DataSet& rows = dtmOffense->tblOFF_PRP;
    const bool recovered = rows.Active() && ItemText("CODE") == u"*";
    // Both conditions are needed: the code must be "*" and the page must already be open for
    // editing.
    gbRecovery->setEnabled(recovered && tsProperty->isEnabled());
}

void TfrmOFF_PRP::cboCodeExit() {
    db::DataSet& rows = dtmOffense->tblOFF_PRP;
    // An empty set is accepted only while a row is being inserted, since otherwise there is no
    // item to apply the rules to.
    if (!rows.Active() || (rows.IsEmpty() && !Editing(rows))) return;
    const QString code = ItemText("CODE");
    Colour(cboCode, code.isEmpty());
    // Recovery data belong to a stolen-and-recovered item alone.
    if (code != u"*") {
        // The edit starts only if there is something to clear, so passing through the box on an
        // unaffected item takes no lock. Changing "*" to "S" empties both the recovered date and
        // the value; changing to "*" fills in today's date, but keeps a date already there.
        if ((!Item("RECOVERED").IsNull() || !Item("VALRECOVER").IsNull()) && EnterEdit()) {
            Item("RECOVERED").Clear();
            Item("VALRECOVER").Clear();
        }
    } else if (Item("RECOVERED").IsNull() && EnterEdit()) {
        Item("RECOVERED").SetAsDateTime(Date());
    }
    SetRecoveryGroup();
}

bool TfrmOFF_PRP::AcceptNumber(ui::DBEdit* AEdit) {
    // The error box takes the focus, which can raise another focus-out while the first is still
    // being handled. The flag lets that nested call pass, so the message is not shown twice.
    if (refusing_) return true;
    try {
        // Pushes the typed text into the field now, so that a value the field refuses is reported
        // at the box where it was typed and not later at saving.
        AEdit->UpdateRecord();
    } catch (const Exception& e) {
        refusing_ = true;
        ShowError(e.Message());
        refusing_ = false;
        AEdit->setFocus();
        AEdit->selectAll();
        return false;
    }
    return true;
}

bool TfrmOFF_PRP::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only controls inside the property page are of interest; the buttons and the page itself pass
    // through untouched.
    const bool onPage = widget && widget != tsProperty && tsProperty->isAncestorOf(widget);
    if (onPage && isVisible()) {
        // An editable combo box receives its events in an inner edit control, so the parent is
        // tested as well as the widget.
        const bool inCombo =
            qobject_cast<QComboBox*>(widget) || qobject_cast<QComboBox*>(widget->parent());
        const bool releasedKey = watched == edtReleasedDateTime &&
                                 event->type() == QEvent::KeyPress &&
                                 static_cast<QKeyEvent*>(event)->text() == u"*";
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A list also changes its value by the keys that move through it.
            const bool moves = inCombo && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                                           key->key() == Qt::Key_PageUp ||
                                           key->key() == Qt::Key_PageDown ||
                                           key->key() == Qt::Key_Home || key->key() == Qt::Key_End);
            // Combinations with Alt or Ctrl, such as Ctrl+C, are not taken as a change and leave
            // the row out of edit.
            const bool command = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
            const bool changes =
                !command && ((!key->text().isEmpty() && key->text().at(0).isPrint()) ||
                             key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                             moves);
            // Typing starts the edit here, so that a lock error is shown and
            // the key refused rather than raised from the control.
            if (changes && !Editing(dtmOffense->tblOFF_PRP) && !EnterEdit()) return true;
        } else if (event->type() == QEvent::MouseButtonPress && inCombo) {
            // Pressing the mouse on a list is treated as the start of a change. If the row cannot
            // be edited, the press is swallowed and the list does not open.
            if (!Editing(dtmOffense->tblOFF_PRP) && !EnterEdit()) return true;
        }
        // An asterisk typed in the released box stands for the current date and time. The key is
        // consumed, so the character itself never reaches the text, and the new value is left
        // selected.
        if (releasedKey) {
            if (!EnterEdit()) return true;
            Item("PersonReleasedToDateTime").SetAsDateTime(Now());
            edtReleasedDateTime->selectAll();
            return true;
        }
        // Leaving the code box applies the recovery rules; leaving one of the four number boxes
        // stores its text. A refused number also swallows the event, after AcceptNumber has sent
        // the focus back.
        if (event->type() == QEvent::FocusOut) {
            if (watched == cboCode) cboCodeExit();
            for (ui::DBEdit* number : {edtQuantity, edtValue, edtRecValue, edtDrugQuantity})
                if (watched == number && !AcceptNumber(number)) return true;
        }
    }
    return TOrvThemeForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Saving and closing.

bool TfrmOFF_PRP::CheckItem() {
    // The checks stop at the first failure, so the user gets one message at a time. The page is
    // enabled and brought to the front before the focus is set, as a hidden or disabled box could
    // not receive it.
    if (ItemText("CODE").isEmpty()) {
        Warn(QStringLiteral("A PROPERTY CODE MUST BE SELECTED!"));
        tsProperty->setEnabled(true);
        pcProperty->setCurrentWidget(tsProperty);
        cboCode->setFocus();
        return false;
    }
    if (Item("FK_PropertyType").IsNull()) {
        Warn(QStringLiteral("An ARTICLE TYPE MUST BE SELECTED!"));
        tsProperty->setEnabled(true);
        pcProperty->setCurrentWidget(tsProperty);
        dlcbArticle->setFocus();
        return false;
    }
    // The date is demanded for code "*" alone, matching cboCodeExit, which clears it for other
    // codes.
    if (ItemText("CODE") == u"*" && Item("RECOVERED").IsNull()) {
        Warn(QStringLiteral("A RECOVERED DATE MUST BE SELECTED!"));
        return false;
    }
    return true;
}

bool TfrmOFF_PRP::SaveItem() {
    TdtmOffense& m = *dtmOffense;
    db::Query& items = m.tblOFF_PRP;
    // Nothing pending counts as success, so closing a window whose item was never changed goes
    // ahead without a write.
    if (!Editing(items)) return true;
    try {
        // What the controls hold pending goes into the item first.
        items.UpdateRecord();
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    // What the pawn check compares: did this save enter or change them.
    bool checkPawn = false;
    // The comparison has to happen before posting, while the old values are still there to compare
    // with. For a new item the old value is taken as empty, so its code alone sets the flag;
    // changing just the brand of an existing item does not.
    for (const char* column : {"SERNO", "OAN", "CODE"}) {
        const db::Field& field = Item(column);
        const QString before = items.State() == db::DataSetState::Insert
                                   ? QString()
                                   : field.OldValue().toString().trimmed();
        if (field.AsString().trimmed() != before) checkPawn = true;
    }
    try {
        PostInTransaction(m.dbOffense, {TTransactionStep(items)});
    } catch (const Exception& e) {
        // The item stays pending with the user's values; saving again writes
        // it once.
        ShowError(e.Message());
        return false;
    }
    // The row is reread after the commit, so the code tested next and the pawn display come from
    // the stored item.
    RefreshDataSetKeepPosition(items);
    const QString code = ItemText("CODE");
    // Changing a serial number on an item with code "S" runs the check; changing the code from "S"
    // to "F" sets the flag too, but "F" is not among the codes checked.
    if (checkPawn && (code == u"S" || code == u"M" || code == u"L")) CheckPawnHits();
    UpdatePawnDisplay();
    return true;
}

void TfrmOFF_PRP::CheckPawnHits() {
    // The pawn database is written only once the offense transaction has
    // committed: under its write lock the write would fail.
    try {
        dtmOffense->_SERNOCheck();
        dtmOffense->_OANCheck();
    } catch (const std::exception& e) {
        // A failure here is reported but does not make SaveItem fail, as the item is already
        // committed. The platform's own exceptions carry their text in Message; for others it is
        // taken from what().
        const auto* known = dynamic_cast<const Exception*>(&e);
        ShowError(QStringLiteral("The property item was saved, but its pawn check failed:\n") +
                  (known ? known->Message() : QString::fromUtf8(e.what())));
    }
}

void TfrmOFF_PRP::closeEvent(QCloseEvent* event) {
    const db::DataSet& items = dtmOffense->tblOFF_PRP;
    // An inserted row counts as an item even if the set otherwise reports itself empty.
    const bool hasItem = items.Active() && (!items.IsEmpty() || Editing(items));
    if (xbEdit && hasItem && (!CheckItem() || !SaveItem())) {
        // A failed check or save keeps the window open with the user's values, and FormClose has
        // not run yet, so the lookups are still open for correcting them.
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmOFF_PRP::FormClose() {
    TdtmOffense& m = *dtmOffense;
    // The property types and firearm lists belong to the shared data module, so they are left
    // unfiltered and closed for the next user. FormShow opens them again at the next showing.
    RestoreLookupFilter();
    m.qryPropertyTypes.SetFiltered(false);
    m.qryPropertyTypes.Close();
    m.tblPropertyFirearmFinish.Close();
    m.tblPropertyFirearmType.Close();
    qryPersonLookup.Close();
    ValidationEditorClosed(btnErrorsAndWarnings);
}

// ---------------------------------------------------------------------------
// The entry routine.

namespace fmOFF_PRP {

void EditProperty(TTvPropertyAction AAction, const QString& AOffenseNo) {
    // The form lives on the stack for the length of the modal call, so its person query and
    // controls are gone when this returns.
    TfrmOFF_PRP form(ReportEditorForm());
    form.EditProperty(AAction, AOffenseNo);
}

// The leading :: picks the global hook; inside this namespace a bare EditProperty would mean the
// function above. Until this has run, the hook does not lead to this editor.
void InstallPropertyEditor() {
    ::EditProperty.Install(&fmOFF_PRP::EditProperty);
}

}  // namespace fmOFF_PRP
