/*
 * Shows the reports whose links point at one offense report and lets the user open them or remove
 * all the links at once. ShowReverseLinkedReports hands over the user and number, runs the query
 * for that number and then shows the form modally. Grid and handlers share the one backward-links
 * data set in dtmOffense, and each handler closes and reopens it after a change so the grid shows
 * what is left. The form closes itself when viewing leaves no links or when the removal succeeds.
 */
#include "offense/fmOff_ReverseLinkedReports.h"

#include "offense/dmOffense.h"
#include "offense/utReportEditor.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOff_ReverseLinkedReports::TfrmOff_ReverseLinkedReports(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOff_ReverseLinkedReports"));
    setMinimumSize(450, 158);
    dtsLinkedReports = new ui::DataSource(this);
    // The data set is only attached here; ShowReverseLinkedReports opens it with the report number
    // before the form appears.
    dtsLinkedReports->SetDataSet(&dtmOffense->tblRMSLinkedReportsBackward);
    dgrLinkedReports = new ui::DBGrid(this);
    dgrLinkedReports->setObjectName(QStringLiteral("dgrLinkedReports"));
    dgrLinkedReports->SetDataSource(dtsLinkedReports);
    dgrLinkedReports->SetColumns(
        {{QStringLiteral("LinkToReportNum"), QStringLiteral("Report Number"), 18},
         {QStringLiteral("Comment"), QStringLiteral("Comment"), 50},
         {QStringLiteral("Date"), QStringLiteral("Date"), 11},
         {QStringLiteral("Time"), QStringLiteral("Time"), 9},
         {QStringLiteral("UserName"), QStringLiteral("Linked By"), 12}});
    dgrLinkedReports->SetReadOnly(true);
    // Whole rows are selected because the view command works on the data set's current row, not on
    // a cell.
    dgrLinkedReports->SetRowSelect(true);
    dgrLinkedReports->setWordWrap(true);
    const auto button = [this](const char* name, const QString& caption) {
        auto* result = new QPushButton(caption, this);
        result->setObjectName(QLatin1String(name));
        return result;
    };
    btnViewReport = button("btnViewReport", QStringLiteral("&View Report"));
    btnRemoveAllLinks = button("btnRemoveAllLinks", QStringLiteral("&Remove All Links"));
    btnExit = button("btnExit", QStringLiteral("E&xit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnViewReport);
    buttons->addWidget(btnRemoveAllLinks);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dgrLinkedReports, 1);
    layout->addLayout(buttons);

    connect(btnViewReport, &QPushButton::clicked, this,
            &TfrmOff_ReverseLinkedReports::btnViewReportClick);
    // A double click on a row does the same as the View button, including the check for an empty
    // list.
    connect(dgrLinkedReports, &QAbstractItemView::doubleClicked, this,
            &TfrmOff_ReverseLinkedReports::btnViewReportClick);
    connect(btnRemoveAllLinks, &QPushButton::clicked, this,
            &TfrmOff_ReverseLinkedReports::btnRemoveAllLinksClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmOff_ReverseLinkedReports::~TfrmOff_ReverseLinkedReports() = default;

void TfrmOff_ReverseLinkedReports::btnViewReportClick() {
    db::DataSet& links = dtmOffense->tblRMSLinkedReportsBackward;
    if (links.IsEmpty()) return;
    // The other report: the one the grid shows and the one that holds the link.
    ReportEditor().DoOffense(
        links.FieldByName(QStringLiteral("LinkToReportNum")).AsString().trimmed(), xsUserName);
    // The user may have removed the link in the report just viewed, so the query runs again with
    // the same parameter. With no rows left there is nothing more to do here and the form closes.
    links.Close();
    links.Open();
    if (links.IsEmpty()) reject();
}

void TfrmOff_ReverseLinkedReports::btnRemoveAllLinksClick() {
    if (core::MessageDlg(QStringLiteral("Are you sure you want to delete all links to report ") +
                             xsOffenseNumber + u'?',
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // After a failed removal the form stays open, so the user can try again or undo the links one
    // by one.
    if (RemoveAllLinks()) accept();
}

bool TfrmOff_ReverseLinkedReports::RemoveAllLinks() {
    try {
        // An exception becomes a message and a false result, and the list is then not reread.
        dtmOffense->DeleteReportLinks(xsOffenseNumber);
    } catch (const Exception& e) {
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return false;
    }
    db::DataSet& links = dtmOffense->tblRMSLinkedReportsBackward;
    links.Close();
    links.Open();
    return true;
}

void ShowReverseLinkedReports(const QString& AOffenseNumber, const QString& AUserName) {
    TfrmOff_ReverseLinkedReports form;
    form.xsUserName = AUserName;
    form.xsOffenseNumber = AOffenseNumber;
    form.setWindowTitle(QStringLiteral("Reports Linked to Offense Report ") + AOffenseNumber);
    db::Query& links = dtmOffense->tblRMSLinkedReportsBackward;
    // Closed first, because the data set may still hold the rows of an earlier report; the new
    // number takes effect with the Open that follows.
    links.Close();
    links.ParamByName(QStringLiteral("OffenseNo")).SetValue(AOffenseNumber);
    links.Open();
    ui::ShowModal(form);
}
