/*
 * Shows four choice boxes bound to INJURYTYPE2 to INJURYTYPE5 of the current person row, which can
 * be changed only if that row is in edit or insert state when the dialog is shown. Nothing here
 * posts or cancels the row: OK just closes the dialog, and saving stays with whoever put the row
 * into edit.
 */
#include "involvements/fmOff_PersonAddtlInjury.h"

#include "foundation/utChoices.h"
#include "offense/dmOffense.h"
#include "platform/ui/Caption.h"
#include "platform/ui/DBLookupCombo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmOff_PersonAddtlInjury::TfrmOff_PersonAddtlInjury(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOff_PersonAddtlInjury"));
    setWindowTitle(QStringLiteral("Additional Injury"));
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QFormLayout();
    // The index is shifted by two: i = 0 makes dlcbInjuryType2 on INJURYTYPE2 beside "Injury 2",
    // and i = 3 ends at INJURYTYPE5.
    for (int i = 0; i < 4; ++i) {
        // The first injury is the person's "Extent of Injury", of the same group.
        dlcbInjuryTypes[i] = NewChoiceLookup(
            this, QStringLiteral("dlcbInjuryType%1").arg(i + 2), dtmOffense->dtsOFF_PER,
            QStringLiteral("INJURYTYPE%1").arg(i + 2), dtmOffense->tblCfgChoices, 24);
        dlcbInjuryTypes[i]->setMinimumContentsLength(30);
        ui::Caption::AddRow(*boxes, QStringLiteral("Injury %1").arg(i + 2), dlcbInjuryTypes[i]);
    }
    layout->addLayout(boxes);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmOff_PersonAddtlInjury::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    const db::DataSetState state = dtmOffense->tblOFF_PER.State();
    const bool editing = state == db::DataSetState::Edit || state == db::DataSetState::Insert;
    for (ui::DBLookupCombo* box : dlcbInjuryTypes)
        box->setEnabled(editing);
}

// QDialog sends both accept and reject through done, so the restore below covers OK as well as
// Escape.
void TfrmOff_PersonAddtlInjury::done(int result) {
    // A box closed with the focus leaves its group's filter on the shared choices.
    RestoreLookupFilter();
    TOrvThemeForm::done(result);
}
