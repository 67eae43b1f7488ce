#pragma once

#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>

namespace ui {

// A picture column of a grid: never the number, only a picture where the
// value is an image index above zero.
class PictureDelegate : public QStyledItemDelegate {
public:
    // The one picture for every index above zero.
    PictureDelegate(QObject* owner, QIcon picture);
    // The picture of that index in the list; nothing for an index it lacks.
    PictureDelegate(QObject* owner, QList<QIcon> pictures);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QIcon Picture(int index) const;

    QList<QIcon> pictures_;
    bool single_ = false;
};

}  // namespace ui
