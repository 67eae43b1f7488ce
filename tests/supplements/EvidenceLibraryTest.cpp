// The evidence library on a real site's EVIDENCE connection: the calls and
// statements it sends, the errors of its procedures, exhibit numbers per
// report, the default analysis status, and a record lock held by another
// workstation.
#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "supplements/utEvidence.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

namespace {

// Two reports, so that a test can tell numbering within one report from numbering across the whole
// table.
const QString Report1 = QStringLiteral("SO26OFF000001");
const QString Report2 = QStringLiteral("SO26OFF000002");

// The calls under test go through evidence_, while rows are seeded and read back through the
// inherited site_, so a check does not rely on the library's own view of its work. Tests open and
// end transactions on evidence_ themselves.
class EvidenceLibraryTest : public test::OffenseTest {
protected:
    // Seeds what the routines read: property rows to import from OFFENSE and the analysis statuses
    // in EVIDENCE. The configuration and program name are set before Connect.
    EvidenceLibraryTest() {
        evidence_.SetTvConfigInfo(&Offense().TvConfigInfo);
        evidence_.SetProgramName(QStringLiteral("Evidence"));
        evidence_.Connect();
        // Three items belong to Report1 and one to Report2. VALUE is 1250.5 and VALRECOVER is
        // NULL, so an import has to carry both a number and a null; the null shows up later as the
        // empty last field of "1|4294967300|st1|1250.5|".
        for (const auto& [key, report] : {std::pair{"p1", Report1}, std::pair{"p2", Report1},
                                          std::pair{"p3", Report1}, std::pair{"q1", Report2}})
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, CODE, "
                                         "VALUE, VALRECOVER) VALUES (:Key, :No, 'E', 1250.5, "
                                         "NULL)"),
                          {{QStringLiteral("Key"), QLatin1String(key)},
                           {QStringLiteral("No"), report}});
        // Exactly one row has [Default] = 1, because the library's update takes the status from a
        // scalar subquery, which SQL Server rejects when it yields two rows. The default is the
        // second row, so taking the first or the last one would not pass for it.
        site_.Execute(QStringLiteral("EVIDENCE"),
                      QStringLiteral("INSERT INTO CFG_AnalysisStatus (UniqueKey, Description, "
                                     "Include, [Default]) VALUES ('st0', 'Complete', 1, 0), "
                                     "('st1', 'Pending', 1, 1), ('st2', 'Obsolete', 0, 0)"));
    }
    // The log is a local vector of a test. If an exception leaves that test early, the pointer
    // would outlive the vector; clearing it here, before evidence_ is destroyed, keeps later
    // statements from being written to it.
    ~EvidenceLibraryTest() override { db::SetStatementLogForTesting(nullptr); }

    // A new record of the property row, numbered as the submission numbers it.
    QString Submit(const QString& propertyKey, const QString& report) {
        // Filled in by AddNewEvidenceRecord; the steps after it find the record by this number.
        QString evpNo;
        evidence_.StartTransaction();
        AddNewEvidenceRecord(evidence_, test::TestSite::UserName, test::TestSite::Agency, evpNo,
                             site_.ServerKey());
        // The import ties the new record to its report, since AddNewEvidenceRecord is given none.
        // The record has no exhibit number yet when GetNextExhibitNo runs, so it does not count
        // itself: the first item of a report gets 1, not 2.
        ImportOffenseProperty(evidence_, evpNo, propertyKey);
        SetEvidenceExhibitNo(evidence_, evpNo,
                             QString::number(GetNextExhibitNo(evidence_, report)));
        evidence_.Commit();
        return evpNo;
    }
    // Rows come back as strings with their columns joined by '|', in the order of the evidence
    // numbers; the columns text goes into the SELECT as it stands, so expressions such as ISNULL
    // work too.
    QStringList Evidence(const QString& columns) {
        return site_.Rows(QStringLiteral("EVIDENCE"),
                          QStringLiteral("SELECT ") + columns +
                              QStringLiteral(" FROM Evp_Prp ORDER BY EvpNo"));
    }
    // Who holds a lock of ours: the row registry is empty.
    bool HoldsNoLock(const QString& evpNo) {
        // A row lock is a global temporary table whose name ends in the row's UniqueKey, so the
        // key must be looked up from the evidence number first.
        const QString key =
            site_.Value(QStringLiteral("EVIDENCE"),
                        QStringLiteral("SELECT UniqueKey FROM Evp_Prp WHERE EvpNo = :No"),
                        {{QStringLiteral("No"), evpNo}})
                .toString();
        // The probe creates the table under the lock's own name. Global temporary names are shared
        // by all sessions of the server, so the CREATE fails if another session, the library's
        // included, still has that table.
        const auto lock = site_.Connect(QStringLiteral("EVIDENCE"));
        try {
            lock->Execute(QStringLiteral("CREATE TABLE [tempdb].[dbo].[##LOCK-EVIDENCE.Evp_Prp.") +
                          key + QStringLiteral("] (UniqueKey VARCHAR(22))"));
        } catch (const EDatabaseError&) {
            // An EDatabaseError from the CREATE is taken to mean that the lock is held.
            return false;
        }
        // The probe itself looks like a lock on the row, so it has to go before the library next
        // updates that row.
        lock->Execute(QStringLiteral("DROP TABLE [tempdb].[dbo].[##LOCK-EVIDENCE.Evp_Prp.") + key +
                      u']');
        return true;
    }

    // Declared in the derived fixture, so it is destroyed before the inherited site_.
    TTvSQLDatabase evidence_;
};

TEST_F(EvidenceLibraryTest, EachRoutineSendsItsCallOrStatementWithItsValues) {
    std::vector<db::LoggedStatement> log;
    db::SetStatementLogForTesting(&log);
    // Fixes the time at 2026-03-04 09:30, which makes the Created and Modified values expected
    // below predictable.
    const test::ScopedClock clock(EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 0, 0));
    QString evpNo;
    evidence_.StartTransaction();
    AddNewEvidenceRecord(evidence_, QStringLiteral("TESTUSER"), QStringLiteral("SO"), evpNo,
                         site_.ServerKey());
    ImportOffenseProperty(evidence_, evpNo, QStringLiteral("p1"));
    const int exhibit = GetNextExhibitNo(evidence_, Report1);
    SetEvidenceExhibitNo(evidence_, evpNo, QString::number(exhibit));
    // 4294967300 is 2^32 + 4: cut to 32 bits it would be stored as 4, so the check on LocNo below
    // would show the loss.
    SetEvidenceLocation(evidence_, evpNo, QStringLiteral("4294967300"));
    SetDefaultAnalysisStatus(evidence_, evpNo);
    // The MNI number is passed before the name, but the statement binds Name before MNINo.
    AddEvidencePerson(evidence_, QStringLiteral("K1"), evpNo, QStringLiteral("OW"),
                      QStringLiteral("MNI000001"), QStringLiteral("DOE, JANE"));
    // The codes differ so that swapped arguments show: 00100 is bound as CreatedBy, 00200 as
    // ModifiedBy and 00400 as Performer.
    AddEvidenceAnalysis(evidence_, QStringLiteral("K2"), evpNo,
                        QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC), QStringLiteral("st1"),
                        QStringLiteral("ty1"), QStringLiteral("00100"), QStringLiteral("00200"),
                        QStringLiteral("LAB"), QStringLiteral("JORGE RIVERA"),
                        QStringLiteral("00400"), QStringLiteral("Prints"));
    evidence_.Commit();
    db::SetStatementLogForTesting(nullptr);
    EXPECT_EQ(evpNo, QStringLiteral("SO%1EVP000001").arg(Year()));
    EXPECT_EQ(exhibit, 1);

    // What the library itself sent on its connection, in order, with the
    // values bound; the procedures' own statements and the locks' are left out.
    QStringList sent;
    // The log also takes statements of other connections, hence the filter on the connection's
    // address.
    for (const db::LoggedStatement& s : log) {
        if (s.connection != &evidence_.Connection()) continue;
        // Statements are kept by how they begin. One with a new beginning is skipped without a
        // failure, so a statement added to the library needs its start listed here to be checked.
        static const QStringList ours{"{:RETURN_VALUE", "SELECT :NextExhibitNo", "UPDATE Evp_Prp",
                                      "INSERT INTO Evp_Per", "INSERT INTO EvidenceAnalysis"};
        if (std::none_of(ours.begin(), ours.end(),
                         [&](const QString& start) { return s.sql.startsWith(start); }))
            continue;
        QStringList values;
        // Dates are written in ISO form without milliseconds; the Z at their end comes from their
        // being UTC.
        for (const db::Parameter& p : s.parameters.Items())
            values << p.name + u'=' +
                          (p.value.typeId() == QMetaType::QDateTime
                               ? p.value.toDateTime().toString(Qt::ISODate)
                               : p.value.toString());
        sent << s.sql + QStringLiteral(" | ") + values.join(u',');
    }
    const QString no = evpNo;
    // Output parameters appear with the value bound on the way in: outNewEvpNo is empty and
    // NextExhibitNo is 0, although the call returned 1, which the next UPDATE then binds. The
    // order of the list is checked too.
    EXPECT_EQ(sent,
              (QStringList{
                  QStringLiteral("{:RETURN_VALUE = CALL sptv_AddNewEvidenceRecord;1(:inUserName, "
                                 ":inAgency, :inServerKey, :outNewEvpNo)} | inUserName=TESTUSER,"
                                 "inAgency=SO,inServerKey=") +
                      site_.ServerKey() + QStringLiteral(",outNewEvpNo="),
                  QStringLiteral("{:RETURN_VALUE = CALL sptv_ImportOffenseProperty;1(:inEvpNo, "
                                 ":inOffPrpUniqueKey)} | inEvpNo=") +
                      no + QStringLiteral(",inOffPrpUniqueKey=p1"),
                  QStringLiteral("SELECT :NextExhibitNo = dbo.fntv_GetNextExhibitNo(:OffenseNo) | "
                                 "NextExhibitNo=0,OffenseNo=SO26OFF000001"),
                  QStringLiteral("UPDATE Evp_Prp SET ExhibitNo = :ExhibitNo WHERE EvpNo = :EvpNo "
                                 "| ExhibitNo=1,EvpNo=") +
                      no,
                  QStringLiteral("UPDATE Evp_Prp SET LocNo = :LocNo WHERE EvpNo = :EvpNo | "
                                 "LocNo=4294967300,EvpNo=") +
                      no,
                  QStringLiteral("UPDATE Evp_Prp SET AnalysisID = (SELECT UniqueKey FROM "
                                 "Cfg_AnalysisStatus WHERE [Default] = 1) WHERE EvpNo = :EvpNo | "
                                 "EvpNo=") +
                      no,
                  QStringLiteral("INSERT INTO Evp_Per (UniqueKey, EvpNo, PersonType, Name, MNINo) "
                                 "VALUES (:UniqueKey, :EvpNo, :PersonType, :Name, :MNINo) | "
                                 "UniqueKey=K1,EvpNo=") +
                      no + QStringLiteral(",PersonType=OW,Name=DOE, JANE,MNINo=MNI000001"),
                  QStringLiteral("INSERT INTO EvidenceAnalysis (UniqueKey, EvpNo, TypeID, "
                                 "Description, StatusID, Effective, Performer, PerformerName, "
                                 "PerformerUnit, Created, CreatedBy, Modified, ModifiedBy) VALUES "
                                 "(:UniqueKey, :EvpNo, :TypeID, :Description, :StatusID, "
                                 ":Effective, :Performer, :PerformerName, :PerformerUnit, "
                                 ":Created, :CreatedBy, :Modified, :ModifiedBy) | UniqueKey=K2,"
                                 "EvpNo=") +
                      no +
                      QStringLiteral(",TypeID=ty1,Description=Prints,StatusID=st1,Effective="
                                     "2026-03-01T00:00:00Z,Performer=00400,PerformerName=JORGE "
                                     "RIVERA,PerformerUnit=LAB,Created=2026-03-04T09:30:00Z,"
                                     "CreatedBy=00100,Modified=2026-03-04T09:30:00Z,ModifiedBy="
                                     "00200")}));
    // A location past 2^31 is stored as itself.
    EXPECT_EQ(Evidence(QStringLiteral("ExhibitNo, LocNo, AnalysisID, VALUE, VALRECOVER")),
              QStringList{QStringLiteral("1|4294967300|st1|1250.5|")});
    // Both times come from the scoped clock, unlike Effective, which is the date passed in.
    EXPECT_EQ(site_.Rows(QStringLiteral("EVIDENCE"),
                         QStringLiteral("SELECT Created, Modified FROM EvidenceAnalysis")),
              QStringList{QStringLiteral("2026-03-04T09:30:00.000Z|2026-03-04T09:30:00.000Z")});
}

TEST_F(EvidenceLibraryTest, AFailingProcedureIsNamedWithItsCodeAndNothingIsLeft) {
    // A recognisable start value, to show that a failing call leaves the caller's variable alone.
    QString evpNo = QStringLiteral("unchanged");
    evidence_.StartTransaction();
    try {
        AddNewEvidenceRecord(evidence_, QStringLiteral("TESTUSER"), QStringLiteral("SO"), evpNo,
                             QStringLiteral("NO-SUCH-SERVER"));
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // The quoted number is what the procedure returned, which is empty, and not the caller's
        // "unchanged".
        EXPECT_EQ(e.Message(), QStringLiteral("Error in stored procedure "
                                              "sptv_AddNewEvidenceRecord. Error code = 3. "
                                              "Returned EvpNo = ''."));
    }
    EXPECT_EQ(evpNo, QStringLiteral("unchanged"));
    // A valid record in the same transaction: the failed call has not ended it, and the import
    // below can then fail on the missing item alone.
    AddNewEvidenceRecord(evidence_, QStringLiteral("TESTUSER"), QStringLiteral("SO"), evpNo,
                         site_.ServerKey());
    try {
        ImportOffenseProperty(evidence_, evpNo, QStringLiteral("no-such-item"));
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error in stored procedure "
                                              "sptv_ImportOffenseProperty. Error code = 1."));
    }
    evidence_.Rollback();
    // The record added after the first failure was real until the rollback, so an empty table
    // shows that it was undone.
    EXPECT_TRUE(Evidence(QStringLiteral("EvpNo")).isEmpty());
}

TEST_F(EvidenceLibraryTest, ExhibitNumbersCountOneByOneWithinEachReport) {
    const QString a = Submit(QStringLiteral("p1"), Report1);
    const QString b = Submit(QStringLiteral("p2"), Report1);
    // The other report's item comes between two of Report1's, so p3 must get 3 there while q1
    // starts again at 1. The final check sorts by property key, which is why it expects c before
    // q.
    const QString q = Submit(QStringLiteral("q1"), Report2);
    const QString c = Submit(QStringLiteral("p3"), Report1);
    EXPECT_EQ(site_.Rows(QStringLiteral("EVIDENCE"),
                         QStringLiteral("SELECT OffenseNo, ExhibitNo FROM Evp_Prp ORDER BY "
                                        "OffenseNo, ExhibitNo")),
              (QStringList{Report1 + QStringLiteral("|1"), Report1 + QStringLiteral("|2"),
                           Report1 + QStringLiteral("|3"), Report2 + QStringLiteral("|1")}));
    // Each property row carries its record's number.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT EvpNo FROM Off_Prp ORDER BY UNIQUEKEY")),
              (QStringList{a, b, c, q}));
}

TEST_F(EvidenceLibraryTest, TheDefaultAnalysisStatusIsTheRowMarkedDefault) {
    const QString evpNo = Submit(QStringLiteral("p1"), Report1);
    // Submitting sets no status; ISNULL makes the null visible as 'none', which an empty string
    // would not give.
    EXPECT_EQ(Evidence(QStringLiteral("ISNULL(AnalysisID, 'none')")),
              QStringList{QStringLiteral("none")});
    SetDefaultAnalysisStatus(evidence_, evpNo);
    EXPECT_EQ(Evidence(QStringLiteral("AnalysisID")), QStringList{QStringLiteral("st1")});
}

TEST_F(EvidenceLibraryTest, ARowLockedElsewhereStopsTheUpdateAndLeavesNoLockOfOurs) {
    const QString evpNo = Submit(QStringLiteral("p1"), Report1);
    const QString key =
        site_.Value(QStringLiteral("EVIDENCE"), QStringLiteral("SELECT UniqueKey FROM Evp_Prp"))
            .toString();
    // The whole row is kept, so a change to a column other than LocNo would show as well.
    const QStringList before = Evidence(QStringLiteral("*"));
    {
        // The lock is held by a separate process, under the user and computer names that the error
        // must report. The block ends that process's part before the second half of the test.
        test::ChildProcess other(QStringLiteral("hold-row"),
                                 {site_.Root(), QStringLiteral("Evp_Prp"), key,
                                  QStringLiteral("OTHER"), QStringLiteral("WS2"),
                                  QStringLiteral("EVIDENCE")});
        // Waits until the child reports its lock; without this the update could run first and
        // succeed.
        ASSERT_EQ(other.ReadLine(), QStringLiteral("holding"));
        evidence_.StartTransaction();
        try {
            SetEvidenceLocation(evidence_, evpNo, QStringLiteral("7"));
            FAIL() << "no lock error";
        } catch (const ETvDBLockError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("User Name: OTHER")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Computer Name: WS2")));
        }
        evidence_.Rollback();
        other.WriteLine(QStringLiteral("done"));
        // The child must have ended before HoldsNoLock runs, because the probe would also fail on
        // the child's lock.
        EXPECT_EQ(other.Wait(), 0);
    }
    EXPECT_EQ(Evidence(QStringLiteral("*")), before);
    EXPECT_TRUE(HoldsNoLock(evpNo));
    // Once it is free, the update goes through and lets go of its lock.
    SetEvidenceLocation(evidence_, evpNo, QStringLiteral("7"));
    EXPECT_EQ(Evidence(QStringLiteral("LocNo")), QStringList{QStringLiteral("7")});
    // No transaction was opened or committed around this update, so the call itself has to release
    // the lock.
    EXPECT_TRUE(HoldsNoLock(evpNo));
}

}  // namespace
