#pragma once

#include "foundation/utThemeSupport.h"

class QLineEdit;
class QPushButton;
namespace ui {
class DataSource;
class DBText;
}  // namespace ui

// Gives the report the main list stands on a new offense number: the report,
// its charges, narratives and persons, and every other row that carries the
// number as the report's own, in one transaction. Audit history and rows of
// other systems that only refer to the number keep it.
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
    // False, with the error shown, when anything failed; then nothing changed.
    bool RenumberReport(const QString& AOldNumber, const QString& ANewNumber);

    ui::DataSource* dtsOffenseMain;
};
