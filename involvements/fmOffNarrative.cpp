// The narrative editor: showing, the edit permission, saving and the
// actions on the narrative's text.
#include "involvements/fmOffNarrative.h"

#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/fmAbout.h"
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utExpungeSeal.h"
#include "involvements/fmOffCustomInsertStrings.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/FieldDataLink.h"
#include "platform/ui/Help.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SpellChecker.h"
#include "platform/ui/SpellingDialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Looks the field up by name on each call, so it acts on whichever row the narrative dataset
// stands on at that moment. After a refresh the row has to be found again before this is used.
db::Field& Nar(const char* name) {
    return dtmOffense->tblOFF_NAR.FieldByName(QLatin1String(name));
}

// The same for the report's own row, which is a separate dataset with its own edit state. Changing
// a field here needs tblOFFENSE in Edit, whatever state the narrative is in.
db::Field& Report(const char* name) {
    return dtmOffense->tblOFFENSE.FieldByName(QLatin1String(name));
}

// Insert counts as well as Edit, so a new row that has not been posted is saved like a changed
// one. The form has a member of the same name that asks about its controls instead, which is why
// the members write ::Editing for this one.
bool Editing(const db::DataSet& dataSet) {
    return dataSet.State() == db::DataSetState::Edit || dataSet.State() == db::DataSetState::Insert;
}

// Only Yes gives true; every other result of the box counts as a refusal.
bool Ask(const QString& text) {
    return core::MessageDlg(text, core::MsgDlgType::Confirmation,
                            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes;
}

// Shared by two refusals that differ in their buttons: IsNarrativeEditable adds Ignore as a way
// past it, actMarkFinishedExecute offers OK alone.
const QString ApprovedRefusal =
    QStringLiteral("A narrative cannot be edited after it has been approved!");

// An invalid colour, which is what a plain QColor() is, empties the style sheet and so takes the
// mark off again. The call replaces the control's whole sheet, so a control marked this way must
// not carry another sheet of its own.
void Colour(QWidget* control, const QColor& colour) {
    control->setStyleSheet(
        colour.isValid() ? QStringLiteral("background-color: %1").arg(colour.name()) : QString());
}

}  // namespace

// ---------------------------------------------------------------------------
// The replacement dialog.

TfrmReplaceNarrText::TfrmReplaceNarrText(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmReplaceNarrText"));
    setWindowTitle(QStringLiteral("Replace Narrative Text"));
    // With CustomizeWindowHint the window gets only the decorations listed here, a title bar
    // without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Selected Text:"), this));
    memSelected = new QPlainTextEdit(this);
    memSelected->setObjectName(QStringLiteral("memSelected"));
    memSelected->setReadOnly(true);
    layout->addWidget(memSelected);
    layout->addWidget(new QLabel(QStringLiteral("Replacement Text:"), this));
    memReplacement = new QPlainTextEdit(this);
    memReplacement->setObjectName(QStringLiteral("memReplacement"));
    layout->addWidget(memReplacement);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Clears the previous answer first, so one dialog object can be run more than once. Cancel and an
// empty replacement both give nullopt, so the caller has a single case for "nothing to replace".
// The text is not trimmed: a single space counts as a replacement.
std::optional<QString> TfrmReplaceNarrText::Execute(const QString& ASelectedText) {
    memSelected->setPlainText(ASelectedText);
    memReplacement->clear();
    memReplacement->setFocus();
    if (ui::ShowModal(*this) != QDialog::Accepted) return std::nullopt;
    const QString replacement = memReplacement->toPlainText();
    if (replacement.isEmpty()) return std::nullopt;
    return replacement;
}

// ---------------------------------------------------------------------------
// The narrative editor's window.

TfrmOffNar::TfrmOffNar(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOffNar"));
    setWindowTitle(QStringLiteral("Offense Report Narrative"));
    SetKeyPreview(true);
    // The controls built below are bound to the data module's narrative source as they are made,
    // so dtmOffense must exist before this form is constructed.
    TdtmOffense& m = *dtmOffense;

    actClose =
        AddNamedAction("actClose", QStringLiteral("&Close"), QKeySequence(Qt::ALT | Qt::Key_X));
    actUndo = AddNamedAction("actUndo", QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    actSpellCheck = AddNamedAction("actSpellCheck", QStringLiteral("Spell Check"),
                                   QKeySequence(Qt::CTRL | Qt::Key_S));
    actSaveSoFar = AddNamedAction("actSaveSoFar", QStringLiteral("Save So Far"),
                                  QKeySequence(Qt::CTRL | Qt::Key_F));
    actSaveDone = AddNamedAction("actSaveDone", QStringLiteral("Save / Done"),
                                 QKeySequence(Qt::CTRL | Qt::Key_D));
    actEditNarrative = AddNamedAction("actEditNarrative", QStringLiteral("Edit Narrative"));
    actInsertText = AddNamedAction("actInsertText", QStringLiteral("Insert Text"),
                                   QKeySequence(Qt::CTRL | Qt::Key_I));
    actInsertText->setVisible(false);
    actExpunge = AddNamedAction("actExpunge", QStringLiteral("Expunge Selected Text"),
                                QKeySequence(Qt::CTRL | Qt::Key_E));
    actSeal = AddNamedAction("actSeal", QStringLiteral("Seal Selected Text"),
                             QKeySequence(Qt::CTRL | Qt::Key_L));
    actMarkFinished = AddNamedAction("actMarkFinished", QStringLiteral("Mark Finished/Unfinished"),
                                     QKeySequence(Qt::ALT | Qt::Key_F));
    actSupervisorApproval =
        AddNamedAction("actSupervisorApproval", QStringLiteral("Supervisor Approval"),
                       QKeySequence(Qt::ALT | Qt::Key_S));
    actHelp = AddNamedAction("actHelp", QStringLiteral("&Help"));
    actAbout = AddNamedAction("actAbout", QStringLiteral("About"));
    connect(actClose, &QAction::triggered, this, [this] { close(); });
    // Close and Save / Done are the same action: closing leads through closeEvent to
    // FormCloseQuery, which checks the header and saves. A change made to that path affects both.
    connect(actSaveDone, &QAction::triggered, this, [this] { close(); });
    connect(actUndo, &QAction::triggered, this, [this] { actUndoExecute(); });
    connect(actSpellCheck, &QAction::triggered, this, [this] { actSpellCheckExecute(); });
    connect(actSaveSoFar, &QAction::triggered, this, [this] { actSaveSoFarExecute(); });
    connect(actEditNarrative, &QAction::triggered, this, [this] { btnEditClick(); });
    connect(actInsertText, &QAction::triggered, this, [this] { actInsertTextExecute(); });
    connect(actExpunge, &QAction::triggered, this, [this] { actExpungeExecute(); });
    connect(actSeal, &QAction::triggered, this, [this] { actSealExecute(); });
    connect(actMarkFinished, &QAction::triggered, this, [this] { actMarkFinishedExecute(); });
    connect(actSupervisorApproval, &QAction::triggered, this,
            [this] { actSupervisorApprovalExecute(); });
    connect(actHelp, &QAction::triggered, this,
            [] { ui::ApplicationHelp(ui::HelpContentsCommand, 0); });
    connect(actAbout, &QAction::triggered, this, [] { ShowAboutBox(); });

    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->addAction(actClose);
    mnuEdit = menuBar->addMenu(QStringLiteral("&Edit"));
    for (QAction* a : {actUndo, actSpellCheck, actSaveSoFar, actSaveDone, actEditNarrative,
                       actInsertText, actExpunge, actSeal})
        mnuEdit->addAction(a);
    mnuNarrativeStatus = menuBar->addMenu(QStringLiteral("&Narrative Status"));
    mnuNarrativeStatus->addAction(actMarkFinished);
    mnuNarrativeStatus->addAction(actSupervisorApproval);
    mnuHelp = menuBar->addMenu(QStringLiteral("&Help"));
    mnuHelp->addAction(actHelp);
    mnuHelp->addAction(actAbout);
    // The dataset can enter or leave Edit without telling the menu, so both states are worked out
    // again each time the menu opens. Ctrl+Z does not open the menu, which is why actUndoExecute
    // tests the state once more for itself.
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] {
        UpdateSealActions();
        actUndo->setEnabled(!readOnlyForGood_ &&
                            dtmOffense->tblOFF_NAR.State() == db::DataSetState::Edit);
    });

    const auto edit = [&](QWidget* parent, const char* name, const char* field, bool readOnly) {
        auto* e = new ui::DBEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->SetDataSource(&m.dtsOFF_NAR);
        e->SetDataField(QLatin1String(field));
        e->setReadOnly(readOnly);
        return e;
    };
    pnlHeader = new QWidget(this);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    auto* header = new QFormLayout(pnlHeader);
    dcbType = new ui::DBComboBox(pnlHeader);
    dcbType->setObjectName(QStringLiteral("dcbType"));
    // The word is for the user and the letter is what TYPE holds. FormShow compares against the
    // letter N, so a changed letter here has to be changed there too.
    for (const auto& [text, letter] : {std::pair{"INITIAL", "I"},
                                       {"SUPPLEMENT", "S"},
                                       {"INVESTIGATIVE", "N"},
                                       {"PROBABLE CAUSE", "P"},
                                       {"SUMMARY", "Z"}})
        dcbType->AddItem(QLatin1String(text), QLatin1String(letter));
    dcbType->SetDataSource(&m.dtsOFF_NAR);
    dcbType->SetDataField(QStringLiteral("TYPE"));
    header->addRow(QStringLiteral("Narrative Type"), dcbType);
    // Read-only, as is the officer's name: both are filled by SelectReportingOfficer from one
    // employee. A character typed in either box is caught by FormKeyDown and starts that search.
    edtCallNo = edit(pnlHeader, "edtCallNo", "OFFREPNO", true);
    header->addRow(QStringLiteral("Call #"), edtCallNo);
    auto* officerRow = new QHBoxLayout();
    edtOfficer = edit(pnlHeader, "edtOfficer", "OFFREPNAME", true);
    btnSelectOfficer = new QPushButton(QStringLiteral("..."), pnlHeader);
    btnSelectOfficer->setObjectName(QStringLiteral("btnSelectOfficer"));
    btnSelectOfficer->setToolTip(QStringLiteral("Select Reporting Officer"));
    officerRow->addWidget(edtOfficer);
    officerRow->addWidget(btnSelectOfficer);
    header->addRow(QStringLiteral("Reporting Officer"), officerRow);
    edtDescription = edit(pnlHeader, "edtDescription", "NarrativeDescription", false);
    edtDescription->SetUpperCase(true);
    header->addRow(QStringLiteral("Narrative Description"), edtDescription);
    // Mode 2 is neither of the two modes that SelectReportingOfficer names, so it searches by
    // sfPerNo. The null character says that no key was typed to start the search with.
    connect(btnSelectOfficer, &QPushButton::clicked, this,
            [this] { SelectReportingOfficer(2, QChar()); });
    // Leaving either box marks it when empty.
    edtOfficer->installEventFilter(this);
    dcbType->installEventFilter(this);

    // Approval stays visible while the header is closed.
    auto* approval = new QWidget(this);
    auto* approvalLayout = new QHBoxLayout(approval);
    approvalLayout->addWidget(new QLabel(QStringLiteral("Approval Information"), approval));
    edtSupName = edit(approval, "edtSupName", "SUPNAME", true);
    edtSupDate = edit(approval, "edtSupDate", "SUPDATE", true);
    edtSupTime = edit(approval, "edtSupTime", "SUPTIME", true);
    // The widths are measured in the form's font, so they grow with it. The samples are one digit
    // longer than a date as mm/dd/yyyy (11 characters against 10) and a time as hh:mm (6 against
    // 5), which leaves a little room to spare.
    const QFontMetrics metrics(font());
    edtSupName->setMinimumWidth(metrics.horizontalAdvance(QString(24, u'M')));
    edtSupDate->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00/00/00000")));
    edtSupTime->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00:000")));
    for (const auto& [caption, box] :
         {std::pair<const char*, QWidget*>{"Approving Officer", edtSupName},
          {"Date", edtSupDate},
          {"Time", edtSupTime}}) {
        approvalLayout->addWidget(new QLabel(QLatin1String(caption), approval));
        approvalLayout->addWidget(box);
    }
    const auto status = [this](const char* name, const char* text, Qt::GlobalColor colour) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->setObjectName(QLatin1String(name));
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(QColor(colour).name()));
        return l;
    };
    // Both labels of each pair exist all the time; UpdateStatusLabels shows one and hides the
    // other.
    lblFinished = status("lblFinished", "FINISHED", Qt::darkGreen);
    lblUnfinished = status("lblUnfinished", "UNFINISHED", Qt::red);
    lblApproved = status("lblApproved", "APPROVED", Qt::darkGreen);
    lblUnapproved = status("lblUnapproved", "UNAPPROVED", Qt::red);
    for (QLabel* l : {lblFinished, lblUnfinished, lblApproved, lblUnapproved})
        approvalLayout->addWidget(l);
    layout->addWidget(pnlHeader);
    layout->addWidget(approval);

    reNarrative = new ui::DBRichEdit(this);
    reNarrative->setObjectName(QStringLiteral("reNarrative"));
    // The narrative is kept as plain text, so formatting in pasted text is dropped on the way in.
    // The Tab key types a tab here instead of moving to the next control.
    reNarrative->SetPlainText(true);
    reNarrative->setAcceptRichText(false);
    reNarrative->setTabChangesFocus(false);
    reNarrative->installEventFilter(this);
    reNarrative->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reNarrative->SetDataSource(&m.dtsOFF_NAR);
    reNarrative->SetDataField(QStringLiteral("NARRATIVE"));
    layout->addWidget(reNarrative, 1);
    SpellChecker = new ui::SpellChecker(this);
    new ui::SpellHighlighter(reNarrative, SpellChecker);
    connect(reNarrative, &QTextEdit::selectionChanged, this, [this] { UpdateSealActions(); });

    auto* buttons = new QHBoxLayout();
    const auto button = [this, buttons](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in one of the
        // header's boxes could then press one of these.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnSpell = button("btnSpell", "Spell [Ctrl+S]");
    btnSaveDone = button("btnSaveDone", "Save / Done [Ctrl+D]");
    btnSaveSoFar = button("btnSaveSoFar", "Save So Far [Ctrl+F]");
    btnInsertText = button("btnInsertText", "Insert Text [Ctrl+I]");
    btnEdit = button("btnEdit", "&Edit");
    btnReplaceText = button("btnReplaceText", "Replace Text [Ctrl + R]");
    btnReplaceText->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // The menu item is hidden, and a hidden item's key does nothing.
    btnInsertText->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(btnSpell, &QPushButton::clicked, actSpellCheck, &QAction::trigger);
    connect(btnSaveDone, &QPushButton::clicked, actSaveDone, &QAction::trigger);
    connect(btnSaveSoFar, &QPushButton::clicked, actSaveSoFar, &QAction::trigger);
    connect(btnInsertText, &QPushButton::clicked, this, [this] { actInsertTextExecute(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnReplaceText, &QPushButton::clicked, this, [this] { actReplaceTextExecute(); });
    layout->addLayout(buttons);

    auto* statusBar = new QStatusBar(this);
    const auto text = [&](const char* name, const char* caption, const char* field) {
        statusBar->addWidget(new QLabel(QLatin1String(caption), statusBar));
        auto* t = new ui::DBText(statusBar);
        t->setObjectName(QLatin1String(name));
        t->SetDataSource(&m.dtsOFF_NAR);
        t->SetDataField(QLatin1String(field));
        statusBar->addWidget(t);
        return t;
    };
    txtDateEntered = text("txtDateEntered", "Date Entered", "DATE");
    txtTimeEntered = text("txtTimeEntered", "Time Entered", "TIME");
    txtUserEntered = text("txtUserEntered", "User Entered", "REPTAKER");
    txtDateEdited = text("txtDateEdited", "Date Last Edited", "EDITDATE");
    txtTimeEdited = text("txtTimeEdited", "Time Last Edited", "EDITTIME");
    layout->addWidget(statusBar);
    resize(760, 560);
}

TfrmOffNar::~TfrmOffNar() = default;

int TfrmOffNar::ShowModal() {
    return ui::ShowModal(*this);
}

// The header panel's enabled state is the form's only record of edit mode, and SetEditingControls
// is what sets it, so the panel must not be enabled or disabled elsewhere. It says nothing about
// the dataset: after Save So Far the row has been posted while this still answers true.
bool TfrmOffNar::Editing() const {
    return pnlHeader->isEnabled();
}

// The level is asked for the open report's number, so the same user can get different answers on
// different reports. Only the exact level FA passes.
bool TfrmOffNar::HasFullAccess(const QString& AUser, const QString& AModule,
                               const QString& ASection) const {
    return dtmOffense->GetOffenseAccessLevel(AUser, QStringLiteral("RMS"), AModule, ASection,
                                             ReportEditorHost()->xsOffNo()) == u"FA";
}

void TfrmOffNar::ShowError(const QString& AMessage) {
    core::MessageDlg(AMessage, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// Null on a mobile installation and when the data module has no events, so each use has to test
// it. Otherwise it points at the one pending event shared through the data module, not a copy:
// what is set here stays until something changes it.
TtvTransEvent* TfrmOffNar::NarrativeEvent() const {
    TdtmOffense& m = *dtmOffense;
    if (m.TvConfigInfo.IsMobile() || !m.TransEvents()) return nullptr;
    return &m.TransEvents()->evTransOffNar;
}

// Overwrites whatever event is pending. A caller that must keep a pending etAdd tests for it
// first, as actMarkFinishedExecute does.
void TfrmOffNar::MarkEvent(TtvTransEventType AEvent) {
    if (TtvTransEvent* event = NarrativeEvent()) event->tvEVENT = AEvent;
}

// ---------------------------------------------------------------------------
// The edit permission.

bool TfrmOffNar::IsNarrativeEditable() {
    // This does more than answer a question: on the way to a yes it can take the Finished mark off
    // the report and off the narrative, and it stores each at once. A No to the second question
    // therefore leaves the report already unfinished. The host's permission and the check-out are
    // tested first, so a refusal there changes nothing.
    IReportEditorHost& editor = *ReportEditorHost();
    TdtmOffense& m = *dtmOffense;
    if (!editor.CAN_EDIT(false)) return false;
    if (editor.CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) return false;
    bool result = false;
    // A new narrative passes here whatever its APPROVED field holds, since it cannot have been
    // approved yet.
    if (!Nar("APPROVED").AsBoolean() || newNar_) {
        result = true;
        // Asked only for a report that is finished but not approved. An approved report keeps its
        // marks, and the narrative is judged on its own below.
        if (!m.isApprovedReport() && m.isFinishedReport()) {
            if (!Ask(QStringLiteral("This report is marked Finished.\nMark this report "
                                    "Unfinished?")))
                return false;
            try {
                // The completion mark, its time and the three UCR columns are emptied together and
                // posted in one transaction, so a report never stands unfinished with the old
                // values still beside it.
                m.tblOFFENSE.Edit();
                Report("OfficerCompleted").SetAsBoolean(false);
                Report("OfficerCompletedDateTime").Clear();
                for (const char* column : {"UCRREVIEWD", "UCRREVIEWER", "UCRREVIEWPERNO"})
                    Report(column).SetAsString(QString());
                PostInTransaction(m.dbOffense, {m.tblOFFENSE});
            } catch (const Exception& e) {
                // Edit itself may be what failed, and then there is nothing to cancel. If the row
                // did get into Edit, cancelling drops the cleared fields so that a later post of
                // the report cannot write them.
                if (::Editing(m.tblOFFENSE)) m.tblOFFENSE.Cancel();
                ShowError(e.Message());
                return false;
            }
            editor.UpdateStatusPanels();
        }
        if (!newNar_ && Nar("FINISHED").AsBoolean()) {
            if (!Ask(QStringLiteral("This narrative is marked Finished.\nMark Unfinished?")))
                return false;
            // EnterEdit has already shown its error when it answers false, so leaving quietly is
            // enough.
            if (!EnterEdit()) return false;
            Nar("FINISHED").SetAsBoolean(false);
            try {
                SaveNarrative();
            } catch (const Exception& e) {
                ShowError(e.Message());
                return false;
            }
        }
    } else if (core::MessageDlg(ApprovedRefusal, core::MsgDlgType::Information,
                                {core::MsgDlgBtn::OK, core::MsgDlgBtn::Ignore}) ==
               core::ModalResult::Ignore) {
        // Reached when the user answers the refusal with Ignore. An approved narrative can then be
        // opened by someone with full NARRATIVE_EDIT access: the signed-on user, or another person
        // who signs in for it.
        const QString section = QStringLiteral("NARRATIVE_EDIT");
        const auto authority = [this, &section](const QString& login) {
            return HasFullAccess(login, QStringLiteral("OFFENSE"), section);
        };
        QString user = editor.xsUserName();
        if (!authority(user))
            user = dtmAccess->Login(QStringLiteral("NARRATIVE EDIT AUTHORITY"), true, authority);
        // Covers both ways of getting here. The name is empty when the sign-in gave nobody, and a
        // name that came from Login is held to the same test as the signed-on user.
        if (!user.isEmpty() && authority(user)) {
            if (!m.TvConfigInfo.IsMobile()) {
                // A separate event, not the pending one from NarrativeEvent, because it is written
                // at once. Opening an approved narrative is thus logged even if nothing in it is
                // changed afterwards.
                TtvTransEvent event;
                event.tvEVENT = etUpdate;
                event.sKEY1 = Nar("OFFENSENO").AsString().trimmed();
                event.sEVENT_TABLE = QStringLiteral("OFF_NAR");
                event.sUSER_ID = user;
                event.sUSER_KEY = GetUserPerNo(user);
                // Column names, a carriage return, then captions for the columns. The values in
                // sNOTE2 follow the same order, so the column list in the loop below must match
                // this one: TYPE S, name DOE, number 12 and OFFREPPERNO 34 give
                // "S","DOE","12","34".
                event.sNOTE1 = QStringLiteral(
                    "TYPE,OFFREPNAME,OFFREPNO,OFFREPPERNO\r\"Reporting Officer\",\"Call "
                    "#\",\"Per. #\"");
                QStringList values;
                for (const char* column : {"TYPE", "OFFREPNAME", "OFFREPNO", "OFFREPPERNO"})
                    values << u'"' + Nar(column).AsString().trimmed() + u'"';
                event.sNOTE2 = values.join(u',');
                try {
                    // If the log row cannot be written the edit is refused: result becomes true
                    // only after this has gone through.
                    WriteTransLog(m.tblOff_Log, event);
                } catch (const Exception& e) {
                    ShowError(e.Message());
                    return false;
                }
            }
            result = true;
        }
    }
    // The host is told only when each check has passed; the early returns above leave its flag
    // alone.
    if (result) editor.SetxbIsEdit(true);
    return result;
}

// ---------------------------------------------------------------------------
// Showing.

void TfrmOffNar::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Running FormShow then would throw the user out of an edit in progress.
    if (event->spontaneous()) return;
    // This order matters: FormShow clears readOnlyForGood_ and enables buttons, so it would undo
    // what RequestEditFlag shuts if it came second.
    FormShow();
    RequestEditFlag();
}

void TfrmOffNar::SetEditingControls(bool AEditing) {
    // Switches between reading and editing, and Editing() reads its answer from the panel set
    // here. The Edit, Save and Mark Finished controls are left alone, as they follow rules of
    // their own.
    pnlHeader->setEnabled(AEditing);
    reNarrative->SetReadOnly(!AEditing);
    for (QWidget* w : {static_cast<QWidget*>(btnSpell), static_cast<QWidget*>(btnInsertText)})
        w->setEnabled(AEditing);
    for (QAction* a : {actInsertText, actSpellCheck})
        a->setEnabled(AEditing);
}

void TfrmOffNar::FormShow() {
    IReportEditorHost& editor = *ReportEditorHost();
    TdtmOffense& m = *dtmOffense;
    // The form may be shown again for another row, so what an earlier showing left behind is reset
    // here: this flag, the enabled states and the colours of the two required boxes.
    readOnlyForGood_ = false;
    // 1. Read-only until editing starts.
    SetEditingControls(false);
    actMarkFinished->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(btnSaveDone), static_cast<QWidget*>(btnSaveSoFar)})
        w->setEnabled(true);
    for (QAction* a : {actSaveDone, actSaveSoFar, actUndo, actSupervisorApproval})
        a->setEnabled(true);
    btnEdit->setEnabled(false);
    actEditNarrative->setEnabled(false);
    setWindowState(editor.Form()->windowState());
    Colour(dcbType, QColor());
    Colour(edtOfficer, QColor());
    // 2. Spelling with the user's files; nothing is underlined without them.
    SpellChecker->SetFiles(ui::LoginSpellFiles(editor.xsUserName()));

    const bool full = editor.xsAccessLevel() == u"FA";
    const auto enableEdit = [this](bool enabled) {
        btnEdit->setEnabled(enabled);
        actEditNarrative->setEnabled(enabled);
    };
    // A new narrative without full access stays as set above, with editing closed and the Edit
    // button off.
    if (newNar_) {
        // 3. A new narrative opens for editing at once.
        if (full) {
            enableEdit(true);
            // This goes through the same checks as a click by the user and can be refused. The
            // Edit button was enabled first, so the user can then try again.
            btnEditClick();
        }
    } else if (Nar("APPROVED").AsBoolean()) {
        // 4.
        enableEdit(false);
        // Enabled although the action will refuse an approved narrative: the user gets the refusal
        // as a message instead of a dead menu item.
        actMarkFinished->setEnabled(true);
        if (HasFullAccess(editor.xsUserName(), QStringLiteral("OFFENSE"),
                          QStringLiteral("NARRATIVE_EDIT")))
            enableEdit(true);
    } else if (full) {
        // 5. A finished investigative narrative is the case team's.
        bool allowed = true;
        // Type N is the investigative narrative. Once finished it needs full access to RUN in the
        // CASE module for editing and for changing the mark; unfinished, or of another type, full
        // access to the report is enough.
        if (Nar("TYPE").AsString().trimmed() == u"N" && Nar("FINISHED").AsBoolean())
            allowed =
                HasFullAccess(editor.xsUserName(), QStringLiteral("CASE"), QStringLiteral("RUN"));
        enableEdit(allowed);
        actMarkFinished->setEnabled(allowed);
    }
    // 6.
    UpdateStatusLabels();
    // 7.
    actSupervisorApproval->setVisible(!m.TvConfigInfo.IsMobile());
    // 8.
    btnReplaceText->setEnabled(HasFullAccess(editor.xsUserName(), QStringLiteral("OFFENSE"),
                                             QStringLiteral("OFFENSE_APPROVE")) &&
                               Nar("FINISHED").AsBoolean() &&
                               !editor.CheckedOut(skmNoShowMsg, core::MsgDlgType::Warning));
    UpdateSealActions();
}

// 9. The report's flag, asked after the rest so that the form is already
// read-only when another user holds it.
void TfrmOffNar::RequestEditFlag() {
    IReportEditorHost& editor = *ReportEditorHost();
    if (editor.SetEditFlagActive(true, false)) return;
    // Stronger than disabling controls, because some are enabled again while the form is open:
    // UpdateSealActions, for one, runs on each change of selection. The handlers that change data
    // therefore test this flag at their start.
    readOnlyForGood_ = true;
    // A new narrative may already have been opened for editing by FormShow, so editing is closed
    // again here.
    SetEditingControls(false);
    for (QWidget* w : {static_cast<QWidget*>(btnReplaceText), static_cast<QWidget*>(btnEdit),
                       static_cast<QWidget*>(btnSaveDone), static_cast<QWidget*>(btnSaveSoFar)})
        w->setEnabled(false);
    for (QAction* a : {actMarkFinished, actSpellCheck, actSupervisorApproval, actEditNarrative,
                       actSeal, actExpunge, actUndo, actSaveSoFar, actSaveDone, actInsertText})
        a->setEnabled(false);
    editor.SetEditFlagActive(false, false);
}

void TfrmOffNar::UpdateStatusLabels() {
    // Reads the marks from the row, so it has to be called after whatever may have changed them: a
    // save, an undo, an approval or a refresh.
    const bool finished = Nar("FINISHED").AsBoolean();
    const bool approved = Nar("APPROVED").AsBoolean();
    lblFinished->setVisible(finished);
    lblUnfinished->setVisible(!finished);
    lblApproved->setVisible(approved);
    lblUnapproved->setVisible(!approved);
    if (ReportEditorHost()) ReportEditorHost()->UpdateStatusPanels();
}

void TfrmOffNar::UpdateSealActions() {
    TdtmOffense& m = *dtmOffense;
    bool allowed = false;
    // Runs on each change of selection, so the cheap tests come first and the access question is
    // asked only when there is selected text and a row to read OFFENSENO from. On a mobile
    // installation both actions stay off.
    if (!readOnlyForGood_ && !m.TvConfigInfo.IsMobile() && reNarrative->SelLength() > 0 &&
        m.tblOFF_NAR.Active() && !m.tblOFF_NAR.IsEmpty())
        allowed = CanExpungeSeal(QStringLiteral("OFFENSE"),
                                 Nar("OFFENSENO").AsString().trimmed()) == TTvAccessLevel::salFull;
    actSeal->setEnabled(allowed);
    actExpunge->setEnabled(allowed);
}

// ---------------------------------------------------------------------------
// Editing and saving.

void TfrmOffNar::btnEditClick() {
    if (readOnlyForGood_ || !IsNarrativeEditable()) return;
    // A pending etAdd must survive this: the first post of a new narrative is to be logged as an
    // addition, not as an update.
    if (TtvTransEvent* event = NarrativeEvent(); event && event->tvEVENT != etAdd)
        event->tvEVENT = etUpdate;
    UpdateStatusLabels();
    // Opens only the controls. Putting the row into Edit is left to the first change, so a
    // narrative that was opened and not touched has nothing to save on closing.
    SetEditingControls(true);
    actMarkFinished->setEnabled(true);
    dcbType->setFocus();
}

bool TfrmOffNar::EnterEdit() {
    // May be called at any point, since a row already in Edit or Insert is left as it is. On false
    // the user has seen the reason and the caller only has to stop.
    db::DataSet& narrative = dtmOffense->tblOFF_NAR;
    if (::Editing(narrative)) return true;
    try {
        narrative.Edit();
    } catch (const Exception& e) {
        // A row another user edits: its holder is named, nothing changes.
        ShowError(e.Message());
        return false;
    }
    return true;
}

void TfrmOffNar::PostNarrative(std::vector<TTransactionStep> ABefore,
                               std::vector<TTransactionStep> AWrites) {
    // Runs the steps in one transaction and in a fixed order: the report's stamp, ABefore,
    // AWrites, then the narrative's post. If one fails they are all rolled back and the error is
    // passed on to the caller. The narrative must already be in Edit or Insert.
    TdtmOffense& m = *dtmOffense;
    std::vector<TTransactionStep> steps;
    // The report's stamp is part of the change: written first, so that the
    // narrative's own stamp after its post finds nothing to write.
    if (!m.UcrOverride() && m.tblOFFENSE.Active() && !m.tblOFFENSE.IsEmpty())
        steps.emplace_back([&m] {
            // The stamp is set when the transaction reaches this step, not while the list is being
            // filled.
            m.SetCurrentDateTime(m.tblOFFENSE, QStringLiteral("SUP_DATE"),
                                 QStringLiteral("SUP_TIME"));
        });
    // ABefore is for other rows that must be stored ahead of the narrative; SaveNarrative passes
    // the report row this way. AWrites is for changes to the narrative itself.
    for (TTransactionStep& step : ABefore)
        steps.push_back(std::move(step));
    for (TTransactionStep& step : AWrites)
        steps.push_back(std::move(step));
    // Last, so that text changed by a step in AWrites is already in the row when it is posted.
    steps.emplace_back(m.tblOFF_NAR);
    // Taken before the transaction, as the stamp can put the report into Edit. If the report was
    // already being changed, those changes are not this method's to throw away, and the clean-up
    // below is skipped.
    const bool reportBrowsing = m.tblOFFENSE.State() == db::DataSetState::Browse;
    try {
        PostInTransaction(m.dbOffense, steps);
    } catch (...) {
        // The stamp was rolled back with the rest: the report row shows what
        // is stored, and no later post of it writes the stamp alone.
        if (reportBrowsing) {
            try {
                // Cancelled before the refresh, so that the stamp is gone from the row when the
                // stored values are read back.
                if (m.tblOFFENSE.State() != db::DataSetState::Browse) m.tblOFFENSE.Cancel();
                m.tblOFFENSE.Refresh();
            } catch (const std::exception&) {
                // The save's own error is the one to show.
            }
        }
        throw;
    }
}

void TfrmOffNar::SaveNarrative() {
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& narrative = m.tblOFF_NAR;
    // Must come before the state test: text just typed may still be only in the editor, and moving
    // it into the field is what shows that there is something to save.
    reNarrative->UpdateRecord();
    // A row without changes ends here, with no stamp, transaction or refresh. This is why closing
    // a narrative that was only read writes nothing.
    if (!::Editing(narrative)) return;
    Nar("EDITDATE").SetAsDateTime(Date());
    Nar("EDITTIME").SetAsDateTime(Now());
    std::vector<TTransactionStep> before;
    // On a mobile installation a report without an officer takes the narrative's. The report row
    // is handed over as a step, so it is stored in the same transaction as the narrative or not at
    // all.
    if (m.TvConfigInfo.IsMobile() && Report("OFFREPNO").AsString().trimmed().isEmpty()) {
        if (!::Editing(m.tblOFFENSE)) m.tblOFFENSE.Edit();
        Report("OFFREPNO").SetValue(Nar("OFFREPNO").Value());
        Report("OFFREPNAME").SetValue(Nar("OFFREPNAME").Value());
        before.emplace_back(m.tblOFFENSE);
    }
    // Read before the post, because the refresh below can leave the dataset on another row; the
    // key is what brings it back to this narrative.
    const QString key = Nar("UniqueKey").AsString();
    PostNarrative(std::move(before), {});
    RefreshDataSetKeepPosition(narrative);
    narrative.Locate(QStringLiteral("UniqueKey"), key);
    // Null when there is no case module. It runs after the post has gone through, so the narrative
    // is already stored by the time the case's date is updated.
    if (ICaseDataModule* cases = VolkeryDataModule())
        cases->UpdateSuspenseDate(Report("OFFENSENO").AsString().trimmed());
}

void TfrmOffNar::actSaveSoFarExecute() {
    if (readOnlyForGood_) return;
    try {
        SaveNarrative();
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    // The form stays in edit mode, and the cursor goes to the end so that the user can type on
    // after the save. When the save fails it is left where it was.
    reNarrative->moveCursor(QTextCursor::End);
}

void TfrmOffNar::actUndoExecute() {
    TTvMSQuery& narrative = dtmOffense->tblOFF_NAR;
    // Only Edit is undone. Cancelling an Insert would discard the whole new narrative, so such a
    // row is left alone.
    if (narrative.State() != db::DataSetState::Edit) return;
    // Takes back everything since the last save, not just the last thing typed. The form stays in
    // edit mode if it was in it.
    narrative.Cancel();
    // A mark of this edit must not be written by the next post.
    if (TtvTransEvent* event = NarrativeEvent(); event && event->tvEVENT != etAdd)
        event->tvEVENT = Editing() ? etUpdate : NoPendingTransEvent;
    // The undone edit may have included the Finished mark, so the labels are read again from the
    // row.
    UpdateStatusLabels();
}

void TfrmOffNar::actSpellCheckExecute() {
    if (!actSpellCheck->isEnabled()) return;
    ui::CheckSpelling(reNarrative, *SpellChecker);
}

void TfrmOffNar::actMarkFinishedExecute() {
    IReportEditorHost& editor = *ReportEditorHost();
    if (readOnlyForGood_) return;
    if (editor.CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) return;
    // Here the approval is final: unlike IsNarrativeEditable, this offers no way past it, and the
    // test comes before the row is touched.
    if (Nar("APPROVED").AsBoolean()) {
        core::MessageDlg(ApprovedRefusal, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    const bool finished = Nar("FINISHED").AsBoolean();
    if (!Ask(finished ? QStringLiteral("This narrative is marked Finished.\nMark this narrative "
                                       "Unfinished?")
                      : QStringLiteral("This narrative is marked Unfinished.\nMark this "
                                       "narrative Finished?")))
        return;
    if (!EnterEdit()) return;
    Nar("FINISHED").SetAsBoolean(!finished);
    // The audit row goes with the post, in its transaction.
    const TtvTransEventType before =
        NarrativeEvent() ? NarrativeEvent()->tvEVENT : NoPendingTransEvent;
    // The event follows the old state: a narrative that was finished becomes unfinished and is
    // logged as etUnfinish, the other way round as etFinish. A new narrative keeps its etAdd, so
    // its first post stays an addition. Without an event, as on a mobile installation, MarkEvent
    // does nothing.
    if (before != etAdd) MarkEvent(finished ? etUnfinish : etFinish);
    try {
        // Saves the whole row, so text typed since the last save is stored together with the mark.
        SaveNarrative();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    UpdateStatusLabels();
}

void TfrmOffNar::actSupervisorApprovalExecute() {
    TdtmOffense& m = *dtmOffense;
    if (readOnlyForGood_ || m.TvConfigInfo.IsMobile()) return;
    // The signed-on user approves directly if he has the right; otherwise someone else signs in
    // for this one approval. An empty name means that nobody did, and nothing happens.
    QString approver = dtmAccess->UserName();
    if (!HasFullAccess(approver, QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE_APPROVE")))
        approver = dtmAccess->Login(QStringLiteral("SUPERVISOR APPROVAL"), false);
    if (approver.isEmpty()) return;
    try {
        // The approval is made in the database by the procedure and not through tblOFF_NAR, so the
        // row has to be read again afterwards before the form shows it.
        TTvMSStoredProc approve;
        approve.SetConnection(&m.dbOffense);
        approve.SetStoredProcName(QStringLiteral("sptv_ApproveNarrative"));
        approve.Prepare();
        approve.ParamByName(QStringLiteral("PerNo")).SetValue(GetUserPerNo(approver));
        approve.ParamByName(QStringLiteral("NarrativeKey")).SetValue(Nar("UniqueKey").AsString());
        approve.ParamByName(QStringLiteral("ErrorMsg")).SetValue(QString());
        approve.ExecProc();
        // A result other than 0 is shown as a warning with the procedure's own text. The row is
        // still refreshed, so the labels show what is stored in either case.
        if (approve.ParamByName(QStringLiteral("RETURN_VALUE")).AsInteger() != 0)
            core::MessageDlg(approve.ParamByName(QStringLiteral("ErrorMsg")).AsString(),
                             core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        const QString key = Nar("UniqueKey").AsString();
        RefreshDataSetKeepPosition(m.tblOFF_NAR);
        m.tblOFF_NAR.Locate(QStringLiteral("UniqueKey"), key);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    UpdateStatusLabels();
}

void TfrmOffNar::actReplaceTextExecute() {
    // The button's state stands for the rules that FormShow worked out: OFFENSE_APPROVE access, a
    // finished narrative and a report that is not checked out.
    if (readOnlyForGood_ || !btnReplaceText->isEnabled()) return;
    // Kept now because the selection will not last: when the editor gets the focus back after a
    // dialog, eventFilter moves its cursor to the end. The write below selects the same range
    // again from these numbers.
    const int start = reNarrative->SelStart();
    const int length = reNarrative->SelLength();
    if (length == 0) {
        core::MessageDlg(QStringLiteral("Text to be replaced must be selected"),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    if (core::MessageDlg(QStringLiteral("WARNING! The replacement of text is NOT reversible."),
                         core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::OK, core::MsgDlgBtn::Cancel}) != core::ModalResult::OK)
        return;
    const QString selected = reNarrative->SelText();
    db::DataSet& narrative = dtmOffense->tblOFF_NAR;
    const bool wasEditing = ::Editing(narrative);
    // Entered before the dialog opens, so a row held by another user is refused before the user
    // has typed a replacement for it.
    if (!EnterEdit()) return;
    TfrmReplaceNarrText dialog(this);
    const std::optional<QString> replacement = dialog.Execute(selected);
    if (!replacement) {
        // Nothing replaced: the row is left as it was, so that closing writes
        // no edit time or report stamp for it.
        if (!wasEditing) narrative.Cancel();
        return;
    }
    // The replaced words stay readable inside the braces, with who did it and when. If USER1
    // replaces "red car" with "blue car", the text becomes {USER1, the date, Replaced: red car}
    // blue car.
    const QString stamp = u'{' + ReportEditorHost()->xsUserName() + QStringLiteral(", ") +
                          FormatDateTime(QStringLiteral("mm/dd/yyyy"), Date()) +
                          QStringLiteral(", Replaced: ") + selected + QStringLiteral("} ") +
                          *replacement;
    if (TtvTransEvent* event = NarrativeEvent(); event && event->tvEVENT != etAdd)
        event->tvEVENT = etUpdate;
    try {
        // The text is changed inside the transaction, just before the post. UpdateRecord has to be
        // the last call here, as it moves the editor's new text into the field that is posted
        // next.
        PostNarrative({}, {TTransactionStep([this, start, length, stamp] {
                          reNarrative->SetSelStart(start);
                          reNarrative->SetSelLength(length);
                          reNarrative->SetSelText(stamp);
                          reNarrative->UpdateRecord();
                      })});
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TfrmOffNar::SealOrExpunge(bool AExpunge) {
    // Worked out again at the moment of use, since the action's state may date from an earlier
    // selection or opening of the menu.
    UpdateSealActions();
    QAction* action = AExpunge ? actExpunge : actSeal;
    if (!action->isEnabled()) return;
    const int start = reNarrative->SelStart();
    const int length = reNarrative->SelLength();
    if (!EnterEdit()) return;
    // Set before the post, as the pending event is what tells the log which kind of change it was.
    MarkEvent(AExpunge ? etExpunge : etSeal);
    const QString marker = AExpunge ? QStringLiteral("[EXPUNGED]") : QStringLiteral("[SEALED]");
    try {
        // Only the marker is put into the narrative, without the old words: with [SEALED], a
        // selection of 20 characters becomes 8. As with a replacement, the range is selected again
        // from the saved numbers and the field is filled before the post.
        PostNarrative({}, {TTransactionStep([this, start, length, marker] {
                          reNarrative->SetSelStart(start);
                          reNarrative->SetSelLength(length);
                          ReplaceRichEditSelection(*reNarrative, marker);
                          reNarrative->UpdateRecord();
                      })});
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TfrmOffNar::actInsertTextExecute() {
    if (readOnlyForGood_ || !btnInsertText->isEnabled()) return;
    try {
        // What has been typed is stored before the list opens, so it does not depend on how that
        // dialog ends. If it cannot be stored, the insert goes no further.
        SaveNarrative();
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    const QString text = InsertTextDialog();
    // A cancelled or empty insert leaves the narrative as it was saved.
    if (text.isEmpty()) return;
    // The save above posted the row and ended its edit, so it has to be entered again.
    if (!EnterEdit()) return;
    // The text goes to the end, not to the cursor, after an empty line: "A" with "B" inserted
    // gives A, an empty line, B. ShownLines brings the insert to the line ends the editor uses, so
    // that StoredLines can convert the joined text in one go.
    const QString shown =
        reNarrative->toPlainText() + QStringLiteral("\n\n") + ui::FieldDataLink::ShownLines(text);
    Nar("NARRATIVE").SetAsString(ui::FieldDataLink::StoredLines(shown));
    try {
        SaveNarrative();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    reNarrative->moveCursor(QTextCursor::End);
}

void TfrmOffNar::SelectReportingOfficer(int ASearchMode, QChar AKey) {
    // Also reached from the keyboard, where no button state guards it, so edit mode is tested
    // here.
    if (!Editing() || readOnlyForGood_) return;
    // Mode 1 searches by call number and mode 0 by name, for a key typed in the matching box;
    // another value, such as the button's 2, searches by sfPerNo.
    const TTvSearchField field = ASearchMode == 1   ? TTvSearchField::sfCallNo
                                 : ASearchMode == 0 ? TTvSearchField::sfName
                                                    : TTvSearchField::sfPerNo;
    // Goes in as the present officer's OFFREPPERNO and comes back as the chosen one's, so it is
    // kept in a local variable until the user has made a choice.
    QString perNo = Nar("OFFREPPERNO").AsString().trimmed(), name, callNo;
    if (!TfrmSearchEmpMast::LookUpEmployee(perNo, name, callNo, QStringLiteral("Narrative Officer"),
                                           &dtmMastCfg->dbEmpMast, AKey, field, QString()))
        return;
    // Only after a choice has been made, so a cancelled search does not leave the row in Edit.
    if (!EnterEdit()) return;
    // The three fields are set together so that they name the same employee; none of them should
    // be changed alone.
    Nar("OFFREPNO").SetAsString(callNo);
    Nar("OFFREPNAME").SetAsString(name);
    Nar("OFFREPPERNO").SetAsString(perNo);
    Colour(edtOfficer, QColor());
}

// ---------------------------------------------------------------------------
// Keys and closing.

bool TfrmOffNar::eventFilter(QObject* watched, QEvent* event) {
    // Yellow marks a box left empty and is only a hint; the red set by FormCloseQuery goes with a
    // refusal to close. Either goes away when the box is left filled. The events are passed on,
    // never swallowed. Each time the narrative gets the focus its cursor goes to the end, so code
    // that needs the selection must save it beforehand.
    if (event->type() == QEvent::FocusOut && watched == edtOfficer)
        Colour(edtOfficer, edtOfficer->text().trimmed().isEmpty() ? QColor(Qt::yellow) : QColor());
    else if (event->type() == QEvent::FocusOut && watched == dcbType)
        Colour(dcbType, dcbType->Value().isEmpty() ? QColor(Qt::yellow) : QColor());
    else if (event->type() == QEvent::FocusIn && watched == reNarrative)
        reNarrative->moveCursor(QTextCursor::End);
    return TOrvThemeForm::eventFilter(watched, event);
}

bool TfrmOffNar::FormKeyDown(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    // The test for empty text comes before at(0), since keys such as the arrows carry none. A
    // modifier lets the key through, so Shift with a letter starts no search. A key that matches
    // counts as handled even when SelectReportingOfficer does nothing because the form is not in
    // edit mode.
    if ((focus == edtCallNo || focus == edtOfficer) && !event->text().isEmpty() &&
        event->text().at(0).isPrint() && event->modifiers() == Qt::NoModifier) {
        SelectReportingOfficer(focus == edtCallNo ? 1 : 0, event->text().at(0));
        return true;
    }
    // Puts the typed text into the row before the base class acts on Escape, whatever it then does
    // with the form.
    if (event->key() == Qt::Key_Escape && focus == reNarrative) reNarrative->UpdateRecord();
    return TOrvThemeForm::FormKeyDown(event);
}

void TfrmOffNar::closeEvent(QCloseEvent* event) {
    // Must run before editing is switched off below: FormCloseQuery makes its checks only while
    // Editing() is true.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    SetEditingControls(false);
    event->accept();
}

bool TfrmOffNar::FormCloseQuery() {
    TdtmOffense& m = *dtmOffense;
    // A narrative that was only read may be closed with these fields blank; they are required only
    // from someone who has been editing it.
    if (Editing()) {
        if (Nar("TYPE").AsString().trimmed().isEmpty()) {
            ShowError(QStringLiteral("Narrative type cannot be blank."));
            Colour(dcbType, Qt::red);
            dcbType->setFocus();
            return false;
        }
        // A mobile installation may leave the officer blank, so the name is required only
        // elsewhere.
        if (!m.TvConfigInfo.IsMobile() && Nar("OFFREPNAME").AsString().trimmed().isEmpty()) {
            ShowError(QStringLiteral("Officer Name cannot be blank."));
            Colour(edtOfficer, Qt::red);
            edtOfficer->setFocus();
            return false;
        }
    }
    // Read-only for good means that nothing may be written, not even by the save on closing.
    if (readOnlyForGood_) return true;
    try {
        // A failed save keeps the window open, so the user's text is still there to be tried
        // again.
        SaveNarrative();
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    return true;
}

namespace fmOffNarrative {

// Has to run before the first narrative editor is asked for, as it supplies the factory that makes
// one.
void InstallNarrativeEditor() {
    ::CreateNarrativeEditor.Install(
        [](IReportEditorHost& editor) -> std::unique_ptr<INarrativeEditor> {
            // The caller owns the form through the pointer, while the host's form is passed in as
            // its owner window. The pointer should be let go before that window is destroyed,
            // because a Qt parent deletes its children.
            return std::make_unique<TfrmOffNar>(editor.Form());
        });
}

}  // namespace fmOffNarrative
