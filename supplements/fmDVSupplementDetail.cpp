// The domestic-violence supplement editor: its pages, edit modes, charges
// and the entry routines the report editor's section calls.
#include "supplements/fmDVSupplementDetail.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SpellChecker.h"
#include "platform/ui/SpellingDialog.h"
#include "supplements/fmOffenseReportDVSupplementPrint.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString SupplementTable = QStringLiteral("Off_DVSupplement");
// Key carried by the empty first row of the person lists. It must not reach the supplement, so the
// handler in CreatePersonsPage turns it into null.
const QString VirtualKey = QStringLiteral("VIRTUAL_UK");

// The supplement row lives in the shared data module, not in the form. Its dataset state also
// decides whether the editor is in edit mode, so all editing goes through this one query.
db::Query& Supplement() {
    return dtmOffense->qryDVSupplementsDetail;
}

void ShowError(const QString& message) {
    core::MessageDlg(message, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// The datasets the editor opens, in the order it opens them.
std::vector<db::Query*> EditorDataSets() {
    TdtmOffense& m = *dtmOffense;
    return {&m.qryDVSupplementsDetail, &m.qryVictim,        &m.qryOffender,
            &m.qryInjuries,            &m.qryMedicalStatuses, &m.qryStatementofRights,
            &m.qryRelations,           &m.qryDVSuppCharges, &m.qryDVSuppAddableCharges};
}

// Auto-default is switched off so that Enter in an edit field doesn't press a button of the
// dialog, such as the one that saves and exits.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Controls bound to the supplement row, named after their fields.
class SupplementControls {
public:
    SupplementControls() : bound_(dtmOffense->dtsDVSupplementsDetail) {}

    ui::DBEdit* Edit(QWidget* parent, const QByteArray& field) const {
        ui::DBEdit* edit =
            bound_.Edit(parent, Name("edt", field).constData(), field.constData(), false);
        // Over-long stored text is kept whole.
        const int width = ColumnWidth(dtmOffense->dbOffense, SupplementTable, edit->DataField());
        // A width of zero or less sets no limit here, so a column whose width isn't found can
        // still be typed into.
        if (width > 0) edit->setMaxLength(width);
        return edit;
    }
    // A bit column, or a question answered by the texts "True" and "False".
    ui::DBCheckBox* Check(QWidget* parent, const QByteArray& field, const QString& caption) const {
        auto* check = new ui::DBCheckBox(caption, parent);
        check->setObjectName(QLatin1String(Name("chk", field)));
        check->SetDataSource(&dtmOffense->dtsDVSupplementsDetail);
        check->SetDataField(QLatin1String(field));
        return check;
    }
    // Each item pairs the caption shown with the text that stands for it in the field: with
    // YesNoUnknown, the "Unknown" button stands for UNK.
    ui::DBRadioGroup* Radio(QWidget* parent, const QByteArray& field, const QString& caption,
                            std::initializer_list<std::pair<const char*, const char*>> items,
                            int columns) const {
        auto* group = new ui::DBRadioGroup(caption, parent);
        group->setObjectName(QLatin1String(Name("rg", field)));
        group->SetColumns(columns);
        for (const auto& [text, value] : items)
            group->AddItem(QLatin1String(text), QLatin1String(value));
        group->SetDataSource(&dtmOffense->dtsDVSupplementsDetail);
        group->SetDataField(QLatin1String(field));
        return group;
    }
    // Keeps the ChoiceID of the chosen list row and shows its LongDescr. The person boxes reuse
    // this and then replace both field names.
    ui::DBLookupCombo* Choice(QWidget* parent, const QByteArray& field, db::DataSet& list) const {
        return bound_.Lookup(parent, Name("dlcb", field).constData(), field.constData(), &list,
                             "ChoiceID", "LongDescr");
    }
    // A code of a lookup list: upper case, pick-only, eight rows.
    ui::DBComboBox* Code(QWidget* parent, const QByteArray& field, const char* lookupName) const {
        ui::DBComboBox* combo =
            bound_.Combo(parent, Name("cbo", field).constData(), field.constData());
        combo->setEditable(false);
        combo->setMaxVisibleItems(8);
        QStringList items;
        dtmOffense->LoadDBLookupComboBoxWithMFCfgLookupChoices(items,
                                                              QLatin1String(lookupName));
        // Each line holds a code, a tab and a description. "arr<tab>Arrest made" is split into ARR
        // and "Arrest made"; a line without a tab gives an empty description.
        for (const QString& line : items)
            combo->AddItem(line.section(u'\t', 0, 0).toUpper(), line.section(u'\t', 1));
        return combo;
    }

private:
    static QByteArray Name(const char* prefix, const QByteArray& field) {
        return QByteArray(prefix) + field;
    }
    ui::BoundControls bound_;
};

const std::initializer_list<std::pair<const char*, const char*>> YesNoUnknown = {
    {"Yes", "YES"}, {"No", "NO"}, {"Unknown", "UNK"}};

}  // namespace

TfrmDVSupplementDetail::TfrmDVSupplementDetail(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmDVSupplementDetail"));
    setWindowTitle(QStringLiteral(" Domestic Violence Supplement"));
    auto* layout = new QVBoxLayout(this);
    pcDVSupplement = new ui::PageControl(this);
    pcDVSupplement->setObjectName(QStringLiteral("pcDVSupplement"));
    layout->addWidget(pcDVSupplement, 1);
    // Takes the member by reference and fills it, so all sheets must be added before the
    // Create...Page methods run: those use the sheets as parents for their controls.
    const auto page = [this](QWidget*& sheet, const char* name, const char* caption) {
        sheet = new QWidget;
        sheet->setObjectName(QLatin1String(name));
        pcDVSupplement->AddPage(sheet, QLatin1String(caption));
    };
    page(tsPersons, "tsPersons", "&Persons");
    page(tsGeneralInformation, "tsGeneralInformation", "General &Information");
    page(tsWeapon, "tsWeapon", "&Weapon");
    page(tsAbuseTypes, "tsAbuseTypes", "&Abuse Types");
    page(tsObservations, "tsObservations", "&Observations of Victim");
    page(tsDisposition, "tsDisposition", "&Disposition");
    CreatePersonsPage();
    CreateGeneralInformationPage();
    CreateWeaponPage();
    CreateAbuseTypesPage();
    CreateObservationsPage();
    CreateDispositionPage();

    auto* buttons = new QHBoxLayout;
    btnSpellCheck = Button(this, "btnSpellCheck", QStringLiteral("Spell Chec&k"));
    btnEdit = Button(this, "btnEdit", QStringLiteral("&Edit"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("&Cancel Changes"));
    btnPrint = Button(this, "btnPrint", QStringLiteral("Print &Report"));
    btnExit = Button(this, "btnExit", QStringLiteral("E&xit"));
    buttons->addWidget(btnSpellCheck);
    buttons->addStretch();
    for (QPushButton* b : {btnEdit, btnCancel, btnPrint, btnExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnSpellCheck, &QPushButton::clicked, this, [this] { btnSpellCheckClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    btnCancel->setEnabled(false);

    // Connected after the pages are built, because the handler writes to labels that
    // CreatePersonsPage makes. With the form as context object the connection ends with the form,
    // while the data source lives on in the data module.
    connect(&dtmOffense->dtsDVSupplementsDetail, &ui::DataSource::DataChanged, this,
            [this] { UpdatePersonDetails(); });
    // The form opens for viewing. EnterEditMode enables the pages, either from FormShow for a new
    // supplement or from the Edit button.
    SetPagesEnabled(false);
    resize(760, 600);
}

TfrmDVSupplementDetail::~TfrmDVSupplementDetail() {
    // The data module may already be gone when the program shuts down; then there is nothing left
    // to close.
    if (!dtmOffense) return;
    // The queries outlive the form, so a pending edit is dropped and each one closed here. This
    // also covers a window closed without Save or Cancel: whatever wasn't posted is lost, and no
    // edit stays open for the next use.
    for (db::Query* dataSet : EditorDataSets()) {
        if (dataSet->State() == db::DataSetState::Edit ||
            dataSet->State() == db::DataSetState::Insert)
            dataSet->Cancel();
        dataSet->Close();
    }
}

// ---------------------------------------------------------------------------
// The pages.

void TfrmDVSupplementDetail::CreatePersonsPage() {
    TdtmOffense& m = *dtmOffense;
    const SupplementControls c;
    auto* grid = new QGridLayout(tsPersons);
    // Builds the box for one person. The name doubles as the prefix of the field names, so
    // "Victim" with "InflByAlcohol" binds to VictimInflByAlcohol; a renamed column has to follow
    // this pattern for both persons.
    const auto person = [&](const char* who, const char* key, TTvMSQuery& list,
                            ui::DBLookupCombo*& name, std::array<QLabel*, 4> details) {
        const QByteArray p(who);
        auto* box = new QGroupBox(QLatin1String(who), tsPersons);
        box->setObjectName(QLatin1String(QByteArray("gb" + p)));
        auto* rows = new QGridLayout(box);
        name = c.Choice(box, key, list);
        // Choice has named the control after the key field and bound it to ChoiceID and LongDescr.
        // Person lists have other columns, so the name, key field and list field are replaced
        // here.
        name->setObjectName(QLatin1String(QByteArray("dlcb" + p)));
        name->SetKeyField(QStringLiteral("UNIQUEKEY"));
        name->SetListField(QStringLiteral("CalcNAME"));
        // The list's empty first row stands for no person: the key stays null.
        connect(name, &QComboBox::activated, this, [name] {
            // The activated signal comes from a choice by the user, not from a change made in
            // code. The state check keeps the field from being written while the row is only being
            // browsed.
            db::Field* field = name->Field();
            if (field && field->AsString() == VirtualKey && name->DataSource()->DataSet()->State() !=
                                                                 db::DataSetState::Browse)
                field->Clear();
        });
        rows->addWidget(new QLabel(QStringLiteral("Name"), box), 0, 0);
        rows->addWidget(name, 0, 1, 1, 7);
        const char* captions[] = {"Age:", "Sex:", "Race:", "POB:"};
        // Captions go in the even columns and values in the odd ones: "Race:" with i = 2 lands in
        // column 4 and its value in column 5. That makes eight columns, which is why the name
        // spans 7 after its caption and the influence box spans 8.
        for (int i = 0; i < 4; ++i) {
            rows->addWidget(new QLabel(QLatin1String(captions[i]), box), 1, 2 * i);
            rows->addWidget(details[i], 1, 2 * i + 1);
        }
        auto* influence = new QGroupBox(QStringLiteral(" Under the influence of "), box);
        auto* flags = new QHBoxLayout(influence);
        for (const auto& [stem, caption] :
             {std::pair{"InflByAlcohol", "Alcohol"}, std::pair{"InflByDrugs", "Drugs"},
              std::pair{"InflByMentalIllness", "Mental Illness"},
              std::pair{"InflByOther", "Other"}})
            flags->addWidget(c.Check(influence, p + stem, QLatin1String(caption)));
        flags->addWidget(c.Edit(influence, p + "InflByOtherDesc"), 1);
        rows->addWidget(influence, 2, 0, 1, 8);
        rows->addWidget(new QLabel(QStringLiteral(" Injury "), box), 3, 0);
        rows->addWidget(c.Choice(box, p + "Injury", m.qryInjuries), 3, 1, 1, 3);
        rows->addWidget(new QLabel(QStringLiteral(" Medical "), box), 3, 4);
        rows->addWidget(c.Choice(box, p + "Medical", m.qryMedicalStatuses), 3, 5, 1, 3);
        return box;
    };
    const auto label = [this](const char* name) {
        auto* l = new QLabel(tsPersons);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // The labels must exist before the calls to person below, which receive the pointers by value.
    // UpdatePersonDetails fills them later.
    lblVictimAge = label("lblVictimAge");
    lblVictimSex = label("lblVictimSex");
    lblVictimRace = label("lblVictimRace");
    lblVictimPOB = label("lblVictimPOB");
    lblOffenderAge = label("lblOffenderAge");
    lblOffenderSex = label("lblOffenderSex");
    lblOffenderRace = label("lblOffenderRace");
    lblOffenderPOB = label("lblOffenderPOB");
    grid->addWidget(person("Victim", "VictimFKey", m.qryVictim, dlcbVictim,
                           {lblVictimAge, lblVictimSex, lblVictimRace, lblVictimPOB}),
                    0, 0, 1, 2);
    grid->addWidget(person("Offender", "OffenderFKey", m.qryOffender, dlcbOffender,
                           {lblOffenderAge, lblOffenderSex, lblOffenderRace, lblOffenderPOB}),
                    1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Relationship of Victim to Offender"), tsPersons), 2,
                    0);
    grid->addWidget(c.Choice(tsPersons, "VictimOffenderRel", m.qryRelations), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("How was Offender identified"), tsPersons), 3, 0);
    grid->addWidget(c.Code(tsPersons, "HowWasAggressorIdentified01",
                           "OffenseReportHowWasAggressorIdentified"),
                    3, 1);
    grid->setRowStretch(4, 1);
}

void TfrmDVSupplementDetail::CreateGeneralInformationPage() {
    const SupplementControls c;
    auto* rows = new QVBoxLayout(tsGeneralInformation);
    QWidget* const p = tsGeneralInformation;
    const auto line = [&](std::initializer_list<QWidget*> widgets) {
        auto* row = new QHBoxLayout;
        for (QWidget* w : widgets)
            row->addWidget(w);
        row->addStretch();
        rows->addLayout(row);
    };
    // Joins a caption and an edit into one widget so that line can place them as a unit. The edit
    // was created on the page and is moved into the box, which then owns it.
    const auto labelled = [&](const char* caption, QWidget* edit) {
        auto* box = new QWidget(p);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(QLatin1String(caption), box));
        edit->setParent(box);
        row->addWidget(edit);
        return box;
    };
    // This answer is kept as 1, 0 or 2, unlike the YES, NO and UNK of questions 7 and 9. The group
    // is held in a member because FocusFirstControl starts on its first button.
    rgVictimOffenderLiveTogether = c.Radio(
        p, "VictimOffenderLiveTogether",
        QStringLiteral("&1. Are the Victim and Offender current residing in the same living "
                       "quarters?"),
        {{"Yes", "1"}, {"No", "0"}, {"Never Lived Together", "2"}}, 3);
    line({rgVictimOffenderLiveTogether});
    line({c.Check(p, "VictimOffenderAreParents",
                  QStringLiteral("&2. Are the Victim and Offender parents together of one or "
                                 "more children?"))});
    line({c.Check(p, "ChildrenInvolved", QStringLiteral("&3. Was a child or children involved?"))});
    line({c.Check(p, "ChildrenPresent", QStringLiteral("&4. Was a child or children present?"))});
    line({c.Check(p, "VictimPregnant", QStringLiteral("&5. Is the Victim pregnant?"))});
    line({c.Check(p, "FamilyServicesNotified",
                  QStringLiteral("&6. Was Family/Child Services notified?")),
          labelled("Family/Child Services Case Number:", c.Edit(p, "FamilyServicesCaseNo"))});
    line({c.Radio(p, "PriorVictimOffenderComplaints",
                  QStringLiteral("&7. Have there been any prior complaints between Victim and "
                                 "Offender made to law enforcement?"),
                  YesNoUnknown, 3),
          labelled("If yes, Number of Complaints:", c.Edit(p, "PriorComplaintsCount"))});
    line({c.Check(p, "RestrainingOrder",
                  QStringLiteral("&8. Is there any existing Restraining Order?")),
          labelled("Court Case Number:", c.Edit(p, "CourtCaseNo"))});
    line({c.Radio(p, "PriorRestrainingOrders",
                  QStringLiteral("&9. Have there been prior Restraining Orders?"), YesNoUnknown,
                  3)});
    line({c.Check(p, "ScenePhotographs",
                  QStringLiteral("1&0. Were photographs taken at the scene?"))});
    line({c.Check(p, "VictimPhotographs",
                  QStringLiteral("11. Were photographs &taken of the Victim?"))});
    line({c.Check(p, "ReportedVia911",
                  QStringLiteral("12. Was this incident originally reported &via a 911 call?")),
          labelled("911 Callers Name:", c.Edit(p, "ReportedVia911CallerName"))});
    rows->addStretch();
}

void TfrmDVSupplementDetail::CreateWeaponPage() {
    const SupplementControls c;
    auto* grid = new QGridLayout(tsWeapon);
    // One menu serves all the weapon groups; which group it acts on is held in
    // FCurrentDBRadioGroup.
    pmWeapon = new QMenu(this);
    pmWeapon->setObjectName(QStringLiteral("pmWeapon"));
    mniClear = pmWeapon->addAction(QStringLiteral("Clear"));
    mniClear->setObjectName(QStringLiteral("mniClear"));
    connect(mniClear, &QAction::triggered, this, [this] { mniClearClick(); });
    const struct {
        const char* field;
        const char* caption;
    } weapons[] = {{"Firearm", " &1. Firearm "},
                   {"Knife", " &2. Knife / Cutting Instrument "},
                   {"OtherDangerousWeapon", " &3. Other Dangerous Weapon "},
                   {"HandsFistsFeet", " &4. Hands / Fists / Feet "},
                   {"Verbal", " &5. Verbal "},
                   {"OtherWeapon", " &6. Other "}};
    int row = 0;
    for (const auto& w : weapons) {
        // The answer is stored as the text True or False, and a field that is null stands for a
        // question not answered. Radio buttons can't be unpressed by a click, so the Clear menu is
        // the way back to that state.
        ui::DBRadioGroup* group =
            c.Radio(tsWeapon, w.field, QLatin1String(w.caption),
                    {{"Present", "True"}, {"Not Present", "False"}}, 2);
        // Keeps the first group of the loop, Firearm, as the place where FocusFirstControl starts
        // on this page.
        if (!rgFirearm) rgFirearm = group;
        group->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(group, &QWidget::customContextMenuRequested, this, [this, group](const QPoint& at) {
            // Remembered before the menu opens, since popup returns at once and the Clear action
            // itself doesn't know over which group it was called.
            FCurrentDBRadioGroup = group;
            pmWeapon->popup(group->mapToGlobal(at));
        });
        grid->addWidget(group, row, 0);
        auto* description = new QGroupBox(QStringLiteral(" Number / Description "), tsWeapon);
        auto* inner = new QHBoxLayout(description);
        // The description column is the weapon's field name plus "Desc", so Knife goes with
        // KnifeDesc. A new entry in the table above needs both columns.
        inner->addWidget(c.Edit(description, QByteArray(w.field) + "Desc"));
        grid->addWidget(description, row, 1);
        ++row;
    }
    auto* most = new QGroupBox(QStringLiteral(" &7. Which Weapon Caused The Most Injury? "),
                               tsWeapon);
    auto* inner = new QHBoxLayout(most);
    inner->addWidget(c.Edit(most, "WeaponCausingMostInjury"));
    // After six weapons row is 6, so this box takes row 6 across both columns and the empty row 7
    // takes up the spare height.
    grid->addWidget(most, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row + 1, 1);
}

void TfrmDVSupplementDetail::CreateAbuseTypesPage() {
    const SupplementControls c;
    auto* grid = new QGridLayout(tsAbuseTypes);
    for (int i = 1; i <= 3; ++i) {
        // The loop runs from 1 to match the column names while the grid rows start at 0: i = 2
        // binds AbuseType02 in row 1.
        const QByteArray field = "AbuseType0" + QByteArray::number(i);
        grid->addWidget(new QLabel(QStringLiteral("Abuse Type 0%1").arg(i), tsAbuseTypes), i - 1,
                        0);
        QWidget* combo = c.Code(tsAbuseTypes, field, "OffenseReportAbuseType");
        if (i == 1) cboAbuseType01 = combo;
        grid->addWidget(combo, i - 1, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
}

void TfrmDVSupplementDetail::CreateObservationsPage() {
    auto* layout = new QVBoxLayout(tsObservations);
    memVictimObservations = new ui::DBMemo(tsObservations);
    memVictimObservations->setObjectName(QStringLiteral("memVictimObservations"));
    memVictimObservations->SetDataSource(&dtmOffense->dtsDVSupplementsDetail);
    memVictimObservations->SetDataField(QStringLiteral("VictimObservations"));
    // Needed for eventFilter, which swallows the alignment shortcuts before the memo acts on them.
    memVictimObservations->installEventFilter(this);
    layout->addWidget(memVictimObservations);
    // The checker gets its files later, in FormShow, where the user name is looked up.
    SpellChecker = new ui::SpellChecker(this);
    new ui::SpellHighlighter(memVictimObservations, SpellChecker);
}

void TfrmDVSupplementDetail::CreateDispositionPage() {
    TdtmOffense& m = *dtmOffense;
    const SupplementControls c;
    QWidget* const p = tsDisposition;
    auto* grid = new QGridLayout(p);
    auto* actions = new QGroupBox(QStringLiteral(" Police action(s) taken "), p);
    auto* flags = new QHBoxLayout(actions);
    for (const auto& [field, caption] :
         {std::pair{"Advised", "Advised"}, std::pair{"Counseled", "Counseled"},
          std::pair{"RemovedFromPremises", "Removed From Premises"},
          std::pair{"Sheltered", "Sheltered"}}) {
        ui::DBCheckBox* check = c.Check(actions, field, QLatin1String(caption));
        // The first check box is kept for FocusFirstControl.
        if (!chkAdvised) chkAdvised = check;
        flags->addWidget(check);
    }
    grid->addWidget(actions, 0, 0, 1, 2);
    int row = 1;
    for (int i = 1; i <= 3; ++i, ++row) {
        grid->addWidget(new QLabel(QStringLiteral("Police Action at Scene 0%1").arg(i), p), row, 0);
        grid->addWidget(c.Code(p, "PoliceActionAtScene0" + QByteArray::number(i),
                               "OffenseReportPoliceActionAtScene"),
                        row, 1);
    }
    // The loop leaves row at 4. From here the label uses row and its field uses row++, so a pair
    // shares one line and the next starts below: reason 4, referral 5, other 6, rights 7, charges
    // 8.
    grid->addWidget(new QLabel(QStringLiteral("Reason for No Arrest (if applicable)"), p), row, 0);
    grid->addWidget(c.Code(p, "ReasonNoArrest01", "OffenseReportReasonNoArrest"), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Referred VICTIM to"), p), row, 0);
    grid->addWidget(c.Edit(p, "ReferredVictimTo"), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Other"), p), row, 0);
    grid->addWidget(c.Edit(p, "Other"), row++, 1);

    auto* rights = new QGroupBox(QStringLiteral("Statement of Rights"), p);
    auto* sentence = new QHBoxLayout(rights);
    sentence->addWidget(new QLabel(QStringLiteral("I"), rights));
    sentence->addWidget(c.Choice(rights, "StatementOfRights", m.qryStatementofRights), 1);
    sentence->addWidget(new QLabel(QStringLiteral("a copy to the Victim."), rights));
    grid->addWidget(rights, row++, 0, 1, 2);

    auto* charges = new QGroupBox(QStringLiteral("Charges"), p);
    auto* chargeLayout = new QHBoxLayout(charges);
    grdDVSuppCharges = new ui::DBGrid(charges);
    grdDVSuppCharges->setObjectName(QStringLiteral("grdDVSuppCharges"));
    // The grid can't be edited because charges don't travel with the supplement row: the two
    // buttons write them straight to the database and then refresh the list.
    grdDVSuppCharges->SetReadOnly(true);
    grdDVSuppCharges->SetColumns({{QStringLiteral("Charge Number"), QStringLiteral("Charge Number")},
                                  {QStringLiteral("Charge"), QStringLiteral("Charge")},
                                  {QStringLiteral("Description"), QStringLiteral("Description")}});
    grdDVSuppCharges->SetDataSource(&m.dtsDVSuppCharges);
    chargeLayout->addWidget(grdDVSuppCharges, 1);
    auto* chargeButtons = new QVBoxLayout;
    btnAddCharge = Button(charges, "btnAddCharge", QStringLiteral("&Add Charge"));
    btnRemoveCharge = Button(charges, "btnRemoveCharge", QStringLiteral("&Remove Charge"));
    chargeButtons->addWidget(btnAddCharge);
    chargeButtons->addWidget(btnRemoveCharge);
    chargeButtons->addStretch();
    chargeLayout->addLayout(chargeButtons);
    connect(btnAddCharge, &QPushButton::clicked, this, [this] { btnAddChargeClick(); });
    connect(btnRemoveCharge, &QPushButton::clicked, this, [this] { btnRemoveChargeClick(); });
    grid->addWidget(charges, row, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

// ---------------------------------------------------------------------------
// Showing and the edit modes.

void TfrmDVSupplementDetail::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Together with shown_ this makes FormShow run once per form, so a later show
    // doesn't reset the page or enter edit mode again.
    if (event->spontaneous() || shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmDVSupplementDetail::FormShow() {
    // The report editor's user comes first, then the access module's, and without either the name
    // stays empty.
    const QString user = ReportEditorHost() ? ReportEditorHost()->xsUserName()
                         : dtmAccess        ? dtmAccess->UserName()
                                            : QString();
    // Without the switch file or its dictionary the checker knows every word.
    SpellChecker->SetFiles(ui::LoginSpellFiles(user));
    // The page is set before EnterEditMode because that puts the focus on a control of the active
    // page.
    pcDVSupplement->SetActivePage(tsPersons);
    UpdatePersonDetails();
    // A new supplement goes straight into edit mode, without the CAN_EDIT question that
    // btnEditClick asks for an existing one. If the row can't be edited, the form stays in view
    // mode.
    if (FIsNew) EnterEditMode();
}

// The mode is read from the dataset each time instead of being kept in a flag, so it can't drift
// apart from the row after a post or a cancel.
bool TfrmDVSupplementDetail::Editing() const {
    const db::DataSetState state = Supplement().State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

void TfrmDVSupplementDetail::SetPagesEnabled(bool AEnabled) {
    // Disabling a page disables every control on it, including the charge buttons on the
    // disposition page. A new page has to be added to this list, or it would stay usable in view
    // mode.
    for (QWidget* page : {tsDisposition, tsGeneralInformation, tsPersons, tsWeapon, tsAbuseTypes,
                          tsObservations})
        page->setEnabled(AEnabled);
    btnSpellCheck->setEnabled(AEnabled);
}

void TfrmDVSupplementDetail::FocusFirstControl() {
    // Any page not named here, which means the persons page, falls through to the victim's name.
    // The pages must already be enabled, since a disabled control can't take the focus.
    QWidget* const page = pcDVSupplement->ActivePage();
    QWidget* first = page == tsGeneralInformation
                         ? static_cast<QWidget*>(rgVictimOffenderLiveTogether->Item(0))
                     : page == tsWeapon ? static_cast<QWidget*>(rgFirearm->Item(0))
                     : page == tsAbuseTypes       ? cboAbuseType01
                     : page == tsObservations     ? static_cast<QWidget*>(memVictimObservations)
                     : page == tsDisposition      ? chkAdvised
                                                  : static_cast<QWidget*>(dlcbVictim);
    first->setFocus();
}

bool TfrmDVSupplementDetail::EditSupplement() {
    // A row already being edited counts as success, so callers can ask again without checking the
    // mode first.
    if (Editing()) return true;
    try {
        Supplement().Edit();
    } catch (const Exception& e) {
        // A row locked elsewhere: its holder is named, and nothing changes.
        ShowError(e.Message());
        return false;
    }
    return true;
}

bool TfrmDVSupplementDetail::PostSupplement() {
    // Nothing to post also counts as success; this is what lets the Exit button close a form that
    // was only viewed.
    if (!Editing()) return true;
    try {
        PostInTransaction(dtmOffense->dbOffense, {Supplement()});
    } catch (const Exception& e) {
        // The typed values stay for another try or a cancel.
        ShowError(e.Message());
        return false;
    }
    return true;
}

void TfrmDVSupplementDetail::EnterEditMode() {
    // The row is taken for editing before any control changes. On failure the form therefore still
    // looks and behaves as in view mode.
    if (!EditSupplement()) return;
    SetPagesEnabled(true);
    btnExit->setText(QStringLiteral("Save and E&xit"));
    btnPrint->setText(QStringLiteral("Save and Print &Report"));
    btnEdit->setEnabled(false);
    btnCancel->setEnabled(true);
    FocusFirstControl();
}

bool TfrmDVSupplementDetail::LeaveEditMode() {
    // Posting comes first: if it fails, the pages stay enabled and the captions keep saying
    // "Save", matching the row that is still being edited.
    if (!PostSupplement()) return false;
    SetPagesEnabled(false);
    btnExit->setText(QStringLiteral("E&xit"));
    btnPrint->setText(QStringLiteral("Print &Report"));
    btnEdit->setEnabled(true);
    btnCancel->setEnabled(false);
    return true;
}

int TfrmDVSupplementDetail::ShowEditor() {
    return ui::ShowModal(*this);
}

void TfrmDVSupplementDetail::UpdatePersonDetails() {
    const struct {
        db::DataSet& list;
        const char* key;
        std::array<QLabel*, 4> labels;
    } persons[] = {{dtmOffense->qryVictim, "VictimFKey",
                    {lblVictimAge, lblVictimSex, lblVictimRace, lblVictimPOB}},
                   {dtmOffense->qryOffender, "OffenderFKey",
                    {lblOffenderAge, lblOffenderSex, lblOffenderRace, lblOffenderPOB}}};
    const char* columns[] = {"APPROX_AGE", "SEX", "RACE", "BIRTHPLACE"};
    for (const auto& p : persons) {
        // The details aren't stored in the supplement but looked up in the person list by the
        // chosen key. With a closed query, a missing field or a null key the texts are emptied, so
        // no details of an earlier person remain.
        const db::Field* key = Supplement().Active()
                                   ? Supplement().FindField(QLatin1String(p.key))
                                   : nullptr;
        for (int i = 0; i < 4; ++i) {
            QString text;
            if (key && !key->IsNull() && p.list.Active())
                text = p.list.Lookup(QStringLiteral("UNIQUEKEY"), key->Value(),
                                     QLatin1String(columns[i]))
                           .toString()
                           .trimmed();
            p.labels[i]->setText(text);
        }
    }
}

bool TfrmDVSupplementDetail::eventFilter(QObject* watched, QEvent* event) {
    // The memo is plain text: no paragraph alignment.
    if (watched == memVictimObservations && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be Ctrl alone; Ctrl+Shift+E, for example, passes through. Returning
        // true ends the handling of the key, so the memo never gets it.
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_E || key->key() == Qt::Key_J || key->key() == Qt::Key_L ||
             key->key() == Qt::Key_R))
            return true;
    }
    return TOrvThemeForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The buttons.

void TfrmDVSupplementDetail::btnEditClick() {
    // Without a report editor as host there is nobody to grant the right, and the form stays in
    // view mode.
    if (!ReportEditorHost() || !ReportEditorHost()->CAN_EDIT(false)) return;
    EnterEditMode();
}

void TfrmDVSupplementDetail::btnExitClick() {
    // Closes only once the row is posted; after an error the form stays open. Accepted is also
    // what tells Create_AddDVSupplement to keep a new supplement.
    if (PostSupplement()) done(QDialog::Accepted);
}

void TfrmDVSupplementDetail::btnCancelClick() {
    // Cancelling ends the form instead of returning to view mode. For a new supplement the
    // Rejected result makes Create_AddDVSupplement delete the row.
    if (Editing()) Supplement().Cancel();
    done(QDialog::Rejected);
}

void TfrmDVSupplementDetail::btnPrintClick() {
    // The print routine is given the key and the database, not the values on screen, so pending
    // changes are posted first. If that fails, nothing is printed. Afterwards the form stays open
    // in view mode.
    if (Editing() && !LeaveEditMode()) return;
    try {
        // Without the access module, the right to see juvenile information is passed as false.
        TfrmOffenseReportDVSupplementPrint::Create_PrintDVSupplement(
            Supplement().FieldByName(QStringLiteral("UniqueKey")).AsString(),
            dtmOffense->dbOffense, dtmAccess && dtmAccess->CanViewJuvenileInfo());
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TfrmDVSupplementDetail::btnSpellCheckClick() {
    // Corrections change the bound memo, so the row has to be in edit state before the check
    // starts. The page is then brought forward to show the text being checked.
    if (!EditSupplement()) return;
    pcDVSupplement->SetActivePage(tsObservations);
    ui::CheckSpelling(memVictimObservations, *SpellChecker);
}

void TfrmDVSupplementDetail::mniClearClick() {
    // Clearing makes the field null, which differs from "Not Present". It needs a group remembered
    // from the right click, a bound field and a row in edit state.
    if (!FCurrentDBRadioGroup || !FCurrentDBRadioGroup->Field() || !Editing()) return;
    FCurrentDBRadioGroup->Field()->Clear();
}

void TfrmDVSupplementDetail::UpdateChargeButtons() {
    // Remove follows the list as it stands now, so this must run after each opening or refresh of
    // the charges. Add stays enabled and checks for candidates when clicked.
    btnRemoveCharge->setEnabled(!dtmOffense->qryDVSuppCharges.IsEmpty());
}

void TfrmDVSupplementDetail::RefreshCharges() {
    RefreshDataSetKeepPosition(dtmOffense->qryDVSuppCharges);
    UpdateChargeButtons();
}

void TfrmDVSupplementDetail::btnAddChargeClick() {
    TdtmOffense& m = *dtmOffense;
    // Read from the row on screen, so the new charge is tied to the supplement being shown.
    const QString key = Supplement().FieldByName(QStringLiteral("UniqueKey")).AsString();
    // The list was filled when the editor opened and is stale after charges were added or removed,
    // so it is refreshed before each choice.
    RefreshDataSetKeepPosition(m.qryDVSuppAddableCharges);
    if (m.qryDVSuppAddableCharges.IsEmpty()) {
        ShowError(QStringLiteral("There are no charges to add to this supplemental report."));
    } else {
        ui::LookupDialog dialog(this);
        dialog.setObjectName(QStringLiteral("dlgAddCharge"));
        dialog.setWindowTitle(QStringLiteral("Select charge to add to the current DV Supplement"));
        dialog.setFont(font());
        dialog.SetDataSource(&m.dtsDVSuppAddableCharges);
        dialog.SetColumns({{QStringLiteral("Charge"), QStringLiteral("Charge")},
                           {QStringLiteral("Charge Number"), QStringLiteral("Charge Number")},
                           {QStringLiteral("Description"), QStringLiteral("Description")}});
        // The dialog works on the shared query, so after a confirmed choice the query's current
        // row is the charge picked, and its UniqueKey becomes the ChargeFKey below.
        if (dialog.Execute()) {
            try {
                // The link between charge and supplement is written at once, independent of the
                // supplement row. Cancel Changes therefore doesn't take it back; for a new
                // supplement it goes when the whole supplement is deleted.
                m.dbOffense.Connection().Execute(
                    QStringLiteral("INSERT INTO Off_DVSuppCharge(UniqueKey, OffenseNo, "
                                   "DVSupplementFKey, ChargeFKey) VALUES(:UniqueKey, :OffenseNo, "
                                   ":DVSupplementFKey, :ChargeFKey)"),
                    {{QStringLiteral("UniqueKey"), CreateUniqueKey()},
                     {QStringLiteral("OffenseNo"), FOffenseNo},
                     {QStringLiteral("DVSupplementFKey"), key},
                     {QStringLiteral("ChargeFKey"),
                      m.qryDVSuppAddableCharges.FieldByName(QStringLiteral("UniqueKey"))
                          .AsString()}});
            } catch (const Exception& e) {
                ShowError(e.Message());
            }
        }
    }
    // Runs on every path, also after an error or a cancelled dialog, so the grid and the Remove
    // button show what the table holds.
    RefreshCharges();
}

void TfrmDVSupplementDetail::btnRemoveChargeClick() {
    db::Query& charges = dtmOffense->qryDVSuppCharges;
    // Checked here as well as through the button state, because the deletion below needs a current
    // row to read the key from.
    if (charges.IsEmpty()) {
        ShowError(QStringLiteral("There are no domestic violence supplement charges to delete."));
        return;
    }
    // Anything but an explicit Yes leaves the charge in place.
    if (core::MessageDlg(QStringLiteral("Delete domestic violence supplement charge?"),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) !=
        core::ModalResult::Yes)
        return;
    try {
        // Names just the link table that btnAddChargeClick inserts into, with the key of the link
        // row the grid stands on, not the key of the charge.
        DeleteRecords(dtmOffense->dbOffense, {QStringLiteral("Off_DVSuppCharge")},
                      QStringLiteral("UniqueKey = :Key"),
                      {charges.FieldByName(QStringLiteral("UniqueKey")).AsString()});
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    RefreshCharges();
}

// ---------------------------------------------------------------------------
// The entry routines.

bool TfrmDVSupplementDetail::Create_ViewDVSupplement(const QString& ASupplementKey, bool AIsNew) {
    TdtmOffense& m = *dtmOffense;
    TfrmDVSupplementDetail form(ReportEditorForm());
    // The supplement must be opened first, since its offense number selects the victims, offenders
    // and addable charges opened further down.
    ReopenDataSetWithParams(m.qryDVSupplementsDetail, QStringLiteral("UniqueKey"),
                            ASupplementKey);
    form.FOffenseNo = m.qryDVSupplementsDetail.FieldByName(QStringLiteral("OffenseNo"))
                          .AsString()
                          .trimmed();
    ReopenDataSetsWithParams({&m.qryVictim, &m.qryOffender}, QStringLiteral("OffenseNo"),
                             form.FOffenseNo);
    form.setWindowTitle(form.windowTitle() + QStringLiteral(" - Offense #: ") + form.FOffenseNo);
    for (db::Query* list :
         {&m.qryInjuries, &m.qryMedicalStatuses, &m.qryStatementofRights, &m.qryRelations}) {
        // Lists left open by an earlier use are closed first, so the choices are read afresh each
        // time the editor opens.
        if (list->Active()) list->Close();
        list->Open();
    }
    ReopenDataSetWithParams(m.qryDVSuppCharges, QStringLiteral("UniqueKey"), ASupplementKey);
    // Has to follow the opening of the charges, as it enables Remove according to whether there
    // are any.
    form.UpdateChargeButtons();
    // This query takes two parameters, the offense and the supplement, so it is closed, given both
    // and opened by hand.
    m.qryDVSuppAddableCharges.Close();
    m.qryDVSuppAddableCharges.ParamByName(QStringLiteral("OffenseNo")).SetValue(form.FOffenseNo);
    m.qryDVSuppAddableCharges.ParamByName(QStringLiteral("DVSuppUniqueKey"))
        .SetValue(ASupplementKey);
    m.qryDVSuppAddableCharges.Open();
    // Must be set before ShowEditor, because FormShow reads it during the first show to decide
    // whether to start in edit mode.
    form.FIsNew = AIsNew;
    // True means the form was left through Exit with everything posted. The form is destroyed on
    // return, and its destructor closes the queries opened above.
    return form.ShowEditor() == QDialog::Accepted;
}

void TfrmDVSupplementDetail::Create_AddDVSupplement(const QString& AOffenseNo, QString& ANewKey) {
    TdtmOffense& m = *dtmOffense;
    // Emptied first, so that after any failure or a cancelled editor the caller finds no key.
    ANewKey.clear();
    // The default wording of the rights statement comes from the shared settings. IsNull supplies
    // 63000 both when the row is missing and when its value is null.
    const QVariant setting = DBSelectValue(
        m.dbOffenseReadOnly,
        QStringLiteral("SELECT IsNull((SELECT VariableValue FROM CFG.dbo.SharedINI WHERE "
                       "VariableGroup = :VariableGroup AND VariableID = :VariableID), 63000)"),
        {QStringLiteral("DomesticViolence"), QStringLiteral("StatementOfRights")});
    bool number = false;
    // Spaces around the number are accepted, so " 63001 " gives 63001. An empty or non-numeric
    // value clears the flag, and the method stops before anything is inserted.
    const int rights = setting.toString().trimmed().toInt(&number);
    if (!number) {
        ShowError(QStringLiteral("The shared setting DomesticViolence/StatementOfRights is not a "
                                 "number: '") +
                  setting.toString() + QStringLiteral("'."));
        return;
    }
    // Created here rather than by the insert, because the same key is needed to open the editor,
    // to report the result and to delete the row.
    const QString key = CreateUniqueKey();
    try {
        // The row is inserted before the editor opens, as the editor can only edit a supplement
        // that exists. The other columns are left to be filled there.
        m.dbOffense.Connection().Execute(
            QStringLiteral("INSERT INTO Off_DVSupplement(UniqueKey, OffenseNo, StatementOfRights) "
                           "VALUES(:UniqueKey, :OffenseNo, :StatementOfRights)"),
            {{QStringLiteral("UniqueKey"), key},
             {QStringLiteral("OffenseNo"), AOffenseNo},
             {QStringLiteral("StatementOfRights"), rights}});
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    // By the time this returns, the form is gone, its pending edit is cancelled and its queries
    // are closed, so a deletion below doesn't collide with an open edit.
    if (Create_ViewDVSupplement(key, true)) {
        ANewKey = key;
        return;
    }
    // Not kept: the supplement goes with the charges added meanwhile.
    m.DeleteDVSupplement(key);
}
