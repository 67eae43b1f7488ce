#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QComboBox>

namespace ui {

// A data-aware pick list: each item shows a text and stores a value (the
// text itself unless given). Choosing an item writes its value into the
// field at once; a field value that is no item's shows no item.
class DBComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DBComboBox(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    db::Field* Field() const { return link_.Field(); }

    void AddItem(const QString& text, const QString& value = QString());
    // The stored value of the item shown; empty when none is.
    QString Value() const;
    // Shows the item of that value (letter case ignored); does not write the field.
    void SetValue(const QString& value);

private:
    FieldDataLink link_;
};

}  // namespace ui
