#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

namespace ui {

// A picture column of a grid: the picture where the value is an image index
// above zero, nothing elsewhere, and never the number.
class PictureDelegate : public QStyledItemDelegate {
public:
    PictureDelegate(QObject* owner, QIcon picture);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QIcon picture_;
};

}  // namespace ui
