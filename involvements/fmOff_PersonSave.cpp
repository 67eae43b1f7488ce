// The person editor's entry routines, closing and saving.
#include "involvements/fmOff_Person.h"

#include "foundation/TvSQLDatabase.h"
#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utRMSEditFlags.h"
#include "foundation/utTvUtils.h"
#include "involvements/TMNIPersonPresenter.h"
#include "involvements/TMNIPersonView.h"
#include "involvements/TMniPersonFinder.h"
#include "involvements/TOffensePersonFinder.h"
#include "involvements/TOffensePersonPresenter.h"
#include "involvements/dmMNI.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Modal.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace {

db::Field& PersonField(const char* name) {
    return dtmOffense->tblOFF_PER.FieldByName(QLatin1String(name));
}

void SetPersonTypeList(const QString& CodeList) {
    db::Query& types = dtmOffense->qryCfgOffenseReportPersonType;
    // Open on that list already: every showing's close would read it again.
    if (types.Active() && types.MacroByName(QStringLiteral("CodeList")).Value() == CodeList) return;
    types.Close();
    types.MacroByName(QStringLiteral("CodeList")).SetValue(CodeList);
    types.Open();
}

// A new row with the next placeholder number.
void AppendUnlinkedPerson() {
    TdtmOffense& m = *dtmOffense;
    const QString number = m.CalcNoLinkEcsoid();
    m.tblOFF_PER.Append();
    PersonField("ECSOID").SetAsString(number);
    PersonField("ECSOID_BAK").SetAsString(number);
}

// Deletes of the person's link rows of the kinds asked for: relationships on
// either side, related charges, weapon links.
void AddLinkRemovals(std::vector<TTransactionStep>& steps, const QString& person,
                     bool relationships, bool charges, bool weapons,
                     const QStringList& kept = {}) {
    TdtmOffense& m = *dtmOffense;
    // The kept rows' keys are bound, one parameter each.
    QString spared;
    QVariantList keys;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        spared += QStringLiteral(" AND (UNIQUEKEY <> :Kept%1)").arg(i);
        keys << kept[i];
    }
    if (relationships)
        steps.emplace_back([&m, person, spared, keys] {
            DeleteRecords(m.dbOffense, {QStringLiteral("Off_PerXref")},
                          QStringLiteral("((PERSON1ID = :Person1) OR (PERSON2ID = :Person2))") +
                              spared,
                          QVariantList{person, person} + keys);
        });
    if (charges)
        steps.emplace_back([&m, person, spared, keys] {
            DeleteRecords(m.dbOffense, {QStringLiteral("Off_PerChargeXref")},
                          QStringLiteral("(PERSONID = :Person)") + spared,
                          QVariantList{person} + keys);
        });
    if (weapons)
        steps.emplace_back([&m, person] {
            DeleteRecords(m.dbOffense, {QStringLiteral("Off_WeaponXref")},
                          QStringLiteral("(LINK = :Link) AND (LINKTYPE = 'P')"), {person});
        });
}

// An edited row none of whose sort columns changed: the list read again
// would show it where it is.
bool KeepsPlaceInList(db::Query& list) {
    if (list.State() != db::DataSetState::Edit) return false;
    for (const QString& item : GetQueryOrderBy(list).split(u',', Qt::SkipEmptyParts)) {
        const QString column = StripSortDirection(item.trimmed()).trimmed();
        const db::Field* field = list.FindField(column.mid(column.lastIndexOf(u'.') + 1));
        if (!field || field->Value() != field->OldValue()) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<TfrmOff_Person> CreatePersonForm() {
    auto form = std::make_unique<TfrmOff_Person>();
    TdtmOffense& m = *dtmOffense;
    // A laptop has no master name index: no finder, no presenter.
    if (m.TvConfigInfo.IsMobile() || !dtmMNI) return form;
    auto mniPresenter = std::make_shared<TMNIPersonPresenter>(
        std::make_shared<TMNIPersonView>(), std::make_shared<TMniPersonFinder>(dtmMNI->dbMNI));
    TOffensePersonPresenter::Create(*form, std::make_shared<TOffensePersonFinder>(m.dbOffense),
                                    std::move(mniPresenter));
    return form;
}

namespace fmOff_Person {

void AddOffensePerson(const QString& OffenseKey, const QString& AddMode) {
    TdtmOffense& m = *dtmOffense;
    std::unique_ptr<TfrmOff_Person> form;
    if (m.TvConfigInfo.IsMobile()) {
        bool link = m.UseMNI == umYes;
        if (m.UseMNI == umAsk)
            link = core::MessageDlg(QStringLiteral("Do you want to link to the MNI?"),
                                    core::MsgDlgType::Confirmation,
                                    {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) ==
                   core::ModalResult::Yes;
        // Adding nothing without a word would look like a lost click.
        if (link) {
            core::MessageDlg(QStringLiteral("The master name index cannot be searched on this "
                                            "laptop."),
                             core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
            return;
        }
        AppendUnlinkedPerson();
    } else if (AddMode == u"U") {
        AppendUnlinkedPerson();
        for (const char* name : {"LNAME", "MNAME", "FNAME"})
            PersonField(name).SetAsString(QStringLiteral("UNKNOWN"));
        PersonField("ISUNKNOWN").SetAsBoolean(true);
    } else {
        form = CreatePersonForm();
        try {
            if (!form->AddFromMNI(OffenseKey)) return;
        } catch (const Exception& e) {
            // No library, or one that failed: said, and nothing added.
            if (m.tblOFF_PER.State() == db::DataSetState::Insert) m.tblOFF_PER.Cancel();
            core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
            return;
        }
    }
    const QString offenseNo = m.GetOffenseNoByUniqueKey(OffenseKey);
    PersonField("OFFENSENO").SetAsString(offenseNo);
    PersonField("OFFENSENOB").SetAsString(offenseNo);
    PersonField("OffenseReportUniqueFKey").SetAsString(OffenseKey);
    TfrmOff_Person::CalcPersonAges();
    if (!form) form = CreatePersonForm();
    if (AddMode == u"V") {
        SetPersonTypeList(QStringLiteral("AND Code = 'S'"));
        form->bShowPersonInfoTab = false;
    } else {
        SetPersonTypeList(QString());
    }
    form->SetEditMode({emInvolvement, emAdditionalInfo, emStatement, emDetails,
                       emAdditionalPersonInfo, emRelatedPersons, emRelatedCharges});
    // Opened from the weapon editor: the weapon is the one being edited.
    if (AddMode == u"W") {
        form->EnsurePage(form->tsAdditionalInfo);
        form->gbWeapons->hide();
    }
    form->BindDetailFields(true);
    form->pcPerson->setCurrentWidget(form->tsPerson);
    ui::ShowModal(*form);
    // A form closed without its own close leaves no row half-added.
    if (m.tblOFF_PER.State() == db::DataSetState::Insert) m.tblOFF_PER.Cancel();
}

void ViewOffensePerson() {
    std::unique_ptr<TfrmOff_Person> form = CreatePersonForm();
    form->pcPerson->setCurrentWidget(form->tsPerson);
    ui::ShowModal(*form);
}

void InstallPersonEditor() {
    ::AddOffensePerson.Install(
        [](const QString& key, const QString& mode) { AddOffensePerson(key, mode); });
    ::ViewOffensePerson.Install([] { ViewOffensePerson(); });
}

}  // namespace fmOff_Person

// ---------------------------------------------------------------------------
// Closing and saving.

void TfrmOff_Person::actCancelChangesExecute() {
    TdtmOffense& m = *dtmOffense;
    db::DataSet& person = m.tblOFF_PER;
    // Links posted while the person was being added carry its key: they go
    // with it, all or none.
    if (person.State() == db::DataSetState::Insert && !GetPersonKey().isEmpty()) {
        // A list row still being edited would outlive the person it names.
        for (db::DataSet* links : {static_cast<db::DataSet*>(&m.tblOffPerXref),
                                   static_cast<db::DataSet*>(&m.tblOffPerChargeXref),
                                   static_cast<db::DataSet*>(&m.tblOff_WeaponXref)})
            if (links->State() == db::DataSetState::Insert ||
                links->State() == db::DataSetState::Edit)
                links->Cancel();
        std::vector<TTransactionStep> steps;
        AddLinkRemovals(steps, GetPersonKey(), true, true, true);
        try {
            PostInTransaction(m.dbOffense, steps);
        } catch (const Exception& e) {
            core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
            return;
        }
        for (db::DataSet* links : {static_cast<db::DataSet*>(&m.tblOffPerXref),
                                   static_cast<db::DataSet*>(&m.tblOffPerChargeXref),
                                   static_cast<db::DataSet*>(&m.tblOff_WeaponXref)})
            if (links->Active()) links->Refresh();
    }
    if (EditingEnabled()) person.Cancel();
    // The rows a type change hid stay.
    removeRelationships_ = removeRelatedCharges_ = false;
    keptLinks_.clear();
    close();
}

void TfrmOff_Person::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    // Not the dialog's own close, which would reject: rejecting closes here.
    event->accept();
}

bool TfrmOff_Person::FormCloseQuery() {
    TdtmOffense& m = *dtmOffense;
    db::DataSet& person = m.tblOFF_PER;
    RestoreLookupFilter();
    if (!AskPendingLinks()) return false;
    if (!EditingEnabled()) {
        // List rows alone, in one transaction.
        if (pendingLinks_.empty()) return true;
        std::vector<TTransactionStep> steps;
        for (db::DataSet* list : pendingLinks_)
            steps.emplace_back(*list);
        pendingLinks_.clear();
        try {
            PostInTransaction(m.dbOffense, steps);
        } catch (const Exception& e) {
            core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
            return false;
        }
        return true;
    }
    if (PersonField("CODE").IsNull()) {
        core::MessageDlg(QStringLiteral("Choose a person type before saving."),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        FEditMode.insert(emInvolvement);
        UpdateActionStates();
        pcPerson->setCurrentWidget(tsPerson);
        dlcbPersonType->setFocus();
        pendingLinks_.clear();
        return false;
    }
    if (edtAge->DataField().compare(QStringLiteral("CALCAGE"), Qt::CaseInsensitive) == 0 && !edtAge->isReadOnly()) {
        ui::FieldDataLink::ShowCurrent(*edtAge);
        PersonField("APPROX_AGE").SetAsString(edtAge->text());
    }
    const QString key = GetPersonKey();
    const bool keepsPlace = KeepsPlaceInList(m.tblOFF_PER);
    const PersonListReads written = ListsTheSaveWrites();
    // The controls show the saved person once, as read again, not first the
    // row posted or at its old place.
    const db::ControlsDisabled quiet(person);
    try {
        PostPerson();
    } catch (const Exception& e) {
        // Everything stays pending: the user may try again or cancel.
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return false;
    }
    // A row that keeps its place is read again alone, with the lists beside
    // it the save changed; the list otherwise, the lists following.
    if (keepsPlace &&
        RefreshCurrentRowWhere(m.tblOFF_PER, QStringLiteral("A.UniqueKey = :UniqueKey"),
                               QStringLiteral("UniqueKey"), key)) {
        m.ReadPersonLists({written.relationships || !m.RelationshipsNameCurrentPerson(),
                           written.charges});
        return true;
    }
    person.Refresh();
    person.Locate(QStringLiteral("UniqueKey"), key);
    return true;
}

PersonListReads TfrmOff_Person::ListsTheSaveWrites() const {
    TdtmOffense& m = *dtmOffense;
    const auto pending = [this](const db::DataSet& list) {
        return std::find(pendingLinks_.begin(), pendingLinks_.end(), &list) != pendingLinks_.end();
    };
    // Another type may read the relationships by the other side.
    const db::Field& type = PersonField("CODE");
    const bool retyped = type.Value() != type.OldValue();
    return {retyped || removeRelationships_ || pending(m.tblOffPerXref),
            retyped || removeRelatedCharges_ || pending(m.tblOffPerChargeXref)};
}

void TfrmOff_Person::PostPerson() {
    TdtmOffense& m = *dtmOffense;
    std::vector<TTransactionStep> steps;
    const QString person = GetPersonKey();
    // The list rows the user kept, then what a confirmed type change removes
    // (sparing rows added since), then the arrest reports and the person.
    QStringList kept = keptLinks_;
    for (db::DataSet* list : pendingLinks_) {
        steps.emplace_back(*list);
        kept << list->FieldByName(QStringLiteral("UNIQUEKEY")).AsString();
    }
    pendingLinks_.clear();
    AddLinkRemovals(steps, person, removeRelationships_, removeRelatedCharges_, false, kept);
    if (UpdateLinkedArrestReportsOnPost) {
        const QString key = GetPersonKey();
        const auto text = [](const char* name) { return PersonField(name).AsString().trimmed(); };
        const QString info = u'(' + text("CODE") + QStringLiteral(") ") +
                             FormatPersonName(text("CalcFName"), text("CalcMName"),
                                              text("CalcLName"), text("CalcTitle"), 0) +
                             QStringLiteral(" [") + text("CalcMNINo") + u']';
        const QString offenseNo = PersonField("OFFENSENO").AsString().trimmed();
        steps.emplace_back([&m, key, info, offenseNo, this] {
            m.UpdateAndLogLinkedArrestReports(m.dbOffense, FUserName, key, offenseNo, info);
        });
    }
    steps.emplace_back(m.tblOFF_PER);
    PostInTransaction(m.dbOffense, steps);
    removeRelationships_ = removeRelatedCharges_ = false;
    keptLinks_.clear();
}

void TfrmOff_Person::FormClose() {
    SetPersonTypeList(QString());
    ArrestEditFlagList.clear();
    ValidationEditorClosed(btnErrorsAndWarnings);
}
