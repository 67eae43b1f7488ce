/*
 * Builds a form at run time over the current row of a data source. The constructor makes the
 * buttons and an empty form layout, AddField adds a labelled control per call, and Execute runs
 * the dialog. The controls edit the row directly, so closing is what settles it: accept posts and
 * reject cancels, and both can keep the dialog open.
 */
#include "platform/ui/RecordViewDialog.h"

#include "platform/core/DialogService.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

RecordViewDialog::RecordViewDialog(ui::DataSource* dataSource, QWidget* parent)
    : QDialog(parent), dataSource_(dataSource), fields_(new QFormLayout), navigator_(new QWidget) {
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RecordViewDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RecordViewDialog::reject);

    auto* navigation = new QHBoxLayout(navigator_);
    navigation->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, void (db::DataSet::*)()> moves[] = {{"First", &db::DataSet::First},
                                                                     {"Prior", &db::DataSet::Prior},
                                                                     {"Next", &db::DataSet::Next},
                                                                     {"Last", &db::DataSet::Last}};
    for (const auto& [name, move] : moves) {
        auto* button = new QToolButton(navigator_);
        button->setObjectName(QStringLiteral("btn") + QLatin1String(name));
        button->setText(QLatin1String(name));
        // The data set is looked up at the click, so the source may switch to another one or be
        // destroyed after the buttons are made. The method pointer is copied because the moves
        // array is gone by then.
        connect(button, &QToolButton::clicked, this, [this, move = move] {
            if (db::DataSet* dataSet = dataSource_ ? dataSource_->DataSet() : nullptr)
                (dataSet->*move)();
        });
        navigation->addWidget(button);
    }
    navigation->addStretch();
    navigator_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(navigator_);
    layout->addLayout(fields_);
    layout->addStretch();
    layout->addWidget(buttons);
}

void RecordViewDialog::AddField(const QString& fieldName, const QString& caption, int width,
                                QWidget* control) {
    if (!control) control = new DBEdit;
    control->setObjectName(fieldName);
    // Other kinds of control are just named, labelled and placed; the width does not apply to
    // them.
    if (auto* edit = qobject_cast<DBEdit*>(control)) {
        edit->SetDataSource(dataSource_);
        edit->SetDataField(fieldName);
        // Takes the setting in force now; a later SetForceCapitals reaches the edits already
        // added.
        edit->SetUpperCase(forceCapitals_);
        const db::Field* field = edit->Field();
        // A field of size 10 gives 10 characters, one of 200 gives 40, and a missing field or size
        // gives 20. A width passed by the caller is not capped. The field can be read here because
        // the source and name were set above.
        if (width <= 0) width = std::min(field && field->Size() > 0 ? field->Size() : 20, 40);
        edit->setFixedWidth(width * edit->fontMetrics().horizontalAdvance(u'0') + 12);
    }
    auto* label = new QLabel(caption.isEmpty() ? fieldName : caption, this);
    label->setBuddy(control);
    fields_->addRow(label, control);
}

// Finds the control by the object name AddField gave it; null when no child has that name.
QWidget* RecordViewDialog::Control(const QString& fieldName) const {
    return findChild<QWidget*>(fieldName);
}

void RecordViewDialog::SetForceCapitals(bool value) {
    forceCapitals_ = value;
    for (DBEdit* edit : findChildren<DBEdit*>())
        edit->SetUpperCase(value);
}

bool RecordViewDialog::ShowNavigator() const {
    // isHidden reads the navigator's own flag; isVisible would be false as long as the dialog
    // itself is not on screen.
    return !navigator_->isHidden();
}

void RecordViewDialog::SetShowNavigator(bool value) {
    navigator_->setVisible(value);
}

bool RecordViewDialog::Execute() {
    // Also true when OK closed the dialog with no edit to post.
    return ShowModal(*this) == Accepted;
}

// A post the data refuses is an error box, the dialog and the row staying
// as the user left them.
void RecordViewDialog::accept() {
    if (dataSource_ && dataSource_->Editing() &&
        !RunUserAction([this] { dataSource_->DataSet()->Post(); }))
        return;
    QDialog::accept();
}

// Esc and the window's close button arrive here too, so they ask the same question. Answering No
// returns before anything is cancelled, and the dialog stays open.
void RecordViewDialog::reject() {
    if (dataSource_ && dataSource_->Editing()) {
        if (confirmCancel_ &&
            core::MessageDlg(QStringLiteral("Cancel changes to this record?"),
                             core::MsgDlgType::Confirmation,
                             {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
            return;
        dataSource_->DataSet()->Cancel();
    }
    QDialog::reject();
}

}  // namespace ui
