#include "platform/ui/FollowWhileShown.h"

#include <QEvent>
#include <QWidget>

namespace ui {

FollowWhileShown::FollowWhileShown(QWidget& control, std::function<void()> catchUp, Hiding hiding)
    : QObject(&control), catchUp_(std::move(catchUp)), hiding_(hiding) {
    control.installEventFilter(this);
}

QWidget& FollowWhileShown::Control() const {
    return *static_cast<QWidget*>(parent());
}

bool FollowWhileShown::FollowNow() {
    // A control held with its window, put behind another page meanwhile, has
    // no showing of its own when the window shows again.
    if (hidden_ && hiding_ == Hiding::Window && Control().window()->isVisible()) {
        hidden_ = false;
        CatchUp();
    }
    if (hidden_) behind_ = true;
    return !hidden_;
}

void FollowWhileShown::CatchUp() {
    if (!behind_) return;
    behind_ = false;
    if (catchUp_) catchUp_();
}

// A window minimised or covered hides nothing in Qt's sense (its hide and
// show events are the window system's own): it follows as a shown one does.
bool FollowWhileShown::eventFilter(QObject* watched, QEvent* event) {
    if (event->spontaneous()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Hide) {
        // A window hiding is no longer visible when its controls hear of it.
        if (hiding_ == Hiding::Any || !Control().window()->isVisible()) hidden_ = true;
    } else if (event->type() == QEvent::Show && hidden_) {
        hidden_ = false;
        CatchUp();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
