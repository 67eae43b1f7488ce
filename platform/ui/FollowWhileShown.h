#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace ui {

// Holds a control's following of its data back while the control is hidden
// after it has shown (its window closed, its page behind another): what
// changed meanwhile is caught up once, when the control shows again. A
// control that has not shown yet follows at once, as the form that makes it
// may read it before showing it. Without a catch-up, the control's own
// showing brings it up to date.
class FollowWhileShown : public QObject {
public:
    FollowWhileShown(QWidget& control, std::function<void()> catchUp);

    // True: follow the change now. False: it waits for the next showing.
    bool FollowNow();
    bool Held() const { return hidden_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> catchUp_;
    bool hidden_ = false;
    bool behind_ = false;  // a change came while hidden
};

}  // namespace ui
