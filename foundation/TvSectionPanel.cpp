/*
 * Lays out and paints a panel whose button bar, grid and legend are optional. Setters store their
 * value and then either repaint or go through UpdateLayout, which rebuilds the whole layout from
 * the current fields. A legend after the title is the exception: it stays outside the layout and
 * is positioned by hand, also on each resize. SetStyle overwrites a whole group of these settings
 * at once, so individual choices have to follow it. The parts are held by QPointer, which turns
 * null when a widget is destroyed, hence the null tests.
 */
#include "foundation/TvSectionPanel.h"

#include "foundation/TvSectionButtonBar.h"
#include "foundation/TvSectionLegend.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

TTvSectionPanel::TTvSectionPanel(QWidget* parent)
    : QWidget(parent),
      highlightColor_(QApplication::palette().color(QPalette::Highlight)),
      layout_(new QVBoxLayout(this)) {
    layout_->setSpacing(0);
    resize(400, 200);
    UpdateLayout();
    // The caption is already visible by default, so the paper style does not shift the size set
    // above.
    SetStyle(TTvSectionPanelStyle::splPaper);
}

int TTvSectionPanel::CaptionHeight() const {
    return QFontMetrics(font()).boundingRect(QStringLiteral("W")).height() +
           2 * captionBorderWidth_;
}

void TTvSectionPanel::SetCaption(const QString& value) {
    caption_ = value;
    // The legend after the title starts where the caption text ends, so it moves with the text.
    PlaceLegend();
    update();
}

void TTvSectionPanel::SetColor(const QColor& value) {
    color_ = value;
    update();
}

void TTvSectionPanel::SetBorderWidth(int value) {
    borderWidth_ = value;
    UpdateLayout();
}

void TTvSectionPanel::SetCtl3D(bool value) {
    ctl3D_ = value;
    update();
}

void TTvSectionPanel::SetButtonBarPosition(TTvButtonBarPosition value) {
    buttonBarPosition_ = value;
    PlaceButtonBar();
}

void TTvSectionPanel::SetCaptionVisible(bool value) {
    // The shift below is relative, so repeating it for an unchanged value would move the children
    // again.
    if (value == captionVisible_) return;
    captionVisible_ = value;
    // Controls outside the layout move by hand; the layout follows its margins.
    const int shift = value ? CaptionHeight() : -CaptionHeight();
    // With a caption band of 25, hiding it moves a child from y 60 to 35 and cuts the panel from
    // 200 to 175, which leaves the room below the band unchanged. The legend is left out because
    // UpdateLayout places it.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (layout_->indexOf(child) < 0 && child != legend_)
            child->move(child->x(), child->y() + shift);
    resize(width(), height() + shift);
    UpdateLayout();
}

void TTvSectionPanel::SetCaptionBorderWidth(int value) {
    captionBorderWidth_ = value;
    UpdateLayout();
}

void TTvSectionPanel::SetCaptionLineVisible(bool value) {
    captionLineVisible_ = value;
    update();
}

void TTvSectionPanel::SetLegendPosition(TTvLegendPosition value) {
    legendPosition_ = value;
    PlaceLegend();
}

void TTvSectionPanel::SetBorderLineVisible(bool value) {
    borderLineVisible_ = value;
    update();
}

void TTvSectionPanel::SetHighlightColor(const QColor& value) {
    highlightColor_ = value;
    update();
}

void TTvSectionPanel::SetHighlighted(bool value) {
    highlighted_ = value;
    update();
}

void TTvSectionPanel::SetButtonBar(TTvSectionButtonBar* value) {
    buttonBar_ = value;
    // Makes the panel the Qt parent, which deletes the bar with itself if it is still a child
    // then. setParent also hides a widget, so PlaceButtonBar has to come afterwards to show it.
    if (value) value->setParent(this);
    PlaceButtonBar();
}

void TTvSectionPanel::SetLegend(TTvSectionLegend* value) {
    legend_ = value;
    if (value) value->setParent(this);
    PlaceLegend();
}

void TTvSectionPanel::SetGrid(QAbstractScrollArea* value) {
    grid_ = value;
    if (value) value->setParent(this);
    UpdateLayout();
}

// splNone is only recorded and announced; the present look stays.
void TTvSectionPanel::SetStyle(TTvSectionPanelStyle value) {
    style_ = value;
    if (value == TTvSectionPanelStyle::splNone) {
        Q_EMIT StyleChange();
        return;
    }
    const bool paper = value == TTvSectionPanelStyle::splPaper;
    color_ = paper ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    borderWidth_ = paper ? 10 : 7;
    // The windows look draws the line only around a panel without parts. This is decided at the
    // time of the call, so parts attached later do not change it.
    borderLineVisible_ = paper || (!buttonBar_ && !legend_ && !grid_);
    ctl3D_ = !paper;
    buttonBarPosition_ = paper ? TTvButtonBarPosition::bbpBottom : TTvButtonBarPosition::bbpTop;
    const TBevelCut outer = paper ? TBevelCut::bvNone : TBevelCut::bvLowered;
    const TBevelCut inner = paper ? TBevelCut::bvNone : TBevelCut::bvRaised;
    if (buttonBar_) {
        buttonBar_->SetBevelOuter(outer);
        buttonBar_->SetBevelInner(inner);
    }
    if (grid_) {
        grid_->setFrameShape(paper ? QFrame::NoFrame : QFrame::StyledPanel);
        grid_->setFrameShadow(QFrame::Sunken);
    }
    legendPosition_ = paper ? TTvLegendPosition::lpAfterTitle : TTvLegendPosition::lpBottom;
    if (legend_) {
        legend_->SetBevelOuter(outer);
        legend_->SetBevelInner(inner);
    }
    // Goes through the setter, unlike the fields above, because children and height must shift
    // too. It returns early when nothing changes, so UpdateLayout is still called here; the signal
    // comes last, when the new look is complete.
    SetCaptionVisible(paper);
    UpdateLayout();
    Q_EMIT StyleChange();
}

void TTvSectionPanel::PlaceButtonBar() {
    if (buttonBar_) buttonBar_->setVisible(buttonBarVisible_);
    UpdateLayout();
}

void TTvSectionPanel::PlaceLegend() {
    if (legend_) legend_->setVisible(legendVisible_);
    UpdateLayout();
}

// The layout holds, from the top: a top button bar, the grid, a bottom legend
// and a bottom button bar. A legend after the title sits in the caption band.
void TTvSectionPanel::UpdateLayout() {
    // Deletes the layout items only; the widgets live on and are added again below.
    while (layout_->count() > 0)
        delete layout_->takeAt(0);
    // The caption band is kept free by the margin: a border of 10 and a band of 25 give a top of
    // 35.
    const int top = borderWidth_ + (captionVisible_ ? CaptionHeight() : 0);
    layout_->setContentsMargins(borderWidth_, top, borderWidth_, borderWidth_);
    const bool barOnTop = buttonBarPosition_ == TTvButtonBarPosition::bbpTop;
    if (buttonBar_ && barOnTop) layout_->addWidget(buttonBar_);
    if (grid_)
        layout_->addWidget(grid_, 1);
    else
        layout_->addStretch(1);
    if (legend_ && legendPosition_ == TTvLegendPosition::lpBottom) layout_->addWidget(legend_);
    if (buttonBar_ && !barOnTop) layout_->addWidget(buttonBar_);
    PlaceLegendAfterTitle();
    update();
}

void TTvSectionPanel::PlaceLegendAfterTitle() {
    if (!legend_ || legendPosition_ != TTvLegendPosition::lpAfterTitle) return;
    // With a border of 10, a caption 80 wide and a caption border of 5, the legend starts at 100;
    // in a panel 400 wide it gets 290. A caption too long for the panel leaves it a width of 0.
    const int left =
        borderWidth_ + QFontMetrics(font()).horizontalAdvance(caption_) + 2 * captionBorderWidth_;
    legend_->setGeometry(left, borderWidth_, std::max(width() - borderWidth_ - left, 0),
                         CaptionHeight());
}

void TTvSectionPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout does not know this legend, so its width has to follow the panel here.
    PlaceLegendAfterTitle();
}

void TTvSectionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    if (highlighted_) {
        QPen pen(highlightColor_, borderWidth_);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // A pen is centred on its line, so the rectangle moves in by half the width to fill just
        // the border. The further pixel is there because drawRect's outline reaches one beyond the
        // rectangle's size.
        const int half = borderWidth_ / 2;
        painter.drawRect(rect().adjusted(half, half, -half - 1, -half - 1));
    }
    const QRect inner = rect().adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    if (borderLineVisible_) {
        if (ctl3D_) {
            const QPalette& p = palette();
            const QRect frame = inner.adjusted(-2, -2, 1, 1);
            // Dark above and left, light below and right make the frame look sunken.
            painter.setPen(p.color(QPalette::Dark));
            painter.drawLine(frame.topLeft(), frame.topRight());
            painter.drawLine(frame.topLeft(), frame.bottomLeft());
            painter.setPen(p.color(QPalette::Light));
            painter.drawLine(frame.bottomLeft(), frame.bottomRight());
            painter.drawLine(frame.topRight(), frame.bottomRight());
        } else {
            painter.setPen(Qt::black);
            // Lies one pixel outside the inner area: with a border of 10 and a width of 400, at x
            // 9 and 390.
            painter.drawRect(inner.adjusted(-1, -1, 0, 0));
        }
    }
    if (captionVisible_) {
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(font());
        // drawText takes the baseline, so the ascent is added to the top of the text.
        painter.drawText(borderWidth_ + captionBorderWidth_,
                         borderWidth_ + captionBorderWidth_ + metrics.ascent(), caption_);
        if (captionLineVisible_) {
            painter.setPen(Qt::black);
            // The lower edge of the caption band, where the layout's contents begin.
            const int y = borderWidth_ + CaptionHeight();
            painter.drawLine(borderWidth_, y, width() - borderWidth_, y);
        }
    }
}
