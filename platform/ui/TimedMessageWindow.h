#pragma once

#include <QWidget>

class QLabel;

namespace ui {

// A window that shows a message for some seconds: single border, no close box,
// always on top, 450 wide, a warning icon beside the text, as high as the
// wrapped text needs, centred.
class TimedMessageWindow : public QWidget {
    Q_OBJECT

public:
    TimedMessageWindow(const QString& caption, const QString& text);
    QLabel* Icon() const { return icon_; }
    QLabel* Label() const { return label_; }

    // Shows the window, makes sure it is on screen and painted, then blocks
    // the thread for the given seconds with nothing else running.
    void ShowFor(int seconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* icon_;
    QLabel* label_;
    bool painted_ = false;
};

}  // namespace ui
