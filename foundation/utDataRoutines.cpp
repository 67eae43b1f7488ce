/*
 * Reopens and sorts datasets, rewrites the condition in a query's SQL, finds rows by key or
 * nearest value, and deletes or posts rows in a transaction. Much of it relies on a UniqueKey
 * column, which is how a row is found again after a reopen and how it is locked. Record locks sit
 * in one registry for the whole process: LockRowsWhere reads the matching keys and takes a lock
 * for each, and DeleteRecords locks, deletes and unlocks table by table. DeleteRecords and
 * PostInTransaction join a transaction the caller has open, and otherwise start and end their own.
 */
#include "foundation/utDataRoutines.h"

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utTvUtils.h"

#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/db/datasets/Table.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QString UniqueKeyName = QStringLiteral("UniqueKey");

db::Database& ConnectionOf(db::SqlDataSet& dataSet) {
    // Throws with the dataset's name, so that a missing connection is not followed as a null
    // pointer.
    if (!dataSet.Connection())
        throw EDatabaseError(QStringLiteral("%1: Connection is not set").arg(dataSet.objectName()));
    return *dataSet.Connection();
}

// A list as the string lists' comma text reads it: items end at commas and
// blanks, except inside double quotes ("" is a quote there).
QStringList CommaTextItems(const QString& text) {
    // For example, a, "b c",d gives the three items a, b c and d. Two commas in a row give an
    // empty item between them, but a comma at the very end adds none.
    QStringList items;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        // Every character up to the space counts as a blank, so tabs and line breaks separate
        // items too.
        while (i < text.size() && text[i] <= u' ')
            ++i;
    };
    skipBlanks();
    while (i < text.size()) {
        QString item;
        if (text[i] == u'"') {
            // Commas and blanks are ordinary text in here. A quote that is never closed takes the
            // rest of the text into the item.
            for (++i; i < text.size(); ++i) {
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        item += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            while (i < text.size() && text[i] > u' ' && text[i] != u',')
                item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < text.size() && text[i] == u',') {
            ++i;
            skipBlanks();
        }
    }
    return items;
}

QStringList OrderByItems(const QString& orderBy) {
    QStringList items;
    // Splitting in upper case lets the case-sensitive direction tests in ToggleSortDirection
    // recognise a "desc" typed in small letters.
    SplitText(orderBy, QStringLiteral(","), items, true, SplitCase::Upper);
    return items;
}

// The text with the first occurrence of what (any letter case) replaced.
QString ReplaceFirst(const QString& text, const QString& what, const QString& with) {
    const qsizetype at = text.indexOf(what, 0, Qt::CaseInsensitive);
    return at < 0 ? text : QString(text).replace(at, what.size(), with);
}

// The rows locked by LockRow and LockRowsWhere, each by a record lock of its
// own taken on the connection.
class RowLockRegistry {
public:
    // Takes the row's lock (ETvDBLockError when another editor holds it).
    void Take(db::Database& connection, const QString& table, const QString& key) {
        // The entry is stored only after the lock is taken, so a failed attempt leaves the
        // registry as it was.
        RecordLock lock;
        lock.Take(connection, table, key);
        entries_.push_back({key, &connection, std::move(lock)});
    }
    // False when no lock of the key is held.
    bool Release(const QString& key) {
        // Finds the oldest entry of the key. A key entered twice needs two calls, one for each
        // entry.
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.key.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (it == entries_.end()) return false;
        // The entry leaves the list before its lock is dropped, so an error from the database
        // cannot leave a stale entry behind. The lock is released on the connection stored with
        // it, not on one the caller names.
        Entry entry = std::move(*it);
        entries_.erase(it);
        if (entry.connection) entry.lock.Release(*entry.connection);
        return true;
    }

private:
    struct Entry {
        QString key;
        QPointer<db::Database> connection;  // a freed connection took its locks with it
        RecordLock lock;
    };
    std::vector<Entry> entries_;
};

RowLockRegistry& RowLocks() {
    static RowLockRegistry registry;
    return registry;
}

// Gives the statement's parameters the values in order.
void BindInOrder(db::Query& query, const QVariantList& values) {
    // Stops at the shorter of the two: surplus values are ignored and surplus parameters are left
    // as they are.
    for (int k = 0; k < query.Params().Count() && k < values.size(); ++k)
        query.Params()[k].SetValue(values[k]);
}

// The keys of the rows that meet the condition, read as a dataset reads them
// (trailing blanks cut but for a fixed-width column) without making one.
QStringList KeysWhere(db::Database& connection, const QString& table, const QString& where,
                      const QVariantList& params = {}) {
    db::Connection& engine = connection.Connection();
    const QString sql =
        QStringLiteral("SELECT UniqueKey FROM ") + table + QStringLiteral(" WHERE ") + where;
    const auto rows = engine.Query(sql, ParametersInOrder(engine, sql, params));
    // A table or column the catalogue does not know counts as variable width, so its keys lose
    // their trailing blanks.
    bool fixedWidth = false;
    if (const auto info = engine.Catalogue().FindTable(table))
        for (const db::ColumnInfo& column : info->columns)
            if (column.name.compare(UniqueKeyName, Qt::CaseInsensitive) == 0) {
                fixedWidth = column.fixedWidth;
                break;
            }
    QStringList keys;
    keys.reserve(rows->RowCount());
    for (qsizetype row = 0; row < rows->RowCount(); ++row) {
        QString key = rows->Value(row, 0).toString();
        if (!fixedWidth) {
            qsizetype end = key.size();
            while (end > 0 && key[end - 1] == u' ')
                --end;
            key.truncate(end);
        }
        keys << key;
    }
    return keys;
}

}  // namespace

// ---- Reopening and ordering

void ReopenDataSetsWithParams(const std::vector<db::SqlDataSet*>& DataSets,
                              const QString& ParamNames, const QVariant& Value) {
    const core::HourglassGuard hourglass;
    // Semicolons become commas first, so "A;B" and "A,B" name the same two parameters.
    const QStringList names = CommaTextItems(QString(ParamNames).replace(u';', u','));
    for (db::SqlDataSet* dataSet : DataSets) {
        // The controls show the rows read, not the closed dataset first.
        const db::ControlsDisabled quiet(*dataSet);
        try {
            dataSet->Close();
            // A single name takes Value whole. With several names Value must hold a list in the
            // same order, and a name beyond its end gets an invalid QVariant. With no names at all
            // the datasets are just closed and opened again.
            if (names.size() == 1) {
                dataSet->ParamByName(ParamNames).SetValue(Value);
            } else {
                const QVariantList values = Value.toList();
                for (qsizetype i = 0; i < names.size(); ++i)
                    dataSet->ParamByName(names[i]).SetValue(values.value(i));
            }
            dataSet->Open();
        } catch (Exception& e) {
            // The exception is caught by reference, so the bare throw passes on the same object
            // with the dataset's name added. Datasets earlier in the list stay reopened, and later
            // ones are not touched.
            e.SetMessage(e.Message() + QStringLiteral("\r\nDataSet: ") + dataSet->objectName());
            throw;
        }
    }
}

void ReopenDataSetWithParams(db::SqlDataSet& Query, const QString& ParamNames,
                             const QVariant& Value) {
    ReopenDataSetsWithParams({&Query}, ParamNames, Value);
}

void SetDataSetsOrderBy(const std::vector<db::Query*>& DataSets, const QString& OrderBy) {
    for (db::Query* query : DataSets)
        SetQueryOrderBy(*query, OrderBy);
}

void SetQueryOrderBy(db::Query& Query, const QString& OrderBy) {
    // An order that differs only in blanks or letter case counts as the same, which spares an open
    // query a needless reopening.
    if (NormalizeOrderBy(Query.OrderBy()) == NormalizeOrderBy(OrderBy)) return;
    // Read before the order is changed, so that a query that was closed is not opened by a mere
    // change of sorting.
    const bool wasOpen = Query.Active();
    Query.SetOrderBy(OrderBy);
    if (wasOpen) Query.Open();
}

QString GetQueryOrderBy(const db::Query& Query) {
    return Query.OrderBy().trimmed();
}

void SetTableOrderFields(db::Table& Table, const QString& Fields) {
    Table.SetOrderFields(Fields);
}

QString ToggleSortDirection(const QString& Item) {
    // An item without a direction counts as ascending, so repeated calls take CITY to CITY DESC,
    // then to CITY ASC, then back to CITY DESC. The bare form does not come back.
    if (Item.endsWith(QLatin1String(" DESC")))
        return ReplaceFirst(Item, QStringLiteral(" DESC"), QStringLiteral(" ASC"));
    if (!Item.endsWith(QLatin1String(" ASC"))) return Item + QStringLiteral(" DESC");
    return ReplaceFirst(Item, QStringLiteral(" ASC"), QStringLiteral(" DESC"));
}

QString ToggleOrderByDirections(const QString& OrderBy) {
    QStringList items = OrderByItems(OrderBy);
    // Each field is flipped by itself: NAME,CITY DESC becomes NAME DESC,CITY ASC.
    for (QString& item : items)
        item = ToggleSortDirection(item);
    return items.join(u',');
}

QString StripSortDirection(const QString& Item) {
    return ReplaceFirst(ReplaceFirst(Item, QStringLiteral(" ASC"), QString()),
                        QStringLiteral(" DESC"), QString());
}

QString AddSecondarySortFields(const QString& OrderBy, const QString& Secondary) {
    QStringList items = OrderByItems(OrderBy);
    const QStringList main = items;
    for (const QString& secondary : OrderByItems(Secondary)) {
        // Fields are compared without their directions, so the main order wins: CITY DESC with the
        // secondary fields CITY,NAME gives CITY DESC,NAME.
        const QString bare = StripSortDirection(secondary);
        if (std::none_of(main.begin(), main.end(),
                         [&](const QString& item) { return StripSortDirection(item) == bare; }))
            items << secondary;
    }
    return items.join(u',');
}

QString NormalizeOrderBy(const QString& OrderBy) {
    // Good for comparing only. The blank before a direction goes too, so "City desc" becomes
    // CITYDESC, which is no longer a usable order.
    return QString(OrderBy).remove(u' ').toUpper().trimmed();
}

// ---- Rows and values

RestoreSQL::RestoreSQL(db::Query& query) : query_(query), lines_(query.SQL()) {}

RestoreSQL::~RestoreSQL() {
    // The query is left closed even if it was open when the guard was made: only the SQL text
    // comes back. The query must outlive the guard.
    query_.Close();
    query_.SetSQL(lines_);
}

bool DataSetEditing(const db::DataSet& DataSet) {
    return DataSet.State() == db::DataSetState::Edit ||
           DataSet.State() == db::DataSetState::Insert;
}

void RefreshDataSetKeepPosition(db::Query& DataSet, const QString& NewSQL) {
    const core::HourglassGuard hourglass;
    const bool wasOpen = DataSet.Active();
    // The key has to be read before Close, while there is still a current row. Without a UniqueKey
    // field the query is simply reopened and no row is looked for.
    const db::Field* keyField = wasOpen ? DataSet.FindField(UniqueKeyName) : nullptr;
    const std::optional<QString> key =
        keyField ? std::optional<QString>(keyField->AsString()) : std::nullopt;
    // The controls show the row found, not the closed dataset and its first row.
    const db::ControlsDisabled quiet(DataSet);
    DataSet.Close();
    if (!NewSQL.isEmpty()) DataSet.SetSQL(NewSQL);
    // A query that was closed takes the new SQL but stays closed.
    if (!wasOpen) return;
    DataSet.Open();
    // The result is ignored on purpose of position only: if the row no longer exists, the query
    // stays open without an error.
    if (key) DataSet.Locate(UniqueKeyName, *key);
}

// Gives the UniqueKey of the first row at or after the values, sorted by the fields, or an empty
// string when there is none or when no value is filled in. The search wraps SQL as a derived
// table, so its result must contain UniqueKey and every field searched.
QString FindNearestKey(db::Database& Connection, const QString& SQL, const QString& Fields,
                       const QStringList& Values, const db::Params& Params) {
    QStringList names;
    SplitText(Fields, QStringLiteral(";"), names, false);
    QStringList used, values;
    // Values belong to fields by position, and an empty or missing value drops its field. Fields
    // "LAST;FIRST" with an empty first value and "ANN" search and sort by FIRST alone.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!Values.value(i).isEmpty()) {
            used << names[i];
            values << Values.value(i);
        }
    if (used.isEmpty()) return {};
    // Rows at or after the values in the order of the fields: a row after
    // them in an earlier field comes after them whatever its later fields hold.
    auto value = [](qsizetype i) { return QStringLiteral(":FindNearestKey%1").arg(i); };
    QStringList alternatives;
    // For the fields LAST and FIRST this builds (LAST > :FindNearestKey0) OR (LAST =
    // :FindNearestKey0 AND FIRST >= :FindNearestKey1). Only the last field takes >=, so an exact
    // match is found as well.
    for (qsizetype i = 0; i < used.size(); ++i) {
        QStringList terms;
        for (qsizetype j = 0; j < i; ++j)
            terms << used[j] + QStringLiteral(" = ") + value(j);
        terms << used[i] + (i == used.size() - 1 ? QStringLiteral(" >= ") : QStringLiteral(" > ")) +
                     value(i);
        alternatives << u'(' + terms.join(QStringLiteral(" AND ")) + u')';
    }
    // SQL Server takes an ORDER BY in a derived table only together with TOP.
    QString inner = SQL.toUpper();
    const qsizetype select = inner.indexOf(QLatin1String("SELECT"));
    if (select >= 0) inner.replace(select, 6, QStringLiteral("SELECT TOP 100 PERCENT"));
    auto query = Connection.CreateDataSet();
    query->SetReadOnly(true);
    // All three pieces go into one arg call, so a percent sign followed by a digit in the inner
    // SQL is left alone.
    query->SetSQL(QStringLiteral("SELECT TOP 1 UniqueKey FROM (%1) AS X WHERE %2 ORDER BY %3")
                      .arg(inner, alternatives.join(QStringLiteral(" OR ")),
                           used.join(QStringLiteral(", "))));
    for (qsizetype i = 0; i < values.size(); ++i)
        query->ParamByName(value(i)).SetValue(values[i]);
    // The inner SQL brings the caller's own parameters with it, so their values are copied by
    // name; those the statement does not use are skipped.
    for (int i = 0; i < Params.Count(); ++i)
        if (db::Param* param = query->Params().FindParam(Params[i].Name()))
            param->SetValue(Params[i].Value());
    query->Open();
    return query->IsEmpty() ? QString() : query->Fields(0).AsString();
}

bool LocateNearestRecord(db::Query& Query, const QString& Fields, const QStringList& Values) {
    // The database finds the key through a second dataset, and Query moves only once a key is
    // known. The result is also false when the key exists but Query does not hold that row.
    const QString key =
        FindNearestKey(ConnectionOf(Query), Query.FinalSQL(), Fields, Values, Query.Params());
    return !key.isEmpty() && Query.Locate(UniqueKeyName, key);
}

bool LocateNearestRecord(db::Query& Query, const QString& Fields, const QStringList& Values,
                         db::LocateOptions /*Options*/) {
    // The options have no effect on the search.
    return LocateNearestRecord(Query, Fields, Values);
}

namespace {

// The index of the line after the first line "WHERE"; -1 when there is none.
qsizetype WhereLineIndex(const QStringList& lines) {
    // The keyword must stand alone on its line, with no blanks around it, and the condition is the
    // one line below. For the lines SELECT *, FROM T, WHERE, A = 1 the result is 3. A WHERE on the
    // last line gives -1 too, so an index returned here can be used without another bounds check.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0)
            return i + 1 < lines.size() ? i + 1 : -1;
    return -1;
}

}  // namespace

QString GetQueryWhereLine(const db::Query& Query) {
    const qsizetype at = WhereLineIndex(Query.SQL());
    return at < 0 ? QString() : Query.SQL()[at];
}

void SetQueryWhereLine(db::Query& Query, const QString& Line) {
    QStringList lines = Query.SQL();
    const qsizetype at = WhereLineIndex(lines);
    // Without a WHERE line there is nothing to replace. A line that differs only in letter case or
    // outer blanks counts as unchanged, and the query is not reopened.
    if (at < 0 || lines[at].trimmed().toUpper() == Line.trimmed().toUpper()) return;
    lines[at] = Line;
    RefreshDataSetKeepPosition(Query, lines.join(u'\n'));
}

bool RefreshCurrentRowWhere(db::Query& Query, const QString& Line, const QString& ParamName,
                            const QVariant& Value) {
    QStringList lines = Query.SQL();
    const qsizetype at = WhereLineIndex(lines);
    // False tells the caller that the row was not refreshed this way: there is no WHERE line to
    // replace, or a filter is set.
    if (at < 0 || !Query.FilterSQL().isEmpty()) return false;
    // Only this copy of the lines changes; the query keeps its own SQL for the next time it is
    // opened.
    lines[at] = Line;
    db::Parameters parameters;
    parameters.Set(ParamName, Value);
    return Query.RefreshCurrentRow(Query.Macros().Expand(lines.join(u'\n')), parameters);
}

QVariant DBSelectValue(db::Database& Connection, const QString& SQL, const QVariantList& Params) {
    const auto query = Connection.CreateDataSet();
    query->SetReadOnly(true);
    query->SetSQL(SQL);
    BindInOrder(*query, Params);
    query->Open();
    // Takes the first column of the first row. An invalid QVariant stands for no row, and
    // converting that to a number gives 0.
    return query->FieldCount() == 0 || query->IsEmpty() ? QVariant() : query->Fields(0).Value();
}

void DBSelectValue(db::Database& Connection, const QString& SQL, const QVariantList& Params,
                   QVariant& Value) {
    Value = DBSelectValue(Connection, SQL, Params);
}

QVariant DBSelectValueForProgram(const QString& ProgramName, const QString& SQL,
                                 const QVariantList& Params) {
    // config is declared before database so that it is destroyed after it; the database is pointed
    // at config while it works.
    TTvConfigInfo config;
    TTvSQLDatabase database;
    database.SetTvConfigInfo(&config);
    database.SetProgramName(ProgramName);
    return DBSelectValue(database, SQL, Params);
}

bool DatabaseExists(db::Database& Database, const QString& Name) {
    // count(*) returns a row even for an unknown name, so the answer is then 0 and not a missing
    // value.
    return DBSelectValue(Database,
                         QStringLiteral("select count(*) from sys.databases where name = :DBName"),
                         {Name})
               .toInt() > 0;
}

void CloneQuery(db::Query& Source, db::Query& Dest) {
    Dest.SetConnection(Source.Connection());
    Dest.Close();
    // A destination that holds the statement already keeps its parsed text.
    const QString sql = Source.FinalSQL();
    if (Dest.FinalSQL() != sql) Dest.SetSQL(sql);
    // Values are matched by parameter name, not by position, and a parameter the source lacks
    // keeps what it has.
    for (int i = 0; i < Dest.Params().Count(); ++i)
        if (const db::Param* param = Source.Params().FindParam(Dest.Params()[i].Name()))
            Dest.Params()[i].SetValue(param->Value());
    // Opened only after the parameters are set, and only when the source is open, so both end in
    // the same state.
    if (Source.Active())
        Dest.Open();
    else
        Dest.Close();
}

// ---- Deleting under record locks

void DeleteRecords(TTvSQLDatabase& Connection, const QStringList& TableNames, const QString& Where,
                   const QVariantList& Params) {
    // Without a condition every row of every table would go.
    if (Where.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("DeleteRecords needs a condition"));
    const core::HourglassGuard hourglass;
    // Declared ahead of the transaction, so its destructor runs after the commit or rollback on
    // every way out. wanted is worked out before Connect is called, so a connection that was
    // already open stays open.
    struct DisconnectAfter {
        TTvSQLDatabase& connection;
        bool wanted;
        ~DisconnectAfter() {
            if (wanted) connection.Disconnect();
        }
    } disconnect{Connection, !Connection.Connected()};
    Connection.Connect();
    // Marks a transaction as started here; commit and rollback below depend on it.
    bool started = false;
    try {
        if (!Connection.InTransaction()) {
            Connection.StartTransaction();
            started = true;
        }
        for (const QString& table : TableNames) {
            QStringList keys;
            // If another editor holds one of the rows this throws before anything in the table is
            // deleted. The same condition is used for each table, so its columns must exist in all
            // of them.
            LockRowsWhere(Connection, table, Where, &keys, Params);
            // Works from the saved keys because the rows are gone after the delete and could not
            // be found by the condition again. Swallowing an error here also keeps it from
            // replacing the one the delete threw.
            auto unlock = [&] {
                try {
                    UnlockRows(Connection, table, keys);
                } catch (const std::exception&) {
                    // A lock that cannot be dropped goes with the connection.
                }
            };
            try {
                Connection.ExecSQL(
                    QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + Where,
                    Params);
            } catch (...) {
                unlock();
                throw;
            }
            unlock();
        }
        if (started) Connection.Commit();
    } catch (...) {
        // A transaction the caller opened is the caller's to end.
        if (started && Connection.InTransaction()) Connection.Rollback();
        throw;
    }
}

// Gives the length of a text column, or 0 for an unknown table or column and for a type without a
// numeric length, so callers must read 0 as "no limit known".
int ColumnWidth(db::Database& Connection, const QString& TableName, const QString& ColumnName) {
    const auto table = Connection.Connection().Catalogue().FindTable(TableName);
    if (!table) return 0;
    for (const db::ColumnInfo& column : table->columns) {
        if (column.name.compare(ColumnName, Qt::CaseInsensitive) != 0) continue;
        const QString type = column.declaredType.toLower().remove(u' ');
        static const QStringList textTypes = {QStringLiteral("char("), QStringLiteral("varchar("),
                                              QStringLiteral("nchar("),
                                              QStringLiteral("nvarchar(")};
        // For "varchar(20)" the prefix has 8 of the 11 characters, so 11 - 8 - 1 = 2 characters
        // are taken, which read as 20. "varchar(max)" does not convert and gives 0.
        for (const QString& prefix : textTypes)
            if (type.startsWith(prefix) && type.endsWith(u')'))
                return type.mid(prefix.size(), type.size() - prefix.size() - 1).toInt();
        return 0;
    }
    return 0;
}

namespace {

// A posted row as the user left it, to be pending again after a rollback.
struct PostedRow {
    db::DataSet* dataSet;
    bool inserting;
    QVariant key;  // the UniqueKey, or the row number without one
    std::vector<std::pair<QString, QVariant>> values;
};

// The controls write what they hold first, once for the snapshot and the post.
PostedRow PendingRow(db::DataSet& dataSet) {
    // The state is noted before the post, which ends it; MakePendingAgain needs it to choose
    // between appending and editing.
    PostedRow row{&dataSet, dataSet.State() == db::DataSetState::Insert, {}, {}};
    dataSet.UpdateRecord();
    if (db::Field* key = dataSet.FindField(UniqueKeyName))
        row.key = key->Value();
    else
        row.key = dataSet.RecNo();
    // What the user changed is what goes back: the rest is as the database
    // holds it once the rollback has undone the post.
    for (db::Field* field : dataSet.ChangedFields())
        row.values.emplace_back(field->FieldName(), field->Value());
    return row;
}

void MakePendingAgain(const PostedRow& row) {
    db::DataSet& dataSet = *row.dataSet;
    if (!dataSet.Active()) return;
    dataSet.CheckBrowseMode();
    // The cache holds what the rollback undid: the database's rows come back first.
    dataSet.Refresh();
    // The rollback removed an inserted row from the database, so there is nothing to find and a
    // fresh row takes its values.
    if (row.inserting) {
        dataSet.Append();
    } else {
        // If the row cannot be reached by key or by number, the routine stops before Edit, so the
        // values are not written into some other row.
        if (dataSet.FindField(UniqueKeyName)) {
            if (!dataSet.Locate(UniqueKeyName, row.key)) return;
        } else {
            dataSet.SetRecNo(row.key.toInt());
            if (dataSet.RecNo() != row.key.toInt()) return;
        }
        dataSet.Edit();
    }
    for (const auto& [name, value] : row.values) {
        db::Field& field = dataSet.FieldByName(name);
        // Fields that already hold the value are left alone, so they are not set a second time.
        if (field.Value() != value) field.SetValue(value);
    }
}

}  // namespace

void PostInTransaction(TTvSQLDatabase& Connection, const std::vector<TTransactionStep>& Steps) {
    // Settled once at the start: only a transaction opened here is committed, rolled back and
    // followed by making the rows pending again.
    const bool own = !Connection.InTransaction();
    std::vector<PostedRow> posted;
    if (own) Connection.StartTransaction();
    try {
        for (const TTransactionStep& step : Steps) {
            // Within a step Write runs before the dataset is posted, and it runs even when the
            // dataset has nothing pending.
            if (step.Write) step.Write();
            if (!step.DataSet) continue;
            const db::DataSetState state = step.DataSet->State();
            if (state != db::DataSetState::Edit && state != db::DataSetState::Insert) continue;
            // The snapshot has to come before the post, while the dataset still knows which fields
            // were changed.
            PostedRow row = PendingRow(*step.DataSet);
            step.DataSet->PostUpdated();
            // Recorded only after the post succeeded. A row whose post throws is not in the list,
            // so MakePendingAgain does not refresh its dataset.
            posted.push_back(std::move(row));
        }
        if (own) Connection.Commit();
    } catch (...) {
        // Asks again whether the transaction is open, since the error may already have ended it.
        if (own && Connection.InTransaction()) Connection.Rollback();
        // A caller's transaction is the caller's to end; its rows are only
        // made pending again once it is gone.
        if (own) {
            // Works back from the last row posted to the first.
            for (auto it = posted.rbegin(); it != posted.rend(); ++it) {
                try {
                    MakePendingAgain(*it);
                } catch (const std::exception&) {
                    // The first error is the one to report; a row that
                    // cannot be read again stays as the database has it.
                }
            }
        }
        throw;
    }
}

void DeleteRecordsForProgram(const QString& ProgramName, const QStringList& TableNames,
                             const QString& Where) {
    TTvConfigInfo config;
    TTvSQLDatabase database;
    database.SetTvConfigInfo(&config);
    database.SetProgramName(ProgramName);
    // The database object is new and not yet connected, so DeleteRecords opens the connection and
    // closes it again. No parameter values are passed, so the condition must contain its own.
    DeleteRecords(database, TableNames, Where);
}

void LockRowsWhere(db::Database& Connection, const QString& TableName, const QString& Where,
                   QStringList* Keys, const QVariantList& Params) {
    const QStringList keys = KeysWhere(Connection, TableName, Where, Params);
    if (Keys) Keys->clear();
    // Kept apart from Keys, which may be null and which also holds the key whose lock has just
    // failed.
    QStringList passed;
    try {
        for (const QString& key : keys) {
            if (Keys) Keys->append(key);
            RowLocks().Take(Connection, TableName, key);
            passed << key;
        }
    } catch (...) {
        // Either every row is locked or none stays locked by this call. With keys A, B and C,
        // where C is held elsewhere, B and then A are released, Keys is emptied and the error goes
        // on to the caller.
        if (Keys) Keys->clear();
        for (auto it = passed.crbegin(); it != passed.crend(); ++it)
            RowLocks().Release(*it);
        throw;
    }
}

void UnlockRows(db::Database& Connection, const QString& TableName, const QStringList& Keys) {
    // A key that is not locked is passed over without an error.
    for (const QString& key : Keys)
        UnlockRow(Connection, TableName, key);
}

void UnlockRowsWhere(db::Database& Database, const QString& TableName, const QString& Where) {
    // Reads the keys afresh, so a row that was deleted or no longer meets the condition keeps its
    // lock. After such a change, use UnlockRows with the keys LockRowsWhere gave.
    for (const QString& key : KeysWhere(Database, TableName, Where))
        UnlockRow(Database, TableName, key);
}

bool LockRow(db::Database& Connection, const QString& TableName, const QString& Key) {
    // A missing row gives false, while a row held by another editor makes Take throw, so callers
    // can tell the two apart.
    if (KeysWhere(Connection, TableName, UniqueKeyName + QStringLiteral(" = :UniqueKey"), {Key})
            .isEmpty())
        return false;
    RowLocks().Take(Connection, TableName, Key);
    return true;
}

// The registry knows its rows by key alone.
bool UnlockRow(db::Database& /*Connection*/, const QString& /*TableName*/, const QString& Key) {
    // False means that no lock was held under this key.
    return RowLocks().Release(Key);
}
