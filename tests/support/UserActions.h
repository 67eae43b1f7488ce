#pragma once

class QAbstractButton;
class QAction;

namespace test {

// What a user can do, and only that: the test fails (and nothing happens)
// when the action is missing or disabled, or the button missing, hidden in
// its window or disabled, where a plain trigger or click would pass silently.
void Trigger(QAction* action);
void Click(QAbstractButton* button);

}  // namespace test
