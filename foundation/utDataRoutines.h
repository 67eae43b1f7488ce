#pragma once

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Params.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

class TTvSQLDatabase;
namespace db {
class Database;
class Query;
class SqlDataSet;
class Table;
}  // namespace db

// Routines that editors and data modules use on datasets and plain
// statements, and the registry of row locks taken outside any editing dataset.

// ---- Reopening and ordering

// Closes each dataset, sets the parameter (several names, separated by ';'
// or ',', take a list of values in the same order) and opens it again. An
// error gets a line "DataSet: <name>" and goes on; later datasets stay as they were.
void ReopenDataSetsWithParams(const std::vector<db::SqlDataSet*>& DataSets,
                              const QString& ParamNames, const QVariant& Value);
void ReopenDataSetWithParams(db::SqlDataSet& Query, const QString& ParamNames,
                             const QVariant& Value);

// Rewrites the ORDER BY when it differs other than in blanks and letter case,
// and opens an open query again.
void SetDataSetsOrderBy(const std::vector<db::Query*>& DataSets, const QString& OrderBy);
void SetQueryOrderBy(db::Query& Query, const QString& OrderBy);
QString GetQueryOrderBy(const db::Query& Query);
void SetTableOrderFields(db::Table& Table, const QString& Fields);

// ORDER BY texts, for the grid sorter.
QString ToggleSortDirection(const QString& Item);
QString ToggleOrderByDirections(const QString& OrderBy);
QString StripSortDirection(const QString& Item);
QString AddSecondarySortFields(const QString& OrderBy, const QString& Secondary);
QString NormalizeOrderBy(const QString& OrderBy);

// ---- Rows and values

// Puts a query's statement back, closing it first, when the scope ends,
// however it ends.
class RestoreSQL {
public:
    explicit RestoreSQL(db::Query& query);
    ~RestoreSQL();
    RestoreSQL(const RestoreSQL&) = delete;
    RestoreSQL& operator=(const RestoreSQL&) = delete;

private:
    db::Query& query_;
    QStringList lines_;
};

// The dataset holds a row being edited or inserted, not yet posted.
bool DataSetEditing(const db::DataSet& DataSet);

// Reads the query again (with a new statement when one is given) and goes
// back to the row of the same UniqueKey, else stays on the first row. A
// closed query only takes the statement.
void RefreshDataSetKeepPosition(db::Query& DataSet, const QString& NewSQL = QString());

// The UniqueKey of the first row of the statement's result at or after the
// values of the fields (names separated by ';'; fields with an empty value do
// not count); empty when there is none or no value is given. Params gives the
// statement's own parameters.
QString FindNearestKey(db::Database& Connection, const QString& SQL, const QString& Fields,
                       const QStringList& Values, const db::Params& Params = db::Params());
// Moves the query to that row of its own result; false, without moving, when none.
bool LocateNearestRecord(db::Query& Query, const QString& Fields, const QStringList& Values);
// Locate options mean nothing to the search by nearest key.
bool LocateNearestRecord(db::Query& Query, const QString& Fields, const QStringList& Values,
                         db::LocateOptions Options);

// The line after the statement's line "WHERE"; empty when there is none.
QString GetQueryWhereLine(const db::Query& Query);
// Replaces that line when it differs other than in blanks round it and
// letter case, and reads the query again keeping its position.
void SetQueryWhereLine(db::Query& Query, const QString& Line);
// Reads the current row again through the statement with that line in place
// of its own (a condition naming the row by the one parameter given); false,
// nothing read, when the statement has no such line or gives no row.
bool RefreshCurrentRowWhere(db::Query& Query, const QString& Line, const QString& ParamName,
                            const QVariant& Value);

// The first column of the first row of the statement, run on a read-only
// dataset of the connection with the values given to its parameters in
// order; null when there is no column or no row.
QVariant DBSelectValue(db::Database& Connection, const QString& SQL, const QVariantList& Params);
void DBSelectValue(db::Database& Connection, const QString& SQL, const QVariantList& Params,
                   QVariant& Value);
// The same on a connection of its own for the program name.
QVariant DBSelectValueForProgram(const QString& ProgramName, const QString& SQL,
                                 const QVariantList& Params);
bool DatabaseExists(db::Database& Database, const QString& Name);
// The declared width of a text column of the table ("varchar(30)" gives 30);
// 0 for other types, unbounded text and unknown columns. The engine stores
// over-long text whole, so edits take this as their maximum length.
int ColumnWidth(db::Database& Connection, const QString& TableName, const QString& ColumnName);

// Dest runs Source's final statement on Source's connection with its
// parameter values, open when Source is.
void CloneQuery(db::Query& Source, db::Query& Dest);

// ---- Saving in one transaction

// One write of a save: a dataset's pending row (nothing when it is browsing)
// or statements of the caller's own.
struct TTransactionStep {
    TTransactionStep(db::DataSet& ADataSet) : DataSet(&ADataSet) {}
    TTransactionStep(std::function<void()> AWrite) : Write(std::move(AWrite)) {}
    db::DataSet* DataSet = nullptr;
    std::function<void()> Write;
};

// Runs the steps in order in one transaction on Connection, or in the
// caller's when one is open. When a step fails, its own transaction is rolled
// back and every dataset posted before the failure is read again and put back
// into insert or edit with the values the user gave, so that the save can be
// retried; the failing dataset keeps its state. The error propagates.
void PostInTransaction(TTvSQLDatabase& Connection, const std::vector<TTransactionStep>& Steps);

// ---- Deleting under record locks

// Deletes the rows of each table that meet the condition (which must not be
// empty), each row under its record lock, in the connection's open
// transaction or in one of its own; connects for the time it needs. Params
// gives the condition's parameters their values in order.
void DeleteRecords(TTvSQLDatabase& Connection, const QStringList& TableNames, const QString& Where,
                   const QVariantList& Params = {});
void DeleteRecordsForProgram(const QString& ProgramName, const QStringList& TableNames,
                             const QString& Where);

// Locks every row that meets the condition; when one cannot be locked, the
// locks taken are released and the error raised. Keys receives the keys;
// Params gives the condition's parameters their values in order.
void LockRowsWhere(db::Database& Connection, const QString& TableName, const QString& Where,
                   QStringList* Keys = nullptr, const QVariantList& Params = {});
void UnlockRows(db::Database& Connection, const QString& TableName, const QStringList& Keys);
void UnlockRowsWhere(db::Database& Database, const QString& TableName, const QString& Where);
// Locks the row by a record lock taken on the connection, which stays in the
// registry until UnlockRow; false when no row has the key.
bool LockRow(db::Database& Connection, const QString& TableName, const QString& Key);
// False when the registry holds no lock of the key.
bool UnlockRow(db::Database& Connection, const QString& TableName, const QString& Key);
