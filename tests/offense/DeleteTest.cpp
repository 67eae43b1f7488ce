/*
 * Seeds two reports with a row in each table listed in Parts, deletes the first one through the
 * offense module and compares the keys left in the tables. Parts drives both the inserts of the
 * fixture's constructor and the reading back in Keys, so a table added there is seeded and checked
 * by the same code. The lock test starts a child process that runs LockNarrative on the same site;
 * the two take turns by sending lines, so the delete meets a lock that is surely held.
 */
#include "foundation/TvMSQuery.h"
#include "offense/utOffenseTransEvents.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <map>

// Deleting a report from every table that holds a part of it.

namespace {

// Each table that holds a part of a report, and the column that names it.
struct ReportPart {
    const char* database;
    const char* table;
    const char* column;
    // Says what the column stores for report 1: Number is the report number SO26OFF000001, Key is
    // the report's UniqueKey K1, and Person is Off_Per-1, the key of the report's row in Off_Per.
    enum { Number, Key, Person } value;
};

// The two Person tables are seeded with no report number, so the delete can find those rows only
// through the Off_Per row they name. Table names must stay distinct, since Keys uses them as map
// keys.
const ReportPart Parts[] = {
    {"OFFENSE", "CaseAttachments", "AttachedToFKey", ReportPart::Number},
    {"OFFENSE", "CaseInvTasks", "CaseNumber", ReportPart::Number},
    {"OFFENSE", "CaseInvTeam", "CaseNumber", ReportPart::Number},
    {"OFFENSE", "CaseRestrictedAccess", "CaseNumber", ReportPart::Number},
    {"OFFENSE", "CaseSolvability", "CaseNumber", ReportPart::Number},
    {"OFFENSE", "CaseSolvabilityResponses", "CaseNumber", ReportPart::Number},
    {"OFFENSE", "CaseInvTimeLog", "CaseNumber", ReportPart::Number},
    {"OFFENSE", "Off_PerChargeXref", "PersonID", ReportPart::Person},
    {"OFFENSE", "Off_PerXref", "Person1ID", ReportPart::Person},
    {"OFFENSE", "Off_Afss", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_Agencies", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_BusChargeXref", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_Business", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_DVSuppCharge", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_DVSupplement", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_Nar", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_Per", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_Prp", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_Veh", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_Weapon", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_WeaponXref", "OffenseNo", ReportPart::Number},
    {"OFFENSE", "Off_Vessels", "OffenseReportUniqueFKey", ReportPart::Key},
    {"OFFENSE", "Off_BRSS", "OffenseReportUniqueFKey", ReportPart::Key},
    {"RMS", "CIC_Entry", "ReportFKey", ReportPart::Key},
    {"RMS", "RMS_Linked_Reports", "ReportNum", ReportPart::Number},
};

// Takes a single digit: 1 gives SO26OFF000001, while 10 would make the number one character
// longer.
QString Number(int report) {
    return u"SO26OFF00000"_qs + QString::number(report);
}

class DeleteTest : public test::OffenseTest {
protected:
    DeleteTest() : events_(u"OFFICER"_qs, u"00200"_qs) {
        for (int report : {1, 2}) {
            const QString n = QString::number(report);
            site_.Execute(u"OFFENSE"_qs,
                          u"INSERT INTO Offense (UniqueKey, OFFENSENO, OFFDESC) VALUES (:K, :N, "
                          "'THEFT')"_qs,
                          {{u"K"_qs, u"K"_qs + n}, {u"N"_qs, Number(report)}});
            for (const ReportPart& part : Parts) {
                const QVariant value = part.value == ReportPart::Number ? Number(report)
                                       : part.value == ReportPart::Key  ? u"K"_qs + n
                                                                        : u"Off_Per-"_qs + n;
                // Table and column names cannot be bound as parameters, so they are joined into
                // the statement; the values are bound. The row keys come out as Off_Nar-1 and
                // Off_Nar-2, which the tests rely on.
                site_.Execute(QLatin1String(part.database),
                              u"INSERT INTO "_qs + QLatin1String(part.table) + u" (UniqueKey, "_qs +
                                  QLatin1String(part.column) + u") VALUES (:K, :V)"_qs,
                              {{u"K"_qs, QLatin1String(part.table) + u'-' + n}, {u"V"_qs, value}});
            }
        }
        // A link from the second report to the first stays.
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO RMS_Linked_Reports (UniqueKey, ReportNum, LinkToReportNum) "
                      "VALUES ('LINK', 'SO26OFF000002', 'SO26OFF000001')"_qs);
        TdtmOffense& module = Offense();
        // A different user from the one given to events_, so the log row shows whose name is
        // written: the first test expects CLERK, not OFFICER.
        module.SetUserName(u"CLERK"_qs);
        module.SetUserPerNo(u"00300"_qs);
        module.SetTransEvents(&events_);
    }

    // The keys of every report part, table by table.
    std::map<QString, QStringList> Keys() {
        std::map<QString, QStringList> keys;
        keys[u"Offense"_qs] = Column(u"OFFENSE"_qs, u"SELECT UniqueKey FROM Offense"_qs);
        for (const ReportPart& part : Parts)
            keys[QLatin1String(part.table)] =
                Column(QLatin1String(part.database),
                       u"SELECT UniqueKey FROM "_qs + QLatin1String(part.table));
        return keys;
    }
    QStringList Column(const QString& database, const QString& sql) {
        QStringList values;
        const auto rows = site_.Query(database, sql);
        for (qsizetype row = 0; row < rows->RowCount(); ++row)
            values << rows->Value(row, 0).toString();
        // The statements have no ORDER BY, so sorting makes the lists comparable whatever order
        // the rows arrive in.
        values.sort();
        return values;
    }

    TOffenseTransEvents events_;
};

TEST_F(DeleteTest, EveryPartOfTheReportGoesAndNoOtherReportIsTouched) {
    TdtmOffense& module = Offense();
    // Another report open in the module does not lend its key.
    module.SetParamsAndOpenOffense(u"K2"_qs);
    module.DeleteOffenseRecords(Number(1));
    EXPECT_FALSE(module.dbOffense.InTransaction());
    for (const auto& [table, keys] : Keys()) {
        // What should be left is the second report's row, such as Off_Nar-2. The LINK row stays as
        // well, because its ReportNum is the second report and only its LinkToReportNum names the
        // deleted one; it sorts before RMS_Linked_Reports-2.
        QStringList expected{table + u"-2"_qs};
        if (table == u"Offense") expected = QStringList{u"K2"_qs};
        if (table == u"RMS_Linked_Reports") expected.prepend(u"LINK"_qs);
        EXPECT_EQ(keys, expected) << table.toStdString();
    }
    // Comparing the whole list also proves that the delete logs one row and not one for each
    // table.
    EXPECT_EQ(
        Column(u"OFFENSE"_qs, u"SELECT EVENT_TABLE + '|' + KEY1 + '|' + USER_ID FROM Off_Log"_qs),
        QStringList{u"OFFENSE|SO26OFF000001|CLERK"_qs});
}

// A relationship or person-charge row whose person is gone still names its
// report, and goes with it.
TEST_F(DeleteTest, CrossReferencesGoByTheirReportNumberToo) {
    // The reverse of the constructor's rows: these carry a report number and no person, so a
    // search through Off_Per would miss them.
    for (const char* table : {"Off_PerXref", "Off_PerChargeXref"})
        for (int report : {1, 2})
            site_.Execute(
                u"OFFENSE"_qs,
                u"INSERT INTO "_qs + QLatin1String(table) +
                    u" (UniqueKey, OffenseNo) VALUES (:K, :N)"_qs,
                {{u"K"_qs, u"ORPHAN-"_qs + QString::number(report)}, {u"N"_qs, Number(report)}});
    Offense().DeleteOffenseRecords(Number(1));
    // ORPHAN-2 comes first because the sort is by character code, where the capital R stands
    // before the small f of Off_.
    for (const char* table : {"Off_PerXref", "Off_PerChargeXref"})
        EXPECT_EQ(Column(u"OFFENSE"_qs, u"SELECT UniqueKey FROM "_qs + QLatin1String(table)),
                  (QStringList{u"ORPHAN-2"_qs, QLatin1String(table) + u"-2"_qs}))
            << table;
}

// Another workstation: holds the lock of one row of a report's narrative
// until the parent says so.
int LockNarrative(const QStringList& arguments) {
    // The child opens a connection of its own, as a record lock does not stop the connection that
    // holds it. The connection is declared first and so outlives the database and query built on
    // it.
    const auto connection = server::SiteFolder(arguments.at(0)).Connect(u"OFFENSE"_qs);
    db::Database database(*connection);
    TTvMSQuery narrative;
    narrative.setObjectName(u"tblOFF_NAR"_qs);
    narrative.SetConnection(&database);
    narrative.SetSQL(u"SELECT * FROM Off_Nar WHERE UniqueKey = 'Off_Nar-1'"_qs);
    narrative.Open();
    narrative.Edit();
    // Sent after Edit has taken the lock, so the parent cannot start its delete too early.
    // ReceiveLine then keeps the lock until the parent answers, and Cancel gives it up without
    // changing the row.
    test::SendLine(u"locked"_qs);
    test::ReceiveLine();
    narrative.Cancel();
    return 0;
}
// Registers the routine during static initialisation, under the name that the test hands to
// ChildProcess.
const test::ChildRoutineRegistrar lockNarrative("lock-narrative", LockNarrative);

TEST_F(DeleteTest, ARowLockedElsewhereStopsTheDeleteWithNothingDeleted) {
    TdtmOffense& module = Offense();
    const auto before = Keys();
    test::ChildProcess child(u"lock-narrative"_qs, {site_.Root()});
    ASSERT_EQ(child.ReadLine(), u"locked"_qs);
    EXPECT_THROW(module.DeleteOffenseRecords(Number(1)), ETvDBLockError);
    EXPECT_FALSE(module.dbOffense.InTransaction());
    // Compares all the tables at once, so a row deleted before the locked one was reached must be
    // back too.
    EXPECT_EQ(Keys(), before);
    EXPECT_TRUE(Column(u"OFFENSE"_qs, u"SELECT UniqueKey FROM Off_Log"_qs).isEmpty());
    child.WriteLine(u"done"_qs);
    // Waiting for the child to end makes sure that its lock is gone before the second delete.
    EXPECT_EQ(child.Wait(), 0);
    // Once the lock is gone the delete goes through.
    module.DeleteOffenseRecords(Number(1));
    EXPECT_EQ(Keys()[u"Off_Nar"_qs], QStringList{u"Off_Nar-2"_qs});
}

}  // namespace
