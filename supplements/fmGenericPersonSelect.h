#pragma once

#include "supplements/fmQuerySelect.h"

// Picks a person or an officer of an offense report for the subject-
// resistance editor over the caller's query, which it runs on the offense
// connection of dtmSRR when shown.
class TfrmGenericPersonSelect : public TfrmOffenseRecordSelect {
    Q_OBJECT

public:
    explicit TfrmGenericPersonSelect(QWidget* owner = nullptr);

    // Keeps the query and connects it to dtmSRR's offense connection.
    void SetQuery(db::Query* AValue);
    void SetFormCaption(const QString& AValue) { setWindowTitle(AValue); }

protected:
    void showEvent(QShowEvent* event) override;
};
