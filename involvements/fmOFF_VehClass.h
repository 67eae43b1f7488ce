#pragma once

#include "foundation/utThemeSupport.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

// Chooses a vehicle's owner type and involvement code. Kept for the run, so
// the previous choices stay selected.
class TfrmVehClass : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmVehClass(QWidget* owner = nullptr);

    // Owner letter and involvement code joined; empty after "E&xit".
    QString Execute(const QString& AMode);

    // The owner letters and involvement codes in the groups' order.
    static const char* const OwnerTypes[4];
    static const char* const InvolvementCodes[14];

    QGroupBox *rgOwnerType, *rgInvolvement;
    QButtonGroup *FOwnerTypes, *FInvolvements;
    QPushButton *btnContinue, *btnExit;
    QString xsVClass;

private:
    void btnContinueClick();
};

namespace fmOFF_VehClass {
// The code selection of the report editor's "&Add", made on first use.
QString SelectVehicleCodes(const QString& AMode);
// The kept instance, null before first use.
TfrmVehClass* Instance();
}  // namespace fmOFF_VehClass
