/*
 * Asks for a new offense number and moves the main list's current report to it. The old number is
 * shown through a data source on tblOffenseMain, the same query btnOKClick reads it from.
 * RenumberReport does the change; after it the list is reopened and set on the report under its
 * new number. An empty number, a number already taken or an exception leaves the dialog open.
 */
#include "offense/fmChangeOffNum.h"

#include "foundation/dmMastCfg.h"
#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DataSource.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmChangeOffNum::TfrmChangeOffNum(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmChangeOffNum"));
    setWindowTitle(QStringLiteral("Change Offense Number"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dtsOffenseMain = new ui::DataSource(this);
    dtsOffenseMain->SetDataSet(&dtmOffense->tblOffenseMain);
    dbtCurrentNumber = new ui::DBText(this);
    dbtCurrentNumber->setObjectName(QStringLiteral("dbtCurrentNumber"));
    dbtCurrentNumber->SetDataSource(dtsOffenseMain);
    dbtCurrentNumber->SetDataField(QStringLiteral("OFFENSENO"));
    edtNewNumber = new QLineEdit(this);
    edtNewNumber->setObjectName(QStringLiteral("edtNewNumber"));
    edtNewNumber->setMaxLength(15);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Current Offense Number"), dbtCurrentNumber);
    fields->addRow(QStringLiteral("New Offense Number"), edtNewNumber);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmChangeOffNum::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangeOffNum::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    FormShow();
}

// Starts the entry with the agency's abbreviation, the two-digit year and OFF: "ABC" in 2031 gives
// "ABC31OFF". The cursor goes behind that prefix, ready for the rest.
void TfrmChangeOffNum::FormShow() {
    edtNewNumber->setText(GetAgencyInfo(QStringLiteral("ABBREV")) +
                          FormatDateTime(QStringLiteral("yy"), Date()) + QStringLiteral("OFF"));
    edtNewNumber->deselect();
    edtNewNumber->setCursorPosition(static_cast<int>(edtNewNumber->text().size()));
}

void TfrmChangeOffNum::btnOKClick() {
    core::HourglassGuard hourglass;
    // Handles waiting events, repaints included, before the renumbering holds up the thread. The
    // entry is read afterwards, so keystrokes still in the queue count.
    QApplication::processEvents();
    const QString newNumber = edtNewNumber->text().trimmed();
    db::Query& list = dtmOffense->tblOffenseMain;
    // A copy, taken while the list is still on the report.
    const QString oldNumber = list.FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed();
    if (newNumber.isEmpty() || oldNumber.isEmpty()) return;
    try {
        // False means the number is taken; other failures arrive as exceptions. Neither case
        // reaches the reopening below.
        if (!dtmOffense->RenumberReport(oldNumber, newNumber)) {
            core::MessageDlg(
                QStringLiteral("Offense Number ") + newNumber + QStringLiteral(" already exists."),
                core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
            return;
        }
    } catch (const Exception& e) {
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return;
    }
    // Reopening fetches the changed row but loses the position, hence the Locate that follows.
    list.Close();
    list.Open();
    // The column is blank-padded to its size.
    const db::Field& number = list.FieldByName(QStringLiteral("OFFENSENO"));
    // For a column size of 15, an entry of 11 characters gets four blanks behind it.
    list.Locate(number.FieldName(), newNumber.leftJustified(number.Size()));
    accept();
}
