// The login at the main window's first showing, on a desktop and a laptop,
// through the real login dialog and access module.
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DialogService.h"
#include "tests/offense/MainWindowSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QToolButton>

using test::MainWindowTest;
using test::TestSite;

namespace {

// A desktop login's outcome for the user's rights.
struct DesktopCase {
    const char* name;
    // Chooses the program identity that is configured before the window is made.
    bool volkery;
    std::vector<std::pair<QString, QString>> grants;  // section (module OFFENSE), level
    QString runLevel;                                 // section RUN of VOLKERY; empty: none
    bool cancel;
    QString refusal;  // the one message; empty: none
    // Empty when the window stays open, 1 when the login is refused and 0 when the user cancels
    // it.
    std::optional<int> exitStatus;
    // Compared only when exitStatus is empty, because a login that ends the program skips these
    // checks.
    bool canAdd, deleteCommand, deleteButton;
};

}  // namespace

// Runs one login per row, from an emptied access table to a new window. A row that ends the
// program must leave the window unseen and without audit events; the other rows go on to the
// commands and the status bar.
TEST_F(MainWindowTest, DesktopLoginFollowsTheUsersRights) {
    const QString reports = QStringLiteral("OFFENSE_REPORTS"),
                  approve = QStringLiteral("OFFENSE_APPROVE"),
                  erase = QStringLiteral("OFFENSE_DELETE"), fa = QStringLiteral("FA"),
                  la = QStringLiteral("LA"), xx = QStringLiteral("XX");
    const QString noRights =
        QStringLiteral("USER: [TESTUSER] Has No Access Rights for OFFENSE REPORTS...");
    // The reports grant has to come first in each row, since the status bar check takes its level
    // from front(). The delete button is stricter than the delete command: with delete at FA, the
    // command is enabled in three rows, but the button only in "full", which also has approve at
    // FA and is not case management.
    const DesktopCase cases[] = {
        {"full",
         false,
         {{reports, fa}, {approve, fa}, {erase, fa}},
         {},
         false,
         {},
         {},
         true,
         true,
         true},
        {"limited", false, {{reports, la}}, {}, false, {}, {}, false, false, false},
        {"none", false, {{reports, xx}}, {}, false, noRights, 1, false, false, false},
        {"none, case management",
         true,
         {{reports, xx}},
         {},
         false,
         noRights,
         1,
         false,
         false,
         false},
        {"cancelled", false, {{reports, fa}}, {}, true, {}, 0, false, false, false},
        {"case management without the right to run",
         true,
         {{reports, fa}},
         xx,
         false,
         QStringLiteral("USER: [TESTUSER] Has No Access Rights to Run CASE MANAGEMENT..."),
         1,
         false,
         false,
         false},
        {"case management",
         true,
         {{reports, fa}, {erase, fa}},
         fa,
         false,
         {},
         {},
         true,
         true,
         false},
        {"delete by menu, not by button",
         false,
         {{reports, fa}, {erase, fa}, {approve, la}},
         {},
         false,
         {},
         {},
         true,
         true,
         false},
    };
    for (const DesktopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Grants would otherwise add up from row to row, and "limited" would still have the full
        // rights of the row before it.
        site_.Execute(QStringLiteral("UserAccess"), QStringLiteral("DELETE FROM AccessV4"));
        for (const auto& [section, level] : c.grants)
            Grant(section, level);
        if (!c.runLevel.isEmpty())
            Grant(QStringLiteral("RUN"), c.runLevel, QStringLiteral("VOLKERY"));
        ConfigureApplicationIdentity(
            c.volkery ? QStringLiteral("volkery") : QStringLiteral("offense"), {});
        cancelLogin_ = c.cancel;
        // The message is announced before Show because the login runs inside it. A cancelled login
        // announces none, as it ends without a message.
        if (!c.refusal.isEmpty()) dialogs_.Expect(core::MsgDlgType::Error, c.refusal);
        // The previous row's window goes before the next login, so none of its state can be
        // mistaken for the new one's.
        window_.reset();
        TfrmOFF& window = Show();
        EXPECT_EQ(window.ExitStatus(), c.exitStatus);
        // exitStatus is an optional, so ! asks whether it is empty and not whether it is zero: the
        // cancelled row holds 0 and still expects no visible window.
        EXPECT_EQ(window.isVisible(), !c.exitStatus);
        EXPECT_EQ(window.TransEvents() != nullptr, !c.exitStatus);
        if (c.exitStatus) continue;
        EXPECT_EQ(window.actNew->isEnabled(), c.canAdd);
        EXPECT_EQ(window.actDelete->isEnabled(), c.deleteCommand);
        EXPECT_EQ(window.btnDelete->isEnabled(), c.deleteButton);
        EXPECT_EQ(window.StatusPanelAccess->text(),
                  QStringLiteral("Access : [") + c.grants.front().second + u']');
    }
}

// The window and the data module must share one object. With two sets, the module could write rows
// through events that the login never filled in.
TEST_F(MainWindowTest, TheDesktopLoginMakesOneSetOfAuditEventsThatTheModuleWritesThrough) {
    Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
    TfrmOFF& window = Show();
    TOffenseTransEvents* events = window.TransEvents();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(dtmOffense->TransEvents(), events);
    // The user's name and number are in place before any event is used, and no event is waiting to
    // be written.
    for (TtvTransEvent* event : events->All()) {
        EXPECT_EQ(event->tvEVENT, NoPendingTransEvent);
        EXPECT_EQ(event->sUSER_ID, TestSite::UserName);
        EXPECT_EQ(event->sUSER_KEY, TestSite::PerNo);
    }
    EXPECT_EQ(events->evTransOffNar.sEVENT_TABLE, QStringLiteral("OFF_NAR"));
    EXPECT_EQ(events->evTransOffVessel.sEVENT_TABLE, QStringLiteral("Off_Vessels"));
}

TEST_F(MainWindowTest, ADeletedNarrativeIsAuditedUnderTheLoggedInUser) {
    Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
    Report(QStringLiteral("SO26OFF000001"));
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, "
                                 "OffenseReportUniqueFKey, SORTORDER, TYPE, NARRATIVE) VALUES "
                                 "('N1', 'SO26OFF000001', 'KSO26OFF000001', 1, 'O', 'Arrived.')"));
    // The login comes before the report is opened and changed, because it gives the audit events
    // their user.
    Show();
    dtmOffense->SetParamsAndOpenOffense(QStringLiteral("KSO26OFF000001"));
    TTvMSQuery& narratives = dtmOffense->tblOFF_NAR;
    // Delete removes the current row, so the cursor has to stand on N1 first.
    ASSERT_TRUE(narratives.Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("N1")));
    narratives.Delete();
    const auto row = site_.Query(
        QStringLiteral("OFFENSE"),
        QStringLiteral("SELECT USER_ID, USER_KEY FROM Off_Log WHERE EVENT_TABLE = 'OFF_NAR'"));
    ASSERT_EQ(row->RowCount(), 1);
    // Trimmed so that blanks padding the column do not matter.
    EXPECT_EQ(row->Value(0, 0).toString().trimmed(), TestSite::UserName);
    EXPECT_EQ(row->Value(0, 1).toString().trimmed(), TestSite::PerNo);
}

TEST_F(MainWindowTest, AfterLoginTheModuleKnowsTheUserAndTheStatusBarShowsThem) {
    Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
    TfrmOFF& window = Show();
    EXPECT_EQ(dtmOffense->UserName(), TestSite::UserName);
    EXPECT_EQ(dtmOffense->UserPerNo(), TestSite::PerNo);
    EXPECT_EQ(dtmOffense->AccessLevel(), QStringLiteral("FA"));
    EXPECT_EQ(window.StatusPanelUser->text(), QStringLiteral("Username: [TESTUSER]"));
    // Only the fixed beginning is compared, as the number itself changes with the build.
    EXPECT_TRUE(window.StatusPanelVersion->text().startsWith(QStringLiteral("Version: [")));
    EXPECT_EQ(
        window.windowTitle(),
        QStringLiteral("TERVALARMS - OFFENSE REPORTS     [FILTER: OFF]     [SORT: OFFENSE #]"));
}
