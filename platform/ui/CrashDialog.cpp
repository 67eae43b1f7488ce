/*
 * Shows an error with its details and collects the user's choices about reporting it and going on.
 * The request fills the controls once, in the constructor; after that the controls themselves hold
 * the state, apart from the terminate flag, and Answer reads it back after the dialog has closed.
 * Continue, Terminate and the timer all end in accept, so the dialog's result code does not tell
 * them apart.
 */
#include "platform/ui/CrashDialog.h"

#include "platform/ui/Modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

CrashDialog::CrashDialog(const core::CrashDialogRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      lblMessage(new QLabel(request.text, this)),
      chkSend(new QCheckBox(tr("&Send this error report"), this)),
      chkScreenshot(new QCheckBox(tr("&Attach a screenshot"), this)),
      memReproduce(new QPlainTextEdit(this)),
      memDetails(new QPlainTextEdit(request.details, this)),
      btnDetails(new QPushButton(tr("&Details"), this)),
      btnContinue(new QPushButton(tr("&Continue"), this)),
      btnTerminate(new QPushButton(tr("&Terminate"), this)),
      tmrAutoClose(new QTimer(this)) {
    setObjectName(QStringLiteral("CrashDialog"));
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    chkSend->setObjectName(QStringLiteral("chkSend"));
    chkScreenshot->setObjectName(QStringLiteral("chkScreenshot"));
    memReproduce->setObjectName(QStringLiteral("memReproduce"));
    memDetails->setObjectName(QStringLiteral("memDetails"));
    btnDetails->setObjectName(QStringLiteral("btnDetails"));
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnTerminate->setObjectName(QStringLiteral("btnTerminate"));
    tmrAutoClose->setObjectName(QStringLiteral("tmrAutoClose"));

    setWindowTitle(request.caption.isEmpty() ? tr("Error") : request.caption);
    setMinimumWidth(480);
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // When sending is impossible the preset is ignored, so the box is both clear and disabled.
    chkSend->setChecked(request.canSend && request.sendPreset);
    chkSend->setEnabled(request.canSend);
    chkScreenshot->setChecked(request.canSend && request.screenshotPreset);
    // This reads the send box and so must come after its preset. The toggled connection below is
    // made later and would not have carried the initial state over.
    chkScreenshot->setEnabled(chkSend->isChecked());
    memReproduce->setPlaceholderText(tr("What were you doing when the error occurred?"));
    memReproduce->setMaximumHeight(memReproduce->fontMetrics().lineSpacing() * 5);
    memDetails->setReadOnly(true);
    // The fixed font is set before the minimum height, which is 15 lines of that font; the other
    // way round the height would be measured in the default font.
    memDetails->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memDetails->setMinimumHeight(memDetails->fontMetrics().lineSpacing() * 15);
    memDetails->setLineWrapMode(QPlainTextEdit::NoWrap);
    memDetails->setVisible(false);
    btnTerminate->setVisible(request.offerTerminate);
    // Enter in a button or check box continues the program rather than ending it.
    btnContinue->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDetails);
    buttons->addStretch();
    buttons->addWidget(btnTerminate);
    buttons->addWidget(btnContinue);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(chkSend);
    layout->addWidget(chkScreenshot);
    layout->addWidget(memReproduce);
    layout->addLayout(buttons);
    layout->addWidget(memDetails);

    connect(btnDetails, &QPushButton::clicked, this, &CrashDialog::btnDetailsClick);
    connect(btnContinue, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnTerminate, &QPushButton::clicked, this, &CrashDialog::btnTerminateClick);
    // Clearing the send box disables the screenshot box but leaves its tick, so ticking send again
    // brings the earlier choice back.
    connect(chkSend, &QCheckBox::toggled, chkScreenshot, &QCheckBox::setEnabled);
    // Once the user has a hand in it, the dialog waits for them.
    connect(chkSend, &QCheckBox::toggled, tmrAutoClose, &QTimer::stop);
    connect(chkScreenshot, &QCheckBox::toggled, tmrAutoClose, &QTimer::stop);
    connect(memReproduce, &QPlainTextEdit::textChanged, tmrAutoClose, &QTimer::stop);
    connect(tmrAutoClose, &QTimer::timeout, this, &CrashDialog::tmrAutoCloseTimer);
    tmrAutoClose->setSingleShot(true);
    // Seconds become milliseconds, 30 giving 30000; zero or less never starts the timer, and the
    // dialog stays until it is answered.
    if (request.autoCloseSeconds > 0) tmrAutoClose->start(request.autoCloseSeconds * 1000);
}

core::CrashDialogAnswer CrashDialog::Answer() const {
    // The screenshot box may still be ticked while disabled, so its answer counts only together
    // with the send box.
    return {chkSend->isEnabled() && chkSend->isChecked(),
            chkSend->isChecked() && chkScreenshot->isChecked(), terminate_,
            memReproduce->toPlainText()};
}

void CrashDialog::btnDetailsClick() {
    memDetails->setVisible(!memDetails->isVisible());
    // The window is resized to its new content, so it grows for the details and shrinks again when
    // they are hidden.
    adjustSize();
}

void CrashDialog::btnTerminateClick() {
    // The flag is the only trace of which button was pressed, so it is set before the dialog
    // closes.
    terminate_ = true;
    accept();
}

void CrashDialog::tmrAutoCloseTimer() {
    accept();
}

core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest& request) {
    CrashDialog dialog(request, QApplication::activeWindow());
    ShowModal(dialog);
    // The answer is read whatever the result code was: leaving with Escape also returns the boxes
    // as they stood.
    return dialog.Answer();
}

}  // namespace ui
