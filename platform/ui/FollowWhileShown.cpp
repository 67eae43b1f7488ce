#include "platform/ui/FollowWhileShown.h"

#include <QEvent>
#include <QWidget>

namespace ui {

FollowWhileShown::FollowWhileShown(QWidget& control, std::function<void()> catchUp)
    : QObject(&control), catchUp_(std::move(catchUp)) {
    control.installEventFilter(this);
}

bool FollowWhileShown::FollowNow() {
    if (hidden_) behind_ = true;
    return !hidden_;
}

// A window minimised or covered hides nothing in Qt's sense (its hide and
// show events are the window system's own): it follows as a shown one does.
bool FollowWhileShown::eventFilter(QObject* watched, QEvent* event) {
    if (event->spontaneous()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Hide) {
        hidden_ = true;
    } else if (event->type() == QEvent::Show && hidden_) {
        hidden_ = false;
        if (behind_) {
            behind_ = false;
            if (catchUp_) catchUp_();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
