#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QSpinBox>

namespace ui {

// A data-aware spin edit over a whole number (a numeric field or a text
// that holds one). A null field shows empty; one step below MinValue is the
// empty value and writes null, so no number below MinValue or above
// MaxValue is ever written. Each change writes at once; it is refused while
// the dataset cannot go into edit.
class DBSpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit DBSpinEdit(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    db::Field* Field() const { return link_.Field(); }

    int MinValue() const { return minimum() + 1; }
    int MaxValue() const { return maximum(); }
    void SetRange(int minValue, int maxValue);

private:
    void ShowField();
    void Write(int value);

    FieldDataLink link_;
    bool showing_ = false;  // the field's value is being shown, not typed
};

}  // namespace ui
