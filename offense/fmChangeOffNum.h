#pragma once

#include "foundation/utThemeSupport.h"

class QLineEdit;
class QPushButton;
namespace ui {
class DataSource;
class DBText;
}  // namespace ui

// Gives the report the main list stands on a new offense number
// (TdtmOffense::RenumberReport) and puts the list on it.
class TfrmChangeOffNum : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmChangeOffNum(QWidget* owner = nullptr);

    ui::DBText* dbtCurrentNumber;
    QLineEdit* edtNewNumber;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ui::DataSource* dtsOffenseMain;
};
