/*
 * Passes TestSite a callback that creates a site in a folder and seeds it.
 */
#include "tests/support/DemoSite.h"

namespace test {

DemoSite::DemoSite()
    : TestSite(QStringLiteral("demo"), [](const QString& folder) {
          site::SeedDemo(server::SiteFolder(folder), server::CreateSite(folder, QString()),
                         server::Now());
      }) {}

}  // namespace test
