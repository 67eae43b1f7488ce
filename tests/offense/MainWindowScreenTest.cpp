// The main window as the user meets it on a screen: closed while the search
// bar has the focus, where Find leaves the cursor, how it fits the screen and
// what the grid shows.
#include "offense/dmOffense.h"
#include "offense/faOFFSearch.h"
#include "platform/ui/DBGrid.h"
#include "tests/offense/MainWindowSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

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
    static QString FocusName() {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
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

TEST_F(MainWindowScreenTest, FindAndClearPutTheCursorInTheFirstCriterion) {
    TfrmOFF& window = LoggedIn();
    const struct {
        const char* command;
        std::function<void()> give;
    } commands[] = {
        {"F3", [&] { QTest::keyClick(window.DBGridOFFENSE, Qt::Key_F3); }},
        {"Alt+F", [&] { QTest::keyClick(window.DBGridOFFENSE, Qt::Key_F, Qt::AltModifier); }},
        {"the Find button", [&] { test::Click(window.btnFind); }},
        {"Clear (F10)", [&] { QTest::keyClick(window.DBGridOFFENSE, Qt::Key_F10); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        window.DBGridOFFENSE->setFocus();
        c.give();
        EXPECT_EQ(FocusName(), QStringLiteral("edtOffenseNo"));
    }
}

TEST_F(MainWindowScreenTest, AnotherPageOfTheSearchPutsTheCursorInItsFirstCriterion) {
    TfrmOFF& window = LoggedIn();
    auto* pages = window.fraOFFSearch->findChild<QTabWidget*>(QStringLiteral("pcSearch"));
    QWidget* dates = window.fraOFFSearch->findChild<QWidget*>(QStringLiteral("tsDate"));
    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(pages->indexOf(dates)).center());
    ASSERT_EQ(pages->currentWidget(), dates);
    EXPECT_EQ(FocusName(), QStringLiteral("FromDatePicker"));
    EXPECT_TRUE(window.fraOFFSearch->findChild<QWidget*>(QStringLiteral("DateReportedControl"))
                    ->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(MainWindowScreenTest, ItFitsAScreenOf1366By768WithEveryButtonWhole) {
    TfrmOFF& window = LoggedIn();
    // Maximized, it would take the test screen's area: it takes a laptop's instead.
    const QRect available(0, 0, 1366, 768);
    window.setWindowState(Qt::WindowNoState);
    window.FitToScreen(available);
    QApplication::processEvents();
    EXPECT_EQ(available.intersected(window.frameGeometry()), window.frameGeometry());
    // The part of a control that its window shows: every ancestor clips it.
    const auto shown = [&window](const QWidget& control) {
        QRect part(control.mapTo(&window, QPoint(0, 0)), control.size());
        for (const QWidget* w = control.parentWidget(); w; w = w->parentWidget())
            part &= QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
        return part;
    };
    int buttons = 0;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty()) continue;
        SCOPED_TRACE(button->text().toStdString());
        ++buttons;
        EXPECT_EQ(shown(*button), QRect(button->mapTo(&window, QPoint(0, 0)), button->size()));
        EXPECT_GE(button->width(), button->sizeHint().width());
    }
    EXPECT_GE(buttons, 8);  // the bottom bar's and the search's at least
    const QWidget* status = window.findChild<QWidget*>(QStringLiteral("StatusBar"));
    EXPECT_EQ(shown(*status).height(), status->height());
}
