/*
 * Shows the login form and returns what was typed; checking the name and password is left to the
 * caller. ShowLoginDialog sets the caption, decides whether the change-password row appears, runs
 * the form and copies the edits out. The outcome travels in xbModalResult, which FormShow resets,
 * btnLoginClick sets and btnCancelClick clears. FormKeyDown sees keys ahead of the focused widget
 * and turns Enter and Escape into those same two clicks, so mouse and keyboard end alike.
 */
#include "foundation/fmLoginDialog.h"

#include "platform/ui/Modal.h"
#include "platform/ui/UpperCaseValidator.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPixmap Logo() {
    QPixmap logo(96, 64);
    logo.fill(Qt::black);
    QPainter painter(&logo);
    painter.setPen(QColor(47, 95, 187));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("RMS"));
    return logo;
}

QLineEdit* UpperCaseEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Applies to the password edit too, so whatever compares the password receives it in capitals.
    ui::UpperCaseValidator::Apply(*edit, true);
    return edit;
}

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter belongs to the edits, which the key preview hands on.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TfrmLoginDialog::TfrmLoginDialog(QWidget* owner) : TOrvStartupForm(owner) {
    setObjectName(QStringLiteral("frmLoginDialog"));
    setWindowTitle(QStringLiteral("Orv Login"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetKeyPreview(true);

    pnlLogin = new QFrame(this);
    pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
    pnlLogin->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlNameAndPassword = new QFrame(pnlLogin);
    pnlNameAndPassword->setObjectName(QStringLiteral("pnlNameAndPassword"));
    edtUserName = UpperCaseEdit("edtUserName", pnlNameAndPassword);
    edtPassword = UpperCaseEdit("edtPassword", pnlNameAndPassword);
    edtPassword->setEchoMode(QLineEdit::Password);
    auto* lblUserName = new QLabel(QStringLiteral("&User Name:"), pnlNameAndPassword);
    lblUserName->setBuddy(edtUserName);
    auto* lblPassword = new QLabel(QStringLiteral("&Password:"), pnlNameAndPassword);
    lblPassword->setBuddy(edtPassword);
    imgLogo = new QLabel(pnlNameAndPassword);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFrameStyle(QFrame::Box);
    imgLogo->setPixmap(Logo());

    pnlRequestChangePassword = new QFrame(pnlLogin);
    pnlRequestChangePassword->setObjectName(QStringLiteral("pnlRequestChangePassword"));
    ckRequestChangePassword =
        new QCheckBox(QStringLiteral("&Change password after login"), pnlRequestChangePassword);
    ckRequestChangePassword->setObjectName(QStringLiteral("ckRequestChangePassword"));

    pnlButtons = new QFrame(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    btnLogin = Button(QStringLiteral("&Login"), "btnLogin", pnlButtons);
    btnCancel = Button(QStringLiteral("Cancel"), "btnCancel", pnlButtons);

    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(lblUserName, edtUserName);
    fields->addRow(lblPassword, edtPassword);
    auto* nameAndPassword = new QHBoxLayout(pnlNameAndPassword);
    nameAndPassword->addLayout(fields);
    nameAndPassword->addWidget(imgLogo);
    auto* request = new QHBoxLayout(pnlRequestChangePassword);
    request->addWidget(ckRequestChangePassword);
    auto* login = new QVBoxLayout(pnlLogin);
    // The margins equal the frame width and the spacing is zero because SetAllowChangePassword
    // computes the panel's height from exactly these parts. Other margins or spacing here would
    // need the same change there.
    const int bevel = pnlLogin->frameWidth();
    login->setContentsMargins(bevel, bevel, bevel, bevel);
    login->setSpacing(0);
    login->addWidget(pnlNameAndPassword);
    login->addWidget(pnlRequestChangePassword);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnCancel);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(5, 5, 5, 5);
    // Ties the window to its layout's size hint, so the form shrinks or grows when the
    // change-password row is hidden or shown.
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addWidget(pnlLogin);
    form->addWidget(pnlButtons);

    connect(btnLogin, &QPushButton::clicked, this, &TfrmLoginDialog::btnLoginClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmLoginDialog::btnCancelClick);
    // Must come after the panels and layouts exist, since it asks them for size hints. It also
    // turns the field's initial true into false, so the row is hidden until a caller allows it.
    SetAllowChangePassword(false);
}

// Shows or hides the row and fixes the panel's height to match. With a name panel of 80, a frame
// of 1 and a row of 30, the height is 82 without the row and 112 with it.
void TfrmLoginDialog::SetAllowChangePassword(bool value) {
    FAllowChangePassword = value;
    pnlRequestChangePassword->setVisible(value);
    int height = pnlNameAndPassword->sizeHint().height() + 2 * pnlLogin->frameWidth();
    if (value) height += pnlRequestChangePassword->sizeHint().height();
    pnlLogin->setFixedHeight(height);
}

// Reads the check box whether or not its row is visible. It starts unchecked, so it reports false
// while the row has stayed hidden.
bool TfrmLoginDialog::RequestChangePassword() const {
    return ckRequestChangePassword->isChecked();
}

void TfrmLoginDialog::showEvent(QShowEvent* event) {
    TOrvStartupForm::showEvent(event);
    FormShow();
}

// Clears the result on each show, so closing the form by a route other than Login cannot return an
// earlier true.
void TfrmLoginDialog::FormShow() {
    xbModalResult = false;
    edtUserName->setFocus();
}

bool TfrmLoginDialog::FormKeyDown(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focused = focusWidget();
    // Enter after the name moves on to the next widget in the tab order, which is the password
    // edit, as it was created right after this one.
    if (enter && focused == edtUserName) {
        focusNextChild();
        return true;
    }
    if (enter && (focused == edtPassword || focused == ckRequestChangePassword)) {
        btnLoginClick();
        return true;
    }
    // Escape is handled here for the password edit. Elsewhere the key is reported as not handled
    // and takes its usual course.
    if (event->key() == Qt::Key_Escape && focused == edtPassword) {
        btnCancelClick();
        return true;
    }
    return false;
}

void TfrmLoginDialog::btnLoginClick() {
    // Set before accept, because ShowLoginDialog returns this flag and ignores the modal result.
    xbModalResult = true;
    accept();
}

void TfrmLoginDialog::btnCancelClick() {
    xbModalResult = false;
    reject();
}

bool ShowLoginDialog(const QString& ACaption, bool AAllowChangePassword, QString& AUserName,
                     QString& APassword, bool& ARequestChangePassword) {
    TfrmLoginDialog form;
    form.setWindowTitle(QStringLiteral("Orv Login: ") + ACaption);
    form.SetAllowChangePassword(AAllowChangePassword);
    ui::ShowModal(form);
    // The outputs are filled after a cancel as well, so the caller must test the returned bool
    // before using them.
    AUserName = form.edtUserName->text();
    APassword = form.edtPassword->text();
    ARequestChangePassword = form.RequestChangePassword();
    return form.xbModalResult;
}
