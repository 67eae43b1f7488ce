#pragma once

#include "platform/db/tsql/MemoryCatalogue.h"
#include "platform/db/tsql/Translator.h"

#include <QVariant>
#include <QVariantMap>
#include <vector>

struct sqlite3;

namespace db::tsql::test {

// What a batch gave back: the last result set, typed, and the output
// parameters.
struct Result {
    std::vector<ResultColumn> columns;
    std::vector<std::vector<QVariant>> rows;
    QVariantMap outputs;

    QVariant Value(size_t row = 0, size_t column = 0) const { return rows.at(row).at(column); }
};

// An in-memory SQLite database with the run-time support, a catalogue the
// test declares into, and a small runner of translations: just enough of an
// engine to run translated statements for real.
class TsqlDatabase {
public:
    TsqlDatabase();
    ~TsqlDatabase();

    MemoryCatalogue& Catalogue() { return catalogue_; }
    sqlite3* Handle() const { return db_; }

    // Declares a table in the catalogue and creates it through a translated
    // CREATE TABLE ("CREATE TABLE Person (Name varchar(20), Born datetime)").
    void Declare(const QString& database, const QString& createTable);
    // Translates and runs a batch; parameters by name, their values' types as
    // the engine gives them. Raises EDatabaseError.
    Result Run(const QString& sql, const QVariantMap& parameters = {});
    // The SQLite text of a one-statement translation.
    QString Sql(const QString& sql);

private:
    MemoryCatalogue catalogue_;
    Translator translator_;
    sqlite3* db_ = nullptr;
};

}  // namespace db::tsql::test
