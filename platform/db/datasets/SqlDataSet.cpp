/*
 * Turns posts, edits and deletes of a dataset's rows into SQL against one updating table. A result
 * enters through OpenResult, which decides what stays cached and which text fields are trimmed. A
 * post or delete then runs the statement given for it, or builds one from Target, which Resolve
 * works out on first need and keeps in target_. Both ways end in Write, which can insist that a
 * row was touched. Generated statements find a row by the key values it was read with, so a row
 * whose key was edited is still found. The database is written before the base class's own step
 * runs.
 */
#include "platform/db/datasets/SqlDataSet.h"

#include "platform/db/Connection.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/datasets/SqlText.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <functional>

namespace db {

// The updating table and the fields that the generated statements use.
struct SqlDataSet::Target {
    QString table;                // quoted
    std::shared_ptr<const TableInfo> info;  // the catalogue's entry it was worked out from
    // These point at the dataset's own fields, so a Target must not outlive them; OpenResult drops
    // it when the fields were not kept.
    std::vector<Field*> columns;  // fields that are columns of the table
    // Each key is also among columns: Resolve refuses one that is not.
    std::vector<Field*> keys;
    // UPDATE and INSERT statements by the fields they set, the latest first:
    // a form writes the same few columns of its rows again at every save.
    using Kept = std::vector<std::pair<std::vector<Field*>, QString>>;
    // Mutable because Target is shared as const, while these lists fill as rows are written.
    mutable Kept updates, inserts;
};

namespace {

// The name of a generated statement's parameter: a prefix and a number. The
// first ones are made once: every post names them.
QString GeneratedName(char prefix, std::size_t number) {
    constexpr std::size_t Kept = 64;
    // A local static is built once even when threads race for it, and is only read afterwards.
    static const auto kept = [] {
        std::array<std::array<QString, Kept>, 2> made;
        for (std::size_t i = 0; i < Kept; ++i) {
            made[0][i] = u'k' + QString::number(i);
            made[1][i] = u'p' + QString::number(i);
        }
        return made;
    }();
    // The first index is 0 for 'k' and 1 for 'p': ('p', 3) gives "p3" from kept[1][3], while ('p',
    // 64) is past the table and is built below.
    if (number < Kept && (prefix == 'k' || prefix == 'p')) return kept[prefix == 'p'][number];
    return QLatin1Char(prefix) + QString::number(number);
}

}  // namespace

void SqlDataSet::SetConnection(Database* database) {
    // Setting the same database again leaves an open dataset open.
    if (database_ == database) return;
    Close();
    database_ = database;
}

Param& SqlDataSet::ParamByName(const QString& name) {
    if (Param* param = Params().FindParam(name)) return *param;
    Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

QString SqlDataSet::UpdatingTable() const {
    return updatingTable_.isEmpty() ? DefaultUpdatingTable() : updatingTable_;
}

db::Connection& SqlDataSet::Engine() const {
    if (!database_) Error(QStringLiteral("Connection is not set"));
    return database_->Connection();
}

Fetch SqlDataSet::FetchMode() const {
    // A dataset that can be modified fetches all its rows, whatever fetchOnDemand_ says.
    return ReadOnly() && fetchOnDemand_ ? Fetch::OnDemand : Fetch::All;
}

void SqlDataSet::OpenResult(std::unique_ptr<Result> result) {
    // The result says whether the fields of the last opening stayed; what is cached below holds
    // pointers or indexes of those fields.
    const bool kept = SetResult(std::move(result), FetchMode() == Fetch::OnDemand);
    const QString table = UpdatingTable();
    // The entry is compared by pointer further down, so a new catalogue entry counts as a change
    // even when the table's name is the same.
    const auto info = table.isEmpty() ? nullptr : Engine().Catalogue().FindTable(table);
    // The generated statements stay while the fields and the table they write
    // do: a list opened again for each showing writes its rows as before.
    if (!kept || (target_ && target_->info != info)) target_.reset();
    // With trimming off, the table and its entry are left empty here, so a change of table alone
    // does not look like a change of trimming.
    TrimmedFrom from{trimVarChar_, {}, nullptr};
    if (trimVarChar_) from = {true, table, info};
    if (kept && from == trimmedFrom_) return;
    trimmedFrom_ = from;
    if (!trimVarChar_) {
        SetTrimmedFields({});
        return;
    }
    // Text fields are trimmed, but for the CHAR columns of the updating table.
    std::vector<bool> trimmed(FieldCount(), false);
    for (int i = 0; i < FieldCount(); ++i)
        trimmed[i] = Fields(i).DataType() == FieldType::String;
    // Without a catalogue entry no column is known to be fixed-width, and every text field is
    // trimmed.
    if (from.info)
        for (const ColumnInfo& column : from.info->columns)
            if (const Field* field = column.fixedWidth ? FindField(column.name) : nullptr)
                trimmed[field->Index()] = false;
    SetTrimmedFields(std::move(trimmed));
}

QString SqlDataSet::KeyFields() const {
    if (!keyFields_.isEmpty()) return keyFields_;
    if (FindField(QStringLiteral("UniqueKey"))) return QStringLiteral("UniqueKey");
    if (!database_ || UpdatingTable().isEmpty()) return {};
    // The primary key's index is one that SQLite made for a constraint.
    std::vector<IndexInfo> indexes = Engine().Catalogue().Indexes(UpdatingTable());
    // A stable partition keeps the catalogue's order within both groups, so the choice among
    // several unique indexes does not vary from call to call.
    std::stable_partition(indexes.begin(), indexes.end(), [](const IndexInfo& index) {
        return index.name.startsWith(QLatin1String("sqlite_autoindex_"));
    });
    for (const IndexInfo& index : indexes) {
        if (!index.unique) continue;
        QStringList names;
        for (const IndexColumn& column : index.columns)
            if (FindField(column.name)) names << column.name;
        // An index serves only when all its columns are fields: one over A and B, with only A
        // selected, gives 1 name for 2 columns and is passed over, since A alone could match
        // several rows.
        if (names.size() == static_cast<qsizetype>(index.columns.size())) return names.join(u';');
    }
    return {};
}

// Works out the Target on first use and returns the kept one after that. OpenResult,
// SetUpdatingTable and SetKeyFields drop it, so the reference must not be held across them.
const SqlDataSet::Target& SqlDataSet::Resolve() const {
    if (target_) return *target_;
    const QString table = UpdatingTable();
    if (table.isEmpty()) Error(QStringLiteral("No updating table: the dataset cannot be modified"));
    const auto info = Engine().Catalogue().FindTable(table);
    if (!info) Error(QStringLiteral("Invalid object name '%1'").arg(table));
    Target target{QuoteSqlName(table), info, {}, {}, {}, {}};
    // Names are folded because a statement may spell a column in another case than the table does.
    QSet<QString> columns;
    columns.reserve(static_cast<qsizetype>(info->columns.size()));
    for (const ColumnInfo& column : info->columns)
        columns.insert(column.name.toCaseFolded());
    for (int i = 0; i < FieldCount(); ++i) {
        Field& field = Fields(i);
        // Calculated and other non-data fields are left out even if they share a column's name.
        if (field.Kind() == FieldKind::Data && columns.contains(field.FieldName().toCaseFolded()))
            target.columns.push_back(&field);
    }
    // The names come from SetKeyFields or from KeyFields' own search, and both go through the same
    // check against the table's columns.
    for (const QString& name : KeyFields().split(u';', Qt::SkipEmptyParts)) {
        Field* key = FindField(name.trimmed());
        if (!key ||
            std::find(target.columns.begin(), target.columns.end(), key) == target.columns.end())
            Error(QStringLiteral("Key field '%1' is not a column of %2").arg(name, table));
        target.keys.push_back(key);
    }
    // Without a key the WHERE clause would be empty, so nothing can be written by generated
    // statements.
    if (target.keys.empty()) Error(QStringLiteral("No key fields for updating %1").arg(table));
    // Stored only after all checks have passed: a failed call leaves target_ empty, and the next
    // one starts over.
    target_ = std::make_shared<const Target>(std::move(target));
    return *target_;
}

// "[k1] = :k0 AND ..." with the key values the row was read with.
Parameters SqlDataSet::KeyParameters(const Target& target, QString& where) const {
    Parameters parameters;
    QStringList conditions;
    for (std::size_t i = 0; i < target.keys.size(); ++i) {
        const QString name = GeneratedName('k', i);
        conditions << QuoteSqlName(target.keys[i]->FieldName()) + QStringLiteral(" = :") + name;
        // OldValue, not Value: when the user changes key 5 to 7, the row in the table still has 5.
        parameters.Set(name, target.keys[i]->OldValue());
    }
    where = conditions.join(QStringLiteral(" AND "));
    return parameters;
}

// Runs the statement and, with mustTouchRow, treats zero affected rows as a conflict with another
// user. Callers pass false for inserts, which have no earlier row to miss.
void SqlDataSet::Write(const QString& sql, Parameters& parameters, bool mustTouchRow) {
    if (Engine().Execute(sql, parameters) == 0 && mustTouchRow)
        Error(QStringLiteral("The row was not found in %1: another user has changed or deleted it")
                  .arg(UpdatingTable()));
}

void SqlDataSet::InternalEdit() {
    // The refresh comes first, so the edit starts from the values now in the table; if the row is
    // gone, the error stops the edit from starting.
    if (refreshOptions_.testFlag(RefreshOption::BeforeEdit)) RefreshRecord();
    DataSet::InternalEdit();
}

// Writes the row before the base class posts it, so a failed statement leaves the post undone. An
// edit that changed nothing sends no SQL, but an insert is sent even with no field assigned.
void SqlDataSet::InternalPost() {
    const bool inserting = State() == DataSetState::Insert;
    const std::vector<Field*> changed = ChangedFields();
    if (inserting || !changed.empty()) {
        const QString& custom = inserting ? updateStatements_.insert : updateStatements_.modify;
        if (!custom.isEmpty())
            RunUpdateStatement(custom, !inserting);
        else if (inserting)
            InsertRow(changed);
        else
            UpdateRow(changed);
    }
    DataSet::InternalPost();
}

namespace {

// The fields of the list that are columns of the table.
std::vector<Field*> ColumnsAmong(const std::vector<Field*>& fields,
                                 const std::vector<Field*>& columns) {
    // The order of fields is preserved, as KeptStatement compares lists element by element and the
    // :p numbers follow it.
    std::vector<Field*> found;
    for (Field* field : fields)
        if (std::find(columns.begin(), columns.end(), field) != columns.end())
            found.push_back(field);
    return found;
}

// The limit holds separately for updates and for inserts.
constexpr std::size_t KeptStatements = 8;

// The statement kept for the fields it sets, made and kept first when none is.
QString KeptStatement(std::vector<std::pair<std::vector<Field*>, QString>>& kept,
                      const std::vector<Field*>& set, const std::function<QString()>& make) {
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&set](const auto& statement) { return statement.first == set; });
    if (found != kept.end()) return found->second;
    // A statement found again is not moved forward, so the one made earliest goes: the ninth
    // different field list pushes out the first.
    if (kept.size() == KeptStatements) kept.pop_back();
    return kept.emplace(kept.begin(), set, make())->second;
}

// The values of the fields a statement sets, as its parameters :p0, :p1, ...
std::vector<Parameter> SetValues(const std::vector<Field*>& set, std::size_t room) {
    std::vector<Parameter> parameters;
    // room leaves space for the key parameters that UpdateRow appends.
    parameters.reserve(set.size() + room);
    for (std::size_t i = 0; i < set.size(); ++i)
        parameters.push_back({GeneratedName('p', i), set[i]->Value()});
    return parameters;
}

}  // namespace

void SqlDataSet::InsertRow(const std::vector<Field*>& assigned) {
    const Target& target = Resolve();
    const std::vector<Field*> set = ColumnsAmong(assigned, target.columns);
    const QString sql = KeptStatement(target.inserts, set, [&] {
        // SQL does not accept an empty column list, so a row with no assigned column takes this
        // form.
        if (set.empty()) return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target.table);
        QStringList names, values;
        for (std::size_t i = 0; i < set.size(); ++i) {
            names << QuoteSqlName(set[i]->FieldName());
            values << u':' + GeneratedName('p', i);
        }
        // All three texts go into one arg call, which does not look for place markers inside what
        // it inserts. Two fields A and B give "INSERT INTO [T] ([A], [B]) VALUES (:p0, :p1)".
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(target.table, names.join(QStringLiteral(", ")),
                 values.join(QStringLiteral(", ")));
    });
    Parameters values(SetValues(set, 0));
    Write(sql, values, false);
}

void SqlDataSet::UpdateRow(const std::vector<Field*>& changed) {
    const Target& target = Resolve();
    const std::vector<Field*> set = ColumnsAmong(changed, target.columns);
    // Only fields outside the updating table changed, such as those of a joined table, so there is
    // nothing to write.
    if (set.empty()) return;
    const QString sql = KeptStatement(target.updates, set, [&] {
        QStringList sets;
        for (std::size_t i = 0; i < set.size(); ++i)
            sets << QuoteSqlName(set[i]->FieldName()) + QStringLiteral(" = :") +
                        GeneratedName('p', i);
        QString where;
        // Only the condition's text is wanted here; the values it returns belong to the current
        // row and must not be kept with the statement.
        KeyParameters(target, where);
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(target.table, sets.join(QStringLiteral(", ")), where);
    });
    std::vector<Parameter> parameters = SetValues(set, target.keys.size());
    // Key values are added on each call because the text may come from the kept list. Their
    // numbers must match those of KeyParameters. The separate prefixes let one column appear
    // twice, as in SET [Id] = :p0 WHERE [Id] = :k0.
    for (std::size_t i = 0; i < target.keys.size(); ++i)
        parameters.push_back({GeneratedName('k', i), target.keys[i]->OldValue()});
    Parameters values(std::move(parameters));
    Write(sql, values, true);
}

void SqlDataSet::RunUpdateStatement(const QString& sql, bool mustTouchRow) {
    Parameters parameters;
    for (const QString& name : Engine().ParameterNames(sql)) {
        // Four characters are cut from the name: ":OLD_Id" binds the old value of field Id, ":Id"
        // its present one.
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const Field& field = FieldByName(old ? name.mid(4) : name);
        parameters.Set(name, old ? field.OldValue() : field.Value());
    }
    Write(sql, parameters, mustTouchRow);
}

void SqlDataSet::InternalDelete() {
    // A given statement needs neither an updating table nor a key, so Resolve is called only in
    // the other branch.
    if (!updateStatements_.remove.isEmpty()) {
        RunUpdateStatement(updateStatements_.remove, true);
    } else {
        const Target& target = Resolve();
        QString where;
        Parameters parameters = KeyParameters(target, where);
        Write(QStringLiteral("DELETE FROM %1 WHERE %2").arg(target.table, where), parameters, true);
    }
    DataSet::InternalDelete();
}

bool SqlDataSet::RefreshCurrentRow(const QString& sql, Parameters& parameters) {
    CheckActive();
    CheckBrowseMode();
    if (!HasCurrent()) return false;
    // The caller's SQL should pick out one row; if it gives more, the first is used.
    const auto row = Engine().Query(sql, parameters);
    if (row->RowCount() == 0) return false;
    ReplaceCurrentRow(*row, 0);
    return true;
}

// Fields that are not columns of the updating table keep their values, since a read of that table
// alone cannot supply them.
void SqlDataSet::RefreshRecord() {
    const Target& target = Resolve();
    QStringList names;
    for (const Field* field : target.columns)
        names << QuoteSqlName(field->FieldName());
    QString where;
    Parameters parameters = KeyParameters(target, where);
    const auto row = Engine().Query(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                        .arg(names.join(QStringLiteral(", ")), target.table, where),
                                    parameters);
    if (row->RowCount() == 0)
        Error(QStringLiteral("The row was not found in %1: another user has deleted it")
                  .arg(UpdatingTable()));
    std::vector<std::pair<Field*, QVariant>> values;
    // The SELECT list was built from the same vector, so result column i belongs to
    // target.columns[i].
    for (std::size_t i = 0; i < target.columns.size(); ++i)
        values.emplace_back(target.columns[i], row->Value(0, static_cast<int>(i)));
    ReplaceCurrentValues(values);
}

}  // namespace db
