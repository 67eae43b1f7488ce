// The subject-resistance editor's Officer(s) Involved page: the officers
// taken from the offense report, the resistance each met, the control
// measures each used and each one's injuries.
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "platform/core/DialogService.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SpellingDialog.h"
#include "supplements/dmSRR.h"
#include "supplements/fmGenericPersonSelect.h"
#include "supplements/fmSRR.h"
#include "supplements/utSRRRows.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using srr::ActionButton;
using srr::AppendReportRow;
using srr::Confirmed;
using srr::HasRow;
using srr::Key;
using srr::Quoted;

// Builds the page from top to bottom: officer grid, officer buttons, title, three detail tabs and
// the row of measure buttons. It creates and places the controls but connects no signals, and
// ConnectOfficersPage uses the pointers set here, so this must run first. The data sources,
// tsOfficers and btnExpungeSealComments must already exist.
void TfrmSRR::CreateOfficersPage() {
    TdtmSRR& m = *dtmSRR;
    actAddOfficer = AddNamedAction("actAddOfficer", QStringLiteral("&Add Officer"));
    actDeleteOfficer = AddNamedAction("actDeleteOfficer", QStringLiteral("&Delete Officer"));
    actAddMe = AddNamedAction("actAddMe", QStringLiteral("Add Me"));
    actAddMeasure = AddNamedAction("actAddMeasure", QStringLiteral("Add &Measure"));
    actDeleteMeasure = AddNamedAction("actDeleteMeasure", QStringLiteral("De&lete Measure"));
    actSpellCheckMeasure = AddNamedAction("actSpellCheckMeasure", QStringLiteral("Spell &Check"));

    auto* page = new QVBoxLayout(tsOfficers);
    grdEmployees = new ui::DBGrid(tsOfficers);
    grdEmployees->setObjectName(QStringLiteral("grdEmployees"));
    grdEmployees->SetDataSource(dtsEmployees);
    // The grid serves to choose the current officer. An officer's injury fields are edited through
    // the bound controls on the injuries tab, and rows are added or removed by the actions.
    grdEmployees->SetReadOnly(true);
    grdEmployees->SetRowSelect(true);
    grdEmployees->SetColumns({{QStringLiteral("Name"), QStringLiteral("Name"), 34},
                              {QStringLiteral("CallNo"), QStringLiteral("Call No"), 8},
                              {QStringLiteral("Unit"), QStringLiteral("Unit"), 35},
                              {QStringLiteral("ExtentOfInjuryText"),
                               QStringLiteral("Extent Of Injury"), 24},
                              {QStringLiteral("PerNo"), QStringLiteral("Personnel No"), 19},
                              {QStringLiteral("DateTime"), QStringLiteral("DateTime"), 18}});
    page->addWidget(grdEmployees, 1);
    auto* officerButtons = new QHBoxLayout;
    officerButtons->addWidget(ActionButton(tsOfficers, "btnAddOfficer", actAddOfficer));
    officerButtons->addWidget(ActionButton(tsOfficers, "btnAddMe", actAddMe));
    officerButtons->addWidget(ActionButton(tsOfficers, "btnDeleteOfficer", actDeleteOfficer));
    officerButtons->addStretch();
    page->addLayout(officerButtons);
    lblOfficerTitle = new QLabel(tsOfficers);
    lblOfficerTitle->setObjectName(QStringLiteral("lblOfficerTitle"));
    page->addWidget(lblOfficerTitle);

    pcOfficer = new ui::PageControl(tsOfficers);
    pcOfficer->setObjectName(QStringLiteral("pcOfficer"));
    // Takes the page and label pointers by reference, so one call fills in two members of the
    // form. The label is created here but not placed; each tab's own layout adds it further down,
    // and until then it has no position.
    const auto sheet = [this](QWidget*& s, const char* name, const char* caption, QLabel*& label,
                              const char* labelName) {
        s = new QWidget;
        s->setObjectName(QLatin1String(name));
        pcOfficer->AddPage(s, QLatin1String(caption));
        label = new QLabel(s);
        label->setObjectName(QLatin1String(labelName));
    };
    sheet(tsResistanceEncountered, "tsResistanceEncountered", "Resistance Encountered (F7)",
          lblResistanceEncountered, "lblResistanceEncountered");
    sheet(tsControlMeasures, "tsControlMeasures", "Control Measures (F8)", lblControlMeasures,
          "lblControlMeasures");
    sheet(tsInjuriesSustained, "tsInjuriesSustained", "Injuries Sustained (F9)",
          lblInjuriesSustained, "lblInjuriesSustained");
    // The stretch of 2 against the officer grid's 1 gives the tabs two thirds of the height these
    // two share.
    page->addWidget(pcOfficer, 2);

    // Resistance encountered.
    auto* resistance = new QVBoxLayout(tsResistanceEncountered);
    resistance->addWidget(lblResistanceEncountered);
    clbEmployeeResistanceEncountered = new ui::CheckListBox(tsResistanceEncountered);
    clbEmployeeResistanceEncountered->setObjectName(
        QStringLiteral("clbEmployeeResistanceEncountered"));
    clbEmployeeResistanceEncountered->SetColumns(3);
    resistance->addWidget(clbEmployeeResistanceEncountered, 1);

    // Control measures.
    auto* measures = new QGridLayout(tsControlMeasures);
    measures->addWidget(lblControlMeasures, 0, 0, 1, 2);
    grdControlMeasures = new ui::DBGrid(tsControlMeasures);
    grdControlMeasures->setObjectName(QStringLiteral("grdControlMeasures"));
    grdControlMeasures->SetDataSource(dtsControlMeasures);
    grdControlMeasures->SetReadOnly(true);
    grdControlMeasures->SetRowSelect(true);
    grdControlMeasures->SetColumns(
        {{QStringLiteral("Description"), QStringLiteral("Control Measure"), 34},
         {QStringLiteral("EffectiveText"), QStringLiteral("Effective"), 8}});
    measures->addWidget(grdControlMeasures, 1, 0);
    gbControlMeasureDetails =
        new QGroupBox(QStringLiteral("Control Measure Details"), tsControlMeasures);
    gbControlMeasureDetails->setObjectName(QStringLiteral("gbControlMeasureDetails"));
    const ui::BoundControls bound(*dtsControlMeasures);
    // The data source is a parameter because the boxes serve two tables: those on the measures tab
    // write to the current measure, while the one on the injuries tab writes to the officer row.
    const auto check = [this](QWidget* parent, const char* name, const char* field,
                              const char* caption, ui::DataSource* source) {
        auto* box = new ui::DBCheckBox(QLatin1String(caption), parent);
        box->setObjectName(QLatin1String(name));
        box->SetDataSource(source);
        box->SetDataField(QLatin1String(field));
        return box;
    };
    dlcbControlType = CodeLookup(gbControlMeasureDetails, "dlcbControlType", *dtsControlMeasures,
                                 "ControlType", m.qryMeasure);
    chkEffective = check(gbControlMeasureDetails, "chkEffective", "Effective", "Effective",
                         dtsControlMeasures);
    edtModelNo = bound.Edit(gbControlMeasureDetails, "edtModelNo", "ModelNo", false);
    edtSerialNo = bound.Edit(gbControlMeasureDetails, "edtSerialNo", "SerialNo", false);
    edtDistance = bound.Edit(gbControlMeasureDetails, "edtDistance", "Distance", false);
    edtTimeApplied = bound.Edit(gbControlMeasureDetails, "edtTimeApplied", "TimeApplied", false);
    chkHeavyClothing = check(gbControlMeasureDetails, "chkHeavyClothing", "HeavyClothing",
                             "Heavy/Protective Clothing", dtsControlMeasures);
    chkPenetration = check(gbControlMeasureDetails, "chkPenetration", "Penetration",
                           "Penetration", dtsControlMeasures);
    redNotes = new ui::DBRichEdit(gbControlMeasureDetails);
    redNotes->setObjectName(QStringLiteral("redNotes"));
    redNotes->SetDataSource(dtsControlMeasures);
    redNotes->SetDataField(QStringLiteral("Notes"));
    auto* details = new QGridLayout(gbControlMeasureDetails);
    // The loop fills rows 0 to 4 with a caption and a control each and leaves row at 5. Effective
    // and Heavy/Protective Clothing then share row 5, Penetration takes row 6, the Comments
    // caption row 7, and the notes row 8 across both columns. A further entry in the list moves
    // everything after it down by one.
    int row = 0;
    for (const auto& [caption, control] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Control Measure", dlcbControlType}, {"Model No", edtModelNo},
             {"Serial No", edtSerialNo}, {"Distance from Subject (Feet)", edtDistance},
             {"Times Applied", edtTimeApplied}}) {
        details->addWidget(new QLabel(QLatin1String(caption), gbControlMeasureDetails), row, 0);
        details->addWidget(control, row++, 1);
    }
    details->addWidget(chkEffective, row, 0);
    details->addWidget(chkHeavyClothing, row, 1);
    details->addWidget(chkPenetration, ++row, 0);
    details->addWidget(new QLabel(QStringLiteral("Comments"), gbControlMeasureDetails), ++row, 0);
    details->addWidget(redNotes, ++row, 0, 1, 2);
    measures->addWidget(gbControlMeasureDetails, 1, 1);

    // Injuries sustained.
    auto* injuries = new QVBoxLayout(tsInjuriesSustained);
    injuries->addWidget(lblInjuriesSustained);
    pnlEmployeeInjury = new QWidget(tsInjuriesSustained);
    pnlEmployeeInjury->setObjectName(QStringLiteral("pnlEmployeeInjury"));
    // Extent of injury and medical treatment are fields of the officer row itself, so
    // EmployeeInjuryExit posts them with qryEmployees. The list of locations below is given no
    // data source and is written by SaveEmployeeInjuryLocations instead.
    dlcbEmployeeExtentOfInjury = CodeLookup(pnlEmployeeInjury, "dlcbEmployeeExtentOfInjury",
                                            *dtsEmployees, "ExtentOfInjury", m.qryInjuryType);
    chkEmployeeMedicalTreatment =
        check(pnlEmployeeInjury, "chkEmployeeMedicalTreatment", "MedicalTreatment",
              "Medical Treatment Required", dtsEmployees);
    auto* injury = new QHBoxLayout(pnlEmployeeInjury);
    injury->addWidget(new QLabel(QStringLiteral("Extent of Injury"), pnlEmployeeInjury));
    injury->addWidget(dlcbEmployeeExtentOfInjury, 1);
    injury->addWidget(chkEmployeeMedicalTreatment);
    injuries->addWidget(pnlEmployeeInjury);
    injuries->addWidget(new QLabel(QStringLiteral("Location of Injuries"), tsInjuriesSustained));
    clbEmployeeInjuryLocations = new ui::CheckListBox(tsInjuriesSustained);
    clbEmployeeInjuryLocations->setObjectName(QStringLiteral("clbEmployeeInjuryLocations"));
    clbEmployeeInjuryLocations->SetColumns(2);
    injuries->addWidget(clbEmployeeInjuryLocations, 1);

    // The panel sits below the tabs rather than inside the measures tab, so it has to be shown and
    // hidden by hand as the active tab changes; the handler on pcOfficer does this.
    pnlMeasureButtons = new QWidget(tsOfficers);
    pnlMeasureButtons->setObjectName(QStringLiteral("pnlMeasureButtons"));
    auto* measureButtons = new QHBoxLayout(pnlMeasureButtons);
    measureButtons->addWidget(ActionButton(pnlMeasureButtons, "btnAddMeasure", actAddMeasure));
    measureButtons->addWidget(
        ActionButton(pnlMeasureButtons, "btnDeleteMeasure", actDeleteMeasure));
    measureButtons->addWidget(
        ActionButton(pnlMeasureButtons, "btnSpellCheckMeasure", actSpellCheckMeasure));
    // The existing button is moved into this panel, so it appears and disappears together with the
    // measure buttons.
    btnExpungeSealComments->setParent(pnlMeasureButtons);
    measureButtons->addWidget(btnExpungeSealComments);
    measureButtons->addStretch();
    page->addWidget(pnlMeasureButtons);
}

// Wires the page so that edits are saved as the user leaves a control or makes a choice, with no
// save button. Measure fields go to MeasureDetailExit, the control type to dlcbControlTypeChoose,
// the officer's injury fields to EmployeeInjuryExit and the two check lists to their own save
// methods.
void TfrmSRR::ConnectOfficersPage() {
    RunOnTrigger(actAddOfficer, &TfrmSRR::actAddOfficerExecute);
    RunOnTrigger(actAddMe, &TfrmSRR::actAddMeExecute);
    RunOnTrigger(actDeleteOfficer, &TfrmSRR::actDeleteOfficerExecute);
    RunOnTrigger(actAddMeasure, &TfrmSRR::actAddMeasureExecute);
    RunOnTrigger(actDeleteMeasure, &TfrmSRR::actDeleteMeasureExecute);
    RunOnTrigger(actSpellCheckMeasure, &TfrmSRR::actSpellCheckMeasureExecute);
    connect(dtsEmployees, &ui::DataSource::DataChanged, this, [this](db::DataChange change) {
        // Other kinds of change are passed over, so the titles and check lists are rebuilt when
        // the current officer or the whole set changes and not for each field edited.
        if (change == db::DataChange::Scroll || change == db::DataChange::DataSet) OfficerChanged();
    });
    // Runs on every kind of change, since adding or removing the last measure alters both what can
    // be shown and which actions apply. With no measure row the detail box is hidden, so nothing
    // can be typed without a record to hold it.
    connect(dtsControlMeasures, &ui::DataSource::DataChanged, this, [this](db::DataChange) {
        gbControlMeasureDetails->setVisible(HasRow(dtmSRR->qryControlMeasures));
        UpdateOfficerActions();
    });
    connect(pcOfficer, &ui::PageControl::Change, this, [this] {
        pnlMeasureButtons->setVisible(pcOfficer->ActivePage() == tsControlMeasures);
        UpdateActions();
    });
    for (QWidget* control :
         std::initializer_list<QWidget*>{chkEffective, edtModelNo, edtDistance, edtSerialNo,
                                         edtTimeApplied, chkHeavyClothing, chkPenetration})
        OnControlEvent(control, QEvent::FocusOut, [this](QEvent*) {
            Act([this] { MeasureDetailExit(); });
            return false;
        });
    // A click on a check box is saved on release instead of waiting for the focus to move. The
    // same boxes are in the focus-out list above; once the click has been posted, that later call
    // finds the query out of the Edit state and returns.
    for (ui::DBCheckBox* box : {chkEffective, chkHeavyClothing, chkPenetration})
        connect(box, &QAbstractButton::released, this, [this] { Act([this] { MeasureDetailExit(); }); });
    OnControlEvent(redNotes, QEvent::FocusOut, [this](QEvent*) {
        // The typed text must reach the record before PostPending runs, or the latest changes
        // would miss the post. Unlike MeasureDetailExit, this path does not reload the measures
        // afterwards.
        redNotes->UpdateRecord();
        Act([] { dtmSRR->PostPending(dtmSRR->qryControlMeasures); });
        return false;
    });
    connect(redNotes, &QTextEdit::selectionChanged, this, [this] { UpdateIncidentActions(); });
    // Connected twice, here and to Exit below, because a type can be picked from the list or typed
    // and left with the keyboard.
    connect(dlcbControlType, &QComboBox::activated, this,
            [this] { Act([this] { dlcbControlTypeChoose(); }); });
    connect(dlcbControlType, &ui::DBLookupCombo::Exit, this,
            [this] { Act([this] { dlcbControlTypeChoose(); }); });
    connect(dlcbEmployeeExtentOfInjury, &QComboBox::activated, this,
            [this] { Act([this] { EmployeeInjuryExit(); }); });
    connect(dlcbEmployeeExtentOfInjury, &ui::DBLookupCombo::Exit, this,
            [this] { Act([this] { EmployeeInjuryExit(); }); });
    connect(chkEmployeeMedicalTreatment, &QAbstractButton::released, this,
            [this] { Act([this] { EmployeeInjuryExit(); }); });
    // The two check lists are saved as a whole when the user leaves them, not at each tick.
    connect(clbEmployeeInjuryLocations, &ui::CheckListBox::Exited, this,
            [this] { Act([this] { SaveEmployeeInjuryLocations(); }); });
    connect(clbEmployeeResistanceEncountered, &ui::CheckListBox::Exited, this,
            [this] { Act([this] { SaveResistanceTypes(); }); });
}

// Brings the captions, lists and actions into line with the current officer. The data source calls
// it when the row changes, and actDeleteOfficerExecute calls it directly. With no officer the name
// stays empty, and the tabs and title are hidden.
void TfrmSRR::OfficerChanged() {
    const db::Query& officers = dtmSRR->qryEmployees;
    const bool any = HasRow(officers);
    const QString name = any ? officers.FieldByName(QStringLiteral("Name")).AsString().trimmed()
                             : QString();
    // Data events can arrive before the form is shown or after it has closed; the lists are left
    // alone then, while the captions are still set.
    if (shown_ && !closed_) RefreshOfficerLists();
    lblOfficerTitle->setText(QStringLiteral("Details for Officer ") + name);
    lblResistanceEncountered->setText(QStringLiteral("Resistance Officer ") + name +
                                      QStringLiteral(" Encountered"));
    lblControlMeasures->setText(QStringLiteral("Control Measures Officer ") + name +
                                QStringLiteral(" Used"));
    lblInjuriesSustained->setText(QStringLiteral("Injuries Officer ") + name +
                                  QStringLiteral(" Sustained"));
    pcOfficer->setVisible(any);
    lblOfficerTitle->setVisible(any);
    UpdateOfficerActions();
}

// Tells whether the offense's reporting officer may still be added. UpdateOfficerActions asks this
// on many events, so the database is queried once and the answer kept until
// FReportingOfficerOnSRRChecked is cleared. Code that adds or removes an officer who could be the
// reporting one must clear that flag, as actAddMeExecute and actDeleteOfficerExecute do.
bool TfrmSRR::ReportingOfficerCanBeAdded() {
    if (!FReportingOfficerOnSRRChecked) {
        // On any report of the offense report, or no reporting officer at all.
        const int found =
            DBSelectValue(dtmSRR->dbOffense,
                          QStringLiteral(
                              "SELECT COUNT(*) FROM Offense O WITH (NOLOCK)\n"
                              "WHERE O.UniqueKey = :UniqueKey AND (EXISTS (SELECT 1 FROM "
                              "RMS..SRR_Employees E WITH (NOLOCK)\n"
                              "    WHERE E.OffenseReportUniqueFKey = O.UniqueKey AND E.PerNo = "
                              "O.OffRepPerNo)\n"
                              "  OR LTRIM(RTRIM(ISNULL(O.OffRepPerNo, ''))) = '')"),
                          {FOffenseReportUniqueFKey})
                .toInt();
        // The query counts offense rows that rule the officer out. If the offense names personnel
        // number 123 and an officer row for that offense has it too, the count is 1 and Add Me is
        // unavailable; the same holds when the number is null or just spaces. If 123 is on no such
        // row, the count is 0 and Add Me is offered. A missing offense row also gives 0, which
        // actAddMeExecute handles by returning on an empty result.
        FAddMeAvailable = found == 0;
        FReportingOfficerOnSRRChecked = true;
    }
    return FAddMeAvailable;
}

// Sets the enabled state of the page's actions from access level, active page and current rows. A
// disabled QAction cannot be triggered by its button or shortcut, so these actions do nothing
// while another page is in front.
void TfrmSRR::UpdateOfficerActions() {
    const TdtmSRR& m = *dtmSRR;
    const bool page = pcPageControl->ActivePage() == tsOfficers;
    const bool full = !AccessLevelViewOnly && page;
    const bool officer = HasRow(m.qryEmployees);
    const bool measure = HasRow(m.qryControlMeasures);
    actAddOfficer->setEnabled(full);
    actDeleteOfficer->setEnabled(full && officer);
    // The order matters: ReportingOfficerCanBeAdded may query the database, so it comes last and
    // is skipped for view-only users, other pages and an empty report.
    actAddMe->setEnabled(full && HasRow(m.qrySRR) && ReportingOfficerCanBeAdded());
    actAddMeasure->setEnabled(full && officer);
    actDeleteMeasure->setEnabled(full && measure);
    actSpellCheckMeasure->setEnabled(full && measure && !redNotes->toPlainText().isEmpty() &&
                                     !redNotes->ReadOnly() &&
                                     pcOfficer->ActivePage() == tsControlMeasures);
}

// Runs a query on the offense database, lets the user pick a row and passes the query to AChosen,
// which reads the choice from its current row. Returns true once AChosen has run, and false when
// there were no rows, after showing ANoneMessage, or when the user cancelled. The query lives for
// this call alone, so AChosen must copy what it needs and keep no reference. AParams keys are the
// SQL parameter names without the colon.
bool TfrmSRR::PickFromOffense(const QString& ACaption, const QString& ASql,
                              const QVariantMap& AParams, const QStringList& AColumns,
                              int ATitleLines, const QString& ANoneMessage,
                              const std::function<void(db::Query&)>& AChosen) {
    db::Query query;
    query.SetConnection(&dtmSRR->dbOffense);
    query.SetSQL(ASql);
    for (auto it = AParams.begin(); it != AParams.end(); ++it)
        query.ParamByName(it.key()).SetValue(it.value());
    query.Open();
    if (query.IsEmpty()) {
        core::MessageDlg(ANoneMessage, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return false;
    }
    TfrmGenericPersonSelect picker(this);
    picker.SetOffenseNo(FOffenseNo);
    picker.SetQuery(&query);
    picker.SetFormCaption(ACaption);
    picker.SetSelected(AColumns);
    if (ATitleLines > 1) picker.SetTitleLines(ATitleLines);
    if (!picker.ExecuteModal()) return false;
    AChosen(query);
    return true;
}

// Each entry holds field, width and heading, separated by tabs: "Unit\t40\tUnit/Assignment" shows
// Unit at width 40 under the heading Unit/Assignment. The list is built on the first call and the
// returned reference stays valid.
const QStringList& TfrmSRR::OfficerColumns() {
    static const QStringList columns = {u"Name\t40\tName"_qs, u"CallNo\t5\tCallNo"_qs,
                                        u"Unit\t40\tUnit/Assignment"_qs, u"Agency\t50\tAgency"_qs};
    return columns;
}

// Copies an assisting officer of the offense onto this report. The NOT EXISTS clause leaves out
// officers whose key is already stored in AssistingOfficerUniqueFKey for this report, so the same
// entry is not offered twice. An officer on a different report can still be picked.
void TfrmSRR::actAddOfficerExecute() {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly) return;
    const QString report = m.ReportKey();
    PickFromOffense(
        QStringLiteral("Select Assisting Officer"),
        QStringLiteral("SELECT A.Name, A.CallNo, A.Unit, A.Agency, A.PerNo, A.UniqueKey\n"
                       "FROM Off_Agencies A WITH (NOLOCK)\n"
                       "WHERE A.OffenseReportUniqueFKey = :OffenseKey\n"
                       "  AND NOT EXISTS (SELECT 1 FROM RMS..SRR_Employees E WITH (NOLOCK)\n"
                       "    WHERE E.FKReport = :ReportKey AND E.AssistingOfficerUniqueFKey = "
                       "A.UniqueKey)\n"
                       "ORDER BY A.Name, A.CallNo"),
        {{QStringLiteral("OffenseKey"), FOffenseReportUniqueFKey},
         {QStringLiteral("ReportKey"), report}},
        OfficerColumns(), 1,
        QStringLiteral(
            "There are no officers in the Assisting Officers section to add to this report."),
        [&](db::Query& chosen) {
            // The new row and its log entry are made inside one transaction. AppendReportRow
            // returns the new key, which lets the entry name the row before it is posted.
            m.InTransaction({&m.qryEmployees}, [&] {
                const QString key = AppendReportRow(m.qryEmployees);
                for (const char* field : {"Name", "Unit", "CallNo", "PerNo"})
                    m.qryEmployees.FieldByName(QLatin1String(field))
                        .SetAsString(chosen.FieldByName(QLatin1String(field)).AsString());
                m.qryEmployees.FieldByName(QStringLiteral("OffenseNo"))
                    .SetAsString(m.qrySRR.FieldByName(QStringLiteral("OffenseNo")).AsString());
                // This is the value the NOT EXISTS clause looks for; without it the officer would
                // be offered again the next time.
                m.qryEmployees.FieldByName(QStringLiteral("AssistingOfficerUniqueFKey"))
                    .SetAsString(Key(chosen));
                m.qryEmployees.FieldByName(QStringLiteral("FKReport")).SetAsString(report);
                m.LogReport(etAdd, QStringLiteral("Employee added ") + Quoted(key),
                            QStringLiteral("qryEmployees"));
                m.qryEmployees.Post();
            });
            RefreshDataSetKeepPosition(m.qryEmployees);
            pnlMeasureButtons->setVisible(pcOfficer->ActivePage() == tsControlMeasures);
            dlcbEmployeeExtentOfInjury->setFocus();
        });
}

// Adds the officer named in the offense's OffRep columns; the signed-on user is not consulted.
// Availability is tested again here, so a call that does not come through the enabled button is
// also turned away.
void TfrmSRR::actAddMeExecute() {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || !ReportingOfficerCanBeAdded()) return;
    db::Query offense;
    offense.SetConnection(&m.dbOffense);
    offense.SetSQL(QStringLiteral("SELECT OffRepName, OffRepNo, OffRepUnit, OffenseNo, "
                                  "OffRepPerNo, UniqueKey FROM Offense WITH (NOLOCK) WHERE "
                                  "UniqueKey = :UniqueKey"));
    offense.ParamByName(QStringLiteral("UniqueKey")).SetValue(FOffenseReportUniqueFKey);
    offense.Open();
    if (offense.IsEmpty()) return;
    const auto from = [&offense](const char* column) {
        return offense.FieldByName(QLatin1String(column)).AsString();
    };
    m.InTransaction({&m.qryEmployees}, [&] {
        const QString key = AppendReportRow(m.qryEmployees);
        // OffRepNo becomes the call number and OffRepPerNo the personnel number. PerNo and
        // OffenseReportUniqueFKey are the two fields ReportingOfficerCanBeAdded matches on, so
        // both must be filled for Add Me to switch off afterwards.
        const std::pair<const char*, QString> values[] = {
            {"Name", from("OffRepName")},   {"Unit", from("OffRepUnit")},
            {"CallNo", from("OffRepNo")},   {"PerNo", from("OffRepPerNo")},
            {"OffenseNo", from("OffenseNo")}, {"OffenseReportUniqueFKey", from("UniqueKey")},
            {"FKReport", m.ReportKey()}};
        for (const auto& [field, value] : values)
            m.qryEmployees.FieldByName(QLatin1String(field)).SetAsString(value);
        m.LogReport(etAdd, QStringLiteral("Employee added ") + Quoted(key),
                    QStringLiteral("qryEmployees"));
        m.qryEmployees.Post();
    });
    // Cleared before the refresh, so that an action update set off by the reloaded data counts
    // again instead of reusing the answer from before the insert.
    FReportingOfficerOnSRRChecked = false;
    RefreshDataSetKeepPosition(m.qryEmployees);
}

// Deletes the current officer with the measures, injuries and resistance recorded for that
// officer, after the user confirms.
void TfrmSRR::actDeleteOfficerExecute() {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || !HasRow(m.qryEmployees)) return;
    if (!Confirmed(QStringLiteral("Delete the selected Officer?"))) return;
    // Unsaved edits are dropped, measures before the officer they belong to, so that nothing
    // pending is left to post while the rows are being removed. The casts give both queries the
    // one pointer type a braced list needs.
    for (db::Query* q : {static_cast<db::Query*>(&m.qryControlMeasures),
                         static_cast<db::Query*>(&m.qryEmployees)})
        if (q->State() == db::DataSetState::Edit || q->State() == db::DataSetState::Insert)
            q->Cancel();
    // Read after the cancel and before the delete, because the dependent rows and the log entry
    // need the key of a row that is about to go.
    const QString officer = Key(m.qryEmployees);
    m.InTransaction({&m.qryEmployees, &m.qryControlMeasures, &m.qryEmployeeInjuries,
                     &m.qryResistanceEncountered},
                    [&] {
                        // Dependent rows go before the officer row, so none is left pointing at an
                        // officer that no longer exists. Measures refer to the officer through
                        // FKEmployee, the other two tables through FKPerson.
                        for (const char* statement :
                             {"DELETE FROM SRR_ControlMeasures WHERE FKEmployee = :Officer",
                              "DELETE FROM SRR_Injuries WHERE FKPerson = :Officer",
                              "DELETE FROM SRR_Resistance WHERE FKPerson = :Officer"})
                            m.dbSRR.ExecSQL(QLatin1String(statement), {officer});
                        m.LogReport(etDelete, QStringLiteral("Employee deleted ") + Quoted(officer),
                                    QStringLiteral("qryEmployees"));
                        m.qryEmployees.Delete();
                    });
    // The deleted officer may have been the reporting one, so Add Me may be possible again. The
    // flag must be cleared before OfficerChanged, which updates the actions.
    FReportingOfficerOnSRRChecked = false;
    OfficerChanged();
}

// Posts a new measure that holds little more than its link to the current officer. The user then
// fills in the details through the bound controls, and each is saved as it is left.
void TfrmSRR::actAddMeasureExecute() {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || !HasRow(m.qryEmployees)) return;
    m.InTransaction({&m.qryControlMeasures}, [&] {
        const QString key = AppendReportRow(m.qryControlMeasures);
        m.qryControlMeasures.FieldByName(QStringLiteral("FKEmployee"))
            .SetAsString(Key(m.qryEmployees));
        m.LogReport(etAdd, QStringLiteral("Control Measure added ") + Quoted(key),
                    QStringLiteral("qryControlMeasures"));
        m.qryControlMeasures.Post();
    });
    RefreshDataSetKeepPosition(m.qryControlMeasures);
    dlcbControlType->setFocus();
}

void TfrmSRR::actDeleteMeasureExecute() {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || !HasRow(m.qryControlMeasures)) return;
    if (!Confirmed(QStringLiteral("Delete the selected Control Measure?"))) return;
    // Drops a half-made edit first, so that the delete starts from a stored row.
    if (m.qryControlMeasures.State() != db::DataSetState::Browse) m.qryControlMeasures.Cancel();
    const QString key = Key(m.qryControlMeasures);
    m.InTransaction({&m.qryControlMeasures}, [&] {
        m.LogReport(etDelete, QStringLiteral("Control Measure deleted ") + Quoted(key),
                    QStringLiteral("qryControlMeasures"));
        m.qryControlMeasures.Delete();
    });
    // Deleting the last measure leaves nothing to show, so the detail box is hidden.
    gbControlMeasureDetails->setVisible(HasRow(m.qryControlMeasures));
}

void TfrmSRR::actSpellCheckMeasureExecute() {
    TdtmSRR& m = *dtmSRR;
    if (!HasRow(m.qryControlMeasures)) return;
    // The record is put into Edit so that it can take the corrections made in the notes. Nothing
    // is posted here; that is left to the focus-out handler of redNotes.
    if (m.qryControlMeasures.State() == db::DataSetState::Browse) m.qryControlMeasures.Edit();
    ui::CheckSpelling(redNotes, *SpellChecker);
}

// Runs each time a detail control loses the focus, so it returns at once unless a field was really
// being edited; otherwise tabbing through the controls would reload the measures at every step.
// The reload also brings the grid up to date, whose EffectiveText column is a different field from
// the Effective one that chkEffective writes.
void TfrmSRR::MeasureDetailExit() {
    TdtmSRR& m = *dtmSRR;
    if (m.qryControlMeasures.State() != db::DataSetState::Edit) return;
    m.PostPending(m.qryControlMeasures);
    RefreshDataSetKeepPosition(m.qryControlMeasures);
}

// Saves the control type once the text in the combo equals the Description of the lookup's current
// row. With "Bat" typed and the lookup on "Baton" the texts differ, so nothing is saved and the
// lookup's filter stays as it is.
void TfrmSRR::dlcbControlTypeChoose() {
    TdtmSRR& m = *dtmSRR;
    if (!HasRow(m.qryControlMeasures) || !HasRow(m.qryMeasure) ||
        dlcbControlType->currentText() !=
            m.qryMeasure.FieldByName(QStringLiteral("Description")).AsString())
        return;
    if (m.qryControlMeasures.State() == db::DataSetState::Browse) m.qryControlMeasures.Edit();
    m.PostPending(m.qryControlMeasures);
    RefreshDataSetKeepPosition(m.qryControlMeasures);
    // Takes the filter off the lookup so that the next use starts from the full list of measures.
    m.qryMeasure.SetFiltered(false);
}

// Saves the extent of injury and the medical treatment box, which both live on the officer row. If
// that row is not being edited nothing is posted, but the filter is still removed from the injury
// lookup.
void TfrmSRR::EmployeeInjuryExit() {
    TdtmSRR& m = *dtmSRR;
    if (m.qryEmployees.State() == db::DataSetState::Edit) m.PostPending(m.qryEmployees);
    m.qryInjuryType.SetFiltered(false);
}
