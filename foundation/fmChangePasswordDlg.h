#pragma once

#include "foundation/utThemeSupport.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Sets a new password for a named user: after the login procedure reported
// it expired, or because the user asked for it.
class TfrmChangePasswordDlg : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmChangePasswordDlg(QWidget* owner = nullptr);

    QString UserName() const { return FUserName; }
    // Raises "User 'X' does not exist." for a name Users does not hold.
    void SetUserName(const QString& value);
    bool RequireOldPassword() const { return FRequireOldPassword; }
    void SetRequireOldPassword(bool value);
    QString PasswordMessage() const { return FPasswordMessage; }
    void SetPasswordMessage(const QString& value);

    QFrame* pnlMessage;
    QLabel* lblMessage;
    QFrame* pnlUserName;
    QLineEdit* edtUserName;
    QFrame* pnlOldPassword;
    QLineEdit* edtOldPassword;
    QFrame* pnlNewPassword;
    QLineEdit* edtNewPassword;
    QLineEdit* edtConfirmNewPassword;
    QFrame* pnlButtons;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void FormShow();
    void btnOKClick();
    // Clears the new password and its confirmation and focuses the first.
    void RetypeNewPassword();

    QString FUserName;
    bool FRequireOldPassword = true;
    QString FPasswordMessage;
};

// True when the dialog closed with OK. Makes a passing access data module
// when the program has none yet.
bool ShowChangePasswordDialog(const QString& AUserName, bool ARequireOldPassword,
                              const QString& AMessage);
