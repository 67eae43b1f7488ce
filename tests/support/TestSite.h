#pragma once

#include "server/Site.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <functional>

namespace test {

// A site with the schema of every desktop database, its server objects
// registered, and the minimum seed rows: the primary agency, one user with a
// password, password rules, and the juvenile ages. The site is built once per
// test executable (schema creation and password hashing are slow) and copied
// into a temporary folder for each test.
class TestSite : private TempTree, public server::SiteFolder {
public:
    TestSite();

    const QString& ServerKey() const { return serverKey_; }

    // Runs a statement on a new connection to a database; returns the rows.
    std::unique_ptr<db::Result> Query(const QString& database, const QString& sql,
                                      db::Parameters&& parameters = {}) const;
    // The first value of the first row; null without a row.
    QVariant Value(const QString& database, const QString& sql,
                   db::Parameters&& parameters = {}) const;
    void Execute(const QString& database, const QString& sql,
                 db::Parameters&& parameters = {}) const;
    // Each row of the statement as its values' texts, blanks trimmed, joined
    // by '|'.
    QStringList Rows(const QString& database, const QString& sql,
                     db::Parameters&& parameters = {}) const;

    static inline const QString Agency = QStringLiteral("SO");
    static inline const QString UserName = QStringLiteral("TESTUSER");
    static inline const QString Password = QStringLiteral("Secret123");
    static inline const QString PerNo = QStringLiteral("00100");

protected:
    // Makes a site in an empty folder.
    using SiteBuilder = std::function<void(const QString& folder)>;
    // A copy of the site that build makes once per test executable under name.
    TestSite(const QString& name, const SiteBuilder& build);

private:
    QString serverKey_;
};

// A password's hash in the form the site stores, made at the lowest cost the
// hash allows: a login verifies a hash at the cost it names, so the tests'
// logins are cheap while the program's own hashing keeps its cost.
QString QuickPasswordHash(const QString& password);

// A laptop's site: the test site with MOBILE in a file of its own.
class MobileTestSite : public TestSite {
public:
    MobileTestSite();
};

}  // namespace test
