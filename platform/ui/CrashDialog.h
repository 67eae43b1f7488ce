#pragma once

#include "platform/core/DialogService.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace ui {

// The crash reporter's question after an error: send the report, attach a
// screenshot, what the user was doing, and from the second error on whether to
// end the program. It stays on top and, left alone, closes itself with the
// preset choices.
class CrashDialog : public QDialog {
    Q_OBJECT

public:
    explicit CrashDialog(const core::CrashDialogRequest& request, QWidget* parent = nullptr);
    core::CrashDialogAnswer Answer() const;

private:
    void btnDetailsClick();
    void btnTerminateClick();
    void tmrAutoCloseTimer();

    QLabel* lblMessage;
    QCheckBox* chkSend;
    QCheckBox* chkScreenshot;
    QPlainTextEdit* memReproduce;
    QPlainTextEdit* memDetails;
    QPushButton* btnDetails;
    QPushButton* btnContinue;
    QPushButton* btnTerminate;
    QTimer* tmrAutoClose;
    bool terminate_ = false;
};

// Shows the dialog modally and returns the user's choices; the Qt dialog
// service answers ShowCrashDialog with it.
core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest& request);

}  // namespace ui
