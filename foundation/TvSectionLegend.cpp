/*
 * Builds a row of legend entries that grows on the left of a closing stretch, which is created
 * with the first entry and keeps them together.
 */
#include "foundation/TvSectionLegend.h"

#include <QHBoxLayout>
#include <QLabel>

void TTvSectionLegend::AddItem(const QColor& AColor, const QString& AText) {
    if (!row_) {
        row_ = new QHBoxLayout(this);
        row_->setContentsMargins(4, 0, 4, 0);
        row_->setSpacing(4);
        row_->addStretch(1);
    }
    // Text, square and gap are all inserted at this same index, each pushing the previous one
    // right, so they are added in reverse. For a second entry after square and text, the index is
    // 2 and the row ends as gap, square, text, stretch.
    const int at = row_->count() - 1;  // before the closing stretch
    auto* text = new QLabel(AText, this);
    text->setObjectName(QStringLiteral("legendText%1").arg(count_));
    row_->insertWidget(at, text);
    if (AColor.isValid()) {
        auto* square = new QFrame(this);
        square->setObjectName(QStringLiteral("legendColour%1").arg(count_));
        const int side = fontMetrics().height() * 2 / 3;
        square->setFixedSize(side, side);
        square->setFrameStyle(QFrame::Box | QFrame::Plain);
        square->setAutoFillBackground(true);
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, AColor);
        palette.setColor(QPalette::WindowText, Qt::black);
        square->setPalette(palette);
        row_->insertWidget(at, square);
    }
    if (count_ > 0) row_->insertSpacing(at, fontMetrics().horizontalAdvance(u'W'));
    ++count_;
}
