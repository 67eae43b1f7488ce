#pragma once

#include <QEvent>
#include <functional>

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
