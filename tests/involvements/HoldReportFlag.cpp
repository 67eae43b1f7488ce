// Another workstation holding a report's edit flag exclusively, for the
// editors' tests: arguments site root, the holder's PerNo and the offense
// number. Says "held", then waits for the parent's next line.
#include "foundation/utRMSEditFlags.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"
#include "server/Site.h"
#include "tests/support/ChildProcess.h"

namespace {

int HoldReportFlag(const QStringList& arguments) {
    server::RegisterServerObjects();
    os::SetProgramFile(arguments.at(0) + QStringLiteral("/Tervala.App/offense"));
    TTvEditFlag flag;
    flag.SetConnectionString(server::ConnectionString(QStringLiteral("RMS")));
    flag.SetRecordType(QStringLiteral("Offense"));
    flag.SetUserPerNo(arguments.at(1));
    flag.SetRecordKey(arguments.at(2));
    flag.SetExclusiveLock(true);
    flag.SetActive(true);
    test::SendLine(QStringLiteral("held"));
    test::ReceiveLine();
    return 0;
}
const test::ChildRoutineRegistrar holdReportFlag("hold-report-flag", HoldReportFlag);

}  // namespace
