#pragma once

#include "foundation/utThemeSupport.h"

class QLabel;
class QLineEdit;

// Asks for an officer's call number: Enter takes it, Escape gives nothing.
class TfrmInputBoxCallNo : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmInputBoxCallNo(QWidget* owner = nullptr);

    QLabel* lblMessage;
    QLineEdit* edtCallNo;
    QString Result;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
};

// The call number typed, formatted as a call number; empty after Escape.
QString InputBoxCallNo(const QString& ACaption);
