#pragma once

#include "foundation/utThemeSupport.h"

class QLabel;
class QPushButton;
namespace ui {
class DBGrid;
}

// Picks one more person of the offense report for an evidence submission
// ("Evidence Import Person Selection"), over the offense data module's open
// qryOffenseSubjects; the chosen person is its current row.
class TfrmPersonSelect : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmPersonSelect(QWidget* owner = nullptr);
    ~TfrmPersonSelect() override;

    // Shows the picker; true when a person was chosen.
    static bool Execute(QWidget* AOwner);

    ui::DBGrid* grdPersons;
    QLabel* lblOffenseNo;
    QPushButton *btnOK, *btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
};
