/*
 * Lists the rows of the shared qryOffenseSubjects for picking a subject and returns the UniqueKey
 * of the chosen one, which is simply the dataset's current row.
 */
#include "supplements/fmSubjectSelect.h"

#include "platform/db/datasets/Query.h"
#include "supplements/dmSRR.h"

#include <QShowEvent>

TfrmSubjectSelect::TfrmSubjectSelect(QWidget* owner) : TfrmOffenseRecordSelect(owner) {
    setObjectName(QStringLiteral("frmSubjectSelect"));
    setWindowTitle(QStringLiteral("Select Resistive Subject"));
    setMinimumSize(880, 320);
    SetDataSet(&dtmSRR->qryOffenseSubjects);
    SetSelected({u"CODE\t12\tInvolvement"_qs, u"FULLNAME\t34\tName"_qs, u"APPROX_AGE\t8\tAge"_qs,
                 u"RACE\t5\tRace"_qs, u"SEX\t4\tSex"_qs, u"EYES\t5\tEyes"_qs, u"HAIR\t5\tHair"_qs,
                 u"HEIGHT\t7\tHeight"_qs, u"WEIGHT\t8\tWeight"_qs});
}

QString TfrmSubjectSelect::PersonUniqueFKey() const {
    const db::Query& subjects = dtmSRR->qryOffenseSubjects;
    // A closed or empty dataset gives an empty string instead of a field read.
    return subjects.Active() && !subjects.IsEmpty()
               ? subjects.FieldByName(QStringLiteral("UniqueKey")).AsString()
               : QString();
}

void TfrmSubjectSelect::showEvent(QShowEvent* event) {
    TfrmOffenseRecordSelect::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored,
    // and are skipped.
    if (!event->spontaneous()) UpdateOK();
}
