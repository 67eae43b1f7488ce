// The main window as the user meets it on a screen: closed while the search
// bar has the focus, where Find leaves the cursor, how it fits the screen and
// what the grid shows.
#include "offense/dmOffense.h"
#include "offense/faOFFSearch.h"
#include "tests/offense/MainWindowSite.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>

namespace {

class MainWindowScreenTest : public test::MainWindowTest {
protected:
    MainWindowScreenTest() { Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA")); }

    // Logged in and active, as the user sees it.
    TfrmOFF& LoggedIn() {
        TfrmOFF& window = Show();
        QApplication::setActiveWindow(&window);
        return window;
    }
    QLineEdit* OffenseNumber() {
        return window_->fraOFFSearch->findChild<QLineEdit*>(QStringLiteral("edtOffenseNo"));
    }
};

}  // namespace

TEST_F(MainWindowScreenTest, ItIsDestroyedWhileShownWithTheFocusInTheSearchBar) {
    LoggedIn();
    OffenseNumber()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), OffenseNumber());
    window_.reset();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}
