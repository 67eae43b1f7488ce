/*
 * Checks how forms answer modal calls, keys and clicks, and that the test helpers refuse clicks a
 * user could not make. The keyboard tests build a form, show it and wait until it is active, since
 * Qt matches window shortcuts against the active window; they then send keys to a line edit and
 * count the signals in local variables. Modal handlers and the override cursor belong to the whole
 * process, so a test that sets one must leave nothing behind.
 */
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Modal.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Q_OBJECT gives the class its own name in Qt's meta-object system, so a handler registered for
// "QDialog" can be found only by going up to the base class. It also makes the moc include further
// down necessary.
class DerivedDialog : public QDialog {
    Q_OBJECT
};
}  // namespace

TEST(Modal, HandlerForABaseClassTakesTheForm) {
    ui::SetModalHandler(QStringLiteral("QDialog"), [](QDialog& form) {
        form.setObjectName(QStringLiteral("handled"));
        return 42;
    });
    DerivedDialog form;
    // 42 is neither Accepted nor Rejected, so it can only come from the handler. The handler
    // merely returns it; ShowModal has to store it as the form's result.
    EXPECT_EQ(ui::ShowModal(form), 42);
    EXPECT_EQ(form.objectName(), QStringLiteral("handled"));
    EXPECT_EQ(form.result(), 42);
    // Left registered, the handler would also answer for dialogs in later tests.
    ui::ClearModalHandler(QStringLiteral("QDialog"));
}

TEST(Controls, SetControlsEnabledReachesEveryControlInside) {
    QWidget form;
    auto* group = new QGroupBox(&form);
    auto* edit = new QLineEdit(group);
    // Two levels below the group, it stands for controls that are not direct children.
    auto* inner = new QLineEdit(new QGroupBox(group));
    SetControlsEnabled(group, false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(
        inner->testAttribute(Qt::WA_Disabled));  // disabled itself, not only through its parent
    SetControlsEnabled(group, true);
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_FALSE(inner->testAttribute(Qt::WA_Disabled));
}

// "&File" and an action on Alt+F: the action runs while it can, the menu
// opens otherwise.
TEST(Controls, AFormsActionShortcutWinsOverItsMenuLetter) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* bar = new QMenuBar(&form);
    layout->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"));
    QMenu* status = bar->addMenu(QStringLiteral("&Status"));
    auto* finish = new QAction(QStringLiteral("&Finish"), &form);
    finish->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    status->addAction(finish);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(edit);
    // Called once the menus and the action's shortcut are in place. Without a preference, Alt+F
    // would match both the menu letter and the action, and Qt treats such a key as ambiguous.
    PreferActionShortcuts(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    int runs = 0;
    QObject::connect(finish, &QAction::triggered, [&runs] { ++runs; });

    QTest::keyClick(edit, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(file->isVisible());
    // The edit has the focus, so a key nobody took would have ended up there.
    EXPECT_TRUE(edit->text().isEmpty());

    // A disabled action gives up its key, and the same Alt+F now opens the File menu while the
    // count stays at 1.
    finish->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(file->isVisible());
    // An open menu is a popup that takes the keyboard input, so it is closed before the form goes
    // away.
    file->hide();
}

// A button that follows an action with a key of its own shows the action's
// text as it changes, and every press of the key runs the action once; the
// mnemonic of a button whose action has another key still clicks it.
TEST(Controls, AButtonFollowingAnActionLeavesItsKeyToTheAction) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* exit = new QAction(QStringLiteral("E&xit"), &form);
    // The same key as the mnemonic in the action's text. A button showing that text would claim
    // Alt+X as well and compete with the action.
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    // An action's shortcut works only once the action has been added to a widget.
    form.addAction(exit);
    auto* button = new QPushButton(&form);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(button);
    layout->addWidget(edit);
    FollowAction(button, exit);
    auto* persons = new QAction(QStringLiteral("Edit &Persons"), &form);
    // F3 differs from the mnemonic Alt+P, so here the button can keep its letter.
    persons->setShortcut(QKeySequence(Qt::Key_F3));
    form.addAction(persons);
    auto* personsButton = new QPushButton(&form);
    layout->addWidget(personsButton);
    FollowAction(personsButton, persons);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    int runs = 0;
    QObject::connect(exit, &QAction::triggered, [&runs] { ++runs; });
    // Qt derives a button's mnemonic anew whenever its text is set, so the key must stay with the
    // action after a change too. The double ampersand is a literal one; x is still the mnemonic.
    exit->setText(QStringLiteral("Save && e&xit"));
    EXPECT_EQ(button->text(), QStringLiteral("Save && e&xit"));
    // Counting after each press shows a lost or doubled run at once, where a total could hide one
    // behind the other.
    for (int press = 1; press <= 3; ++press) {
        QTest::keyClick(edit, Qt::Key_X, Qt::AltModifier);
        EXPECT_EQ(runs, press);
    }
    // The mouse still reaches the action through the button: three key presses and this click make
    // 4.
    test::Click(button);
    EXPECT_EQ(runs, 4);
    int personRuns = 0;
    QObject::connect(persons, &QAction::triggered, [&personRuns] { ++personRuns; });
    // Alt+P goes through the button and F3 straight to the action, one run each.
    QTest::keyClick(edit, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(personRuns, 2);
}

// A button's mnemonic acts while the key is handled, as a mouse click does,
// not after a pressed look on a timer; a disabled button takes none, and two
// buttons of one letter share it by the focus as before.
TEST(Controls, AButtonsMnemonicClicksItBeforeTheEventLoopRuns) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    auto* go = new QPushButton(QStringLiteral("&Go"), &form);
    auto* stop = new QPushButton(QStringLiteral("&Stop"), &form);
    auto* check = new QCheckBox(QStringLiteral("&Check"), &form);
    auto* first = new QPushButton(QStringLiteral("&Twin"), &form);
    auto* second = new QPushButton(QStringLiteral("&Twin too"), &form);
    for (QWidget* control : std::initializer_list<QWidget*>{edit, go, stop, check, first, second})
        layout->addWidget(control);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    QStringList clicked;
    // Push buttons and the check box share this base class, so a single list records every click
    // in order.
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
        QObject::connect(button, &QAbstractButton::clicked,
                         [&clicked, button] { clicked << button->text(); });
    stop->setEnabled(false);

    QTest::keyClick(edit, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("&Go")});
    // No events are processed between the key and this check. Qt's animated click would still show
    // the button pressed, waiting for a timer to release it.
    EXPECT_FALSE(go->isDown());
    // Alt+S belongs to the disabled button and adds nothing; Alt+C then adds the second entry and
    // ticks the box.
    QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(clicked, (QStringList{QStringLiteral("&Go"), QStringLiteral("&Check")}));
    EXPECT_TRUE(check->isChecked());

    QTest::keyClick(edit, Qt::Key_T, Qt::AltModifier);
    // Gives a delayed click the chance to arrive before the count is checked. The shared letter
    // may only move the focus, and either twin may receive it.
    QApplication::processEvents();
    EXPECT_EQ(clicked.size(), 2);
    EXPECT_TRUE(first->hasFocus() || second->hasFocus());
}

TEST(Hourglass, CursorComesBackAfterAnException) {
    // The check at the end means something only if no override cursor is left over from before.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        core::HourglassGuard hourglass;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Leaves the block by an exception, so only the guard's destructor can restore the cursor.
        throw Exception(QStringLiteral("failed"));
    } catch (const Exception&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

#include "WidgetsTest.moc"

// The tests' clicks fail loudly, and do nothing, where a user could not click.
TEST(UserActions, OnlyWhatAUserCouldClickIsClicked) {
    QWidget form;
    form.setObjectName(QStringLiteral("form"));
    auto* button = new QPushButton(QStringLiteral("OK"), &form);
    button->setObjectName(QStringLiteral("btnOK"));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto* bar = new QMenuBar(&form);
    QMenu* hiddenMenu = bar->addMenu(QStringLiteral("Utilities"));
    QAction* inHiddenMenu = hiddenMenu->addAction(QStringLiteral("Change"));
    // Hides the menu's title in the bar, while the action inside is itself still visible and
    // enabled. Trigger must therefore look at the menu that holds the action too.
    hiddenMenu->menuAction()->setVisible(false);
    QAction* inMenu = bar->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
    int triggers = 0;
    for (QAction* action : {inHiddenMenu, inMenu})
        QObject::connect(action, &QAction::triggered, [&] { ++triggers; });

    // The allowed click and trigger come first and set both counts to 1; the refused ones below
    // must leave them there.
    test::Click(form, QStringLiteral("btnOK"));
    test::Trigger(inMenu);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(triggers, 1);

    // The macro passes only if the statement reports exactly one non-fatal failure containing this
    // text, so the helper must name what it could not click.
    EXPECT_NONFATAL_FAILURE(test::Click(form, QStringLiteral("btnMissing")),
                            "no button btnMissing");
    EXPECT_NONFATAL_FAILURE(test::Click(nullptr), "missing");
    button->setEnabled(false);
    EXPECT_NONFATAL_FAILURE(test::Click(button), "btnOK is disabled");
    // Enabled again, so that being hidden is the only reason left for the next refusal.
    button->setEnabled(true);
    button->hide();
    EXPECT_NONFATAL_FAILURE(test::Click(button), "btnOK is hidden");
    EXPECT_NONFATAL_FAILURE(test::Trigger(inHiddenMenu), "\"Change\" is hidden");
    inMenu->setEnabled(false);
    EXPECT_NONFATAL_FAILURE(test::Trigger(inMenu), "\"Open\" is disabled");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(triggers, 1);
}
