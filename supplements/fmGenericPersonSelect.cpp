/*
 * Prepares a picker whose query is bound to the offense connection when it is set and opened when
 * the form is first shown, unless the caller has opened it already.
 */
#include "supplements/fmGenericPersonSelect.h"

#include "platform/db/datasets/Query.h"
#include "supplements/dmSRR.h"

#include <QShowEvent>

TfrmGenericPersonSelect::TfrmGenericPersonSelect(QWidget* owner) : TfrmOffenseRecordSelect(owner) {
    setObjectName(QStringLiteral("frmGenericPersonSelect"));
    setWindowTitle(QStringLiteral("Select Person"));
    setMinimumSize(880, 320);
}

void TfrmGenericPersonSelect::SetQuery(db::Query* AValue) {
    if (AValue) AValue->SetConnection(&dtmSRR->dbOffense);
    SetDataSet(AValue);
}

void TfrmGenericPersonSelect::showEvent(QShowEvent* event) {
    TfrmOffenseRecordSelect::showEvent(event);
    // A restore from minimized is spontaneous and opens nothing.
    if (event->spontaneous()) return;
    if (DataSet() && !DataSet()->Active()) DataSet()->Open();
    UpdateOK();
}
