#include "offense/dmOffense.h"

#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"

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

// Links are audited on a desktop with a logged-in user.
void MarkLinkEvent(TdtmOffense& module, TtvTransEventType event) {
    if (module.TransEvents() && !module.TvConfigInfo.IsMobile())
        module.TransEvents()->evTransRmsLinkedRpts.tvEVENT = event;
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
    // The relationship flag lives from the insert or edit to the post or
    // cancel, around the rules the relationship rows already have.
    tblOffPerXref.AfterInsert = [this, rules = tblOffPerXref.AfterInsert](db::DataSet& d) {
        if (rules) rules(d);
        OffPerXrefSave = true;
    };
    tblOffPerXref.AfterEdit = handler(&TdtmOffense::tblOffPerXrefAfterEdit);
    tblOffPerXref.AfterPost = [this, rules = tblOffPerXref.AfterPost](db::DataSet& d) {
        OffPerXrefSave = false;
        if (rules) rules(d);
    };
    tblOffPerXref.BeforeCancel = [this](db::DataSet&) { OffPerXrefSave = false; };
    tblRMSLinkedReports.AfterInsert = handler(&TdtmOffense::tblRMSLinkedReportsAfterInsert);
    tblRMSLinkedReports.AfterEdit = handler(&TdtmOffense::tblRMSLinkedReportsAfterEdit);
    // A link's audit row and the report's stamp commit with it; a second
    // link to the same report is written only when the user confirmed it
    // before the write.
    tblRMSLinkedReports.BeforePost = handler(&TdtmOffense::tblRMSLinkedReportsBeforePost);
    // The stamp goes first: the audit row is written last, once nothing
    // after it can fail the post and leave its event spent.
    tblRMSLinkedReports.OnRowWritten = [this](db::DataSet& links) {
        UpdateLastModifiedDateTime(links);
        WritePostAudit(links);
    };
    tblRMSLinkedReports.AfterPost = handler(&TdtmOffense::tblRMSLinkedReportsAfterPost);
    tblRMSLinkedReports.BeforeDelete = handler(&TdtmOffense::tblRMSLinkedReportsBeforeDelete);
}

void TdtmOffense::tblOFF_PERAfterScroll() {
    ReadPersonLists({});
}

void TdtmOffense::ReadPersonLists(PersonListReads Lists) {
    const QString key = tblOFF_PER.FieldByName(QStringLiteral("UNIQUEKEY")).AsString();
    if (Lists.relationships) {
        SetQueryWhereLine(tblOffPerXref,
                          tblOFF_PER.FieldByName(QStringLiteral("CODE")).AsString() == u"V"
                              ? QStringLiteral("Person1ID = :ID")
                              : QStringLiteral("Person2ID = :ID"));
        ReopenDataSetWithParams(tblOffPerXref, QStringLiteral("ID"), key);
    }
    if (Lists.charges) ReopenDataSetWithParams(tblOffPerChargeXref, QStringLiteral("ID"), key);
    ReopenDataSetWithParams(qryLinkedArrestReports, QStringLiteral("UniqueKey"), key);
}

void TdtmOffense::tblOff_Per_SusAfterScroll() {
    // Opening a report opens the suspects before the persons, which show
    // their own first row: the persons of the last report have no row to find.
    if (!tblOFF_PER.Active() || openingRows) return;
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

// ---- Links to other reports

void TdtmOffense::tblRMSLinkedReportsAfterInsert() {
    const auto field = [this](const char* name) -> db::Field& {
        return tblRMSLinkedReports.FieldByName(QString::fromLatin1(name));
    };
    field("Date").SetAsDateTime(Date());
    field("Time").SetAsDateTime(Time());
    field("UserName").SetAsString(FUserName);
    field("UserPerNo").SetAsString(FUserPerNo);
    field("UniqueKey").SetAsString(CreateUniqueKey());
    if (field("ReportNum").IsNull() && tblOFFENSE.Active())
        field("ReportNum").SetValue(tblOFFENSE.FieldByName(QStringLiteral("OFFENSENO")).Value());
    MarkLinkEvent(*this, etAdd);
}

void TdtmOffense::tblRMSLinkedReportsAfterEdit() {
    MarkLinkEvent(*this, etUpdate);
}

// Asked before the write, so that a confirmed second link is audited with
// its row, and a refused one is never written: the post is abandoned and the
// row stays pending for its caller to cancel.
void TdtmOffense::tblRMSLinkedReportsBeforePost() {
    db::Query& links = tblRMSLinkedReports;
    const QString number = links.FieldByName(QStringLiteral("LinkToReportNum")).AsString();
    const QVariant others = DBSelectValue(
        dbRMS,
        QStringLiteral("SELECT COUNT(*) FROM RMS_Linked_Reports WHERE ReportNum = :ReportNum AND "
                       "LinkToReportNum = :LinkToReportNum AND UniqueKey <> :UniqueKey"),
        {links.FieldByName(QStringLiteral("ReportNum")).Value(), number,
         links.FieldByName(QStringLiteral("UniqueKey")).AsString()});
    if (others.toInt() < 1) return;
    if (core::MessageDlg(QStringLiteral("This report already links to report number ") +
                             number.trimmed() +
                             QStringLiteral(".\nAre you sure you want to make another link?"),
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        Abort();
}

void TdtmOffense::tblRMSLinkedReportsAfterPost() {
    RefreshDataSetKeepPosition(tblRMSLinkedReports);
}

void TdtmOffense::tblRMSLinkedReportsBeforeDelete() {
    WriteDeleteAudit(tblRMSLinkedReports);
    UpdateLastModifiedDateTime(tblRMSLinkedReports);
}
