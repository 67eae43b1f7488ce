/*
 * Deletes a report's link rows, either the whole set or the one with a given key, and outside the
 * mobile configuration first writes a log event for each row. Reading, logging and deleting share
 * one transaction, the caller's if one is open, so that the log and the table cannot disagree.
 */
#include "offense/dmOffense.h"

#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/utOffenseTransEvents.h"

void TdtmOffense::DeleteReportLinks(const QString& AReportNum, const QString& AUniqueKey) {
    QString where = QStringLiteral("ReportNum = :ReportNum");
    QVariantList params{AReportNum};
    if (!AUniqueKey.isEmpty()) {
        where += QStringLiteral(" AND UniqueKey = :UniqueKey");
        params << AUniqueKey;
    }
    TOffenseTransEvents* events = TvConfigInfo.IsMobile() ? nullptr : TransEvents();
    TTvSQLDatabase& database = dbOffense;
    // Only a transaction started here is committed or rolled back here; within a caller's, the
    // exception is passed on and the rollback is left to the caller.
    const bool own = !database.InTransaction();
    if (own) database.StartTransaction();
    try {
        // The rows are read before the delete because the events take their keys and user from
        // them.
        if (events) {
            db::Query links;
            links.SetConnection(&database);
            links.SetReadOnly(true);
            links.SetSQL(QStringLiteral("SELECT ReportNum, UniqueKey, LinkToReportNum, UserName, "
                                        "UserPerNo FROM RMS..RMS_Linked_Reports WHERE ") +
                         where);
            links.ParamByName(QStringLiteral("ReportNum")).SetValue(AReportNum);
            if (!AUniqueKey.isEmpty())
                links.ParamByName(QStringLiteral("UniqueKey")).SetValue(AUniqueKey);
            links.Open();
            TtvTransEvent& event = events->evTransRmsLinkedRpts;
            for (links.First(); !links.Eof(); links.Next()) {
                const auto value = [&links](const char* name) {
                    return links.FieldByName(QLatin1String(name)).AsString().trimmed();
                };
                event.tvEVENT = etDelete;
                event.sKEY1 = value("ReportNum");
                event.sKEY2 = value("UniqueKey");
                event.sKEY3 = value("LinkToReportNum");
                event.sNOTE1 = QStringLiteral(
                    "UserName,UserPerNo\r"
                    "User,\"User Per. #\"");
                // Values in the order of the headings in sNOTE1. The quotes keep a comma inside a
                // name from splitting it: "Doe, J",12.
                event.sNOTE2 = u'"' + value("UserName") + QStringLiteral("\",") + value("UserPerNo");
                event.sNOTE3.clear();
                WriteTransLogByInsert(database, QStringLiteral("Off_Log"), event);
                event.tvEVENT = NoPendingTransEvent;
            }
        }
        DeleteRecords(database, {QStringLiteral("RMS..RMS_Linked_Reports")}, where, params);
        if (own) database.Commit();
    } catch (...) {
        if (own && database.InTransaction()) database.Rollback();
        if (events) events->evTransRmsLinkedRpts.tvEVENT = NoPendingTransEvent;
        throw;
    }
}
