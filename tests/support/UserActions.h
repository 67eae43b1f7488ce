#pragma once

#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace test {

// What a user can do, and nothing more: a click on a button, a command from a
// menu, a tool button or a window's shortcut. Each fails the test, and does
// nothing, when the control is missing, hidden or disabled, so that a test
// never passes by clicking what no user could click.
void Click(QAbstractButton* button);
void Trigger(QAction* action);
// The control of that name below the form.
void Click(const QWidget& form, const QString& name);
void Trigger(const QWidget& form, const QString& name);

// Runs the event loop until the condition holds; false when it still does
// not after the milliseconds (a bound for a test that hangs, not a measure).
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 30000);

}  // namespace test
