/*
 * A modal form that lets the user pick a unit from the tblCFGUNIT table. InputBoxEmpUnitEx opens
 * the table, shows the box, reads the answer from the combo box and closes the table again.
 * InputBoxEmpUnit calls it with the check box hidden and drops that box's state.
 */
#include "offense/fmInputBoxEmpUnit.h"

#include "foundation/dmMastCfg.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Modal.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInputBoxEmpUnit::TfrmInputBoxEmpUnit(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmInputBoxEmpUnit"));
    SetKeyPreview(true);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    wdlcUnit = new ui::DBLookupCombo(this);
    wdlcUnit->setObjectName(QStringLiteral("wdlcUnit"));
    wdlcUnit->SetListDataSet(&MastCfg().tblCFGUNIT);
    wdlcUnit->SetKeyField(QStringLiteral("ORG_UNIT"));
    // The key and the shown text are the same field, so ACurrent can be looked up as a key and the
    // answer read back as plain text.
    wdlcUnit->SetListField(QStringLiteral("ORG_UNIT"));
    ckGlobalSearch = new QCheckBox(QStringLiteral("Perform Global Search"), this);
    ckGlobalSearch->setObjectName(QStringLiteral("ckGlobalSearch"));
    ckGlobalSearch->setChecked(true);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Tight, so that a message of two lines fits the box's fixed height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(lblMessage);
    layout->addWidget(wdlcUnit);
    layout->addWidget(ckGlobalSearch);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmInputBoxEmpUnit::FormKeyDown(QKeyEvent* event) {
    // The box asks one thing: Enter chooses what it shows.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return true;
    }
    // Enter has been handled above, so of the keys this helper knows it matters here for Escape.
    return EnterTabsEscapeCancels(event) || TOrvThemeForm::FormKeyDown(event);
}

QString InputBoxEmpUnit(const QString& ACaption, const QString& AMessage, bool& AEscaped,
                        const QString& ACurrent) {
    bool globalSearch = false;
    return InputBoxEmpUnitEx(ACaption, AMessage, false, globalSearch, AEscaped, ACurrent);
}

QString InputBoxEmpUnitEx(const QString& ACaption, const QString& AMessage, bool AShowGlobalSearch,
                          bool& AGlobalSearch, bool& AEscaped, const QString& ACurrent) {
    db::DataSet& units = MastCfg().tblCFGUNIT;
    // The combo box takes its rows from this table, so it is opened before the form is built.
    units.Open();
    TfrmInputBoxEmpUnit box;
    box.setWindowTitle(ACaption);
    box.lblMessage->setText(AMessage);
    box.ckGlobalSearch->setVisible(AShowGlobalSearch);
    box.setFixedHeight(AShowGlobalSearch ? 121 : 103);
    // With no current unit the combo box keeps whatever it shows by itself.
    if (!ACurrent.isEmpty()) box.wdlcUnit->SetLookupValue(ACurrent);
    box.wdlcUnit->setFocus();
    AEscaped = ui::ShowModal(box) != QDialog::Accepted;
    AGlobalSearch = box.ckGlobalSearch->isChecked();
    // The text is read while the table is still open, since closing it takes away the rows behind
    // the combo box.
    const QString unit = box.wdlcUnit->currentText();
    units.Close();
    return unit;
}
