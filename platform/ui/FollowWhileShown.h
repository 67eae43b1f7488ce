#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace ui {

// Holds a control's following of its data back while the control is hidden
// after it has shown: what changed meanwhile is caught up once, when the
// control shows again. A control that has not shown yet follows at once, as
// the form that makes it may read it before showing it. Without a catch-up,
// the control's own showing brings it up to date.
class FollowWhileShown : public QObject {
public:
    // What hiding holds the control back: any (its window closed, its page
    // behind another), or only its window's.
    enum class Hiding { Any, Window };

    FollowWhileShown(QWidget& control, std::function<void()> catchUp, Hiding hiding = Hiding::Any);

    // True: follow the change now. False: it waits for the next showing.
    bool FollowNow();
    bool Held() const { return hidden_; }
    // Runs the catch-up now when a change waits, hidden or not: for a reader
    // of what the control shows.
    void CatchUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Control() const;

    std::function<void()> catchUp_;
    Hiding hiding_;
    bool hidden_ = false;
    bool behind_ = false;  // a change came while hidden
};

}  // namespace ui
