#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace ui {

// A data-aware radio group: each item stores a text (letter case ignored
// when read). A null field or a text that is no item's shows no item
// chosen. Choosing an item writes its text at once; the choice is refused
// while the dataset cannot go into edit.
class DBRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit DBRadioGroup(const QString& caption = QString(), QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    db::Field* Field() const { return link_.Field(); }

    // Items are laid out in Columns columns, in the order added.
    QRadioButton* AddItem(const QString& caption, const QString& value);
    int Columns() const { return columns_; }
    void SetColumns(int value) { columns_ = value; }

    // The chosen item's index; -1 when none is.
    int ItemIndex() const;
    QRadioButton* Item(int index) const { return items_.value(index); }
    int ItemCount() const { return static_cast<int>(items_.size()); }

private:
    void ShowField();
    void Choose(int index);

    FieldDataLink link_;
    QButtonGroup* buttons_;
    QList<QRadioButton*> items_;
    QStringList values_;
    int columns_ = 1;
};

}  // namespace ui
