/*
 * Turns the two bevel settings into one QFrame style, worked out again after each change; the
 * button bar adds only its fixed height.
 */
#include "foundation/TvSectionButtonBar.h"

TTvSectionBar::TTvSectionBar(QWidget* parent) : QFrame(parent) {
    UpdateFrame();
}

void TTvSectionBar::SetBevelOuter(TBevelCut value) {
    bevelOuter_ = value;
    UpdateFrame();
}

void TTvSectionBar::SetBevelInner(TBevelCut value) {
    bevelInner_ = value;
    UpdateFrame();
}

QString TTvSectionBar::About() const {
    return QStringLiteral("Tervala section controls 1.2");
}

void TTvSectionBar::UpdateFrame() {
    if (bevelOuter_ == TBevelCut::bvNone && bevelInner_ == TBevelCut::bvNone) {
        setFrameStyle(QFrame::NoFrame);
        return;
    }
    // The outer bevel decides the direction and the inner one counts only without it: outer
    // lowered with inner raised gives a sunken panel, two pixels wide.
    const bool sunken =
        (bevelOuter_ == TBevelCut::bvNone ? bevelInner_ : bevelOuter_) == TBevelCut::bvLowered;
    setFrameStyle(QFrame::Panel | (sunken ? QFrame::Sunken : QFrame::Raised));
    setLineWidth(bevelOuter_ != TBevelCut::bvNone && bevelInner_ != TBevelCut::bvNone ? 2 : 1);
}

TTvSectionButtonBar::TTvSectionButtonBar(QWidget* parent) : TTvSectionBar(parent) {
    setFixedHeight(BarHeight);
}
