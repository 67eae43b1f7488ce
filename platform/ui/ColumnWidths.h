#pragma once

class QTableView;

namespace ui {

// Table columns sized in characters of the view's font: a column that many
// characters wide shows them whole within the margins the style draws a
// cell's text in, and its title (titleWidth pixels) whole.
int CharacterColumnWidth(const QTableView& view, int characters, int titleWidth);

}  // namespace ui
