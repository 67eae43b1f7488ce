/*
 * Builds the databases of a new site from schema texts held as Qt resources. CreateSiteDatabases
 * reads the text for each database, Statements cuts it up, and RunStatement sends each piece to
 * the matching call of the site file. All of it happens in one transaction, so a failure in any
 * schema undoes the statements of the others.
 */
#include "server/SiteSchema.h"

#include "platform/core/Exceptions.h"
#include "platform/db/SiteFile.h"

#include <QFile>
#include <QRegularExpression>

namespace server {

namespace {

// "a, b(1, 2), c" at the top level of parentheses.
QStringList SplitTopLevel(const QString& text) {
    // In "a, b(1, 2), c" the comma after 1 is met at depth 1 and doesn't split, which gives three
    // items. Empty text gives one empty item, not an empty list.
    QStringList items;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'(') ++depth;
        if (text[i] == u')') --depth;
        if (text[i] == u',' && depth == 0) {
            items << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    items << text.mid(start).trimmed();
    return items;
}

// The statements of a schema file: each ends with ';' at the end of a line;
// lines that begin with "--" are comments.
QStringList Statements(const QString& text) {
    QStringList statements;
    QString current;
    for (const QString& line : text.split(u'\n')) {
        // Skipped inside a statement too. A "--" after code on the same line is kept, and would
        // hide a ';' before it from the test below.
        if (line.trimmed().startsWith(QLatin1String("--")) || line.trimmed().isEmpty()) continue;
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            current = current.trimmed();
            // The patterns in RunStatement are anchored at the end, so a ';' left on would keep a
            // CREATE TABLE from matching.
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("A schema statement has no end: %1").arg(current));
    return statements;
}

void RunStatement(db::SiteFile& site, const QString& database, const QString& statement) {
    // The greedy body runs to the last parenthesis: "CREATE TABLE T (A varchar(22))" gives T and
    // "A varchar(22)". Keywords must be in capitals, and nothing may follow the closing
    // parenthesis.
    static const QRegularExpression table(
        QStringLiteral("^CREATE\\s+(SESSION\\s+)?TABLE\\s+(\\S+)\\s*\\((.*)\\)$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression view(QStringLiteral("^CREATE\\s+VIEW\\s+(\\S+)\\s+AS\\s+(.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // Here the dot stops at a line break, so the column list must stand on one line to match.
    static const QRegularExpression fullText(
        QStringLiteral("^CREATE\\s+FULLTEXT\\s+INDEX\\s+ON\\s+(\\S+)\\s*\\((.*)\\)$"));
    if (const auto match = table.match(statement); match.hasMatch()) {
        // The engine keeps the SQL Server types and gives text columns the
        // dialect's collation.
        const QString definition = match.captured(3);
        if (match.captured(1).isEmpty())
            site.CreateTable(database, match.captured(2), definition);
        else
            site.CreateSessionOwnedTable(database, match.captured(2), definition);
    } else if (const auto match = view.match(statement); match.hasMatch()) {
        site.CreateView(database, match.captured(1), match.captured(2));
    } else if (const auto match = fullText.match(statement); match.hasMatch()) {
        QStringList columns;
        for (const QString& column : SplitTopLevel(match.captured(2)))
            columns << column;
        site.CreateFullTextIndex(match.captured(1), columns);
    } else {
        // Everything else runs as written, without the database name being passed along.
        site.Execute(statement);
    }
}

QString SchemaText(const QString& database) {
    QFile file(QStringLiteral(":/server/schema/%1.sql").arg(database));
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(
            QStringLiteral("There is no schema of the database %1.").arg(database));
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QStringList SchemaDatabases() {
    // tvadmin holds only a function.
    return db::ProgramDatabases() << QStringLiteral("TervalaCOM");
}

void CreateSiteDatabases(const QString& siteFile, SiteKind kind) {
    db::SiteFile site = db::SiteFile::Create(siteFile);
    QStringList databases = SchemaDatabases();
    if (kind == SiteKind::Mobile) {
        site.AddDatabase(QStringLiteral("MOBILE"), MobileFileName);
        databases << QStringLiteral("MOBILE");
    }
    // One BEGIN covers all databases; a missing schema resource also ends in the ROLLBACK below,
    // and the caller gets the original exception.
    site.Execute(QStringLiteral("BEGIN"));
    try {
        for (const QString& database : databases)
            for (const QString& statement : Statements(SchemaText(database)))
                RunStatement(site, database, statement);
        site.Execute(QStringLiteral("COMMIT"));
    } catch (...) {
        site.Execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

}  // namespace server
