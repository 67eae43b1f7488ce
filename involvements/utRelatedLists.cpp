/*
 * Keeps the "Priority" numbers of a link list in step with its rows while the user posts, deletes
 * or moves them. All writes go through dtmOffense, whose ResetRecordPriority does the renumbering.
 * Errors end here in a message box, and after a failed delete or any attempted move the list is
 * read again.
 */
#include "involvements/utRelatedLists.h"

#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"

namespace {

bool Editing(const db::DataSet& list) {
    return list.State() == db::DataSetState::Edit || list.State() == db::DataSetState::Insert;
}

void ShowError(const Exception& e) {
    core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

}  // namespace

int NextPriority(db::Query& AList) {
    if (!AList.Active() || AList.IsEmpty()) return 1;
    // Leaves the cursor on the last row. The list is in Priority order, so a last row of 4 gives
    // 5.
    AList.Last();
    const db::Field& priority = AList.FieldByName(QStringLiteral("Priority"));
    return priority.IsNull() ? 1 : priority.AsInteger() + 1;
}

bool PostListRow(db::Query& AList) {
    try {
        PostInTransaction(dtmOffense->dbOffense, {AList});
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
    return true;
}

void DeleteListRow(db::Query& AList) {
    if (!AList.Active() || AList.IsEmpty()) {
        core::MessageDlg(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    if (core::MessageDlg(QStringLiteral("Are you sure you want to delete this record?"),
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // Read before the delete, after which the cursor no longer stands on this row.
    const db::Field& field = AList.FieldByName(QStringLiteral("Priority"));
    const bool placed = !field.IsNull();
    const int priority = field.AsInteger();
    TdtmOffense& m = *dtmOffense;
    try {
        PostInTransaction(m.dbOffense, {TTransactionStep([&AList, &m, placed, priority] {
                              AList.Delete();
                              // A row without a priority leaves no gap to close.
                              if (placed)
                                  m.ResetRecordPriority(rpaDelete, AList,
                                                        QStringLiteral("Priority"), 1, priority);
                          })});
    } catch (const Exception& e) {
        ShowError(e);
        // The list shows what the database kept.
        RefreshDataSetKeepPosition(AList);
    }
}

void MoveListRow(db::Query& AList, bool AUp) {
    // A row still being edited is not moved, since its changes are not yet posted.
    if (!AList.Active() || AList.IsEmpty() || Editing(AList)) return;
    try {
        dtmOffense->ResetRecordPriority(AUp ? rpaMoveUp : rpaMoveDown, AList,
                                        QStringLiteral("Priority"), 1,
                                        AList.FieldByName(QStringLiteral("Priority")).AsInteger());
    } catch (const Exception& e) {
        ShowError(e);
    }
    // Runs after success and failure alike, so the screen shows the stored order.
    RefreshDataSetKeepPosition(AList);
}
