#include "platform/core/Exceptions.h"
#include "platform/db/Registry.h"
#include "platform/db/SiteCatalogue.h"
#include "tests/support/DemoSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace {

struct Entry {
    QString file;
    QString label;
    QString sql;
};

// The statements of the corpus files: each runs from its "-- @ label" header
// to the next one.
std::vector<Entry> CorpusStatements() {
    std::vector<Entry> entries;
    const QDir folder(test::BuildPath(TERVALA_CORPUS_DIR));
    for (const QString& name :
         folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        // The catalogue, and the dialect's own samples with their fixture tables.
        if (name.startsWith(QLatin1String("catalogue-")) || name == u"tsql-samples.sql") continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.startsWith(QLatin1String("-- @ "))) {
                entries.push_back({name, line.mid(5), QString()});
            } else if (!entries.empty()) {
                entries.back().sql += line + u'\n';
            }
        }
    }
    return entries;
}

// The link viewers' procedures, which each site configures: the demo's run on a demo site.
bool SiteConfigured(const QString& sql) {
    static const QRegularExpression configured(
        QStringLiteral("\\bsptv_(LinkView\\w*|GetCADCallNarrativeText|GetCaseDocumentFile)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return configured.match(sql).hasMatch();
}

// The laptop database's statements, which run on a mobile site.
bool ForMobile(const QString& sql) {
    return sql.contains(QLatin1String("CFGMobile"), Qt::CaseInsensitive);
}

// The statements that fail on a site, each in a transaction that is rolled
// back, its parameters NULL, in the order of the files, so that a lock table's
// statements follow its creation.
QStringList Failures(const test::TestSite& site, const QString& database,
                     const std::function<bool(const Entry&)>& wanted) {
    const auto connection = site.Connect(database);
    QStringList failures;
    for (const Entry& entry : CorpusStatements()) {
        if (!wanted(entry)) continue;
        db::Parameters parameters;
        try {
            for (const QString& name : connection->ParameterNames(entry.sql))
                parameters.Set(name, QVariant());
            connection->StartTransaction();
            connection->Query(entry.sql, parameters);
            connection->Rollback();
        } catch (const EDatabaseError& e) {
            if (connection->InTransaction()) connection->Rollback();
            // The statement ran; only the NULL that stands for its value was refused.
            if (e.ErrorNumber() == 515) continue;
            failures << QStringLiteral("%1: %2\n  %3").arg(entry.file, entry.label, e.Message());
        }
    }
    return failures;
}

// Every statement of the system runs against a freshly created site, the
// laptop database's against a mobile one. A statement that cannot run is
// fixed in the schema or listed with its reason.
TEST(Corpus, EveryStatementRunsAgainstAFreshSite) {
    ASSERT_GT(CorpusStatements().size(), 500u);
    const QStringList desktop =
        Failures(test::TestSite(), QStringLiteral("OFFENSE"),
                 [](const Entry& e) { return !SiteConfigured(e.sql) && !ForMobile(e.sql); });
    EXPECT_TRUE(desktop.isEmpty()) << desktop.size() << " statements fail:\n"
                                   << desktop.join(u'\n').toStdString();
    const QStringList mobile = Failures(test::MobileTestSite(), QStringLiteral("MOBILE"),
                                        [](const Entry& e) { return ForMobile(e.sql); });
    EXPECT_TRUE(mobile.isEmpty()) << mobile.join(u'\n').toStdString();
    const QStringList configured = Failures(test::DemoSite(), QStringLiteral("OFFENSE"),
                                            [](const Entry& e) { return SiteConfigured(e.sql); });
    EXPECT_TRUE(configured.isEmpty()) << configured.join(u'\n').toStdString();
}

// "-- @ procedure CFG.tvsp_GetNextNumber(@NumberType varchar(3), ...) returns int"
struct Declaration {
    QString kind;  // function, tvf, procedure
    QString name;
    QStringList parameters;
};

std::vector<Declaration> CatalogueDeclarations() {
    static const QRegularExpression header(
        QStringLiteral("^-- @ (function|tvf|procedure) \\w+\\.(\\w+)\\((.*?)\\) returns "));
    std::vector<Declaration> declarations;
    const QDir folder(test::BuildPath(TERVALA_CORPUS_DIR));
    for (const QString& name : folder.entryList({QStringLiteral("catalogue-*.sql")}, QDir::Files)) {
        if (name == u"catalogue-tsql-samples.sql") continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QRegularExpressionMatch match = header.match(line);
            if (!match.hasMatch()) continue;
            Declaration declaration{match.captured(1), match.captured(2), {}};
            static const QRegularExpression parameter(QStringLiteral("@\\w+"));
            for (auto it = parameter.globalMatch(match.captured(3)); it.hasNext();)
                declaration.parameters << it.next().captured(0).toLower();
            declarations.push_back(declaration);
        }
    }
    return declarations;
}

QStringList ArgumentNames(const db::ServerObject& object) {
    QStringList names;
    for (const db::ParameterInfo& argument : object.Arguments())
        names << argument.name.toLower();
    return names;
}

// Every procedure and function the system calls is registered with the
// arguments its callers pass, in their order; where two callers declare an
// object differently, it matches one of them. The views are the site's.
TEST(Corpus, EveryServerObjectTheSystemCallsExists) {
    const test::TestSite site;
    QSet<QString> matched;
    for (const Declaration& declaration : CatalogueDeclarations()) {
        if (SiteConfigured(declaration.name)) continue;
        SCOPED_TRACE(declaration.name.toStdString());
        const auto object = db::Registry::Instance().Find(declaration.name);
        ASSERT_TRUE(object);
        const db::ObjectKind kind = declaration.kind == u"procedure" ? db::ObjectKind::Procedure
                                    : declaration.kind == u"tvf"     ? db::ObjectKind::TableFunction
                                                                 : db::ObjectKind::ScalarFunction;
        EXPECT_EQ(object->Kind(), kind);
        if (ArgumentNames(*object) == declaration.parameters) matched.insert(object->Name());
    }
    QStringList unmatched;
    for (const Declaration& declaration : CatalogueDeclarations())
        if (!SiteConfigured(declaration.name) && !matched.contains(declaration.name))
            unmatched << declaration.name;
    EXPECT_TRUE(unmatched.isEmpty()) << unmatched.join(u' ').toStdString();
    // 18 procedures, 16 functions (two of them table-valued) and JustTheDate.
    EXPECT_EQ(db::Registry::Instance().Objects().size(), 35u);
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    for (const char* view : {"vwtv_CfgGeoAreaNames", "vwtv_OffenseDispoCodes",
                             "vwtv_OffenseCheckNumber", "vwtv_Arr_Per", "vwtv_ValidationRules"}) {
        const auto table = cfg->Catalogue().FindTable(QLatin1String(view));
        ASSERT_TRUE(table) << view;
        EXPECT_TRUE(table->isView) << view;
    }
}

}  // namespace
