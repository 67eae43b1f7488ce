#pragma once

class QWidget;

// Enables or disables the control and, one by one, every control inside it.
void SetControlsEnabled(QWidget* control, bool enabled);
