/*
 * Lays a memo out above OK and Cancel and binds it to the Comments field of the caller's data
 * source; the two buttons do no more than close the dialog with accept or reject, so the outcome
 * for the row is decided by the caller from the dialog's result.
 */
#include "attachments/fmAttachmentComments.h"

#include "platform/ui/DBMemo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAttachmentComments::TfrmAttachmentComments(QWidget* owner, ui::DataSource* DataSource)
    : QDialog(owner),
      memComments(new ui::DBMemo(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("dlgComments"));
    setWindowTitle(QStringLiteral("Comments"));
    memComments->setObjectName(QStringLiteral("memComments"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    memComments->SetDataSource(DataSource);
    memComments->SetDataField(QStringLiteral("Comments"));

    // Made without a parent: addLayout below hands it to the outer layout, which the dialog owns.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memComments);
    layout->addLayout(buttons);
    resize(420, 260);
    btnOK->setDefault(true);

    connect(btnOK, &QPushButton::clicked, this, &TfrmAttachmentComments::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAttachmentComments::reject);
}
