// Another workstation editing one row of an OFFENSE-connection table, holding
// its record lock, for the tests of what waits on such a lock: arguments site
// root, table, the row's UNIQUEKEY and, to name the holder, its user and
// workstation, then the database when not OFFENSE. Says "holding", then waits
// for the parent's next line.
#include "foundation/TvMSQuery.h"
#include "platform/db/datasets/Database.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"
#include "server/Site.h"
#include "tests/support/ChildProcess.h"

namespace {

int HoldRow(const QStringList& arguments) {
    server::RegisterServerObjects();
    if (arguments.size() > 4) os::SetStandInNames(arguments.at(3), arguments.at(4));
    const auto connection =
        server::SiteFolder(arguments.value(0))
            .Connect(arguments.size() > 5 ? arguments.at(5) : QStringLiteral("OFFENSE"));
    db::Database database(*connection);
    TTvMSQuery row;
    row.SetConnection(&database);
    row.SetSQL(QStringLiteral("SELECT * FROM ") + arguments.value(1) +
               QStringLiteral(" WHERE UNIQUEKEY = :Key"));
    row.ParamByName(QStringLiteral("Key")).SetValue(arguments.value(2));
    row.Open();
    row.Edit();
    test::SendLine(QStringLiteral("holding"));
    test::ReceiveLine();
    row.Cancel();
    return 0;
}
const test::ChildRoutineRegistrar holdRow("hold-row", HoldRow);

}  // namespace
