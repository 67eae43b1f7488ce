#include "offense/dmOffense.h"

#include "foundation/utDataRoutines.h"

#include <optional>

namespace {

// Every row of the list whose priority is above the deleted one moves up a place.
void CloseUpAfterDelete(db::Query& DataSet, db::Field& priority, int CurrentPriority) {
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
        if (priority.AsInteger() > CurrentPriority) {
            DataSet.Edit();
            priority.SetAsInteger(priority.AsInteger() - 1);
            DataSet.Post();
        }
}

// The current row trades places with the row at Target, parked on Parking in
// between. A locate that finds no row stays where it stood, so without a row
// at Target the current row simply takes it.
void Swap(db::Query& DataSet, db::Field& priority, int Parking, int CurrentPriority, int Target) {
    const auto set = [&](int value) {
        DataSet.Edit();
        priority.SetAsInteger(value);
        DataSet.Post();
    };
    set(Parking);
    DataSet.Locate(priority.FieldName(), Target);
    set(CurrentPriority);
    DataSet.Locate(priority.FieldName(), Parking);
    set(Target);
}

}  // namespace

void TdtmOffense::ResetRecordPriority(TRecordPriorityAction Action, db::Query& DataSet,
                                      const QString& FieldName, int PriorityFirst,
                                      int CurrentPriority) {
    if (DataSet.IsEmpty() || Action == rpaNone) return;
    std::optional<int> target;
    if (Action == rpaMoveUp) {
        if (DataSet.RecordCount() >= 2 && CurrentPriority != PriorityFirst)
            target = CurrentPriority - 1;
    } else if (Action == rpaMoveDown) {
        // The list is ordered by priority: the last row has none below it.
        if (DataSet.RecordCount() >= 2) {
            DataSet.Next();
            if (!DataSet.Eof()) {
                DataSet.Prior();
                target = CurrentPriority + 1;
            }
        }
    }
    if (Action != rpaDelete && !target) return;

    // The posts run as one change, so that a failure leaves no row parked or
    // two rows at one place.
    db::Field& priority = DataSet.FieldByName(FieldName);
    const db::Bookmark start = DataSet.GetBookmark();
    const bool own = !dbOffense.InTransaction();
    if (own) dbOffense.StartTransaction();
    try {
        if (Action == rpaDelete)
            CloseUpAfterDelete(DataSet, priority, CurrentPriority);
        else
            Swap(DataSet, priority, PriorityFirst - 1, CurrentPriority, *target);
        if (own) dbOffense.Commit();
    } catch (...) {
        if (DataSet.State() == db::DataSetState::Edit) DataSet.Cancel();
        if (own) dbOffense.Rollback();
        if (DataSet.BookmarkValid(start)) DataSet.GotoBookmark(start);
        RefreshDataSetKeepPosition(DataSet);
        throw;
    }
}

void TdtmOffense::ConnectCrossReferenceEvents() {
    const auto handler = [this](void (TdtmOffense::*method)()) {
        return [this, method](db::DataSet&) { (this->*method)(); };
    };
    tblOFF_PER.AfterScroll = handler(&TdtmOffense::tblOFF_PERAfterScroll);
    tblOff_Per_Sus.AfterScroll = handler(&TdtmOffense::tblOff_Per_SusAfterScroll);
    tblOff_Business.AfterScroll = handler(&TdtmOffense::tblOff_BusinessAfterScroll);
    tblOff_Weapon.AfterScroll = handler(&TdtmOffense::tblOff_WeaponAfterScroll);
    tblOffPerXref.AfterEdit = handler(&TdtmOffense::tblOffPerXrefAfterEdit);
}

void TdtmOffense::tblOFF_PERAfterScroll() {
    const QString key = tblOFF_PER.FieldByName(QStringLiteral("UNIQUEKEY")).AsString();
    SetQueryWhereLine(tblOffPerXref,
                      tblOFF_PER.FieldByName(QStringLiteral("CODE")).AsString() == u"V"
                          ? QStringLiteral("Person1ID = :ID")
                          : QStringLiteral("Person2ID = :ID"));
    ReopenDataSetsWithParams({&tblOffPerXref, &tblOffPerChargeXref}, QStringLiteral("ID"), key);
    ReopenDataSetWithParams(qryLinkedArrestReports, QStringLiteral("UniqueKey"), key);
}

void TdtmOffense::tblOff_Per_SusAfterScroll() {
    // Opening a report opens the suspects before the persons.
    if (!tblOFF_PER.Active()) return;
    tblOFF_PER.Locate(QStringLiteral("UniqueKey"),
                      tblOff_Per_Sus.FieldByName(QStringLiteral("UniqueKey")).AsString());
}

void TdtmOffense::tblOff_BusinessAfterScroll() {
    ReopenDataSetWithParams(tblOffBusChargeXref, QStringLiteral("ID"),
                            tblOff_Business.FieldByName(QStringLiteral("UNIQUEKEY")).AsString());
}

void TdtmOffense::tblOff_WeaponAfterScroll() {
    ReopenDataSetsWithParams({&tblOffPerWeaponXref, &tblOffChargeWeaponXref},
                             QStringLiteral("Weapon"),
                             tblOff_Weapon.FieldByName(QStringLiteral("UNIQUEKEY")).AsString());
}

void TdtmOffense::tblOffPerXrefAfterEdit() {
    OffPerXrefSave = true;
}
