#include "tests/offense/OffenseSite.h"

#include "server/ServerObjects.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <vector>

// Priorities in a report's ordered child lists, and the lists that follow the
// current row.

namespace {

const QString PersonKey = u"PERSON1"_qs;

// Another workstation editing one row of a table of the report, until told to stop.
int HoldRow(const QStringList& arguments) {
    server::RegisterServerObjects();
    const auto connection = server::SiteFolder(arguments.value(0)).Connect(u"OFFENSE"_qs);
    db::Database database(*connection);
    TTvMSQuery query;
    query.SetConnection(&database);
    query.SetSQL(u"SELECT * FROM "_qs + arguments.value(1) + u" WHERE UNIQUEKEY = :Key"_qs);
    query.ParamByName(u"Key"_qs).SetValue(arguments.value(2));
    query.Open();
    query.Edit();
    test::SendLine(u"holding"_qs);
    test::ReceiveLine();
    query.Cancel();
    return 0;
}
const test::ChildRoutineRegistrar holdRow("hold-row", HoldRow);

class OffensePriorityTest : public test::OffenseTest {
protected:
    // A person's charges K1, K2, ... at the given priorities, opened in order.
    TTvMSQuery& Charges(const std::vector<int>& priorities) {
        for (size_t i = 0; i < priorities.size(); ++i)
            site_.Execute(u"OFFENSE"_qs,
                          u"INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID, "
                          "Priority) VALUES (:Key, :Person, 'CHARGE', :Priority)"_qs,
                          {{u"Key"_qs, u"K%1"_qs.arg(i + 1)},
                           {u"Person"_qs, PersonKey},
                           {u"Priority"_qs, priorities[i]}});
        TTvMSQuery& list = Offense().tblOffPerChargeXref;
        list.ParamByName(u"ID"_qs).SetValue(PersonKey);
        list.Open();
        return list;
    }
    // The priorities of K1, K2, ... as stored.
    std::vector<int> Stored() const {
        const auto result = site_.Query(
            u"OFFENSE"_qs, u"SELECT Priority FROM Off_PerChargeXref ORDER BY UNIQUEKEY"_qs);
        std::vector<int> priorities;
        for (qsizetype r = 0; r < result->RowCount(); ++r)
            priorities.push_back(result->Value(r, 0).toInt());
        return priorities;
    }
    static int Priority(TTvMSQuery& list) { return list.FieldByName(u"Priority"_qs).AsInteger(); }
};

TEST_F(OffensePriorityTest, MovesAndTheCloseUpAfterADeleteRenumberTheList) {
    const struct {
        const char* name;
        std::vector<int> priorities;  // of K1, K2, ...
        const char* current;
        TRecordPriorityAction action;
        std::vector<int> expected;  // of the rows left
        const char* currentAfter;
    } cases[] = {
        {"up from the first place", {1, 2, 3}, "K1", rpaMoveUp, {1, 2, 3}, "K1"},
        {"up in a list of one", {4}, "K1", rpaMoveUp, {4}, "K1"},
        {"down in a list of one", {1}, "K1", rpaMoveDown, {1}, "K1"},
        {"down from the last place", {1, 2, 3}, "K3", rpaMoveDown, {1, 2, 3}, "K3"},
        {"down from the middle", {1, 2, 3}, "K2", rpaMoveDown, {1, 3, 2}, "K2"},
        {"up from the last place", {1, 2, 3}, "K3", rpaMoveUp, {1, 3, 2}, "K3"},
        {"up into a gap", {1, 3}, "K2", rpaMoveUp, {1, 2}, "K2"},
        {"none", {1, 2}, "K2", rpaNone, {1, 2}, "K2"},
        {"delete the second of five", {1, 2, 3, 4, 5}, "K2", rpaDelete, {1, 2, 3, 4}, nullptr},
        {"delete the last", {1, 2, 3}, "K3", rpaDelete, {1, 2}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site_.Execute(u"OFFENSE"_qs, u"DELETE FROM Off_PerChargeXref"_qs);
        Offense().tblOffPerChargeXref.Close();
        TTvMSQuery& list = Charges(c.priorities);
        ASSERT_TRUE(list.Locate(u"UNIQUEKEY"_qs, QString::fromLatin1(c.current)));
        const int current = Priority(list);
        if (c.action == rpaDelete) list.Delete();
        Offense().ResetRecordPriority(c.action, list, u"Priority"_qs, 1, current);
        EXPECT_EQ(Stored(), c.expected);
        EXPECT_EQ(list.State(), db::DataSetState::Browse);
        if (c.currentAfter) {
            EXPECT_EQ(list.FieldByName(u"UNIQUEKEY"_qs).AsString(),
                      QString::fromLatin1(c.currentAfter));
        }
    }
}

TEST_F(OffensePriorityTest, AnEmptyListIsLeftAlone) {
    TTvMSQuery& list = Charges({});
    for (TRecordPriorityAction action : {rpaMoveUp, rpaMoveDown, rpaDelete})
        Offense().ResetRecordPriority(action, list, u"Priority"_qs, 1, 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(Offense().dbOffense.InTransaction());
}

TEST_F(OffensePriorityTest, AMoveOntoARowHeldElsewhereChangesNoPriority) {
    TTvMSQuery& list = Charges({1, 2, 3});
    test::ChildProcess other(u"hold-row"_qs, {site_.Root(), u"Off_PerChargeXref"_qs, u"K2"_qs});
    ASSERT_EQ(other.ReadLine(), u"holding"_qs);

    ASSERT_TRUE(list.Locate(u"UNIQUEKEY"_qs, u"K1"_qs));
    EXPECT_THROW(Offense().ResetRecordPriority(rpaMoveDown, list, u"Priority"_qs, 1, 1),
                 ETvDBLockError);
    EXPECT_EQ(Stored(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(Offense().dbOffense.InTransaction());
    // The list shows the rows as stored, on the row that was to move.
    EXPECT_EQ(list.State(), db::DataSetState::Browse);
    EXPECT_EQ(list.FieldByName(u"UNIQUEKEY"_qs).AsString(), u"K1"_qs);
    EXPECT_EQ(Priority(list), 1);
    other.WriteLine(u"stop"_qs);
    EXPECT_EQ(other.Wait(), 0);

    // Once the row is free the move goes through.
    Offense().ResetRecordPriority(rpaMoveDown, list, u"Priority"_qs, 1, 1);
    EXPECT_EQ(Stored(), (std::vector<int>{2, 1, 3}));
}

TEST_F(OffensePriorityTest, AMoveJoinsTheCallersTransaction) {
    TTvMSQuery& list = Charges({1, 2});
    TTvSQLDatabase& database = Offense().dbOffense;
    database.StartTransaction();
    ASSERT_TRUE(list.Locate(u"UNIQUEKEY"_qs, u"K2"_qs));
    Offense().ResetRecordPriority(rpaMoveUp, list, u"Priority"_qs, 1, 2);
    EXPECT_TRUE(database.InTransaction());
    EXPECT_EQ(Stored(), (std::vector<int>{1, 2}));  // not yet committed
    database.Rollback();
    EXPECT_EQ(Stored(), (std::vector<int>{1, 2}));
}

}  // namespace
