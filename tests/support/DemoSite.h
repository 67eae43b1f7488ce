#pragma once

#include "site/DemoSeed.h"
#include "tests/support/TestSite.h"

namespace test {

// A copy of the demo site, made once per test executable. Its users log in
// with the demo's own names.
class DemoSite : public TestSite {
public:
    DemoSite();

    static inline const QString UserName = QLatin1String(site::DemoAdministrator.userName);
};

}  // namespace test
