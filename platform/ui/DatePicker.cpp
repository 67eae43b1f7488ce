/*
 * Edits one date as text or through a drop-down calendar. The state is a whole-day number in which
 * 0 means no date. Typed text arrives through Commit, a calendar day through Pick and a value from
 * code through SetDate; each of them has ShowDate rewrite the text from that number, so an
 * accepted entry ends up in the standard format. Only the user's two ways announce the result with
 * CloseUp.
 */
#include "platform/ui/DatePicker.h"

#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>
#include <cmath>

namespace ui {

DatePicker::DatePicker(QWidget* parent) : QLineEdit(parent) {
    QAction* dropDown =
        addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    dropDown->setObjectName(QStringLiteral("actDropDown"));
    connect(dropDown, &QAction::triggered, this, &DatePicker::DropDown);
    connect(this, &QLineEdit::editingFinished, this, &DatePicker::Commit);
}

void DatePicker::SetDate(TDateTime value) {
    // The time of day is dropped: 45000.75 is kept as 45000.
    date_ = std::trunc(value);
    ShowDate();
}

void DatePicker::ShowDate() {
    setText(date_ == 0 ? QString() : DateToStr(date_));
}

// Runs on Enter and when the focus leaves, and emits CloseUp even when the date is the same as
// before.
void DatePicker::Commit() {
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        date_ = 0;
    } else {
        try {
            date_ = std::trunc(StrToDate(typed));
        } catch (const EConvertError& error) {
            // StrToDate threw before the assignment, so date_ still holds the former day. The text
            // is restored before the message opens, because the dialog takes the focus and can
            // make editing finish again; that pass must find a valid text.
            ShowDate();
            core::MessageDlg(error.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
            return;
        }
    }
    ShowDate();
    Q_EMIT CloseUp();
}

void DatePicker::DropDown() {
    // Built once, then reused at each later drop-down; the box owns it as its parent.
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName(QStringLiteral("Calendar"));
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setFirstDayOfWeek(Qt::Sunday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        connect(calendar_, &QCalendarWidget::clicked, this, &DatePicker::Pick);
        connect(calendar_, &QCalendarWidget::activated, this, &DatePicker::Pick);
        // Keys go to the calendar's inner widgets, so the filter has to sit on them and not on the
        // calendar alone.
        for (QWidget* part : calendar_->findChildren<QWidget*>())
            part->installEventFilter(this);
    }
    // Without the check, an empty box would open the calendar at day 0, in December 1899. The
    // leading :: picks the runtime's current date over this class's own Date().
    calendar_->setSelectedDate(DateTimeToQDateTime(date_ == 0 ? ::Date() : date_).date());
    calendar_->move(mapToGlobal(rect().bottomLeft()));
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DatePicker::Pick(QDate day) {
    calendar_->hide();
    // Midnight in UTC exists on every day, while a local midnight can be skipped by a clock
    // change.
    date_ = QDateTimeToDateTime(QDateTime(day, QTime(0, 0), Qt::UTC));
    ShowDate();
    setFocus(Qt::PopupFocusReason);
    Q_EMIT CloseUp();
}

// The open calendar owns its keys: Enter picks the day rather than running a
// shortcut of the window below.
bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) event->accept();
    return QLineEdit::eventFilter(watched, event);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    // The modifiers must be Alt exactly; Ctrl+Alt+Down goes on to the line edit.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        DropDown();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace ui
