/*
 * Turns T-SQL text into SQLite statements by parsing it and handing the batch to Generate, and
 * prepares the values to bind. Translate keeps its results in a cache guarded by a mutex and
 * emptied when the catalogue's version changes. TranslateCount bypasses that cache and rewrites a
 * single SELECT into a row count. BoundValue belongs to the later step, when a translation's
 * parameters receive their values.
 */
#include "platform/db/tsql/Translator.h"

#include "platform/core/Exceptions.h"
#include "platform/db/tsql/Generator.h"
#include "platform/db/tsql/Lexer.h"
#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/Runtime.h"
#include "platform/db/tsql/Values.h"

#include <QCache>
#include <QMutex>
#include <algorithm>
#include <memory>

namespace db::tsql {

int Translation::ParameterIndex(const QString& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// One LIKE pattern can feed several parameters: the pattern itself and the two bounds of its
// prefix range. A null stays null for all of them.
QVariant BoundValue(const ParameterBinding& binding, const QVariant& value) {
    const QVariant stored = ToStorage(value, binding.bindAs);
    if (binding.derivation == ParameterBinding::Value || stored.isNull()) return stored;
    const LikeRange range = LikePrefixRange(stored.toString());
    if (binding.derivation == ParameterBinding::LikeLowerBound) return range.lower;
    // SQLite sorts a blob above every text, so a one-byte blob serves as an upper bound that
    // excludes no text.
    return range.upper.isEmpty() ? QVariant(QByteArray(1, '\0')) : QVariant(range.upper);
}

std::vector<MacroReference> FindMacros(const QString& sql) {
    std::vector<MacroReference> macros;
    const std::vector<Token> tokens = Tokenize(sql);
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& amp = tokens[i];
        const Token& name = tokens[i + 1];
        // The word must touch the ampersand, so "a & b" holds no macro. The reported length
        // includes the ampersand: "&Name" at position 10 gives position 10 and length 5.
        if (amp.IsSymbol("&") && name.kind == Token::Word && name.position == amp.position + 1)
            macros.push_back(MacroReference{name.text, amp.position, name.length + 1});
    }
    return macros;
}

struct Translator::Cache {
    QMutex mutex;
    // The cache owns and deletes its entries. Holding shared pointers lets a translation outlive
    // its eviction while a caller still uses it.
    QCache<QString, std::shared_ptr<const Translation>> entries;
    quint64 catalogueVersion = 0;
};

Translator::Translator(const Catalogue& catalogue, QString currentDatabase, int cacheSize)
    : catalogue_(catalogue), currentDatabase_(std::move(currentDatabase)), cache_(new Cache) {
    // Entries are inserted at the default cost of 1, so the limit is a number of translations.
    cache_->entries.setMaxCost(cacheSize);
    cache_->catalogueVersion = catalogue.Version();
}

Translator::~Translator() = default;

TableInfo Translator::ResolveTable(const QString& reference) const {
    return ResolveTableName(catalogue_, ParseTableReference(reference), currentDatabase_);
}

std::shared_ptr<const Translation> Translator::Translate(const QString& sql,
                                                         const ValueTypes& values) {
    QString key = sql;
    // The types of the values shape the generated SQL, so they are part of the key: the same text
    // with an int and with a varchar(max) value makes two entries.
    for (const auto& [name, type] : values)
        key += u'\x1f' + name + u'=' + type.Name();
    {
        QMutexLocker lock(&cache_->mutex);
        if (cache_->catalogueVersion != catalogue_.Version()) {
            cache_->entries.clear();
            cache_->catalogueVersion = catalogue_.Version();
        }
        // The shared pointer is copied while the lock is held, before another thread can evict the
        // entry.
        if (const auto* hit = cache_->entries.object(key)) return *hit;
    }
    // Parsing and generating run without the lock. Two threads may translate the same text at
    // once; the later insert replaces the earlier, and each returns its own result.
    auto translation = std::make_shared<Translation>();
    Generate(ParseBatch(sql), catalogue_, currentDatabase_, values, *translation);
    std::shared_ptr<const Translation> result = std::move(translation);
    QMutexLocker lock(&cache_->mutex);
    cache_->entries.insert(key, new std::shared_ptr<const Translation>(result));
    return result;
}

namespace {

// Whether the SELECT gives one row per row its sources and conditions give,
// whatever its list and order: no DISTINCT, grouping, aggregate, UNION or
// assignment.
bool RowsFollowTheSources(const ast::Select& s) {
    // DISTINCT shows why these are excluded: five rows with two different cities count as 2, but
    // with the list replaced by a constant they would count as 1.
    if (s.distinct || !s.groupBy.empty() || s.having || s.unionNext) return false;
    return std::none_of(s.items.begin(), s.items.end(), [](const ast::SelectItem& item) {
        // An assigning SELECT must keep its list, or it would look like one that returns rows and
        // pass the check in TranslateCount.
        return !item.assignTo.isEmpty() || HasAggregate(*item.expr);
    });
}

}  // namespace

std::shared_ptr<const Translation> Translator::TranslateCount(const QString& sql,
                                                              const ValueTypes& values) {
    std::vector<ast::Statement> batch = ParseBatch(sql);
    if (batch.size() != 1 || batch[0].kind != ast::Statement::Select)
        throw EDatabaseError(QStringLiteral("Only a single SELECT can be counted."));
    ast::Select& select = *batch[0].select;
    if (RowsFollowTheSources(select)) {
        // TOP n of any order is as many rows.
        auto one = std::make_unique<ast::Expr>();
        one->kind = ast::Expr::Number;
        one->text = QStringLiteral("1");
        select.items.clear();
        select.items.push_back(ast::SelectItem{std::move(one), QString(), QString()});
        // The order cannot change the count, and it might name an alias of the list just dropped.
        select.orderBy.clear();
    }
    auto translation = std::make_shared<Translation>();
    Generate(batch, catalogue_, currentDatabase_, values, *translation);
    Statement& count = translation->statements.front();
    if (count.kind != Statement::Read || !count.outputs.empty())
        throw EDatabaseError(QStringLiteral("Only a SELECT that returns rows can be counted."));
    // Only the text and the columns change; the parameters stay as generated, so the caller binds
    // them as for the SELECT itself.
    count.sql = QStringLiteral("SELECT COUNT(*) FROM (") + count.sql + u')';
    count.columns = {ResultColumn{QString(), TypeInfo{SqlType::BigInt}}};
    return translation;
}

}  // namespace db::tsql
