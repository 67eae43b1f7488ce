#pragma once

#include "platform/db/Connection.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Params.h"

#include <QPointer>
#include <memory>

namespace db {

struct TableInfo;

// Only roBeforeEdit is built: the row is read again when an edit begins.
enum class RefreshOption { BeforeEdit = 1 };
Q_DECLARE_FLAGS(RefreshOptions, RefreshOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(RefreshOptions)

// Statements that take the place of the generated ones, as an update-SQL
// component gives them: ':Name' is the field's value, ':OLD_Name' the value
// the row was read with. An empty text leaves the generated statement.
struct UpdateStatements {
    QString insert;
    QString modify;
    QString remove;
};

// A dataset over a server connection that writes its rows back with
// generated statements: INSERT, UPDATE and DELETE of the updating table by
// key, with quoted names, writing only fields that are columns of that table.
class SqlDataSet : public DataSet {
    Q_OBJECT

public:
    using DataSet::DataSet;

    Database* Connection() const { return database_; }
    // Closes an open dataset; a closed one is only rebound.
    void SetConnection(Database* database);

    db::Params& Params() { return ParamsOf(); }
    // EDatabaseError naming the parameter and the dataset.
    Param& ParamByName(const QString& name);

    // The table that posts and deletes write; by default the first table of FROM.
    QString UpdatingTable() const;
    void SetUpdatingTable(const QString& table) {
        updatingTable_ = table;
        target_.reset();
    }
    // The key of the generated statements (';' between names); by default
    // UniqueKey, else the first unique index of the updating table.
    QString KeyFields() const;
    void SetKeyFields(const QString& fields) {
        keyFields_ = fields;
        target_.reset();
    }

    const db::UpdateStatements& UpdateStatements() const { return updateStatements_; }
    void SetUpdateStatements(const db::UpdateStatements& statements) {
        updateStatements_ = statements;
    }

    db::RefreshOptions RefreshOptions() const { return refreshOptions_; }
    void SetRefreshOptions(db::RefreshOptions options) { refreshOptions_ = options; }
    // Read-only datasets marked so read their rows as the cursor needs them
    // and still know their RecordCount.
    bool FetchOnDemand() const { return fetchOnDemand_; }
    void SetFetchOnDemand(bool value) { fetchOnDemand_ = value; }
    // Trailing blanks of variable-length texts go when read; CHAR columns
    // of the updating table keep their padding. Applies at the next open.
    bool TrimVarChar() const { return trimVarChar_; }
    void SetTrimVarChar(bool value) { trimVarChar_ = value; }

    // Reads the current row again through sql, which gives the columns of the
    // rows for that row alone; false, nothing changed, when it gives no row.
    bool RefreshCurrentRow(const QString& sql, Parameters& parameters);

protected:
    virtual db::Params& ParamsOf() = 0;
    virtual QString DefaultUpdatingTable() const { return {}; }
    db::Connection& Engine() const;
    Fetch FetchMode() const;
    // SetResult after noting the fixed-width columns for TrimVarChar.
    void OpenResult(std::unique_ptr<Result> result);

    void InternalEdit() override;
    void InternalPost() override;
    void InternalDelete() override;
    // Reads the current row's fields of the updating table again by key.
    void RefreshRecord();

private:
    struct Target;
    // The table written and its columns among the fields, worked out once per
    // opening: rows of a wide table are written often.
    const Target& Resolve() const;
    Parameters KeyParameters(const Target& target, QString& where) const;
    void InsertRow(const std::vector<Field*>& assigned);
    void UpdateRow(const std::vector<Field*>& changed);
    void RunUpdateStatement(const QString& sql, bool mustTouchRow);
    void Write(const QString& sql, Parameters& parameters, bool mustTouchRow);

    QPointer<Database> database_;
    mutable std::shared_ptr<const Target> target_;
    QString updatingTable_;
    QString keyFields_;
    db::UpdateStatements updateStatements_;
    db::RefreshOptions refreshOptions_;
    bool fetchOnDemand_ = false;
    bool trimVarChar_ = false;
    // What the trimmed fields were worked out from: kept while these and the
    // fields stay, as they do when the same statement opens again.
    struct TrimmedFrom {
        bool trimVarChar = false;
        QString table;
        std::shared_ptr<const TableInfo> info;  // the catalogue's, anew after a schema change
        bool operator==(const TrimmedFrom&) const = default;
    };
    TrimmedFrom trimmedFrom_;
};

}  // namespace db
