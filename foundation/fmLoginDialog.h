#pragma once

#include "foundation/utThemeSupport.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a user name and a password, and offers to change the password
// after the login. Both edits turn what is typed into capitals.
class TfrmLoginDialog : public TOrvStartupForm {
    Q_OBJECT

public:
    explicit TfrmLoginDialog(QWidget* owner = nullptr);

    bool AllowChangePassword() const { return FAllowChangePassword; }
    void SetAllowChangePassword(bool value);
    bool RequestChangePassword() const;

    QFrame* pnlLogin;
    QFrame* pnlNameAndPassword;
    QFrame* pnlRequestChangePassword;
    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    QLabel* imgLogo;
    QCheckBox* ckRequestChangePassword;
    QFrame* pnlButtons;
    QPushButton* btnLogin;
    QPushButton* btnCancel;

    // True only when the user pressed Login.
    bool xbModalResult = false;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void FormShow();
    void btnLoginClick();
    void btnCancelClick();

    bool FAllowChangePassword = true;
};

// Shows the login dialog under "Orv Login: " + ACaption; the typed name,
// password and check-box state come back; true only after Login.
bool ShowLoginDialog(const QString& ACaption, bool AAllowChangePassword, QString& AUserName,
                     QString& APassword, bool& ARequestChangePassword);
