/*
 * Stands in for a user's mouse and keyboard by refusing to act on a control the user could not
 * reach. The calls that take a name look the control up below the form and pass it to the calls
 * that take a pointer, which check that it can be seen and is enabled, then either act or record a
 * test failure. An action has no place of its own, so its reach is worked out from the widgets
 * that carry it. The letter check sends real key presses to the window instead and only records
 * which buttons answered.
 */
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace test {

namespace {

// Declared ahead because the two functions call each other: a submenu is reachable only if the
// action that opens it is, and so on up to a menu without an opener or a widget that is no menu.
bool Reachable(const QAction& action);

// A widget that carries the action: a menu the user can open (a context menu
// has no opener and is popped up by its form), a window through the action's
// shortcut, or a control that its window shows.
bool Reaches(const QWidget& holder, const QAction& action) {
    if (const auto* menu = qobject_cast<const QMenu*>(&holder)) {
        const QAction& opener = *menu->menuAction();
        return opener.associatedObjects().isEmpty() ||
               (opener.isVisible() && opener.isEnabled() && Reachable(opener));
    }
    // A window does not display the actions added to it, so only a shortcut makes one usable
    // there.
    if (holder.isWindow()) return !action.shortcuts().isEmpty();
    // Visibility is measured against the window, so a control counts as shown even while the
    // window itself has not been.
    return holder.isEnabled() && holder.isVisibleTo(holder.window());
}

bool Reachable(const QAction& action) {
    // One usable holder is enough. An action that no widget carries is unreachable, even if it is
    // visible and enabled.
    for (const QObject* holder : action.associatedObjects())
        if (const auto* widget = qobject_cast<const QWidget*>(holder);
            widget && Reaches(*widget, action))
            return true;
    return false;
}

QString Name(const QObject& control, const QString& text) {
    return control.objectName().isEmpty() ? u'"' + text + u'"' : control.objectName();
}

}  // namespace

void Click(QAbstractButton* button) {
    if (!button) {
        ADD_FAILURE() << "the button to click is missing";
        return;
    }
    const std::string name = Name(*button, button->text()).toStdString();
    // Hidden is tested before disabled, so a button that is both is reported as hidden.
    if (!button->isVisibleTo(button->window()))
        ADD_FAILURE() << "the button " << name << " is hidden";
    else if (!button->isEnabled())
        ADD_FAILURE() << "the button " << name << " is disabled";
    else
        button->click();
}

void Trigger(QAction* action) {
    if (!action) {
        ADD_FAILURE() << "the command to trigger is missing";
        return;
    }
    const std::string name = Name(*action, action->text()).toStdString();
    if (!action->isVisible() || !Reachable(*action))
        ADD_FAILURE() << "the command " << name << " is hidden";
    else if (!action->isEnabled())
        ADD_FAILURE() << "the command " << name << " is disabled";
    else
        action->trigger();
}

void Click(const QWidget& form, const QString& name) {
    auto* button = form.findChild<QAbstractButton*>(name);
    if (!button) {
        ADD_FAILURE() << "no button " << name.toStdString() << " in "
                      << form.objectName().toStdString();
        return;
    }
    Click(button);
}

void Trigger(const QWidget& form, const QString& name) {
    auto* action = form.findChild<QAction*>(name);
    if (!action) {
        ADD_FAILURE() << "no command " << name.toStdString() << " in "
                      << form.objectName().toStdString();
        return;
    }
    Trigger(action);
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // wait of 0 milliseconds.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

namespace {

// Whether another live button, an action or a menu of the window answers the
// key: Qt then moves the focus instead of clicking.
bool KeyShared(const QWidget& window, const QAbstractButton* button, const QKeySequence& key) {
    for (const QAbstractButton* other : window.findChildren<QAbstractButton*>())
        if (other != button && other->isVisible() && other->isEnabled() &&
            QKeySequence::mnemonic(other->text()) == key)
            return true;
    // Only enabled actions count here, while a menu bar title below counts by its letter alone.
    for (const QAction* action : window.findChildren<QAction*>())
        if (action->isEnabled() && action->shortcuts().contains(key)) return true;
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (const QAction* menu : bar->actions())
            if (QKeySequence::mnemonic(menu->text()) == key) return true;
    return false;
}

}  // namespace

LetterPresses PressEveryButtonLetter(QWidget& parent) {
    LetterPresses presses;
    QWidget& window = *parent.window();
    for (QAbstractButton* button : parent.findChildren<QAbstractButton*>()) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        const auto* tool = qobject_cast<QToolButton*>(button);
        // A button's own menu would wait for a choice; a check box's click
        // changes the record.
        if (key.isEmpty() || !button->isVisible() || !button->isEnabled() ||
            button->isCheckable() || (tool && tool->menu()) || KeyShared(window, button, key))
            continue;
        // This drops the handlers of every receiver and they are not put back, so the form's
        // buttons no longer work after the check.
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        const QMetaObject::Connection acted =
            QObject::connect(button, &QAbstractButton::clicked,
                             [&presses, button] { presses.acted << button->objectName(); });
        presses.tried << button->objectName();
        QTest::keySequence(&window, key);
        // The handler refers to the local result, so it must be gone before the function returns.
        // A click delivered later than the key press is therefore not counted.
        QObject::disconnect(acted);
    }
    return presses;
}

}  // namespace test
