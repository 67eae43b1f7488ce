/*
 * Asks for a new password twice, and for the old one if required, then has the access module check
 * and store it. The caller sets message, old-password rule and user name before showing the form;
 * showing it empties the password fields. A refused attempt leaves the dialog open for another
 * try, and it is accepted after a successful update. The methods reach the module through the
 * global dtmAccess, so ShowChangePasswordDialog makes sure there is one for as long as the form
 * exists.
 */
#include "foundation/fmChangePasswordDlg.h"

#include "foundation/dmAccess.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UpperCaseValidator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each group of controls sits in a frame, so that a whole group can be hidden in one call.
QFrame* Panel(const char* name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// The three password fields are made here, so the old, new and repeated entries follow the same
// input rule and can be compared as they stand.
QLineEdit* PasswordEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    ui::UpperCaseValidator::Apply(*edit, true);
    return edit;
}

void Warn(const QString& text) {
    core::MessageDlg(text, core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
}

}  // namespace

TfrmChangePasswordDlg::TfrmChangePasswordDlg(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmChangePasswordDlg"));
    setWindowTitle(QStringLiteral("Change Password"));
    SetKeyPreview(true);

    pnlMessage = Panel("pnlMessage", this);
    lblMessage = new QLabel(pnlMessage);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    pnlUserName = Panel("pnlUserName", this);
    edtUserName = new QLineEdit(pnlUserName);
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    edtUserName->setReadOnly(true);
    // Keeps the read-only name out of the tab order, so the focus moves among the fields to be
    // filled in.
    edtUserName->setFocusPolicy(Qt::NoFocus);
    edtUserName->setFrame(false);
    pnlOldPassword = Panel("pnlOldPassword", this);
    edtOldPassword = PasswordEdit("edtOldPassword", pnlOldPassword);
    pnlNewPassword = Panel("pnlNewPassword", this);
    edtNewPassword = PasswordEdit("edtNewPassword", pnlNewPassword);
    edtConfirmNewPassword = PasswordEdit("edtConfirmNewPassword", pnlNewPassword);
    pnlButtons = Panel("pnlButtons", this);
    btnOK = new QPushButton(QStringLiteral("OK"), pnlButtons);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), pnlButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // In a dialog Qt lets Enter press an auto-default button. Turning that off leaves Enter to
    // FormKeyDown, which moves through the fields first.
    for (QPushButton* button : {btnOK, btnCancel})
        button->setAutoDefault(false);

    auto* message = new QVBoxLayout(pnlMessage);
    message->setContentsMargins(8, 8, 8, 8);
    message->addWidget(lblMessage);
    auto* userName = new QFormLayout(pnlUserName);
    userName->addRow(QStringLiteral("User Name"), edtUserName);
    auto* oldPassword = new QFormLayout(pnlOldPassword);
    auto* lblOldPassword = new QLabel(QStringLiteral("&Old Password"), pnlOldPassword);
    lblOldPassword->setBuddy(edtOldPassword);
    oldPassword->addRow(lblOldPassword, edtOldPassword);
    auto* newPassword = new QFormLayout(pnlNewPassword);
    auto* lblNewPassword = new QLabel(QStringLiteral("&New Password"), pnlNewPassword);
    lblNewPassword->setBuddy(edtNewPassword);
    auto* lblConfirm = new QLabel(QStringLiteral("&Confirm New Password"), pnlNewPassword);
    lblConfirm->setBuddy(edtConfirmNewPassword);
    newPassword->addRow(lblNewPassword, edtNewPassword);
    newPassword->addRow(lblConfirm, edtConfirmNewPassword);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(8, 8, 8, 8);
    // The dialog takes the size its layout asks for, so it shrinks or grows when a panel is hidden
    // or shown.
    form->setSizeConstraint(QLayout::SetFixedSize);
    for (QFrame* panel : {pnlMessage, pnlUserName, pnlOldPassword, pnlNewPassword, pnlButtons})
        form->addWidget(panel);

    connect(btnOK, &QPushButton::clicked, this, &TfrmChangePasswordDlg::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Calling the setters brings the panels in line with the starting state: no message, old
    // password required.
    SetPasswordMessage(QString());
    SetRequireOldPassword(true);
}

// Throws for an unknown user before anything is changed. The name is kept and shown in upper case,
// so "clerk" becomes "CLERK", and the later password calls use that form.
void TfrmChangePasswordDlg::SetUserName(const QString& value) {
    if (!dtmAccess->CheckUserExists(value))
        throw Exception(QStringLiteral("User ") + QuotedStr(value.toUpper()) +
                        QStringLiteral(" does not exist."));
    FUserName = value.toUpper();
    edtUserName->setText(FUserName);
}

void TfrmChangePasswordDlg::SetRequireOldPassword(bool value) {
    FRequireOldPassword = value;
    pnlOldPassword->setVisible(value);
}

// An empty text hides the whole panel, so no blank strip is left at the top.
void TfrmChangePasswordDlg::SetPasswordMessage(const QString& value) {
    FPasswordMessage = value;
    lblMessage->setText(value);
    pnlMessage->setVisible(!value.isEmpty());
}

void TfrmChangePasswordDlg::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    FormShow();
}

// Also used after a wrong old password: it empties the three fields and puts the cursor in the
// first one the user has to fill in.
void TfrmChangePasswordDlg::FormShow() {
    edtOldPassword->clear();
    edtNewPassword->clear();
    edtConfirmNewPassword->clear();
    (FRequireOldPassword ? edtOldPassword : edtNewPassword)->setFocus();
}

// Enter goes from the old password to the new one, to its confirmation, and then presses OK. True
// means the key is used up; other keys, and Enter with the focus elsewhere, return false.
bool TfrmChangePasswordDlg::FormKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    QWidget* focused = focusWidget();
    if (focused == edtOldPassword) {
        edtNewPassword->setFocus();
    } else if (focused == edtNewPassword) {
        edtConfirmNewPassword->setFocus();
    } else if (focused == edtConfirmNewPassword) {
        btnOK->click();
    } else {
        return false;
    }
    return true;
}

// The old password is checked first, then that both new entries agree, and only then is the update
// tried. A failure at one step skips the rest and leaves the dialog open.
void TfrmChangePasswordDlg::btnOKClick() {
    if (FRequireOldPassword && !dtmAccess->CheckUserPassWord(FUserName, edtOldPassword->text())) {
        Warn(QStringLiteral("The old password is incorrect."));
        FormShow();
        return;
    }
    if (edtNewPassword->text() != edtConfirmNewPassword->text()) {
        Warn(
            QStringLiteral("The passwords you typed do not match. Type the same \r\npassword in "
                           "both text boxes."));
        RetypeNewPassword();
        return;
    }
    QString error;
    // On refusal the module puts its reason in error, which is shown to the user below.
    if (dtmAccess->UpdateUserPassword(FUserName, edtNewPassword->text(), error)) {
        accept();
        return;
    }
    Warn(error);
    RetypeNewPassword();
}

// Leaves the old password in place, as it has already been accepted if it was needed.
void TfrmChangePasswordDlg::RetypeNewPassword() {
    edtNewPassword->clear();
    edtConfirmNewPassword->clear();
    edtNewPassword->setFocus();
}

bool ShowChangePasswordDialog(const QString& AUserName, bool ARequireOldPassword,
                              const QString& AMessage) {
    // A passing module for a caller that runs before the start-up made one.
    std::unique_ptr<TdtmAccess> passing;
    if (!dtmAccess) {
        passing = std::make_unique<TdtmAccess>();
        dtmAccess = passing.get();
    }
    // Locals are destroyed in reverse order: first the form, then this guard, which resets the
    // global pointer, and last the module. The form can thus use the module to its end, and no
    // pointer to a deleted module remains, even if SetUserName throws. A module that existed
    // before is left alone.
    struct Forget {
        bool passing;
        ~Forget() {
            if (passing) dtmAccess = nullptr;
        }
    } forget{passing != nullptr};
    TfrmChangePasswordDlg form;
    form.SetPasswordMessage(AMessage);
    form.SetRequireOldPassword(ARequireOldPassword);
    // An unknown user raises the exception here, before the dialog appears.
    form.SetUserName(AUserName);
    // True means the password was updated; Cancel or closing the dialog gives false.
    return ui::ShowModal(form) == QDialog::Accepted;
}
