/*
 * A modal form that asks for the number, direction and street of an address. InputBoxLocation
 * shows it and returns the three parts padded to fixed widths. The same widths limit what can be
 * typed, so the edits and the returned values must be changed together.
 */
#include "offense/fmInputBoxLocation.h"

#include "foundation/utTvUtils.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UpperCaseValidator.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInputBoxLocation::TfrmInputBoxLocation(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmInputBoxLocation"));
    SetKeyPreview(true);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    // The three edits differ only in name and length; the lengths 8, 2 and 30 are the widths used
    // in InputBoxLocation.
    const auto edit = [this](const char* name, int length) {
        auto* result = new QLineEdit(this);
        result->setObjectName(QLatin1String(name));
        result->setMaxLength(length);
        ui::UpperCaseValidator::Apply(*result, true);
        return result;
    };
    edtNumber = edit("edtNumber", 8);
    edtDir = edit("edtDir", 2);
    edtStreet = edit("edtStreet", 30);
    ckGlobalSearch = new QCheckBox(QStringLiteral("Perform Global Search"), this);
    ckGlobalSearch->setObjectName(QStringLiteral("ckGlobalSearch"));
    ckGlobalSearch->setChecked(true);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Number"), edtNumber);
    fields->addRow(QStringLiteral("Dir"), edtDir);
    fields->addRow(QStringLiteral("Street"), edtStreet);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addLayout(fields);
    layout->addWidget(ckGlobalSearch);
    layout->addWidget(btnOk, 0, Qt::AlignHCenter);
    connect(edtNumber, &QLineEdit::editingFinished, this, &TfrmInputBoxLocation::edtNumberExit);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmInputBoxLocation::edtNumberExit() {
    // A typed 12 becomes six blanks and 12. Setting the text from code does not raise
    // editingFinished, so this does not call itself.
    edtNumber->setText(PadLeftToWidth(edtNumber->text().trimmed(), 8));
}

bool TfrmInputBoxLocation::FormKeyDown(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter goes to the next widget instead of accepting, so the box is not closed after
            // the first field.
            focusNextChild();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            return TOrvThemeForm::FormKeyDown(event);
    }
}

bool InputBoxLocation(const QString& ACaption, const QString& AMessage, bool AShowGlobalSearch,
                      QString& AStreetNumber, QString& AStreetDirection, QString& AStreetName,
                      bool& AGlobalSearch) {
    TfrmInputBoxLocation box;
    box.setWindowTitle(ACaption);
    box.lblMessage->setText(AMessage);
    box.ckGlobalSearch->setVisible(AShowGlobalSearch);
    box.setFixedHeight(AShowGlobalSearch ? 129 : 114);
    const bool ok = ui::ShowModal(box) == QDialog::Accepted;
    // The number is padded again because the box can close without edtNumberExit having run. An
    // empty field comes back as blanks, eight for the number, so callers must trim before testing
    // for empty. The values are also written on cancel.
    AStreetNumber = PadLeftToWidth(box.edtNumber->text().trimmed(), 8);
    AStreetDirection = PadRightToWidth(box.edtDir->text().trimmed(), 2);
    AStreetName = PadRightToWidth(box.edtStreet->text().trimmed(), 30);
    AGlobalSearch = box.ckGlobalSearch->isChecked();
    return ok;
}
