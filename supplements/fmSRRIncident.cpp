// The subject-resistance editor's Incident page: dates, place and its
// validation, reasons, the reporting officer, the forward-to unit and the
// resistant subject with the subject's injuries.
#include "common/CommonInterfaces.h"
#include "foundation/dmMastCfg.h"
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTvUtils.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "supplements/dmSRR.h"
#include "supplements/fmSRR.h"
#include "supplements/utSRRRows.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Gives a reference into the query's current row, not a copy, so setting it changes the report.
// The writers on this page call EditReport first.
db::Field& ReportField(const char* AName) {
    return dtmSRR->qrySRR.FieldByName(QLatin1String(AName));
}

void EditReport() {
    srr::EditRow(dtmSRR->qrySRR);
}

// Blanks after the text up to the width, cut at it.
QString Fixed(const QString& AText, int AWidth) {
    return AText.leftJustified(AWidth, u' ', true);
}

// In a TDateTime the whole part is the day and the fraction the time, so only the fraction matters
// here.
QTime TimeOfDay(TDateTime AValue) {
    return DateTimeToQDateTime(AValue).time();
}

// The field's day with the time of day; a field without a day takes today.
TDateTime OnFieldDay(const db::Field& AField, const QTime& ATime) {
    // A value of 0 counts as no day, just like null. trunc drops the time already stored: 45000.75
    // becomes 45000.
    const TDateTime day = AField.IsNull() || AField.AsDateTime() == 0
                              ? std::trunc(Now())
                              : std::trunc(AField.AsDateTime());
    // The time is added as a fraction of the day's 86400000 milliseconds: 06:00 is 21600000, or
    // 0.25, so day 45000 gives 45000.25.
    return day + ATime.msecsSinceStartOfDay() / 86400000.0;
}

QLabel* Caption(const char* AText, QWidget* AParent) {
    return new QLabel(QLatin1String(AText), AParent);
}

}  // namespace

// Binds a combo that stores a code's UniqueKey and shows its Description. The handlers keep a
// reference to ACodes, so the query has to outlive the combo. They filter that query itself, so
// other readers of ACodes see fewer rows as long as the filter is on.
ui::DBLookupCombo* TfrmSRR::CodeLookup(QWidget* AParent, const char* AName, ui::DataSource& ASource,
                                       const char* AField, db::Query& ACodes) {
    auto* combo = ui::BoundControls(ASource).Lookup(AParent, AName, AField, &ACodes, "UniqueKey",
                                                    "Description");
    // Only included codes are offered; a stored retired one still shows.
    connect(combo, &ui::DBLookupCombo::Enter, this, [&ACodes] {
        ACodes.SetFilter(QStringLiteral("Include = True"));
        ACodes.SetFiltered(true);
    });
    // dlcbControlType gets no Exit handler here, so this method does not lift the filter that its
    // Enter sets.
    if (QLatin1String(AName) != QLatin1String("dlcbControlType"))
        connect(combo, &ui::DBLookupCombo::Exit, this, [&ACodes] { ACodes.SetFiltered(false); });
    connect(combo, &ui::DBLookupCombo::KeyUp, this,
            [combo](int key, Qt::KeyboardModifiers modifiers) {
                // Combinations with Ctrl or Alt are left alone, so a shortcut that uses one of
                // these keys does not wipe the code.
                if ((key != Qt::Key_Backspace && key != Qt::Key_Period) ||
                    (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
                    return;
                // The row has to be in edit state before the field may change; if the source
                // refuses, the stored code stays. The cleared field is not posted here.
                if (!combo->Field() || !combo->DataSource()->Edit()) return;
                combo->Field()->Clear();
            });
    return combo;
}

// Only builds and binds the controls; ConnectIncidentPage adds their behaviour. dtsSRR, tsIncident
// and btnExpungeSealSubject have to exist already, because they are used here unchecked. In the
// page's grid the dates lie above the place, the approval and officer boxes stand in column 2
// beside both, and the subject and the injuries share row 2.
void TfrmSRR::CreateIncidentPage() {
    TdtmSRR& m = *dtmSRR;
    const ui::BoundControls bound(*dtsSRR);
    // readOnly is for values the user sees but does not type over, such as the offense number and
    // the subject's details.
    const auto edit = [&bound](QWidget* parent, const char* name, const char* field,
                               bool readOnly = false) {
        ui::DBEdit* e = bound.Edit(parent, name, field, false);
        e->setReadOnly(readOnly);
        return e;
    };
    const auto check = [this](QWidget* parent, const char* name, const char* field,
                              const char* caption) {
        auto* box = new ui::DBCheckBox(QLatin1String(caption), parent);
        box->setObjectName(QLatin1String(name));
        box->SetDataSource(dtsSRR);
        box->SetDataField(QLatin1String(field));
        return box;
    };
    auto* page = new QGridLayout(tsIncident);

    // Dates and the offense.
    pnlDates = new QWidget(tsIncident);
    pnlDates->setObjectName(QStringLiteral("pnlDates"));
    auto* dates = new QGridLayout(pnlDates);
    // The two controls come in as references to member pointers, because they are created here.
    // Only the date control is bound to the field. QTimeEdit knows no data source, so
    // ConnectIncidentPage copies the time from the row and writes it back.
    const auto datePair = [&](ui::DBDateTimeEdit*& date, const char* dateName, QTimeEdit*& time,
                              const char* timeName, const char* field) {
        date = new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, pnlDates);
        date->setObjectName(QLatin1String(dateName));
        date->SetDisplayFormat(QStringLiteral("mm/dd/yy"));
        date->SetDataSource(dtsSRR);
        date->SetDataField(QLatin1String(field));
        time = new QTimeEdit(pnlDates);
        time->setObjectName(QLatin1String(timeName));
        time->setDisplayFormat(QStringLiteral("HH:mm"));
    };
    datePair(dtpReportDate, "dtpReportDate", tmeReportTime, "tmeReportTime", "ReportDateTime");
    datePair(dtpIncidentDate, "dtpIncidentDate", tmeIncidentTime, "tmeIncidentTime",
             "IncidentDateTime");
    edtOffenseNo = edit(pnlDates, "edtOffenseNo", "OffenseNo", true);
    edtOffenseNo->setMinimumWidth(edtOffenseNo->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    edtOffenseDesc = edit(pnlDates, "edtOffenseDesc", "OffenseDesc", true);
    dates->addWidget(Caption("Offense  #", pnlDates), 0, 0);
    dates->addWidget(edtOffenseNo, 0, 1);
    dates->addWidget(Caption("Offense Description", pnlDates), 0, 2);
    dates->addWidget(edtOffenseDesc, 0, 3, 1, 3);
    dates->addWidget(Caption("Report Date/Time", pnlDates), 1, 0);
    dates->addWidget(dtpReportDate, 1, 1);
    dates->addWidget(tmeReportTime, 1, 2);
    dates->addWidget(Caption("Occurred Date/Time", pnlDates), 1, 3);
    dates->addWidget(dtpIncidentDate, 1, 4);
    dates->addWidget(tmeIncidentTime, 1, 5);
    page->addWidget(pnlDates, 0, 0, 1, 2);

    // The incident and its place.
    pnlIncident = new QWidget(tsIncident);
    pnlIncident->setObjectName(QStringLiteral("pnlIncident"));
    auto* incident = new QGridLayout(pnlIncident);
    dlcbLocationType = CodeLookup(pnlIncident, "dlcbLocationType", *dtsSRR, "LocationType",
                                  m.qryLocationType);
    dlcbResistanceOccurred = CodeLookup(pnlIncident, "dlcbResistanceOccurred", *dtsSRR,
                                        "ResistanceOccurred", m.qryResistanceLocation);
    dlcbReasonForForce = CodeLookup(pnlIncident, "dlcbReasonForForce", *dtsSRR, "ReasonForForce",
                                    m.qryActionReason);
    edtStreetNum = edit(pnlIncident, "edtStreetNum", "StreetNum");
    edtStreetDir = edit(pnlIncident, "edtStreetDir", "StreetDir");
    edtStreet = edit(pnlIncident, "edtStreet", "Street");
    edtAptLot = edit(pnlIncident, "edtAptLot", "AptLot");
    edtCity = edit(pnlIncident, "edtCity", "City");
    edtZip = edit(pnlIncident, "edtZip", "Zip");
    // Starts without choices; ConnectIncidentPage adds them from the state table.
    cboState = bound.Combo(pnlIncident, "cboState", "State");
    edtGEOArea = edit(pnlIncident, "edtGEOArea", "GEOArea");
    edtGEOSub1 = edit(pnlIncident, "edtGEOSub1", "GEOSub1");
    edtGEOSub2 = edit(pnlIncident, "edtGEOSub2", "GEOSub2");
    edtGEOSub3 = edit(pnlIncident, "edtGEOSub3", "GEOSub3");
    edtLatitude = edit(pnlIncident, "edtLatitude", "Latitude");
    edtLongitude = edit(pnlIncident, "edtLongitude", "Longitude");
    chkPhotosTaken = check(pnlIncident, "chkPhotosTaken", "PhotosTaken", "Photographs Taken");
    // The GEO captions are members and get no text here, unlike the fixed captions made by
    // Caption.
    const auto label = [this](QLabel*& l, const char* name) {
        l = new QLabel(pnlIncident);
        l->setObjectName(QLatin1String(name));
    };
    label(lblGEOArea, "lblGEOArea");
    label(lblGEOSub1, "lblGEOSub1");
    label(lblGEOSub2, "lblGEOSub2");
    label(lblGEOSub3, "lblGEOSub3");
    // One running row serves the whole grid. The three lookups take rows 0 to 2 and span columns 1
    // to 7, which leaves row at 3 for the address.
    int row = 0;
    for (const auto& [caption, control] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Location Type", dlcbLocationType},
             {"Resistance Occurred", dlcbResistanceOccurred},
             {"Reason for Force", dlcbReasonForForce}}) {
        incident->addWidget(Caption(caption, pnlIncident), row, 0);
        incident->addWidget(control, row++, 1, 1, 7);
    }
    // column runs on through both address loops: captions in row 3 and controls in row 4, the
    // street parts in columns 0 to 3, City, State and Zip in columns 4 to 6.
    int column = 0;
    for (const auto& [caption, control] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"No.", edtStreetNum}, {"Dir", edtStreetDir}, {"Street", edtStreet},
             {"Apt/Lot", edtAptLot}}) {
        incident->addWidget(Caption(caption, pnlIncident), row, column);
        incident->addWidget(control, row + 1, column++);
    }
    for (const auto& [caption, control] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"City", edtCity}, {"State", cboState}, {"Zip", edtZip}}) {
        incident->addWidget(Caption(caption, pnlIncident), row, column);
        incident->addWidget(control, row + 1, column++);
    }
    // From 3 to 5, past the address's caption and control rows. The GEO fields take columns 0 to
    // 3, latitude 4 and longitude 5. The check box carries its own caption, so it needs only
    // column 6 of the control row.
    row += 2;
    column = 0;
    for (const auto& [l, control] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {lblGEOArea, edtGEOArea}, {lblGEOSub1, edtGEOSub1}, {lblGEOSub2, edtGEOSub2},
             {lblGEOSub3, edtGEOSub3}}) {
        incident->addWidget(l, row, column);
        incident->addWidget(control, row + 1, column++);
    }
    incident->addWidget(Caption("Latitude", pnlIncident), row, column);
    incident->addWidget(edtLatitude, row + 1, column++);
    incident->addWidget(Caption("Longitude", pnlIncident), row, column);
    incident->addWidget(edtLongitude, row + 1, column++);
    incident->addWidget(chkPhotosTaken, row + 1, column);
    page->addWidget(pnlIncident, 1, 0);

    // Forward-to, approval and the reporting officer.
    auto* right = new QVBoxLayout;
    gbForwardTo = new QGroupBox(QStringLiteral("*Forward for Approval/Follow up To"), tsIncident);
    gbForwardTo->setObjectName(QStringLiteral("gbForwardTo"));
    cboForwardForApprovalUnit = bound.Combo(gbForwardTo, "cboForwardForApprovalUnit",
                                            "ForwardForApprovalUnit");
    auto* forward = new QGridLayout(gbForwardTo);
    forward->addWidget(cboForwardForApprovalUnit, 0, 0, 1, 2);
    edtApprovalName = edit(gbForwardTo, "edtApprovalName", "ApprovalName", true);
    edtApprovalDateTime = edit(gbForwardTo, "edtApprovalDateTime", "ApprovalDateTime", true);
    forward->addWidget(Caption("Approved By", gbForwardTo), 1, 0);
    forward->addWidget(edtApprovalName, 1, 1);
    forward->addWidget(edtApprovalDateTime, 2, 1);
    right->addWidget(gbForwardTo);
    gbReportingOfficer = new QGroupBox(QStringLiteral("Reporting Officer"), tsIncident);
    gbReportingOfficer->setObjectName(QStringLiteral("gbReportingOfficer"));
    auto* officer = new QGridLayout(gbReportingOfficer);
    // These three are read-only but still take keys: ConnectIncidentPage turns a printable
    // character typed in one of them into an officer search, and SetSRRReportingOfficer then fills
    // them together.
    edtRptOfficerCallNo = edit(gbReportingOfficer, "edtRptOfficerCallNo", "RptOfficerCallNo", true);
    edtRptOfficerName = edit(gbReportingOfficer, "edtRptOfficerName", "RptOfficerName", true);
    edtRptOfficerUnit = edit(gbReportingOfficer, "edtRptOfficerUnit", "RptOfficerUnit", true);
    btnRptOfficer = new QPushButton(QStringLiteral("..."), gbReportingOfficer);
    btnRptOfficer->setObjectName(QStringLiteral("btnRptOfficer"));
    btnRptOfficer->setToolTip(QStringLiteral("Select Reporting Officer"));
    // Enter in a field is no click on the lookup.
    btnRptOfficer->setAutoDefault(false);
    officer->addWidget(Caption("Call Number", gbReportingOfficer), 0, 0);
    officer->addWidget(edtRptOfficerCallNo, 0, 1);
    officer->addWidget(btnRptOfficer, 0, 2);
    officer->addWidget(Caption("Reporting Officer Name", gbReportingOfficer), 1, 0);
    officer->addWidget(edtRptOfficerName, 1, 1, 1, 2);
    officer->addWidget(Caption("Reporting Officer Unit", gbReportingOfficer), 2, 0);
    officer->addWidget(edtRptOfficerUnit, 2, 1, 1, 2);
    right->addWidget(gbReportingOfficer);
    right->addStretch();
    page->addLayout(right, 0, 2, 2, 1);

    // The subject.
    gbSubject = new QGroupBox(QStringLiteral("Resistant Subject"), tsIncident);
    gbSubject->setObjectName(QStringLiteral("gbSubject"));
    auto* subject = new QGridLayout(gbSubject);
    // Each entry holds the address of a member pointer, so that the loop below can create the
    // control and store it in the form. The controls are read-only, because the subject is changed
    // as a whole through SetResistantSubject.
    const std::initializer_list<std::tuple<ui::DBEdit**, const char*, const char*, const char*>>
        fields = {
            {&edtSubjectLName, "edtSubjectLName", "SubjectLName", "Last Name"},
            {&edtSubjectFName, "edtSubjectFName", "SubjectFName", "First Name"},
            {&edtSubjectMName, "edtSubjectMName", "SubjectMName", "Middle Name"},
            {&edtSubjectTitle, "edtSubjectTitle", "SubjectTitle", "Title"},
            {&edtSubjectMNINo, "edtSubjectMNINo", "SubjectMNINo", "MNI Number"},
            {&edtSubjectDOB, "edtSubjectDOB", "SubjectDOB", "DOB"},
            {&edtSubjectAge, "edtSubjectAge", "SubjectAge", "Age"},
            {&edtSubjectRace, "edtSubjectRace", "SubjectRace", "Race"},
            {&edtSubjectEthnicityDesc, "edtSubjectEthnicityDesc", "SubjectEthnicityDesc",
             "Ethnicity"},
            {&edtSubjectSex, "edtSubjectSex", "SubjectSex", "Sex"},
            {&edtSubjectHeight, "edtSubjectHeight", "SubjectHeight", "Height"},
            {&edtSubjectWeight, "edtSubjectWeight", "SubjectWeight", "Weight"},
            {&edtSubjectHair, "edtSubjectHair", "SubjectHair", "Hair"},
            {&edtSubjectEyes, "edtSubjectEyes", "SubjectEyes", "Eyes"},
            {&edtSubjectSSN, "edtSubjectSSN", "SubjectSSN", "SSN"},
            {&edtSubjectBirthplace, "edtSubjectBirthplace", "SubjectBirthplace", "Birthplace"},
            {&edtSubjectNation, "edtSubjectNation", "SubjectNation", "Nation"},
        };
    // Four fields make a line, and each line takes two grid rows, the caption above the control.
    // Index 5 gives 5 / 4 = 1, so its caption is in row 2, its control in row 3, both in column 1.
    int index = 0;
    for (const auto& [control, name, field, caption] : fields) {
        *control = edit(gbSubject, name, field, true);
        subject->addWidget(Caption(caption, gbSubject), (index / 4) * 2, index % 4);
        subject->addWidget(*control, (index / 4) * 2 + 1, index % 4);
        ++index;
    }
    // The first grid row below the fields, with a partly filled line counted as a whole one: 17
    // fields give (17 + 3) / 4 = 5 lines, so row 10. A field added to the table moves the controls
    // below it down by itself.
    const int after = ((index + 3) / 4) * 2;
    dlcbExtentOfInjury = CodeLookup(gbSubject, "dlcbExtentOfInjury", *dtsSRR, "ExtentOfInjury",
                                    m.qryInjuryType);
    chkMedicalTreatment =
        check(gbSubject, "chkMedicalTreatment", "MedicalTreatment", "Medical Treatment Required");
    chkUnderInfluenceAlcohol =
        check(gbSubject, "chkUnderInfluenceAlcohol", "UnderInfluenceAlcohol", "Alcohol");
    chkUnderInfluenceDrugs =
        check(gbSubject, "chkUnderInfluenceDrugs", "UnderInfluenceDrugs", "Drugs");
    subject->addWidget(Caption("Extent of Injury", gbSubject), after, 0);
    subject->addWidget(dlcbExtentOfInjury, after, 1, 1, 2);
    subject->addWidget(chkMedicalTreatment, after, 3);
    subject->addWidget(Caption("Under the Influence", gbSubject), after + 1, 0);
    subject->addWidget(chkUnderInfluenceAlcohol, after + 1, 1);
    subject->addWidget(chkUnderInfluenceDrugs, after + 1, 2);
    page->addWidget(gbSubject, 2, 0, 1, 2);

    auto* injuries = new QVBoxLayout;
    injuries->addWidget(Caption("Location of Injuries", tsIncident));
    // Created empty; the codes are put in by FillCodeList. SetResistantSubject tests Count before
    // it touches the list for this reason.
    clbSubjectInjuryLocations = new ui::CheckListBox(tsIncident);
    clbSubjectInjuryLocations->setObjectName(QStringLiteral("clbSubjectInjuryLocations"));
    clbSubjectInjuryLocations->SetColumns(2);
    injuries->addWidget(clbSubjectInjuryLocations, 1);
    actChangeSubject = AddNamedAction("actChangeSubject", QStringLiteral("&Change Subject"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(srr::ActionButton(tsIncident, "btnChangeSubject", actChangeSubject));
    buttons->addWidget(btnExpungeSealSubject);
    buttons->addStretch();
    injuries->addLayout(buttons);
    page->addLayout(injuries, 2, 2);
}

// Runs after the pages are built, the Narratives page included, because it also fills
// cboNarrativeForward. The handlers that write do so inside Act, so that a failure ends in an
// error box instead of an exception leaving an event handler.
void TfrmSRR::ConnectIncidentPage() {
    TdtmSRR& m = *dtmSRR;
    // The time pickers and the header follow the row.
    connect(dtsSRR, &ui::DataSource::DataChanged, this, [this](db::DataChange) {
        const db::Query& report = dtmSRR->qrySRR;
        // Without a row there is no value to read, so the pickers go to midnight and the header
        // becomes empty.
        const bool row = report.Active() && !report.IsEmpty();
        const auto show = [&](QTimeEdit* time, const char* field) {
            // The picker is following the row here, so its change signals are held back and do not
            // pass for input by the user.
            const QSignalBlocker quiet(time);
            time->setTime(row ? TimeOfDay(ReportField(field).AsDateTime()) : QTime(0, 0));
        };
        show(tmeReportTime, "ReportDateTime");
        show(tmeIncidentTime, "IncidentDateTime");
        lblSubjectName->setText(row ? ReportField("SubjectFullName").AsString() : QString());
    });
    // Writes a picker's time back when it loses the focus, not at each step of typing. The handler
    // keeps field as a bare pointer, so callers have to pass a string literal.
    const auto leaveTime = [this](QTimeEdit* time, const char* field) {
        OnControlEvent(time, QEvent::FocusOut, [this, time, field](QEvent*) {
            Act([&] {
                if (AccessLevelViewOnly) return;
                TdtmSRR& srr = *dtmSRR;
                if (srr.qrySRR.IsEmpty()) return;
                // Read before EditReport, because a DataChanged raised from then on sets the
                // picker back to the stored time and the user's choice would be gone.
                const QTime chosen = time->time();
                EditReport();
                db::Field& value = ReportField(field);
                value.SetAsDateTime(OnFieldDay(value, chosen));
                srr.PostPending(srr.qrySRR);
            });
            // False lets the picker handle the loss of focus in its own way too.
            return false;
        });
    };
    leaveTime(tmeReportTime, "ReportDateTime");
    leaveTime(tmeIncidentTime, "IncidentDateTime");
    const auto starKey = [this](ui::DBDateTimeEdit* date, const char* field) {
        OnControlEvent(date, QEvent::KeyPress, [this, field](QEvent* event) {
            if (static_cast<QKeyEvent*>(event)->text() != QLatin1String("*")) return false;
            Act([&] { SetDateToNow(QLatin1String(field)); });
            // The star is a command, not input, so it is kept from the date control.
            return true;
        });
    };
    starKey(dtpReportDate, "ReportDateTime");
    starKey(dtpIncidentDate, "IncidentDateTime");
    OnControlEvent(tmeReportTime, QEvent::KeyPress, [this](QEvent* event) {
        if (static_cast<QKeyEvent*>(event)->text() != QLatin1String(":")) return false;
        Act([this] { SetTimeToNow(QStringLiteral("ReportDateTime"), *tmeReportTime); });
        return true;
    });
    OnControlEvent(tmeIncidentTime, QEvent::KeyPress, [this](QEvent* event) {
        if (static_cast<QKeyEvent*>(event)->text() != QLatin1String(":")) return false;
        Act([this] { SetTimeToNow(QStringLiteral("IncidentDateTime"), *tmeIncidentTime); });
        return false;
    });
    OnControlEvent(edtStreet, QEvent::KeyPress, [this](QEvent* event) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Without geo validation Enter keeps its usual meaning. With it the key is consumed
        // whether or not the address is accepted.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !UseGeoValidation) return false;
        Act([this] { edtStreetEnter(); });
        return true;
    });
    const auto officerKeys = [this](ui::DBEdit* edit, TTvSearchField field) {
        OnControlEvent(edit, QEvent::KeyPress, [this, field](QEvent* event) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Arrows bring no text, and Tab and Ctrl combinations no printable one, so they pass
            // through and the user can still leave the field or copy from it. A printable
            // character is handed on to the search.
            if (text.isEmpty() || !text[0].isPrint()) return false;
            Act([&] { LookUpReportingOfficer(text[0], static_cast<int>(field)); });
            return true;
        });
    };
    officerKeys(edtRptOfficerName, TTvSearchField::sfName);
    officerKeys(edtRptOfficerCallNo, TTvSearchField::sfCallNo);
    officerKeys(edtRptOfficerUnit, TTvSearchField::sfUnit);
    connect(btnRptOfficer, &QPushButton::clicked, this, [this] {
        // A null QChar, because the button opens the search by name without a typed character.
        Act([this] { LookUpReportingOfficer(QChar(), static_cast<int>(TTvSearchField::sfName)); });
    });
    connect(actChangeSubject, &QAction::triggered, this,
            [this] { Act([this] { actChangeSubjectExecute(); }); });
    // Saved once on leaving the list, not at each tick; SaveCodes then finds the differences from
    // the stored rows.
    connect(clbSubjectInjuryLocations, &ui::CheckListBox::Exited, this,
            [this] { Act([this] { SaveSubjectInjuryLocations(); }); });
    // The choices of the drop-down lists, as the master configuration holds them.
    TdtmMastCfg& cfg = *dtmMastCfg;
    // Opened only if still closed, and left open afterwards. The loops below move the cursors of
    // these shared tables to the end.
    for (TTvMSTable* table : {&cfg.tblCFGUNIT, &cfg.tblCFGSTATE})
        if (!table->Active()) table->Open();
    // The empty first choice lets the user take the unit back. The narratives' combo gets no such
    // entry here.
    cboForwardForApprovalUnit->AddItem(QString());
    for (cfg.tblCFGUNIT.First(); !cfg.tblCFGUNIT.Eof(); cfg.tblCFGUNIT.Next()) {
        const QString unit = cfg.tblCFGUNIT.FieldByName(QStringLiteral("ORG_UNIT")).AsString();
        cboForwardForApprovalUnit->AddItem(unit, unit);
        cboNarrativeForward->AddItem(unit, unit);
    }
    for (cfg.tblCFGSTATE.First(); !cfg.tblCFGSTATE.Eof(); cfg.tblCFGSTATE.Next()) {
        // Upper case whatever the table holds, for both arguments of AddItem.
        const QString state =
            cfg.tblCFGSTATE.FieldByName(QStringLiteral("CODE")).AsString().toUpper();
        cboState->AddItem(state, state);
    }
    Q_UNUSED(m);
}

// ---------------------------------------------------------------------------

void TfrmSRR::SetDateToNow(const QString& AField) {
    TdtmSRR& m = *dtmSRR;
    // An empty query has no row to edit. Past this guard the day and the clock time are both
    // replaced, while SetTimeToNow keeps the field's day.
    if (AccessLevelViewOnly || m.qrySRR.IsEmpty()) return;
    EditReport();
    m.qrySRR.FieldByName(AField).SetAsDateTime(Now());
    m.PostPending(m.qrySRR);
}

// Keeps the day and replaces the time: a field of 45000.25, which is 06:00, becomes 45000.75 when
// the key is pressed at 18:00, even if today is a later day. Only a field without a day moves to
// today.
void TfrmSRR::SetTimeToNow(const QString& AField, QTimeEdit& ATime) {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || m.qrySRR.IsEmpty()) return;
    EditReport();
    db::Field& field = m.qrySRR.FieldByName(AField);
    field.SetAsDateTime(OnFieldDay(field, TimeOfDay(Now())));
    m.PostPending(m.qrySRR);
    // The picker is not bound to the field, so it is set by hand from the value just stored,
    // without signalling a change.
    const QSignalBlocker quiet(&ATime);
    ATime.setTime(TimeOfDay(field.AsDateTime()));
}

// Passes the typed address to GeoValidateAddress and writes the answer into the row. The values
// structure goes both ways: it is filled from the controls, and the same members are read back
// after the call.
void TfrmSRR::edtStreetEnter() {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || m.qrySRR.IsEmpty()) return;
    // What was typed goes into the row first, so that it is not typed back over the answer.
    for (ui::DBEdit* e : {edtStreetNum, edtStreetDir, edtStreet, edtAptLot, edtCity, edtGEOArea,
                          edtGEOSub1, edtGEOSub2, edtGEOSub3})
        e->UpdateRecord();
    const QString fourBlanks(4, u' '), oneBlank(1, u' ');
    TGeoAddressValues values;
    // From here on the texts are brought to fixed widths. A street of "Elm" is followed by 27
    // blanks to make 30 characters, and a city longer than 18 is cut.
    values.StreetNumber = PadStreetNumber(edtStreetNum->text().trimmed());
    values.StreetDirection = Fixed(edtStreetDir->text(), 2);
    values.Street = Fixed(edtStreet->text(), 30);
    // Cross streets have no field on this page, and neither have the place name and the fire and
    // EMS areas below, so they go in as blanks.
    values.CrossStreets = QString(30, u' ');
    values.Apartment = Fixed(edtAptLot->text(), 5);
    values.City = Fixed(edtCity->text(), 18);
    values.State = Fixed(cboState->currentText(), 2);
    values.Zip = Fixed(edtZip->text(), 5);
    values.PlaceName = QString(55, u' ');
    values.PrimaryArea = Fixed(edtGEOArea->text(), 4);
    // GEOSub1 to GEOSub3 travel as positions 0 to 2 and are read back from the same positions, so
    // both places have to keep this order.
    values.LawSubAreas = {Fixed(edtGEOSub1->text(), 4), Fixed(edtGEOSub2->text(), 4),
                          Fixed(edtGEOSub3->text(), 4)};
    values.FireSubAreas = {fourBlanks, fourBlanks, fourBlanks};
    values.EmsSubAreas = {fourBlanks, fourBlanks, fourBlanks};
    values.Directions = {oneBlank, oneBlank, oneBlank, oneBlank, oneBlank};
    // Coordinates go in blank, so what the user typed for them is not passed on. The answer's MapY
    // is stored as latitude and its MapX as longitude.
    values.MapY = oneBlank;
    values.MapX = oneBlank;
    // On false nothing from values reaches the row, which keeps what was typed.
    if (!GeoValidateAddress(values)) return;
    EditReport();
    ReportField("StreetNum").SetAsString(PadStreetNumber(values.StreetNumber));
    // The four area codes are trimmed and padded on the left to a width of 4; the other texts are
    // taken as they come back.
    const std::pair<const char*, QString> texts[] = {
        {"StreetDir", values.StreetDirection}, {"Street", values.Street},
        {"AptLot", values.Apartment},          {"City", values.City},
        {"State", values.State},               {"Zip", values.Zip},
        {"GEOArea", PadLeftToWidth(values.PrimaryArea.trimmed(), 4)},
        {"GEOSub1", PadLeftToWidth(values.LawSubAreas[0].trimmed(), 4)},
        {"GEOSub2", PadLeftToWidth(values.LawSubAreas[1].trimmed(), 4)},
        {"GEOSub3", PadLeftToWidth(values.LawSubAreas[2].trimmed(), 4)}};
    // A text of blanks only is stored as an empty one, so an unused area does not look filled.
    // Other texts keep their padding.
    for (const auto& [field, value] : texts)
        ReportField(field).SetAsString(value.trimmed().isEmpty() ? value.trimmed() : value);
    for (const auto& [field, value] : {std::pair{"Latitude", values.MapY},
                                       std::pair{"Longitude", values.MapX}}) {
        // When nothing is left after ClearIfZero, the field becomes null, not an empty text. A
        // coordinate typed before the validation is lost in that case.
        const QString kept = ClearIfZero(value.trimmed());
        if (kept.isEmpty())
            ReportField(field).Clear();
        else
            ReportField(field).SetAsString(kept);
    }
    m.PostPending(m.qrySRR);
    // Enter was consumed by the street field, so the focus is moved on from here.
    edtAptLot->setFocus();
}

// AKey is the character that opened the search, or null from the button. ASearchField is a
// TTvSearchField carried as an int and is cast back for the call.
void TfrmSRR::LookUpReportingOfficer(QChar AKey, int ASearchField) {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || m.qrySRR.IsEmpty()) return;
    // perNo goes in as the present officer's number and is read again after the call as the chosen
    // one. When the search returns false, the report is left unchanged.
    QString perNo = ReportField("RptOfficerPerNo").AsString();
    QString name, callNo, unit;
    if (!TfrmSearchEmpMast::LookUpEmployee(perNo, name, callNo, unit,
                                           QStringLiteral("Reporting Officer"),
                                           &dtmMastCfg->dbEmpMast, AKey,
                                           static_cast<TTvSearchField>(ASearchField), QString()))
        return;
    SetSRRReportingOfficer(perNo, name, callNo, unit);
}

void TfrmSRR::SetSRRReportingOfficer(const QString& APerNo, const QString& AName,
                                     const QString& ACallNo, const QString& AUnit) {
    TdtmSRR& m = *dtmSRR;
    // The officer's fields, the log entry and the post share one transaction, so that the log and
    // the report do not drift apart when one of them fails.
    m.InTransaction({&m.qrySRR}, [&] {
        EditReport();
        ReportField("RptOfficerCallNo").SetAsString(ACallNo);
        ReportField("RptOfficerName").SetAsString(AName);
        ReportField("RptOfficerUnit").SetAsString(AUnit);
        ReportField("RptOfficerPerNo").SetAsString(APerNo);
        // The forward-to unit follows the new officer, so a unit picked earlier in
        // cboForwardForApprovalUnit is replaced.
        ReportField("ForwardForApprovalUnit").SetAsString(AUnit);
        m.LogReport(etUpdate, QStringLiteral("Reporting Officer set"), QStringLiteral("qrySRR"));
        m.qrySRR.Post();
    });
    // Read again once the transaction is over, so the page shows the row as stored.
    RefreshDataSetKeepPosition(m.qrySRR);
}

void TfrmSRR::actChangeSubjectExecute() {
    if (AccessLevelViewOnly) return;
    QString person;
    // A cancelled picker, or no person to offer, ends here with the present subject and the
    // injuries untouched.
    if (!SelectResistiveSubject(FOffenseReportUniqueFKey, FOffenseNo, person)) return;
    SetResistantSubject(person);
}

// What was recorded about the former subject must not pass to the new one. The injuries, the seal
// marker, the extent of injury and the three flags are therefore reset in the same transaction
// that changes the person.
void TfrmSRR::SetResistantSubject(const QString& PersonUniqueFKey) {
    TdtmSRR& m = *dtmSRR;
    const QString report = m.ReportKey();
    // Edits still pending in the row are posted first, apart from the transaction that changes the
    // subject.
    m.PostPending(m.qrySRR);
    m.InTransaction({&m.qrySRR, &m.qrySubjectInjuries}, [&] {
        // The subject's injury rows carry the report's key in FKPerson, as
        // SaveSubjectInjuryLocations writes them. Officers' injuries carry the officer's key, so
        // they do not match.
        m.dbSRR.ExecSQL(QStringLiteral("DELETE FROM SRR_Injuries WHERE FKPerson = :FKPerson"),
                        {report});
        EditReport();
        ReportField("OffenseReportPersonUniqueFKey").SetAsString(PersonUniqueFKey);
        ReportField("SubjectSealMarker").Clear();
        ReportField("ExtentOfInjury").Clear();
        for (const char* flag : {"MedicalTreatment", "UnderInfluenceAlcohol", "UnderInfluenceDrugs"})
            ReportField(flag).SetAsBoolean(false);
        m.LogReport(etUpdate, QStringLiteral("Resistant Subject changed"),
                    QStringLiteral("qrySRR"));
        m.qrySRR.Post();
    });
    // The person's key alone was set above, so the row is read again to bring in what belongs to
    // the new subject.
    RefreshDataSetKeepPosition(m.qrySRR);
    // The rows were deleted by a direct statement behind the open query, which would go on showing
    // them until it is read again.
    if (m.qrySubjectInjuries.Active()) RefreshDataSetKeepPosition(m.qrySubjectInjuries);
    // A list that was never filled has no ticks to correct. Otherwise CheckCodes clears the former
    // subject's ticks and puts the list back in order.
    if (clbSubjectInjuryLocations->Count() > 0) {
        CheckCodes(*clbSubjectInjuryLocations, m.qrySubjectInjuries,
                   QStringLiteral("InjuryLocation"), true);
        // A retired code that stayed only because the former subject had it is unticked by now, so
        // it leaves the list here.
        RemoveRetiredItems(*clbSubjectInjuryLocations);
    }
}
