#pragma once

#include <QString>
#include <QStringList>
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

// The buttons below the parent that a user can press by their Alt+letter
// alone (shown, enabled, no other button, action or menu of the window on the
// same key, no menu of their own, not checkable), each pressed so in place of
// its handlers:
// the names of those tried and, in that order, of those that acted before the
// key press returned.
struct LetterPresses {
    QStringList tried, acted;
};
LetterPresses PressEveryButtonLetter(QWidget& parent);

}  // namespace test
