// The main window on the demo site, as the README leads a new user through it.
#include "foundation/faSavedSearches.h"
#include "offense/dmOffense.h"
#include "offense/faOFFSearch.h"
#include "tests/offense/MainWindowSite.h"
#include "tests/support/DemoSite.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>

namespace {

class DemoMainWindowTest : public test::MainWindowFixture<test::DemoSite> {
protected:
    // The login asks whether to show only the reports of the user's unit.
    TfrmOFF& LoggedIn() {
        // Queued before Show, since the question comes up while the window is being shown. The
        // answer No leaves the list open to the reports of other units.
        dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("[CID]?"),
                        core::ModalResult::No);
        return Show();
    }
};

}  // namespace

TEST_F(DemoMainWindowTest, TheSavedSearchListsTheReportsForwardedToCID) {
    TfrmOFF& window = LoggedIn();
    QListWidget* searches = window.fraSavedSearches->lvSavedSearches;
    // Stops here on any other count, because item(0) would be null for an empty list.
    ASSERT_EQ(searches->count(), 1);
    EXPECT_EQ(searches->item(0)->text(), QStringLiteral("Reports forwarded to CID"));
    // The open command takes no argument, so the row made current here tells it which search to
    // run.
    searches->setCurrentRow(0);
    window.fraSavedSearches->miSavedSearchOpenClick();

    const auto* pages = window.fraOFFSearch->findChild<QTabWidget*>(QStringLiteral("pcSearch"));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tsUnitOfficer"));
    QStringList units;
    TTvMSQuery& list = dtmOffense->tblOffenseMain;
    for (list.First(); !list.Eof(); list.Next())
        units << list.FieldByName(QStringLiteral("FORWARD")).AsString().trimmed();
    // Counted before the duplicates are removed, and compared with the database itself, so a
    // forwarded report missing from the list shows up.
    EXPECT_EQ(units.size(),
              site_
                  .Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(*) FROM Offense WHERE FORWARD = 'CID'"))
                  .toInt());
    // Leaves one entry if all the rows are forwarded to CID. An empty list would stay empty and
    // fail the comparison too.
    units.removeDuplicates();
    EXPECT_EQ(units, QStringList{QStringLiteral("CID")});
}

TEST_F(DemoMainWindowTest, TheCaseManagementVariationShowsItsReportsMenu) {
    ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
    TfrmOFF& window = Window();  // the menu is built with the window
    QStringList reports;
    // Collects the menu's actions in order, so the comparison below also fixes the sequence of the
    // two reports.
    for (const QAction* report : window.mnuReports->actions())
        reports << report->text();
    EXPECT_TRUE(window.mnuReports->menuAction()->isVisible());
    EXPECT_EQ(reports, QStringList({QStringLiteral("Offense Reports by Status"),
                                    QStringLiteral("Reports by Reporting Officer")}));
}
