/*
 * Builds two small modal dialogs, one that picks a row from a list and one that shows captioned
 * values, each with a function that creates it on the stack, runs it through ShowModal and drops
 * it on return. The constructors do all the wiring, and the buttons end in QDialog's accept or
 * reject. Callers of ChooseFromList get a row index, not the text, so it counts in the order of
 * the entries they passed.
 */
#include "platform/ui/ChoiceDialog.h"

#include "platform/ui/Modal.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace ui {

ChoiceDialog::ChoiceDialog(const QString& caption, const QString& prompt,
                           const QStringList& entries, int current, QWidget* parent)
    : QDialog(parent), lstEntries(new QListWidget(this)) {
    setWindowTitle(caption);
    lstEntries->setObjectName(QStringLiteral("lstEntries"));
    lstEntries->addItems(entries);
    // An index outside the list preselects nothing rather than failing, so a caller may pass -1
    // for no preset.
    if (current >= 0 && current < entries.size()) lstEntries->setCurrentRow(current);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    layout->addWidget(lstEntries);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signal comes from an item, so a double click on the empty part of the list does not
    // close the dialog.
    connect(lstEntries, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int ChoiceDialog::Chosen() const {
    return lstEntries->currentRow();
}

int ChooseFromList(const QString& caption, const QString& prompt, const QStringList& entries,
                   int current, QWidget* parent) {
    ChoiceDialog dialog(caption, prompt, entries, current, parent);
    // The list keeps its current row after Cancel, so the dialog's result has to be tested before
    // Chosen is used.
    return ShowModal(dialog) == QDialog::Accepted ? dialog.Chosen() : -1;
}

PropertySheetDialog::PropertySheetDialog(const QString& caption,
                                         const QList<QPair<QString, QString>>& values,
                                         QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    for (const auto& [label, value] : values) {
        auto* edit = new QLineEdit(value, this);
        edit->setReadOnly(true);
        // The name is the label without its spaces: "Serial No" gives "edtSerialNo". Labels that
        // differ only in spaces would share a name.
        edit->setObjectName(QStringLiteral("edt") + QString(label).remove(u' '));
        edit->setMinimumWidth(240);
        form->addRow(label + u':', edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto* layout = new QVBoxLayout(this);
    // The form was made without a parent; adding it here gives it to the dialog's layout, which
    // then owns it.
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void ShowPropertySheet(const QString& caption, const QList<QPair<QString, QString>>& values,
                       QWidget* parent) {
    PropertySheetDialog dialog(caption, values, parent);
    ShowModal(dialog);
}

}  // namespace ui
