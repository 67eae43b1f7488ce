/*
 * Builds the offense search frame: tab pages of criteria, the lookup lists behind them, and the
 * filters that turn entries into conditions on tblOffenseMain. The constructor makes the controls
 * first, because lookups, variation and filters all point at them, while the filters wait for a
 * login. Each filter carries the index of its tab page as its group, so the criteria of a page can
 * be enabled or cleared together. Criteria on other tables sit in subquery filters, one SELECT for
 * each set that belongs together. User input reaches the filters through the change handlers, and
 * SearchForOffNumber takes the opposite way, from filter to control.
 */
#include "offense/faOFFSearch.h"

#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/dmSharedINI.h"
#include "foundation/faRelativeDateRangeFilterControl.h"
#include "foundation/utAppInfo.h"
#include "foundation/utChoices.h"
#include "offense/dmOffense.h"
#include "offense/utCaseTeamRoles.h"
#include "platform/db/datasets/VirtualTable.h"
#include "platform/ui/DBLookupCombo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Asked both when the controls are shown or hidden and when the filters are built, so that a
// hidden tsVolkery page has no filters behind it.
bool CaseManagementVariation() {
    return TvApplicationInfo().Variation() == 2;
}

// Hands the widget back with its own type, so creating, naming and assigning fit in one
// expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

TfraOFFSearch::TfraOFFSearch(QWidget* AOwner) : TfraRMSSearch(AOwner) {
    setObjectName(QStringLiteral("fraOFFSearch"));
    CreateControls();
    if (dtmAccess) {
        // The login callback may be called after this frame is gone. The QPointer turns null when
        // the frame is destroyed, where a captured this would dangle.
        const QPointer<TfraOFFSearch> self(this);
        dtmAccess->AddAfterLoginEvent([self](QObject* Sender) {
            if (self) self->dtmAccessAfterLogin(Sender);
        });
    }
    SetOnSearchComplete(nullptr);
    SetDataSet(&dtmOffense->tblOffenseMain);
    CreateLookups();
    ApplyVariation();
    // Only the wording changes; the same columns are searched either way. The label pointer comes
    // from CreateControls, so this cannot run earlier.
    if (dtmOffense->bUseNIBRS) {
        lblUCRReviewDate->setText(QStringLiteral("NIBRS Review Date"));
        cbRequiresUCRReview->setText(QStringLiteral("Requires NIBRS Review"));
    }
}

// Defined here because deleting the table held in vehicleInvolvements_ needs its complete type,
// which this file includes.
TfraOFFSearch::~TfraOFFSearch() = default;

// Creates the widgets page by page and connects them at the end. Pages are added in the order of
// their tabs, and the later steps find a tab by its page and not by a fixed number.
void TfraOFFSearch::CreateControls() {
    const auto page = [this](const char* name, const QString& caption) {
        auto* result = Named(new QWidget, name);
        // The layout attaches itself to the page on construction. The form helper below casts it
        // back without a check, so a page made here has to keep a QFormLayout.
        new QFormLayout(result);
        AddSearchPage(result, caption);
        return result;
    };
    tsOffense = page("tsOffense", QStringLiteral("Offense (&1)"));
    tsDate = page("tsDate", QStringLiteral("Date (&2)"));
    tsUnitOfficer = page("tsUnitOfficer", QStringLiteral("Unit/Officer (&3)"));
    tsLocation = page("tsLocation", QStringLiteral("Location (&4)"));
    tsStatus = page("tsStatus", QStringLiteral("Status (&5)"));
    tsProperty = page("tsProperty", QStringLiteral("Property (&6)"));
    tsVolkery = page("tsVolkery", QStringLiteral("Volkery (&7)"));
    tsSubjectResistance = page("tsSubjectResistance", QStringLiteral("Subject Resistance (&8)"));
    tsVehicle = page("tsVehicle", QStringLiteral("Vehicle (&0)"));

    const auto form = [](QWidget* p) { return static_cast<QFormLayout*>(p->layout()); };
    const auto row = [&](QWidget* p, const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, p);
        label->setBuddy(control);
        form(p)->addRow(label, control);
        return label;
    };
    // editingFinished comes on Enter or on leaving the field, so the filters are brought up to
    // date once per entry and not at each keystroke.
    const auto edit = [&](QWidget* p, const char* name, const QString& caption) {
        auto* result = Named(new QLineEdit(p), name);
        row(p, caption, result);
        connect(result, &QLineEdit::editingFinished, this, &TfraOFFSearch::EditExit);
        return result;
    };
    // activated is sent for a choice by the user and not when code changes the current item, so
    // refreshing the controls from the filters does not come back in here.
    const auto lookup = [&](QWidget* p, const char* name, const QString& caption) {
        auto* result = Named(new ui::DBLookupCombo(p), name);
        row(p, caption, result);
        connect(result, &QComboBox::activated, this, &TfraOFFSearch::LookupComboCloseup);
        return result;
    };
    // No signal is connected, because the control brings its own filter, which CreateFilters takes
    // from it.
    const auto dates = [&](QWidget* p, const char* name, const QString& caption) {
        auto* result = Named(new TfraRelativeDateRangeFilterControl(p), name);
        row(p, caption, result);
        return result;
    };
    // Leaves the click unconnected, since the handler depends on whether the box excludes others.
    // cbDisableFormatting gets none at all: it is no criterion and is read when a number edit is
    // entered or left.
    const auto check = [&](QWidget* p, const char* name, const QString& caption) {
        auto* result = Named(new QCheckBox(caption, p), name);
        form(p)->addRow(result);
        return result;
    };

    edtOffenseNo = edit(tsOffense, "edtOffenseNo", QStringLiteral("Offense Number"));
    edtIncidentNo = edit(tsOffense, "edtIncidentNo", QStringLiteral("Incident Number"));
    cbDisableFormatting =
        check(tsOffense, "cbDisableFormatting", QStringLiteral("Disable Formatting"));
    edtNICNo = edit(tsOffense, "edtNICNo", QStringLiteral("NIC Number"));
    wdlcOffenseDescription =
        lookup(tsOffense, "wdlcOffenseDescription", QStringLiteral("Offense Description"));
    edNarrativeText = edit(tsOffense, "edNarrativeText", QStringLiteral("Narrative Text"));
    rgFullTextSearch =
        Named(new QGroupBox(QStringLiteral("Full-Text Search"), tsOffense), "rgFullTextSearch");
    fullTextSearchType_ = new QButtonGroup(rgFullTextSearch);
    auto* types = new QHBoxLayout(rgFullTextSearch);
    for (const QString& type : {QStringLiteral("Simple"), QStringLiteral("Complex")}) {
        auto* button = new QRadioButton(type, rgFullTextSearch);
        // The id is the number of buttons present before this one is added, so Simple gets 0 and
        // Complex gets 1. The order of the texts therefore fixes the ids that the full-text filter
        // can read from the group.
        fullTextSearchType_->addButton(button, fullTextSearchType_->buttons().size());
        types->addWidget(button);
    }
    // A button group is exclusive by default, so with one button checked from the start there is
    // always a search type.
    fullTextSearchType_->button(0)->setChecked(true);
    form(tsOffense)->addRow(rgFullTextSearch);

    DateReportedControl =
        dates(tsDate, "DateReportedControl", QStringLiteral("Date Reported to Agency"));
    DateModifiedControl = dates(tsDate, "DateModifiedControl", QStringLiteral("Date Modified"));
    DateOccurredControl = dates(tsDate, "DateOccurredControl", QStringLiteral("Date Occurred"));
    UCRReviewDateControl = dates(tsDate, "UCRReviewDateControl", QStringLiteral("UCR Review Date"));
    // The helper returns the control and not its caption, so the label is fetched from the form.
    // It is kept because the constructor may reword it.
    lblUCRReviewDate = qobject_cast<QLabel*>(form(tsDate)->labelForField(UCRReviewDateControl));

    SuspenseDateControl = dates(tsVolkery, "SuspenseDateControl", QStringLiteral("Suspense Date"));
    ReviewDateControl = dates(tsVolkery, "ReviewDateControl", QStringLiteral("Case Review Date"));
    TaskDueDateControl = dates(tsVolkery, "TaskDueDateControl", QStringLiteral("Task Due Date"));
    cbTasksCompleted = check(tsVolkery, "cbTasksCompleted", QStringLiteral("Tasks Completed"));
    cbTasksNotCompleted =
        check(tsVolkery, "cbTasksNotCompleted", QStringLiteral("Tasks Not Completed"));
    seScoreFrom = Named(new QSpinBox(tsVolkery), "seScoreFrom");
    seScoreTo = Named(new QSpinBox(tsVolkery), "seScoreTo");
    auto* score = new QHBoxLayout;
    score->addWidget(seScoreFrom);
    score->addWidget(new QLabel(QStringLiteral("to"), tsVolkery));
    score->addWidget(seScoreTo);
    form(tsVolkery)->addRow(QStringLiteral("Solvability Score"), score);
    for (QSpinBox* spin : {seScoreFrom, seScoreTo}) {
        // A spin box stops at 99 by default, which would keep higher scores from being entered.
        spin->setRange(0, 9999);
        connect(spin, &QSpinBox::editingFinished, this, &TfraOFFSearch::EditExit);
    }

    wdlcReportingName =
        lookup(tsUnitOfficer, "wdlcReportingName", QStringLiteral("Officer Reporting Name"));
    wdlcReportingUnit =
        lookup(tsUnitOfficer, "wdlcReportingUnit", QStringLiteral("Officer Reporting Unit"));
    wdlcApprovingSupervisorName = lookup(tsUnitOfficer, "wdlcApprovingSupervisorName",
                                         QStringLiteral("Approving Supervisor Name"));
    wdlcForwardTo = lookup(tsUnitOfficer, "wdlcForwardTo", QStringLiteral("Forward To"));
    wdlcInvestigatorAssigned =
        lookup(tsUnitOfficer, "wdlcInvestigatorAssigned", QStringLiteral("Investigator Assigned"));
    wdlcTeamMembers =
        lookup(tsUnitOfficer, "wdlcTeamMembers", QStringLiteral("Investigative Team Member"));
    // Kept so that ApplyVariation can hide the caption along with its combo; hiding the combo
    // alone would leave the text behind.
    lblTeamMembers = qobject_cast<QLabel*>(form(tsUnitOfficer)->labelForField(wdlcTeamMembers));
    wdlcInvTeamRoleID = lookup(tsUnitOfficer, "wdlcInvTeamRoleID", QStringLiteral("Role"));
    lblInvTeamRoleID = qobject_cast<QLabel*>(form(tsUnitOfficer)->labelForField(wdlcInvTeamRoleID));

    edtDistrict = edit(tsLocation, "edtDistrict", QStringLiteral("District/GEO"));
    edtStreetNumber = edit(tsLocation, "edtStreetNumber", QStringLiteral("Street Number"));
    edtStreetDir = edit(tsLocation, "edtStreetDir", QStringLiteral("Direction"));
    edtStreet = edit(tsLocation, "edtStreet", QStringLiteral("Street Name"));

    wdlcOffenseStatus = lookup(tsStatus, "wdlcOffenseStatus", QStringLiteral("Offense Status"));
    StatusModifiedDateControl = dates(tsStatus, "StatusModifiedDateControl",
                                      QStringLiteral("Offense Status Modified Date"));
    StatuteOfLimitationsDateControl = dates(tsStatus, "StatuteOfLimitationsDateControl",
                                            QStringLiteral("Statute of Limitations Date"));
    wdlcClearanceType = lookup(tsStatus, "wdlcClearanceType", QStringLiteral("Clearance Type"));
    wdlcExceptionalClearanceType = lookup(tsStatus, "wdlcExceptionalClearanceType",
                                          QStringLiteral("Exceptional Clearance Type"));
    cbCleared = check(tsStatus, "cbCleared", QStringLiteral("Cleared"));
    cbNotCleared = check(tsStatus, "cbNotCleared", QStringLiteral("Not Cleared"));
    cbApproved = check(tsStatus, "cbApproved", QStringLiteral("Approved"));
    cbUnapproved = check(tsStatus, "cbUnapproved", QStringLiteral("Unapproved"));
    cbRequiresUCRReview =
        check(tsStatus, "cbRequiresUCRReview", QStringLiteral("Requires UCR Review"));
    cbEnteredInCIC = check(tsStatus, "cbEnteredInCIC", QStringLiteral("Entered In CIC"));
    cbAccessRestricted = check(tsStatus, "cbAccessRestricted", QStringLiteral("Access Restricted"));
    // The tags 8, 9 and 10 go to the status, clearance and exceptional clearance combos in list
    // order. ChoicesComboEnter picks the choice group by this tag, so reordering the list would
    // show each combo the wrong choices.
    int tag = 8;
    for (ui::DBLookupCombo* combo :
         {wdlcOffenseStatus, wdlcClearanceType, wdlcExceptionalClearanceType}) {
        combo->SetTag(tag++);
        // The three combos share one choices table, so each narrows it on entry and releases it on
        // exit.
        connect(combo, &ui::DBLookupCombo::Enter, this,
                [this, combo] { ChoicesComboEnter(*combo); });
        connect(combo, &ui::DBLookupCombo::Exit, this, &TfraOFFSearch::ChoicesComboExit);
    }

    wdlcArticle = lookup(tsProperty, "wdlcArticle", QStringLiteral("Article"));
    edtDescription = edit(tsProperty, "edtDescription", QStringLiteral("Description"));
    edtSerialNumber = edit(tsProperty, "edtSerialNumber", QStringLiteral("Serial Number"));
    edtOAN = edit(tsProperty, "edtOAN", QStringLiteral("Owner Applied Number"));
    edtModel = edit(tsProperty, "edtModel", QStringLiteral("Model"));
    edtBrand = edit(tsProperty, "edtBrand", QStringLiteral("Brand"));
    RecoveredDateControl =
        dates(tsProperty, "RecoveredDateControl", QStringLiteral("Date Recovered"));

    wdlcSRRReportingName = lookup(tsSubjectResistance, "wdlcSRRReportingName",
                                  QStringLiteral("Officer Reporting Name"));
    wdlcSRRForwardTo =
        lookup(tsSubjectResistance, "wdlcSRRForwardTo", QStringLiteral("Forward To"));
    SRRDateReportedControl =
        dates(tsSubjectResistance, "SRRDateReportedControl", QStringLiteral("Report Date"));
    SRRDateOccurredControl =
        dates(tsSubjectResistance, "SRRDateOccurredControl", QStringLiteral("Incident Date"));
    cbSRRUnfinished = check(tsSubjectResistance, "cbSRRUnfinished", QStringLiteral("Unfinished"));
    cbSRRFinished = check(tsSubjectResistance, "cbSRRFinished", QStringLiteral("Finished"));
    cbSRRUnapproved = check(tsSubjectResistance, "cbSRRUnapproved", QStringLiteral("Unapproved"));
    cbSRRApproved = check(tsSubjectResistance, "cbSRRApproved", QStringLiteral("Approved"));

    wdlcVehicleState = lookup(tsVehicle, "wdlcVehicleState", QStringLiteral("State"));
    edtVehicleTagNumber = edit(tsVehicle, "edtVehicleTagNumber", QStringLiteral("Tag Number"));
    edtVehicleVIN = edit(tsVehicle, "edtVehicleVIN", QStringLiteral("VIN"));
    cbVehicleInvolvement = lookup(tsVehicle, "cbVehicleInvolvement", QStringLiteral("Involvement"));
    edtVehicleMake = edit(tsVehicle, "edtVehicleMake", QStringLiteral("Make"));
    edtVehicleModel = edit(tsVehicle, "edtVehicleModel", QStringLiteral("Model"));
    wdlcVehicleColor = lookup(tsVehicle, "wdlcVehicleColor", QStringLiteral("Color"));
    cbVehicleEnteredInCIC =
        check(tsVehicle, "cbVehicleEnteredInCIC", QStringLiteral("Entered In CIC"));
    cbVehicleNotEnteredInCIC =
        check(tsVehicle, "cbVehicleNotEnteredInCIC", QStringLiteral("Not Entered In CIC"));

    // Each pair is connected both ways, so ticking either box clears the other. Both may be off,
    // which leaves the criterion out.
    for (auto [a, b] : {std::pair{cbCleared, cbNotCleared}, std::pair{cbApproved, cbUnapproved},
                        std::pair{cbTasksCompleted, cbTasksNotCompleted},
                        std::pair{cbVehicleEnteredInCIC, cbVehicleNotEnteredInCIC}}) {
        connect(a, &QCheckBox::clicked, this, [this, a, b] { ExclusivePairClick(*a, *b); });
        connect(b, &QCheckBox::clicked, this, [this, a, b] { ExclusivePairClick(*b, *a); });
    }
    // These four act as one group, so at most one of them stays ticked.
    for (QCheckBox* box : {cbSRRUnfinished, cbSRRFinished, cbSRRUnapproved, cbSRRApproved})
        connect(box, &QCheckBox::clicked, this, [this, box] { SubjectResistanceBoxClick(*box); });
    // These have no counterpart and can be combined freely.
    for (QCheckBox* box : {cbRequiresUCRReview, cbEnteredInCIC, cbAccessRestricted})
        connect(box, &QCheckBox::clicked, this, &TfraOFFSearch::CheckBoxClick);

    // The report-number edits prepare themselves on entry and normalise on exit.
    edtOffenseNo->installEventFilter(this);
    // QLineEdit has no signal for gaining the focus, so entry is caught in eventFilter, while
    // leaving can use editingFinished.
    edtIncidentNo->installEventFilter(this);
    connect(edtOffenseNo, &QLineEdit::editingFinished, this, &TfraOFFSearch::edtOffenseNoExit);
    connect(edtIncidentNo, &QLineEdit::editingFinished, this, &TfraOFFSearch::edtIncidentNoExit);
    connect(wdlcArticle, &ui::DBLookupCombo::Enter, this, &TfraOFFSearch::wdlcArticleEnter);
    connect(wdlcOffenseDescription, &QComboBox::activated, this,
            &TfraOFFSearch::wdlcOffenseDescriptionCloseUp);
}

// Gives each combo a dataset, the key field it stands for and the field it shows. Several combos
// share a dataset, so a filter set on one reaches the others as well.
void TfraOFFSearch::CreateLookups() {
    const auto list = [](ui::DBLookupCombo* combo, db::DataSet* dataSet, const char* key,
                         const char* shown) {
        combo->SetListDataSet(dataSet);
        combo->SetKeyField(QLatin1String(key));
        combo->SetListField(QLatin1String(shown));
    };
    TdtmMastCfg& cfg = MastCfg();
    list(wdlcOffenseDescription, &dtmOffense->tblDISPCOD1, "CODE", "DESCRIPT");
    // The key is the personnel number and the text the name. The filters on these combos are set
    // to use the key, so two officers of the same name stay apart.
    for (ui::DBLookupCombo* combo :
         {wdlcReportingName, wdlcApprovingSupervisorName, wdlcInvestigatorAssigned, wdlcTeamMembers,
          wdlcSRRReportingName})
        list(combo, &cfg.qryEmpMast, "PERNO", "NAME");
    for (ui::DBLookupCombo* combo : {wdlcReportingUnit, wdlcForwardTo, wdlcSRRForwardTo})
        list(combo, &cfg.tblCFGUNIT, "ORG_UNIT", "ORG_UNIT");
    // These criteria compare the text shown, so the text can be typed and cleared.
    for (ui::DBLookupCombo* combo :
         {wdlcOffenseDescription, wdlcReportingUnit, wdlcForwardTo, wdlcSRRForwardTo})
        combo->setEditable(true);
    for (ui::DBLookupCombo* combo :
         {wdlcOffenseStatus, wdlcClearanceType, wdlcExceptionalClearanceType})
        list(combo, &dtmOffense->tblCfgChoices, "ChoiceID", "LongDescr");
    // Not opened here: wdlcArticleEnter filters and opens it when the combo is first entered.
    list(wdlcArticle, &dtmOffense->qryPropertyTypes, "UniqueKey", "Description");
    list(wdlcVehicleState, &cfg.tblCFGSTATE, "CODE", "DESCRIPT");
    // The table belongs to the configuration module and may already be open.
    if (!cfg.tblVehClr.Active()) cfg.tblVehClr.Open();
    list(wdlcVehicleColor, &cfg.tblVehClr, "CODE", "DESCRIPT");

    // A list in memory, with no database table behind it. The frame owns it because the combo is
    // only given its address, so it has to live as long as the combo uses it.
    vehicleInvolvements_ = std::make_unique<db::VirtualTable>();
    auto& involvements = *vehicleInvolvements_;
    // The sizes have to hold the rows below: the longest description, "Stolen & Recovered
    // Vehicle", takes 26 of the 30 characters, and the codes fill both of theirs.
    involvements.AddField(QStringLiteral("Description"), db::FieldType::String, 30);
    involvements.AddField(QStringLiteral("Code"), db::FieldType::String, 2);
    involvements.Open();
    // Only the first row names the pair type, and the others are converted to it. Without it the
    // compiler could not deduce the type of the list.
    for (const auto& [description, code] : {std::pair{"Abandoned Vehicle", "AV"},
                                            {"Associated with Vehicle", "AW"},
                                            {"Burglarized Vehicle", "BV"},
                                            {"Burned Vehicle", "BU"},
                                            {"Damaged Vehicle", "DV"},
                                            {"Impounded Vehicle", "IV"},
                                            {"Lost Tag", "LT"},
                                            {"Recovered Tag", "RT"},
                                            {"Recovered Vehicle", "RV"},
                                            {"Stolen Tag", "ST"},
                                            {"Stolen & Recovered Tag", "T*"},
                                            {"Stolen Vehicle", "SV"},
                                            {"Stolen & Recovered Vehicle", "V*"},
                                            {"Used in Crime", "UC"}}) {
        involvements.Append();
        involvements.FieldByName(QStringLiteral("Description"))
            .SetValue(QString::fromUtf8(description));
        involvements.FieldByName(QStringLiteral("Code")).SetValue(QString::fromUtf8(code));
        involvements.Post();
    }
    list(cbVehicleInvolvement, &involvements, "Code", "Description");
}

// Fits the frame to the program variation by hiding controls and tabs, not by removing them, so
// pointers to them stay valid in both variations.
void TfraOFFSearch::ApplyVariation() {
    const bool caseManagement = CaseManagementVariation();
    for (QWidget* control : std::initializer_list<QWidget*>{wdlcTeamMembers, lblTeamMembers,
                                                            wdlcInvTeamRoleID, lblInvTeamRoleID})
        control->setVisible(caseManagement);
    // A hidden tab keeps its place, so the indexes of the tabs after it, which serve as filter
    // groups, do not shift.
    pcSearch->setTabVisible(pcSearch->indexOf(tsVolkery), caseManagement);
    if (caseManagement) {
        // Without a role list the combo stays visible but has nothing to choose from.
        if (db::DataSet* roles = CaseInvTeamRoles()) {
            wdlcInvTeamRoleID->SetListDataSet(roles);
            wdlcInvTeamRoleID->SetKeyField(QStringLiteral("ChoiceID"));
            wdlcInvTeamRoleID->SetListField(QStringLiteral("Description"));
        }
    } else {
        // With the seventh tab hidden, the two after it take over 7 and 8, so the shortcut digits
        // run on without a gap.
        pcSearch->setTabText(pcSearch->indexOf(tsSubjectResistance),
                             QStringLiteral("Subject Resistance (&7)"));
        pcSearch->setTabText(pcSearch->indexOf(tsVehicle), QStringLiteral("Vehicle (&8)"));
    }
}

void TfraOFFSearch::dtmAccessAfterLogin(QObject*) {
    InitializeAfterLogin();
}

// Waits for a login because one page depends on the user's rights. The guard matters: each login
// calls this again, and a second pass would add every filter twice.
void TfraOFFSearch::InitializeAfterLogin() {
    if (FInitalized) return;
    FInitalized = true;
    bool showSubjectResistance;
    {
        // The block ends the life of the settings module as soon as the value is read.
        TdtmSharedINI ini;
        showSubjectResistance =
            ini.GetBooleanValue(QStringLiteral("RMS_SectionCfg"), QStringLiteral("SRR"), true);
    }
    // The page has to pass two gates. The user's right is asked for only when the setting allows
    // the page, no access module means no page, and of the access levels just "XX" hides it.
    if (showSubjectResistance)
        showSubjectResistance =
            dtmAccess &&
            dtmAccess->GetAccessLevel(dtmAccess->UserName(), QStringLiteral("RMS"),
                                      QStringLiteral("SRR"), QStringLiteral("RUN")) != "XX";
    pcSearch->setTabVisible(pcSearch->indexOf(tsSubjectResistance), showSubjectResistance);

    // The order counts: the filters must exist before a group of them can be enabled, and the
    // controls are refreshed last so that they show the final state.
    CreateFilters(FilterList());
    pcSearch->setCurrentWidget(tsOffense);
    FilterList().OpenEmptyDataSet();
    FilterList().SetGroupsEnabled({TabIndex(tsOffense)}, true);
    FilterList().UpdateAllControls();
}

// Builds the whole set of filters, page by page. The helpers come first; after them each block
// sets the group and then adds the criteria of that page.
void TfraOFFSearch::CreateFilters(TFilterList& AFilterList) {
    // Captured by reference in add, so an assignment to it moves every filter added afterwards to
    // another page. A block that forgot to set it would land in the group of the block before.
    int group = 0;
    // The list takes ownership through the move, so further settings go through the pointer Add
    // returns and not through the argument. An empty title is passed for subquery containers,
    // whose inner filters carry the titles.
    const auto add = [&group](TBaseFilterList& list, auto filter, const QString& title) {
        filter->SetGroupIndex(group);
        if (!title.isEmpty()) filter->SetFieldTitle(title);
        return list.Add(std::move(filter));
    };
    // lookupValue chooses what a combo contributes: its key, such as a personnel number, or the
    // text it shows. Plain edits pass false.
    const auto text = [&](TBaseFilterList& list, const QString& field, QWidget* control,
                          const QString& title, bool exact, bool lookupValue) {
        auto* filter = add(list, std::make_unique<TStringFilter>(field, QString()), title);
        filter->SetExactMatch(exact);
        filter->SetCustomEdit(control);
        filter->SetUseLookupValue(lookupValue);
        return filter;
    };
    // Returns the inner list, so criteria added to it share one SELECT and are judged against the
    // same row. Criteria in two separate subqueries may be met by different rows.
    const auto subQuery = [&](const QString& field, const QString& sql) -> TBaseFilterList& {
        auto* filter = add(AFilterList, std::make_unique<TSubQueryFilter>(field), QString());
        filter->SubQueryFilterList().SQL() << sql;
        return filter->SubQueryFilterList();
    };
    // The filter comes from the control, already tied to its range, and only the group, title and
    // column are added here.
    const auto dates = [&](TBaseFilterList& list, const QString& field,
                           TfraRelativeDateRangeFilterControl* control, const QString& title) {
        add(list, control->TakeRelativeDateRangeFilter(), title)->SetFieldName(field);
    };
    // A criterion that applies only while its check box is ticked.
    const auto ticked = [](TFilter* filter, QCheckBox* box) {
        // Both the default and the present state are switched off, so the criterion is out at the
        // start and is meant to be out again after a reset.
        filter->SetEnabledCheckBox(box);
        filter->SetDefaultEnabled(false);
        filter->SetEnabled(false);
    };
    // The value is fixed when the filter is made and the box merely switches it on. That is why
    // yes and no are two boxes with a filter each.
    const auto boolean = [&](TBaseFilterList& list, const QString& field, bool value,
                             QCheckBox* box, const QString& title) {
        ticked(add(list, std::make_unique<TBooleanFilter>(field, value), title), box);
    };
    // Compares with a fixed text that means little to a user, so a separate text is given for
    // display: X is shown as Yes.
    const auto equalTo = [&](const QString& field, const QString& value, QCheckBox* box,
                             const QString& title, const QString& shown) {
        auto* filter = add(AFilterList, std::make_unique<TStringFilter>(field, value), title);
        ticked(filter, box);
        filter->SetDisplayValue(shown);
        return filter;
    };
    const bool caseManagement = CaseManagementVariation();
    const QString yes = QStringLiteral("Yes");

    group = TabIndex(tsOffense);
    // Kept in a member because SearchForOffNumber writes the number straight into this filter.
    FOffNumberFilter = text(AFilterList, QStringLiteral("OFFENSENO"), edtOffenseNo,
                            QStringLiteral("Offense Number"), false, false);
    text(AFilterList, QStringLiteral("CAD_INCID"), edtIncidentNo, QStringLiteral("Incident Number"),
         false, false);
    // SQL ignores the comment in front of the column, so filters on the same column can still have
    // different field names. The fixed ReportType condition keeps entries of other report types
    // out.
    text(subQuery(QStringLiteral("/*NIC Number*/A.UniqueKey"),
                  QStringLiteral("SELECT ReportFKey FROM RMS..CIC_Entry WHERE ReportType = 'O' "
                                 "AND &Where")),
         QStringLiteral("NICNumber"), edtNICNo, QStringLiteral("NIC Number"), false, false);
    // Compares the text in the combo, which wdlcOffenseDescriptionCloseUp has changed to "code
    // description" for a chosen entry.
    text(AFilterList, QStringLiteral("OffDesc"), wdlcOffenseDescription,
         QStringLiteral("Offense Description"), false, false);

    group = TabIndex(tsDate);
    dates(AFilterList, QStringLiteral("Rep_Date"), DateReportedControl,
          QStringLiteral("Date Reported to Agency"));
    dates(AFilterList, QStringLiteral("Sup_Date"), DateModifiedControl,
          QStringLiteral("Date Modified"));
    dates(AFilterList, QStringLiteral("Occur_Date"), DateOccurredControl,
          QStringLiteral("Date Occurred"));
    dates(AFilterList, QStringLiteral("UcrReviewD"), UCRReviewDateControl,
          QStringLiteral("UCR Review Date"));

    // Built only where the page is shown, so elsewhere no search can refer to these criteria.
    if (caseManagement) {
        group = TabIndex(tsVolkery);
        const QString solvability =
            QStringLiteral("SELECT CaseNumber FROM CaseSolvability WHERE &Where");
        // The two dates use the same SELECT text but separate subqueries, so each is tested on its
        // own.
        dates(subQuery(QStringLiteral("/*Suspense Date*/OFFENSENO"), solvability),
              QStringLiteral("SuspenseDate"), SuspenseDateControl, QStringLiteral("Suspense Date"));
        dates(subQuery(QStringLiteral("/*Case Review Date*/OFFENSENO"), solvability),
              QStringLiteral("ReviewDate"), ReviewDateControl, QStringLiteral("Case Review Date"));
        // Due date and completion share one subquery, so a date range together with "not
        // completed" looks for a single task that is both due then and still open.
        TBaseFilterList& tasks =
            subQuery(QStringLiteral("/*Task Due Date*/OFFENSENO"),
                     QStringLiteral("SELECT CaseNumber FROM CaseInvTasks WHERE &Where"));
        dates(tasks, QStringLiteral("DateDue"), TaskDueDateControl,
              QStringLiteral("Task Due Date"));
        boolean(tasks, QStringLiteral("/*Task Comp*/Completed"), true, cbTasksCompleted,
                QStringLiteral("Tasks Completed"));
        boolean(tasks, QStringLiteral("/*Task Not Comp*/Completed"), false, cbTasksNotCompleted,
                QStringLiteral("Tasks Not Completed"));
        // The outer join starts from the offense table, so a report without a CaseSolvability row
        // is still reached, with NULL as its score.
        auto* score =
            add(subQuery(QStringLiteral("/*Solvability Score*/OFFENSENO"),
                         QStringLiteral("SELECT Offense.OffenseNo FROM Offense LEFT JOIN "
                                        "CaseSolvability ON Offense.OffenseNo = "
                                        "CaseSolvability.CaseNumber WHERE &Where")),
                std::make_unique<TDoubleRangeFilter>(QStringLiteral("Score"), DoubleRange(0, 0)),
                QStringLiteral("Solvability Score"));
        // The query joins two tables, and the prefix states which of them the score belongs to.
        score->SetFilterStrPrefix(QStringLiteral("CaseSolvability."));
        score->SetFromSpinEdit(seScoreFrom);
        score->SetToSpinEdit(seScoreTo);
        score->ResetValue();
    }

    group = TabIndex(tsUnitOfficer);
    // Passes the combo's key, as the column holds a personnel number; the unit on the next line is
    // compared by its text.
    text(AFilterList, QStringLiteral("OFFREPPERNO"), wdlcReportingName,
         QStringLiteral("Officer Reporting Name"), false, true);
    text(AFilterList, QStringLiteral("OFFREPUNIT"), wdlcReportingUnit,
         QStringLiteral("Officer Reporting Unit"), false, false);
    text(AFilterList, QStringLiteral("SUPPERNO"), wdlcApprovingSupervisorName,
         QStringLiteral("Approving Supervisor Name"), false, true);
    text(AFilterList, QStringLiteral("Forward"), wdlcForwardTo, QStringLiteral("Forward To"), false,
         false);
    text(AFilterList, QStringLiteral("InvAssPerNo"), wdlcInvestigatorAssigned,
         QStringLiteral("Investigator Assigned"), false, true);
    // Member and role share one subquery, so choosing both finds reports on which that officer
    // holds that role, and not reports where someone else does. Built in both variations; where
    // the combos are hidden they simply stay empty.
    TBaseFilterList& team =
        subQuery(QStringLiteral("/*INV_Team*/OFFENSENO"),
                 QStringLiteral("SELECT CaseNumber FROM CaseInvTeam WHERE &Where"));
    text(team, QStringLiteral("PerNO"), wdlcTeamMembers,
         QStringLiteral("Investigative Team Member"), true, true);
    text(team, QStringLiteral("RoleID"), wdlcInvTeamRoleID,
         QStringLiteral("Investigative Team Member Role"), true, true);

    group = TabIndex(tsLocation);
    // Trimmed on both sides, so blanks stored around the value do not get in the way of the
    // comparison.
    text(AFilterList, QStringLiteral("LTRIM(RTRIM(OC_ZONE))"), edtDistrict,
         QStringLiteral("District/GEO"), false, false);
    text(AFilterList, QStringLiteral("LTRIM(RTRIM(OC_HOUSENU))"), edtStreetNumber,
         QStringLiteral("Street Number"), false, false);
    text(AFilterList, QStringLiteral("OC_QUAD"), edtStreetDir, QStringLiteral("Direction"), false,
         false);
    text(AFilterList, QStringLiteral("OC_STREET"), edtStreet, QStringLiteral("Street Name"), false,
         false);

    group = TabIndex(tsStatus);
    text(AFilterList, QStringLiteral("OffenseStatus"), wdlcOffenseStatus,
         QStringLiteral("Offense Status"), false, true);
    dates(AFilterList, QStringLiteral("CFG.dbo.JustTheDate (OffenseStatusModifiedDateTime)"),
          StatusModifiedDateControl, QStringLiteral("Offense Status Modified Date"));
    dates(AFilterList, QStringLiteral("CFG.dbo.JustTheDate (StatuteLimitationsDate)"),
          StatuteOfLimitationsDateControl, QStringLiteral("Statute of Limitations Date"));
    text(AFilterList, QStringLiteral("ClearanceType"), wdlcClearanceType,
         QStringLiteral("Clearance Type"), false, true);
    text(AFilterList, QStringLiteral("ExceptClearType"), wdlcExceptionalClearanceType,
         QStringLiteral("Exceptional Clearance Type"), false, true);
    boolean(AFilterList, QStringLiteral("/*Cleared*/LCleared"), true, cbCleared,
            QStringLiteral("Cleared"));
    boolean(AFilterList, QStringLiteral("/*Not Cleared*/LCleared"), false, cbNotCleared,
            QStringLiteral("Cleared"));
    // Reduces the approval status to a mark: status 2 gives X and any other gives empty text. The
    // two filters below test the same expression for one and the other, so a report fits exactly
    // one of them.
    const QString approval = QStringLiteral(
        "(CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END)");
    equalTo(QStringLiteral("/*Approved*/") + approval, QStringLiteral("X"), cbApproved,
            QStringLiteral("Approved"), yes);
    // Empty text is the very value looked for here. A text filter without a value would otherwise
    // count as not filled in and be left out, hence the last setting.
    equalTo(QStringLiteral("/*Unapproved*/") + approval, QString(), cbUnapproved,
            QStringLiteral("Approved"), QStringLiteral("No"))
        ->SetExcludeIfEmpty(false);
    // Joins the approval mark and the review date as a day number, with 0 for no date. Approved
    // and not reviewed gives "X0", reviewed on day 45000 gives "X45000", and unapproved without a
    // review gives "0", so one comparison covers both conditions.
    equalTo(QStringLiteral("LTRIM(RTRIM((SupApprove + CONVERT(varchar, CONVERT(int, "
                           "ISNULL(UcrReviewD, 0))))))"),
            QStringLiteral("X0"), cbRequiresUCRReview, QStringLiteral("Requires UCR Review"), yes);
    equalTo(QStringLiteral("EnteredInCIC"), QStringLiteral("Y"), cbEnteredInCIC,
            QStringLiteral("Entered In CIC"), yes);
    // The value is itself a SELECT, so it has to be taken as a set of report numbers and not as
    // one literal text; the last call marks it so.
    equalTo(QStringLiteral("/*Access Restricted*/OffenseNo"),
            QStringLiteral("(SELECT CaseNumber FROM CaseRestrictedAccess)"), cbAccessRestricted,
            QStringLiteral("Access Restricted"), yes)
        ->SetMultipleValues(true);

    group = TabIndex(tsProperty);
    // One subquery for the whole page: an article, a brand and a serial number have to fit the
    // same property row, not three different items of a report.
    TBaseFilterList& property =
        subQuery(QStringLiteral("/*OFF_PRP*/OFFENSENO"),
                 QStringLiteral("SELECT OFFENSENO FROM Off_PRP WHERE &Where"));
    text(property, QStringLiteral("FK_PropertyType"), wdlcArticle, QStringLiteral("Article"), true,
         true);
    text(property, QStringLiteral("DESCRIPT"), edtDescription, QStringLiteral("Description"), false,
         false);
    text(property, QStringLiteral("SERNO"), edtSerialNumber, QStringLiteral("Serial Number"), false,
         false);
    text(property, QStringLiteral("OAN"), edtOAN, QStringLiteral("Owner Applied Number"), false,
         false);
    text(property, QStringLiteral("MODELNO"), edtModel, QStringLiteral("Model"), false, false);
    text(property, QStringLiteral("BRAND"), edtBrand, QStringLiteral("Brand"), false, false);
    dates(property, QStringLiteral("RECOVERED"), RecoveredDateControl,
          QStringLiteral("Date Recovered"));

    group = TabIndex(tsSubjectResistance);
    // The criteria of this page likewise share one subquery, so officer, dates and state must all
    // come from the same subject resistance report.
    TBaseFilterList& srr =
        subQuery(QStringLiteral("/*SRR*/OFFENSENO"),
                 QStringLiteral("SELECT OFFENSENO FROM RMS..SRR_SubjectResistance WHERE &Where"));
    text(srr, QStringLiteral("RptOfficerPerNo"), wdlcSRRReportingName,
         QStringLiteral("SRR Officer Reporting Name"), false, true);
    text(srr, QStringLiteral("ForwardForApprovalUnit"), wdlcSRRForwardTo,
         QStringLiteral("SRR Forward To"), false, false);
    dates(srr, QStringLiteral("CFG.dbo.JustTheDate (ReportDateTime)"), SRRDateReportedControl,
          QStringLiteral("SRR Report Date"));
    dates(srr, QStringLiteral("CFG.dbo.JustTheDate (IncidentDateTime)"), SRRDateOccurredControl,
          QStringLiteral("SRR Incident Date"));
    boolean(srr, QStringLiteral("/*SRR Finished*/Finished"), true, cbSRRFinished,
            QStringLiteral("SRR Finished"));
    boolean(srr, QStringLiteral("/*SRR Unfinished*/Finished"), false, cbSRRUnfinished,
            QStringLiteral("SRR Finished"));
    boolean(srr, QStringLiteral("/*SRR Approved*/Approved"), true, cbSRRApproved,
            QStringLiteral("SRR Approved"));
    // The field text carries a condition of its own ahead of the tested column, so a report that
    // is not finished yet does not turn up as unapproved.
    boolean(srr, QStringLiteral("/*SRR Unapproved*/Finished = 1 AND Approved"), false,
            cbSRRUnapproved, QStringLiteral("SRR Approved"));

    group = TabIndex(tsOffense);
    // The group has just gone back to the first page, where this control sits, although the filter
    // is added late. Groups follow the page and not the order of adding.
    auto* narrative = add(subQuery(QStringLiteral("/*Narrative*/OFFENSENO"),
                                   QStringLiteral("SELECT OFFENSENO FROM OFF_NAR WHERE &Where")),
                          std::make_unique<TFullTextFilter>(QStringLiteral("Narrative"), QString()),
                          QStringLiteral("Narrative Text"));
    // Names the same table as the subquery around it. Besides the text, this filter gets a
    // connection and the Simple or Complex choice, which the ordinary text filters do without.
    narrative->SetFullTextTable(QStringLiteral("Off_Nar"));
    narrative->SetConnection(&dtmOffense->dbOffense);
    narrative->SetCustomEdit(edNarrativeText);
    narrative->SetSearchTypeGroup(fullTextSearchType_);
    narrative->SetEnabled(true);

    group = TabIndex(tsVehicle);
    // Tag, make and colour entered together have to describe one vehicle, since they share this
    // subquery.
    TBaseFilterList& vehicle =
        subQuery(QStringLiteral("/*OFF_VEH*/OFFENSENO"),
                 QStringLiteral("SELECT OFFENSENO FROM OFF_VEH WHERE &Where"));
    text(vehicle, QStringLiteral("STATE"), wdlcVehicleState, QStringLiteral("Vehicle State"), false,
         true);
    text(vehicle, QStringLiteral("TAG"), edtVehicleTagNumber, QStringLiteral("Vehicle Tag Number"),
         false, false);
    text(vehicle, QStringLiteral("VIN"), edtVehicleVIN, QStringLiteral("Vehicle VIN"), false,
         false);
    // Compares the two-letter code from the list built in CreateLookups, such as SV, and not the
    // description shown.
    text(vehicle, QStringLiteral("CODE2"), cbVehicleInvolvement,
         QStringLiteral("Vehicle Involvement"), false, true);
    text(vehicle, QStringLiteral("MAKE"), edtVehicleMake, QStringLiteral("Vehicle Make"), false,
         false);
    text(vehicle, QStringLiteral("MODEL"), edtVehicleModel, QStringLiteral("Vehicle Model"), false,
         false);
    text(vehicle, QStringLiteral("COLORSOLID"), wdlcVehicleColor, QStringLiteral("Vehicle Color"),
         false, true);
    // Inside the subquery UniqueKey is the key of the vehicle row, so the function is asked about
    // each vehicle and not about the report.
    boolean(vehicle, QStringLiteral("/*In CIC*/dbo.fntv_VehicleEnteredInCIC(UniqueKey)"), true,
            cbVehicleEnteredInCIC, QStringLiteral("Vehicle Entered In CIC"));
    boolean(vehicle, QStringLiteral("/*Not In CIC*/dbo.fntv_VehicleEnteredInCIC(UniqueKey)"), false,
            cbVehicleNotEnteredInCIC, QStringLiteral("Vehicle Not Entered In CIC"));

    AFilterList.UpdateAllControls();
}

// Runs a search for one report number from code, as if it had been typed on a cleared first page.
// Needs InitializeAfterLogin to have run, since the number filter is created there.
bool TfraOFFSearch::SearchForOffNumber(const QString& AOffNo) {
    // Switches everything off first, so criteria left on other pages cannot narrow the search.
    // Then the first page alone is emptied and enabled again.
    FilterList().SetEnabled(false);
    const QList<int> group{TabIndex(tsOffense)};
    FilterList().ResetGroupsValues(group);
    FilterList().SetGroupsEnabled(group, true);
    // Goes into the filter, and the refresh below carries it to the edit. Set after the reset,
    // which would otherwise wipe it.
    FOffNumberFilter->SetFieldString(AOffNo);
    FilterList().UpdateAllControls();
    {
        // The page switch would clear the number again.
        const QSignalBlocker blocker(pcSearch);
        pcSearch->setCurrentWidget(tsOffense);
    }
    ExecuteSearch();
    return DataSet()->RecordCount() > 0;
}

// Only watches the two number edits. The event is always passed on, so they still take the focus
// in the normal way.
bool TfraOFFSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == edtOffenseNo) edtOffenseNoEnter();
        if (watched == edtIncidentNo) edtIncidentNoEnter();
    }
    return TfraRMSSearch::eventFilter(watched, event);
}

// Looks at the check box on each entry, so a change of the box counts from the next visit. The
// text passed along tells the helper which kind of number is edited; the incident number uses CAD.
void TfraOFFSearch::edtOffenseNoEnter() {
    if (!cbDisableFormatting->isChecked())
        PrepareReportNumberEdit(*edtOffenseNo, QStringLiteral("OFF"));
}

void TfraOFFSearch::edtIncidentNoEnter() {
    if (!cbDisableFormatting->isChecked())
        PrepareReportNumberEdit(*edtIncidentNo, QStringLiteral("CAD"));
}

// Asks the box again on leaving, so ticking it in between would also skip the normalising.
void TfraOFFSearch::edtOffenseNoExit() {
    if (!cbDisableFormatting->isChecked()) ReportNumberEditExit(*edtOffenseNo);
}

void TfraOFFSearch::edtIncidentNoExit() {
    if (!cbDisableFormatting->isChecked()) ReportNumberEditExit(*edtIncidentNo);
}

// Narrows the shared table to the group of this combo's tag, for instance 9 for the clearance
// type. ChoicesComboExit has to follow before another combo uses the table.
void TfraOFFSearch::ChoicesComboEnter(ui::DBLookupCombo& combo) {
    FilterChoiceGroup(combo.Tag(), dtmOffense->tblCfgChoices);
}

void TfraOFFSearch::ChoicesComboExit() {
    RestoreLookupFilter();
}

void TfraOFFSearch::wdlcArticleEnter() {
    // The filter is set on every entry, so the list does not depend on what the dataset was
    // filtered by before, and it is in place before the first opening.
    db::DataSet& types = dtmOffense->qryPropertyTypes;
    types.SetFilter(QStringLiteral("Include = True AND Vehicle = False"));
    types.SetFiltered(true);
    if (!types.Active()) types.Open();
}

void TfraOFFSearch::wdlcOffenseDescriptionCloseUp() {
    const int index = wdlcOffenseDescription->currentIndex();
    // Without a chosen entry the index is -1 and no item is relabelled, but the text still goes to
    // the filters below.
    if (index >= 0) {
        const QString code = wdlcOffenseDescription->LookupValue().toString();
        // Code 23 with "THEFT" becomes "23 THEFT". The test for the leading code keeps a second
        // choice of the same entry from making it "23 23 THEFT".
        if (!wdlcOffenseDescription->currentText().startsWith(code + u' '))
            wdlcOffenseDescription->setItemText(
                index, code + u' ' + wdlcOffenseDescription->currentText());
    }
    // Has to come after the relabelling, because the filter compares the text shown and would
    // otherwise miss the code.
    FilterList().UpdateAllFromControls();
}

// The partner is cleared silently, so it does not set off an update of its own. The single update
// that follows then finds both boxes in their final state and never the two ticked together.
void TfraOFFSearch::ExclusivePairClick(QCheckBox& clicked, QCheckBox& partner) {
    if (clicked.isChecked()) SetCheckedSilently(&partner, false);
    CheckBoxClick();
}

// Clears the three other boxes, not just the opposite one: ticking Approved also removes Finished.
// Unticking a box leaves the rest alone, so none may be set.
void TfraOFFSearch::SubjectResistanceBoxClick(QCheckBox& clicked) {
    if (clicked.isChecked())
        for (QCheckBox* box : {cbSRRUnfinished, cbSRRFinished, cbSRRUnapproved, cbSRRApproved})
            if (box != &clicked) SetCheckedSilently(box, false);
    CheckBoxClick();
}
