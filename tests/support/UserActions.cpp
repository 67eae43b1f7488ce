#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>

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

}  // namespace test
