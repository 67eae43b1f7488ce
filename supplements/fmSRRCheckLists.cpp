// The subject-resistance editor's check lists of codes: the subject's and
// the officer's injury locations and the officer's resistance types, filled
// from the code tables, checked from the stored rows and saved back.
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "platform/ui/CheckListBox.h"
#include "supplements/dmSRR.h"
#include "supplements/fmSRR.h"
#include "supplements/utSRRRows.h"

// Turns a table of codes into a list of ticked items and back again. Filling hides the list and
// stores a TKey in each item's data, which needs the metatype declared here. Checking then ticks
// the codes found in the stored rows, and last the retired codes left unticked are dropped and the
// list is shown. Dropping before checking would lose retired codes a report still uses. Saving
// compares the ticks with the stored rows and writes only the differences.
Q_DECLARE_METATYPE(TKey)

namespace {

TKey EntryOf(const ui::CheckListBox& AList, int AIndex) {
    return AList.Data(AIndex).value<TKey>();
}

// Empty when no officer row is current; SaveCodes then returns early, and RefreshOfficerLists
// reopens its queries with an empty key.
QString OfficerKey() {
    const db::Query& officers = dtmSRR->qryEmployees;
    return officers.Active() && !officers.IsEmpty()
               ? officers.FieldByName(QStringLiteral("UniqueKey")).AsString()
               : QString();
}

}  // namespace

void TfrmSRR::FillCodeList(ui::CheckListBox& AList, db::Query& ACodes) {
    AList.hide();
    AList.clear();
    if (!ACodes.Active()) ACodes.Open();
    // The loop moves the cursor of a query others may use, so its row is restored afterwards; 0
    // stands for an empty query with nothing to restore.
    const db::Bookmark at = ACodes.IsEmpty() ? 0 : ACodes.GetBookmark();
    for (ACodes.First(); !ACodes.Eof(); ACodes.Next())
        AList.AddItem(ACodes.FieldByName(QStringLiteral("Description")).AsString(),
                      QVariant::fromValue(
                          TKey{ACodes.FieldByName(QStringLiteral("UniqueKey")).AsString(),
                               ACodes.FieldByName(QStringLiteral("Include")).AsBoolean()}));
    if (at) ACodes.GotoBookmark(at);
    AList.SortByText();
}

void TfrmSRR::CheckCodes(ui::CheckListBox& AList, db::Query& AStored, const QString& AField,
                         bool AReorder) {
    // Old ticks go first, so an inactive AStored leaves the whole list unticked.
    for (int i = 0; i < AList.Count(); ++i)
        AList.SetChecked(i, false);
    if (AStored.Active()) {
        QSet<QString> stored;
        for (AStored.First(); !AStored.Eof(); AStored.Next())
            stored.insert(AStored.FieldByName(AField).AsString());
        for (int i = 0; i < AList.Count(); ++i)
            if (stored.contains(EntryOf(AList, i).RecordKey)) AList.SetChecked(i, true);
    }
    if (AReorder)
        MoveCheckedItemsFirst(AList);
    else
        AList.SortByText();
}

// With B and D checked, A B C D becomes B D C A after the first pass and B D A C after the second,
// which undoes the reversal of the unchecked items.
void TfrmSRR::MoveCheckedItemsFirst(ui::CheckListBox& AList) {
    AList.SortByText();
    // Twice from the end: every unchecked item goes behind the checked ones,
    // each group keeping its alphabetical order.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = AList.Count() - 1; i >= 0; --i)
            if (!AList.Checked(i)) AList.MoveToEnd(i);
    AList.show();
}

void TfrmSRR::RemoveRetiredItems(ui::CheckListBox& AList) {
    // Backwards, because deleting an item shifts those behind it. A retired code that is still
    // ticked stays in the list.
    for (int i = AList.Count() - 1; i >= 0; --i)
        if (!EntryOf(AList, i).Include && !AList.Checked(i)) AList.DeleteItem(i);
    AList.show();
}

void TfrmSRR::SaveCodes(ui::CheckListBox& AList, db::Query& AStored, const QString& AField,
                        const QString& AOwnerKey, bool AReorder) {
    TdtmSRR& m = *dtmSRR;
    // Without an owner key a new row would belong to nobody.
    if (!AStored.Active() || AOwnerKey.isEmpty() || AList.ReadOnly()) return;
    m.InTransaction({&AStored}, [&] {
        for (int i = 0; i < AList.Count(); ++i) {
            const QString code = EntryOf(AList, i).RecordKey;
            const bool stored = AStored.Locate(AField, code);
            // A code both ticked and stored, or neither, needs no write.
            if (!AList.Checked(i) && stored) {
                AStored.Delete();
            } else if (AList.Checked(i) && !stored) {
                srr::AppendReportRow(AStored);
                AStored.FieldByName(AField).SetAsString(code);
                AStored.FieldByName(QStringLiteral("FKPerson")).SetAsString(AOwnerKey);
                AStored.Post();
            }
        }
    });
    if (AReorder) MoveCheckedItemsFirst(AList);
}

void TfrmSRR::SaveSubjectInjuryLocations() {
    SaveCodes(*clbSubjectInjuryLocations, dtmSRR->qrySubjectInjuries,
              QStringLiteral("InjuryLocation"), dtmSRR->ReportKey(), true);
}

void TfrmSRR::SaveEmployeeInjuryLocations() {
    // OfficerKey is read at the moment of saving, so this has to run while the officer whose ticks
    // are shown is still the current row.
    SaveCodes(*clbEmployeeInjuryLocations, dtmSRR->qryEmployeeInjuries,
              QStringLiteral("InjuryLocation"), OfficerKey(), false);
}

void TfrmSRR::SaveResistanceTypes() {
    SaveCodes(*clbEmployeeResistanceEncountered, dtmSRR->qryResistanceEncountered,
              QStringLiteral("ResistanceType"), OfficerKey(), false);
}

void TfrmSRR::RefreshOfficerLists() {
    TdtmSRR& m = *dtmSRR;
    // The stored rows have to be those of the current officer before CheckCodes reads them below.
    ReopenDataSetsWithParams({&m.qryEmployeeInjuries, &m.qryResistanceEncountered},
                             QStringLiteral("EmployeeKey"), OfficerKey());
    const std::pair<ui::CheckListBox*, std::pair<db::Query*, db::Query*>> lists[] = {
        {clbEmployeeInjuryLocations, {&m.qryInjuryLocation, &m.qryEmployeeInjuries}},
        {clbEmployeeResistanceEncountered, {&m.qryResistanceType, &m.qryResistanceEncountered}}};
    for (const auto& [list, data] : lists) {
        FillCodeList(*list, *data.first);
        CheckCodes(*list, *data.second,
                   list == clbEmployeeInjuryLocations ? QStringLiteral("InjuryLocation")
                                                      : QStringLiteral("ResistanceType"),
                   false);
        // This also shows the list again, which CheckCodes does not do when AReorder is false.
        RemoveRetiredItems(*list);
    }
}
