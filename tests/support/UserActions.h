#pragma once

#include <functional>

class QAbstractButton;
class QAction;

namespace test {

// What a user can do, and only that: the test fails (and nothing happens)
// when the action is missing or disabled, or the button missing, hidden in
// its window or disabled, where a plain trigger or click would pass silently.
void Trigger(QAction* action);
void Click(QAbstractButton* button);

// Runs the event loop until the condition holds; false when it still does
// not after the milliseconds (a bound for a test that hangs, not a measure).
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 30000);

}  // namespace test
