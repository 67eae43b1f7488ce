// The one road by which the report editor's sections delete rows.
#include "offense/dmOffense.h"

#include "foundation/utDataRoutines.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DialogService.h"

#include <optional>
#include <vector>

bool TdtmOffense::DeleteInTransaction(const std::function<void()>& ADelete,
                                      std::initializer_list<db::Query*> ARefresh) {
    // Each list comes back to the row it stood on, even one that the failed
    // delete took from it.
    std::vector<std::pair<db::Query*, std::optional<QString>>> positions;
    for (db::Query* list : ARefresh) {
        const db::Field* key = list->Active() && !list->IsEmpty()
                                   ? list->FindField(QStringLiteral("UniqueKey"))
                                   : nullptr;
        positions.emplace_back(list, key ? std::optional<QString>(key->AsString()) : std::nullopt);
    }
    const bool own = !dbOffense.InTransaction();
    if (own) dbOffense.StartTransaction();
    QString message;
    try {
        ADelete();
        if (own) dbOffense.Commit();
        return true;
    } catch (const EAbort&) {
        if (!own) throw;
    } catch (const Exception& e) {
        // A joined transaction still holds the write lock: its owner decides.
        if (!own) throw;
        message = e.Message();
    } catch (const std::exception& e) {
        if (!own) throw;
        message = QString::fromUtf8(e.what());
    }
    if (dbOffense.InTransaction()) dbOffense.Rollback();
    // A delete audited before the failure left its event pending; the row it
    // named is back.
    if (transEvents_)
        for (TtvTransEvent* event : transEvents_->All())
            if (event->tvEVENT == etDelete) event->tvEVENT = NoPendingTransEvent;
    for (const auto& [list, key] : positions) {
        if (list->State() == db::DataSetState::Edit || list->State() == db::DataSetState::Insert)
            list->Cancel();
        RefreshDataSetKeepPosition(*list);
        if (key && list->Active()) list->Locate(QStringLiteral("UniqueKey"), *key);
    }
    // The error box every failed action shows.
    if (!message.isEmpty())
        core::MessageDlg(message, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    return false;
}

bool TdtmOffense::DeleteDVSupplement(const QString& ASupplementKey) {
    return DeleteInTransaction(
        [&] {
            // Its charge links would name a supplement that is gone.
            DeleteRecords(dbOffense, {QStringLiteral("Off_DVSuppCharge")},
                          QStringLiteral("DVSupplementFKey = :Key"), {ASupplementKey});
            DeleteRecords(dbOffense, {QStringLiteral("Off_DVSupplement")},
                          QStringLiteral("UniqueKey = :Key"), {ASupplementKey});
        },
        {});
}
