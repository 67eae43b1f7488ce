/*
 * Swaps a cell's number for an icon: the base class fills the style option, the number is read
 * back from its text, and the text is then cleared.
 */
#include "platform/ui/PictureDelegate.h"

namespace ui {

PictureDelegate::PictureDelegate(QObject* owner, QIcon picture)
    : QStyledItemDelegate(owner), pictures_{std::move(picture)}, single_(true) {}

PictureDelegate::PictureDelegate(QObject* owner, QList<QIcon> pictures)
    : QStyledItemDelegate(owner), pictures_(std::move(pictures)) {}

QIcon PictureDelegate::Picture(int index) const {
    if (index <= 0) return {};
    if (single_) return pictures_.value(0);
    // value() gives a null icon past the end. The index is not shifted, so 1 means the list's
    // second entry.
    return pictures_.value(index);
}

void PictureDelegate::initStyleOption(QStyleOptionViewItem* option,
                                      const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QIcon picture = Picture(option->text.toInt());
    if (!picture.isNull()) {
        option->icon = picture;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationAlignment = Qt::AlignCenter;
    }
    option->text.clear();
}

}  // namespace ui
