// The sections' one delete routine: all or nothing whatever write fails,
// the lists back on their rows, a lock error naming its holder, and a
// transaction already open left to its owner.
#include "tests/offense/OffenseSite.h"

#include "offense/utOffenseTransEvents.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

using test::TestSite;

namespace {

const QString PersonKey = QStringLiteral("PERSON1");

// A report's person with charge links K1 to K3 at priorities 1 to 3 and one
// relationship row; the delete removes the relationship by a statement, the
// person (audited) and K2 through their lists, and closes up the priorities.
class SectionDeleteTest : public test::OffenseTest {
protected:
    SectionDeleteTest() : events_(TestSite::UserName, TestSite::PerNo) {
        for (int i = 1; i <= 3; ++i)
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral("INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, "
                                         "CHARGEID, Priority, OffenseNo) VALUES (:Key, :Person, "
                                         "'CHARGE', :Priority, 'SO26OFF000001')"),
                          {{QStringLiteral("Key"), QStringLiteral("K%1").arg(i)},
                           {QStringLiteral("Person"), PersonKey},
                           {QStringLiteral("Priority"), i}});
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID, "
                                     "OffenseNo) VALUES ('X1', :Person, 'PERSON2', "
                                     "'SO26OFF000001')"),
                      {{QStringLiteral("Person"), PersonKey}});
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO) VALUES "
                                     "('REPORT1', 'SO26OFF000001')"));
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, LNAME) VALUES (:Person, "
                                     "'SO26OFF000001', 'REPORT1', 'V', 'DOE')"),
                      {{QStringLiteral("Person"), PersonKey}});
        Offense().SetTransEvents(&events_);
        TTvMSQuery& persons = Offense().tblOFF_PER;
        persons.ParamByName(QStringLiteral("OffenseReportUniqueFKey"))
            .SetValue(QStringLiteral("REPORT1"));
        persons.Open();
        TTvMSQuery& list = Links();
        list.ParamByName(QStringLiteral("ID")).SetValue(PersonKey);
        list.Open();
    }
    ~SectionDeleteTest() override {
        db::FailSiteWriteForTesting(0);
        if (offense_) offense_->SetTransEvents(nullptr);
    }
    TTvMSQuery& Links() { return Offense().tblOffPerChargeXref; }
    QString Current() { return Links().FieldByName(QStringLiteral("UNIQUEKEY")).AsString(); }
    // Every row the delete may touch, table by table.
    QStringList Dump() const {
        QStringList rows;
        for (const char* sql :
             {"SELECT UNIQUEKEY, Priority FROM Off_PerChargeXref ORDER BY UNIQUEKEY",
              "SELECT UNIQUEKEY FROM Off_PerXref", "SELECT UNIQUEKEY FROM Off_Per",
              "SELECT * FROM Offense",
              "SELECT EVENT, EVENT_TABLE, KEY1, KEY2, KEY3 FROM Off_Log ORDER BY 1, 2, 3, 4, 5"})
            rows << site_.Rows(QStringLiteral("OFFENSE"), QLatin1String(sql)).join(u';');
        return rows;
    }
    bool DeleteK2() {
        TdtmOffense& m = Offense();
        EXPECT_TRUE(Links().Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("K2")));
        return m.DeleteInTransaction(
            [&] {
                m.dbOffense.Connection().Execute(
                    QStringLiteral("DELETE FROM Off_PerXref WHERE PERSON1ID = :Person"),
                    {{QStringLiteral("Person"), PersonKey}});
                const int priority = Links().FieldByName(QStringLiteral("Priority")).AsInteger();
                Links().Delete();
                m.ResetRecordPriority(rpaDelete, Links(), QStringLiteral("Priority"), 1, priority);
                // An audited row; the link list follows the current person.
                m.tblOFF_PER.Delete();
            },
            {&m.tblOFF_PER, &Links()});
    }

    TOffenseTransEvents events_;
};

TEST_F(SectionDeleteTest, AFailureAtAnyWriteLeavesEveryTableAndTheListAsTheyWere) {
    const QStringList before = Dump();
    // The writes of one delete, counted inside a transaction rolled back.
    Offense().dbOffense.StartTransaction();
    db::FailSiteWriteForTesting(0);
    ASSERT_TRUE(DeleteK2());
    const int writes = db::SiteWritesForTesting();
    Offense().dbOffense.Rollback();
    Offense().tblOFF_PER.Close();
    Offense().tblOFF_PER.Open();
    ASSERT_EQ(Dump(), before);
    // The statement, the person and its audit row, the link and a priority at least.
    ASSERT_GE(writes, 5);
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        db::FailSiteWriteForTesting(k);
        dialogs_.Expect(core::MsgDlgType::Error, QString());
        EXPECT_FALSE(DeleteK2());
        EXPECT_EQ(Dump(), before);
        EXPECT_FALSE(Offense().dbOffense.InTransaction());
        // The list shows the rows as stored, on the row that was to go.
        EXPECT_EQ(Links().State(), db::DataSetState::Browse);
        EXPECT_EQ(Links().RecordCount(), 3);
        EXPECT_EQ(Current(), QStringLiteral("K2"));
        EXPECT_EQ(Offense().tblOFF_PER.RecordCount(), 1);
        for (TtvTransEvent* event : events_.All())
            EXPECT_EQ(event->tvEVENT, NoPendingTransEvent);
    }
    db::FailSiteWriteForTesting(0);
    EXPECT_EQ(dialogs_.Shown().size(), static_cast<size_t>(writes));
    EXPECT_TRUE(DeleteK2());
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT UNIQUEKEY, Priority FROM Off_PerChargeXref ORDER "
                                        "BY UNIQUEKEY")),
              (QStringList{QStringLiteral("K1|1"), QStringLiteral("K3|2")}));
    EXPECT_EQ(
        site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_PerXref"))
            .toInt(),
        0);
    EXPECT_EQ(
        site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT UNIQUEKEY FROM Off_Per")),
        QStringList());
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT EVENT_TABLE FROM Off_Log WHERE EVENT = 2")),
              QStringList{QStringLiteral("OFF_PER")});
    EXPECT_FALSE(Offense().dbOffense.InTransaction());
}

TEST_F(SectionDeleteTest, ARowHeldElsewhereIsNamedAndNothingIsDeleted) {
    const QStringList before = Dump();
    test::ChildProcess other(
        QStringLiteral("hold-row"),
        {site_.Root(), QStringLiteral("Off_PerChargeXref"), QStringLiteral("K2"),
         QStringLiteral("OTHERUSER"), QStringLiteral("WS-OTHER")});
    ASSERT_EQ(other.ReadLine(), QStringLiteral("holding"));
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("User Name: OTHERUSER"));
    EXPECT_FALSE(DeleteK2());
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_TRUE(dialogs_.Shown().front().text.contains(QStringLiteral("Computer Name: WS-OTHER")));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Current(), QStringLiteral("K2"));
    other.WriteLine(QStringLiteral("stop"));
    EXPECT_EQ(other.Wait(), 0);
}

// Inside a transaction of the caller's, a failure reaches the caller with
// nothing rolled back or shown, and a success commits nothing.
TEST_F(SectionDeleteTest, AJoinedTransactionIsLeftToItsOwner) {
    TdtmOffense& m = Offense();
    m.dbOffense.StartTransaction();
    EXPECT_TRUE(DeleteK2());
    EXPECT_TRUE(m.dbOffense.InTransaction());
    EXPECT_THROW(
        m.DeleteInTransaction([] { throw EDatabaseError(QStringLiteral("failed")); }, {&Links()}),
        EDatabaseError);
    EXPECT_TRUE(m.dbOffense.InTransaction());
    EXPECT_TRUE(dialogs_.Shown().empty());
    m.dbOffense.Rollback();
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT UNIQUEKEY FROM Off_PerChargeXref ORDER BY 1")),
              (QStringList{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")}));
}

}  // namespace
