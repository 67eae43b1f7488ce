#pragma once

#include <QEvent>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

// Enables or disables the control and, one by one, every control inside it.
void SetControlsEnabled(QWidget* control, bool enabled);

// Calls the handler with each event of that type before the control sees
// it; a handler that answers true takes the event from the control. The
// handler goes with the control.
void OnControlEvent(QWidget* control, QEvent::Type type, std::function<bool(QEvent*)> handler);

// A form's own action shortcuts win over its menu bar's Alt+letter menus
// ("&File" and an action on Alt+F): the key runs the action while it is
// enabled and visible, and opens the menu otherwise. Call after the actions
// exist.
void PreferActionShortcuts(QWidget* form);

// The button runs the action and shows its text as it changes. A key the
// action has is the action's alone: the button's mnemonic for the same key
// would send the presses to each of them in turn; a mnemonic of another key
// stays the button's.
void FollowAction(QAbstractButton* button, QAction* action);
