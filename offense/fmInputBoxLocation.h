#pragma once

#include "foundation/utThemeSupport.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a street address: number, direction and street. Enter moves on,
// Escape cancels, OK takes it.
class TfrmInputBoxLocation : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmInputBoxLocation(QWidget* owner = nullptr);

    QLabel* lblMessage;
    QLineEdit* edtNumber;
    QLineEdit* edtDir;
    QLineEdit* edtStreet;
    QCheckBox* ckGlobalSearch;
    QPushButton* btnOk;

    void edtNumberExit();

protected:
    bool FormKeyDown(QKeyEvent* event) override;
};

// The number right-aligned in 8, the direction in 2 and the street in 30
// left-aligned (each trimmed, then padded or cut), the check box's state;
// false when cancelled.
bool InputBoxLocation(const QString& ACaption, const QString& AMessage, bool AShowGlobalSearch,
                      QString& AStreetNumber, QString& AStreetDirection, QString& AStreetName,
                      bool& AGlobalSearch);
