#pragma once

#include "platform/core/DialogService.h"

#include <QDialog>

class QLineEdit;

namespace ui {

// The dialog behind every message box and task dialog: an icon, the main
// instruction, the content, common buttons (their modal results) and custom
// buttons (100 + n), as push buttons or command links. Esc and the close box
// answer only what the request allows.
class TaskDialog : public QDialog {
    Q_OBJECT

public:
    explicit TaskDialog(const core::TaskDialogRequest& request, QWidget* parent = nullptr);

    void reject() override;

    // The input line's text; empty without one.
    QString InputText() const;

    // Texts keep their bytes; on screen CR LF, LF CR and LF are one line break
    // each, and a path is not broken across lines.
    static QString DisplayText(const QString& text);
    static QString ButtonCaption(core::MsgDlgBtn button);
    static int ButtonResult(core::MsgDlgBtn button);

private:
    int escapeResult_;
    QLineEdit* input_ = nullptr;
};

// A message box request as a task dialog request: the text as instruction,
// every button of the set as a common button; Esc answers Cancel, else No,
// else OK, as the classic message box did.
core::TaskDialogRequest ToTaskDialogRequest(const core::MessageRequest& request);

}  // namespace ui
