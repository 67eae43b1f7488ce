#pragma once

#include <QImage>
#include <QWidget>

namespace ui {

// A picture in a control: at its own size or scaled to fit with its
// proportions kept, at the top left or centred, on the control's background.
class PictureView : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    // The picture as JPEG bytes at the capture dialogs' quality; empty
    // without a picture.
    QByteArray JPEG() const;
    bool Center() const { return center_; }
    void SetCenter(bool value);
    // Scaled up or down to fit, proportions kept.
    bool Proportional() const { return proportional_; }
    void SetProportional(bool value);
    // Where the picture is drawn in the control; empty without one.
    QRect PictureRect() const;

Q_SIGNALS:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool center_ = false;
    bool proportional_ = false;
};

}  // namespace ui
