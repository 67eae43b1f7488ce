/*
 * Edits one analysis task in a modal dialog, working directly on the caller's dataset. The
 * constructor binds the controls to dsTask and opens the type and status lists, but the task
 * itself arrives later through SetDataSet. EvidenceAnalysisTask runs the sequence: build, choose
 * the notes layout, attach the dataset, show. Typing and the employee lookup both change the
 * dataset's row, and done settles that row and closes the lists.
 */
#include "supplements/fmAnalysis.h"

#include "foundation/dmMastCfg.h"
#include "foundation/fmSearchEmpMast.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const int FormWidth = 520;
// This height includes the notes panel; without notes the form is 420 - 160 = 260 high.
const int FormHeight = 420;
const int NotesHeight = 160;

// Joins a user field and a time field as the user, two spaces, then the short date with hours and
// minutes (nn stands for minutes). If the time is null, only the user and the spaces remain.
QString Stamp(const db::DataSet& ATask, const char* AUser, const char* AWhen) {
    const db::Field& when = ATask.FieldByName(QLatin1String(AWhen));
    return ATask.FieldByName(QLatin1String(AUser)).AsString() + QStringLiteral("  ") +
           (when.IsNull() ? QString() : FormatDateTime(QStringLiteral("ddddd hh:nn"),
                                                       when.AsDateTime()));
}

}  // namespace

// Needs dtmMastCfg, whose connection the two code lists use. No task is attached yet.
TfrmAnalysis::TfrmAnalysis(QWidget* owner) : TOrvThemeForm(owner), dsTask(this) {
    setObjectName(QStringLiteral("frmAnalysis"));
    setWindowTitle(QStringLiteral("Evidence Analysis Task"));
    // The entries hold references, so the loop below sets up the member queries themselves.
    const struct {
        TTvMSQuery& query;
        const char* name;
        const char* table;
    } lists[] = {{qryAnalysisType, "qryAnalysisType", "CFG_AnalysisType"},
                 {qryAnalysisStatus, "qryAnalysisStatus", "CFG_AnalysisStatus"}};
    for (const auto& list : lists) {
        list.query.setObjectName(QLatin1String(list.name));
        list.query.SetConnection(&dtmMastCfg->dbCFG);
        list.query.SetReadOnly(true);
        // The two dots leave out the schema, so SQL Server uses the default one in the Evidence
        // database. Include is selected because the drop-down filter further down tests it.
        list.query.SetSQL(QStringLiteral("SELECT UniqueKey, Description, Include FROM Evidence..") +
                          QLatin1String(list.table) + QStringLiteral(" ORDER BY Description"));
    }

    const ui::BoundControls bound(dsTask);
    // The combos store a list row's UniqueKey in the task and show its Description.
    cboType = bound.Lookup(this, "cboType", "TypeID", &qryAnalysisType, "UniqueKey", "Description");
    cboStatus = bound.Lookup(this, "cboStatus", "StatusID", &qryAnalysisStatus, "UniqueKey",
                             "Description");
    edtEffective = bound.Date(this, "edtEffective", "Effective");
    edtEffective->SetDisplayFormat(QStringLiteral("ddddd"));
    edtDescription = bound.Edit(this, "edtDescription", "Description", false);
    edtPerformerName = bound.Edit(this, "edtPerformerName", "PerformerName", false);
    edtPerformerUnit = bound.Edit(this, "edtPerformerUnit", "PerformerUnit", false);
    // Read-only because name and unit have to belong to the same employee as the Performer number;
    // LookUpPerformer writes the three together.
    for (ui::DBEdit* edit : {edtPerformerName, edtPerformerUnit})
        edit->setReadOnly(true);
    btnPerformer = new QPushButton(QStringLiteral("..."), this);
    btnPerformer->setObjectName(QStringLiteral("btnPerformer"));
    btnPerformer->setMaximumWidth(btnPerformer->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    auto* performer = new QHBoxLayout;
    performer->addWidget(edtPerformerName, 2);
    performer->addWidget(edtPerformerUnit, 1);
    performer->addWidget(btnPerformer);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Type"), cboType);
    fields->addRow(QStringLiteral("Status"), cboStatus);
    fields->addRow(QStringLiteral("Effective Date"), edtEffective);
    fields->addRow(QStringLiteral("Description"), edtDescription);
    fields->addRow(QStringLiteral("Assigned To"), performer);

    pnlNotes = new QWidget(this);
    pnlNotes->setObjectName(QStringLiteral("pnlNotes"));
    memNotes = new ui::DBMemo(pnlNotes);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->SetDataSource(&dsTask);
    memNotes->SetDataField(QStringLiteral("Notes"));
    memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* notes = new QVBoxLayout(pnlNotes);
    notes->setContentsMargins(0, 0, 0, 0);
    notes->addWidget(new QLabel(QStringLiteral("Notes"), pnlNotes));
    notes->addWidget(memNotes, 1);
    pnlNotes->resize(FormWidth, NotesHeight);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    stbStatus = new QStatusBar(this);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    stbStatus->setSizeGripEnabled(false);
    lblStatus = new QLabel(stbStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    stbStatus->addWidget(lblStatus, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(pnlNotes, 1);
    layout->addLayout(buttons);
    layout->addWidget(stbStatus);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(FormWidth, FormHeight);

    // In Qt both accept and reject end in done, so the choice between posting and cancelling is
    // made there and not in these connections.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The button passes no first character and searches by name.
    ui::ConnectUserAction(btnPerformer, &QPushButton::clicked, this,
                          [this] { LookUpPerformer(QChar(), false); });
    // Typing in a read-only performer box opens the lookup with that character, searching by unit
    // if it was typed in the unit box. Keys with no single printable character, such as Tab or the
    // arrows, return false and keep their usual effect.
    for (ui::DBEdit* edit : {edtPerformerName, edtPerformerUnit})
        OnControlEvent(edit, QEvent::KeyPress, [this, edit](QEvent* AEvent) {
            const QString text = static_cast<QKeyEvent*>(AEvent)->text();
            if (text.size() != 1 || !text.front().isPrint()) return false;
            ui::RunUserAction(
                [&] { LookUpPerformer(text.front(), edit == edtPerformerUnit); });
            return true;
        });
    // Catches Escape before the memo sees it, so the key cancels the dialog from inside the notes
    // too.
    OnControlEvent(memNotes, QEvent::KeyPress, [this](QEvent* AEvent) {
        if (static_cast<QKeyEvent*>(AEvent)->key() != Qt::Key_Escape) return false;
        reject();
        return true;
    });
    // Only what is in use is offered; a retired value stays shown where a
    // task has it.
    for (ui::DBLookupCombo* combo : {cboType, cboStatus}) {
        db::DataSet* list = combo->ListDataSet();
        connect(combo, &ui::DBLookupCombo::DropDown, this, [list] {
            list->SetFilter(QStringLiteral("Include = True"));
            list->SetFiltered(true);
        });
        // Lifting the filter brings the retired rows back, so a key that points to one finds its
        // description again.
        connect(combo, &ui::DBLookupCombo::CloseUp, this, [list] { list->SetFiltered(false); });
    }

    // Opened only once their connection and SQL are set. As done closes them and nothing here
    // reopens them, a form serves one showing.
    qryAnalysisType.Open();
    qryAnalysisStatus.Open();
}

TfrmAnalysis::~TfrmAnalysis() = default;

void TfrmAnalysis::EvidenceAnalysisTask(db::DataSet& aDataSet, bool bShowNotes) {
    TfrmAnalysis form;
    // Must come before the form is shown, since SetShowNotes ignores a visible form.
    form.SetShowNotes(bShowNotes);
    form.SetDataSet(&aDataSet);
    ui::ShowModal(form);
}

void TfrmAnalysis::SetDataSet(db::DataSet* AValue) {
    dsTask.SetDataSet(AValue);
}

bool TfrmAnalysis::ShowNotes() const {
    // Asks isHidden rather than isVisible because a child isn't visible until its form is, and
    // SetShowNotes needs the answer before that.
    return !pnlNotes->isHidden();
}

// Does nothing if the panel is already in the wanted state or the form is on screen. Turning notes
// off takes the form from 520 by 420 to a fixed 520 by 260; turning them on again restores 420.
void TfrmAnalysis::SetShowNotes(bool AValue) {
    if (AValue == ShowNotes() || isVisible()) return;
    const int height = this->height() + (AValue ? NotesHeight : -NotesHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, AValue);
    pnlNotes->setVisible(AValue);
    if (AValue) {
        // setFixedSize also capped the maximum size, so the cap has to go before the form can
        // grow.
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setMinimumHeight(height);
        resize(width(), height);
    } else {
        setFixedSize(width(), height);
    }
}

void TfrmAnalysis::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored, and don't fill the status line again.
    if (!event->spontaneous()) FormShow();
}

// Shows who created the task until ModifiedBy has a value, then who last modified it. Without a
// dataset the status line stays empty.
void TfrmAnalysis::FormShow() {
    const db::DataSet* task = DataSet();
    if (!task) return;
    lblStatus->setText(
        task->FieldByName(QStringLiteral("ModifiedBy")).AsString().trimmed().isEmpty()
            ? QStringLiteral("Created: ") + Stamp(*task, "CreaterUser", "Created")
            : QStringLiteral("Last Modified: ") + Stamp(*task, "ModifierUser", "Modified"));
}

// Lets the user pick an employee and copies number, name and unit into the task. perNo goes in as
// the current performer and comes back as the chosen one. If the lookup returns false, the task
// isn't touched or even put into edit.
void TfrmAnalysis::LookUpPerformer(QChar AKey, bool AByUnit) {
    db::DataSet* task = DataSet();
    if (!task) return;
    QString perNo = task->FieldByName(QStringLiteral("Performer")).AsString(), name, callNo, unit;
    if (!TfrmSearchEmpMast::LookUpEmployee(perNo, name, callNo, unit,
                                           QStringLiteral("Assigned Officer"),
                                           &dtmMastCfg->dbEmpMast, AKey,
                                           AByUnit ? TTvSearchField::sfUnit : TTvSearchField::sfName,
                                           QString()))
        return;
    if (!dsTask.Editing()) task->Edit();
    task->FieldByName(QStringLiteral("PerformerName")).SetAsString(name.trimmed());
    task->FieldByName(QStringLiteral("PerformerUnit")).SetAsString(unit.trimmed());
    task->FieldByName(QStringLiteral("Performer")).SetAsString(perNo);
}

// OK, Cancel and Escape lead here. A row in edit is posted or cancelled before the base call ends
// the dialog; if nothing was being edited, the row is left as it is.
void TfrmAnalysis::done(int result) {
    if (db::DataSet* task = DataSet(); task && dsTask.Editing()) {
        if (result == QDialog::Accepted)
            task->Post();
        else
            task->Cancel();
    }
    qryAnalysisType.Close();
    qryAnalysisStatus.Close();
    TOrvThemeForm::done(result);
}
