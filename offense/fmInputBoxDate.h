#pragma once

#include "foundation/utThemeSupport.h"
#include "platform/core/DateTime.h"

class QCheckBox;
class QDateEdit;
class QLabel;

// Asks for a date, starting at today. Closing the calendar, a double click or
// Enter takes the date; Escape takes it too but answers cancelled.
class TfrmInputBoxDate : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmInputBoxDate(QWidget* owner = nullptr);

    QLabel* lblMessage;
    QDateEdit* dtpDate;
    QCheckBox* ckGlobalSearch;

    TDateTime Date() const;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// False only when cancelled; the date and the check box's state either way.
bool InputBoxDateEx(const QString& ACaption, const QString& AMessage, bool AShowGlobalSearch,
                    TDateTime& ADate, bool& AGlobalSearch);
TDateTime InputBoxDate(const QString& ACaption, const QString& AMessage);
