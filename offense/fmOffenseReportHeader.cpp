// The report header's sections of fields: Offense (F1), Modus Operandi (F6)
// and Forward To (F9), bound to the report row.
#include "offense/fmOffenseReport.h"

#include "foundation/TvSectionPanel.h"
#include "foundation/dmMastCfg.h"
#include "offense/dmOffense.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Fields in rows of label and control pairs; each add takes the next pair
// of columns, and a row ends when asked.
class FieldGrid {
public:
    FieldGrid(QWidget* body, ui::DataSource& source)
        : body_(body), source_(source), layout_(new QGridLayout(body)) {
        layout_->setContentsMargins(4, 4, 4, 4);
    }

    QLabel* Label(const QString& caption, const char* name = nullptr) {
        auto* label = new QLabel(caption, body_);
        if (name) label->setObjectName(QString::fromLatin1(name));
        Place(label);
        return label;
    }
    template <typename Control>
    Control* Bind(Control* control, const char* name, const char* field) {
        control->setObjectName(QString::fromLatin1(name));
        control->SetDataSource(&source_);
        control->SetDataField(QString::fromLatin1(field));
        Place(control);
        return control;
    }
    ui::DBEdit* Edit(const QString& caption, const char* name, const char* field,
                     bool readOnly = false) {
        Label(caption);
        auto* edit = Bind(new ui::DBEdit(body_), name, field);
        edit->setReadOnly(readOnly);
        return edit;
    }
    ui::DBDateTimeEdit* Date(const QString& caption, const char* name, const char* field,
                             const QString& pattern = QStringLiteral("mm/dd/yy")) {
        Label(caption);
        auto* edit =
            Bind(new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, body_), name, field);
        edit->SetDisplayFormat(pattern);
        return edit;
    }
    ui::DBEdit* Time(const char* name, const char* field) {
        return Bind(new ui::DBEdit(body_), name, field);
    }
    ui::DBCheckBox* Check(const QString& caption, const char* name, const char* field) {
        return Bind(new ui::DBCheckBox(caption, body_), name, field);
    }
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
        return Lookup(caption, name, field, &dtmOffense->tblCfgChoices, "ChoiceID", "LongDescr",
                      group);
    }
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

QWidget* TfrmOffenseReport::CreateOffenseHeader() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pnlOffenseHeader"));
    TdtmOffense& m = *dtmOffense;
    FieldGrid g(body, m.dtsOFFENSE);

    ui::DBEdit* number = g.Edit(QStringLiteral("Offense #"), "edtOFFENSENO", "OFFENSENO", true);
    number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 15);
    g.Label(QStringLiteral("Offense Description"));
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
    g.Edit(QStringLiteral("County"), "edtOC_COUNTY", "OC_COUNTY");
    g.NextRow();
    const char* areaFields[] = {"OC_ZONE", "OC_DISTGRD", "OC_LAWSUB2", "OC_LAWSUB3"};
    const char* areaLabels[] = {"lblGeoArea", "lblGeoSub1", "lblGeoSub2", "lblGeoSub3"};
    for (int i = 0; i < 4; ++i) {
        lblGeoAreas[i] = g.Label(QString(), areaLabels[i]);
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
        if (++placed % 2 == 0) g.NextRow();
    }
    g.NextRow();
    g.Date(QStringLiteral("Report Date/Time"), "edtReportDateTime", "ReportDateTime",
           QStringLiteral("mm/dd/yyyy hh:nn"));
    g.Date(QStringLiteral("Report Completed"), "edtReportCompletedDateTime",
           "ReportCompletedDateTime", QStringLiteral("mm/dd/yyyy hh:nn"));
    g.NextRow();

    g.Label(QStringLiteral("Identifying Officer"));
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
        const TTvMSQuery& report = dtmOffense->tblOFFENSE;
        DBLkpCmbBxOFFDESC->SetLookupValue(report.Active() && !report.IsEmpty()
                                              ? report.FieldByName(QStringLiteral("DISP01")).Value()
                                              : QVariant());
    });
    FSections[static_cast<std::size_t>(TReportSection::Offense)]->focus = DBLkpCmbBxOFFDESC;
    return body;
}

QWidget* TfrmOffenseReport::CreateModusOperandi() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pnlModusOperandi"));
    TdtmOffense& m = *dtmOffense;
    FieldGrid g(body, m.dtsOFFENSE);

    const auto marked = [this](QWidget* w) { return MarkUcrField(w); };
    marked(g.Label(QStringLiteral("Location Category")));
    auto* category = g.Choice(QString(), "dlcbLocationCategory", "LocationCategory", 39);
    marked(category);
    marked(g.Label(QStringLiteral("Location Type")));
    marked(g.Choice(QString(), "dlcbLocationType", "LocationType", 0));
    g.NextRow();
    marked(g.Label(QStringLiteral("Location Status")));
    marked(g.Choice(QString(), "dlcbLocationStatus", "LocationStatus", 24));
    marked(g.Label(QStringLiteral("Lighting Condition")));
    marked(g.Choice(QString(), "dlcbLightingCond", "LightingCond", 103));
    g.NextRow();
    marked(g.Label(QStringLiteral("# Premises Burglarized")));
    marked(g.Bind(new ui::DBEdit(body), "edtOC_NOPRIM", "OC_NOPRIM"));
    lblCircumstances = g.Label(QStringLiteral("Circumstances"), "lblCircumstances");
    dlcbCircumstances = g.Choice(QString(), "dlcbCircumstances", "Circumstances", 0);
    g.NextRow();
    marked(g.Check(QStringLiteral("Weapons"), "chkWEAPON", "WEAPON"));
    for (const char* field : {"WEAPON_01", "WEAPON_02", "WEAPON_03", "WEAPON_04"})
        marked(g.Check(QString::fromLatin1(field), (QByteArray("chk") + field).constData(), field));
    g.NextRow();
    marked(g.Check(QStringLiteral("Forced Entry"), "chkFORCED_ENTRY", "FORCED_ENTRY"));
    for (const char* field : {"ENTRYM_01", "ENTRYM_02", "ENTRYM_03"})
        marked(g.Check(QString::fromLatin1(field), (QByteArray("chk") + field).constData(), field));
    g.NextRow();
    g.Label(QStringLiteral("Firearm Type"));
    g.Choice(QString(), "dlcbFirearmType", "FirearmType", 105);
    g.Edit(QStringLiteral("Location Description"), "edtLocationDescr", "LocationDescr");
    g.NextRow();
    g.Check(QStringLiteral("01 Crime Scene"), "chkCRIMESCENE", "CRIMESCENE");
    g.NextRow();
    for (const char* field : {"ID_EXP1", "ID_EXP2", "ID_EXP3", "ID_EXP4"})
        g.Edit(QStringLiteral("Explanation"), (QByteArray("edt") + field).constData(), field);
    FSections[static_cast<std::size_t>(TReportSection::ModusOperandi)]->focus = category;
    return body;
}

QWidget* TfrmOffenseReport::CreateForwardTo() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pnlForwardTo"));
    TdtmOffense& m = *dtmOffense;
    FieldGrid g(body, m.dtsOFFENSE);

    g.Label(QStringLiteral("Reporting Officer"));
    g.Bind(new ui::DBEdit(body), "edtOFFREPNO", "OFFREPNO")->setReadOnly(true);
    g.Bind(new ui::DBEdit(body), "edtOFFREPNAME", "OFFREPNAME")->setReadOnly(true);
    g.Bind(new ui::DBEdit(body), "edtOFFREPUNIT", "OFFREPUNIT")->setReadOnly(true);
    auto* reportingOfficer = new QPushButton(QStringLiteral("..."), body);
    reportingOfficer->setObjectName(QStringLiteral("btnSelectReportingOfficer"));
    reportingOfficer->setToolTip(QStringLiteral("Select Reporting Officer"));
    reportingOfficer->setEnabled(false);
    g.Place(reportingOfficer);
    g.NextRow();
    g.Label(QStringLiteral("*Forward for Approval/Follow up To:"));
    DBLkupCboBxForward = g.Bind(new ui::DBLookupCombo(body), "DBLkupCboBxForward", "FORWARD");
    DBLkupCboBxForward->SetKeyField(QStringLiteral("ORG_UNIT"));
    DBLkupCboBxForward->SetListField(QStringLiteral("ORG_UNIT"));
    g.NextRow();

    lblApprovedBy = g.Label(QStringLiteral("UNAPPROVED"), "lblApprovedBy");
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
    g.Edit(QStringLiteral("# Clear"), "edtNUMOFCLEARANCES", "NUMOFCLEARANCES");
    g.Date(QStringLiteral("Date Cleared:"), "edtCLEARDATE", "CLEARDATE");
    g.Label(QStringLiteral("Age Classification"));
    auto* ages = g.Bind(new ui::DBComboBox(body), "cbCLEAR_AJ", "CLEAR_AJ");
    ages->AddItem(QStringLiteral("Adult"), QStringLiteral("A"));
    ages->AddItem(QStringLiteral("Juvenile"), QStringLiteral("J"));
    ages->AddItem(QStringLiteral("N/A"), QString());
    g.NextRow();
    lblArrestNo = g.Label(QStringLiteral("Warrant/Arrest Number"), "lblArrestNo");
    DBLkupCmbBxArrestNo = g.Lookup(QString(), "DBLkupCmbBxArrestNo", "ArrestNo", &m.tblArrest,
                                   "ARRESTNO", "ARRESTNO");
    FSections[static_cast<std::size_t>(TReportSection::ForwardTo)]->focus = dlcbOffenseStatus;
    return body;
}

// A field that UCR reporting reads is written in navy.
QWidget* TfrmOffenseReport::MarkUcrField(QWidget* AControl) {
    QPalette palette = AControl->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    AControl->setPalette(palette);
    UcrMarked << AControl;
    return AControl;
}

// Forward To opens with the reporting officer, the unit and the clearance to
// fill; the approvals' own fields stay for the status steps.
void TfrmOffenseReport::EnableForwardToControls() {
    const QWidget* body = Panel(TReportSection::ForwardTo);
    for (const char* name :
         {"lblSUPDATE", "lblSUPTIME", "chkL_SCONCUR", "chkL_SPTLFU", "chkL_SINVFU", "chkL_ICONCUR",
          "chkL_IPTLFU", "chkL_IINVFU", "edtCSSNAME", "lblCSSDATE", "lblCSSTIME", "edtINVASSNO",
          "edtINVASSNAME"})
        if (auto* control = body->findChild<QWidget*>(QString::fromLatin1(name)))
            control->setEnabled(false);
}

void TfrmOffenseReport::UpdateCrimeSceneExplanations() {
    const auto* scene = Panel(TReportSection::ModusOperandi)
                            ->findChild<ui::DBCheckBox*>(QStringLiteral("chkCRIMESCENE"));
    for (const char* name : {"edtID_EXP1", "edtID_EXP2", "edtID_EXP3", "edtID_EXP4"})
        if (auto* edit = Panel(TReportSection::ModusOperandi)
                             ->findChild<QWidget*>(QString::fromLatin1(name)))
            edit->setEnabled(!scene->isChecked());
}

void TfrmOffenseReport::DBLkpCmbBxOFFDESCCloseUp() {
    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    const QString code = DBLkpCmbBxOFFDESC->LookupValue().toString().trimmed();
    if (code.isEmpty() || !report.Active() || report.IsEmpty() ||
        code == report.FieldByName(QStringLiteral("DISP01")).AsString().trimmed())
        return;
    if (report.State() != db::DataSetState::Edit && report.State() != db::DataSetState::Insert)
        report.Edit();
    const QString description =
        dtmOffense->tblDISPCOD1.Lookup(QStringLiteral("CODE"), code, QStringLiteral("DESCRIPT"))
            .toString();
    report.FieldByName(QStringLiteral("OFFDESC")).SetAsString(code + u' ' + description);
    report.FieldByName(QStringLiteral("DISP01")).SetAsString(code);
}
