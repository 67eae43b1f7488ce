#pragma once

#include "platform/ui/FieldDataLink.h"

#include <QSpinBox>

// A number of days of a case field, 0 to 365, with the two roads a user
// moves it by: typed (TypedChange, only while the focus is in it) and the
// arrows (BeforeStep, the value stepped, then AfterStep). The field is
// written by the handlers, never by the box itself.
class TCaseDaysSpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit TCaseDaysSpinEdit(QWidget* parent = nullptr);

    void SetDataSource(ui::DataSource* ADataSource) { link_.SetDataSource(ADataSource); }
    void SetDataField(const QString& AName) { link_.SetDataField(AName); }
    db::Field* Field() const { return link_.Field(); }

    void stepBy(int steps) override;

Q_SIGNALS:
    void TypedChange();
    void BeforeStep();
    void AfterStep(int steps);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowField();

    ui::FieldDataLink link_;
    bool attached_ = false;  // the change handler runs while the focus is here
    bool stepping_ = false;
    bool showing_ = false;
};
