#include "platform/core/Exceptions.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/Translation.h"
#include "platform/db/tsql/Runtime.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QSet>

// A LIKE with a fixed prefix on a text column searches the column's index, and
// finds exactly the rows the plain LIKE finds.

namespace {

using test::TestSite;

// Streets chosen around the edges of the case-blind order: letter case, trailing
// blanks, characters next to the prefix's last one, wildcards and brackets as
// data, letters beyond ASCII, a character outside the basic plane, the highest
// one of it, a character whose next one folds to a lower one, and no street.
const char* const StreetTexts[] = {
    "MAIN ST",   "main st",    "Maine Ave",  "MAI",    "MAI   ",    "MA",        "MAH",
    "MAJ",       "MA_I",       "MA%I",       "MA[I",   "MAI\u00e9", "MAI\u00df", "mai\U0001F600",
    "MAI\uffff", "\u212aEY",   "KEY",        "key",    "AB X",      "AB",        "AB ",
    "AB!",       "\u00c9COLE", "\u00e9cole", "Z",      "zz",        "{",         "~",
    "@HOME",     "O'NEIL WAY", "\u1e9dA",    "\u1e9e", "\u00df",    "\u1e9f",    nullptr};

QString Street(int i) {
    return QString::fromUtf8(StreetTexts[i]);
}

constexpr int StreetCount = int(std::size(StreetTexts));

class PrefixSearch : public ::testing::Test {
protected:
    PrefixSearch() : offense_(site_.Connect(QStringLiteral("OFFENSE"))) {
        for (int i = 0; i < StreetCount; ++i)
            offense_->Execute(
                QStringLiteral("INSERT INTO Offense (UniqueKey, OFFENSENO, OC_STREET) VALUES "
                               "(:Key, :No, :Street)"),
                {{QStringLiteral("Key"), QStringLiteral("K%1").arg(i)},
                 {QStringLiteral("No"), QStringLiteral("SO26OF%1").arg(i, 6, 10, QChar(u'0'))},
                 {QStringLiteral("Street"), StreetTexts[i] ? QVariant(Street(i)) : QVariant()}});
    }

    QSet<QString> Found(const QString& sql, db::Parameters&& parameters = {}) {
        QSet<QString> keys;
        const auto rows = offense_->Query(sql, parameters);
        for (int i = 0; i < rows->RowCount(); ++i)
            keys.insert(rows->Value(i, 0).toString());
        return keys;
    }

    // The keys whose street the pattern matches, by the engine's own LIKE.
    static QSet<QString> Matching(const QString& pattern) {
        QSet<QString> keys;
        for (int i = 0; i < StreetCount; ++i)
            if (StreetTexts[i] && db::tsql::Like(Street(i), pattern))
                keys.insert(QStringLiteral("K%1").arg(i));
        return keys;
    }

    // SQLite's plan for a statement of the OFFENSE database.
    QString Plan(const QString& sql) const {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(site_.SiteFile().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY,
                        nullptr);
        db::SiteDialect().ConfigureHandle(handle);
        const db::SiteCatalogue catalogue(handle, QStringLiteral("OFFENSE"));
        const QByteArray explain = "EXPLAIN QUERY PLAN " +
                                   db::SiteDialect().Translate(sql, catalogue, {}).steps.back().sql;
        sqlite3_stmt* stmt = nullptr;
        QString plan;
        if (sqlite3_prepare_v2(handle, explain.constData(), -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                plan +=
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))) +
                    u'\n';
        sqlite3_finalize(stmt);
        sqlite3_close(handle);
        return plan;
    }

    const TestSite site_;
    std::unique_ptr<db::Connection> offense_;
};

TEST_F(PrefixSearch, FindsWhatThePlainLikeFinds) {
    const char* const patterns[] = {"MAI%", "mai%", "MAI", "MA_I%", "MA[%]I%", "MA[_]%", "%MAI%",
                                    "%", "AB %", "AB%", "K%", "\u00e9%", "Z%", "~%", "@%",
                                    "O'NEIL%", "MAI\U0001F600%", "MAI\ufffe%", "MAI\uffff%",
                                    // The character after this one folds to one below it.
                                    "\u1e9d%"};
    for (const char* text : patterns) {
        const QString pattern = QString::fromUtf8(text);
        const QString quoted = QString(pattern).replace(u'\'', QStringLiteral("''"));
        EXPECT_EQ(Found(QStringLiteral("SELECT A.UniqueKey FROM Offense A WHERE A.OC_STREET LIKE "
                                       "'%1'")
                            .arg(quoted)),
                  Matching(pattern))
            << pattern.toStdString();
        EXPECT_EQ(Found(QStringLiteral("SELECT A.UniqueKey FROM Offense A WHERE A.OC_STREET LIKE "
                                       ":Pattern"),
                        {{QStringLiteral("Pattern"), pattern}}),
                  Matching(pattern))
            << pattern.toStdString();
    }
}

TEST_F(PrefixSearch, AFixedPrefixSearchesTheStreetIndex) {
    EXPECT_TRUE(Plan(QStringLiteral("SELECT A.OFFENSENO FROM Offense A WHERE A.OC_STREET LIKE "
                                    "'MAI%' ORDER BY A.OFFENSENO"))
                    .contains(QLatin1String("USING INDEX Offense_OC_STREET")));
    // Without a prefix there is no range to search.
    EXPECT_FALSE(Plan(QStringLiteral("SELECT A.OFFENSENO FROM Offense A WHERE A.OC_STREET LIKE "
                                     "'%MAI%'"))
                     .contains(QLatin1String("Offense_OC_STREET")));
}

}  // namespace
