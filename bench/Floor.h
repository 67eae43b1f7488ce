#pragma once

#include <QString>
#include <memory>

class QAbstractItemView;
class QWidget;

namespace bench {

// What Qt alone costs for a form: from the form's widget tree (made and laid
// out), the same widget types, counts and nesting made of plain Qt classes,
// each the nearest Qt class of the form's widget, with its geometry, its
// visibility, its captions and what it shows (texts, check states, a view's
// cells, columns and current cell) copied as they stand, laid out by the same
// kinds of layouts as the form's, and no datasets, theme, links or hooks.
// Pages stay pages of their stacks and tabs of their tab bars.
std::unique_ptr<QWidget> BuildFloor(const QWidget& form);

// What BuildFloor makes of a form's view: the cells the view shows, each
// cell's roles as its model gives them, in a model of Qt's own that the plain
// view owns (the one of an earlier copy, filled anew), with the same columns,
// widths and current cell.
void CopyCells(const QAbstractItemView& from, QAbstractItemView& to);

// Shows the floor and lets its layouts run, as a form's showing does, then
// hides it again.
void ShowFloor(QWidget& floor);

// The tree as nested nearest Qt class names, "QDialog(QFrame(...),QLabel)",
// siblings sorted: the same for a form and its floor.
QString WidgetTree(const QWidget& widget);

}  // namespace bench
