/*
 * Builds an in-memory catalogue from declaration text and answers name lookups on it. Load cuts
 * the text at header lines and hands each header with the lines below it to LoadEntry, which reads
 * the header through a HeaderReader, sends the body of a table or view through ParseBatch, and
 * passes the result to the matching Add method. The Add methods raise version_, even where a
 * repeated declaration is merged into an entry already held. Lookups go through Find and hand out
 * copies.
 */
#include "platform/db/tsql/MemoryCatalogue.h"

#include "platform/core/Exceptions.h"
#include "platform/db/tsql/Lexer.h"
#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/SqlText.h"

#include <QStringList>

namespace db::tsql {

namespace {

// A table added with id 0 is numbered from here by its place in the list: the first gets 1000, the
// third 1002.
constexpr int kFirstObjectId = 1000;

// The object named ref among items, the current database's first; a name
// without a database may be in any.
template <typename T>
const T* Find(const std::vector<T>& items, const TableName& ref, const QString& currentDatabase) {
    // Stays null when ref names a database, since then nothing but an exact match will do.
    // Otherwise it holds the first match outside currentDatabase: with Person in both HR and CFG,
    // and CFG current, CFG's is returned; with neither current, the one added first.
    const T* other = nullptr;
    for (const T& item : items) {
        if (!SameName(item.name, ref.name)) continue;
        if (!ref.database.isEmpty()) {
            if (SameName(item.database, ref.database)) return &item;
            continue;
        }
        if (SameName(item.database, currentDatabase)) return &item;
        if (!other) other = &item;
    }
    return other;
}

// Reads the header lines' declarations with the statement tokenizer.
class HeaderReader : public TokenCursor {
public:
    explicit HeaderReader(const QString& text) : TokenCursor(text), text_(text) {}

    [[noreturn]] void Fail() const {
        throw EDatabaseError(QStringLiteral("Bad catalogue declaration: %1").arg(text_));
    }
    void Expect(const char* symbol) {
        if (!Accept(symbol)) Fail();
    }
    // Unlike the statement parser's Name, this takes reserved words too, so a declaration may use
    // one unquoted.
    QString Name() {
        if (Peek().kind != Token::Word && Peek().kind != Token::QuotedName) Fail();
        return Take().text;
    }
    bool AtEnd() const { return Peek().kind == Token::End; }

    // DB.Name
    void QualifiedName(QString& database, QString& name) {
        // database must come in empty, as the first part read is stored there: A.B.C gives A and
        // C, and in A..C the second dot is passed over with the same result.
        name = Name();
        while (Accept(".")) {
            if (Peek().IsSymbol(".")) continue;
            if (database.isEmpty()) database = name;
            name = Name();
        }
    }

    // A type name with an optional (n), (max) or (p, s).
    TypeInfo Type() {
        // The type is put together again from its tokens, so decimal (10, 2) becomes
        // decimal(10,2), and the statement parser judges it.
        QString text = Name();
        if (Accept("(")) {
            text += u'(';
            while (!Peek().IsSymbol(")")) {
                // The End token stays under the cursor, so without this test a missing ')' would
                // keep the loop running.
                if (AtEnd()) Fail();
                text += Take().text;
            }
            Take();
            text += u')';
        }
        try {
            return ParseDeclaredType(text);
        } catch (const EDatabaseError&) {
            // The parser's own error would give a position within the type text alone; Fail quotes
            // the declaration instead.
            Fail();
        }
    }

    // (@name type [output], ...)
    std::vector<ProcedureParameter> Parameters() {
        std::vector<ProcedureParameter> list;
        Expect("(");
        if (Accept(")")) return list;
        do {
            ProcedureParameter p;
            if (Peek().kind != Token::Variable) Fail();
            p.name = Take().text;
            p.type = Type();
            if (Peek().IsWord("output") || Peek().IsWord("out")) {
                Take();
                p.output = true;
            }
            list.push_back(p);
        } while (Accept(","));
        Expect(")");
        return list;
    }

    // (Column type, ...)
    std::vector<ColumnInfo> Columns() {
        std::vector<ColumnInfo> list;
        Expect("(");
        // Braced initialisers are evaluated left to right, so the name is read before the type.
        CommaList([&] { list.push_back(ColumnInfo{Name(), Type()}); });
        Expect(")");
        return list;
    }

    void ExpectWord(const char* word) {
        if (!Peek().IsWord(word)) Fail();
        Take();
    }

private:
    // Refers to the caller's string, which must outlive the reader; LoadEntry keeps it in the
    // local rest.
    const QString& text_;
};

// The names keep their '@', and the output flag is dropped.
std::vector<ColumnInfo> ToColumns(const std::vector<ProcedureParameter>& parameters) {
    std::vector<ColumnInfo> columns;
    for (const ProcedureParameter& p : parameters)
        columns.push_back({p.name, p.type});
    return columns;
}

}  // namespace

void MemoryCatalogue::AddTable(TableInfo table) {
    ++version_;
    for (TableInfo& t : tables_) {
        if (!SameName(t.name, table.name) || !SameName(t.database, table.database)) continue;
        // The table already held keeps its id, kind and column types; columns it lacks go at its
        // end. A name repeated within the new list is added once, as Column sees the one just
        // added.
        for (const ColumnInfo& c : table.columns)
            if (!t.Column(c.name)) t.columns.push_back(c);
        return;
    }
    if (table.objectId == 0) table.objectId = kFirstObjectId + int(tables_.size());
    tables_.push_back(std::move(table));
}

void MemoryCatalogue::AddFunction(FunctionInfo function) {
    ++version_;
    // Not merged with an entry of the same name: both are kept, and Find returns the earlier when
    // they share a database.
    functions_.push_back(std::move(function));
}

void MemoryCatalogue::AddProcedure(ProcedureInfo procedure) {
    ++version_;
    procedures_.push_back(std::move(procedure));
}

void MemoryCatalogue::AddFullTextIndex(FullTextIndex index) {
    ++version_;
    for (FullTextIndex& f : fullText_) {
        if (!SameName(f.table, index.table) || !SameName(f.database, index.database)) continue;
        for (const QString& c : index.columns)
            if (!f.columns.contains(c, Qt::CaseInsensitive)) f.columns << c;
        return;
    }
    // Reached on a first declaration, as a merge has returned above; a table Notes gets Notes_FTS.
    if (index.ftsTable.isEmpty()) index.ftsTable = index.table + QStringLiteral("_FTS");
    fullText_.push_back(std::move(index));
}

void MemoryCatalogue::AddIndex(IndexInfo index) {
    ++version_;
    indexes_.push_back(std::move(index));
}

void MemoryCatalogue::Load(const QString& text) {
    const QLatin1String marker("-- @ ");
    QString header;
    QStringList body;
    const auto flush = [&] {
        if (!header.isEmpty()) LoadEntry(header, body.join(u'\n'));
        body.clear();
    };
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(marker)) {
            // The flush must come first: it pairs the previous header with its body before the
            // header is replaced. Trimming the new one also drops the '\r' of a CRLF line end.
            flush();
            header = line.mid(marker.size()).trimmed();
        } else if (!header.isEmpty()) {
            // Lines above the first header belong to no entry and are dropped.
            body << line;
        }
    }
    // The last entry has no header after it to trigger its flush.
    flush();
}

void MemoryCatalogue::LoadEntry(const QString& header, const QString& body) {
    const QString kind = header.section(u' ', 0, 0).toLower();
    const QString rest = header.section(u' ', 1);
    HeaderReader r(rest);
    if (kind == u"table" || kind == u"view") {
        TableInfo table;
        r.QualifiedName(table.database, table.name);
        table.kind = kind == u"view" ? TableKind::View : TableKind::Table;
        const auto statements = ParseBatch(body);
        if (statements.size() != 1 || statements[0].kind != ast::Statement::CreateTable)
            throw EDatabaseError(
                QStringLiteral("A %1 declaration needs one CREATE TABLE: %2").arg(kind, header));
        // The stored name is the header's; the one in CREATE TABLE is not compared with it. NOT
        // NULL and PRIMARY KEY are parsed but not carried over.
        for (const ast::ColumnDefinition& d : statements[0].definitions)
            table.columns.push_back(d.column);
        AddTable(std::move(table));
    } else if (kind == u"function" || kind == u"tvf") {
        FunctionInfo f;
        r.QualifiedName(f.database, f.name);
        f.parameters = ToColumns(r.Parameters());
        r.ExpectWord("returns");
        f.tableValued = kind == u"tvf";
        if (f.tableValued)
            f.columns = r.Columns();
        else
            f.result = r.Type();
        AddFunction(std::move(f));
    } else if (kind == u"procedure") {
        ProcedureInfo p;
        r.QualifiedName(p.database, p.name);
        p.parameters = r.Parameters();
        // A procedure may leave out its returns clause, unlike a function, and then returns int.
        p.result = TypeInfo{SqlType::Int};
        if (!r.AtEnd()) {
            r.ExpectWord("returns");
            p.result = r.Type();
        }
        AddProcedure(std::move(p));
    } else if (kind == u"fulltext") {
        FullTextIndex index;
        r.QualifiedName(index.database, index.table);
        r.Expect("(");
        r.CommaList([&] { index.columns << r.Name(); });
        r.Expect(")");
        AddFullTextIndex(std::move(index));
    } else if (kind == u"index") {
        IndexInfo index;
        r.QualifiedName(index.database, index.table);
        index.name = r.Name();
        r.Expect("(");
        do {
            IndexColumn c{r.Name(), false};
            if (r.Peek().IsWord("DESC")) {
                r.Take();
                c.descending = true;
            } else if (r.Peek().IsWord("ASC")) {
                r.Take();
            }
            index.columns.push_back(c);
        } while (r.Accept(","));
        r.Expect(")");
        AddIndex(std::move(index));
    } else {
        throw EDatabaseError(QStringLiteral("Unknown catalogue declaration: %1").arg(header));
    }
    if (!r.AtEnd()) r.Fail();
}

std::optional<TableInfo> MemoryCatalogue::FindTable(const TableName& ref,
                                                    const QString& currentDatabase) const {
    // Copied at once, as a later Add may move the vector's elements and leave a pointer dangling.
    if (const TableInfo* t = Find(tables_, ref, currentDatabase)) return *t;
    return std::nullopt;
}

std::optional<FunctionInfo> MemoryCatalogue::FindFunction(const TableName& ref,
                                                          const QString& currentDatabase) const {
    if (const FunctionInfo* f = Find(functions_, ref, currentDatabase)) return *f;
    return std::nullopt;
}

std::optional<ProcedureInfo> MemoryCatalogue::FindProcedure(const TableName& ref,
                                                            const QString& currentDatabase) const {
    if (const ProcedureInfo* p = Find(procedures_, ref, currentDatabase)) return *p;
    return std::nullopt;
}

QStringList MemoryCatalogue::Databases() const {
    QStringList names;
    const auto add = [&](const QString& name) {
        // Keeps the first spelling met, in the order tables, functions, procedures. A database
        // known just from a full-text or other index is not listed.
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) names << name;
    };
    for (const TableInfo& t : tables_)
        add(t.database);
    for (const FunctionInfo& f : functions_)
        add(f.database);
    for (const ProcedureInfo& p : procedures_)
        add(p.database);
    return names;
}

// The pointer leads into columns and lasts until that vector changes; null means there is no such
// column.
const ColumnInfo* TableInfo::Column(const QString& name) const {
    for (const ColumnInfo& c : columns)
        if (SameName(c.name, name)) return &c;
    return nullptr;
}

}  // namespace db::tsql
