#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QLabel>

namespace ui {

// A data-aware label: the display text of its field of the current row.
class DBText : public QLabel {
    Q_OBJECT

public:
    explicit DBText(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }

private:
    FieldDataLink link_;
};

}  // namespace ui
