#pragma once

#include "foundation/utThemeSupport.h"

class QCheckBox;
class QLabel;
class QPushButton;
namespace ui {
class DBLookupCombo;
}

// Asks for one of the agency's units. Enter and OK choose the unit shown,
// Escape closes; either way the unit shown is the answer.
class TfrmInputBoxEmpUnit : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmInputBoxEmpUnit(QWidget* owner = nullptr);

    QLabel* lblMessage;
    ui::DBLookupCombo* wdlcUnit;
    QCheckBox* ckGlobalSearch;
    QPushButton* btnOK;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
};

// The unit chosen, however the box was closed; AEscaped tells whether it was
// left with Escape. The box shows ACurrent, the unit in use, at first.
QString InputBoxEmpUnit(const QString& ACaption, const QString& AMessage, bool& AEscaped,
                        const QString& ACurrent = {});
// With AShowGlobalSearch the box offers "Perform Global Search", ticked at
// first; AGlobalSearch is its state when the box closed.
QString InputBoxEmpUnitEx(const QString& ACaption, const QString& AMessage, bool AShowGlobalSearch,
                          bool& AGlobalSearch, bool& AEscaped, const QString& ACurrent = {});
