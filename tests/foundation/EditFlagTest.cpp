// Edit flags across processes: each holder in a process of its own.
#include "foundation/utRMSEditFlags.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"
#include "server/Site.h"
#include "tests/foundation/AccessSite.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

namespace {

// A holder: arguments site root, PerNo, record key, "exclusive" or not. It
// says "active" once its flag is, and ends at the next line it reads.
int HoldFlag(const QStringList& arguments) {
    // This runs in a child process, so it registers the server objects and names its program
    // itself; nothing the test body has set up in memory reaches it.
    server::RegisterServerObjects();
    // The file name at the end of this path is what other holders read as ProgramName: "offense".
    os::SetProgramFile(arguments.at(0) + QStringLiteral("/Tervala.App/offense"));
    TTvEditFlag flag;
    flag.SetConnectionString(server::ConnectionString(QStringLiteral("RMS")));
    flag.SetRecordType(QStringLiteral("Offense"));
    flag.SetUserPerNo(arguments.at(1));
    flag.SetRecordKey(arguments.at(2));
    flag.SetExclusiveLock(arguments.at(3) == u"exclusive");
    flag.SetActive(true);
    // The reply goes out after activation and carries the number of other flags on the record:
    // "active 0" for the first holder, "active 1" for the second.
    test::SendLine(QStringLiteral("active %1").arg(flag.MatchingFlagCount()));
    // Blocking here keeps the flag held, since it lives as long as this function. The test ends
    // the wait by sending a line, or kills the process.
    test::ReceiveLine();
    return 0;
}
// The name must match the one Holder passes to ChildProcess.
const test::ChildRoutineRegistrar holdFlag("HoldFlag", HoldFlag);

class EditFlagTest : public ::testing::Test {
protected:
    // One employee has a call number and one has none, so the name lists show both forms. The
    // numbers 777 and 999 used below have no row here.
    EditFlagTest() {
        AddEmployee("200", "Olive Ortiz", "12");
        AddEmployee("300", "Sam Stone", "");
    }
    void AddEmployee(const char* perNo, const char* name, const char* callNo) {
        site_.Site().Execute(
            QStringLiteral("EMPMAST"),
            QStringLiteral("INSERT INTO EmpMast (PERNO, NAME, CALLNO) VALUES (:P, :N, :C)"),
            {{QStringLiteral("P"), QLatin1String(perNo)},
             {QStringLiteral("N"), QLatin1String(name)},
             {QStringLiteral("C"), QLatin1String(callNo)}});
    }
    // A holder in a process of its own, once its flag is active.
    std::unique_ptr<test::ChildProcess> Holder(const char* perNo, const char* key = "SO2026-0001",
                                               bool exclusive = false) {
        // The order of this list is the order in which HoldFlag reads its arguments, 0 to 3.
        auto child = std::make_unique<test::ChildProcess>(
            QStringLiteral("HoldFlag"),
            QStringList{site_.Site().Root(), QLatin1String(perNo), QLatin1String(key),
                        exclusive ? QStringLiteral("exclusive") : QStringLiteral("shared")});
        // Waiting for the reply ensures that the flag is active before the test goes on. Each call
        // overwrites lastReply_, so check it before starting the next holder.
        lastReply_ = child->ReadLine();
        return child;
    }
    // Leaves the flag inactive and not exclusive, so that the test decides when it becomes active.
    void Prepare(TTvEditFlag& flag, const char* perNo, const char* key = "SO2026-0001") {
        flag.SetConnectionString(server::ConnectionString(QStringLiteral("RMS")));
        flag.SetRecordType(QStringLiteral("Offense"));
        flag.SetUserPerNo(QLatin1String(perNo));
        flag.SetRecordKey(QLatin1String(key));
    }

    test::AccessSite site_;
    QString lastReply_;
};

TEST_F(EditFlagTest, HoldersSeeEachOtherEarliestFirst) {
    const auto first = Holder("200");
    EXPECT_EQ(lastReply_, QStringLiteral("active 0"));
    const auto second = Holder("300");
    EXPECT_EQ(lastReply_, QStringLiteral("active 1"));
    // A flag on another record key, which must not raise the count of 2 below.
    const auto elsewhere = Holder("300", "SO2026-0002");

    TTvEditFlag flag;
    Prepare(flag, "999");
    // Inactive: every flag of the record, earliest first.
    ASSERT_EQ(flag.MatchingFlagCount(), 2);
    EXPECT_EQ(flag.MatchingFlags()[0]->UserPerNo(), QStringLiteral("200"));
    EXPECT_EQ(flag.MatchingFlags()[1]->UserPerNo(), QStringLiteral("300"));
    EXPECT_EQ(flag.MatchingFlags()[0]->ProgramName(), QStringLiteral("offense"));
    EXPECT_FALSE(flag.LockedExclusive());
    // The separator goes between names only, and an empty CALLNO leaves out the whole bracket.
    EXPECT_EQ(flag.GetMatchingFlagUserFullNames(QStringLiteral("\r\n"), true),
              QStringLiteral("Olive Ortiz (Call No: 12)\r\nSam Stone"));
    EXPECT_EQ(flag.GetMatchingFlagUserFullNames(QStringLiteral(", "), false),
              QStringLiteral("Olive Ortiz, Sam Stone"));

    flag.SetActive(true);
    EXPECT_EQ(flag.FlagKey().size(), 22);
    EXPECT_EQ(flag.MatchingFlagCount(), 2) << "its own flag does not count";
    EXPECT_EQ(flag.GetMatchingFlagUserFullNames(QStringLiteral(";"), false),
              QStringLiteral("Olive Ortiz;Sam Stone"))
        << "a PerNo without EmpMast row lists no name";
    first->WriteLine(QStringLiteral("end"));
    // Once the process has ended its flag is gone, so a count still at 2 below can only come from
    // the list loaded earlier.
    first->Wait();
    flag.SetActive(true);
    EXPECT_EQ(flag.MatchingFlagCount(), 2) << "re-activating keeps the loaded list";
    // Only a change from inactive to active loads the list anew. It then holds just the flag of
    // 300.
    flag.SetActive(false);
    flag.SetActive(true);
    EXPECT_EQ(flag.MatchingFlagCount(), 1);
}

TEST_F(EditFlagTest, AnInactiveFlagCountsItsOwnEarlierFlagsAndAPerNoWithoutEmployee) {
    TTvEditFlag own;
    Prepare(own, "777");
    own.SetActive(true);
    TTvEditFlag later;
    Prepare(later, "777");
    // Both flags share one process and one PerNo. An inactive flag has none of its own to leave
    // out, so it counts the one held by own.
    ASSERT_EQ(later.MatchingFlagCount(), 1);
    EXPECT_EQ(later.MatchingFlags()[0]->UserFullName, QString());
    EXPECT_EQ(later.GetMatchingFlagUserFullNames(QStringLiteral(","), true), QString());
    own.SetActive(false);
    later.SetActive(false);
    later.SetActive(true);
    EXPECT_EQ(later.MatchingFlagCount(), 0);
    EXPECT_FALSE(later.LockedExclusive());
    EXPECT_EQ(later.GetMatchingFlagUserFullNames(QStringLiteral(","), true), QString());
}

TEST_F(EditFlagTest, AnExclusiveHolderAndAKilledHolder) {
    const auto holder = Holder("200", "SO2026-0001", true);
    TTvEditFlag flag;
    Prepare(flag, "300");
    flag.SetActive(true);
    EXPECT_TRUE(flag.LockedExclusive());
    EXPECT_EQ(flag.GetExclusiveLocksUserFullNames(QStringLiteral(","), true),
              QStringLiteral("Olive Ortiz (Call No: 12)"));
    // The holder never gets the line it waits for, so it cannot end in the normal way. The count
    // of 0 below shows that a dead holder's flag no longer counts.
    holder->Kill();
    flag.SetActive(false);
    flag.SetActive(true);
    EXPECT_EQ(flag.MatchingFlagCount(), 0);
    EXPECT_FALSE(flag.LockedExclusive());
}

TEST_F(EditFlagTest, AReaderOrAWriterNeverWaitsOnAHolder) {
    const auto holder = Holder("200");
    TTvEditFlag flag;
    Prepare(flag, "300");
    flag.SetActive(true);
    // Another connection of this process writes and reads the site at once.
    site_.Site().Execute(
        QStringLiteral("RMS"),
        QStringLiteral("INSERT INTO DisseminationLog (Module, ReportNo) VALUES ('X', 'Y')"));
    // The two rows are the holder's and this test's own, both still active while the other
    // connection writes and reads.
    EXPECT_EQ(site_.Site()
                  .Value(QStringLiteral("RMS"),
                         QStringLiteral(
                             "SELECT COUNT(*) FROM RMSEditFlags WHERE RecordKey = 'SO2026-0001'"))
                  .toInt(),
              2);
}

}  // namespace
