// The subject-resistance editor's Witness(es) and Narrative(s) pages:
// witnesses taken from the offense report's persons, and narratives written
// per reporting officer, finished by their writers and approved one by one.
#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "foundation/utTvUtils.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SpellingDialog.h"
#include "supplements/dmSRR.h"
#include "supplements/fmSRR.h"
#include "supplements/utSRRRows.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor clFuchsia(255, 0, 255);
const QColor clRed(255, 0, 0);
const QColor clBlue(0, 0, 255);
const QColor clPurple(128, 0, 128);

// Reads the current row of the dataset, so callers check HasRow first, or pass the row that a grid
// cell belongs to.
bool Flag(const db::DataSet& ADataSet, const char* AField) {
    return ADataSet.FieldByName(QLatin1String(AField)).AsBoolean();
}

// The text colour of a narrative row: not finished, awaiting approval, or
// the grid's own.
QColor NarrativeColour(bool AFinished, bool AApproved) {
    // A finished, unapproved row fails this test and takes the next one, giving red. An approved
    // row passes both tests, whatever its Finished flag says, and gets an invalid QColor, which
    // leaves the grid's colour alone.
    if (!AFinished && !AApproved) return clFuchsia;
    if (!AApproved) return clRed;
    return {};
}

}  // namespace

using srr::ActionButton;
using srr::AppendReportRow;
using srr::Confirmed;
using srr::EditRow;
using srr::HasRow;
using srr::Key;
using srr::Quoted;

// Builds the controls only; ConnectNarrativesPage attaches the handlers. The actions come first
// because the buttons at the foot of the page are made from them.
void TfrmSRR::CreateWitnessesPage() {
    actAddWitness = AddNamedAction("actAddWitness", QStringLiteral("&Add Witness"));
    actDeleteWitness = AddNamedAction("actDeleteWitness", QStringLiteral("&Delete Witness"));
    auto* page = new QVBoxLayout(tsWitnesses);
    grdWitnesses = new ui::DBGrid(tsWitnesses);
    grdWitnesses->setObjectName(QStringLiteral("grdWitnesses"));
    grdWitnesses->SetDataSource(dtsWitnesses);
    // The grid only selects a row. Changes go through the add and delete actions, which write a
    // log row in the same transaction.
    grdWitnesses->SetReadOnly(true);
    grdWitnesses->SetRowSelect(true);
    grdWitnesses->SetColumns({{QStringLiteral("Name"), QStringLiteral("Name"), 39},
                              {QStringLiteral("Age"), QStringLiteral("Age"), 7},
                              {QStringLiteral("RaceDescript"), QStringLiteral("Race"), 12},
                              {QStringLiteral("SexDescript"), QStringLiteral("Sex"), 10},
                              {QStringLiteral("MNINo"), QStringLiteral("MNI No"), 22},
                              {QStringLiteral("DateOnly"), QStringLiteral("Date Added"), 12},
                              {QStringLiteral("ModifiedBy"), QStringLiteral("Added By"), 24}});
    page->addWidget(grdWitnesses, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ActionButton(tsWitnesses, "btnAddWitness", actAddWitness));
    buttons->addWidget(ActionButton(tsWitnesses, "btnDeleteWitness", actDeleteWitness));
    buttons->addStretch();
    page->addLayout(buttons);
}

// Lays the page out from top to bottom: grid, colour legend, buttons, detail panel, status banner
// and text editor. The finish and approve actions and the expunge/seal button are used here but
// not created here, so they must exist before this runs.
void TfrmSRR::CreateNarrativesPage() {
    actAddNarrative = AddNamedAction("actAddNarrative", QStringLiteral("&Add Narrative"));
    actDeleteNarrative = AddNamedAction("actDeleteNarrative", QStringLiteral("&Delete Narrative"));
    actSpellCheckNarrative =
        AddNamedAction("actSpellCheckNarrative", QStringLiteral("Spell &Check"));
    auto* page = new QVBoxLayout(tsNarratives);
    grdNarratives = new ui::DBGrid(tsNarratives);
    grdNarratives->setObjectName(QStringLiteral("grdNarratives"));
    grdNarratives->SetDataSource(dtsNarratives);
    grdNarratives->SetReadOnly(true);
    grdNarratives->SetRowSelect(true);
    grdNarratives->SetColumns(
        {{QStringLiteral("DateAddedText"), QStringLiteral("Narrative Date/Time"), 18},
         {QStringLiteral("RptOffCallNo"), QStringLiteral("Call No"), 5},
         {QStringLiteral("RptOffName"), QStringLiteral("Reporting Officer Name"), 40},
         {QStringLiteral("RptOffUnit"), QStringLiteral("Unit"), 41},
         {QStringLiteral("RptTaker"), QStringLiteral("Report Taker"), 15}});
    // The callback takes both flags from the row that owns the cell, not from the cell's own
    // field, so every column of a narrative gets the same text colour.
    grdNarratives->Model().SetCalcCellColors(
        [](const db::Field& field, bool, ui::CellColors& colors) {
            const db::DataSet& row = field.Owner();
            colors.foreground = NarrativeColour(Flag(row, "Finished"), Flag(row, "Approved"));
        });
    page->addWidget(grdNarratives, 1);
    auto* legend = new QHBoxLayout;
    // The legend uses the same colour constants as NarrativeColour, so a changed constant alters
    // both together. Approved rows have no entry because they keep the grid's own colour.
    for (const auto& [name, text, colour] :
         {std::tuple{"shpNotFinished", "Not Finished", clFuchsia},
          std::tuple{"shpRequiresApproval", "Requires Approval", clRed}}) {
        auto* shape = new QLabel(tsNarratives);
        shape->setObjectName(QLatin1String(name));
        shape->setFixedSize(14, 14);
        shape->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
        legend->addWidget(shape);
        legend->addWidget(new QLabel(QLatin1String(text), tsNarratives));
    }
    legend->addStretch();
    page->addLayout(legend);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ActionButton(tsNarratives, "btnAddNarrative", actAddNarrative));
    buttons->addWidget(ActionButton(tsNarratives, "btnDeleteNarrative", actDeleteNarrative));
    buttons->addWidget(ActionButton(tsNarratives, "btnFinishNarrative", actFinishNarrative));
    buttons->addWidget(ActionButton(tsNarratives, "btnApproveNarrative", actApproveNarrative));
    buttons->addWidget(ActionButton(tsNarratives, "btnSpellCheckNarrative", actSpellCheckNarrative));
    // The button already exists with another parent or none; it is moved here so that this page
    // owns and shows it.
    btnExpungeSealNarrative->setParent(tsNarratives);
    buttons->addWidget(btnExpungeSealNarrative);
    buttons->addStretch();
    page->addLayout(buttons);

    pnlNarrative = new QWidget(tsNarratives);
    pnlNarrative->setObjectName(QStringLiteral("pnlNarrative"));
    // Controls made through this helper use the same data source as the grid, so they show the
    // narrative selected there.
    const ui::BoundControls bound(*dtsNarratives);
    auto* detail = new QGridLayout(pnlNarrative);
    cboNarrativeForward = bound.Combo(pnlNarrative, "cboNarrativeForward", "ForwardForApprovalUnit");
    // The empty entry lets the forwarding choice be left blank.
    cboNarrativeForward->AddItem(QString());
    // Takes the member pointer by reference, so one call both creates the label and stores it in
    // the form's field.
    const auto label = [this](QLabel*& l, const char* name) {
        l = new QLabel(pnlNarrative);
        l->setObjectName(QLatin1String(name));
    };
    label(lblNarrativeApprovedBy, "lblNarrativeApprovedBy");
    lblNarrativeApprovedBy->setText(QStringLiteral("Narrative Approved By"));
    label(edtNarrativeApprovalName, "edtNarrativeApprovalName");
    label(edtNarrativeApprovalDateTime, "edtNarrativeApprovalDateTime");
    edtRptOffCallNo = bound.Edit(pnlNarrative, "edtRptOffCallNo", "RptOffCallNo", false);
    edtRptOffName = bound.Edit(pnlNarrative, "edtRptOffName", "RptOffName", false);
    edtRptOffUnit = bound.Edit(pnlNarrative, "edtRptOffUnit", "RptOffUnit", false);
    // The three values describe one officer and are written together by SelectNarrativeOfficer.
    // Typing into a single field could pair one officer's name with another's unit or key.
    for (ui::DBEdit* e : {edtRptOffCallNo, edtRptOffName, edtRptOffUnit})
        e->setReadOnly(true);
    btnNarrativeOfficer = new QPushButton(QStringLiteral("..."), pnlNarrative);
    btnNarrativeOfficer->setObjectName(QStringLiteral("btnNarrativeOfficer"));
    btnNarrativeOfficer->setToolTip(QStringLiteral("Select Reporting Officer"));
    // Enter in a field is no click on the lookup.
    btnNarrativeOfficer->setAutoDefault(false);
    detail->addWidget(new QLabel(QStringLiteral("*Forward for Approval/Follow up To"), pnlNarrative),
                      0, 0);
    detail->addWidget(cboNarrativeForward, 0, 1);
    detail->addWidget(lblNarrativeApprovedBy, 0, 2);
    detail->addWidget(edtNarrativeApprovalName, 0, 3);
    detail->addWidget(edtNarrativeApprovalDateTime, 0, 4);
    detail->addWidget(new QLabel(QStringLiteral("Call Number"), pnlNarrative), 1, 0);
    detail->addWidget(edtRptOffCallNo, 1, 1);
    detail->addWidget(btnNarrativeOfficer, 1, 2);
    detail->addWidget(new QLabel(QStringLiteral("Narrative Reporting Officer"), pnlNarrative), 2, 0);
    detail->addWidget(edtRptOffName, 2, 1);
    detail->addWidget(new QLabel(QStringLiteral("Unit"), pnlNarrative), 2, 2);
    detail->addWidget(edtRptOffUnit, 2, 3, 1, 2);
    page->addWidget(pnlNarrative);
    lblNarrative = new QLabel(QStringLiteral("Narrative"), tsNarratives);
    lblNarrative->setObjectName(QStringLiteral("lblNarrative"));
    page->addWidget(lblNarrative);
    pnlNarrativeStatus = new QLabel(tsNarratives);
    pnlNarrativeStatus->setObjectName(QStringLiteral("pnlNarrativeStatus"));
    pnlNarrativeStatus->setAlignment(Qt::AlignCenter);
    pnlNarrativeStatus->setAutoFillBackground(true);
    page->addWidget(pnlNarrativeStatus);
    redNarrative = new ui::DBRichEdit(tsNarratives);
    redNarrative->setObjectName(QStringLiteral("redNarrative"));
    redNarrative->SetPlainText(true);
    redNarrative->SetDataSource(dtsNarratives);
    redNarrative->SetDataField(QStringLiteral("Narrative"));
    redNarrative->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(redNarrative, 2);
}

// Must run after both Create methods, since it connects the actions and controls they make. It
// serves the witnesses page as well. The finish and approve actions are not connected here.
void TfrmSRR::ConnectNarrativesPage() {
    RunOnTrigger(actAddWitness, &TfrmSRR::actAddWitnessExecute);
    RunOnTrigger(actDeleteWitness, &TfrmSRR::actDeleteWitnessExecute);
    RunOnTrigger(actAddNarrative, &TfrmSRR::actAddNarrativeExecute);
    RunOnTrigger(actDeleteNarrative, &TfrmSRR::actDeleteNarrativeExecute);
    RunOnTrigger(actSpellCheckNarrative, &TfrmSRR::actSpellCheckNarrativeExecute);
    connect(btnNarrativeOfficer, &QPushButton::clicked, this,
            [this] { Act([this] { SelectNarrativeOfficer(); }); });
    // The officer fields are read-only, so typing in one of them opens the officer lookup instead.
    for (ui::DBEdit* e : {edtRptOffCallNo, edtRptOffName, edtRptOffUnit})
        OnControlEvent(e, QEvent::KeyPress, [this](QEvent* event) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Only printable characters count. A "K" opens the lookup and is reported as handled,
            // while an arrow key (no text) or Tab (a control character) returns false and keeps
            // its usual effect.
            if (text.isEmpty() || !text[0].isPrint()) return false;
            Act([this] { SelectNarrativeOfficer(); });
            return true;
        });
    OnControlEvent(pnlNarrativeStatus, QEvent::MouseButtonDblClick, [this](QEvent*) {
        pnlNarrativeStatusDblClick();
        return true;
    });
    // Changes of the kinds Record and UpdateRecord do not rebuild the page; the other kinds do.
    // The finish and approve methods therefore call ShowNarrativeStatus themselves once their
    // flags are written.
    connect(dtsNarratives, &ui::DataSource::DataChanged, this, [this](db::DataChange change) {
        if (change != db::DataChange::Record && change != db::DataChange::UpdateRecord)
            NarrativeChanged();
    });
    // Whether a witness can be deleted depends on there being a current row, so the actions are
    // worked out again when the witness data changes.
    connect(dtsWitnesses, &ui::DataSource::DataChanged, this, [this] { UpdateNarrativeActions(); });
    connect(redNarrative, &QTextEdit::selectionChanged, this, [this] { UpdateIncidentActions(); });
    // Spell check is offered only while the editor holds text, so typing the first character or
    // deleting the last one has to update the actions.
    connect(redNarrative, &QTextEdit::textChanged, this, [this] { UpdateNarrativeActions(); });
}

// Brings the narrative part of the page into line with the current row. With no narratives, the
// panel, caption, banner and editor are hidden and only the grid, legend and buttons remain.
void TfrmSRR::NarrativeChanged() {
    const db::Query& narratives = dtmSRR->qryNarratives;
    const bool any = HasRow(narratives);
    // The casts give the list elements one common type; a braced list of different pointer types
    // would not compile in this loop.
    for (QWidget* w : {static_cast<QWidget*>(pnlNarrative), static_cast<QWidget*>(lblNarrative),
                       static_cast<QWidget*>(pnlNarrativeStatus),
                       static_cast<QWidget*>(redNarrative)})
        w->setVisible(any);
    // The order matters: ShowNarrativeStatus sets the editor's read-only state, and
    // UpdateNarrativeActions then reads that state to decide on spell check. Swapped, the spell
    // check action would follow the previous row.
    ShowNarrativeStatus();
    UpdateNarrativeActions();
}

// Sets the banner, approval details and write lock from the current row's flags. Without a row it
// leaves the controls as they were, which does not show because NarrativeChanged hides them.
void TfrmSRR::ShowNarrativeStatus() {
    const db::Query& narratives = dtmSRR->qryNarratives;
    if (!HasRow(narratives)) return;
    const bool finished = Flag(narratives, "Finished");
    const bool approved = Flag(narratives, "Approved");
    // Approved is tested first and so wins over Finished. Finished but not approved gives blue and
    // UNAPPROVED; neither flag gives purple and UNFINISHED. Red means approved here, whereas in
    // the grid red text means awaiting approval.
    const QColor background = approved ? clRed : finished ? clBlue : clPurple;
    pnlNarrativeStatus->setText(approved   ? QStringLiteral("APPROVED")
                                : finished ? QStringLiteral("UNAPPROVED")
                                           : QStringLiteral("UNFINISHED"));
    pnlNarrativeStatus->setStyleSheet(
        QStringLiteral("background-color: %1; color: yellow; font-weight: bold;")
            .arg(background.name()));
    // The approval labels are filled below for every narrative but shown only for an approved one.
    for (QWidget* w : {static_cast<QWidget*>(lblNarrativeApprovedBy),
                       static_cast<QWidget*>(edtNarrativeApprovalName),
                       static_cast<QWidget*>(edtNarrativeApprovalDateTime)})
        w->setVisible(approved);
    edtNarrativeApprovalName->setText(
        narratives.FieldByName(QStringLiteral("ApprovalName")).AsString());
    // A narrative that has not been approved may have no approval time, so a null is shown as
    // empty text and never formatted. In the format, mm is the month and nn the minutes.
    const db::Field& at = narratives.FieldByName(QStringLiteral("ApprovalDateTime"));
    edtNarrativeApprovalDateTime->setText(
        at.IsNull() ? QString() : FormatDateTime(QStringLiteral("mm/dd/yy  hh:nn"), at.AsDateTime()));
    // Only an unfinished narrative is written in, and only in full mode.
    const bool editable = !finished && !AccessLevelViewOnly;
    // Disabling the panel also stops the officer lookup and the forwarding choice. The editor is
    // made read-only instead of disabled, so a finished text can still be scrolled and selected.
    pnlNarrative->setEnabled(editable);
    redNarrative->SetReadOnly(!editable);
}

// Decides each action from the access mode, the active page and the state of the current row. It
// has to be called again whenever one of these, or the editor's text, changes.
void TfrmSRR::UpdateNarrativeActions() {
    const TdtmSRR& m = *dtmSRR;
    const QWidget* page = pcPageControl->ActivePage();
    const bool full = !AccessLevelViewOnly;
    const bool witnesses = page == tsWitnesses;
    const bool narratives = page == tsNarratives;
    const bool narrative = HasRow(m.qryNarratives);
    // The row test comes first in both expressions, so the flags are not read from an empty
    // dataset.
    const bool finished = narrative && Flag(m.qryNarratives, "Finished");
    const bool approved = narrative && Flag(m.qryNarratives, "Approved");
    actAddWitness->setEnabled(full && witnesses);
    actDeleteWitness->setEnabled(full && witnesses && HasRow(m.qryWitnesses));
    actAddNarrative->setEnabled(full && narratives);
    actDeleteNarrative->setEnabled(full && narratives && narrative && !finished);
    // Looks at the editor's live text, not the stored field, because typed text may not have
    // reached the row yet.
    actSpellCheckNarrative->setEnabled(full && narratives && narrative &&
                                       !redNarrative->toPlainText().isEmpty() &&
                                       !redNarrative->ReadOnly());
    // Stays enabled for a finished narrative that is not yet approved, because the same action
    // also marks it unfinished again.
    actFinishNarrative->setEnabled(full && narratives && narrative && !approved);
    // Does not depend on full mode: actApproveNarrativeExecute checks the rights of the person
    // approving, who may be someone other than the current user.
    actApproveNarrative->setEnabled(narratives && finished && !approved);
}

// A double click on the banner takes the narrative's next step: an unfinished one is finished, a
// finished one is approved, and an approved one is left alone.
void TfrmSRR::pnlNarrativeStatusDblClick() {
    const db::Query& narratives = dtmSRR->qryNarratives;
    if (!HasRow(narratives) || Flag(narratives, "Approved")) return;
    QAction* action = Flag(narratives, "Finished") ? actApproveNarrative : actFinishNarrative;
    // Goes through the action, so the banner obeys the same conditions as the button. In view-only
    // mode, for example, a double click on UNFINISHED does nothing.
    if (action->isEnabled()) action->trigger();
}

// ---------------------------------------------------------------------------
// Witnesses.

void TfrmSRR::actAddWitnessExecute() {
    TdtmSRR& m = *dtmSRR;
    // The new witness is tied to the current report through its key, so there must be a report
    // row.
    if (AccessLevelViewOnly || !HasRow(m.qrySRR)) return;
    const core::HourglassGuard hourglass;
    const QString report = m.ReportKey();
    // Offers the persons of this offense report except the subject and those already witnesses on
    // this report. With persons A (the subject), B (a witness) and C, only C is listed, so the
    // same person is not offered twice. The callback copies the chosen row into the witness table,
    // so each column it reads must be in this select list.
    PickFromOffense(
        QStringLiteral("Select Witness"),
        QStringLiteral("SELECT P.LName, P.FName, P.MName, P.Title, P.Approx_Age, P.ECSOID, "
                       "P.Race, P.Sex, P.UniqueKey\n"
                       "FROM Off_Per P WITH (NOLOCK)\n"
                       "WHERE P.OffenseReportUniqueFKey = :OffenseKey AND P.UniqueKey <> "
                       ":SubjectKey\n"
                       "  AND NOT EXISTS (SELECT 1 FROM RMS..SRR_Witness W WITH (NOLOCK)\n"
                       "    WHERE W.FKReport = :ReportKey AND W.PersonUniqueKey = P.UniqueKey)\n"
                       "ORDER BY P.LName, P.FName, P.MName, P.Title, P.DOB"),
        {{QStringLiteral("OffenseKey"), FOffenseReportUniqueFKey},
         {QStringLiteral("SubjectKey"), m.SubjectKey()},
         {QStringLiteral("ReportKey"), report}},
        {u"ECSOID\t15\tMaster Name Index No."_qs, u"FName\t15\tFirst\tF\tPerson Name"_qs,
         u"MName\t15\tMiddle\tF\tPerson Name"_qs, u"LName\t20\tLast\tF\tPerson Name"_qs,
         u"Title\t5\tTitle\tF\tPerson Name"_qs},
        2, QStringLiteral("There are not any persons to add to this report."),
        [&](db::Query& person) {
            const auto from = [&person](const char* column) {
                return person.FieldByName(QLatin1String(column)).AsString();
            };
            // The witness and its log row are written in one transaction, so neither is kept
            // without the other.
            m.InTransaction({&m.qryWitnesses}, [&] {
                db::Query& w = m.qryWitnesses;
                w.Append();
                // The key is made before the row is filled because the log entry has to name the
                // same key.
                const QString key = CreateUniqueKey();
                // Two person keys are stored, and they are easily confused:
                // OffenseReportPersonUniqueFKey is the subject of the report, while
                // PersonUniqueKey is the witness. The query above tests PersonUniqueKey to leave
                // out persons already added. The name is stored both in its parts and as one
                // formatted string.
                const std::pair<const char*, QString> values[] = {
                    {"OffenseNo", FOffenseNo},
                    {"OffenseReportUniqueFKey", FOffenseReportUniqueFKey},
                    {"OffenseReportPersonUniqueFKey", m.SubjectKey()},
                    {"PersonUniqueKey", from("UniqueKey")},
                    {"UniqueKey", key},
                    {"FKReport", report},
                    {"MNINo", from("ECSOID")},
                    {"Name", FormatPersonName(from("FName"), from("MName"), from("LName"),
                                              from("Title"), 40)},
                    {"FName", from("FName")},
                    {"MName", from("MName")},
                    {"LName", from("LName")},
                    {"Race", from("Race")},
                    {"Sex", from("Sex")},
                    {"Age", from("Approx_Age")},
                    {"ModifiedBy", dtmAccess->UserName()}};
                for (const auto& [field, value] : values)
                    w.FieldByName(QLatin1String(field)).SetAsString(value);
                // Kept out of the list above because it is set as a date and time, not as a
                // string.
                w.FieldByName(QStringLiteral("DateTime")).SetAsDateTime(Now());
                m.LogReport(etAdd, QStringLiteral("Witness added ") + Quoted(key),
                            QStringLiteral("qryWitnesses"));
                w.Post();
            });
            // The grid shows columns such as RaceDescript, SexDescript and DateOnly that are not
            // filled above, so the rows are read again.
            RefreshDataSetKeepPosition(m.qryWitnesses);
        });
}

void TfrmSRR::actDeleteWitnessExecute() {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || !HasRow(m.qryWitnesses)) return;
    if (!Confirmed(QStringLiteral("Delete the selected Witness?"))) return;
    // Pending edits are dropped before the delete. The key is read only after that, so the log
    // names the row that is current when Delete runs, and it is read before the delete because the
    // row is gone afterwards.
    if (m.qryWitnesses.State() != db::DataSetState::Browse) m.qryWitnesses.Cancel();
    const QString key = Key(m.qryWitnesses);
    m.InTransaction({&m.qryWitnesses}, [&] {
        m.LogReport(etDelete, QStringLiteral("Witness deleted ") + Quoted(key),
                    QStringLiteral("qryWitnesses"));
        m.qryWitnesses.Delete();
    });
}

// ---------------------------------------------------------------------------
// Narratives.

void TfrmSRR::actAddNarrativeExecute() {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || !HasRow(m.qrySRR)) return;
    // Both flags are set explicitly, so the new narrative starts as unfinished and can be edited.
    // The row and its log entry share one transaction.
    m.InTransaction({&m.qryNarratives}, [&] {
        db::Query& n = m.qryNarratives;
        const QString key = AppendReportRow(n);
        n.FieldByName(QStringLiteral("FKReport")).SetAsString(m.ReportKey());
        n.FieldByName(QStringLiteral("Finished")).SetAsBoolean(false);
        n.FieldByName(QStringLiteral("Approved")).SetAsBoolean(false);
        m.LogReport(etAdd, QStringLiteral("Narrative added ") + Quoted(key),
                    QStringLiteral("qryNarratives"));
        n.Post();
    });
    RefreshDataSetKeepPosition(m.qryNarratives);
    // Comes last because NarrativeChanged hides the editor while the report has no narratives, and
    // the first one only makes it visible once its row exists.
    redNarrative->setFocus();
}

void TfrmSRR::actDeleteNarrativeExecute() {
    TdtmSRR& m = *dtmSRR;
    // Unlike a witness, a narrative can be locked: a finished one must be marked unfinished before
    // it can be deleted, and actFinishNarrativeExecute refuses that once it is approved.
    if (AccessLevelViewOnly || !HasRow(m.qryNarratives) || Flag(m.qryNarratives, "Finished"))
        return;
    if (!Confirmed(QStringLiteral("Delete the selected Narrative?"))) return;
    if (m.qryNarratives.State() != db::DataSetState::Browse) m.qryNarratives.Cancel();
    // Read after the cancel and before the delete, for the same reason as in
    // actDeleteWitnessExecute.
    const QString key = Key(m.qryNarratives);
    m.InTransaction({&m.qryNarratives}, [&] {
        m.LogReport(etDelete, QStringLiteral("Narrative deleted ") + Quoted(key),
                    QStringLiteral("qryNarratives"));
        m.qryNarratives.Delete();
    });
}

void TfrmSRR::actSpellCheckNarrativeExecute() {
    TdtmSRR& m = *dtmSRR;
    if (!HasRow(m.qryNarratives)) return;
    // The row must be in edit state before the spelling dialog changes the bound text. Nothing is
    // posted here, so the corrections stay pending along with other typing.
    EditRow(m.qryNarratives);
    ui::CheckSpelling(redNarrative, *SpellChecker);
}

// Lets the user pick the reporting officer from the offense report's officers and copies the
// choice into the narrative. The button and the key handler call it directly, without an action
// that could be disabled, so it repeats the access and finished checks itself. In the query,
// ISNULL keeps officers with a null key listed, since comparing null with the assigned key would
// not be true.
void TfrmSRR::SelectNarrativeOfficer() {
    TdtmSRR& m = *dtmSRR;
    if (AccessLevelViewOnly || !HasRow(m.qryNarratives) || Flag(m.qryNarratives, "Finished"))
        return;
    // Only a narrative with an officer's key leaves one out: an officer row
    // written elsewhere without a key is no narrative's officer.
    PickFromOffense(
        QStringLiteral("Select Reporting Officer"),
        QStringLiteral("SELECT A.Name, A.CallNo, A.Unit, A.Agency, A.PerNo, A.UniqueKey\n"
                       "FROM Off_Agencies A WITH (NOLOCK)\n"
                       "WHERE A.OffenseReportUniqueFKey = :OffenseKey\n"
                       "  AND (:Assigned = '' OR ISNULL(A.UniqueKey, '') <> :Assigned)\n"
                       "ORDER BY A.Name, A.CallNo"),
        {{QStringLiteral("OffenseKey"), FOffenseReportUniqueFKey},
         {QStringLiteral("Assigned"),
          m.qryNarratives.FieldByName(QStringLiteral("AssistingOfficerUniqueFKey")).AsString()}},
        OfficerColumns(), 1,
        QStringLiteral(
            "There are no officers in the Assisting Officers section to add to this report."),
        [&](db::Query& officer) {
            const auto from = [&officer](const char* column) {
                return officer.FieldByName(QLatin1String(column)).AsString();
            };
            m.InTransaction({&m.qryNarratives}, [&] {
                db::Query& n = m.qryNarratives;
                EditRow(n);
                // The officer's details are replaced as a set, together with the key that the next
                // lookup passes as :Assigned to leave this officer out. The links to the offense,
                // subject and report are written again with them.
                const std::pair<const char*, QString> values[] = {
                    {"RptOffName", from("Name")},
                    {"RptOffUnit", from("Unit")},
                    {"RptOffCallNo", from("CallNo")},
                    {"RptOffPerNo", from("PerNo")},
                    {"AssistingOfficerUniqueFKey", from("UniqueKey")},
                    {"OffenseReportUniqueFKey", FOffenseReportUniqueFKey},
                    {"OffenseReportPersonUniqueFKey", m.SubjectKey()},
                    {"FKReport", m.ReportKey()}};
                for (const auto& [field, value] : values)
                    n.FieldByName(QLatin1String(field)).SetAsString(value);
                m.LogReport(etUpdate, QStringLiteral("Reporting Officer set") + Quoted(Key(n)),
                            QStringLiteral("qryNarratives"));
                n.Post();
            });
            RefreshDataSetKeepPosition(m.qryNarratives);
        });
}

// Switches the Finished flag either way: an unfinished narrative is finished, and a finished one
// is reopened. Approval ends this, as an approved narrative is refused with a warning.
void TfrmSRR::actFinishNarrativeExecute() {
    TdtmSRR& m = *dtmSRR;
    db::Query& n = m.qryNarratives;
    if (!HasRow(n)) return;
    const core::MsgDlgButtons ok{core::MsgDlgBtn::OK};
    if (Flag(n, "Approved")) {
        core::MessageDlg(QStringLiteral("The narrative is already APPROVED."),
                         core::MsgDlgType::Warning, ok);
        return;
    }
    const bool finished = Flag(n, "Finished");
    // Needed only for finishing; reopening skips the check. A name made up of spaces counts as
    // missing.
    if (!finished && n.FieldByName(QStringLiteral("RptOffName")).AsString().trimmed().isEmpty()) {
        core::MessageDlg(QStringLiteral("No Reporting Officer is assigned to this Narrative."),
                         core::MsgDlgType::Warning, ok);
        return;
    }
    // The question names the state the narrative will get, so a finished narrative asks "Mark This
    // Narrative UNFINISHED?".
    if (!Confirmed(QStringLiteral("Mark This Narrative ") +
                   (finished ? QStringLiteral("UNFINISHED") : QStringLiteral("FINISHED")) +
                   u'?'))
        return;
    // Moves the editor's text into the row before it is posted. Without this, the last words typed
    // could be missing from the finished narrative.
    redNarrative->UpdateRecord();
    // The flag, its log row and the reopened report are written at once.
    m.InTransaction({&n, &m.qrySRR}, [&] {
        EditRow(n);
        n.FieldByName(QStringLiteral("Finished")).SetAsBoolean(!finished);
        // The variable still holds the state before the switch, so true means that the narrative
        // is being reopened.
        if (finished)
            m.LogReport(etUnfinish, QStringLiteral("Narrative marked unfinished"),
                        QStringLiteral("qryNarratives"));
        else
            m.LogReport(etFinish, QStringLiteral("Narrative marked finished"),
                        QStringLiteral("qryNarratives"));
        n.Post();
        // Only reopening touches the report row, which is edited and posted without a field being
        // set here. This is why qrySRR is listed in the transaction as well.
        if (finished) {
            EditRow(m.qrySRR);
            m.qrySRR.Post();
        }
    });
    // Applies the new state at once: the banner changes, and the panel and editor are locked or
    // opened.
    ShowNarrativeStatus();
}

void TfrmSRR::actApproveNarrativeExecute() {
    TdtmSRR& m = *dtmSRR;
    db::Query& n = m.qryNarratives;
    // Only a narrative that is finished and not yet approved goes further, which also prevents a
    // second approval from replacing the first approver's details.
    if (!HasRow(n) || !Flag(n, "Finished") || Flag(n, "Approved")) return;
    QString approver = dtmAccess->UserName();
    // A supervisor approves under the current user name. Anyone else gets a login, and the name it
    // returns becomes the approver; an empty name ends the approval without a message.
    if (!AccessLevelSupervisor) {
        approver = dtmAccess->Login(QStringLiteral("Approval"), false);
        if (approver.isEmpty()) return;
    }
    // The right is checked for the approver's name, whichever way it was obtained, so a supervisor
    // also needs it. Any level other than "FA" is refused.
    if (dtmAccess->GetAccessLevel(approver, QStringLiteral("RMS"), QStringLiteral("SRR"),
                                  QStringLiteral("APPROVE")) != QLatin1String("FA")) {
        core::MessageDlg(QStringLiteral("USER: [") + approver +
                             QStringLiteral("] Has No Approval Rights for ") +
                             QStringLiteral("SUBJECT RESISTANCE REPORTS..."),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return;
    }
    if (!Confirmed(QStringLiteral("Approve This Narrative?"))) return;
    // The number, long name, unit and log text are all taken from the approver and not from the
    // current user, who can be a different person after the login. They are stored with the flag
    // and the log row in one transaction.
    m.InTransaction({&n}, [&] {
        EditRow(n);
        n.FieldByName(QStringLiteral("Approved")).SetAsBoolean(true);
        n.FieldByName(QStringLiteral("ApprovalPerNo")).SetAsString(dtmAccess->GetLoginPERNO(approver));
        n.FieldByName(QStringLiteral("ApprovalName"))
            .SetAsString(dtmAccess->GetUserLongName(approver, false));
        n.FieldByName(QStringLiteral("ApprovalUnit")).SetAsString(dtmAccess->GetUserUnit(approver));
        n.FieldByName(QStringLiteral("ApprovalDateTime")).SetAsDateTime(Now());
        m.LogReport(etApprove,
                    QStringLiteral("Narrative approved ") + Quoted(Key(n)) +
                        QStringLiteral(" by ") + approver,
                    QStringLiteral("qryNarratives"));
        n.Post();
    });
    // Shows the APPROVED banner together with the approver's name and time just written.
    ShowNarrativeStatus();
}
