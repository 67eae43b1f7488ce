#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QDeadlineTimer>
#include <QTest>

namespace test {

void Trigger(QAction* action) {
    if (!action) {
        ADD_FAILURE() << "No such action";
        return;
    }
    if (!action->isEnabled()) {
        ADD_FAILURE() << "Action " << action->objectName().toStdString() << " is disabled";
        return;
    }
    action->trigger();
}

void Click(QAbstractButton* button) {
    if (!button) {
        ADD_FAILURE() << "No such button";
        return;
    }
    // Visible in its window, which need not be on screen.
    const bool visible = button->isVisibleTo(button->window());
    if (!visible || !button->isEnabled()) {
        ADD_FAILURE() << "Button " << button->objectName().toStdString() << " is "
                      << (visible ? "disabled" : "hidden");
        return;
    }
    button->click();
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

}  // namespace test
