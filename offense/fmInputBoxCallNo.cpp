/*
 * A small modal form with one edit line that returns the call number as text. InputBoxCallNo shows
 * the box and reads Result once it has closed. FormKeyDown sets Result before it closes the box,
 * so a box closed any other way returns an empty string.
 */
#include "offense/fmInputBoxCallNo.h"

#include "foundation/utTvUtils.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UpperCaseValidator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmInputBoxCallNo::TfrmInputBoxCallNo(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmInputBoxCallNo"));
    SetKeyPreview(true);
    lblMessage = new QLabel(QStringLiteral("Enter Call / Unit Number"), this);
    edtCallNo = new QLineEdit(this);
    edtCallNo->setObjectName(QStringLiteral("edtCallNo"));
    edtCallNo->setMaxLength(5);
    ui::UpperCaseValidator::Apply(*edtCallNo, true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(edtCallNo);
}

bool TfrmInputBoxCallNo::FormKeyDown(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The text is formatted only here, and it must be stored before accept() lets the
            // waiting InputBoxCallNo go on.
            Result = FormatCallNumber(edtCallNo->text());
            accept();
            return true;
        case Qt::Key_Escape:
            Result.clear();
            reject();
            return true;
        default:
            return TOrvThemeForm::FormKeyDown(event);
    }
}

QString InputBoxCallNo(const QString& ACaption) {
    TfrmInputBoxCallNo box;
    box.setWindowTitle(ACaption);
    ui::ShowModal(box);
    return box.Result;
}
