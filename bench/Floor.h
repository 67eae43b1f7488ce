#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace bench {

// What Qt alone costs for a form: from the form's widget tree (made and laid
// out), the same widget types, counts and nesting made of plain Qt classes,
// each the nearest Qt class of the form's widget, with its geometry, its
// visibility, its captions and what it shows (texts, check states, a view's
// cells, columns and current cell) copied as they stand, and no datasets,
// theme, links or hooks. Pages stay pages of their stacks and tabs of their
// tab bars.
std::unique_ptr<QWidget> BuildFloor(const QWidget& form);

// Shows the floor and lets its layouts run, as a form's showing does, then
// hides it again.
void ShowFloor(QWidget& floor);

// The tree as nested nearest Qt class names, "QDialog(QFrame(...),QLabel)",
// siblings sorted: the same for a form and its floor.
QString WidgetTree(const QWidget& widget);

}  // namespace bench
