// Dispatch calls for the call-history import (CAD).

#include "server/ObjectKit.h"

namespace server {

namespace {

using db::ValueType;

// Column name and declared type. CallHistory builds its SELECT list from this table and Columns()
// the registered result columns, so both keep the same names in the same order. A new entry must
// therefore also exist as a column of CADCall.
const char* const CallColumns[][2] = {{"UniqueKey", "varchar"},
                                      {"OffenseNo", "char"},
                                      {"IncidentNo", "char"},
                                      {"OfficerCallNo", "char"},
                                      {"OfficerPerNo", "varchar"},
                                      {"ReceivedDate", "datetime"},
                                      {"ReceivedTime", "datetime"},
                                      {"ArrivedDate", "datetime"},
                                      {"ArrivedTime", "datetime"},
                                      {"CompletedDate", "datetime"},
                                      {"CompletedTime", "datetime"},
                                      {"Code1", "char"},
                                      {"Code2", "char"},
                                      {"Code3", "char"},
                                      {"Code4", "char"},
                                      {"DispatchHouseNumber", "char"},
                                      {"DispatchStreetDirection", "char"},
                                      {"DispatchAptLotNumber", "varchar"},
                                      {"DispatchStreetName", "varchar"},
                                      {"DispatchCity", "varchar"},
                                      {"DispatchState", "char"},
                                      {"DispatchZip", "varchar"},
                                      {"DispatchGeoArea", "varchar"},
                                      {"DispatchGeoLawSub1", "varchar"},
                                      {"DispatchGeoLawSub2", "varchar"},
                                      {"DispatchGeoLawSub3", "varchar"},
                                      {"DispatchLatitude", "float"},
                                      {"DispatchLongitude", "float"},
                                      {"DispatchCounty", "varchar"},
                                      {"OccurHouseNumber", "char"},
                                      {"OccurStreetDirection", "char"},
                                      {"OccurAptLotNumber", "varchar"},
                                      {"OccurStreetName", "varchar"},
                                      {"OccurCity", "varchar"},
                                      {"OccurState", "char"},
                                      {"OccurZip", "varchar"},
                                      {"OccurGeoArea", "varchar"},
                                      {"OccurGeoLawSub1", "varchar"},
                                      {"OccurGeoLawSub2", "varchar"},
                                      {"OccurGeoLawSub3", "varchar"},
                                      {"OccurLatitude", "float"},
                                      {"OccurLongitude", "float"},
                                      {"OccurCounty", "varchar"}};

// Translates the declared type names into value types for the registration; the query itself uses
// only the names.
std::vector<db::Column> Columns() {
    std::vector<db::Column> columns;
    for (const auto& column : CallColumns)
        columns.push_back(
            {QLatin1String(column[0]), db::ValueTypeOfDeclared(QLatin1String(column[1]))});
    return columns;
}

// The calls that match every given argument; a NULL argument does not filter.
// Received from (inclusive) to (exclusive).
std::unique_ptr<db::Result> CallHistory(db::Connection& connection, db::Parameters& p) {
    QStringList names;
    for (const auto& column : CallColumns)
        names << QLatin1String(column[0]);
    // The two grow together: each condition added names one placeholder, and filter receives the
    // value for it under the same name.
    QStringList conditions;
    db::Parameters filter;
    const auto given = [&](const char* argument, const QString& condition, const QVariant& value) {
        // The test is on the raw argument, not on the converted value. Text that is empty but not
        // NULL therefore still filters, and finds only calls where the column equals it.
        if (p.Value(QLatin1String(argument)).isNull()) return;
        conditions << condition;
        // The parameter name is cut out of the condition: from "ReceivedDate >= :FromReceivedDate"
        // the part after the colon, up to the next space, is "FromReceivedDate". A condition must
        // therefore hold exactly one placeholder, or the others would get no value.
        filter.Set(condition.section(u':', 1).section(u' ', 0, 0), value);
    };
    // With the end left out, ranges that follow each other don't overlap: from 1 March to 2 March
    // takes a call at 23:59 on the 1st, and one at 00:00 on the 2nd belongs to the next range.
    given("@FromReceivedDate", QStringLiteral("ReceivedDate >= :FromReceivedDate"),
          DateTimeArgument(p.Value(QStringLiteral("@FromReceivedDate"))));
    given("@ToReceivedDate", QStringLiteral("ReceivedDate < :ToReceivedDate"),
          DateTimeArgument(p.Value(QStringLiteral("@ToReceivedDate"))));
    given("@OfficerPerNo", QStringLiteral("OfficerPerNo = :OfficerPerNo"),
          p.Value(QStringLiteral("@OfficerPerNo")));
    given("@IncidentNo", QStringLiteral("IncidentNo = :IncidentNo"),
          p.Value(QStringLiteral("@IncidentNo")));
    given("@OffenseNo", QStringLiteral("OffenseNo = :OffenseNo"),
          p.Value(QStringLiteral("@OffenseNo")));
    // Only fixed text from this file goes into the statement; the caller's values travel
    // separately in filter. With just an incident number given, the statement ends in "FROM
    // CADCall WHERE IncidentNo = :IncidentNo".
    QString sql = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM CADCall");
    // If every argument is NULL there is no WHERE, and the whole table is returned. There is no
    // ORDER BY either, so callers can't rely on the order of the rows.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return connection.Query(sql, filter);
}

}  // namespace

// A table function is registered with its result columns in place of a Returns entry. The argument
// names must stay equal to those CallHistory looks up.
void RegisterDispatchObjects() {
    Register(db::ObjectKind::TableFunction, QStringLiteral("fntv_GetOffenseCallHistory"),
             {In(QStringLiteral("@FromReceivedDate"), ValueType::DateTime),
              In(QStringLiteral("@ToReceivedDate"), ValueType::DateTime),
              In(QStringLiteral("@OfficerPerNo"), ValueType::Text, 15),
              In(QStringLiteral("@IncidentNo"), ValueType::Text, 15),
              In(QStringLiteral("@OffenseNo"), ValueType::Text, 15)},
             CallHistory, Columns());
}

}  // namespace server
