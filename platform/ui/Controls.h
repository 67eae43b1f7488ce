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
