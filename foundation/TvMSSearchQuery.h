#pragma once

#include "foundation/TvMSQuery.h"

#include <QString>
#include <vector>

// One index of a table: its columns separated by ';' in key order.
struct TIndexDef {
    QString Name;
    QString Fields;
    bool Descending = false;
    bool CaseInsensitive = false;
};

// The indexes of a table by name (any letter case).
class TIndexDefs {
public:
    void Clear() { items_.clear(); }
    void Add(TIndexDef def) { items_.push_back(std::move(def)); }
    int Count() const { return static_cast<int>(items_.size()); }
    const TIndexDef& operator[](int index) const { return items_[index]; }
    // EDatabaseError "Index 'X' not found" when there is none.
    const TIndexDef& Find(const QString& name) const;

private:
    std::vector<TIndexDef> items_;
};

// A locking query that orders itself by a named index of its table, whose
// definitions it learns from the engine's index catalogue.
class TTvMSSearchQuery : public TTvCustomMSQuery {
    Q_OBJECT

public:
    explicit TTvMSSearchQuery(QObject* owner = nullptr) : TTvCustomMSQuery(owner) {}

    QString TvVersion() const { return QStringLiteral("2.1"); }
    const QString& IndexName() const { return indexName_; }
    // Orders by the definition's columns; empty removes the ORDER BY.
    void SetIndexName(const QString& value);
    const TIndexDefs& IndexDefs() const { return indexDefs_; }
    void SetIndexDefs(const TIndexDefs& value);
    const QString& TableName() const { return tableName_; }
    // A statement that does not read the table becomes "SELECT *" "FROM table".
    void SetTableName(const QString& value);
    bool AutoLoadIndexDefs() const { return autoLoadIndexDefs_; }
    void SetAutoLoadIndexDefs(bool value) { autoLoadIndexDefs_ = value; }

    // Until Loaded the index name is only stored, so that the statement
    // keeps its own ORDER BY; then the definitions are loaded when asked for.
    void Loaded() override;

private:
    void LoadIndexDefs();

    QString indexName_;
    TIndexDefs indexDefs_;
    QString tableName_;
    bool autoLoadIndexDefs_ = true;
    bool loading_ = true;
};
