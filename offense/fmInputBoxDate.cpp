/*
 * A modal form that asks for a date, with an optional check box for a global search. The calendar,
 * the event filter and the form's key handler can all close it, and InputBoxDateEx then reads the
 * widgets, which still hold their values. InputBoxDate is the short form without the check box.
 */
#include "offense/fmInputBoxDate.h"

#include "platform/ui/Modal.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TfrmInputBoxDate::TfrmInputBoxDate(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmInputBoxDate"));
    SetKeyPreview(true);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    dtpDate = new QDateEdit(DateTimeToQDateTime(::Date()).date(), this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    // This must come before the two connects below, because calendarWidget() returns null while
    // the popup is turned off.
    dtpDate->setCalendarPopup(true);
    dtpDate->installEventFilter(this);
    ckGlobalSearch = new QCheckBox(QStringLiteral("Perform Global Search"), this);
    ckGlobalSearch->setObjectName(QStringLiteral("ckGlobalSearch"));
    ckGlobalSearch->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(dtpDate);
    layout->addWidget(ckGlobalSearch);
    connect(dtpDate->calendarWidget(), &QCalendarWidget::clicked, this, &QDialog::accept);
    connect(dtpDate->calendarWidget(), &QCalendarWidget::activated, this, &QDialog::accept);
}

TDateTime TfrmInputBoxDate::Date() const {
    // The time is set to midnight, so the answer is a whole day.
    return QDateTimeToDateTime(QDateTime(dtpDate->date(), QTime(0, 0)));
}

bool TfrmInputBoxDate::FormKeyDown(QKeyEvent* event) {
    return EnterAcceptsEscapeCancels(event) || TOrvThemeForm::FormKeyDown(event);
}

bool TfrmInputBoxDate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dtpDate && event->type() == QEvent::MouseButtonDblClick) {
        accept();
        return true;
    }
    return TOrvThemeForm::eventFilter(watched, event);
}

bool InputBoxDateEx(const QString& ACaption, const QString& AMessage, bool AShowGlobalSearch,
                    TDateTime& ADate, bool& AGlobalSearch) {
    TfrmInputBoxDate box;
    box.setWindowTitle(ACaption);
    box.lblMessage->setText(AMessage);
    box.ckGlobalSearch->setVisible(AShowGlobalSearch);
    box.setFixedHeight(AShowGlobalSearch ? 105 : 77);
    const bool ok = ui::ShowModal(box) == QDialog::Accepted;
    ADate = box.Date();
    // Hiding the check box does not untick it, so with AShowGlobalSearch false this comes back
    // true.
    AGlobalSearch = box.ckGlobalSearch->isChecked();
    return ok;
}

TDateTime InputBoxDate(const QString& ACaption, const QString& AMessage) {
    TDateTime date = 0;
    bool globalSearch = false;
    // The result is dropped here; a caller that must tell a cancel from a chosen date needs
    // InputBoxDateEx.
    InputBoxDateEx(ACaption, AMessage, false, date, globalSearch);
    return date;
}
