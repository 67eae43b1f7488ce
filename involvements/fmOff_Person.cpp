// The person editor's window: its controls, the view its presenter sees,
// the showing and the edit actions.
#include "involvements/fmOff_Person.h"

#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utRMSEditFlags.h"
#include "foundation/utTvUtils.h"
#include "involvements/utMasterIndexLib.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/SpellChecker.h"
#include "platform/ui/SpellingDialog.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Refers to the current row of the person table, so the result changes with the row. A value can
// be set through it only while that row is in edit or insert state.
db::Field& PersonField(const char* name) {
    return dtmOffense->tblOFF_PER.FieldByName(QLatin1String(name));
}

// Trimmed, so that codes and numbers padded with blanks still match the literals they are compared
// with. The case is left alone; callers that need upper case convert it themselves.
QString PersonText(const char* name) {
    return PersonField(name).AsString().trimmed();
}

// The pages scroll on a screen shorter than the Person page; the form asks for
// all of them, and opens within the screen.
class TPagesScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // QScrollArea limits its own size hint, which would open the form with scroll bars even on a
    // large screen. This one asks for the full size of the pages, plus the width of a vertical
    // bar, so that the bar does not cover the page and bring on a horizontal one. The content
    // widget must be set before the hint is asked for.
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return widget()->sizeHint() + QSize(frame + bar, frame);
    }
};

}  // namespace

// Builds the Person page in full, while the other tabs start as plain widgets that EnsurePage
// fills. Nothing is read from the person's row here: FormShow does that on each showing, so one
// form can serve several persons in turn.
TfrmOff_Person::TfrmOff_Person(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOff_Person"));
    setWindowTitle(QStringLiteral("Person"));
    // The report editor's user comes first, and the data module's user stands in when there is no
    // host. The name later selects the spelling files, and it signs on to the master index when
    // dtmAccess is absent.
    FUserName = ReportEditorHost() ? ReportEditorHost()->xsUserName() : dtmOffense->UserName();
    TdtmOffense& m = *dtmOffense;

    actExit = AddNamedAction("actExit", QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X));
    actCancelChanges = AddNamedAction("actCancelChanges", QStringLiteral("&Cancel changes"));
    actEditInvolvement = AddNamedAction("actEditInvolvement", QStringLiteral("Edit &involvement"));
    actEditMNI = AddNamedAction("actEditMNI", QStringLiteral("Edit/view &MNI"));
    actUpdateFromMNI = AddNamedAction("actUpdateFromMNI", QStringLiteral("&Update From MNI"));
    actEditAdditionalInfo =
        AddNamedAction("actEditAdditionalInfo", QStringLiteral("Edit a&dditional info"));
    actEditStatement = AddNamedAction("actEditStatement", QStringLiteral("Edit s&tatement"));
    actSpellCheck = AddNamedAction("actSpellCheck", QStringLiteral("Spell chec&k"),
                                   QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(actExit, &QAction::triggered, this, [this] { close(); });
    connect(actCancelChanges, &QAction::triggered, this, [this] { actCancelChangesExecute(); });
    connect(actEditInvolvement, &QAction::triggered, this, [this] { actEditInvolvementExecute(); });
    connect(actEditMNI, &QAction::triggered, this, [this] { actEditMNIExecute(); });
    connect(actEditStatement, &QAction::triggered, this, [this] { actEditStatementExecute(); });
    connect(actEditAdditionalInfo, &QAction::triggered, this,
            [this] { actEditAdditionalInfoExecute(); });
    connect(actSpellCheck, &QAction::triggered, this, [this] { actSpellCheckExecute(); });
    // The tests run from left to right and stop at the first refusal, so the presenter is reached
    // only when editing is allowed and the linked arrest reports raise no objection. The row is
    // then read again, so that the controls show what is stored after the update.
    connect(actUpdateFromMNI, &QAction::triggered, this, [this] {
        if (!CanEdit() || !CheckLinkedArrestReports() || !FPresenter) return;
        FPresenter->UpdateFromMNI();
        dtmOffense->tblOFF_PER.Refresh();
    });

    auto* layout = new QVBoxLayout(this);
    pcPerson = new QTabWidget(this);
    pcPerson->setObjectName(QStringLiteral("pcPerson"));
    auto* pages = new TPagesScrollArea(this);
    pages->setObjectName(QStringLiteral("sbPages"));
    pages->setFrameShape(QFrame::NoFrame);
    pages->setWidgetResizable(true);
    pages->setWidget(pcPerson);
    // Only the tabs are inside the scroll area. The Cancel and Exit buttons go into the outer
    // layout below it, so they stay in reach however far a page is scrolled.
    layout->addWidget(pages);
    const auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(pcPerson);
        w->setObjectName(QLatin1String(name));
        pcPerson->addTab(w, caption);
        return w;
    };
    tsPerson = page("tsPerson", QStringLiteral("&Person"));
    tsVictimInfo = page("tsVictimInfo", QStringLiteral("Victim Inf&ormation"));
    tsAdditionalInfo = page("tsAdditionalInfo", QStringLiteral("Addi&tional info"));
    tsStatement = page("tsStatement", QStringLiteral("&Statement"));
    tsLinkedReports = page("tsLinkedReports", QStringLiteral("Linked Reports"));

    // Binds an edit to a column of the person row and turns its text to upper case. The column
    // given here is only the starting one for the controls that BindDetailFields lists.
    const auto edit = [&](QWidget* parent, const char* name, const char* field) {
        auto* e = new ui::DBEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->SetDataSource(&m.dtsOFF_PER);
        e->SetDataField(QLatin1String(field));
        e->SetUpperCase(true);
        return e;
    };
    const auto combo = [&](QWidget* parent, const char* name, const char* field) {
        auto* c = new ui::DBLookupCombo(parent);
        c->setObjectName(QLatin1String(name));
        c->SetDataSource(&m.dtsOFF_PER);
        c->SetDataField(QLatin1String(field));
        return c;
    };

    auto* personLayout = new QVBoxLayout(tsPerson);
    gbInvolvement = new QGroupBox(QStringLiteral("Involvement"), tsPerson);
    gbInvolvement->setObjectName(QStringLiteral("gbInvolvement"));
    auto* involvementColumns = new QHBoxLayout(gbInvolvement);
    auto* involvement = new QFormLayout();
    involvementColumns->addLayout(involvement, 1);
    dlcbPersonType = combo(gbInvolvement, "dlcbPersonType", "CODE");
    dlcbPersonType->SetListDataSet(&m.qryCfgOffenseReportPersonType);
    dlcbPersonType->SetKeyField(QStringLiteral("Code"));
    dlcbPersonType->SetListField(QStringLiteral("Description"));
    ui::Caption::AddRow(*involvement, QStringLiteral("Person Type"), dlcbPersonType);
    // Entering the combo records the type before the user can change it, and leaving it compares
    // the new type with that record. UpdatePersonTypeLayout relies on this pair to notice a change
    // and to put the old type back.
    connect(dlcbPersonType, &ui::DBLookupCombo::Enter, this,
            [this] { OldPersonType = PersonText("CODE").toUpper(); });
    connect(dlcbPersonType, &ui::DBLookupCombo::Exit, this, [this] { UpdatePersonTypeLayout(); });
    dlcbResidence = ChoiceLookup(gbInvolvement, "dlcbResidence", "Residence", 21);
    ui::Caption::AddRow(*involvement, QStringLiteral("Residence"), dlcbResidence);
    dlcbExtentOfInjury = ChoiceLookup(gbInvolvement, "dlcbExtentOfInjury", "ExtentOfInjury", 24);
    ui::Caption::AddRow(*involvement, QStringLiteral("Extent of Injury"), dlcbExtentOfInjury);
    personLayout->addWidget(gbInvolvement);

    gbDetails = new QGroupBox(QStringLiteral("Details"), tsPerson);
    gbDetails->setObjectName(QStringLiteral("gbDetails"));
    auto* detailPanels = new QHBoxLayout(gbDetails);
    pnlDetails = new QWidget(gbDetails);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    detailPanels->addWidget(pnlDetails);
    auto* details = new QFormLayout(pnlDetails);
    // These edits start on the Calc columns, which are for viewing. BindDetailFields moves them to
    // the stored columns when the details are edited.
    edtLName = edit(gbDetails, "edtLName", "CalcLName");
    edtFName = edit(gbDetails, "edtFName", "CalcFName");
    edtMName = edit(gbDetails, "edtMName", "CalcMName");
    edtTitle = edit(gbDetails, "edtTitle", "CalcTitle");
    dtpDOB = new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, gbDetails);
    dtpDOB->setObjectName(QStringLiteral("dtpDOB"));
    dtpDOB->SetDataSource(&m.dtsOFF_PER);
    dtpDOB->SetDataField(QStringLiteral("CalcDOB"));
    dtpDOB->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    edtAgeOnDate = edit(gbDetails, "edtAgeOnDate", "AGEONDATE");
    edtAgeOnDate->setReadOnly(true);
    edtAge = edit(gbDetails, "edtAge", "CALCAGE");
    edtAge->setReadOnly(true);
    dlcbRace = combo(gbDetails, "dlcbRace", "RACE");
    dlcbRace->SetListDataSet(&m.tblRace);
    dlcbRace->SetKeyField(QStringLiteral("RACE"));
    dlcbRace->SetListField(QStringLiteral("RACE"));
    dlcbEthnicity = ChoiceLookup(gbDetails, "dlcbEthnicity", "ETHNICITY", 39);
    dlcbSex = combo(gbDetails, "dlcbSex", "SEX");
    dlcbSex->SetListDataSet(&m.tblSex);
    dlcbSex->SetKeyField(QStringLiteral("GENDER"));
    dlcbSex->SetListField(QStringLiteral("GENDER"));
    edtHeight = edit(gbDetails, "edtHeight", "HEIGHT");
    edtWeight = edit(gbDetails, "edtWeight", "WEIGHT");
    dlcbHair = combo(gbDetails, "dlcbHair", "HAIR");
    dlcbHair->SetListDataSet(&m.tblHair);
    dlcbHair->SetKeyField(QStringLiteral("CODE"));
    dlcbHair->SetListField(QStringLiteral("DESCRIPT"));
    dlcbEyes = combo(gbDetails, "dlcbEyes", "EYES");
    dlcbEyes->SetListDataSet(&m.tblEyes);
    dlcbEyes->SetKeyField(QStringLiteral("CODE"));
    dlcbEyes->SetListField(QStringLiteral("DESCRIPT"));
    edtSSN = edit(gbDetails, "edtSSN", "CalcSSN");
    edtOCA = edit(gbDetails, "edtOCA", "CalcOCA");
    edtIDNo = edit(gbDetails, "edtIDNo", "CalcIDNo");
    edtIDState = edit(gbDetails, "edtIDState", "CalcIDState");
    edtIDType = edit(gbDetails, "edtIDType", "CalcIDType");
    edtPhone = edit(gbDetails, "edtPhone", "PHONE");
    lblUnknown = new ui::Caption(QStringLiteral("UNKNOWN"), gbDetails);
    lblUnknown->setObjectName(QStringLiteral("lblUnknown"));
    lblUnknown->setStyleSheet(QStringLiteral("color: red; font-size: 18pt; font-weight: bold"));
    // Stays hidden until FormShow finds ISUNKNOWN set on the person's row.
    lblUnknown->hide();
    details->addRow(lblUnknown);
    for (const auto& [caption, control] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"Last", edtLName},
                                                                 {"First", edtFName},
                                                                 {"Middle", edtMName},
                                                                 {"Title", edtTitle},
                                                                 {"DOB", dtpDOB},
                                                                 {"Age on Date", edtAgeOnDate},
                                                                 {"Age", edtAge},
                                                                 {"Race", dlcbRace},
                                                                 {"Ethnicity", dlcbEthnicity},
                                                                 {"Sex", dlcbSex},
                                                                 {"Height", edtHeight},
                                                                 {"Weight", edtWeight},
                                                                 {"Hair", dlcbHair},
                                                                 {"Eyes", dlcbEyes},
                                                                 {"SSN", edtSSN},
                                                                 {"OCA/Agency ID", edtOCA},
                                                                 {"ID Number", edtIDNo},
                                                                 {"ID State", edtIDState},
                                                                 {"ID Type", edtIDType}})
        ui::Caption::AddRow(*details, QLatin1String(caption), control);
    personLayout->addWidget(gbDetails);

    auto* personButtons = new QHBoxLayout();
    const auto button = [this](QAction* a, const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        FollowAction(b, a);
        return b;
    };
    btnEditInvolvement = button(actEditInvolvement, "btnEditInvolvement");
    btnEditMNI = button(actEditMNI, "btnEditMNI");
    btnUpdateFromMNI = button(actUpdateFromMNI, "btnUpdateFromMNI");
    // SetUpdateFromMNIVisible decides when this shows, so that the button does not appear before
    // anything has asked for it.
    btnUpdateFromMNI->hide();
    btnErrorsAndWarnings = new QPushButton(QStringLiteral("Errors and Warnings"), this);
    btnErrorsAndWarnings->setObjectName(QStringLiteral("btnErrorsAndWarnings"));
    btnErrorsAndWarnings->hide();
    // The messages window is looked up at the click and not when the form is built, since it may
    // not exist at either time. Without it the click does nothing.
    connect(btnErrorsAndWarnings, &QPushButton::clicked, this, [] {
        if (frmValidationRulesMsg) frmValidationRulesMsg->ShowForm(false);
    });
    for (QWidget* w :
         {static_cast<QWidget*>(btnEditInvolvement), static_cast<QWidget*>(btnEditMNI),
          static_cast<QWidget*>(btnUpdateFromMNI), static_cast<QWidget*>(btnErrorsAndWarnings)})
        personButtons->addWidget(w);
    personButtons->addStretch();
    personLayout->addLayout(personButtons);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    btnCancel = button(actCancelChanges, "btnCancel");
    btnExit = button(actExit, "btnExit");
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnExit);
    layout->addLayout(bottom);

    CreatePages();
    CreateLinkListActions();
    CreateMenus();
    // Before the states follow the page: they reach its controls.
    connect(pcPerson, &QTabWidget::currentChanged, this,
            [this](int index) { EnsurePage(pcPerson->widget(index)); });
    // Qt calls the slots of a signal in the order of their connection, so this must stay below the
    // connection to EnsurePage.
    connect(pcPerson, &QTabWidget::currentChanged, this, [this] { UpdateActionStates(); });
}

TfrmOff_Person::~TfrmOff_Person() = default;

// ---------------------------------------------------------------------------
// The pages made on first showing: most views never open them.

void TfrmOff_Person::EnsurePage(QWidget* page) {
    // A page's layout comes with its controls.
    if (!page || page->layout()) return;
    // The Person page got its layout in the constructor, so it never comes this far. A page with
    // no branch here stays without a layout and is left at the next test.
    if (page == tsVictimInfo)
        CreateVictimInfoPage();
    else if (page == tsAdditionalInfo)
        CreateAdditionalInfoPage();
    else if (page == tsStatement)
        CreateStatementPage();
    else if (page == tsLinkedReports)
        CreateLinkedReportsPage();
    // A page that is still hidden needs nothing more, because Qt shows its children along with it.
    // In the loop below, a child that was hidden by an explicit call stays hidden, and one that is
    // hidden only because it was never shown is shown now.
    if (!page->isVisible() || !page->layout()) return;
    // Made while it shows: its controls show now, not on the next pass of the
    // event loop.
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!(child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            child->show();
    // Gives the new controls their positions at once, so that a caller can set the focus or scroll
    // right after the page is switched.
    page->layout()->activate();
}

void TfrmOff_Person::CreateStatementPage() {
    TdtmOffense& m = *dtmOffense;
    auto* statementLayout = new QVBoxLayout(tsStatement);
    memStatement = new ui::DBMemo(tsStatement);
    memStatement->setObjectName(QStringLiteral("memStatement"));
    memStatement->SetDataSource(&m.dtsOFF_PER);
    memStatement->SetDataField(QStringLiteral("Statement"));
    // The edit mode may have been set before this page existed, when UpdateActionStates had no
    // memo to change. The mode is therefore read again here.
    memStatement->setReadOnly(FEditMode.count(emStatement) == 0);
    statementLayout->addWidget(memStatement);
    // The checker is made with the page, so code that uses it has to call EnsurePage for this page
    // first, as actSpellCheckExecute does.
    SpellChecker = new ui::SpellChecker(this);
    // Without the switch file or its dictionary the checker knows every word.
    SpellChecker->SetFiles(ui::LoginSpellFiles(FUserName));
    new ui::SpellHighlighter(memStatement, SpellChecker);
}

void TfrmOff_Person::CreateLinkedReportsPage() {
    TdtmOffense& m = *dtmOffense;
    auto* linkedLayout = new QVBoxLayout(tsLinkedReports);
    grdLinkedReports = new ui::DBGrid(tsLinkedReports);
    grdLinkedReports->setObjectName(QStringLiteral("grdLinkedReports"));
    grdLinkedReports->SetReadOnly(true);
    // Wide enough for a whole report number and an officer's name.
    grdLinkedReports->SetColumns(
        {{QStringLiteral("Report Date"), QString(), 11},
         {QStringLiteral("Type"), QString(), 16},
         {QStringLiteral("Involvement")},
         {QStringLiteral("Arrest Number"), QString(), 16},
         {QStringLiteral("Officer"), QStringLiteral("Reporting Officer"), 22},
         {QStringLiteral("Court Case Number"), QString(), 18}});
    // FormShow loads these rows and hides the whole tab when there are none, so the grid is not
    // normally opened empty.
    grdLinkedReports->SetDataSource(&m.dsLinkedArrestReports);
    linkedLayout->addWidget(grdLinkedReports);
}

void TfrmOff_Person::CreateAdditionalInfoPage() {
    TdtmOffense& m = *dtmOffense;
    auto* additionalLayout = new QVBoxLayout(tsAdditionalInfo);
    gbWeapons = new QGroupBox(QStringLiteral("Weapons"), tsAdditionalInfo);
    gbWeapons->setObjectName(QStringLiteral("gbWeapons"));
    auto* weapons = new QVBoxLayout(gbWeapons);
    grdWeapons = new ui::DBGrid(gbWeapons);
    grdWeapons->setObjectName(QStringLiteral("grdWeapons"));
    grdWeapons->SetReadOnly(true);
    grdWeapons->SetColumns(
        {{QStringLiteral("WEAPONLOOKUP"), QStringLiteral("Weapon"), 26},
         {QStringLiteral("WEAPONFEATURELOOKUP"), QStringLiteral("Weapon Feature"), 18},
         {QStringLiteral("WEAPONDESCR"), QStringLiteral("Description"), 30}});
    // The charge's weapons window shows this same source under another key. The rows here belong
    // to whichever owner the query was last opened for, which FormShow makes the current person.
    grdWeapons->SetDataSource(&m.dtsOff_WeaponXref);
    weapons->addWidget(grdWeapons);
    auto* weaponButtons = new QHBoxLayout();
    const auto weaponButton = [&](const char* name, const QString& caption,
                                  void (TfrmOff_Person::*click)()) {
        auto* b = new QPushButton(caption, gbWeapons);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, click);
        weaponButtons->addWidget(b);
        return b;
    };
    btnAddWeapon =
        weaponButton("btnAddWeapon", QStringLiteral("&Add"), &TfrmOff_Person::btnAddWeaponClick);
    btnEditWeapon =
        weaponButton("btnEditWeapon", QStringLiteral("Ed&it"), &TfrmOff_Person::btnEditWeaponClick);
    btnDeleteWeapon = weaponButton("btnDeleteWeapon", QStringLiteral("&Delete"),
                                   &TfrmOff_Person::btnDeleteWeaponClick);
    weaponButtons->addStretch();
    weapons->addLayout(weaponButtons);
    additionalLayout->addWidget(gbWeapons);
    additionalLayout->addStretch();
    CreateDescriptors();
}

// ---------------------------------------------------------------------------
// The view the presenter sees.

void TfrmOff_Person::SetPresenter(std::shared_ptr<IOffensePersonPresenter> Presenter) {
    // The presenter may be null, and each use of it in this class tests for that.
    FPresenter = std::move(Presenter);
}

bool TfrmOff_Person::GetUpdateFromMNIVisible() const {
    // The wish is kept in a field of its own, because a button's isVisible() is also false while
    // the form or the page around it is hidden.
    return updateFromMNIVisible_;
}

QString TfrmOff_Person::GetMNINo() const {
    return dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CalcMNINo")).AsString();
}

QString TfrmOff_Person::GetPersonKey() const {
    return dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("UniqueKey")).AsString();
}

void TfrmOff_Person::SetUpdateFromMNIVisible(bool Value) {
    // A person still being inserted never gets the update, whatever the caller asks: with Value
    // true and the row in Insert, the result is false. The test is made only at this call, so it
    // has to be called again once the row's state changes.
    updateFromMNIVisible_ = Value && dtmOffense->tblOFF_PER.State() != db::DataSetState::Insert;
    btnUpdateFromMNI->setVisible(updateFromMNIVisible_);
    actUpdateFromMNI->setVisible(updateFromMNIVisible_);
}

bool TfrmOff_Person::AddFromMNI(const QString& OffenseKey) {
    // Without a presenter nothing can be added, and the caller gets false just as for an addition
    // that failed.
    return FPresenter && FPresenter->AddFromMNI(OffenseKey);
}

// ---------------------------------------------------------------------------
// States and modes.

bool TfrmOff_Person::EditingEnabled() const {
    // The row's state tells whether there is anything to save or cancel, while FEditMode tells
    // which parts of the form are open. The two are kept apart: a row can be in edit state with
    // only the statement open, for example.
    const db::DataSetState state = dtmOffense->tblOFF_PER.State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

bool TfrmOff_Person::CanEdit() {
    // With no report editor behind the form there is nobody to grant the edit, so the answer is no
    // and the form serves for viewing only.
    return ReportEditorHost() && ReportEditorHost()->CAN_EDIT(false);
}

void TfrmOff_Person::SetEditMode(const TPersonEditModes& Value) {
    // The new set replaces the old one, where the edit actions add one mode at a time to those
    // already open.
    FEditMode = Value;
    UpdateActionStates();
}

bool TfrmOff_Person::IsLinkedPerson() const {
    // An empty number or one that begins with NOLINK means no link, so NOLINK7 is unlinked and
    // 12345 is linked. EXPUNGED and SEALED count as linked too, and it is MayViewPerson that
    // refuses those.
    const QString number = PersonText("ECSOID");
    return !number.isEmpty() && !number.startsWith(u"NOLINK");
}

bool TfrmOff_Person::MayViewPerson() const {
    const QString number = PersonText("ECSOID");
    // This comes first, so an expunged or sealed person is refused even on a mobile or for a user
    // with juvenile rights. After it any one reason is enough: a new row, an adult, a mobile, or
    // the right to view juveniles.
    if (number == u"EXPUNGED" || number == u"SEALED") return false;
    return dtmOffense->tblOFF_PER.State() == db::DataSetState::Insert ||
           !PersonField("IsJuvenile").AsBoolean() || dtmOffense->TvConfigInfo.IsMobile() ||
           (dtmAccess && dtmAccess->CanViewJuvenileInfo());
}

// Has to run after each change of the edit modes, of the current page or of the row's state, since
// nothing here is updated by itself. It sets every state afresh from those three and can be called
// as often as needed.
void TfrmOff_Person::UpdateActionStates() {
    gbInvolvement->setEnabled(FEditMode.count(emInvolvement) > 0);
    // The memo does not exist until its page is first opened. CreateStatementPage applies the same
    // rule when it makes it.
    if (memStatement) memStatement->setReadOnly(FEditMode.count(emStatement) == 0);
    tsAdditionalInfo->setEnabled(FEditMode.count(emAdditionalInfo) > 0);
    // Both conditions are needed: the text must be open for editing, and its page must be the one
    // in front. That is why a change of page also calls this method.
    actSpellCheck->setEnabled(FEditMode.count(emStatement) > 0 &&
                              pcPerson->currentWidget() == tsStatement);
    actEditMNIUpdate();
    const bool editing = EditingEnabled();
    // A doubled ampersand is shown as a plain one and the single one marks the access key, so the
    // button reads "Save & exit" with the x underlined.
    actExit->setText(editing ? QStringLiteral("Save && e&xit") : QStringLiteral("E&xit"));
    actCancelChanges->setEnabled(editing);
    btnCancel->setEnabled(editing);
    UpdatePageStates();
}

void TfrmOff_Person::actEditMNIUpdate() {
    // A linked person's details belong to the index, so the group is locked here whatever the edit
    // mode says and the action opens the index instead. For an unlinked person the same action
    // edits the details in place, hence the other caption.
    if (IsLinkedPerson()) {
        const bool may = MayViewPerson();
        actEditMNI->setText(QStringLiteral("Edit/view &MNI"));
        actEditMNI->setEnabled(may);
        gbDetails->setEnabled(false);
    } else {
        actEditMNI->setEnabled(true);
        actEditMNI->setText(QStringLiteral("Edit &Details"));
        gbDetails->setEnabled(FEditMode.count(emDetails) > 0);
    }
    btnEditMNI->setEnabled(actEditMNI->isEnabled());
}

// The Calc columns serve for viewing and the stored ones for typing. With Real false edtLName
// shows CalcLName, and with Real true it edits LName. Controls missing from this list, such as the
// height and the phone, stay on one column throughout.
void TfrmOff_Person::BindDetailFields(bool Real) {
    const std::initializer_list<std::pair<ui::DBEdit*, std::pair<const char*, const char*>>> pairs{
        {edtLName, {"CalcLName", "LName"}},
        {edtFName, {"CalcFName", "FName"}},
        {edtMName, {"CalcMName", "MName"}},
        {edtTitle, {"CalcTitle", "Title"}},
        {dtpDOB, {"CalcDOB", "DOB"}},
        {edtSSN, {"CalcSSN", "SSN"}},
        {edtOCA, {"CalcOCA", "OCA"}},
        {edtIDNo, {"CalcIDNo", "IDNo"}},
        {edtIDState, {"CalcIDState", "IDState"}},
        {edtIDType, {"CalcIDType", "IDType"}}};
    for (const auto& [control, fields] : pairs)
        control->SetDataField(QLatin1String(Real ? fields.second : fields.first));
}

namespace {

// Compares exactly, so the code must be trimmed and in upper case already. UpdatePersonTypeLayout
// passes it that way.
bool VictimOrOffender(const QString& code) {
    return code == u"V" || code == u"S" || code == u"RE";
}

// A subset of VictimOrOffender: the victim's V is the only code that passes there and fails here.
bool Offender(const QString& code) {
    return code == u"S" || code == u"RE";
}

}  // namespace

void TfrmOff_Person::UpdatePersonTypeLayout() {
    TdtmOffense& m = *dtmOffense;
    // Runs when the user leaves the type combo and again from FormShow. FormShow sets
    // OldPersonType just before the call, so the two types are equal then and opening the form
    // never asks the question below.
    const QString newCode = PersonText("CODE").toUpper();
    if (EditingEnabled()) PersonField("arrest").SetAsBoolean(false);
    QString code = newCode;
    // Asks only when a victim or offender changes to something else, not when an offender changes
    // from one offender code to the other. From V to S it asks, from S to RE it does not, and from
    // a type outside the three to V it does not either, as there are no relationships to lose.
    if (EditingEnabled() && VictimOrOffender(OldPersonType) && newCode != OldPersonType &&
        !(Offender(OldPersonType) && Offender(newCode))) {
        // Charges are mentioned only when the new type is neither victim nor offender. From V to S
        // only the relationships go; from V to any code outside the three the charges go as well.
        const QString charges =
            VictimOrOffender(newCode) ? QString() : QStringLiteral(" and related charges");
        if (core::MessageDlg(QStringLiteral("Changing the Person Type will remove all "
                                            "relationships") +
                                 charges +
                                 QStringLiteral(".\r\r  Do you wish to continue with "
                                                "the change?"),
                             core::MsgDlgType::Confirmation,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) ==
            core::ModalResult::Yes) {
            for (const char* name :
                 {"VictimType", "HomicideCircumstances", "HOMICIDECIRCUMSTANCES2",
                  "LawEnforcementAssignment", "LeoOnDutyAgency", "VICSTAT", "JustHomicideCircum",
                  "LawEnforceActivity", "VicRelToOff"})
                PersonField(name).Clear();
            PersonField("OffenderKnown").SetAsBoolean(false);
            // Deleted by the closing save; until then only hidden, so that a
            // cancel keeps them.
            removeRelationships_ = true;
            // Once set, the flag stays set through later changes. If the user agreed to lose the
            // charges and then picks an offender type before saving, they are still removed.
            removeRelatedCharges_ = removeRelatedCharges_ || !charges.isEmpty();
            ReopenDataSetWithParams(m.tblOffPerXref, QStringLiteral("ID"), QString());
            if (removeRelatedCharges_)
                ReopenDataSetWithParams(m.tblOffPerChargeXref, QStringLiteral("ID"), QString());
            // The accepted type becomes the one to compare with, so leaving the combo again does
            // not repeat the question.
            OldPersonType = newCode;
        } else {
            // On a refusal the old code goes back into the row, and the local copy with it, so
            // that the pages and controls below are laid out for the type that stays.
            PersonField("CODE").SetAsString(OldPersonType);
            code = OldPersonType;
        }
    }
    // The victim page shows for victims and offenders, and never for an
    // offender added from a victim's list.
    pcPerson->setTabVisible(pcPerson->indexOf(tsVictimInfo),
                            VictimOrOffender(code) && bShowPersonInfoTab);
    pcPerson->setTabText(pcPerson->indexOf(tsVictimInfo),
                         Offender(code) ? QStringLiteral("Offender Inf&ormation")
                                        : QStringLiteral("Victim Inf&ormation"));
    // Covers the persons that were not asked about above as well, so a row of any other type does
    // not keep victim or offender values. Outside an edit the row cannot be written, and only the
    // layout is changed.
    if (!VictimOrOffender(code) && EditingEnabled()) {
        PersonField("VICSTAT").Clear();
        PersonField("VicRelToOff").Clear();
        PersonField("OffenderKnown").SetAsBoolean(false);
    }
    ShowPersonTypeControls(code);
    ShowLinkListLayout(code);
}

// ---------------------------------------------------------------------------
// Showing.

// The showing's changes (the person type's controls, captions and pages) come
// before the form and its controls show, so that they are laid out once, and
// the form is sized to what it shows.
void TfrmOff_Person::setVisible(bool visible) {
    // Worked out before the base class runs, because isHidden() is false afterwards. Asking a form
    // to show when it is already shown must not run FormShow again, which would put the details
    // back on the viewing columns and return to the first page.
    const bool showing = visible && isHidden();
    if (showing) {
        FormShow();
        // Qt sets this attribute on any explicit resize, including the one made in SizeToScreen.
        // The form is therefore sized once, and a size the user gave it later is kept when it is
        // shown again.
        if (!testAttribute(Qt::WA_Resized)) SizeToScreen();
    }
    TOrvThemeForm::setVisible(visible);
    // The messages window follows the editor once it shows.
    if (showing && isVisible()) ValidationEditorShown(this, btnErrorsAndWarnings);
}

void TfrmOff_Person::SizeToScreen() {
    // Sized in the theme's font, which the first polish would otherwise bring
    // after the size was measured in the design font.
    ensurePolished();
    // Room for the window's frame, which the screen's free area must hold too.
    const QSize frame(16, 48);
    // A form that wants more than the screen offers is cut to fit and its pages scroll. With 1280
    // by 720 free the limit is 1264 by 672, so a hint of 900 by 1100 opens at 900 by 672. Without
    // a screen the size is left alone.
    if (const QScreen* shown = screen())
        resize(sizeHint().boundedTo(shown->availableGeometry().size() - frame));
}

void TfrmOff_Person::FormShow() {
    TdtmOffense& m = *dtmOffense;
    db::DataSet& person = m.tblOFF_PER;
    // An earlier edit may have left the controls on the stored columns, so each showing starts
    // again from those for viewing.
    BindDetailFields(false);
    // These two belong to a single showing. Without the reset, a warning given for one person
    // would count as given for the next.
    HaveShownLinkedArrestReportsWarning = false;
    UpdateLinkedArrestReportsOnPost = false;
    // The type of a juvenile the user may not see stays as it is.
    if (!m.TvConfigInfo.IsMobile() && person.State() != db::DataSetState::Insert &&
        PersonField("IsJuvenile").AsBoolean() && !(dtmAccess && dtmAccess->CanViewJuvenileInfo())) {
        dlcbPersonType->setEnabled(false);
    } else {
        dlcbPersonType->setEnabled(true);
        const QString key = GetPersonKey();
        // Once arrest reports are linked, the person may move only within their own side. An
        // offender, S or RE, is offered just those two codes, and anyone else is offered every
        // code but those two. The query is closed and opened around the change so that the list is
        // read under the new condition.
        if (!key.isEmpty() && m.PersonLinkedToArrestReports(key, QString())) {
            const QString code = PersonText("CODE");
            m.qryCfgOffenseReportPersonType.Close();
            m.qryCfgOffenseReportPersonType.MacroByName(QStringLiteral("CodeList"))
                .SetValue(code == u"S" || code == u"RE"
                              ? QStringLiteral("AND Code IN ('S', 'RE')")
                              : QStringLiteral("AND Code NOT IN ('S', 'RE')"));
            m.qryCfgOffenseReportPersonType.Open();
        }
    }
    // Must come before UpdatePersonTypeLayout, which would otherwise compare this person with the
    // type of the one shown before.
    OldPersonType = PersonText("CODE").toUpper();
    // With the Person tab hidden, this whole block is left out: the current page stays as it was
    // and the type's layout is not worked out again.
    if (pcPerson->isTabVisible(pcPerson->indexOf(tsPerson))) {
        pcPerson->setCurrentWidget(tsPerson);
        UpdatePersonTypeLayout();
        if (FEditMode.count(emInvolvement)) dlcbPersonType->setFocus();
    }
    // An expunged or sealed person's name must not appear in the title, so the status word takes
    // its place, as in "Person [SEALED]".
    const QString number = PersonText("CalcMNINo");
    const QString name =
        number == u"EXPUNGED" || number == u"SEALED"
            ? number
            : FormatPersonName(PersonText("CalcFName"), PersonText("CalcMName"),
                               PersonText("CalcLName"), PersonText("CalcTitle"), 0);
    setWindowTitle(QStringLiteral("Person [") + name + u']');
    ShowGeoAreaLabels();
    // The weapons of this person, the key bound rather than pasted.
    SetQueryWhereLine(m.tblOff_WeaponXref, QStringLiteral("(Link = :Link)"));
    // An empty or new person's key is passed in the same way. The reload is needed on each showing
    // because the charge's window uses this query with a key of its own.
    ReopenDataSetWithParams(m.tblOff_WeaponXref, QStringLiteral("Link"), GetPersonKey());
    const bool unknown = PersonField("ISUNKNOWN").AsBoolean();
    lblUnknown->setVisible(unknown);
    // The age can be entered only for an unknown person without a date of birth. The stored DOB is
    // tested here, not the CalcDOB that the control shows at this point.
    SetAgeEditable(unknown && PersonField("DOB").IsNull());
    // A relationship row holds the victim as Person1 and the other party as Person2, so the column
    // to search depends on which side this person is on. The condition has to be in place before
    // the query is opened below.
    SetQueryWhereLine(m.tblOffPerXref, PersonText("CODE") == u"V"
                                           ? QStringLiteral("Person1ID = :ID")
                                           : QStringLiteral("Person2ID = :ID"));
    ReopenDataSetsWithParams({&m.tblOffPerXref, &m.tblOffPerChargeXref}, QStringLiteral("ID"),
                             GetPersonKey());
    ReopenDataSetWithParams(m.qryLinkedArrestReports, QStringLiteral("UniqueKey"), GetPersonKey());
    DisableLinkListButtons();
    // Read from the query opened just above, so the order of the two matters. A person without
    // linked arrest reports does not see the tab at all.
    pcPerson->setTabVisible(pcPerson->indexOf(tsLinkedReports),
                            !m.qryLinkedArrestReports.IsEmpty());
    if (FPresenter) FPresenter->RefreshUpdateFromMNI();
    // Comes last, since the states depend on the row, the visible tabs and the current page that
    // were settled above.
    UpdateActionStates();
}

// ---------------------------------------------------------------------------
// The edit actions.

bool TfrmOff_Person::EnterEdit() {
    // A row already open is simply kept, so a second edit action can open another part of the form
    // within the same edit, and one save or cancel covers them both.
    if (EditingEnabled()) return true;
    try {
        dtmOffense->tblOFF_PER.Edit();
    } catch (const Exception& e) {
        // A row locked elsewhere: its holder is named, and nothing changes.
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return false;
    }
    return true;
}

void TfrmOff_Person::actEditInvolvementExecute() {
    // EnterEdit stands last because it is the only test that changes the row's state. A refusal by
    // either of the others leaves the row as it was, with nothing to cancel.
    if (!CanEdit() || !CheckLinkedArrestReports() || !EnterEdit()) return;
    FEditMode.insert(emInvolvement);
    UpdateActionStates();
    pcPerson->setCurrentWidget(tsPerson);
    // FormShow disables the type for a juvenile the user may not view, and a disabled control
    // cannot take the focus. The next field gets it then.
    if (dlcbPersonType->isEnabled())
        dlcbPersonType->setFocus();
    else
        dlcbResidence->setFocus();
}

void TfrmOff_Person::actEditStatementExecute() {
    if (!CanEdit() || !CheckLinkedArrestReports() || !EnterEdit()) return;
    // The mode is set before the page is opened, because a page made for the first time takes the
    // memo's read-only state from it.
    FEditMode.insert(emStatement);
    UpdateActionStates();
    // Switching to the page makes its controls if this is the first visit, so the lines that use
    // the memo must come after it. The change of page also updates the states again, which enables
    // the spell check.
    pcPerson->setCurrentWidget(tsStatement);
    memStatement->setFocus();
    // New text usually continues the statement, so typing starts after what is already there.
    memStatement->moveCursor(QTextCursor::End);
}

void TfrmOff_Person::actEditAdditionalInfoExecute() {
    if (!CanEdit() || !EnterEdit()) return;
    FEditMode.insert(emAdditionalInfo);
    UpdateActionStates();
    // The switch comes before the focus, as it is what fills this page on its first visit.
    pcPerson->setCurrentWidget(tsAdditionalInfo);
    chkGeneralAppearance01->setFocus();
}

void TfrmOff_Person::actSpellCheckExecute() {
    // A disabled action is not triggered by the user, but this method can also be called directly,
    // and then it has to hold to the same conditions.
    if (!actSpellCheck->isEnabled()) return;
    // The memo and the checker are both made with the page, and the next line uses them without a
    // test.
    EnsurePage(tsStatement);
    ui::CheckSpelling(memStatement, *SpellChecker);
}

void TfrmOff_Person::actEditMNIExecute() {
    // The index's own window edits a linked person; the report row stays as it is.
    if (!dtmOffense->TvConfigInfo.IsMobile() && IsLinkedPerson()) {
        try {
            // The user's name is handed over before the window opens. An error on the way is shown
            // to the user and leaves this editor as it was.
            const std::shared_ptr<IMasterIndexes> indexes = MasterIndexLibrary();
            indexes->SetUserName(dtmAccess ? dtmAccess->UserName() : FUserName);
            indexes->PersonIndex()->ViewPerson(PersonText("ECSOID"));
            activateWindow();
            // Done after activating this form, so that the index's window ends up in front of it.
            indexes->BringToFront();
        } catch (const Exception& e) {
            core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        }
        return;
    }
    if (!CanEdit() || !EnterEdit()) return;
    // Only after EnterEdit has succeeded, so that a refused edit leaves the controls on the
    // viewing columns.
    BindDetailFields(true);
    FEditMode.insert(emDetails);
    UpdateActionStates();
    // On a mobile a linked person also gets here, and for such a person UpdateActionStates has
    // just locked the group. For an unlinked one it is already open.
    gbDetails->setEnabled(true);
    pcPerson->setCurrentWidget(tsPerson);
    edtLName->setFocus();
}
