#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QCheckBox>

namespace ui {

// A data-aware check box. A Boolean field is checked when true; any other
// field when its text equals ValueChecked (letter case ignored), and a
// click writes ValueChecked or ValueUnchecked. A click is refused while the
// dataset cannot go into edit.
class DBCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit DBCheckBox(const QString& caption = QString(), QWidget* parent = nullptr);

    ui::DataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(ui::DataSource* dataSource) { link_.SetDataSource(dataSource); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    db::Field* Field() const { return link_.Field(); }

    const QString& ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const QString& value);
    const QString& ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const QString& value);

protected:
    void nextCheckState() override;

private:
    FieldDataLink link_;
    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
};

}  // namespace ui
