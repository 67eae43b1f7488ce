/*
 * Runs the SQL corpus through the translator and holds the outcome against a real SQLite
 * connection. One test guards against an empty corpus, and one prepares the generated statements
 * over tables built from the corpus catalogue. Two more feed damaged or extremely nested text,
 * where EDatabaseError is the one exception they accept. Corpus statements are prepared but not
 * stepped, so the tables need no rows.
 */
#include "Corpus.h"
#include "TestFunctions.h"
#include "TsqlDatabase.h"

#include "platform/core/Exceptions.h"
#include "platform/db/tsql/Translator.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRandomGenerator>

namespace db::tsql::test {
namespace {

const QString kCorpus = ::test::BuildPath(TSQL_CORPUS_DIR);

QString Where(const CorpusEntry& e) {
    return QStringLiteral("%1:%2 %3").arg(e.file).arg(e.line).arg(e.label);
}

// Creates the catalogue's tables (through translated CREATE TABLE), its
// full-text tables and stand-ins for its functions, so that generated
// statements can be prepared.
void CreateCatalogue(const MemoryCatalogue& catalogue, TsqlDatabase& db) {
    QStringList created;  // a name is one table of the site, whichever database declares it
    for (const TableInfo& t : catalogue.Tables()) {
        // The first declaration of a name wins; a later one is skipped with its columns, because
        // SQLite would refuse a second table of that name.
        if (created.contains(t.name, Qt::CaseInsensitive)) continue;
        created << t.name;
        QStringList columns;
        for (const ColumnInfo& c : t.columns)
            columns << QStringLiteral("[%1] %2").arg(c.name, c.type.Name());
        db.Run(QStringLiteral("CREATE TABLE [%1] (%2)").arg(t.name, columns.join(u", ")));
    }
    // SQLite looks up function names while preparing, so they must be registered before any corpus
    // statement is tried.
    RegisterStandIns(db.Handle(), catalogue.Functions());
    for (const FullTextIndex& index : catalogue.FullTextIndexes()) {
        const QByteArray sql = QStringLiteral("CREATE VIRTUAL TABLE \"%1\" USING fts5(%2)")
                                   .arg(index.ftsTable, index.columns.join(u", "))
                                   .toUtf8();
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_EQ(sqlite3_exec(db.Handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql.constData();
    }
}

TEST(Corpus, HasEntries) {
    const auto entries = LoadCorpus(kCorpus);
    EXPECT_FALSE(entries.empty()) << "no corpus in " << kCorpus.toStdString();
    for (const CorpusEntry& e : entries)
        EXPECT_FALSE(e.sql.isEmpty()) << Where(e).toStdString() << ": empty entry";
}

// Every corpus entry translates against the corpus catalogue, and every
// generated statement is SQL that SQLite accepts (objects missing from the
// catalogue aside: the schema prepares them against a real site).
TEST(Corpus, EveryEntryTranslates) {
    MemoryCatalogue catalogue;
    LoadCorpusCatalogue(kCorpus, catalogue);
    TsqlDatabase db;
    CreateCatalogue(catalogue, db);
    Translator translator(catalogue, QString());
    for (const CorpusEntry& e : LoadCorpus(kCorpus)) {
        try {
            const auto translation = translator.Translate(e.sql);
            for (const Statement& s : translation->statements) {
                if (s.sql.isEmpty()) continue;
                sqlite3_stmt* stmt = nullptr;
                const QByteArray text = s.sql.toUtf8();
                const int rc =
                    sqlite3_prepare_v2(db.Handle(), text.constData(), -1, &stmt, nullptr);
                // Copied before the finalize, since later calls on the connection may overwrite
                // SQLite's message buffer.
                const QString message = QString::fromUtf8(sqlite3_errmsg(db.Handle()));
                sqlite3_finalize(stmt);
                // SQLite reports unknown names under its general error code, so only the message
                // text tells them from a syntax error.
                const bool missingObject = message.startsWith(u"no such table") ||
                                           message.startsWith(u"no such column") ||
                                           message.startsWith(u"no such function");
                EXPECT_TRUE(rc == SQLITE_OK || missingObject)
                    << Where(e).toStdString() << ": " << message.toStdString() << "\n"
                    << s.sql.toStdString();
            }
        } catch (const EDatabaseError& error) {
            ADD_FAILURE() << Where(e).toStdString() << ": " << error.Message().toStdString();
        }
    }
}

// Seeded mutations of the corpus end in a translation or an error, never a crash.
TEST(Corpus, MutationsNeverCrash) {
    MemoryCatalogue catalogue;
    LoadCorpusCatalogue(kCorpus, catalogue);
    const auto entries = LoadCorpus(kCorpus);
    ASSERT_FALSE(entries.empty());
    // The fixed seed draws the same edits on each run, so a failing round can be repeated.
    QRandomGenerator random(20261210);
    const QString alphabet = QStringLiteral("()[]'\",.;:{}*=<>+-/ ASELECTFROMWHERE1#@&");
    for (int round = 0; round < 3000; ++round) {
        QString sql = entries[random.bounded(int(entries.size()))].sql;
        const int edits = 1 + random.bounded(4);
        for (int i = 0; i < edits && !sql.isEmpty(); ++i) {
            const int at = random.bounded(int(sql.size()));
            // Removes 1 to 8 characters, inserts one, or cuts the text at the position.
            // QString::remove stops at the end of the text, so the length may overrun. A cut at 0
            // empties the text and ends the loop.
            switch (random.bounded(3)) {
                case 0:
                    sql.remove(at, 1 + random.bounded(8));
                    break;
                case 1:
                    sql.insert(at, alphabet[random.bounded(int(alphabet.size()))]);
                    break;
                default:
                    sql = sql.left(at);
                    break;
            }
        }
        // A new translator each round keeps one mutated text from influencing the next.
        Translator translator(catalogue, QString());
        try {
            translator.Translate(sql);
        } catch (const EDatabaseError&) {
        }
    }
}

TEST(Robustness, DeepNestingIsAnErrorNotACrash) {
    MemoryCatalogue catalogue;
    Translator translator(catalogue, QString());
    // A recursive parser without a depth limit would use up its stack on the parentheses or the
    // NOTs, and no catch block could turn that into a test failure.
    for (const QString& sql :
         {"SELECT " + QString(100000, u'('), "SELECT " + QString(100000, u'-') + "1",
          "SELECT 1 WHERE " + QString("NOT ").repeated(100000) + "1 = 1"}) {
        try {
            translator.Translate(sql);
            ADD_FAILURE();
        } catch (const EDatabaseError&) {
        }
    }
}

}  // namespace
}  // namespace db::tsql::test
