#include "platform/ui/PictureDelegate.h"

namespace ui {

PictureDelegate::PictureDelegate(QObject* owner, QIcon picture)
    : QStyledItemDelegate(owner), picture_(std::move(picture)) {}

void PictureDelegate::initStyleOption(QStyleOptionViewItem* option,
                                      const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.toInt() > 0) {
        option->icon = picture_;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationAlignment = Qt::AlignCenter;
    }
    option->text.clear();
}

}  // namespace ui
