#pragma once

#include "server/Site.h"
#include "tests/support/TestEnvironment.h"

#include <QString>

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

    static inline const QString Agency = QStringLiteral("SO");
    static inline const QString UserName = QStringLiteral("TESTUSER");
    static inline const QString Password = QStringLiteral("Secret123");
    static inline const QString PerNo = QStringLiteral("00100");

private:
    QString serverKey_;
};

}  // namespace test
