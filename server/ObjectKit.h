#pragma once

// What the server objects share: their parameter metadata, registration, and
// running their statements on the calling connection.

#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "server/Site.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace server {

db::ParameterInfo In(const QString& name, db::ValueType type, int size = 0);
db::ParameterInfo InOut(const QString& name, db::ValueType type, int size = 0);
db::ParameterInfo Returns(db::ValueType type);

void Register(db::ObjectKind kind, const QString& name, std::vector<db::ParameterInfo> parameters,
              db::ServerRoutine routine, std::vector<db::Column> columns = {});

// The first value of the first row; null without a row.
// Sets a procedure's or scalar function's RETURN_VALUE.
void SetReturn(db::Parameters& parameters, const QVariant& value);

QVariant SelectValue(db::Connection& connection, const QString& sql,
                     db::Parameters&& parameters = {});

// Runs body inside the connection's transaction, or inside one of its own
// that commits when body returns and rolls back when it throws.
template <typename Body>
auto WithinTransaction(db::Connection& connection, Body&& body) {
    if (connection.InTransaction()) return body();
    connection.StartTransaction();
    try {
        auto result = body();
        connection.Commit();
        return result;
    } catch (...) {
        connection.Rollback();
        throw;
    }
}

// A date-time argument: a QDateTime, or a text in SQL Server's month/day/year
// form as a statement may pass it. Invalid for null and unreadable values.
QDateTime DateTimeArgument(const QVariant& value);

// Whole years from birth to a date; -1 when either is missing or the date
// lies before the birth.
int AgeOn(const QDate& birth, const QDate& date);

// True when the item's latest enter, clear or cancel in CIC_Entry is an enter.
bool ItemEnteredInCIC(db::Connection& connection, const QVariant& itemKey);

// The server objects by database family; RegisterServerObjects calls them all.
void RegisterLoginObjects();
void RegisterNumberObjects();
void RegisterConfigObjects();
void RegisterOffenseObjects();
void RegisterDispatchObjects();
void RegisterArrestObjects();
void RegisterMobileFormsObjects();
void RegisterRmsObjects();
void RegisterEvidenceObjects();

}  // namespace server
