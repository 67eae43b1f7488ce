#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace ui {

// Every modal form is shown through this routine. A handler installed for a
// form class (or a base class, by its Qt class name) takes the form instead of
// a nested event loop: it fills and closes the form and returns the result, so
// form flows are tested without timers.
int ShowModal(QDialog& form);

// The window in front that takes input now: Qt's active modal window, else the
// innermost form this routine shows (a form a test's handler takes is not
// shown on screen); nullptr when none.
QWidget* ActiveModalForm();

using ModalHandler = std::function<int(QDialog& form)>;
void SetModalHandler(const QString& className, ModalHandler handler);
void ClearModalHandler(const QString& className);

}  // namespace ui
