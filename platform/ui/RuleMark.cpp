/*
 * Recolours a control to show a rule's outcome and gives it its own colours back later. The first
 * real mark creates a RuleMarkState as a child of the control, which saves the colours and watches
 * the focus. Later calls find that child again, so no separate table is needed and the state is
 * destroyed with the control.
 */
#include "platform/ui/RuleMark.h"

#include <QAbstractButton>
#include <QEvent>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// Kept as a child of the control: it follows the focus and holds the
// colours the control had before it was marked.
class RuleMarkState : public QObject {
public:
    // Must run before the control is recoloured: the colours read here are the ones that unmarking
    // restores.
    explicit RuleMarkState(QWidget* control) : QObject(control), control_(control) {
        const QPalette palette = control->palette();
        fill_ = qobject_cast<QAbstractButton*>(control) != nullptr;
        // An edit paints with Base and Text, a combo box without an edit
        // with Button and ButtonText.
        backRoles_ = fill_ ? QList{QPalette::Window} : QList{QPalette::Base, QPalette::Button};
        if (!fill_) foreRoles_ = {QPalette::Text, QPalette::ButtonText};
        for (QPalette::ColorRole role : backRoles_ + foreRoles_)
            own_.setColor(role, palette.color(role));
        ownAutoFill_ = control->autoFillBackground();
        control->installEventFilter(this);
    }

    RuleMark Mark() const { return mark_; }

    void SetMark(RuleMark mark) {
        mark_ = mark;
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event type gives the new focus state directly. Buttons are left out because their
        // mark does not depend on the focus.
        if (watched == control_ && !fill_ &&
            (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            Apply(event->type() == QEvent::FocusIn);
        // The event is only observed; returning false lets the control handle it.
        return false;
    }

private:
    void Apply() { Apply(control_->hasFocus()); }

    void Apply(bool focused) {
        QPalette palette = control_->palette();
        // A warning on an edit without focus gives a yellow Base and red Text; when focus arrives,
        // marked becomes false and the colours come from own_ again.
        const bool marked = mark_ != RuleMark::None && (fill_ || !focused);
        const QColor back = mark_ == RuleMark::Error ? Qt::red : Qt::yellow;
        const QColor fore = mark_ == RuleMark::Error ? Qt::yellow : Qt::red;
        // A check box keeps its caption's colour; only its fill shows the mark.
        for (QPalette::ColorRole role : backRoles_)
            palette.setColor(role, marked ? back : own_.color(role));
        for (QPalette::ColorRole role : foreRoles_)
            palette.setColor(role, marked ? fore : own_.color(role));
        control_->setPalette(palette);
        // The Window colour shows behind a button only while its background is filled, so the fill
        // goes on with the mark and then back to its saved setting.
        if (fill_) control_->setAutoFillBackground(marked || ownAutoFill_);
        control_->update();
    }

    QPointer<QWidget> control_;
    RuleMark mark_ = RuleMark::None;
    bool fill_ = false;
    bool ownAutoFill_ = false;
    QList<QPalette::ColorRole> backRoles_, foreRoles_;
    QPalette own_;
};

// RuleMarkState has no Q_OBJECT, so dynamic_cast, not qobject_cast, tells it from the other
// children.
RuleMarkState* StateOf(const QWidget* control) {
    for (QObject* child : control->children())
        if (auto* state = dynamic_cast<RuleMarkState*>(child)) return state;
    return nullptr;
}

}  // namespace

void SetRuleMark(QWidget* control, RuleMark mark, const QString& hint) {
    RuleMarkState* state = StateOf(control);
    if (!state) {
        // A control without a state still has its own colours, so clearing the tooltip is enough.
        if (mark == RuleMark::None) {
            control->setToolTip(QString());
            return;
        }
        state = new RuleMarkState(control);
    }
    // The state outlives a return to None, so a later mark reuses the colours saved the first
    // time.
    state->SetMark(mark);
    control->setToolTip(mark == RuleMark::None ? QString() : hint);
}

RuleMark RuleMarkOf(const QWidget* control) {
    const RuleMarkState* state = StateOf(control);
    return state ? state->Mark() : RuleMark::None;
}

}  // namespace ui
