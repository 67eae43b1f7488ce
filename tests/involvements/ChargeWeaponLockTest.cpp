// The charge and weapon editors against another workstation: a second
// process holds the report's edit flag exclusively, or a lock on the row.
#include "tests/involvements/ChargeWeaponSite.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>

namespace {

using test::ChargeWeaponTest;

// Arguments: site root, then "flag" and the report number, or "lock", the
// table and the row's key. Says "holding" and holds until its next line.
int HoldFlagOrLock(const QStringList& arguments) {
    // The child shares no memory with the test, so it finds the databases through the site root
    // passed as its first argument.
    const test::SitePaths site(arguments.value(0));
    // Declared outside both branches so that it stays open until the function returns. The lock
    // table made below is a global temporary table, which SQL Server drops when the session that
    // created it ends.
    std::unique_ptr<db::Connection> connection;
    if (arguments.value(1) == u"flag") {
        connection = site.Connect(QStringLiteral("RMS"));
        // The number '00300' is the one the fixture gives to user OTHER, which ties this flag to a
        // user other than the one running the test.
        connection->Execute(
            QStringLiteral("INSERT RMS..RMSEditFlags (UniqueKey, RecordType, RecordKey, "
                           "UserPerNo, ComputerName, ProgramName, StartDateTime, ExclusiveLock) "
                           "VALUES ('OTHERFLAG', 'Offense', :Key, '00300', 'WS2', 'Offense.exe', "
                           "GETDATE(), 1)"),
            {{QStringLiteral("Key"), arguments.value(2)}});
    } else {
        connection = site.Connect(QStringLiteral("OFFENSE"));
        // For the arguments Off_Afss and C1 this gives
        // [tempdb].[dbo].[##LOCK-OFFENSE.Off_Afss.C1]. The brackets are needed because the name
        // contains a hyphen and dots, and the ## prefix makes the table visible to other sessions.
        const QString lock = QStringLiteral("[tempdb].[dbo].[##LOCK-OFFENSE.%1.%2]")
                                 .arg(arguments.value(2), arguments.value(3));
        connection->Execute(QStringLiteral("CREATE TABLE %1 (DatabaseName VARCHAR(30), "
                                           "TableName VARCHAR(100), UniqueKey VARCHAR(22), "
                                           "ComputerName VARCHAR(30), UserName VARCHAR(30), "
                                           "ProgramName VARCHAR(30), TimeLocked DateTime)")
                                .arg(lock));
        // The single row says who holds the lock. Its user name, OTHER, is the text the lock test
        // looks for in the error dialog.
        connection->Execute(QStringLiteral("INSERT INTO %1 (DatabaseName, TableName, UniqueKey, "
                                           "ComputerName, UserName, ProgramName, TimeLocked) "
                                           "VALUES ('OFFENSE', '%2', '%3', 'WS2', 'OTHER', "
                                           "'Offense.exe', '12/10/2026 8:40:00 AM')")
                                .arg(lock, arguments.value(2), arguments.value(3)));
    }
    // Sent only after the flag or lock is in place. Hold waits for this line, so no editor opens
    // before there is something to refuse it.
    test::SendLine(QStringLiteral("holding"));
    // Blocks until the test writes a line; returning any earlier would close the connection and
    // end a row lock.
    test::ReceiveLine();
    return 0;
}
// Constructed during static initialisation. The name has to match the one Hold passes to
// ChildProcess.
const test::ChildRoutineRegistrar holdFlagOrLock("hold-flag-or-lock", HoldFlagOrLock);

class ChargeWeaponLockTest : public ChargeWeaponTest {
protected:
    // The base constructor has already inserted the report and charge C1. This adds the other user
    // and the one weapon, WP1, whose code 44001 is Handgun in the base's choices.
    ChargeWeaponLockTest() {
        AddUser(QStringLiteral("OTHER"), QStringLiteral("00300"), QStringLiteral("301"));
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, WEAPON, "
                                     "WEAPONDESCR, PRIORITY) VALUES ('WP1', :No, 44001, 'OLD', 1)"),
                      {{QStringLiteral("No"), Number}});
    }
    // Returns once the child reports that it holds. The caller owns the child and ends it by
    // writing a line and then calling Wait.
    std::unique_ptr<test::ChildProcess> Hold(const QStringList& what) {
        auto child = std::make_unique<test::ChildProcess>(QStringLiteral("hold-flag-or-lock"),
                                                          QStringList{site_.Root()} + what);
        EXPECT_EQ(child->ReadLine(), u"holding");
        return child;
    }
    // Opens C1 and WP1 in their editors and tries to edit each.
    void TryBoth(const std::function<void()>& expectRefusal) {
        // Both handlers are set up before Open, because the calls inside Open are what bring the
        // forms up. The refusal is registered just before the click that causes it, once per form.
        OnCharge([&](TfrmOff_ChargeDetail& form) {
            expectRefusal();
            test::Click(form.btnEdit);
            EXPECT_FALSE(form.PanelEditable());
            EXPECT_EQ(dtmOffense->tblOFF_AFSS.State(), db::DataSetState::Browse);
        });
        OnWeapon([&](TfrmOff_Weapon& form) {
            expectRefusal();
            test::Trigger(form.actEditWeapon);
            EXPECT_FALSE(form.gbWeapon->isEnabled());
            EXPECT_EQ(dtmOffense->tblOff_Weapon.State(), db::DataSetState::Browse);
        });
        Open(Number, [](TfrmOffenseReport&) {
            // Makes C1 the current charge before its editor opens. The weapon needs no such step,
            // since WP1 is the only one the fixtures insert.
            ASSERT_TRUE(dtmOffense->tblOFF_AFSS.Locate(QStringLiteral("UniqueKey"),
                                                       QStringLiteral("C1")));
            ShowChargeDetail(QStringLiteral("UPDATE"), Number, false);
            ViewOffenseWeapon();
        });
    }
};

}  // namespace

TEST_F(ChargeWeaponLockTest, AReportHeldExclusivelyElsewhereRefusesTheEditActions) {
    const auto other = Hold({QStringLiteral("flag"), Number});
    TryBoth([this] {
        dialogs_.Expect(core::MsgDlgType::Warning,
                        QStringLiteral("Offense report SO26OFF000001 is being exclusively edited"));
    });
    // One warning from each editor. The count is asserted first because the loop below would pass
    // without checking anything if no dialog had been shown.
    ASSERT_EQ(dialogs_.Shown().size(), 2u);
    for (const auto& shown : dialogs_.Shown())
        EXPECT_TRUE(shown.text.contains(u"OTHER USER")) << shown.text.toStdString();
    // The line must come before Wait: the child is blocked reading its input and would not exit
    // without it.
    other->WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other->Wait(), 0);
}

TEST_F(ChargeWeaponLockTest, ARowEditedElsewhereShowsTheLockErrorAndStaysUnchanged) {
    // The charge and weapon rows are joined into one list, taken before anything is locked and
    // compared again after both refused edits.
    const QStringList before =
        Rows(QStringLiteral("SELECT * FROM Off_Afss")) + Rows(QStringLiteral("SELECT * FROM OFF_WEAPON"));
    // One run of the child routine locks one row, so the charge and the weapon each need their own
    // child, and both have to be alive while TryBoth runs.
    const auto charge = Hold({QStringLiteral("lock"), QStringLiteral("Off_Afss"), QStringLiteral("C1")});
    const auto weapon = Hold({QStringLiteral("lock"), QStringLiteral("OFF_WEAPON"), QStringLiteral("WP1")});
    TryBoth([this] { dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("OTHER")); });
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM Off_Afss")) +
                  Rows(QStringLiteral("SELECT * FROM OFF_WEAPON")),
              before);
    // Iterates over pointers to the two owners because a unique_ptr cannot be copied into an
    // initializer list.
    for (const auto* child : {&charge, &weapon}) {
        (*child)->WriteLine(QStringLiteral("done"));
        EXPECT_EQ((*child)->Wait(), 0);
    }
}
