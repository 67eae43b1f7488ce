/*
 * Drives the routines that finish or approve the narratives of one offense report, and compares
 * flags, author stamps and log rows with what they should leave behind. The fixture fills the site
 * with five narratives on three reports, then installs and creates the data module, after which
 * the hooks can be called; its destructor resets them. The routine tests take their cases from one
 * table and run each routine straight through, then with a failure at each write in turn, where
 * nothing may have changed.
 */
#include "offense/utReportEditorHooks.h"
#include "offense/utStartup.h"
#include "platform/db/Connection.h"
#include "supplements/dmSRR.h"
#include "tests/foundation/AccessSite.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

const QString Offense = QStringLiteral("OFFENSE1");

// Reports R1 and R2 of the offense report, R3 of another; the narratives in
// every state, last saved by AUTHOR.
class SRRNarrativesTest : public ::testing::Test {
protected:
    SRRNarrativesTest() {
        site_.Access().SetUserName(test::TestSite::UserName, true);
        // The first pair names its type, from which the list's element type is deduced; the bare
        // braces after it could not supply one.
        for (const auto& [report, offense] : {std::pair{"R1", Offense}, {"R2", Offense},
                                              {"R3", QStringLiteral("OFFENSE2")}})
            Site().Execute(QStringLiteral("RMS"),
                           QStringLiteral("INSERT INTO SRR_SubjectResistance (UniqueKey, "
                                          "OffenseReportUniqueFKey) VALUES (:Key, :Offense)"),
                           {{QStringLiteral("Key"), QString::fromLatin1(report)},
                            {QStringLiteral("Offense"), offense}});
        // The four states of Finished and Approved are N1 0/0, N2 1/0, N3 1/1 and N4 0/1. N5 hangs
        // on the other offense's report and must come through both routines unchanged.
        Site().Execute(
            QStringLiteral("RMS"),
            QStringLiteral(
                "INSERT INTO SRR_Narrative (UniqueKey, FKReport, Narrative, RptOffUnit, "
                "Finished, Approved, DateAdded, RptTaker, RptTakerPerNo) VALUES "
                "('N1', 'R1', 'Open', 'PATROL', 0, 0, '2026-01-01 10:00', 'AUTHOR', '00900'), "
                "('N2', 'R1', 'Done', 'PATROL', 1, 0, '2026-01-01 10:01', 'AUTHOR', '00900'), "
                "('N3', 'R1', 'Signed', 'PATROL', 1, 1, '2026-01-01 10:02', 'AUTHOR', '00900'), "
                "('N4', 'R2', 'Signed early', 'PATROL', 0, 1, '2026-01-01 10:03', 'AUTHOR', "
                "'00900'), "
                "('N5', 'R3', 'Elsewhere', 'PATROL', 0, 0, '2026-01-01 10:04', 'AUTHOR', '00900')"));
        InstallSRRDataModule();
        CreateSRRDataModule(&owner_);
    }
    ~SRRNarrativesTest() override {
        db::FailSiteWriteForTesting(0);
        CreateSRRDataModule.Reset();
        FinishSRRNarratives.Reset();
        ApproveSRRNarratives.Reset();
    }
    const test::TestSite& Site() const { return site_.Site(); }
    // Key, Finished, Approved, and whether the row still has its author's stamps.
    QStringList Narratives() const {
        // A row reads kept only while name, number and date are all the seeded ones; otherwise it
        // shows who stamped it, such as N1|true|false|TESTUSER 00100 after finishing.
        return Site().Rows(QStringLiteral("RMS"),
                           QStringLiteral("SELECT UniqueKey, Finished, Approved, "
                                          "CASE WHEN RptTaker = 'AUTHOR' AND RptTakerPerNo = "
                                          "'00900' AND DateAdded < '2026-01-02' THEN 'kept' "
                                          "ELSE RptTaker + ' ' + RptTakerPerNo END "
                                          "FROM SRR_Narrative ORDER BY UniqueKey"));
    }
    QStringList LogRows() const {
        return Site().Rows(QStringLiteral("RMS"),
                           QStringLiteral("SELECT KEY1, EVENT, EVENT_TABLE, USER_ID, USER_KEY, "
                                          "NOTE1 FROM SRR_Log ORDER BY EVENT_STAMP, KEY1"));
    }

    // Members go in reverse order: owner_ first, deleting the module it parents while the site and
    // dialogs still exist.
    test::AccessSite site_;
    test::ScriptedDialogs dialogs_;
    QObject owner_;
};

TEST_F(SRRNarrativesTest, StartUpMakesTheModuleThatTheEditorsHooksReach) {
    ASSERT_TRUE(dtmSRR);
    EXPECT_EQ(dtmSRR->parent(), &owner_);
    EXPECT_EQ(dtmSRR->objectName(), QStringLiteral("dtmSRR"));
    FinishSRRNarratives(Offense);
    // The module's own query ends on R2, the last report of this offense, which shows that the
    // hook worked through this module and did not go on to R3.
    EXPECT_EQ(dtmSRR->qrySRR.FieldByName(QStringLiteral("UniqueKey")).AsString(),
              QStringLiteral("R2"));
}

// A narrative's post logs each changed field in field order, the stamps
// first; quotes are doubled and a cleared field logs two quotes.
TEST_F(SRRNarrativesTest, APostLogsTheChangedFieldsInTheirOrder) {
    TdtmSRR& srr = *dtmSRR;
    srr.qrySRR.ParamByName(QStringLiteral("UniqueKey")).SetValue(QStringLiteral("R1"));
    srr.qrySRR.Open();
    srr.qryNarratives.ParamByName(QStringLiteral("ReportKey")).SetValue(QStringLiteral("R1"));
    srr.qryNarratives.Open();
    srr.qryNarratives.Edit();
    srr.qryNarratives.FieldByName(QStringLiteral("Narrative")).SetAsString(u"O'Hara ran"_qs);
    srr.qryNarratives.FieldByName(QStringLiteral("RptOffUnit")).Clear();
    srr.qryNarratives.Post();
    const QStringList log = LogRows();
    ASSERT_EQ(log.size(), 1);
    // DateAdded is the one value left open, since it changes from run to run. The match is
    // anchored, so a further field in the note, ModifiedBy for one, would fail it.
    const QRegularExpression expected(QRegularExpression::anchoredPattern(
        u"R1\\|1\\|SRR qryNarratives\\|TESTUSER\\|00100\\|qryNarratives: Narrative = 'O''Hara "
        "ran'   RptOffUnit = ''   DateAdded = '[^']+'   RptTaker = 'TESTUSER'   "
        "RptTakerPerNo = '00100'"_qs));
    EXPECT_TRUE(expected.match(log[0]).hasMatch()) << log[0].toStdString();
    EXPECT_EQ(Site().Value(QStringLiteral("RMS"),
                           QStringLiteral("SELECT ModifiedBy FROM SRR_Narrative WHERE UniqueKey = "
                                          "'N1' AND DateTime IS NOT NULL")),
              QStringLiteral("TESTUSER"));
}

// logKeys holds the report key of each expected log row in LogRows order; its length also gives
// the number of rows the routine changes.
struct RoutineCase {
    const char* name;
    void (*routine)(const QString& AOffenseKey);
    QStringList narratives;
    QStringList logKeys;
};

void PrintTo(const RoutineCase& c, std::ostream* os) {
    *os << c.name;
}

// Defined ahead of the table, which reads it while being initialized; objects of one file are
// built in order of definition.
const QString Changed = QStringLiteral("TESTUSER 00100");

// The lambdas reach the hooks when a test calls them, after the fixture has installed them.
// Finishing touches N1 alone; approving sets both flags on N1, N2 and N4, so it logs R1 twice and
// R2 once.
const RoutineCase RoutineCases[] = {
    {"Finish",
     [](const QString& key) { FinishSRRNarratives(key); },
     {"N1|true|false|" + Changed, "N2|true|false|kept", "N3|true|true|kept", "N4|false|true|kept",
      "N5|false|false|kept"},
     {"R1"}},
    {"Approve",
     [](const QString& key) { ApproveSRRNarratives(key); },
     {"N1|true|true|" + Changed, "N2|true|true|" + Changed, "N3|true|true|kept",
      "N4|true|true|" + Changed, "N5|false|false|kept"},
     {"R1", "R1", "R2"}},
};

class SRRNarrativeRoutineTest : public SRRNarrativesTest,
                                public ::testing::WithParamInterface<RoutineCase> {};

// Only rows whose flags change are written and logged; approved text keeps
// its author, and another offense report's narratives stay as they were.
TEST_P(SRRNarrativeRoutineTest, OnlyTheRowsThatChangeAreStampedAndLogged) {
    GetParam().routine(Offense);
    EXPECT_EQ(Narratives(), GetParam().narratives);
    const QStringList log = LogRows();
    ASSERT_EQ(log.size(), GetParam().logKeys.size()) << log.join(u'\n').toStdString();
    for (qsizetype i = 0; i < log.size(); ++i)
        EXPECT_TRUE(log[i].startsWith(GetParam().logKeys[i] +
                                      QStringLiteral("|1|SRR qryNarratives|TESTUSER|00100|"
                                                     "qryNarratives: DateAdded = '")))
            << log[i].toStdString();
}

// A failure at any write of the run leaves every narrative and the log as
// they were.
TEST_P(SRRNarrativeRoutineTest, AFailedWriteLeavesNothingHalfDone) {
    const QStringList before = Narratives();
    // A changed row costs two writes, itself and its log row: 2 for Finish, 6 for Approve.
    const int writes = 2 * static_cast<int>(GetParam().logKeys.size());
    for (int k = 1; k <= writes; ++k) {
        db::FailSiteWriteForTesting(k);
        EXPECT_THROW(GetParam().routine(Offense), EDatabaseError) << k;
        EXPECT_EQ(Narratives(), before) << k;
        EXPECT_EQ(LogRows(), QStringList()) << k;
    }
    db::FailSiteWriteForTesting(0);
    GetParam().routine(Offense);
    EXPECT_EQ(Narratives(), GetParam().narratives);
    // Ties the loop to the real number of writes: if a routine gained one, the loop would miss it
    // and this would fail.
    EXPECT_EQ(db::SiteWritesForTesting(), writes);
}

INSTANTIATE_TEST_SUITE_P(Routines, SRRNarrativeRoutineTest, ::testing::ValuesIn(RoutineCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
