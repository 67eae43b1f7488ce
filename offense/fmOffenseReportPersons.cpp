// The report editor's persons section: adding, viewing, linking, deleting,
// marking arrested, expunging or sealing the report's persons.
#include "offense/fmOffenseReport.h"

#include "foundation/utDataRoutines.h"
#include "foundation/utExpungeSeal.h"
#include "foundation/utRMSEditFlags.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/fmOFF.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FollowWhileShown.h"
#include "platform/ui/UserAction.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

namespace {

using S = TReportSection;

const QString CRLF = QStringLiteral("\r\n");

// Gives the field of the persons query's current row. Handlers check HasCurrentPerson first,
// because an empty list has no row to read.
db::Field& PersonField(const char* AName) {
    return dtmOffense->tblOFF_PER.FieldByName(QLatin1String(AName));
}

// The text comes back untrimmed, so comparisons with a fixed code, such as "S", trim it
// themselves.
QString PersonText(const char* AName) {
    return PersonField(AName).AsString();
}

// Not linked to the master name index: a placeholder number or none.
bool Unlinked(const QString& AEcsoid) {
    // Only the first six characters are compared, so "NOLINK" followed by anything counts as
    // unlinked, as does a value of blanks. The markers "EXPUNGED" and "SEALED" count as linked,
    // which keeps such a person from being offered for linking again.
    return AEcsoid.left(6) == QLatin1String("NOLINK") || AEcsoid.trimmed().isEmpty();
}

void Inform(const QString& AText, core::MsgDlgType AType) {
    core::MessageDlg(AText, AType, {core::MsgDlgBtn::OK});
}

bool Confirmed(const QString& AText, core::MsgDlgType AType) {
    // Any answer other than Yes counts as a refusal.
    return core::MessageDlg(AText, AType, {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) ==
           core::ModalResult::Yes;
}

// The columns an expunge or a seal empties; what describes the person
// physically and the person's part in the report stay.
constexpr const char* ClearedColumns[] = {"FNAME",
                                          "MNAME",
                                          "TITLE",
                                          "DOB",
                                          "APPROX_AGE",
                                          "SSN",
                                          "OCA",
                                          "IDNO",
                                          "IDSTATE",
                                          "IDTYPE",
                                          "BIRTHPLACE",
                                          "NATION",
                                          "STREETNUM",
                                          "STREETDIR",
                                          "STREET",
                                          "APTLOT",
                                          "CITY",
                                          "STATE",
                                          "ZIP",
                                          "GEOAREA",
                                          "GEOSUB1",
                                          "GEOSUB2",
                                          "GEOSUB3",
                                          "LATITUDE",
                                          "LONGITUDE",
                                          "PHONE",
                                          "FROM",
                                          "TO",
                                          "OCCU_POSITION",
                                          "OCCU_BUSINESS",
                                          "OCCU_STREETNUM",
                                          "OCCU_STREETDIR",
                                          "OCCU_STREET",
                                          "OCCU_APTLOT",
                                          "OCCU_CITY",
                                          "OCCU_STATE",
                                          "OCCU_ZIP",
                                          "OCCU_GEOAREA",
                                          "OCCU_GEOSUB1",
                                          "OCCU_GEOSUB2",
                                          "OCCU_GEOSUB3",
                                          "OCCU_LATITUDE",
                                          "OCCU_LONGITUDE",
                                          "OCCU_PHONE",
                                          "OCCU_FROM",
                                          "OCCU_TO",
                                          "MAIDEN_NAME",
                                          "NICKNAME",
                                          "OBTS"};

bool Desktop() {
    return !dtmOffense->TvConfigInfo.IsMobile();
}

void CancelPending(db::DataSet& ADataSet) {
    // Does nothing unless an edit or insert is pending, so error paths can call it without knowing
    // how far the work got.
    if (ADataSet.State() == db::DataSetState::Edit || ADataSet.State() == db::DataSetState::Insert)
        ADataSet.Cancel();
}

// A juvenile's age on the occurrence date stands out; otherwise the text
// marks a person not linked to the index, or a linked one under arrest.
void PersonCellColors(const QString& AFieldName, ui::CellColors& AColors) {
    // This test concerns the age cell alone; other cells go straight to the row colours below. It
    // needs a birth date, the juvenile mark and an age of 0 or more: 15 with the mark set shows
    // yellow on red, while a missing age falls through to the row colours.
    if (AFieldName.compare(QLatin1String("AGEONDATE"), Qt::CaseInsensitive) == 0) {
        const db::Field& age = PersonField("AGEONDATE");
        if (!PersonField("DOB").IsNull() && PersonField("IsJuvenile").AsInteger() == 1 &&
            !age.IsNull() && age.AsInteger() >= 0) {
            AColors.background = Qt::red;
            AColors.foreground = Qt::yellow;
            return;
        }
    }
    // The missing link is tested first, so an arrested person who is not linked shows magenta, not
    // red.
    if (Unlinked(PersonText("ECSOID")))
        AColors.foreground = Qt::magenta;
    else if (PersonField("arrest").AsBoolean())
        AColors.foreground = Qt::red;
}

}  // namespace

void TfrmOffenseReport::ConnectPersonsSection() {
    ConnectSectionButton("btnAddPer", &TfrmOffenseReport::btnAddPerClick);
    ConnectSectionButton("btnAddUnknownPer", &TfrmOffenseReport::btnAddUnknownPerClick);
    ConnectSectionButton("btnViewPer", &TfrmOffenseReport::btnViewPerClick);
    ConnectSectionButton("btnLinkToMNI", &TfrmOffenseReport::btnLinkToMNIClick);
    ConnectSectionButton("btnDeletePer", &TfrmOffenseReport::btnDeletePerClick);
    ConnectSectionButton("btnMarkArrested", &TfrmOffenseReport::btnMarkArrestedClick);
    ConnectSectionButton("btnCICPer", &TfrmOffenseReport::btnCICPerClick);
    ConnectSectionButton("btnCICCheck", &TfrmOffenseReport::btnCICCheckClick);
    ui::ConnectUserAction(Grid(S::Persons), &QAbstractItemView::doubleClicked, this,
            [this] { btnViewPerClick(); });

    // The actions have to exist before UpdatePersonButtons runs at the end of this method, because
    // it sets their enabled state.
    actExpungeSeal = new QAction(QStringLiteral("Ex&punge/Seal"), this);
    actExpungeSeal->setObjectName(QStringLiteral("actExpungeSeal"));
    actExpungePerson = new QAction(QStringLiteral("&Expunge Person"), this);
    actExpungePerson->setObjectName(QStringLiteral("actExpungePerson"));
    actExpungePerson->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    actSealPerson = new QAction(QStringLiteral("&Seal Person"), this);
    actSealPerson->setObjectName(QStringLiteral("actSealPerson"));
    actSealPerson->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // Adding the two actions to the editor itself lets their shortcuts work while the popup menu
    // is closed.
    addAction(actExpungePerson);
    addAction(actSealPerson);
    pmExpungeSeal = new QMenu(this);
    pmExpungeSeal->setObjectName(QStringLiteral("pmExpungeSeal"));
    pmExpungeSeal->addAction(actExpungePerson);
    pmExpungeSeal->addAction(actSealPerson);
    ui::ConnectUserAction(actExpungeSeal, &QAction::triggered, this, [this] { actExpungeSealExecute(); });
    ui::ConnectUserAction(actExpungePerson, &QAction::triggered, this, [this] { actExpungePersonExecute(); });
    ui::ConnectUserAction(actSealPerson, &QAction::triggered, this, [this] { actSealPersonExecute(); });
    // The button triggers the action instead of calling the handler, so both go through one path.
    connect(SectionButton("btnExpungeSeal"), &QAbstractButton::clicked, actExpungeSeal,
            &QAction::trigger);

    Grid(S::Persons)
        ->Model()
        .SetCalcCellColors([](const db::Field& AField, bool, ui::CellColors& AColors) {
            PersonCellColors(AField.FieldName(), AColors);
        });
    // A closed editor leaves them alone: its showing asks again (FormShow).
    auto* shown = new ui::FollowWhileShown(*this, {});
    connect(&dtmOffense->dtsOFF_PER, &ui::DataSource::DataChanged, this,
            [this, shown](db::DataChange AChange) {
                // Only a move to another row or a change of the whole set recomputes the buttons;
                // other changes pass by. UpdatePersonButtons looks up access levels, so it should
                // not run for each field that is edited.
                if ((AChange == db::DataChange::Scroll || AChange == db::DataChange::DataSet) &&
                    shown->FollowNow())
                    UpdatePersonButtons();
            });
    // Sets the first state, since no data change may arrive before the section is used.
    UpdatePersonButtons();
}

// A row in the list is not enough: it must belong to the report now open. If the persons query
// still holds rows of report A while report B is current, the keys differ and the answer is false.
// An empty owner key never matches, even against an empty report key.
bool TfrmOffenseReport::HasCurrentPerson() const {
    TdtmOffense& m = *dtmOffense;
    if (!m.tblOFF_PER.Active() || m.tblOFF_PER.IsEmpty() || !m.tblOFFENSE.Active()) return false;
    const QString owner = PersonText("OffenseReportUniqueFKey");
    return !owner.isEmpty() &&
           owner == m.tblOFFENSE.FieldByName(QStringLiteral("UniqueKey")).AsString();
}

void TfrmOffenseReport::RefreshReportRow() {
    // Rereads the report row after work on its persons, and does nothing while the report query is
    // closed.
    if (dtmOffense->tblOFFENSE.Active()) dtmOffense->tblOFFENSE.Refresh();
}

// ---------------------------------------------------------------------------
// Adding and viewing.

void TfrmOffenseReport::btnAddPerClick() {
    // The report's key is looked up by its number and not taken from a person row, so adding works
    // on an empty list too.
    AddOffensePerson(dtmOffense->GetUniqueKeyByOffenseNo(xsOffNo()), QString());
    RefreshReportRow();
}

void TfrmOffenseReport::btnAddUnknownPerClick() {
    // The "U" marks the person as unknown; the rest is the same as in btnAddPerClick.
    AddOffensePerson(dtmOffense->GetUniqueKeyByOffenseNo(xsOffNo()), QStringLiteral("U"));
    RefreshReportRow();
}

void TfrmOffenseReport::btnViewPerClick() {
    if (!HasCurrentPerson()) return;
    // Written before the dialog opens, so the event holds the values the user chose to view and
    // not those changed in the dialog. The third value joins two columns with a comma: number
    // 12345 and code S give "12345,S".
    WriteViewEvent(&TOffenseTransEvents::evTransOffPer,
                   {PersonText("OFFENSENO"),
                    {},
                    PersonText("ECSOID") + u',' + PersonText("CODE"),
                    QStringLiteral("Lname,Fname,Mname"),
                    QStringLiteral("\"Last Name\",\"First Name\",\"Middle Name\""),
                    {PersonText("Lname"), PersonText("Fname"), PersonText("Mname")}});
    ViewOffensePerson();
    // The dialog may have changed the person's code or link, and the buttons depend on both.
    UpdatePersonButtons();
    RefreshReportRow();
}

// ---------------------------------------------------------------------------
// Linking to the master name index.

void TfrmOffenseReport::btnLinkToMNIClick() {
    // Switched off first, so that a second click cannot start another link while this one runs.
    // The two early returns leave it off, which agrees with UpdatePersonButtons: it needs a
    // current person who is not linked.
    EnableSectionButton(SectionButton("btnLinkToMNI"), false);
    if (!HasCurrentPerson()) return;
    if (!Unlinked(PersonText("ECSOID"))) {
        Inform(QStringLiteral("Person is already linked to a MNI record."),
               core::MsgDlgType::Information);
        return;
    }
    try {
        LinkPersonToMasterNameIndex(xsUserName);
    } catch (const Exception& e) {
        // The pending edit is dropped and the buttons are set before the message, so nothing half
        // done waits behind an open message box. The button comes back on if the person is still
        // unlinked and the other conditions hold.
        CancelPending(dtmOffense->tblOFF_PER);
        UpdatePersonButtons();
        Inform(e.Message(), core::MsgDlgType::Error);
        return;
    }
    UpdatePersonButtons();
}

// ---------------------------------------------------------------------------
// Deleting.

void TfrmOffenseReport::btnDeletePerClick() {
    TdtmOffense& m = *dtmOffense;
    // Each way out returns the keyboard focus to the grid.
    const auto done = [this] { Grid(S::Persons)->setFocus(); };
    if (!HasCurrentPerson()) {
        Inform(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."), core::MsgDlgType::Warning);
        done();
        return;
    }
    // The final trim removes the space left behind when there is no middle name.
    const QString name = (PersonText("CalcLNAME") + QStringLiteral(", ") + PersonText("CalcFNAME") +
                          u' ' + PersonText("CalcMNAME"))
                             .trimmed();
    // Both keys are read up front and serve the checks, the question and the delete.
    const QString reportKey = m.tblOFFENSE.FieldByName(QStringLiteral("UniqueKey")).AsString();
    const QString personKey = PersonText("UniqueKey");
    // A refusal by the CIC check ends the delete before the user is asked anything.
    if (!FCICHelper->CheckCIC(reportKey, personKey)) return done();
    QStringList arrests;
    // A person named in an arrest report cannot be deleted; the reports are sorted and listed one
    // to a line, so the user can see what holds the person.
    if (m.PersonLinkedToArrestReports(personKey, QString(), &arrests)) {
        arrests.sort();
        Inform(name + QStringLiteral(" is linked to the following arrest report(s) and ") +
                   QStringLiteral("cannot be deleted::") + CRLF + arrests.join(CRLF),
               core::MsgDlgType::Warning);
        return done();
    }
    // The second question comes only after a Yes to the first. The first one names the person and
    // the report, so a wrong selection can be noticed.
    if (!Confirmed(QStringLiteral("DELETE PERSON: [") + name +
                       QStringLiteral("]  FROM OFFENSE#: [") +
                       m.GetOffenseNoByUniqueKey(reportKey).trimmed() + QStringLiteral("] ?"),
                   core::MsgDlgType::Warning) ||
        !Confirmed(QStringLiteral("DELETE PERSON... ARE YOU REALLY SURE???"),
                   core::MsgDlgType::Warning))
        return done();
    DeletePersonRows(personKey);
    // Runs whether or not the rows were deleted, so the grid shows what the database holds.
    RefreshDataSetKeepPosition(m.tblOFF_PER);
    done();
}

// The caller has already done the checks and the confirmations; nothing here asks again.
void TfrmOffenseReport::DeletePersonRows(const QString& APersonKey) {
    TdtmOffense& m = *dtmOffense;
    // Read before the transaction starts, for the CIC delete inside it.
    const QString reportKey = m.tblOFFENSE.FieldByName(QStringLiteral("UniqueKey")).AsString();
    // The rows that point at the person lose the link and stay.
    const QStringList statements = {
        QStringLiteral("UPDATE Off_Veh SET PersonUniqueFKey = NULL WHERE PersonUniqueFKey = :Key"),
        QStringLiteral("DELETE FROM Off_WeaponXRef WHERE Link = :Key"),
        QStringLiteral("DELETE FROM Off_PerXRef WHERE Person1ID = :Key OR Person2ID = :Key"),
        QStringLiteral("DELETE FROM Off_PerChargeXRef WHERE PersonID = :Key"),
        QStringLiteral("UPDATE Off_Prp SET PersonOwnerFKey = NULL WHERE PersonOwnerFKey = :Key"),
        QStringLiteral(
            "UPDATE Off_Prp SET PersonSeizedFromFKey = NULL WHERE PersonSeizedFromFKey = :Key"),
        QStringLiteral(
            "UPDATE Off_Prp SET PersonReleasedToFKey = NULL WHERE PersonReleasedToFKey = :Key"),
        QStringLiteral(
            "UPDATE Off_Vessels SET OwnerUniqueFKey = NULL WHERE OwnerUniqueFKey = :Key"),
        QStringLiteral(
            "UPDATE Off_Vessels SET OperatorUniqueFKey = NULL WHERE OperatorUniqueFKey = :Key"),
    };
    // Everything inside runs as one change, so a failure halfway does not leave vehicles or
    // property unlinked from a person who still exists. Vehicles, property and vessels are passed
    // along with the persons because the statements change their rows directly in the tables,
    // behind the open queries.
    m.DeleteInTransaction(
        [&] {
            // The references go before the person does, so no row is left pointing at a missing
            // key. A person can stand on either side of a relation in Off_PerXRef, hence the test
            // of both columns.
            for (const QString& statement : statements)
                m.dbOffense.ExecSQL(statement, {APersonKey});
            FCICHelper->DeleteCIC(reportKey, APersonKey);
            // The statements above go by key, but this deletes the current row. The cursor must
            // therefore still stand on the person whose key was passed in.
            m.tblOFF_PER.Delete();
            // Comes last, once the person and the person's CIC rows are gone, so the status is
            // worked out from what remains.
            FCICHelper->UpdateCICStatus();
        },
        {&m.tblOFF_PER, &m.tblOFF_VEH, &m.tblOFF_PRP, &m.tblOFF_Vessels});
}

// ---------------------------------------------------------------------------
// Marking a suspect arrested.

void TfrmOffenseReport::btnMarkArrestedClick() {
    TdtmOffense& m = *dtmOffense;
    // The level is asked again at the click and not inferred from the button, whose state dates
    // from the last update.
    if (m.GetOffenseAccessLevel(xsUserName, QStringLiteral("RMS"), QStringLiteral("OFFENSE"),
                                QStringLiteral("OFFENSE_REPORTS"),
                                xsOffNo()) != QLatin1String("FA")) {
        Inform(QStringLiteral("USER: [") + xsUserName +
                   QStringLiteral("] Has No Access Rights to Change OFFENSE REPORTS..."),
               core::MsgDlgType::Information);
        return;
    }
    // From here on each way out rereads the report row.
    if (!HasCurrentPerson()) return RefreshReportRow();
    // Only code S, a suspect, can be marked; the trim removes padding around the code.
    if (PersonText("code").trimmed() != QLatin1String("S")) {
        Inform(QStringLiteral("Person has to be a SUSPECT to mark arrested."),
               core::MsgDlgType::Error);
        return RefreshReportRow();
    }
    // The flag stays taken until the editor next quits editing.
    if (!SetEditFlagActive(true, false)) return RefreshReportRow();
    const QString name =
        PersonText("CalcFName") + u' ' + PersonText("CalcMName") + u' ' + PersonText("CalcLName");
    // Holds the state before the change. The question, the new value and the new caption are all
    // its opposite, so one button serves both directions.
    const bool arrested = PersonField("arrest").AsBoolean();
    if (Confirmed(QStringLiteral("Mark suspect [") + name +
                      (arrested ? QStringLiteral("] as NOT ARRESTED?")
                                : QStringLiteral("] as ARRESTED?")),
                  core::MsgDlgType::Confirmation)) {
        m.tblOFF_PER.Edit();
        PersonField("arrest").SetAsBoolean(!arrested);
        try {
            PostDataSet(m.tblOFF_PER);
        } catch (const Exception& e) {
            // The edit is cancelled before the refresh, since the list cannot be reread properly
            // over a pending row. The message comes last, when the grid already shows the stored
            // state.
            CancelPending(m.tblOFF_PER);
            RefreshDataSetKeepPosition(m.tblOFF_PER);
            RefreshReportRow();
            Inform(e.Message(), core::MsgDlgType::Error);
            return;
        }
        // The variable still holds the old state: a person who was arrested has just been cleared,
        // so the button now offers "Mark Arrested".
        SectionButton("btnMarkArrested")
            ->setText(arrested ? QStringLiteral("Mark Arrested") : QStringLiteral("Clear Arrest"));
        RefreshDataSetKeepPosition(m.tblOFF_PER);
    }
    RefreshReportRow();
}

// ---------------------------------------------------------------------------
// The buttons' states.

bool TfrmOffenseReport::ExpungeSealAllowed() const {
    // Tested from cheapest to dearest: a mobile unit is refused at once, and the access level is
    // looked up only when there is a person to act on.
    return Desktop() && HasCurrentPerson() &&
           CanExpungeSeal(QStringLiteral("OFFENSE"), xsOffNo()) == TTvAccessLevel::salFull;
}

void TfrmOffenseReport::UpdatePersonButtons() {
    TdtmOffense& m = *dtmOffense;
    if (!m.tblOFFENSE.Active()) return;
    const bool current = HasCurrentPerson();
    // The person's field is read only when there is a current person; with an empty list the test
    // stops before it.
    const bool unknown = current && PersonField("IsUnknown").AsBoolean();
    const bool allowed = ExpungeSealAllowed();
    actExpungeSeal->setEnabled(allowed && !unknown);
    actExpungePerson->setEnabled(allowed);
    actSealPerson->setEnabled(allowed);
    QAbstractButton* expungeSeal = SectionButton("btnExpungeSeal");
    // The condition goes into the button's rule first, and the next call then asks for the button
    // with a plain true. The rule has to be in place before that request.
    SetSectionRuleAllows(expungeSeal, actExpungeSeal->isEnabled());
    EnableSectionButton(expungeSeal, true);

    // Shown only with the query switch on, it answers a checked-out report
    // with its own message, so it follows the current person alone.
    EnableSectionButton(SectionButton("btnCICCheck"), current);

    QAbstractButton* markArrested = SectionButton("btnMarkArrested");
    QAbstractButton* link = SectionButton("btnLinkToMNI");
    // Asked without a message, because this runs on each move through the list and a message would
    // pop up at every row. The return also saves the access lookup below.
    if (CheckedOut(skmNoShowMsg, core::MsgDlgType::Warning)) {
        markArrested->setEnabled(false);
        link->setEnabled(false);
        return;
    }
    EnableSectionButton(SectionButton("btnCICPer"), current && !unknown);
    const bool suspect = current && PersonText("Code").trimmed() == QLatin1String("S");
    // The same test as in btnMarkArrestedClick, so the button is offered to those whom the handler
    // will let through.
    const bool fullAccess =
        m.GetOffenseAccessLevel(xsUserName, QStringLiteral("RMS"), QStringLiteral("OFFENSE"),
                                QStringLiteral("OFFENSE_REPORTS"),
                                xsOffNo()) == QLatin1String("FA");
    EnableSectionButton(markArrested, fullAccess && suspect && !unknown);
    // The caption depends on the person's arrest field, so it is set only while the button is
    // usable, which takes a current suspect. Otherwise the old caption stays.
    if (markArrested->isEnabled())
        markArrested->setText(PersonField("Arrest").AsBoolean() ? QStringLiteral("Clear Arrest")
                                                                : QStringLiteral("Mark Arrested"));
    // The link button also follows the add button, so that one must have its state before this
    // runs.
    EnableSectionButton(
        link, SectionButton("btnAddPer")->isEnabled() && current && Unlinked(PersonText("ecsoid")));
}

// ---------------------------------------------------------------------------
// Expunging and sealing.

void TfrmOffenseReport::actExpungeSealExecute() {
    if (CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) return;
    // Read before the flag is taken, as afterwards it could no longer be told who took it.
    const bool held = EditFlag().Active();
    if (!SetEditFlagActive(true, false)) return;
    QAbstractButton* button = SectionButton("btnExpungeSeal");
    // Opens the menu under the button's lower left corner and waits until it closes. The edit flag
    // is therefore held for as long as the user is choosing.
    pmExpungeSeal->exec(button->mapToGlobal(button->rect().bottomLeft()));
    RefreshReportRow();
    // Only the flag this action took: an open section keeps its own.
    if (!held) SetEditFlagActive(false, false);
}

void TfrmOffenseReport::actExpungePersonExecute() {
    if (CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) return;
    // True when a section being edited, or the menu's own action, already holds the flag. Then
    // this method leaves it set and its holder releases it. Started by shortcut with no edit open,
    // it is false, and the flag is released below.
    const bool held = EditFlag().Active();
    if (!SetEditFlagActive(true, false)) return;
    // ExpungeOrSealPerson reports failures of the database change itself, but an exception from
    // its preparation can still come through. The flag is given back before that goes on, or the
    // report would stay marked as being edited.
    try {
        ExpungeOrSealPerson(QStringLiteral("EXPUNGE"), QStringLiteral("EXPUNGED"));
    } catch (...) {
        if (!held) SetEditFlagActive(false, false);
        throw;
    }
    if (!held) SetEditFlagActive(false, false);
}

// Takes and releases the edit flag just as actExpungePersonExecute does, under the same condition.
void TfrmOffenseReport::actSealPersonExecute() {
    if (CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) return;
    const bool held = EditFlag().Active();
    if (!SetEditFlagActive(true, false)) return;
    try {
        // The first word goes into the question and selects the audit event; the second is the
        // marker written into the person's row. The two must match, since the event is chosen by
        // comparing the first with "SEAL".
        ExpungeOrSealPerson(QStringLiteral("SEAL"), QStringLiteral("SEALED"));
    } catch (...) {
        if (!held) SetEditFlagActive(false, false);
        throw;
    }
    if (!held) SetEditFlagActive(false, false);
}

void TfrmOffenseReport::ExpungeOrSealPerson(const QString& AAction, const QString& AMarker) {
    TdtmOffense& m = *dtmOffense;
    const auto done = [this] { Grid(S::Persons)->setFocus(); };
    if (!HasCurrentPerson()) return done();
    // Kept because the row's number is overwritten below, while the vehicles are still to be
    // searched by the old one.
    const QString oldNumber = PersonText("ECSOID");
    if (oldNumber.isEmpty()) {
        Inform(QStringLiteral("No MNI number on selected record."), core::MsgDlgType::Information);
        return done();
    }
    // Only the same marker is refused: a sealed person can still be expunged, and the other way
    // round.
    if (oldNumber == AMarker) {
        Inform(QStringLiteral("Person has already been ") + AMarker.toLower() +
                   QStringLiteral(" from this report."),
               core::MsgDlgType::Error);
        return done();
    }
    if (!Confirmed(AAction + QStringLiteral(" PERSON: [") + oldNumber +
                       QStringLiteral("] FROM OFFENSE#: [") + xsOffNo() + QStringLiteral("] ?"),
                   core::MsgDlgType::Confirmation))
        return done();
    const QString personKey = PersonText("UniqueKey");
    // Opens the statement for this person alone, before the transaction starts, so the change
    // below finds it ready.
    ReopenDataSetsWithParams({&m.tblOff_Per_Statement}, QStringLiteral("UniqueKey"), personKey);
    TtvTransEvent* event = m.TransEvents() ? &m.TransEvents()->evTransOffPer : nullptr;
    // A marker is no number: vehicles that carry one belong to other persons.
    const bool realNumber =
        oldNumber != QLatin1String("EXPUNGED") && oldNumber != QLatin1String("SEALED");
    // When the editor already has a transaction open, the change joins it, and whoever started it
    // decides on commit or rollback. Committing here would also commit the editor's other pending
    // work.
    const bool own = !m.dbOffense.InTransaction();
    if (own) m.dbOffense.StartTransaction();
    try {
        // Set before the edit and the post, so that the change is recorded as a seal or an expunge
        // and not as an ordinary edit. Without transaction events the pointer is null and this is
        // skipped.
        if (event) event->tvEVENT = AAction == QLatin1String("SEAL") ? etSeal : etExpunge;
        m.tblOFF_PER.Edit();
        // The marker replaces the number in both columns, and in brackets it takes the place of
        // the last name, as in "[SEALED]". That is why LNAME is missing from the list of cleared
        // columns.
        PersonField("ECSOID").SetAsString(AMarker);
        PersonField("ECSOID_BAK").SetAsString(AMarker);
        PersonField("LNAME").SetAsString(u'[' + AMarker + u']');
        for (const char* column : ClearedColumns)
            PersonField(column).Clear();
        m.tblOFF_PER.Post();
        // The statement's row stays and only its text is emptied; a person without a statement
        // needs nothing here.
        if (!m.tblOff_Per_Statement.IsEmpty()) {
            m.tblOff_Per_Statement.Edit();
            m.tblOff_Per_Statement.FieldByName(QStringLiteral("STATEMENT")).Clear();
            m.tblOff_Per_Statement.Post();
        }
        if (realNumber) {
            // Keeps the vehicle grid still while the loop moves through its rows.
            db::ControlsDisabled quiet(m.tblOFF_VEH);
            for (m.tblOFF_VEH.First(); !m.tblOFF_VEH.Eof(); m.tblOFF_VEH.Next()) {
                db::Field& number = m.tblOFF_VEH.FieldByName(QStringLiteral("ECSOID"));
                // Only vehicles carrying the person's old number are changed. With old number
                // 12345, a vehicle with 12345 gets the marker and one with 67890 is passed over.
                if (number.AsString() != oldNumber) continue;
                m.tblOFF_VEH.Edit();
                number.SetAsString(AMarker);
                m.tblOFF_VEH.Post();
            }
        }
        if (own) m.dbOffense.Commit();
    } catch (const Exception& e) {
        if (own) m.dbOffense.Rollback();
        // Clears the event kind chosen above, so that a later ordinary post is not recorded as a
        // seal or an expunge.
        if (event) event->tvEVENT = NoPendingTransEvent;
        // The failure may have struck in any of the three, so each is checked and taken out of
        // editing.
        for (db::DataSet* dataSet : {static_cast<db::DataSet*>(&m.tblOFF_PER),
                                     static_cast<db::DataSet*>(&m.tblOff_Per_Statement),
                                     static_cast<db::DataSet*>(&m.tblOFF_VEH)})
            CancelPending(*dataSet);
        // Rows posted before the failure may still show the marker after the rollback, so both
        // lists are read again before the message appears.
        RefreshDataSetKeepPosition(m.tblOFF_PER);
        RefreshDataSetKeepPosition(m.tblOFF_VEH);
        Inform(e.Message(), core::MsgDlgType::Error);
        return done();
    }
    RefreshDataSetKeepPosition(m.tblOFF_PER);
    // Closed and opened again, so that the supplements are read afresh after the change to the
    // person.
    m.qryDVSupplements.Close();
    m.qryDVSupplements.Open();
    done();
}

// ---------------------------------------------------------------------------
// The crime information center.

void TfrmOffenseReport::btnCICPerClick() {
    if (!HasCurrentPerson()) return;
    ShowCICList(TCICListKind::ckPerson);
}

void TfrmOffenseReport::btnCICCheckClick() {
    // Comes first, so a checked-out report gets its message even when there is no client or no
    // current person.
    if (CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) return;
    // There is no client when the main form is absent or offers none, and then the click ends
    // without a message.
    ITervalaCIC* client = frmOFF ? frmOFF->TervalaCIC() : nullptr;
    if (!client || !HasCurrentPerson()) return;
    const QString queryId =
        client->QNF1(PersonText("LNAME"), PersonText("FNAME"), PersonText("MNAME"),
                     PersonText("SEX"), PersonText("RACE"), PersonText("DOB"));
    // A query number that is not blank means the query was accepted; a blank one sends the code on
    // to the client's error report.
    if (!queryId.trimmed().isEmpty()) {
        Inform(QStringLiteral("CIC Person Query has been successfully submitted."),
               core::MsgDlgType::Information);
        return;
    }
    QString message;
    // The call returns the error code and fills in the text through its argument. It directly
    // follows the failed query, so the error it reads is the one from that query.
    const TTvDLLErrorCode code = client->GetLastError(message);
    Inform(QStringLiteral("CIC Query submission error: \"") + message + QStringLiteral(" (") +
               DLLErrorCodeName(code) + QStringLiteral(")\""),
           core::MsgDlgType::Warning);
}
