#pragma once

#include "foundation/utThemeSupport.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace ui {
class DBLookupCombo;
}

// One member of a case's investigative team: the employee, picked through
// the employee lookup, and the role. The row is the case data module's
// qryCaseTeamDetails.
class TfrmCaseTeamDetails : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmCaseTeamDetails(QWidget* owner = nullptr);

    // Opens the member of that key, or a new one for an empty key.
    void Initialize(const QString& ARecordID);
    // Made, initialized, shown and freed; true when it closed with OK.
    static bool Execute(QWidget* AOwner, const QString& ARecordID);

    QLineEdit* edMemberName;
    QToolButton* btnSelectMember;
    ui::DBLookupCombo* dlcRole;
    QLabel *lblCallNo, *lblAgency, *lblUnit;
    QPushButton *btnOK, *btnCancel;

    // The employee lookup, seeded with a typed key (or none).
    void SelectMember(QChar AKey);
    void btnOKClick();
    // Cancel, Esc and the close box drop the row's changes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMember(const QString& AName, const QString& ACallNo, const QString& AAgency,
                    const QString& AUnit);
};
