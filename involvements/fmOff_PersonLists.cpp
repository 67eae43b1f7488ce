// The person editor's relationship and related-charge lists: one list edits
// at a time, row by row, and "&Add Offender" adds a suspect in between.
#include "involvements/fmOff_Person.h"

#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "involvements/utRelatedLists.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Caption.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupBox.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LookupDialog.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <tuple>

namespace {

// Reads whatever row of tblOFF_PER is current, so code that moves that cursor has to return to its
// own person before calling this.
QString PersonText(const char* name) {
    return dtmOffense->tblOFF_PER.FieldByName(QLatin1String(name)).AsString().trimmed();
}

// Insert counts as editing, so a row that was appended but not yet posted is asked about, saved or
// cancelled like a changed one.
bool Editing(const db::DataSet& list) {
    return list.State() == db::DataSetState::Edit || list.State() == db::DataSetState::Insert;
}

void ShowError(const Exception& e) {
    core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// The comparison is case-sensitive: "V" matches and "v" does not, so the code has to arrive in
// upper case.
bool VictimOrOffender(const QString& code) {
    return code == u"V" || code == u"S" || code == u"RE";
}

// The person's first, middle and last name, or the fallback without a last name.
QString SentenceName(const QString& fallback) {
    // The last name decides: without it the fallback is used even if a first name is present.
    // Empty parts are skipped, so "Ann", "" and "Lee" give "Ann Lee" with a single blank.
    if (PersonText("CalcLName").isEmpty()) return fallback;
    QStringList parts;
    for (const char* name : {"CalcFName", "CalcMName", "CalcLName"})
        if (!PersonText(name).isEmpty()) parts << PersonText(name);
    return parts.join(u' ');
}

}  // namespace

// Has to run before ShowLinkListLayout, which uses both actions without a null test, and before
// CreateLinkLists, whose person lookups take dsPerLookup_ as their list. The lists' own controls
// can come later, with their page.
void TfrmOff_Person::CreateLinkListActions() {
    const auto action = [this](const char* name, const QString& caption, Qt::Key key,
                               void (TfrmOff_Person::*execute)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(QKeySequence(key));
        // Adding the action to the form lets its shortcut work without a menu entry or button
        // carrying it.
        addAction(a);
        connect(a, &QAction::triggered, this, execute);
        return a;
    };
    actEditRelatedPersons = action("actEditRelatedPersons", QStringLiteral("Edit &Related Persons"),
                                   Qt::Key_F3, &TfrmOff_Person::actEditRelatedPersonsExecute);
    actEditRelatedCharges = action("actEditRelatedCharges", QStringLiteral("Edit Related C&harges"),
                                   Qt::Key_F4, &TfrmOff_Person::actEditRelatedChargesExecute);
    dsPerLookup_ = new ui::DataSource(this, &dtmOffense->tblOff_PerLookup);
}

// Builds both lists below what the information page already holds. The page must already have a
// box layout, because the cast is unchecked. The controls made here start without a side chosen;
// ShowLinkListCaptions later picks the victim's or the offender's half.
void TfrmOff_Person::CreateLinkLists() {
    TdtmOffense& m = *dtmOffense;
    auto* information = static_cast<QBoxLayout*>(tsVictimInfo->layout());
    const auto box = [this, information](const char* name, const QString& title) {
        auto* b = new QGroupBox(title, tsVictimInfo);
        b->setObjectName(QLatin1String(name));
        information->addWidget(b, 1);
        return b;
    };
    gbRelatedPersons = box("gbRelatedPersons", QStringLiteral("Related Offenders (F3)"));
    gbRelatedCharges = box("gbRelatedCharges", QStringLiteral("Related Charges (F4)"));
    // A list's buttons, named after it ("btnAddRelatedPerson",
    // "btnRelatedPersonUp"), each wired to its handler.
    using Handler = void (TfrmOff_Person::*)();
    // The order of names is a contract: the first five entries pair with the handlers by index,
    // entries 5 and 6 are Up and Down, and the returned array is unpacked in the same order by
    // std::tie below. A button inserted in the middle would shift the rest to the wrong handler
    // and member.
    const auto listButtons = [this](QGroupBox* box, QBoxLayout* list, const QString& item,
                                    std::array<Handler, 5> handlers,
                                    void (TfrmOff_Person::*move)(bool)) {
        const std::pair<QString, QString> names[] = {
            {QStringLiteral("btnAdd") + item, QStringLiteral("&Add")},
            {QStringLiteral("btnEdit") + item, QStringLiteral("Ed&it")},
            {QStringLiteral("btnDelete") + item, QStringLiteral("&Delete")},
            {QStringLiteral("btnSave") + item, QStringLiteral("Sa&ve")},
            {QStringLiteral("btnCancel") + item, QStringLiteral("&Cancel")},
            {QStringLiteral("btn") + item + QStringLiteral("Up"), QStringLiteral("Up")},
            {QStringLiteral("btn") + item + QStringLiteral("Down"), QStringLiteral("Down")}};
        auto* row = new QHBoxLayout();
        std::array<QPushButton*, 7> made{};
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = new QPushButton(names[i].second, box);
            made[i]->setObjectName(names[i].first);
            // In a dialog a push button is auto-default unless told otherwise, and Enter in a
            // field could then press one of these.
            made[i]->setAutoDefault(false);
            row->addWidget(made[i]);
        }
        row->addStretch();
        list->addLayout(row);
        for (std::size_t i = 0; i < handlers.size(); ++i)
            connect(made[i], &QPushButton::clicked, this, handlers[i]);
        // Up and Down share one handler, which takes the direction as its argument: true moves up,
        // false moves down.
        connect(made[5], &QPushButton::clicked, this, [this, move] { (this->*move)(true); });
        connect(made[6], &QPushButton::clicked, this, [this, move] { (this->*move)(false); });
        return made;
    };
    const auto personLookup = [this](const char* name, const char* field,
                                     std::function<void(ui::LookupDialog&)> more = {}) {
        auto* lookup = new ui::DBLookupBox(gbRelatedPersons);
        lookup->setObjectName(QLatin1String(name));
        lookup->SetDataSource(&dtmOffense->dsOffPerXref);
        lookup->SetDataField(QLatin1String(field));
        lookup->SetListSource(dsPerLookup_);
        lookup->SetKeyField(QStringLiteral("UNIQUEKEY"));
        lookup->SetListField(QStringLiteral("FULLNAME"));
        // The setup is stored in the lookup, so it takes over the extra step by move. An empty
        // function tests as false, which is how the victim lookup does without one.
        lookup->SetDialogSetup([more = std::move(more)](ui::LookupDialog& dialog) {
            dialog.setWindowTitle(QStringLiteral("Offense Persons"));
            dialog.SetColumns({{QStringLiteral("FULLNAME"), QStringLiteral("Name")}});
            dialog.SetSearchField(QStringLiteral("Lname"));
            if (more) more(dialog);
        });
        return lookup;
    };

    // Relationships.
    auto* persons = new QVBoxLayout(gbRelatedPersons);
    auto* sentence = new QHBoxLayout();
    lblVictimName = new QLabel(gbRelatedPersons);
    lblVictimName->setObjectName(QStringLiteral("lblVictimName"));
    dlbVictim = personLookup("dlbVictim", "PERSON1ID");
    // The object name matters: ShowLinkListCaptions finds this caption by "lblIs" to hide it for a
    // victim, whose name label already ends in " is".
    auto* is = new ui::Caption(QStringLiteral("is"), gbRelatedPersons);
    is->setObjectName(QStringLiteral("lblIs"));
    dlcbRelationship = NewChoiceLookup(gbRelatedPersons, QStringLiteral("dlcbRelationship"),
                                       m.dsOffPerXref, QStringLiteral("RelPer1ToPer2"),
                                       m.tblCfgChoices, 1);
    auto* ofTo = new ui::Caption(QStringLiteral("of / to"), gbRelatedPersons);
    // The offender lookup alone gets the extra button. It runs btnAddOffenderClick, which saves
    // the open rows, adds the person and then brings this editor back to its row.
    dlbOffender = personLookup("dlbOffender", "PERSON2ID", [this](ui::LookupDialog& dialog) {
        dialog.SetExtraButton(QStringLiteral("&Add Offender"), [this] { btnAddOffenderClick(); });
    });
    lblOffenderName = new QLabel(gbRelatedPersons);
    lblOffenderName->setObjectName(QStringLiteral("lblOffenderName"));
    // The row holds the parts of both sentence forms, and ShowLinkListCaptions hides the ones that
    // don't fit. A victim reads "Ann Lee is", relationship, "of / to", offender lookup; a suspect
    // reads victim lookup, "is", relationship, "of / to", "Bob Ray".
    for (QWidget* part : std::initializer_list<QWidget*>{
             lblVictimName, dlbVictim, is, dlcbRelationship, ofTo, dlbOffender, lblOffenderName})
        sentence->addWidget(part);
    persons->addLayout(sentence);
    grdRelatedPersons = new ui::DBGrid(gbRelatedPersons);
    grdRelatedPersons->setObjectName(QStringLiteral("grdRelatedPersons"));
    grdRelatedPersons->SetReadOnly(true);
    grdRelatedPersons->SetRowSelect(true);
    grdRelatedPersons->SetDataSource(&m.dsOffPerXref);
    persons->addWidget(grdRelatedPersons, 1);
    // With a single argument, tuple_cat just turns the array of seven buttons into a tuple that
    // std::tie can be assigned from. The members must stand in the order of names in listButtons.
    std::tie(btnAddRelatedPerson, btnEditRelatedPerson, btnDeleteRelatedPerson,
             btnSaveRelatedPerson, btnCancelRelatedPerson, btnRelatedPersonUp,
             btnRelatedPersonDown) =
        std::tuple_cat(listButtons(
            gbRelatedPersons, persons, QStringLiteral("RelatedPerson"),
            {&TfrmOff_Person::btnAddRelatedPersonClick, &TfrmOff_Person::btnEditRelatedPersonClick,
             &TfrmOff_Person::btnDeleteRelatedPersonClick,
             &TfrmOff_Person::btnSaveRelatedPersonClick,
             &TfrmOff_Person::btnCancelRelatedPersonClick},
            &TfrmOff_Person::MoveRelatedPerson));

    // Related charges.
    auto* charges = new QVBoxLayout(gbRelatedCharges);
    dlbCharge = new ui::DBLookupBox(gbRelatedCharges);
    dlbCharge->setObjectName(QStringLiteral("dlbCharge"));
    dlbCharge->SetDataSource(&m.dsOffPerChargeXref);
    dlbCharge->SetDataField(QStringLiteral("ChargeID"));
    dlbCharge->SetListSource(&m.dtsOFF_AFSS);
    dlbCharge->SetKeyField(QStringLiteral("UNIQUEKEY"));
    dlbCharge->SetListField(QStringLiteral("FSN"));
    // Here m is a reference to the data module, so the stored callbacks refer to the module itself
    // and stay valid after this function returns.
    dlbCharge->SetDialogSetup([&m](ui::LookupDialog& dialog) {
        dialog.setWindowTitle(QStringLiteral("Lookup"));
        dialog.SetColumns({{QStringLiteral("CHARGENUM"), QStringLiteral("Charge #")},
                           {QStringLiteral("FSN"), QStringLiteral("Charge")},
                           {QStringLiteral("FSDESC"), QStringLiteral("Description")},
                           {QStringLiteral("UCRCodeLookup"), QStringLiteral("UCR Code")}});
        // The report number is read when the button is pressed, not when the lookup is built, so
        // it belongs to the report that is current at that moment.
        dialog.SetAddButton(QStringLiteral("&Add Charge"), [&m] {
            ShowChargeDetail(QStringLiteral("NEW"),
                             m.tblOFFENSE.FieldByName(QStringLiteral("OFFENSENO")).AsString(),
                             false);
        });
    });
    charges->addWidget(dlbCharge);
    grdRelatedCharges = new ui::DBGrid(gbRelatedCharges);
    grdRelatedCharges->setObjectName(QStringLiteral("grdRelatedCharges"));
    grdRelatedCharges->SetReadOnly(true);
    grdRelatedCharges->SetRowSelect(true);
    // These columns suit any person type and are set once, unlike those of the relationship grid,
    // which ShowLinkListCaptions sets by type.
    grdRelatedCharges->SetColumns(
        {{QStringLiteral("ChargeCodeLookup"), QStringLiteral("Charge")},
         {QStringLiteral("ChargeDescLookup"), QStringLiteral("Description")},
         {QStringLiteral("ChargeLookup"), QStringLiteral("UCR Code")}});
    grdRelatedCharges->SetDataSource(&m.dsOffPerChargeXref);
    charges->addWidget(grdRelatedCharges, 1);
    std::tie(btnAddRelatedCharge, btnEditRelatedCharge, btnDeleteRelatedCharge,
             btnSaveRelatedCharge, btnCancelRelatedCharge, btnRelatedChargeUp,
             btnRelatedChargeDown) =
        std::tuple_cat(listButtons(
            gbRelatedCharges, charges, QStringLiteral("RelatedCharge"),
            {&TfrmOff_Person::btnAddRelatedChargeClick, &TfrmOff_Person::btnEditRelatedChargeClick,
             &TfrmOff_Person::btnDeleteRelatedChargeClick,
             &TfrmOff_Person::btnSaveRelatedChargeClick,
             &TfrmOff_Person::btnCancelRelatedChargeClick},
            &TfrmOff_Person::MoveRelatedCharge));
}

// Idle until an edit action opens a list.
void TfrmOff_Person::DisableLinkListButtons() {
    // One test covers both lists, since CreateLinkLists makes the two boxes together.
    if (!gbRelatedPersons) return;
    // Passing true switches off the add, edit, delete and move buttons but switches on save,
    // cancel and the inputs; the loop below then switches those off too. Neither value of the
    // argument alone leaves a list fully idle.
    SetRelatedPersonsEditing(true);
    SetRelatedChargesEditing(true);
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnSaveRelatedPerson, btnCancelRelatedPerson, dlbVictim, dlbOffender, dlcbRelationship,
             btnSaveRelatedCharge, btnCancelRelatedCharge, dlbCharge})
        w->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Layout.

void TfrmOff_Person::ShowLinkListLayout(const QString& code) {
    // Adapts the lists to a person type, and also works before their page exists: the actions and
    // queries are set here, while the captions wait until the controls are made.
    TdtmOffense& m = *dtmOffense;
    const bool victim = code == u"V";
    const bool listed = VictimOrOffender(code);
    // Stored before the captions are set, because ShowLinkListCaptions and RelatedPersonsTitle
    // read the type from this member and not from an argument.
    linkListCode_ = code;
    ShowLinkListCaptions();
    actEditRelatedPersons->setText(victim ? QStringLiteral("Edit &Related Offenders")
                                          : QStringLiteral("Edit &Related Victims"));
    const bool shown = listed && bShowPersonInfoTab;
    for (QAction* a : {actEditRelatedPersons, actEditRelatedCharges}) {
        a->setVisible(shown);
        a->setEnabled(shown);
    }
    // Other person types have no lists: their actions are hidden above and the queries are left as
    // they are.
    if (!listed) return;
    db::Query& relationships = m.tblOffPerXref;
    // A row being edited stays as it is; the lists follow on the next showing.
    if (!Editing(relationships)) {
        // Ordered by place on both sides, so that a new row goes last.
        SetDataSetsOrderBy({&relationships}, victim ? QStringLiteral("Person1ID, A.Priority")
                                                    : QStringLiteral("Person2ID, A.Priority"));
        // A victim stands in Person1ID, a suspect or respondent in Person2ID, so the type decides
        // which column must hold this person's key. Changing a person from "V" to "S" changes the
        // line from "Person1ID = :ID" to "Person2ID = :ID" and reopens the list; with the same
        // line it is not reopened here.
        const QString where =
            victim ? QStringLiteral("Person1ID = :ID") : QStringLiteral("Person2ID = :ID");
        // Rows a confirmed type change removes stay hidden.
        if (!removeRelationships_ && GetQueryWhereLine(relationships) != where) {
            SetQueryWhereLine(relationships, where);
            ReopenDataSetWithParams(relationships, QStringLiteral("ID"), GetPersonKey());
        }
    }
    // The lookup offers the opposite side: for a victim the persons of type S and RE, otherwise
    // the victims.
    m.OpenTblOff_PerLookup(PersonText("OFFENSENO"),
                           victim ? QStringLiteral("'S', 'RE'") : QStringLiteral("'V'"),
                           GetPersonKey());
}

// Also used in the save questions, so the shortcut appears there too: "Save changes to Related
// Offenders (F3)?".
QString TfrmOff_Person::RelatedPersonsTitle() const {
    return linkListCode_ == u"V" ? QStringLiteral("Related Offenders (F3)")
                                 : QStringLiteral("Related Victims (F3)");
}

// Shows one half of the sentence and hides the other. For a victim the own name is a label and the
// offender is looked up; for the others it is the reverse. The move buttons appear for a victim
// only.
void TfrmOff_Person::ShowLinkListCaptions() {
    if (!gbRelatedPersons) return;
    const QString& code = linkListCode_;
    const bool victim = code == u"V";
    for (QWidget* part : std::initializer_list<QWidget*>{lblVictimName, dlbOffender,
                                                         btnRelatedPersonUp, btnRelatedPersonDown})
        part->setVisible(victim);
    for (QWidget* part : std::initializer_list<QWidget*>{
             lblOffenderName, dlbVictim, findChild<QLabel*>(QStringLiteral("lblIs"))})
        part->setVisible(!victim);
    gbRelatedPersons->setTitle(RelatedPersonsTitle());
    // The same word serves as column name and title, so the grid shows the person on the other
    // side of the relationship.
    grdRelatedPersons->SetColumns(
        {{victim ? QStringLiteral("Offender") : QStringLiteral("Victim"),
          victim ? QStringLiteral("Offender") : QStringLiteral("Victim")},
         {QStringLiteral("RelPer1ToPer2Calc"), QStringLiteral("Relationship")}});
    lblVictimName->setText(SentenceName(QStringLiteral("[Victim]")) + QStringLiteral(" is"));
    lblOffenderName->setText(
        SentenceName(code == u"RE" ? QStringLiteral("[Respondent]") : QStringLiteral("[Suspect]")));
}

// Switches between two states that exclude each other: with false a row can be added, edited,
// deleted or moved, with true the row being edited can be filled in, saved or cancelled. It
// changes controls only, so callers pass the state the dataset really has.
void TfrmOff_Person::SetRelatedPersonsEditing(bool editing) {
    if (!gbRelatedPersons) return;
    for (QPushButton* b : {btnAddRelatedPerson, btnEditRelatedPerson, btnDeleteRelatedPerson,
                           btnRelatedPersonUp, btnRelatedPersonDown})
        b->setEnabled(!editing);
    for (QWidget* w : std::initializer_list<QWidget*>{btnSaveRelatedPerson, btnCancelRelatedPerson,
                                                      dlbVictim, dlbOffender, dlcbRelationship})
        w->setEnabled(editing);
}

// The counterpart for charges, with dlbCharge as the single input.
void TfrmOff_Person::SetRelatedChargesEditing(bool editing) {
    if (!gbRelatedCharges) return;
    for (QPushButton* b : {btnAddRelatedCharge, btnEditRelatedCharge, btnDeleteRelatedCharge,
                           btnRelatedChargeUp, btnRelatedChargeDown})
        b->setEnabled(!editing);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnSaveRelatedCharge, btnCancelRelatedCharge, dlbCharge})
        w->setEnabled(editing);
}

// ---------------------------------------------------------------------------
// Relationships.

void TfrmOff_Person::actEditRelatedPersonsExecute() {
    // A hidden action means that the person type has no lists or the page is not shown, so a
    // direct call ends here too.
    if (!actEditRelatedPersons->isVisible()) return;
    // The controls used below are null until the page has been made.
    EnsurePage(tsVictimInfo);
    db::Query& charges = dtmOffense->tblOffPerChargeXref;
    // One list edits at a time, so an open charge row is settled first.
    if (Editing(charges)) {
        if (core::MessageDlg(QStringLiteral("Save changes to Related Charges?"),
                             core::MsgDlgType::Confirmation,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes)
            btnSaveRelatedChargeClick();
        else
            btnCancelRelatedChargeClick();
        // A save that failed leaves the charge row in edit. Stopping here keeps that row and its
        // buttons as they are, so the user can correct it.
        if (Editing(charges)) return;
    }
    // As in DisableLinkListButtons, the call and the loop together switch off the whole charge
    // list while relationships are edited.
    SetRelatedChargesEditing(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnSaveRelatedCharge, btnCancelRelatedCharge, dlbCharge})
        w->setEnabled(false);
    FEditMode.erase(emRelatedCharges);
    if (!CanEdit()) return;
    FEditMode.insert(emRelatedPersons);
    pcPerson->setCurrentWidget(tsVictimInfo);
    gbRelatedPersons->setEnabled(true);
    // A relationship row may already be in edit when the action runs. Its save and cancel buttons
    // are then offered at once; otherwise the add, edit and delete buttons are.
    SetRelatedPersonsEditing(Editing(dtmOffense->tblOffPerXref));
    // Add is disabled while a row is open, and the focus then goes to the first input the person
    // type shows: the victim lookup for an offender, the relationship for a victim.
    if (btnAddRelatedPerson->isEnabled())
        btnAddRelatedPerson->setFocus();
    else if (dlbVictim->isVisible())
        dlbVictim->setFocus();
    else
        dlcbRelationship->setFocus();
}

void TfrmOff_Person::btnAddRelatedPersonClick() {
    db::Query& list = dtmOffense->tblOffPerXref;
    // The next place is worked out before Append, while the list still holds just its existing
    // rows.
    const int priority = NextPriority(list);
    const bool victim = PersonText("CODE").toUpper() == u"V";
    list.Append();
    list.FieldByName(QStringLiteral("Priority")).SetAsInteger(priority);
    list.FieldByName(QStringLiteral("OffenseNo")).SetAsString(PersonText("OFFENSENO"));
    // This person's key fills the column of their own side, and the other column is left for the
    // lookup. A victim's key goes into PERSON1ID, so the offender is still to be chosen for
    // PERSON2ID.
    list.FieldByName(victim ? QStringLiteral("PERSON1ID") : QStringLiteral("PERSON2ID"))
        .SetAsString(GetPersonKey());
    SetRelatedPersonsEditing(true);
    if (victim)
        dlcbRelationship->setFocus();
    else
        dlbVictim->setFocus();
}

void TfrmOff_Person::btnEditRelatedPersonClick() {
    db::Query& list = dtmOffense->tblOffPerXref;
    if (!list.Active() || list.IsEmpty()) return;
    // If the row can't be put into edit, the error is shown and the buttons stay as they were,
    // since no edit has begun.
    try {
        list.Edit();
    } catch (const Exception& e) {
        ShowError(e);
        return;
    }
    SetRelatedPersonsEditing(true);
    if (PersonText("CODE").toUpper() == u"V")
        dlcbRelationship->setFocus();
    else
        dlbVictim->setFocus();
}

void TfrmOff_Person::btnDeleteRelatedPersonClick() {
    DeleteListRow(dtmOffense->tblOffPerXref);
}

// Posts the open row and leaves relationship editing. Callers can't see a failure from the call
// itself; they test Editing on the list afterwards, because a failed post returns early with the
// row still open.
void TfrmOff_Person::btnSaveRelatedPersonClick() {
    db::Query& list = dtmOffense->tblOffPerXref;
    // Taken before the post, while the row being saved is surely the current one.
    const QString key = list.FieldByName(QStringLiteral("UNIQUEKEY")).AsString();
    if (Editing(list) && !PostListRow(list)) return;
    // After a confirmed type change the closing save removes the old relationships. Noting this
    // key keeps the row just saved out of that removal.
    if (removeRelationships_) keptLinks_ << key;
    SetRelatedPersonsEditing(false);
    FEditMode.erase(emRelatedPersons);
    // Gives the charge list its row buttons back, which opening this list had switched off.
    SetRelatedChargesEditing(false);
}

void TfrmOff_Person::btnCancelRelatedPersonClick() {
    db::Query& list = dtmOffense->tblOffPerXref;
    if (Editing(list)) list.Cancel();
    SetRelatedPersonsEditing(false);
    FEditMode.erase(emRelatedPersons);
}

void TfrmOff_Person::MoveRelatedPerson(bool Up) {
    MoveListRow(dtmOffense->tblOffPerXref, Up);
}

// ---------------------------------------------------------------------------
// Related charges.

void TfrmOff_Person::actEditRelatedChargesExecute() {
    // Works like actEditRelatedPersonsExecute with the lists swapped: an open relationship row is
    // saved or cancelled first, and a failed save stops the switch.
    if (!actEditRelatedCharges->isVisible()) return;
    EnsurePage(tsVictimInfo);
    db::Query& relationships = dtmOffense->tblOffPerXref;
    if (Editing(relationships)) {
        if (core::MessageDlg(QStringLiteral("Save changes to ") + RelatedPersonsTitle() + u'?',
                             core::MsgDlgType::Confirmation,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes)
            btnSaveRelatedPersonClick();
        else
            btnCancelRelatedPersonClick();
        if (Editing(relationships)) return;
    }
    // The whole relationship list goes idle, its save and cancel buttons included, before the
    // charges open.
    SetRelatedPersonsEditing(true);
    for (QWidget* w : std::initializer_list<QWidget*>{btnSaveRelatedPerson, btnCancelRelatedPerson,
                                                      dlbVictim, dlbOffender, dlcbRelationship})
        w->setEnabled(false);
    FEditMode.erase(emRelatedPersons);
    if (!CanEdit()) return;
    FEditMode.insert(emRelatedCharges);
    pcPerson->setCurrentWidget(tsVictimInfo);
    gbRelatedCharges->setEnabled(true);
    // Follows the dataset: a charge row still open shows save and cancel, otherwise the list
    // starts with its row buttons.
    SetRelatedChargesEditing(Editing(dtmOffense->tblOffPerChargeXref));
    if (btnAddRelatedCharge->isEnabled())
        btnAddRelatedCharge->setFocus();
    else
        dlbCharge->setFocus();
}

void TfrmOff_Person::btnAddRelatedChargeClick() {
    db::Query& list = dtmOffense->tblOffPerChargeXref;
    // Read before Append for the same reason as with relationships: the new row must not count
    // among the places already taken.
    const int priority = NextPriority(list);
    list.Append();
    list.FieldByName(QStringLiteral("Priority")).SetAsInteger(priority);
    // A charge link has one person column, so the side of the person plays no part here.
    list.FieldByName(QStringLiteral("PersonID")).SetAsString(GetPersonKey());
    list.FieldByName(QStringLiteral("OffenseNo")).SetAsString(PersonText("OFFENSENO"));
    SetRelatedChargesEditing(true);
    dlbCharge->setFocus();
}

void TfrmOff_Person::btnEditRelatedChargeClick() {
    db::Query& list = dtmOffense->tblOffPerChargeXref;
    if (!list.Active() || list.IsEmpty()) return;
    try {
        list.Edit();
    } catch (const Exception& e) {
        ShowError(e);
        return;
    }
    SetRelatedChargesEditing(true);
    dlbCharge->setFocus();
}

void TfrmOff_Person::btnDeleteRelatedChargeClick() {
    DeleteListRow(dtmOffense->tblOffPerChargeXref);
}

// Unlike the relationship save, this reads the saved row back afterwards, because the grid's
// charge columns come from the list's statement and not from the row that was posted.
void TfrmOff_Person::btnSaveRelatedChargeClick() {
    db::Query& list = dtmOffense->tblOffPerChargeXref;
    // Key and state are both taken before the post, which ends the insert state and would make an
    // added row look like an edited one.
    const QString key = list.FieldByName(QStringLiteral("UNIQUEKEY")).AsString();
    // Added with the next place, the row is last as the list would read it.
    const bool added = list.State() == db::DataSetState::Insert;
    {
        // The grid shows the saved row once, as the list reads it.
        const db::ControlsDisabled quiet(list);
        // An early return also ends the block, so the controls come back on after a failed post,
        // with the row still in edit.
        if (Editing(list) && !PostListRow(list)) return;
        // The charge's own columns come with the list's statement: the
        // added row read alone, the list after an edit.
        if (!added || !RefreshCurrentRowWhere(list, QStringLiteral("  Xref.UNIQUEKEY = :UniqueKey"),
                                              QStringLiteral("UniqueKey"), key)) {
            // Reached after an edit, or when reading the added row alone returned false. The list
            // is then read again as a whole and put back on the saved charge.
            RefreshDataSetKeepPosition(list);
            list.Locate(QStringLiteral("UNIQUEKEY"), key);
        }
    }
    // Spares the saved charge from the removal that a confirmed type change has scheduled for the
    // closing save.
    if (removeRelatedCharges_) keptLinks_ << key;
    SetRelatedChargesEditing(false);
    FEditMode.erase(emRelatedCharges);
    SetRelatedPersonsEditing(false);
}

void TfrmOff_Person::btnCancelRelatedChargeClick() {
    db::Query& list = dtmOffense->tblOffPerChargeXref;
    if (Editing(list)) list.Cancel();
    SetRelatedChargesEditing(false);
    FEditMode.erase(emRelatedCharges);
}

void TfrmOff_Person::MoveRelatedCharge(bool Up) {
    MoveListRow(dtmOffense->tblOffPerChargeXref, Up);
}

// ---------------------------------------------------------------------------
// The closing questions and the nested offender add.

bool TfrmOff_Person::AskPendingLinks() {
    // Settles each list row still in edit before the form closes. Yes leaves the row open and
    // notes its list for the closing save, No cancels the row at once, and Cancel stops the
    // closing. For example, with Yes for relationships, No for charges and Cancel for weapons, the
    // form stays open, the relationship row is still in edit and the charge row's changes are
    // gone.
    TdtmOffense& m = *dtmOffense;
    pendingLinks_.clear();
    const std::pair<db::Query*, QString> lists[] = {
        {&m.tblOffPerXref, RelatedPersonsTitle()},
        {&m.tblOffPerChargeXref, QStringLiteral("Related Charges")},
        {&m.tblOff_WeaponXref, QStringLiteral("Weapons")}};
    for (const auto& [list, caption] : lists) {
        if (!Editing(*list)) continue;
        switch (core::MessageDlg(
            QStringLiteral("Save changes to ") + caption + u'?', core::MsgDlgType::Confirmation,
            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No, core::MsgDlgBtn::Cancel})) {
            case core::ModalResult::Yes:
                pendingLinks_.push_back(list);
                break;
            case core::ModalResult::No:
                list->Cancel();
                break;
            // Also catches any result other than Yes and No, so a question dismissed in another
            // way keeps the form open. The noted lists are forgotten, since no save follows.
            default:
                pendingLinks_.clear();
                return false;
        }
    }
    return true;
}

void TfrmOff_Person::TakePendingLinks() {
    // Collects the same three lists as AskPendingLinks, but without asking: their rows have to be
    // saved before another person is added.
    TdtmOffense& m = *dtmOffense;
    pendingLinks_.clear();
    for (db::DataSet* list : std::initializer_list<db::DataSet*>{
             &m.tblOffPerXref, &m.tblOffPerChargeXref, &m.tblOff_WeaponXref})
        if (Editing(*list)) pendingLinks_.push_back(list);
}

void TfrmOff_Person::btnAddOffenderClick() {
    // Runs from inside the offender lookup. It saves what is open, lets a nested editor add the
    // person, then puts this editor back on its person, relationship and edit states. The nested
    // editor works on the same data module, so its cursors can't be expected to stay in place.
    TdtmOffense& m = *dtmOffense;
    db::Query& relationships = m.tblOffPerXref;
    // States and keys are noted before anything is saved, because posting ends the edits and the
    // nested editor can leave another person current.
    const bool personEditing = EditingEnabled();
    const bool relationshipEditing = Editing(relationships);
    const QString person = GetPersonKey();
    const QString reportKey = PersonText("OffenseReportUniqueFKey");
    TakePendingLinks();
    // A closed list has no row to remember; the empty key then skips the Locate further down.
    const QString relationship =
        relationships.Active() ? relationships.FieldByName(QStringLiteral("UNIQUEKEY")).AsString()
                               : QString();
    try {
        // With the person in edit, the save goes through PostPerson. Otherwise there is no person
        // row to post, and the open list rows alone are posted in one transaction.
        if (personEditing) {
            PostPerson();
        } else {
            std::vector<TTransactionStep> steps;
            for (db::DataSet* list : pendingLinks_)
                steps.emplace_back(*list);
            PostInTransaction(m.dbOffense, steps);
            pendingLinks_.clear();
        }
    } catch (const Exception& e) {
        // Without a successful save no person is added, and the rows are no longer marked as
        // pending.
        pendingLinks_.clear();
        ShowError(e);
        return;
    }
    fmOff_Person::AddOffensePerson(reportKey, QStringLiteral("V"));
    // The nested editor leaves its person current when it saved one.
    const QString added = GetPersonKey() != person ? GetPersonKey() : QString();

    // This editor's state as it was.
    m.tblOFF_PER.Locate(QStringLiteral("UniqueKey"), person);
    OldPersonType = PersonText("CODE").toUpper();
    UpdatePersonTypeLayout();
    if (!relationship.isEmpty()) relationships.Locate(QStringLiteral("UNIQUEKEY"), relationship);
    // The weapon links are read by person, so they are opened again with this person's key.
    ReopenDataSetWithParams(m.tblOff_WeaponXref, QStringLiteral("Link"), person);
    try {
        // The relationship was posted above, so it has to be put back into edit for the user to go
        // on choosing its offender. An error here is shown, and the rest of the restore still
        // runs.
        if (relationshipEditing && !relationships.IsEmpty()) relationships.Edit();
    } catch (const Exception& e) {
        ShowError(e);
    }
    if (personEditing) EnterEdit();
    // Uses the state the list really has and not the remembered one, so if Edit failed the row
    // buttons are offered instead of save and cancel.
    SetRelatedPersonsEditing(Editing(relationships));
    UpdateActionStates();
    // Puts the lookup's list on the new person, so that the user need not search for them.
    if (!added.isEmpty()) m.tblOff_PerLookup.Locate(QStringLiteral("UNIQUEKEY"), added);
}
