/*
 * Lets the user build up a list of analysis tasks in dtmOffense's vtEvidenceTasks. EvidenceTasks
 * empties that table and shows the form; the tasks entered stay in it after the form closes. Add
 * and Edit hand the table to TfrmAnalysis, which works on its current row, while Delete removes
 * that row directly. The handlers finish with UpdateButtons, because Edit and Delete need a row to
 * act on.
 */
#include "supplements/fmAnalysisItems.h"

#include "foundation/dmAccess.h"
#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"
#include "supplements/fmAnalysis.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// A code list's descriptions by key, for the grid's lookup columns.
std::vector<ui::GridValueText> Descriptions(db::DataSet& AList) {
    std::vector<ui::GridValueText> texts;
    // Walks the whole list, so it must be open, and leaves it past its last row. Each pair holds
    // the text first and the key second.
    for (AList.First(); !AList.Eof(); AList.Next())
        texts.push_back({AList.FieldByName(QStringLiteral("Description")).AsString(),
                         AList.FieldByName(QStringLiteral("UniqueKey")).AsString()});
    return texts;
}

}  // namespace

// Needs dtmOffense. The grid gets its columns only in FormShow, since they take their texts from
// code lists that aren't open yet.
TfrmAnalysisItems::TfrmAnalysisItems(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmAnalysisItems"));
    setWindowTitle(QStringLiteral("Evidence Analysis Tasks"));
    grdTasks = new ui::DBGrid(this);
    grdTasks->setObjectName(QStringLiteral("grdTasks"));
    grdTasks->SetDataSource(&dtmOffense->dsEvidenceTasks);
    grdTasks->SetReadOnly(true);
    grdTasks->SetRowSelect(true);
    const auto button = [this](const char* name, const QString& caption) {
        auto* result = new QPushButton(caption, this);
        result->setObjectName(QLatin1String(name));
        return result;
    };
    btnAdd = button("btnAdd", QStringLiteral("&Add"));
    btnEdit = button("btnEdit", QStringLiteral("&Edit"));
    btnDelete = button("btnDelete", QStringLiteral("&Delete"));
    btnOK = button("btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdTasks, 1);
    layout->addLayout(buttons);
    resize(760, 320);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    ui::ConnectUserAction(btnAdd, &QPushButton::clicked, this, &TfrmAnalysisItems::btnAddClick);
    ui::ConnectUserAction(btnEdit, &QPushButton::clicked, this, &TfrmAnalysisItems::btnEditClick);
    ui::ConnectUserAction(btnDelete, &QPushButton::clicked, this,
                          &TfrmAnalysisItems::btnDeleteClick);
    // A double click goes through btnEdit, so it runs the same handler as the button and does
    // nothing when there are no tasks.
    connect(grdTasks, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnEdit->isEnabled()) btnEdit->click();
    });
}

TfrmAnalysisItems::~TfrmAnalysisItems() = default;

// Starts with an empty list on each call, so tasks left from an earlier one don't show up again.
void TfrmAnalysisItems::EvidenceTasks() {
    db::VirtualTable& tasks = dtmOffense->vtEvidenceTasks;
    while (!tasks.IsEmpty()) {
        // Goes back to the first row before each delete, so the loop doesn't depend on where the
        // cursor stood.
        tasks.First();
        tasks.Delete();
    }
    TfrmAnalysisItems form;
    ui::ShowModal(form);
}

void TfrmAnalysisItems::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Skips show events sent by the window system, which would open the lists and set the columns
    // again.
    if (!event->spontaneous()) FormShow();
}

void TfrmAnalysisItems::FormShow() {
    TdtmOffense& m = *dtmOffense;
    if (!m.vtEvidenceTasks.Active()) m.vtEvidenceTasks.Open();
    // Both lists must be open before SetColumns below, where Descriptions reads them through. The
    // grid then shows a type's or status's description in place of the key stored in the task.
    m.qryEvpAnalysisType.Open();
    m.qryEvpAnalysisStatus.Open();
    grdTasks->SetColumns(
        {ui::GridColumn(QStringLiteral("TypeID"), QStringLiteral("Type"), 12)
             .WithTexts(Descriptions(m.qryEvpAnalysisType)),
         ui::GridColumn(QStringLiteral("StatusID"), QStringLiteral("Status"), 12)
             .WithTexts(Descriptions(m.qryEvpAnalysisStatus)),
         {QStringLiteral("Description"), QStringLiteral("Description"), 44},
         {QStringLiteral("Effective"), QStringLiteral("Effective"), 18},
         {QStringLiteral("PerformerName"), QStringLiteral("Assigned To"), 40}});
    UpdateButtons();
}

// Closes the code lists however the form ends. The task table stays open with its rows, ready for
// the caller.
void TfrmAnalysisItems::done(int result) {
    dtmOffense->qryEvpAnalysisType.Close();
    dtmOffense->qryEvpAnalysisStatus.Close();
    TOrvThemeForm::done(result);
}

// Has to run after whatever may change the number of tasks, as btnEditClick and btnDeleteClick
// don't check for an empty table themselves.
void TfrmAnalysisItems::UpdateButtons() {
    const bool any = !dtmOffense->vtEvidenceTasks.IsEmpty();
    btnEdit->setEnabled(any);
    btnDelete->setEnabled(any);
}

// Appends a task that starts out assigned to the logged-in user, then opens it for editing. The
// row isn't posted here: OK in the dialog posts it and Cancel drops it.
void TfrmAnalysisItems::btnAddClick() {
    db::VirtualTable& tasks = dtmOffense->vtEvidenceTasks;
    const QString login = dtmAccess->xsUserName();
    const QString perNo = dtmAccess->GetLoginPERNO(login);
    // Read once, so Effective and Created hold exactly the same moment.
    const QDateTime now = DateTimeToQDateTime(Now());
    tasks.Append();
    tasks.FieldByName(QStringLiteral("Effective")).SetValue(now);
    tasks.FieldByName(QStringLiteral("Created")).SetValue(now);
    // The creator is kept twice, as personnel number here and as login in CreaterUser; the
    // dialog's status line shows the login.
    tasks.FieldByName(QStringLiteral("CreatedBy")).SetAsString(perNo);
    tasks.FieldByName(QStringLiteral("CreaterUser")).SetAsString(login);
    tasks.FieldByName(QStringLiteral("Performer")).SetAsString(perNo);
    tasks.FieldByName(QStringLiteral("PerformerName"))
        .SetAsString(dtmAccess->GetUserLongName(login, false));
    tasks.FieldByName(QStringLiteral("PerformerUnit")).SetAsString(dtmAccess->GetUserUnit(login));
    TfrmAnalysis::EvidenceAnalysisTask(tasks, false);
    // Needed after a cancel as well: if the dropped row was the only one, Edit and Delete have to
    // be disabled.
    UpdateButtons();
}

void TfrmAnalysisItems::btnEditClick() {
    TfrmAnalysis::EvidenceAnalysisTask(dtmOffense->vtEvidenceTasks, false);
    UpdateButtons();
}

void TfrmAnalysisItems::btnDeleteClick() {
    // Only Yes goes on to delete; another answer leaves the table unchanged.
    if (core::MessageDlg(QStringLiteral("Delete selected Analysis Task?"),
                         core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    dtmOffense->vtEvidenceTasks.Delete();
    UpdateButtons();
}
