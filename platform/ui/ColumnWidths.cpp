/*
 * Turns a width in characters into pixels, taking the digit 0 as the measure and adding cell
 * margins and the grid line.
 */
#include "platform/ui/ColumnWidths.h"

#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace ui {

int CharacterColumnWidth(const QTableView& view, int characters, int titleWidth) {
    const int digit = view.fontMetrics().horizontalAdvance(u'0');
    const int cellMargins =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) +
        (view.showGrid() ? 1 : 0);
    // With 7-pixel digits and 9 pixels of margins, 10 characters need 79; a title of 90 makes it
    // 90.
    return std::max(characters * digit + cellMargins, titleWidth);
}

}  // namespace ui
