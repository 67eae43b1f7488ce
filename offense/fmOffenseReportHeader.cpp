// The report header's sections of fields: Offense (F1), Modus Operandi (F6)
// and Forward To (F9), bound to the report row.
#include "offense/fmOffenseReport.h"

#include "foundation/TvSectionPanel.h"
#include "foundation/dmCounties.h"
#include "foundation/dmMastCfg.h"
#include "offense/dmOffense.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBText.h"

#include "common/CommonInterfaces.h"
#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTvUtils.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/Controls.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Fields in rows of label and control pairs; each add takes the next pair
// of columns, and a row ends when asked.
class FieldGrid {
public:
    // The layout installs itself on body, and the controls get body as parent, so they live on
    // after this helper goes out of scope. The data source is kept by reference and has to outlive
    // the controls.
    FieldGrid(QWidget* body, ui::DataSource& source)
        : body_(body), source_(source), layout_(new QGridLayout(body)) {
        layout_->setContentsMargins(4, 4, 4, 4);
    }

    QLabel* Label(const QString& caption, const char* name = nullptr) {
        auto* label = new QLabel(caption, body_);
        // A name is given to labels that other code has to find later, for example to disable them
        // together with their control.
        if (name) label->setObjectName(QString::fromLatin1(name));
        Place(label);
        return label;
    }
    // Names, binds and places a control in one step. The control comes back in its own type, so a
    // call such as setReadOnly can follow directly.
    template <typename Control>
    Control* Bind(Control* control, const char* name, const char* field) {
        control->setObjectName(QString::fromLatin1(name));
        control->SetDataSource(&source_);
        control->SetDataField(QString::fromLatin1(field));
        Place(control);
        return control;
    }
    // Takes two cells, the caption and the edit.
    ui::DBEdit* Edit(const QString& caption, const char* name, const char* field,
                     bool readOnly = false) {
        Label(caption);
        auto* edit = Bind(new ui::DBEdit(body_), name, field);
        edit->setReadOnly(readOnly);
        return edit;
    }
    // In these patterns "mm" is the month and "nn" the minutes, as in "mm/dd/yyyy hh:nn".
    ui::DBDateTimeEdit* Date(const QString& caption, const char* name, const char* field,
                             const QString& pattern = QStringLiteral("mm/dd/yy")) {
        Label(caption);
        auto* edit =
            Bind(new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, body_), name, field);
        edit->SetDisplayFormat(pattern);
        return edit;
    }
    // Has no caption of its own: it is meant to follow a Date call and stand beside that field
    // under the same caption.
    ui::DBEdit* Time(const char* name, const char* field) {
        return Bind(new ui::DBEdit(body_), name, field);
    }
    // Takes a single cell, since the caption belongs to the box.
    ui::DBCheckBox* Check(const QString& caption, const char* name, const char* field) {
        return Bind(new ui::DBCheckBox(caption, body_), name, field);
    }
    // An empty caption takes no cell, which lets callers place a label of their own first. The
    // list may be null; the county field passes null when there is no counties module.
    ui::DBLookupCombo* Lookup(const QString& caption, const char* name, const char* field,
                              db::DataSet* list, const char* key, const char* shown, int tag = 0) {
        if (!caption.isEmpty()) Label(caption);
        auto* combo = Bind(new ui::DBLookupCombo(body_), name, field);
        combo->SetListDataSet(list);
        combo->SetKeyField(QString::fromLatin1(key));
        combo->SetListField(QString::fromLatin1(shown));
        combo->SetTag(tag);
        return combo;
    }
    // A code-table choice of the shared choices.
    ui::DBLookupCombo* Choice(const QString& caption, const char* name, const char* field,
                              int group) {
        // These combos all list the same dataset and are told apart by the group in their tag.
        return Lookup(caption, name, field, &dtmOffense->tblCfgChoices, "ChoiceID", "LongDescr",
                      group);
    }
    // The column moves on after placing. On a fresh row, an Edit puts its caption in column 0 and
    // its control in column 1, and the next caption lands in column 2.
    void Place(QWidget* widget) { layout_->addWidget(widget, row_, column_++); }
    void NextRow() {
        ++row_;
        column_ = 0;
    }

private:
    QWidget* body_;
    ui::DataSource& source_;
    QGridLayout* layout_;
    int row_ = 0;
    int column_ = 0;
};

}  // namespace

// Returns a body without a parent, for the caller to place. It also sets the members that later
// code works through, such as the description combo, the area labels and the section's focus
// control.
QWidget* TfrmOffenseReport::CreateOffenseHeader() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pnlOffenseHeader"));
    TdtmOffense& m = *dtmOffense;
    FieldGrid g(body, m.dtsOFFENSE);

    ui::DBEdit* number = g.Edit(QStringLiteral("Offense #"), "edtOFFENSENO", "OFFENSENO", true);
    // Wide enough for fifteen capital W's, so that a long number is not cut off.
    number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 15);
    g.Label(QStringLiteral("Offense Description"));
    // Bound to no field, as a choice changes two columns. DBLkpCmbBxOFFDESCCloseUp writes them,
    // and the handler at the end of this method shows the row's code.
    DBLkpCmbBxOFFDESC = new ui::DBLookupCombo(body);
    DBLkpCmbBxOFFDESC->setObjectName(QStringLiteral("DBLkpCmbBxOFFDESC"));
    DBLkpCmbBxOFFDESC->SetListDataSet(&m.tblDISPCOD1);
    DBLkpCmbBxOFFDESC->SetKeyField(QStringLiteral("CODE"));
    DBLkpCmbBxOFFDESC->SetListField(QStringLiteral("DESCRIPT"));
    g.Place(DBLkpCmbBxOFFDESC);
    g.Edit(QStringLiteral("Incident #"), "edtCAD_INCID", "CAD_INCID");
    g.NextRow();

    g.Edit(QStringLiteral("House #"), "edtOC_HOUSENU", "OC_HOUSENU");
    g.Edit(QStringLiteral("Dir"), "edtOC_QUAD", "OC_QUAD");
    g.Edit(QStringLiteral("Street"), "edtOC_STREET", "OC_STREET");
    g.Edit(QStringLiteral("Apt/Lot"), "edtOC_HOUSESU", "OC_HOUSESU");
    g.NextRow();
    g.Edit(QStringLiteral("City"), "edtOC_CITY", "OC_CITY");
    g.Lookup(QStringLiteral("State"), "dlcbOC_STATE", "OC_STATE", &dtmMastCfg->tblCFGSTATE, "CODE",
             "CODE");
    g.Edit(QStringLiteral("Zip"), "edtOC_ZIP", "OC_ZIP");
    g.Lookup(QStringLiteral("County"), "dlcbOC_COUNTY", "OC_COUNTY",
             dtmCounties ? &dtmCounties->qryCfgCounties : nullptr, "County", "County");
    g.NextRow();
    const char* areaFields[] = {"OC_ZONE", "OC_DISTGRD", "OC_LAWSUB2", "OC_LAWSUB3"};
    const char* areaLabels[] = {"lblGeoArea", "lblGeoSub1", "lblGeoSub2", "lblGeoSub3"};
    // The captions start empty and the labels are kept in lblGeoAreas, so that they can be filled
    // in later.
    for (int i = 0; i < 4; ++i) {
        lblGeoAreas[i] = g.Label(QString(), areaLabels[i]);
        // The joined name is a temporary that lasts until the call returns, which is enough
        // because Bind turns it into a QString.
        g.Bind(new ui::DBEdit(body), (QByteArray("edt") + areaFields[i]).constData(),
               areaFields[i]);
    }
    g.NextRow();

    const struct {
        const char* caption;
        const char* date;
        const char* time;
    } moments[] = {{"Occurred From", "OCCUR_DATE", "OCCUR_TIME"},
                   {"Occurred To", "OCCUR_DAT2", "OCCUR_TIM2"},
                   {"Reported", "REP_DATE", "REP_TIME"},
                   {"Arrived", "ARR_DATE", "ARR_TIME"},
                   {"Cleared the Scene", "COMP_DATE", "COMP_TIME"}};
    int placed = 0;
    for (const auto& moment : moments) {
        g.Date(QString::fromLatin1(moment.caption), (QByteArray("edt") + moment.date).constData(),
               moment.date);
        g.Time((QByteArray("edt") + moment.time).constData(), moment.time);
        // Two moments fit on a row. With five of them the row ends after the second and the
        // fourth, and the call after the loop ends the row of the fifth.
        if (++placed % 2 == 0) g.NextRow();
    }
    g.NextRow();
    g.Date(QStringLiteral("Report Date/Time"), "edtReportDateTime", "ReportDateTime",
           QStringLiteral("mm/dd/yyyy hh:nn"));
    g.Date(QStringLiteral("Report Completed"), "edtReportCompletedDateTime",
           "ReportCompletedDateTime", QStringLiteral("mm/dd/yyyy hh:nn"));
    g.NextRow();

    g.Label(QStringLiteral("Identifying Officer"));
    // This combo and edtIDOff are both bound to ID_OFF. The name field beside them is filled by
    // the combo's handlers in ConnectHeaderFields.
    DBLkupCmboBxIDNO = g.Bind(new ui::DBLookupCombo(body), "DBLkupCmboBxIDNO", "ID_OFF");
    DBLkupCmboBxIDNO->SetKeyField(QStringLiteral("CALLNO"));
    DBLkupCmboBxIDNO->SetListField(QStringLiteral("NAME"));
    edtIDOff = g.Bind(new ui::DBEdit(body), "edtID_OFF", "ID_OFF");
    edtIDOffName = g.Bind(new ui::DBEdit(body), "edtID_OFFNAME", "ID_OFFNAME");
    g.NextRow();

    connect(DBLkpCmbBxOFFDESC, &QComboBox::activated, this,
            &TfrmOffenseReport::DBLkpCmbBxOFFDESCCloseUp);
    // The description shows the report's disposition code.
    connect(&m.dtsOFFENSE, &ui::DataSource::DataChanged, this, [this] {
        // Without an open row the combo is set to a null value, so it does not keep the code of
        // the report shown before.
        const TTvMSQuery& report = dtmOffense->tblOFFENSE;
        DBLkpCmbBxOFFDESC->SetLookupValue(report.Active() && !report.IsEmpty()
                                              ? report.FieldByName(QStringLiteral("DISP01")).Value()
                                              : QVariant());
    });
    FSections[static_cast<std::size_t>(TReportSection::Offense)]->focus = DBLkpCmbBxOFFDESC;
    return body;
}

// Most of these fields are passed through MarkUcrField, label and control alike, so that both
// change colour together.
QWidget* TfrmOffenseReport::CreateModusOperandi() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pnlModusOperandi"));
    TdtmOffense& m = *dtmOffense;
    FieldGrid g(body, m.dtsOFFENSE);

    // Wraps the member function so that it can be put around a freshly made control within one
    // expression.
    const auto marked = [this](QWidget* w) { return MarkUcrField(w); };
    marked(g.Label(QStringLiteral("Location Category")));
    auto* category = g.Choice(QString(), "dlcbLocationCategory", "LocationCategory", 3);
    marked(category);
    marked(g.Label(QStringLiteral("Location Type")));
    // Group 0 is a starting value. ConnectHeaderFields sets the real group from the chosen
    // category before the list drops down.
    marked(g.Choice(QString(), "dlcbLocationType", "LocationType", 0));
    g.NextRow();
    marked(g.Label(QStringLiteral("Location Status")));
    marked(g.Choice(QString(), "dlcbLocationStatus", "LocationStatus", 7));
    marked(g.Label(QStringLiteral("Lighting Condition")));
    marked(g.Choice(QString(), "dlcbLightingCond", "LightingCond", 104));
    g.NextRow();
    marked(g.Label(QStringLiteral("# Premises Burglarized")));
    marked(g.Bind(new ui::DBEdit(body), "edtOC_NOPRIM", "OC_NOPRIM"));
    lblCircumstances = g.Label(QStringLiteral("Circumstances"), "lblCircumstances");
    dlcbCircumstances = g.Choice(QString(), "dlcbCircumstances", "Circumstances", 0);
    g.NextRow();
    marked(g.Check(QStringLiteral("Weapons"), "chkWEAPON", "WEAPON"));
    // The column names serve as captions at first. The check boxes are named "chk" plus the
    // column, so WEAPON_01 gives chkWEAPON_01.
    for (const char* field : {"WEAPON_01", "WEAPON_02", "WEAPON_03", "WEAPON_04"})
        marked(g.Check(QString::fromLatin1(field), (QByteArray("chk") + field).constData(), field));
    g.NextRow();
    marked(g.Check(QStringLiteral("Forced Entry"), "chkFORCED_ENTRY", "FORCED_ENTRY"));
    for (const char* field : {"ENTRYM_01", "ENTRYM_02", "ENTRYM_03"})
        marked(g.Check(QString::fromLatin1(field), (QByteArray("chk") + field).constData(), field));
    g.NextRow();
    g.Label(QStringLiteral("Firearm Type"));
    g.Choice(QString(), "dlcbFirearmType", "FirearmType", 130);
    g.Edit(QStringLiteral("Location Description"), "edtLocationDescr", "LocationDescr");
    g.NextRow();
    g.Check(QStringLiteral("01 Crime Scene"), "chkCRIMESCENE", "CRIMESCENE");
    g.NextRow();
    for (const char* field : {"ID_EXP1", "ID_EXP2", "ID_EXP3", "ID_EXP4"})
        g.Edit(QStringLiteral("Explanation"), (QByteArray("edt") + field).constData(), field);
    FSections[static_cast<std::size_t>(TReportSection::ModusOperandi)]->focus = category;
    return body;
}

// Builds the controls that ConnectForwardTo, EnableForwardToControls and UpdateClearanceControls
// later find by object name. Those lists have to follow any renaming here.
QWidget* TfrmOffenseReport::CreateForwardTo() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pnlForwardTo"));
    TdtmOffense& m = *dtmOffense;
    FieldGrid g(body, m.dtsOFFENSE);

    g.Label(QStringLiteral("Reporting Officer"));
    // Read-only, because an officer is taken from the employee search. A printable key pressed
    // here opens that search, so the columns of one officer stay together.
    g.Bind(new ui::DBEdit(body), "edtOFFREPNO", "OFFREPNO")->setReadOnly(true);
    g.Bind(new ui::DBEdit(body), "edtOFFREPNAME", "OFFREPNAME")->setReadOnly(true);
    g.Bind(new ui::DBEdit(body), "edtOFFREPUNIT", "OFFREPUNIT")->setReadOnly(true);
    auto* reportingOfficer = new QPushButton(QStringLiteral("..."), body);
    reportingOfficer->setObjectName(QStringLiteral("btnSelectReportingOfficer"));
    reportingOfficer->setToolTip(QStringLiteral("Select Reporting Officer"));
    // Disabled from the start; EnableForwardToControls switches it on when the section opens.
    reportingOfficer->setEnabled(false);
    g.Place(reportingOfficer);
    g.NextRow();
    g.Label(QStringLiteral("*Forward for Approval/Follow up To:"));
    DBLkupCboBxForward = g.Bind(new ui::DBLookupCombo(body), "DBLkupCboBxForward", "FORWARD");
    DBLkupCboBxForward->SetKeyField(QStringLiteral("ORG_UNIT"));
    DBLkupCboBxForward->SetListField(QStringLiteral("ORG_UNIT"));
    g.NextRow();

    lblApprovedBy = g.Label(QStringLiteral("UNAPPROVED"), "lblApprovedBy");
    // Bind returns a DBText while the member is a QLabel pointer; the cast gives null if the one
    // were not the other.
    lblSupName = qobject_cast<QLabel*>(g.Bind(new ui::DBText(body), "lblSupName", "SUPNAME"));
    g.Bind(new ui::DBText(body), "lblSUPDATE", "SUPDATE");
    g.Bind(new ui::DBText(body), "lblSUPTIME", "SUPTIME");
    g.Check(QStringLiteral("CONCUR"), "chkL_SCONCUR", "L_SCONCUR");
    g.Check(QStringLiteral("Ptl  F / U"), "chkL_SPTLFU", "L_SPTLFU");
    g.Check(QStringLiteral("Inv F / U"), "chkL_SINVFU", "L_SINVFU");
    g.NextRow();
    g.Label(QStringLiteral("Case Screening Supv."));
    g.Bind(new ui::DBEdit(body), "edtCSSNAME", "CSSNAME")->setReadOnly(true);
    g.Bind(new ui::DBText(body), "lblCSSDATE", "CSSDATE");
    g.Bind(new ui::DBText(body), "lblCSSTIME", "CSSTIME");
    g.Check(QStringLiteral("CONCUR"), "chkL_ICONCUR", "L_ICONCUR");
    g.Check(QStringLiteral("Ptl  F / U"), "chkL_IPTLFU", "L_IPTLFU");
    g.Check(QStringLiteral("Inv F / U"), "chkL_IINVFU", "L_IINVFU");
    g.NextRow();
    g.Label(QStringLiteral("Lead Investigator:"));
    g.Bind(new ui::DBEdit(body), "edtINVASSNO", "INVASSNO")->setReadOnly(true);
    g.Bind(new ui::DBEdit(body), "edtINVASSNAME", "INVASSNAME")->setReadOnly(true);
    auto* leadInvestigator = new QPushButton(QStringLiteral("..."), body);
    leadInvestigator->setObjectName(QStringLiteral("btnSelectLeadInvestigator"));
    leadInvestigator->setToolTip(QStringLiteral("Select Lead Investigator"));
    leadInvestigator->setEnabled(false);
    g.Place(leadInvestigator);
    g.NextRow();

    g.Label(QStringLiteral("Offense Status"));
    dlcbOffenseStatus = g.Choice(QString(), "dlcbOffenseStatus", "OffenseStatus", 8);
    g.Label(QStringLiteral("Status Last Modified:"));
    g.Bind(new ui::DBText(body), "lblOffenseStatusModifiedDateTime",
           "OffenseStatusModifiedDateTime");
    g.Date(QStringLiteral("Statute of Limitations"), "edtStatuteLimitationsDate",
           "StatuteLimitationsDate");
    g.NextRow();
    g.Label(QStringLiteral("Offense Report Clearance"));
    MarkUcrField(g.Check(QStringLiteral("Cleared"), "chkLCLEARED", "LCLEARED"));
    MarkUcrField(g.Choice(QString(), "dlcbClearanceType", "ClearanceType", 9));
    MarkUcrField(g.Choice(QString(), "dlcbExceptClearType", "ExceptClearType", 10));
    g.NextRow();
    g.Label(QStringLiteral("# Clear"), "lblNUMOFCLEARANCES");
    g.Bind(new ui::DBEdit(body), "edtNUMOFCLEARANCES", "NUMOFCLEARANCES");
    g.Label(QStringLiteral("Date Cleared:"), "lblCLEARDATE");
    // Bound by hand instead of through Date, because the label above needs a name:
    // UpdateClearanceControls disables label and field together.
    g.Bind(new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, body), "edtCLEARDATE",
           "CLEARDATE")
        ->SetDisplayFormat(QStringLiteral("mm/dd/yy"));
    g.Label(QStringLiteral("Age Classification"), "lblCLEAR_AJ");
    // The words are shown and the letters stored: "Juvenile" writes "J", and "N/A" writes an empty
    // text.
    auto* ages = g.Bind(new ui::DBComboBox(body), "cbCLEAR_AJ", "CLEAR_AJ");
    ages->AddItem(QStringLiteral("Adult"), QStringLiteral("A"));
    ages->AddItem(QStringLiteral("Juvenile"), QStringLiteral("J"));
    ages->AddItem(QStringLiteral("N/A"), QString());
    g.NextRow();
    lblArrestNo = g.Label(QStringLiteral("Warrant/Arrest Number"), "lblArrestNo");
    // Its dataset is opened when the list drops down and closed again afterwards, so creating the
    // section reads no arrests.
    DBLkupCmbBxArrestNo = g.Lookup(QString(), "DBLkupCmbBxArrestNo", "ArrestNo", &m.tblArrest,
                                   "ARRESTNO", "ARRESTNO");
    FSections[static_cast<std::size_t>(TReportSection::ForwardTo)]->focus = dlcbOffenseStatus;
    return body;
}

// A field that UCR reporting reads is written in navy.
QWidget* TfrmOffenseReport::MarkUcrField(QWidget* AControl) {
    SetUcrTextColour(AControl, QColor(0, 0, 128));
    UcrMarked << AControl;
    return AControl;
}

// The disabled colours stay the style's, so that a marked field in a
// disabled panel draws disabled as its neighbours do.
void TfrmOffenseReport::SetUcrTextColour(QWidget* AControl, const QColor& AColour) {
    // Works on a copy of the palette and sets two roles: WindowText for labels and check boxes,
    // Text for edits and combos.
    QPalette palette = AControl->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::Text})
            palette.setColor(group, role, AColour);
    AControl->setPalette(palette);
}

// Forward To opens with the reporting officer, the unit and the clearance to
// fill; the approvals' own fields stay for the status steps.
void TfrmOffenseReport::EnableForwardToControls() {
    const QWidget* body = Panel(TReportSection::ForwardTo);
    const auto enable = [body](std::initializer_list<const char*> names, bool enabled) {
        for (const char* name : names)
            if (auto* control = body->findChild<QWidget*>(QString::fromLatin1(name)))
                control->setEnabled(enabled);
    };
    enable({"chkLCLEARED", "dlcbClearanceType", "dlcbExceptClearType", "edtCLEARDATE", "cbCLEAR_AJ",
            "btnSelectReportingOfficer", "edtOFFREPNO", "edtOFFREPNAME", "DBLkupCboBxForward"},
           true);
    enable({"lblSUPDATE", "lblSUPTIME", "chkL_SCONCUR", "chkL_SPTLFU", "chkL_SINVFU",
            "chkL_ICONCUR", "chkL_IPTLFU", "chkL_IINVFU", "edtCSSNAME", "lblCSSDATE", "lblCSSTIME",
            "edtINVASSNO", "edtINVASSNAME", "btnSelectLeadInvestigator"},
           false);
    // Has to come last, because it may disable again what the first list enabled. With LCLEARED
    // off, dlcbClearanceType and edtCLEARDATE are enabled above and end up disabled here.
    UpdateClearanceControls();
}

// The explanations can be filled in while the crime scene box is not checked. Called on a click
// and again when the box loses focus.
void TfrmOffenseReport::UpdateCrimeSceneExplanations() {
    const auto* scene = Panel(TReportSection::ModusOperandi)
                            ->findChild<ui::DBCheckBox*>(QStringLiteral("chkCRIMESCENE"));
    // Brings the box into line with its field first, since the next lines read the box and not the
    // row.
    ui::FieldDataLink::ShowCurrent(*scene);
    for (const char* name : {"edtID_EXP1", "edtID_EXP2", "edtID_EXP3", "edtID_EXP4"})
        if (auto* edit = Panel(TReportSection::ModusOperandi)
                             ->findChild<QWidget*>(QString::fromLatin1(name)))
            edit->setEnabled(!scene->isChecked());
}

void TfrmOffenseReport::DBLkpCmbBxOFFDESCCloseUp() {
    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    // Taken before the row is touched, since the DataChanged handler sets the combo back to what
    // DISP01 holds.
    const QString code = DBLkpCmbBxOFFDESC->LookupValue().toString().trimmed();
    // An empty choice, no open report or the code already stored ends here, so that merely opening
    // the list does not put the report in edit state.
    if (code.isEmpty() || !report.Active() || report.IsEmpty() ||
        code == report.FieldByName(QStringLiteral("DISP01")).AsString().trimmed())
        return;
    if (report.State() != db::DataSetState::Edit && report.State() != db::DataSetState::Insert)
        report.Edit();
    const QString description =
        dtmOffense->tblDISPCOD1.Lookup(QStringLiteral("CODE"), code, QStringLiteral("DESCRIPT"))
            .toString();
    // OFFDESC holds the code and its text together: a code "12" with the text "THEFT" is stored as
    // "12 THEFT", and DISP01 keeps "12" alone.
    report.FieldByName(QStringLiteral("OFFDESC")).SetAsString(code + u' ' + description);
    report.FieldByName(QStringLiteral("DISP01")).SetAsString(code);
}

// ---------------------------------------------------------------------------
// The fields' behaviours.

namespace {

// True for a changed row and for a new one not yet saved; in both states fields can be set.
bool Editing(const db::DataSet& ADataSet) {
    return ADataSet.State() == db::DataSetState::Edit ||
           ADataSet.State() == db::DataSetState::Insert;
}

db::Field& ReportField(const char* AName) {
    return dtmOffense->tblOFFENSE.FieldByName(QString::fromLatin1(AName));
}

// Called right before a field is written, and after the tests that may find nothing to do, so that
// an unchanged report is not put in edit state.
void EditReport() {
    if (!Editing(dtmOffense->tblOFFENSE)) dtmOffense->tblOFFENSE.Edit();
}

// The date and time keys: "*" stamps a date (and its time), ":" a time.
struct TStampKey {
    const char* control;
    QChar key;
    const char* date;  // null for a time field
    const char* time;  // null for a date without its time
    bool dateTime;     // a date-and-time column, set directly
};
const TStampKey StampKeys[] = {
    {"edtOCCUR_DATE", u'*', "OCCUR_DATE", "OCCUR_TIME", false},
    {"edtOCCUR_DAT2", u'*', "OCCUR_DAT2", "OCCUR_TIM2", false},
    {"edtREP_DATE", u'*', "REP_DATE", "REP_TIME", false},
    {"edtARR_DATE", u'*', "ARR_DATE", "ARR_TIME", false},
    {"edtCOMP_DATE", u'*', "COMP_DATE", "COMP_TIME", false},
    {"edtCLEARDATE", u'*', "CLEARDATE", nullptr, false},
    {"edtStatuteLimitationsDate", u'*', "StatuteLimitationsDate", nullptr, false},
    {"edtReportDateTime", u'*', "ReportDateTime", nullptr, true},
    {"edtReportCompletedDateTime", u'*', "ReportCompletedDateTime", nullptr, true},
    {"edtOCCUR_TIME", u':', nullptr, "OCCUR_TIME", false},
    {"edtOCCUR_TIM2", u':', nullptr, "OCCUR_TIM2", false},
    {"edtREP_TIME", u':', nullptr, "REP_TIME", false},
    {"edtARR_TIME", u':', nullptr, "ARR_TIME", false},
    {"edtCOMP_TIME", u':', nullptr, "COMP_TIME", false},
};

// Address parts stored right-aligned in their widths.
const std::pair<const char*, int> PaddedAddressParts[] = {
    {"edtOC_HOUSENU", 8}, {"edtOC_HOUSESU", 5}, {"edtOC_ZONE", 4},
    {"edtOC_DISTGRD", 4}, {"edtOC_LAWSUB2", 4}, {"edtOC_LAWSUB3", 4}};

// What was typed, into the field before the leaving control's own handling;
// a text the field refuses is left to the control, which reports it.
bool WriteTyped(ui::DBEdit& AEdit) {
    // Gives false instead of passing the error on, so a focus handler can stop quietly and let the
    // control report the bad text.
    try {
        AEdit.UpdateRecord();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A text blank-padded or cut to its width.
QString Fixed(const QString& AText, int AWidth) {
    // With a width of 4, "AB" becomes "AB" and two blanks, and "ABCDE" becomes "ABCD".
    return AText.leftJustified(AWidth, u' ', true);
}

// The whole choice list while it lives, then the filter and row as they were.
class UnfilteredChoices {
public:
    // The filter state and the row are noted before the filter is switched off, as switching it
    // may move the row.
    explicit UnfilteredChoices(db::DataSet& AChoices)
        : choices_(AChoices), filtered_(AChoices.Filtered()), position_(AChoices.GetBookmark()) {
        choices_.SetFiltered(false);
    }
    ~UnfilteredChoices() {
        // The filter comes back before the row is sought, so that the bookmark is tested against
        // the rows the filter lets through. If its row is gone, the position is left alone.
        choices_.SetFiltered(filtered_);
        if (position_ && choices_.BookmarkValid(position_)) choices_.GotoBookmark(position_);
    }
    // A copy would put the filter and row back a second time, so copying is ruled out.
    UnfilteredChoices(const UnfilteredChoices&) = delete;
    UnfilteredChoices& operator=(const UnfilteredChoices&) = delete;

private:
    db::DataSet& choices_;
    bool filtered_;
    db::Bookmark position_;
};

void SetHighlighted(QWidget* AControl, bool AOn) {
    // A background role shows on such a control only when it fills its own background, so both are
    // switched together.
    AControl->setAutoFillBackground(AOn);
    AControl->setBackgroundRole(AOn ? QPalette::Highlight : QPalette::Window);
}

}  // namespace

// Connects the behaviour of the three header sections. It looks controls up by name in the whole
// window, so all the sections must have been created before it is called.
void TfrmOffenseReport::ConnectHeaderFields() {
    const auto control = [this](const char* AName) {
        QWidget* found = findChild<QWidget*>(QString::fromLatin1(AName));
        // Catches a misspelt name in debug builds. The casts that follow rely on the name
        // belonging to the right kind of control.
        Q_ASSERT(found);
        return found;
    };
    const auto lookup = [&control](const char* AName) {
        return static_cast<ui::DBLookupCombo*>(control(AName));
    };

    for (const TStampKey& stamp : StampKeys) {
        auto* edit = static_cast<ui::DBEdit*>(control(stamp.control));
        OnControlEvent(edit, QEvent::KeyPress, [edit, stamp](QEvent* AEvent) {
            // Other keys go on to the edit untouched.
            if (static_cast<QKeyEvent*>(AEvent)->text() != QString(stamp.key)) return false;
            TTvMSQuery& report = dtmOffense->tblOFFENSE;
            if (!stamp.date) {
                EditReport();
                // At five past two in the afternoon this writes "14:05".
                ReportField(stamp.time).SetAsString(FormatDateTime(QStringLiteral("hh:nn"), Now()));
                return false;  // the mask takes the ":" as its literal
            }
            if (stamp.dateTime) {
                EditReport();
                ReportField(stamp.date).SetAsDateTime(Now());
            } else {
                // Date and time go into their two columns in one call. An empty time name stands
                // for a date with no time column, such as CLEARDATE.
                dtmOffense->SetCurrentDateTime(
                    report, QString::fromLatin1(stamp.date),
                    stamp.time ? QString::fromLatin1(stamp.time) : QString());
            }
            // Selected so that the next key typed replaces the stamped value.
            edit->selectAll();
            // The "*" has done its work and is kept from the edit.
            return true;
        });
    }

    for (const auto& [name, width] : PaddedAddressParts) {
        auto* edit = static_cast<ui::DBEdit*>(control(name));
        // The width is copied under a name of its own, since the names of a structured binding
        // cannot be captured directly in older C++ standards.
        OnControlEvent(edit, QEvent::FocusOut, [edit, width = width](QEvent*) {
            // The typed text has to be in the field before it is padded. If the field refuses it,
            // padding is skipped.
            if (!WriteTyped(*edit)) return false;
            db::Field* field = edit->Field();
            // An empty part stays empty and is not filled with padding.
            if (!field || field->AsString().isEmpty()) return false;
            const QString padded = PadLeftToWidth(field->AsString().trimmed(), width);
            // A part already in its stored form is not written again, so leaving the field without
            // a change does not start an edit.
            if (padded != field->AsString()) {
                EditReport();
                field->SetAsString(padded);
            }
            // The control still has to do its own work on losing the focus.
            return false;
        });
    }
    OnControlEvent(control("edtOC_STREET"), QEvent::KeyPress, [this](QEvent* AEvent) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        // Enter on the keypad counts like Return. Without geographic validation the key keeps its
        // normal meaning.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !dtmOffense->UseGeoValidation())
            return false;
        ValidateOccurrenceAddress();
        return true;
    });

    for (const char* name : {"dlcbOffenseStatus", "dlcbClearanceType", "dlcbExceptClearType",
                             "dlcbLightingCond", "dlcbLocationCategory", "dlcbLocationType",
                             "dlcbLocationStatus", "dlcbFirearmType", "dlcbCircumstances"})
        ConnectSharedLookup(lookup(name));
    connect(dlcbOffenseStatus, &QComboBox::activated, this,
            &TfrmOffenseReport::dlcbOffenseStatusCloseUp);
    connect(dlcbOffenseStatus, &ui::DBLookupCombo::KeyUp, this,
            &TfrmOffenseReport::dlcbOffenseStatusKeyUp);
    ui::DBLookupCombo* clearanceType = lookup("dlcbClearanceType");
    connect(clearanceType, &QComboBox::activated, this,
            &TfrmOffenseReport::UpdateClearanceControls);
    connect(clearanceType, &ui::DBLookupCombo::KeyUp, this,
            &TfrmOffenseReport::UpdateClearanceControls);

    // The location type follows its category's sub-group.
    ui::DBLookupCombo* category = lookup("dlcbLocationCategory");
    ui::DBLookupCombo* type = lookup("dlcbLocationType");
    // Runs when a category is chosen and when the type combo is entered. It gives the type combo
    // the category's group and replaces a type that belongs to another group.
    const auto followCategory = [type](bool AEntering) {
        TdtmOffense& m = *dtmOffense;
        int subGroup = 0;
        // A category with no sub-group leaves the type and its list as they were.
        if (!GetChoiceSubGroupID(ReportField("LocationCategory").AsInteger(), m.tblCfgChoices,
                                 subGroup))
            return;
        // On entering, an unchanged group means there is nothing to do. After a choice of category
        // the stored type is checked even then.
        if (AEntering && type->Tag() == subGroup) return;
        type->SetTag(subGroup);
        if (AEntering) {
            type->SetDropDownRows(-1);
            type->SetDropDownWidth(-1);
        }
        // The type's group is looked up over every choice, not only those of
        // the combo being chosen from.
        const UnfilteredChoices unfiltered(m.tblCfgChoices);
        db::Field& field = ReportField("LocationType");
        const QVariant group = m.tblCfgChoices.Lookup(QStringLiteral("ChoiceID"), field.Value(),
                                                      QStringLiteral("GroupID"));
        // A type not found among the choices is left alone, and so is one that fits. If the
        // category leads to group 20, a type of group 20 stays and one of group 21 gives way to
        // the default.
        if (group.isNull() || group.toInt() == subGroup) return;
        EditReport();
        // Runs while the list is still unfiltered; the filter and row return when the lambda ends.
        m.SetDefaultLocationType(subGroup, field);
    };
    connect(category, &QComboBox::activated, this, [followCategory] { followCategory(false); });
    // The group has to be set before the drop-down is prepared, which is why this combo has its
    // own entry handler and ConnectSharedLookup leaves it out.
    connect(type, &ui::DBLookupCombo::Enter, this, [this, type, followCategory] {
        followCategory(true);
        comboBoxEntered = type;
        if (!dtmOffense->tblCfgChoices.Active()) dtmOffense->tblCfgChoices.Open();
        PrepareLookupComboDropDown(*type);
    });

    // State and county.
    ui::DBLookupCombo* state = lookup("dlcbOC_STATE");
    ui::DBLookupCombo* county = lookup("dlcbOC_COUNTY");
    // Connected to both choosing and leaving, so that a state typed without opening the list also
    // reaches the counties.
    const auto changeState = [state, county] {
        if (dtmCounties) dtmCounties->ChangeState(state->currentText(), county);
    };
    connect(state, &QComboBox::activated, this, changeState);
    connect(state, &ui::DBLookupCombo::Exit, this, changeState);
    // Filtered again on entry, so that the list fits the state shown at that moment.
    connect(county, &ui::DBLookupCombo::Enter, this, [state] {
        if (dtmCounties) dtmCounties->FilterByState(state->currentText());
    });

    // The identifying officer.
    connect(DBLkupCmboBxIDNO, &ui::DBLookupCombo::Enter, this,
            [] { SetDataSetsOrderBy({&dtmMastCfg->qryEmpMast}, QStringLiteral("CALLNO")); });
    connect(DBLkupCmboBxIDNO, &QComboBox::activated, this, [this] {
        // ID_OFF is bound to the combo itself; this handler adds the name and personnel number
        // that go with it.
        const QVariant callNo = DBLkupCmboBxIDNO->LookupValue();
        db::DataSet& employees = dtmMastCfg->qryEmpMast;
        // Locate also moves the employee list to the chosen person, and the two values below are
        // read from that row. If nobody is found, the report stays unchanged.
        if (callNo.isNull() || !employees.Locate(QStringLiteral("CALLNO"), callNo)) return;
        EditReport();
        ReportField("id_offname")
            .SetAsString(employees.FieldByName(QStringLiteral("NAME")).AsString());
        ReportField("id_offperno")
            .SetAsString(employees.FieldByName(QStringLiteral("PERNO")).AsString());
    });
    connect(DBLkupCmboBxIDNO, &ui::DBLookupCombo::Exit, this, [] {
        // Acts when the number was emptied: the name and personnel number must not stay behind
        // without it. With a number present they are kept.
        if (!dtmOffense->tblOFFENSE.Active() || dtmOffense->tblOFFENSE.IsEmpty() ||
            !ReportField("ID_OFF").AsString().isEmpty())
            return;
        EditReport();
        ReportField("ID_OFFNAME").Clear();
        ReportField("ID_OFFPERNO").Clear();
    });

    // The warrant and arrest list is read only while it is dropped down.
    connect(DBLkupCmbBxArrestNo, &ui::DBLookupCombo::DropDown, this, [] {
        if (!dtmOffense->tblArrest.Active()) dtmOffense->tblArrest.Open();
    });
    // Closed once the choice is taken, which comes after the close-up.
    connect(
        DBLkupCmbBxArrestNo, &ui::DBLookupCombo::CloseUp, this,
        [] { dtmOffense->tblArrest.Close(); }, Qt::QueuedConnection);

    // Each person's age on the occurrence date.
    auto* occurred = static_cast<ui::DBEdit*>(control("edtOCCUR_DATE"));
    OnControlEvent(occurred, QEvent::FocusOut, [occurred](QEvent*) {
        // The persons are refreshed after the new date has reached the row. A refused date leaves
        // them as they are.
        if (!WriteTyped(*occurred)) return false;
        // A persons table that is not open needs no refresh.
        if (dtmOffense->tblOFF_PER.Active()) dtmOffense->tblOFF_PER.Refresh();
        return false;
    });

    auto* scene = static_cast<ui::DBCheckBox*>(control("chkCRIMESCENE"));
    connect(scene, &QAbstractButton::clicked, this, [this] { UpdateCrimeSceneExplanations(); });
    OnControlEvent(scene, QEvent::FocusOut, [this](QEvent*) {
        UpdateCrimeSceneExplanations();
        return false;
    });
    for (const char* name : {"chkL_SCONCUR", "chkL_SPTLFU", "chkL_SINVFU", "chkL_ICONCUR",
                             "chkL_IPTLFU", "chkL_IINVFU"}) {
        // The handlers capture this pointer by value, so each box highlights itself.
        QWidget* box = control(name);
        OnControlEvent(box, QEvent::FocusIn, [box](QEvent*) {
            SetHighlighted(box, true);
            return false;
        });
        OnControlEvent(box, QEvent::FocusOut, [box](QEvent*) {
            SetHighlighted(box, false);
            return false;
        });
    }
    // The Forward To section's own buttons, searches and menus are connected last, by the same
    // lookup by name.
    ConnectForwardTo();
}

// Gives a choice combo its entry, exit and key handling. Two combos differ: the location type has
// its own entry handler, and the offense status its own key handler.
void TfrmOffenseReport::ConnectSharedLookup(ui::DBLookupCombo* ACombo) {
    if (ACombo->objectName() != QLatin1String("dlcbLocationType"))
        connect(ACombo, &ui::DBLookupCombo::Enter, this,
                [this, ACombo] { DBLookupComboBoxEnter(ACombo); });
    connect(ACombo, &ui::DBLookupCombo::Exit, this, &TfrmOffenseReport::DBLookupComboBoxExit);
    // The status is left out of clearing by key. Its key handler updates the clearance controls
    // and the status flag instead.
    if (ACombo != dlcbOffenseStatus)
        connect(ACombo, &ui::DBLookupCombo::KeyUp, this,
                [ACombo](int AKey, Qt::KeyboardModifiers AShift) {
                    ClearLookupOnKey(*ACombo, AKey, AShift);
                });
}

void TfrmOffenseReport::DBLookupComboBoxEnter(ui::DBLookupCombo* ACombo) {
    TdtmOffense& m = *dtmOffense;
    // Remembered until DBLookupComboBoxExit sets it back to null.
    comboBoxEntered = ACombo;
    if (!m.tblCfgChoices.Active()) m.tblCfgChoices.Open();
    // Kept for the comparison on exit, and taken anew on entry to any combo using this handler, so
    // that a status change is measured from the latest entry.
    xsOrigOffenseStatus = m.tblOFFENSE.Active() && !m.tblOFFENSE.IsEmpty()
                              ? ReportField("OffenseStatus").AsString()
                              : QString();
    PrepareLookupComboDropDown(*ACombo);
}

// A changed status is marked for the report row's post still to come; a row
// already posted wrote its audit with it, and a mark now would go to the
// next post, perhaps of another report.
void TfrmOffenseReport::DBLookupComboBoxExit() {
    TdtmOffense& m = *dtmOffense;
    comboBoxEntered = nullptr;
    // The choice list is shared by the combos, so the filter set for this one is taken back before
    // another uses it.
    RestoreLookupFilter();
    if (!m.tblCfgChoices.Active()) m.tblCfgChoices.Open();
    UpdateOffenseStatusFlag();
    // The flag above is brought up to date in any case. The audit mark below is for a report row
    // in edit state away from a laptop.
    if (m.TvConfigInfo.IsMobile() || !m.tblOFFENSE.Active() || m.tblOFFENSE.IsEmpty() ||
        !Editing(m.tblOFFENSE))
        return;
    if (ReportField("OffenseStatus").AsString() != xsOrigOffenseStatus)
        if (TOffenseTransEvents* events = m.TransEvents()) events->evTransOffense.tvEVENT = etUpdate;
}

void TfrmOffenseReport::dlcbOffenseStatusCloseUp() {
    UpdateClearanceControls();
    UpdateOffenseStatusFlag();
}

void TfrmOffenseReport::dlcbOffenseStatusKeyUp() {
    // A key can change the status without the list being opened, so it needs the same updates as a
    // choice.
    dlcbOffenseStatusCloseUp();
}

// Enables the clearance controls to match the row and, while the row is edited, empties the
// columns that no longer apply. Outside an edit it changes no data, so it can also be called just
// to show a report.
void TfrmOffenseReport::UpdateClearanceControls() {
    const QWidget* body = Panel(TReportSection::ForwardTo);
    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    const bool open = report.Active() && !report.IsEmpty();
    const bool cleared = open && ReportField("LCLEARED").AsBoolean();
    const bool editing = open && Editing(report);
    // Labels are disabled along with their fields. Without an open report cleared is false, so the
    // whole group is disabled.
    for (const char* name :
         {"dlcbClearanceType", "lblCLEARDATE", "edtCLEARDATE", "edtNUMOFCLEARANCES",
          "lblNUMOFCLEARANCES", "lblCLEAR_AJ", "cbCLEAR_AJ"})
        body->findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(cleared);
    // The number of clearances is not among these columns; chkLCLEAREDClick sets it to 0 itself.
    // Columns already null are skipped so that they do not count as changed.
    if (editing && !cleared)
        for (const char* column : {"ClearanceType", "ExceptClearType", "CLEARDATE", "CLEAR_AJ"})
            if (!ReportField(column).IsNull()) ReportField(column).Clear();
    // The exceptional type applies to a cleared report whose clearance type is choice 9004.
    // Changing to another type disables the combo and, during an edit, empties it below.
    const bool exceptional = cleared && ReportField("ClearanceType").AsInteger() == 9004;
    body->findChild<QWidget*>(QStringLiteral("dlcbExceptClearType"))->setEnabled(exceptional);
    if (!exceptional && editing && !ReportField("ExceptClearType").IsNull())
        ReportField("ExceptClearType").Clear();
}

// Sends the typed address for validation and, if it is accepted, writes the answer back and saves
// the report.
void TfrmOffenseReport::ValidateOccurrenceAddress() {
    const QWidget* body = Panel(TReportSection::Offense);
    const auto edit = [body](const char* AName) {
        return body->findChild<ui::DBEdit*>(QString::fromLatin1(AName));
    };
    // What was typed goes into the row first, so that it is not typed back over the answer.
    for (const char* name :
         {"edtOC_HOUSENU", "edtOC_QUAD", "edtOC_STREET", "edtOC_HOUSESU", "edtOC_CITY", "edtOC_ZIP",
          "edtOC_ZONE", "edtOC_DISTGRD", "edtOC_LAWSUB2", "edtOC_LAWSUB3"})
        edit(name)->UpdateRecord();
    // The text parts go out in fixed widths, blank-padded or cut: a direction "N" is sent as "N"
    // and one blank.
    const auto text = [&edit](const char* AName, int AWidth) {
        return Fixed(edit(AName)->text(), AWidth);
    };
    const QString fourBlanks(4, u' '), oneBlank(1, u' ');
    TGeoAddressValues values;
    // The house number has a padding function of its own, used again when the answer is stored.
    values.StreetNumber = PadStreetNumber(edit("edtOC_HOUSENU")->text().trimmed());
    values.StreetDirection = text("edtOC_QUAD", 2);
    values.Street = text("edtOC_STREET", 30);
    // Cross streets, place name and the fire and medical areas have no field on this section, so
    // they go out as blanks of their width.
    values.CrossStreets = QString(30, u' ');
    values.Apartment = text("edtOC_HOUSESU", 5);
    values.City = text("edtOC_CITY", 18);
    // The state is read from the combo's text, as it is no DBEdit and is not covered by the
    // lambda.
    values.State =
        Fixed(body->findChild<QComboBox*>(QStringLiteral("dlcbOC_STATE"))->currentText(), 2);
    values.Zip = text("edtOC_ZIP", 5);
    values.PlaceName = QString(55, u' ');
    values.PrimaryArea = text("edtOC_ZONE", 4);
    values.LawSubAreas = {text("edtOC_DISTGRD", 4), text("edtOC_LAWSUB2", 4),
                          text("edtOC_LAWSUB3", 4)};
    values.FireSubAreas = {fourBlanks, fourBlanks, fourBlanks};
    values.EmsSubAreas = {fourBlanks, fourBlanks, fourBlanks};
    values.Directions = {oneBlank, oneBlank, oneBlank, oneBlank, oneBlank};
    values.MapY = oneBlank;
    values.MapX = oneBlank;
    // Without an accepted address nothing from values is stored; the typed parts stay in the row.
    if (!GeoValidateAddress(values)) return;

    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    EditReport();
    ReportField("OC_HOUSENU").SetAsString(PadStreetNumber(values.StreetNumber));
    // The entries point into values, which is filled by now and lives until the end of the method.
    const std::pair<const char*, const QString*> columns[] = {
        {"OC_QUAD", &values.StreetDirection},
        {"OC_STREET", &values.Street},
        {"OC_HOUSESU", &values.Apartment},
        {"OC_CITY", &values.City},
        {"OC_STATE", &values.State},
        {"OC_ZIP", &values.Zip},
        {"OC_ZONE", &values.PrimaryArea},
        {"OC_DISTGRD", &values.LawSubAreas[0]},
        {"OC_LAWSUB2", &values.LawSubAreas[1]},
        {"OC_LAWSUB3", &values.LawSubAreas[2]}};
    for (const auto& [column, value] : columns)
        ReportField(column).SetAsString(*value);
    // MapY is the latitude and MapX the longitude. A zero counts as no position and is stored as
    // such, not as a point on the map.
    ReportField("OC_LATITUDE").SetAsString(ClearIfZero(values.MapY));
    ReportField("OC_LONGITUDE").SetAsString(ClearIfZero(values.MapX));
    // The validated address is saved at once, together with the other pending changes of the row.
    PostDataSet(report);
    // Focus moves on to the apartment, where typing can continue.
    edit("edtOC_HOUSESU")->setFocus();
}
