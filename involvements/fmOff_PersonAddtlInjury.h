#pragma once

#include "foundation/utThemeSupport.h"

#include <array>

class QPushButton;
namespace ui {
class DBLookupCombo;
}

// The person's second to fifth injuries, on the person row; they change
// only while that row is being edited.
class TfrmOff_PersonAddtlInjury : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOff_PersonAddtlInjury(QWidget* owner = nullptr);

    std::array<ui::DBLookupCombo*, 4> dlcbInjuryTypes{};
    QPushButton* btnOK;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};
