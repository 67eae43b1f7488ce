/*
 * Checks how ResetRecordPriority renumbers an ordered child list, how child lists refill for the
 * current row of their parent, and how links between reports are written, confirmed and audited.
 * Rows are seeded through site_, the change goes through the module's datasets, and the stored
 * result is read back through site_, so a check does not depend on what a dataset happens to show.
 * Some tests also hold a row from a child process or make a chosen write fail, and then check that
 * stored data, dataset state and transaction are as they should be after a failure.
 */
#include "tests/offense/OffenseSite.h"

#include "offense/utOffenseTransEvents.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "server/ServerObjects.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Priorities in a report's ordered child lists, and the lists that follow the
// current row.

namespace {

const QString PersonKey = u"PERSON1"_qs;

class OffensePriorityTest : public test::OffenseTest {
protected:
    // A person's charges K1, K2, ... at the given priorities, opened in order.
    TTvMSQuery& Charges(const std::vector<int>& priorities) {
        // Keys count from 1 while the vector counts from 0, so {1, 3} stores K1 at priority 1 and
        // K2 at priority 3. An empty vector stores nothing and the list opens empty.
        for (size_t i = 0; i < priorities.size(); ++i)
            site_.Execute(u"OFFENSE"_qs,
                          u"INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID, "
                          "Priority) VALUES (:Key, :Person, 'CHARGE', :Priority)"_qs,
                          {{u"Key"_qs, u"K%1"_qs.arg(i + 1)},
                           {u"Person"_qs, PersonKey},
                           {u"Priority"_qs, priorities[i]}});
        // A reference to the module's own query, not a copy, so callers move and edit the very
        // list that they hand to ResetRecordPriority.
        TTvMSQuery& list = Offense().tblOffPerChargeXref;
        list.ParamByName(u"ID"_qs).SetValue(PersonKey);
        list.Open();
        return list;
    }
    // The priorities of K1, K2, ... as stored.
    std::vector<int> Stored() const {
        // Sorting by key, not by priority, ties a position in the result to a row: {1, 3, 2} means
        // that K2 now stands third and K3 second. As text K10 would sort before K2, so this holds
        // for up to nine rows.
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
    // A move swaps the row with its neighbour: K2 down in {1, 2, 3} takes 3 and K3 takes 2, giving
    // {1, 3, 2}. In {1, 3} K2 moves up into the free place 2 and K1 keeps 1. A row with no
    // neighbour in that direction stays as it is, even a lone row at 4.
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
        // Taken before the delete, because afterwards the list no longer stands on this row and
        // the freed priority could not be read from it.
        const int current = Priority(list);
        // The caller deletes the row first and then asks for the gap to be closed. With K2 gone
        // from {1, 2, 3, 4, 5} the other rows hold 1, 3, 4, 5 and must end as 1, 2, 3, 4.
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
    // With no rows there is no neighbour to swap with and no gap to close, so the three actions
    // must return without needing a current row.
    TTvMSQuery& list = Charges({});
    for (TRecordPriorityAction action : {rpaMoveUp, rpaMoveDown, rpaDelete})
        Offense().ResetRecordPriority(action, list, u"Priority"_qs, 1, 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(Offense().dbOffense.InTransaction());
}

TEST_F(OffensePriorityTest, AMoveOntoARowHeldElsewhereChangesNoPriority) {
    TTvMSQuery& list = Charges({1, 2, 3});
    // A second process holds the lock, so the conflict is one between separate users of the
    // database. Waiting for its line matters: without it the move could run before K2 is locked,
    // and succeed.
    test::ChildProcess other(u"hold-row"_qs, {site_.Root(), u"Off_PerChargeXref"_qs, u"K2"_qs});
    ASSERT_EQ(other.ReadLine(), u"holding"_qs);

    ASSERT_TRUE(list.Locate(u"UNIQUEKEY"_qs, u"K1"_qs));
    // K1 going from 1 to 2 also needs K2 to go from 2 to 1, and K2 is locked. One write without
    // the other would leave two rows at the same priority, so neither may remain.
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
    // No Locate comes before this second move: it relies on the list still standing on K1 after
    // the failure. K1 now holds 2 and K2 holds 1.
    EXPECT_EQ(Stored(), (std::vector<int>{2, 1, 3}));
}

TEST_F(OffensePriorityTest, ACloseUpPastARowHeldElsewhereRenumbersNone) {
    TTvMSQuery& list = Charges({1, 2, 3, 4});
    test::ChildProcess other(u"hold-row"_qs, {site_.Root(), u"Off_PerChargeXref"_qs, u"K4"_qs});
    ASSERT_EQ(other.ReadLine(), u"holding"_qs);

    ASSERT_TRUE(list.Locate(u"UNIQUEKEY"_qs, u"K2"_qs));
    list.Delete();
    ASSERT_TRUE(list.Locate(u"UNIQUEKEY"_qs, u"K3"_qs));
    EXPECT_THROW(Offense().ResetRecordPriority(rpaDelete, list, u"Priority"_qs, 1, 2),
                 ETvDBLockError);
    // The delete was finished before the renumbering began, so it stands. K3 was to become 2 and
    // K4 3; K4 is held, so K3 keeps 3 as well and the gap at 2 stays.
    EXPECT_EQ(Stored(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.FieldByName(u"UNIQUEKEY"_qs).AsString(), u"K3"_qs);
    EXPECT_EQ(Priority(list), 3);
    other.WriteLine(u"stop"_qs);
    EXPECT_EQ(other.Wait(), 0);
}

TEST_F(OffensePriorityTest, AMoveJoinsTheCallersTransaction) {
    TTvMSQuery& list = Charges({1, 2});
    TTvSQLDatabase& database = Offense().dbOffense;
    // The caller owns this transaction, so ResetRecordPriority may neither commit it nor roll it
    // back.
    database.StartTransaction();
    ASSERT_TRUE(list.Locate(u"UNIQUEKEY"_qs, u"K2"_qs));
    Offense().ResetRecordPriority(rpaMoveUp, list, u"Priority"_qs, 1, 2);
    EXPECT_TRUE(database.InTransaction());
    EXPECT_EQ(Stored(), (std::vector<int>{1, 2}));  // not yet committed
    database.Rollback();
    // Had the move committed by itself, K1 would hold 2 and K2 1, and the rollback could not have
    // brought back {1, 2}.
    EXPECT_EQ(Stored(), (std::vector<int>{1, 2}));
}

// A report with a victim V1, a witness W1 (also a suspect), a business and a
// weapon, each with its link rows.
class CrossReferenceTest : public test::OffenseTest {
protected:
    CrossReferenceTest() {
        const auto add = [this](const char* database, const char* sql) {
            site_.Execute(QString::fromLatin1(database), QString::fromLatin1(sql));
        };
        add("OFFENSE",
            "INSERT INTO Offense (OFFENSENO, UNIQUEKEY) VALUES ('SO26OFF00000001', 'REPORT1')");
        add("OFFENSE",
            "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, TYPE, "
            "LNAME) VALUES ('V1', 'SO26OFF00000001', 'REPORT1', 'V', 'V', 'VICTIM'), ('W1', "
            "'SO26OFF00000001', 'REPORT1', 'WA', 'S', 'WITNESS')");
        // X2 has V1 only as its second person. It must stay out of V1's list, which shows that the
        // list matches one side of the link and not both.
        add("OFFENSE",
            "INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID, Priority) VALUES "
            "('X1', 'V1', 'W1', 1), ('X2', 'OTHER', 'V1', 1)");
        add("OFFENSE",
            "INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID, Priority) VALUES "
            "('CV1', 'V1', 'C', 1), ('CW1', 'W1', 'C', 1), ('CW2', 'W1', 'C', 2)");
        add("OFFENSE",
            "INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey) VALUES "
            "('B1', 'SO26OFF00000001', 'REPORT1')");
        add("OFFENSE",
            "INSERT INTO Off_BusChargeXref (UNIQUEKEY, BUSINESSID, CHARGEID, Priority) VALUES "
            "('BC1', 'B1', 'C', 1)");
        add("OFFENSE",
            "INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, PRIORITY) VALUES ('G1', "
            "'SO26OFF00000001', 1)");
        add("OFFENSE",
            "INSERT INTO Off_WeaponXref (UNIQUEKEY, WEAPONID, LINK, LINKTYPE) VALUES ('GP1', "
            "'G1', 'V1', 'P'), ('GC1', 'G1', 'C', 'C'), ('GC2', 'G1', 'C', 'C')");
    }
    // Walks the list from first to last and leaves it at its end, so a caller that needs a certain
    // row must locate it afterwards.
    static QStringList Keys(db::DataSet& list) {
        QStringList keys;
        for (list.First(); !list.Eof(); list.Next())
            keys << list.FieldByName(u"UNIQUEKEY"_qs).AsString();
        return keys;
    }
};

TEST_F(CrossReferenceTest, TheLinkListsFollowTheCurrentRow) {
    TdtmOffense& module = Offense();
    module.tblOFF_PER.ParamByName(u"OffenseReportUniqueFKey"_qs).SetValue(u"REPORT1"_qs);
    module.tblOFF_PER.Open();

    // A victim's relationships are those it is the first person of.
    ASSERT_TRUE(module.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, u"V1"_qs));
    EXPECT_EQ(Keys(module.tblOffPerXref), QStringList{u"X1"_qs});
    // The side of the link is chosen through the last line of the SQL, so that line has to stay
    // the person condition when the query is changed.
    EXPECT_EQ(module.tblOffPerXref.SQL().last(), u"Person1ID = :ID"_qs);
    EXPECT_EQ(Keys(module.tblOffPerChargeXref), QStringList{u"CV1"_qs});
    EXPECT_TRUE(module.qryLinkedArrestReports.Active());
    EXPECT_EQ(module.qryLinkedArrestReports.ParamByName(u"UniqueKey"_qs).AsString(), u"V1"_qs);

    ASSERT_TRUE(module.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, u"W1"_qs));
    // W1 is no victim, so the same row X1 is now found from its second person.
    EXPECT_EQ(Keys(module.tblOffPerXref), QStringList{u"X1"_qs});
    EXPECT_EQ(module.tblOffPerXref.SQL().last(), u"Person2ID = :ID"_qs);
    EXPECT_EQ(Keys(module.tblOffPerChargeXref), (QStringList{u"CW1"_qs, u"CW2"_qs}));
    EXPECT_EQ(module.qryLinkedArrestReports.ParamByName(u"UniqueKey"_qs).AsString(), u"W1"_qs);

    // The person list follows the suspect list.
    ASSERT_TRUE(module.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, u"V1"_qs));
    module.tblOff_Per_Sus.ParamByName(u"OffenseNo"_qs).SetValue(u"SO26OFF00000001"_qs);
    module.tblOff_Per_Sus.Open();
    EXPECT_EQ(module.tblOFF_PER.FieldByName(u"UNIQUEKEY"_qs).AsString(), u"W1"_qs);

    module.tblOff_Business.ParamByName(u"OffenseReportUniqueFKey"_qs).SetValue(u"REPORT1"_qs);
    module.tblOff_Business.Open();
    EXPECT_EQ(Keys(module.tblOffBusChargeXref), QStringList{u"BC1"_qs});

    // A relationship row being changed raises the flag until it is settled.
    db::DataSet& relations = module.tblOffPerXref;
    // Both ways out of a change lower the flag, Cancel here and Post further down, and an appended
    // row raises it just like an edited one.
    relations.Edit();
    EXPECT_TRUE(module.OffPerXrefSave);
    relations.Cancel();
    EXPECT_FALSE(module.OffPerXrefSave);
    relations.Append();
    EXPECT_TRUE(module.OffPerXrefSave);
    EXPECT_EQ(relations.FieldByName(u"UNIQUEKEY"_qs).AsString().size(), 22);
    relations.FieldByName(u"PERSON2ID"_qs).SetAsString(u"W1"_qs);
    relations.Post();
    EXPECT_FALSE(module.OffPerXrefSave);

    module.tblOff_Weapon.ParamByName(u"OFFENSENO"_qs).SetValue(u"SO26OFF00000001"_qs);
    module.tblOff_Weapon.Open();
    EXPECT_EQ(Keys(module.tblOffPerWeaponXref), QStringList{u"GP1"_qs});
    EXPECT_EQ(Keys(module.tblOffChargeWeaponXref), (QStringList{u"GC1"_qs, u"GC2"_qs}));
}

TEST_F(CrossReferenceTest, OpeningTheReportAgainReadsThePersonListsOnceForThePersonItShows) {
    TdtmOffense& module = Offense();
    module.SetParamsAndOpenOffense(u"REPORT1"_qs);
    ASSERT_TRUE(module.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, u"W1"_qs));

    std::vector<db::LoggedStatement> log;
    // The log points at a local vector, so it is switched off again before the vector goes out of
    // scope.
    db::SetStatementLogForTesting(&log);
    module.SetParamsAndOpenOffense(u"REPORT1"_qs);
    db::SetStatementLogForTesting(nullptr);
    const QString shown = module.tblOFF_PER.FieldByName(u"UNIQUEKEY"_qs).AsString();
    QStringList chargeReads;
    for (const db::LoggedStatement& statement : log)
        if (statement.sql.contains(u"FROM Off_PerChargeXref"_qs, Qt::CaseInsensitive))
            chargeReads << statement.parameters.Value(u"ID"_qs).toString();
    // Comparing the whole list checks number and person at once: a read for a person passed on the
    // way would add a second entry.
    EXPECT_EQ(chargeReads, QStringList{shown});
    EXPECT_EQ(Keys(module.tblOffPerChargeXref).size(), shown == u"W1"_qs ? 2 : 1);
}

// The report's links to other reports, on a desktop with a logged-in user.
class ReportLinkTest : public test::OffenseTest {
protected:
    ReportLinkTest() {
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO Offense (OFFENSENO, UNIQUEKEY, SUP_DATE, SUP_TIME) VALUES "
                      "('SO26OFF00000001', 'REPORT1', '2026-01-01', '08:00')"_qs);
        TdtmOffense& module = Offense();
        // The events carry TESTUSER while the module's user is OFFICER, so a test can tell which
        // of the two a stored name came from. A link row shows OFFICER, its log row TESTUSER.
        module.SetTransEvents(&events_);
        module.SetUserName(u"OFFICER"_qs);
        module.SetUserPerNo(u"00200"_qs);
        module.SetParamsAndOpenOffense(u"REPORT1"_qs);
    }
    // The module was handed the address of events_, which is destroyed before the base class's
    // parts, so it is detached first.
    ~ReportLinkTest() override { Offense().SetTransEvents(nullptr); }
    void Link(const QString& number) {
        TTvMSQuery& links = Offense().tblRMSLinkedReports;
        links.Append();
        links.FieldByName(u"LinkToReportNum"_qs).SetAsString(number);
        links.Post();
    }
    // Event, keys and notes of each Off_Log row, in the order written.
    QStringList Log() const {
        return site_.Rows(u"OFFENSE"_qs,
                          u"SELECT EVENT, EVENT_TABLE, KEY1, KEY2, KEY3, NOTE1, NOTE2, USER_ID "
                          "FROM Off_Log ORDER BY EVENT_STAMP"_qs);
    }
    QStringList Links() const {
        QStringList rows;
        const auto result =
            site_.Query(u"RMS"_qs,
                        u"SELECT ReportNum, LinkToReportNum, UserName, UserPerNo, Date, Time, "
                        "UniqueKey FROM RMS_Linked_Reports ORDER BY UniqueKey"_qs);
        for (qsizetype r = 0; r < result->RowCount(); ++r) {
            EXPECT_EQ(result->Value(r, 6).toString().size(), 22);
            EXPECT_EQ(QDateTimeToDateTime(result->Value(r, 4).toDateTime()),
                      EncodeDate(2026, 3, 14));
            // The time column has to read back as a bare time of day, with no date added, to equal
            // this value.
            EXPECT_EQ(QDateTimeToDateTime(result->Value(r, 5).toDateTime()),
                      EncodeTime(9, 5, 0, 0));
            QStringList values;
            for (int i = 0; i < 4; ++i)
                values << result->Value(r, i).toString().trimmed();
            rows << values.join(u'|');
        }
        return rows;
    }
    bool Stamped() const {
        return site_.Value(u"OFFENSE"_qs, u"SELECT SUP_TIME FROM Offense"_qs).toString() ==
               u"09:05"_qs;
    }

    test::ScopedClock clock_{EncodeDate(2026, 3, 14) + EncodeTime(9, 5, 0, 0)};
    TOffenseTransEvents events_{u"TESTUSER"_qs, u"00100"_qs};
};

TEST_F(ReportLinkTest, ANewLinkIsStampedAndAudited) {
    Link(u"SO26OFF00000002"_qs);
    EXPECT_EQ(Links(), QStringList{u"SO26OFF00000001|SO26OFF00000002|OFFICER|00200"_qs});
    const QString key = Offense().tblRMSLinkedReports.FieldByName(u"UniqueKey"_qs).AsString();
    // KEY1 is the report, KEY2 the link row's own key and KEY3 the report linked to. Both notes
    // are empty, hence the run of bars before the user.
    EXPECT_EQ(Log(), QStringList{u"0|RMS_Linked_Reports|SO26OFF00000001|"_qs + key +
                                 u"|SO26OFF00000002|||TESTUSER"_qs});
    EXPECT_TRUE(Stamped());
    EXPECT_FALSE(Offense().tblRMSLinkedReports.Filtered());
}

// A stamp written as midnight passes is one moment: a date and a time read
// from the clock apart would make it a day early or late.
TEST_F(ReportLinkTest, TheReportStampTakesItsDateAndTimeFromOneReadingOfTheClock) {
    const TDateTime before = EncodeDate(2026, 3, 14) + EncodeTime(23, 59, 59, 900);
    const TDateTime after = EncodeDate(2026, 3, 15) + EncodeTime(0, 0, 0, 100);
    // Shared by pointer, so that copies of the clock function go on counting together instead of
    // each having its own count.
    auto readings = std::make_shared<int>(0);
    // Odd readings fall just before midnight and even ones just after. A date from the first and a
    // time from the second would give 03/14 with 00:00, which matches neither of the pairs allowed
    // below.
    SetClock([=] { return ++*readings % 2 ? before : after; });
    Link(u"SO26OFF00000002"_qs);
    const auto stamp = site_.Query(u"OFFENSE"_qs, u"SELECT SUP_DATE, SUP_TIME FROM Offense"_qs);
    ASSERT_EQ(stamp->RowCount(), 1);
    const TDateTime date = QDateTimeToDateTime(stamp->Value(0, 0).toDateTime());
    const QString time = stamp->Value(0, 1).toString();
    EXPECT_TRUE((date == EncodeDate(2026, 3, 14) && time == u"23:59"_qs) ||
                (date == EncodeDate(2026, 3, 15) && time == u"00:00"_qs))
        << FormatDateTime(u"mm/dd/yyyy"_qs, date).toStdString() << " " << time.toStdString();
}

TEST_F(ReportLinkTest, ASecondLinkToTheSameReportStaysOnlyWhenConfirmed) {
    Link(u"SO26OFF00000002"_qs);
    const QString first = Offense().tblRMSLinkedReports.FieldByName(u"UniqueKey"_qs).AsString();
    const QString question =
        u"This report already links to report number SO26OFF00000002.\n"
        "Are you sure you want to make another link?"_qs;

    // No: the link is never written, so no row of the log speaks of it.
    dialogs_.Expect(core::MsgDlgType::Confirmation, question, core::ModalResult::No);
    // Answering No aborts the post but does not discard the new row: it is still in Insert state
    // and has to be cancelled before the list stands on the first link again.
    EXPECT_THROW(Link(u"SO26OFF00000002"_qs), EAbort);
    TTvMSQuery& links = Offense().tblRMSLinkedReports;
    EXPECT_EQ(links.State(), db::DataSetState::Insert);
    links.Cancel();
    EXPECT_EQ(Links(), QStringList{u"SO26OFF00000001|SO26OFF00000002|OFFICER|00200"_qs});
    EXPECT_FALSE(links.Filtered());
    EXPECT_EQ(links.RecordCount(), 1);
    EXPECT_EQ(links.FieldByName(u"UniqueKey"_qs).AsString(), first);
    EXPECT_EQ(Log().size(), 1);

    dialogs_.Expect(core::MsgDlgType::Confirmation, question, core::ModalResult::Yes);
    Link(u"SO26OFF00000002"_qs);
    EXPECT_EQ(Links().size(), 2);
    EXPECT_EQ(Log().size(), 2);
    EXPECT_TRUE(Log().last().startsWith(u"0|"_qs));

    // A link to another report asks nothing.
    Link(u"SO26OFF00000003"_qs);
    EXPECT_EQ(Links().size(), 3);
}

TEST_F(ReportLinkTest, AConfirmedSecondLinkCommitsWithItsAuditRow) {
    Link(u"SO26OFF00000002"_qs);
    const QString question =
        u"This report already links to report number SO26OFF00000002.\n"
        "Are you sure you want to make another link?"_qs;
    TdtmOffense& module = Offense();
    TTvMSQuery& links = module.tblRMSLinkedReports;

    // The audit write fails inside the saving transaction: the link is not
    // stored and waits in its dataset to post again.
    dialogs_.Expect(core::MsgDlgType::Confirmation, question, core::ModalResult::Yes);
    links.Append();
    links.FieldByName(u"LinkToReportNum"_qs).SetAsString(u"SO26OFF00000002"_qs);
    module.dbRMS.StartTransaction();
    // The number picks which write fails: the link row is the first and its audit row the second.
    // Zero switches this off again.
    db::FailSiteWriteForTesting(2);
    EXPECT_THROW(links.Post(), EDatabaseError);
    db::FailSiteWriteForTesting(0);
    module.dbRMS.Rollback();
    EXPECT_EQ(links.State(), db::DataSetState::Insert);
    EXPECT_EQ(Links().size(), 1);
    EXPECT_EQ(Log().size(), 1);

    // The retry asks the question again, so a second answer has to be ready. No new Append is
    // needed, because the row still waits with its values.
    dialogs_.Expect(core::MsgDlgType::Confirmation, question, core::ModalResult::Yes);
    module.dbRMS.StartTransaction();
    links.Post();
    module.dbRMS.Commit();
    EXPECT_EQ(Links().size(), 2);
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].startsWith(u"0|RMS_Linked_Reports|SO26OFF00000001|"_qs))
        << log[1].toStdString();
    EXPECT_TRUE(log[1].endsWith(u"|SO26OFF00000002|||TESTUSER"_qs)) << log[1].toStdString();
}

}  // namespace
