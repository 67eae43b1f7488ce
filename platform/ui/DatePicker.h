#pragma once

#include "platform/core/DateTime.h"

#include <QLineEdit>

class QCalendarWidget;

namespace ui {

// A date box. A date is typed as the runtime's StrToDate reads it and shown in
// the short date format; an empty box holds no date. The calendar drops down
// from the box's button or Alt+Down, with the week starting on Sunday.
// CloseUp follows a date picked from the calendar, and a typed one when the
// box is left or Enter is pressed. A text that is no date is refused with the
// conversion error's message, and the box shows its date again.
class DatePicker : public QLineEdit {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The day; 0 when the box is empty.
    TDateTime Date() const { return date_; }
    // Shows the day (0: none) without CloseUp.
    void SetDate(TDateTime value);

    // Opens at the box's date, or at the current month when it has none.
    void DropDown();
    // Null until the calendar first drops down.
    QCalendarWidget* Calendar() const { return calendar_; }

Q_SIGNALS:
    void CloseUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Commit();
    void Pick(QDate day);
    void ShowDate();

    TDateTime date_ = 0;
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace ui
