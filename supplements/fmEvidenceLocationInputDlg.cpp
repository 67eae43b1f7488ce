/*
 * Asks, in one modal dialog, for an evidence item's storage location, submitting officer, analysis
 * flag and the persons to record with it. The constructor builds the controls, empties the shared
 * person table and opens the location query; SelectLocation then sets the officer and calls
 * SetOffNo, which lists the locked persons, before it shows the dialog. Persons pass through
 * qryOffenseSubjects of the offense data module: a method opens it, and AddPerson copies its
 * current row into vtEvidencePersons. Location, flag and officer go back through SelectLocation's
 * arguments on OK, while the person table changes at once, whichever button closes the dialog.
 */
#include "supplements/fmEvidenceLocationInputDlg.h"

#include "foundation/TvSQLDatabase.h"
#include "foundation/dmMastCfg.h"
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "platform/core/DialogService.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"
#include "supplements/fmPersonSelect.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Limit in characters for the whole line that PersonName builds, birth date included, not for the
// name part alone.
const int NameWidth = 50;

QString Text(const db::DataSet& ADataSet, const char* AFieldName) {
    return ADataSet.FieldByName(QLatin1String(AFieldName)).AsString();
}

}  // namespace

// The data source takes the address of qryEvpLocLookup, so the query must stay declared before it
// in the class. The query is opened last, once the grid and the label that depend on its result
// exist.
TfrmEvidenceLocationInputDlg::TfrmEvidenceLocationInputDlg(
    TTvSQLDatabase& AConnection, qint64 ALocNo, TTvEvidenceLocationFilter ALocationFilter,
    QWidget* owner)
    : TOrvThemeForm(owner), dsEvpLocLookup(this, &qryEvpLocLookup) {
    setObjectName(QStringLiteral("frmEvidenceLocationInputDlg"));
    setWindowTitle(QStringLiteral("Evidence Property Submission"));
    qryEvpLocLookup.setObjectName(QStringLiteral("qryEvpLocLookup"));
    qryEvpLocLookup.SetReadOnly(true);
    qryEvpLocLookup.SetFetchOnDemand(true);
    // Each part only where it holds something; the building must.
    qryEvpLocLookup.SetSQL(QStringLiteral(
        "SELECT LEFT(BUILDING\n"
        "  + CASE WHEN ISNULL(ROOM, '') = '' THEN '' ELSE '/' + ROOM END\n"
        "  + CASE WHEN ISNULL(SUBLOC1, '') = '' THEN '' ELSE '/' + SUBLOC1 END\n"
        "  + CASE WHEN ISNULL(SUBLOC2, '') = '' THEN '' ELSE '/' + SUBLOC2 END\n"
        "  + CASE WHEN ISNULL(SUBLOC3, '') = '' THEN '' ELSE '/' + SUBLOC3 END, 79) AS "
        "Description,\n"
        "  LOCNO, UNIQUEKEY\n"
        "FROM EVP_LOC\n"
        "WHERE ISNULL(BUILDING, '') <> ''\n"
        "  AND (:ShowOnlyDropOffPoints = 0 OR DropOffPoint = 1)\n"
        "ORDER BY BUILDING, ROOM, SUBLOC1, SUBLOC2, SUBLOC3"));
    // The parameter is a switch: 0 makes the first half of the OR true for every row, 1 leaves
    // only rows with DropOffPoint = 1.
    qryEvpLocLookup.ParamByName(QStringLiteral("ShowOnlyDropOffPoints"))
        .SetDataType(db::FieldType::Integer);

    auto* gbLocation =
        new QGroupBox(QStringLiteral("Select storage location for evidence property"), this);
    grdLocation = new ui::DBGrid(gbLocation);
    grdLocation->setObjectName(QStringLiteral("grdLocation"));
    grdLocation->SetDataSource(&dsEvpLocLookup);
    grdLocation->SetReadOnly(true);
    grdLocation->SetRowSelect(true);
    // Description is the path joined by the SQL and cut to 79 characters. Building A, room 12, an
    // empty SUBLOC1 and SUBLOC2 S3 read A/12/S3, so a skipped level leaves no gap. The ISNULL
    // tests also keep one NULL part from making the whole path NULL.
    grdLocation->SetColumns({{QStringLiteral("Description"), QStringLiteral("Description"), 70}});
    // Shares the group's layout with the grid and takes its place when the location list is empty.
    lblNoLocations = new QLabel(gbLocation);
    lblNoLocations->setObjectName(QStringLiteral("lblNoLocations"));
    lblNoLocations->setAlignment(Qt::AlignCenter);
    lblNoLocations->setWordWrap(true);
    lblNoLocations->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lblNoLocations->hide();
    auto* locationLayout = new QVBoxLayout(gbLocation);
    locationLayout->addWidget(grdLocation);
    locationLayout->addWidget(lblNoLocations);

    auto* gbPersons = new QGroupBox(
        QStringLiteral(
            "Persons to Import (Owner, Seized From, and Released To are automatically selected)"),
        this);
    grdPersons = new ui::DBGrid(gbPersons);
    grdPersons->setObjectName(QStringLiteral("grdPersons"));
    // This grid shows the data module's own table, so dtmOffense must exist before the dialog is
    // built.
    grdPersons->SetDataSource(&dtmOffense->dsEvidencePersons);
    grdPersons->SetReadOnly(true);
    grdPersons->SetRowSelect(true);
    grdPersons->SetColumns({{QStringLiteral("PersonDesc"), QStringLiteral("Person Type"), 10},
                            {QStringLiteral("Name"), QStringLiteral("Name"), 43},
                            {QStringLiteral("MNINo"), QStringLiteral("MNI #"), 17}});
    const auto button = [this](QWidget* parent, const char* name, const QString& caption) {
        auto* result = new QPushButton(caption, parent);
        result->setObjectName(QLatin1String(name));
        return result;
    };
    btnAdd = button(gbPersons, "btnAdd", QStringLiteral("&Add"));
    btnDelete = button(gbPersons, "btnDelete", QStringLiteral("&Delete"));
    auto* personButtons = new QVBoxLayout;
    personButtons->addWidget(btnAdd);
    personButtons->addWidget(btnDelete);
    personButtons->addStretch();
    auto* personsLayout = new QHBoxLayout(gbPersons);
    personsLayout->addWidget(grdPersons, 1);
    personsLayout->addLayout(personButtons);

    chkAnalysis = new QCheckBox(QStringLiteral("&Flag for Analysis"), this);
    chkAnalysis->setObjectName(QStringLiteral("chkAnalysis"));
    auto* lblOfficer = new QLabel(QStringLiteral("Officer Name:"), this);
    edtOfficerName = new QLineEdit(this);
    edtOfficerName->setObjectName(QStringLiteral("edtOfficerName"));
    // Read-only so that the shown name changes only together with OffPerNo, through the lookup.
    edtOfficerName->setReadOnly(true);
    lblOfficer->setBuddy(edtOfficerName);
    btnOfficerLookup = button(this, "btnOfficerLookup", QStringLiteral("..."));
    btnOfficerLookup->setMaximumWidth(btnOfficerLookup->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    btnOK = button(this, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnCancel = button(this, "btnCancel", QStringLiteral("Cancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkAnalysis);
    bottom->addSpacing(12);
    bottom->addWidget(lblOfficer);
    bottom->addWidget(edtOfficerName, 1);
    bottom->addWidget(btnOfficerLookup);
    bottom->addSpacing(12);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbLocation, 1);
    layout->addWidget(gbPersons, 1);
    layout->addLayout(bottom);
    resize(760, 520);

    // Accepting runs no check of its own; disabling btnOK for an empty location list is what stops
    // an OK without a location.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::ConnectUserAction(btnAdd, &QPushButton::clicked, this,
                          &TfrmEvidenceLocationInputDlg::btnAddClick);
    ui::ConnectUserAction(btnDelete, &QPushButton::clicked, this,
                          &TfrmEvidenceLocationInputDlg::btnDeleteClick);
    ui::ConnectUserAction(btnOfficerLookup, &QPushButton::clicked, this,
                          [this] { LookUpOfficer(QChar()); });
    // One printable character typed into the read-only edit starts the lookup with that character.
    // Arrows and Shift have empty text and Tab is not printable, so these return false and are not
    // taken here.
    OnControlEvent(edtOfficerName, QEvent::KeyPress, [this](QEvent* AEvent) {
        const QString text = static_cast<QKeyEvent*>(AEvent)->text();
        if (text.size() != 1 || !text.front().isPrint()) return false;
        ui::RunUserAction([&] { LookUpOfficer(text.front()); });
        return true;
    });

    // Rows from an earlier use would otherwise still be listed. This has to happen before SetOffNo
    // adds the locked persons, or they would be removed too.
    db::VirtualTable& persons = dtmOffense->vtEvidencePersons;
    while (!persons.IsEmpty()) {
        persons.First();
        persons.Delete();
    }
    // Connection and parameter value must both be set before Open, which runs the query with them.
    qryEvpLocLookup.SetConnection(&AConnection);
    qryEvpLocLookup.ParamByName(QStringLiteral("ShowOnlyDropOffPoints"))
        .SetValue(ALocationFilter == TTvEvidenceLocationFilter::lfShowOnlyDropOffPoints ? 1 : 0);
    qryEvpLocLookup.Open();
    // -1 stands for no earlier location and leaves the query on the row where Open put it.
    if (ALocNo != -1) qryEvpLocLookup.Locate(QStringLiteral("LOCNO"), ALocNo);
    if (qryEvpLocLookup.IsEmpty()) {
        btnOK->setEnabled(false);
        grdLocation->hide();
        lblNoLocations->setText(
            ALocationFilter == TTvEvidenceLocationFilter::lfShowOnlyDropOffPoints
                ? QStringLiteral("No evidence storage locations are configured as drop off points.")
                : QStringLiteral("No evidence storage locations have been configured."));
        lblNoLocations->show();
    }
}

TfrmEvidenceLocationInputDlg::~TfrmEvidenceLocationInputDlg() = default;

// PerNo and ALocNo work both ways: they bring in the officer and location to start with and carry
// the choice back. Cancel returns before any of the three references is written.
bool TfrmEvidenceLocationInputDlg::SelectLocation(TTvSQLDatabase& AConnection,
                                                  TTvEvidenceLocationFilter ALocationFilter,
                                                  const QString& sOffenseNo, QString& PerNo,
                                                  bool& AAnalysis, qint64& ALocNo) {
    TfrmEvidenceLocationInputDlg dialog(AConnection, ALocNo, ALocationFilter);
    dialog.OffPerNo = PerNo;
    // The name is for display only; OffPerNo is the value handed back.
    dialog.edtOfficerName->setText(
        DBSelectValue(dtmMastCfg->dbEmpMast,
                      QStringLiteral("SELECT Name FROM EMPMAST WHERE PerNo = :PerNo"), {PerNo})
            .toString()
            .trimmed());
    // Must follow the constructor, which empties the person table, and precede ShowModal, which
    // does not return until the dialog is closed.
    dialog.SetOffNo(sOffenseNo);
    if (ui::ShowModal(dialog) != QDialog::Accepted) return false;
    ALocNo = dialog.LocationNumber();
    AAnalysis = dialog.chkAnalysis->isChecked();
    PerNo = dialog.OffPerNo;
    return true;
}

// The chosen location is not stored anywhere: grid and method share the query's cursor, so the
// current row is the choice.
qint64 TfrmEvidenceLocationInputDlg::LocationNumber() const {
    // No row is no location: OK is disabled then.
    if (!qryEvpLocLookup.Active() || qryEvpLocLookup.IsEmpty()) return -1;
    return qryEvpLocLookup.FieldByName(QStringLiteral("LOCNO")).AsLargeInt();
}

// Reads the current row without testing for one, so call it only when LocationNumber does not
// return -1.
QString TfrmEvidenceLocationInputDlg::LocationDescription() const {
    return Text(qryEvpLocLookup, "Description");
}

// Needs tblOFF_PRP on the property item in question, since the three person keys come from its
// current row. Each filled key is looked up by itself. A person who is both owner and released-to
// is listed once, because AddPerson skips a key it already has.
void TfrmEvidenceLocationInputDlg::SetOffNo(const QString& AValue) {
    FOffNo = AValue;
    TdtmOffense& m = *dtmOffense;
    db::Query& subjects = m.qryOffenseSubjects;
    for (const char* column :
         {"PersonOwnerFKey", "PersonSeizedFromFKey", "PersonReleasedToFKey"}) {
        const QString key = Text(m.tblOFF_PRP, column);
        if (key.trimmed().isEmpty()) continue;
        // The query is closed and reopened for each key so that it runs again with the new
        // parameter values.
        subjects.Close();
        subjects.ParamByName(QStringLiteral("OffenseNo")).SetValue(FOffNo);
        subjects.ParamByName(QStringLiteral("GetSingleRecord")).SetValue(1);
        subjects.ParamByName(QStringLiteral("UniqueKey")).SetValue(key);
        subjects.Open();
        // A key that finds no subject is passed over without a message.
        if (!subjects.IsEmpty()) AddPerson(true);
        subjects.Close();
    }
}

// The title follows the last name, and separators stay when a part is empty: DOE, JR, ANN, no
// middle name, W, F and no birth date give "DOE JR, ANN  W/F " with two spaces after ANN and one
// at the end.
QString TfrmEvidenceLocationInputDlg::PersonName(const QString& ALName, const QString& ATitle,
                                                 const QString& AFName, const QString& AMName,
                                                 const QString& ARace, const QString& ASex,
                                                 const QVariant& ADOB) {
    QString name = ALName.trimmed();
    if (!ATitle.trimmed().isEmpty()) name += u' ' + ATitle.trimmed();
    const QDateTime dob = ADOB.toDateTime();
    name += QStringLiteral(", ") + AFName.trimmed() + u' ' + AMName.trimmed() + u' ' +
            ARace.trimmed() + u'/' + ASex.trimmed() + u' ' +
            (ADOB.isNull() || !dob.isValid() ? QString() : DateToStr(QDateTimeToDateTime(dob)));
    // The cut takes from the end, so the birth date goes first: with 46 characters before it, only
    // its first 4 remain.
    return name.left(NameWidth);
}

// Needs qryOffenseSubjects open on the person to add. A person already listed keeps the existing
// row and its Locked value, so picking a locked owner again through Add does not unlock the row.
void TfrmEvidenceLocationInputDlg::AddPerson(bool ALocked) {
    const db::Query& subjects = dtmOffense->qryOffenseSubjects;
    db::VirtualTable& persons = dtmOffense->vtEvidencePersons;
    const QString key = Text(subjects, "UNIQUEKEY");
    if (persons.Locate(QStringLiteral("UniqueKey"), key)) return;
    persons.Append();
    persons.FieldByName(QStringLiteral("Name"))
        .SetAsString(PersonName(Text(subjects, "LNAME"), Text(subjects, "TITLE"),
                                Text(subjects, "FNAME"), Text(subjects, "MNAME"),
                                Text(subjects, "RACE"), Text(subjects, "SEX"),
                                subjects.FieldByName(QStringLiteral("DOB")).Value()));
    persons.FieldByName(QStringLiteral("MNINo")).SetAsString(Text(subjects, "ECSOID"));
    persons.FieldByName(QStringLiteral("FK_PersonKey")).SetAsString(key);
    // Holds the same key as FK_PersonKey; this column is the one the duplicate test above
    // searches.
    persons.FieldByName(QStringLiteral("UniqueKey")).SetAsString(key);
    persons.FieldByName(QStringLiteral("PersonType")).SetAsString(Text(subjects, "PERSONTYPE"));
    persons.FieldByName(QStringLiteral("PersonDesc")).SetAsString(Text(subjects, "PersonDesc"));
    // Read by btnDeleteClick, which refuses to remove a row where this is true.
    persons.FieldByName(QStringLiteral("Locked")).SetValue(ALocked);
    persons.Post();
}

// Opens the report's subjects for the selection dialog. AddPerson takes the query's current row,
// so the query must still be open on the chosen person when Execute returns true.
void TfrmEvidenceLocationInputDlg::btnAddClick() {
    db::Query& subjects = dtmOffense->qryOffenseSubjects;
    subjects.Close();
    subjects.ParamByName(QStringLiteral("OffenseNo")).SetValue(FOffNo);
    // SetOffNo leaves 1 and a single person's key in these same parameters, so both are set again
    // here.
    subjects.ParamByName(QStringLiteral("GetSingleRecord")).SetValue(0);
    subjects.ParamByName(QStringLiteral("UniqueKey")).SetValue(QString());
    subjects.Open();
    if (TfrmPersonSelect::Execute(this)) AddPerson(false);
}

void TfrmEvidenceLocationInputDlg::btnDeleteClick() {
    db::VirtualTable& persons = dtmOffense->vtEvidencePersons;
    // With no rows there is no current person whose Locked value could be read.
    if (persons.IsEmpty()) return;
    if (persons.FieldByName(QStringLiteral("Locked")).AsBoolean()) {
        core::MessageDlg(QStringLiteral("This person cannot be removed.  They are assigned as "
                                        "either the Owner, Seized From or Released To persons."),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    persons.Delete();
}

// A null AKey, as the button passes, searches by personnel number; a typed character searches by
// name. The lookup works on local copies, so a cancelled search leaves officer and name as they
// were.
void TfrmEvidenceLocationInputDlg::LookUpOfficer(QChar AKey) {
    QString perNo = OffPerNo, name;
    if (!TfrmSearchEmpMast::LookUpEmployee(perNo, name, QStringLiteral("Evidence Label Officer"),
                                           &dtmMastCfg->dbEmpMast, AKey,
                                           AKey.isNull() ? TTvSearchField::sfPerNo
                                                         : TTvSearchField::sfName,
                                           QString()))
        return;
    // Number and name are replaced together, so the edit keeps showing the officer whose number
    // SelectLocation returns.
    OffPerNo = perNo;
    edtOfficerName->setText(name.trimmed());
}
