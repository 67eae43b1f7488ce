#pragma once

#include "platform/db/tsql/Catalogue.h"

#include <QString>
#include <vector>

namespace db::tsql {

// A catalogue held in memory: what tests declare, and the declarations of
// catalogue files. A file holds entries under header lines:
//   -- @ table OFFENSE.Offense            followed by CREATE TABLE Offense (...)
//   -- @ view CFG.vwtv_Name               followed by CREATE TABLE vwtv_Name (...)
//   -- @ function DB.fn(@a type, ...) returns type
//   -- @ tvf DB.fn(@a type, ...) returns (Column type, ...)
//   -- @ procedure DB.sp(@a type [output], ...) returns type
//   -- @ fulltext DB.Table(Column, ...)
//   -- @ index DB.Table IndexName (Column [ASC|DESC], ...)
// A table (or full-text index) declared twice has its columns merged; the
// first declared type of a column wins.
class MemoryCatalogue : public Catalogue {
public:
    void AddTable(TableInfo table);
    void AddFunction(FunctionInfo function);
    void AddProcedure(ProcedureInfo procedure);
    void AddFullTextIndex(FullTextIndex index);  // ftsTable defaults to <table>_FTS
    void AddIndex(IndexInfo index);
    // Reads a catalogue file; raises EDatabaseError naming the bad line.
    void Load(const QString& text);

    std::optional<TableInfo> FindTable(const TableName& ref,
                                       const QString& currentDatabase) const override;
    std::optional<FunctionInfo> FindFunction(const TableName& ref,
                                             const QString& currentDatabase) const override;
    std::optional<ProcedureInfo> FindProcedure(const TableName& ref,
                                               const QString& currentDatabase) const override;
    std::vector<TableInfo> Tables() const override { return tables_; }
    QStringList Databases() const override;
    std::vector<FullTextIndex> FullTextIndexes() const override { return fullText_; }
    std::vector<IndexInfo> Indexes() const override { return indexes_; }
    const std::vector<FunctionInfo>& Functions() const { return functions_; }
    quint64 Version() const override { return version_; }

private:
    void LoadEntry(const QString& header, const QString& body);

    std::vector<TableInfo> tables_;
    std::vector<FunctionInfo> functions_;
    std::vector<ProcedureInfo> procedures_;
    std::vector<FullTextIndex> fullText_;
    std::vector<IndexInfo> indexes_;
    quint64 version_ = 0;
};

}  // namespace db::tsql
