#pragma once

#include "supplements/fmQuerySelect.h"

// Picks the resistant subject among the offense report's persons that have
// no subject-resistance report yet (dtmSRR's qryOffenseSubjects).
class TfrmSubjectSelect : public TfrmOffenseRecordSelect {
    Q_OBJECT

public:
    explicit TfrmSubjectSelect(QWidget* owner = nullptr);

    // The current row's key; empty when the list is not open.
    QString PersonUniqueFKey() const;

protected:
    void showEvent(QShowEvent* event) override;
};
