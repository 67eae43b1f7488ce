// The subject-resistance editor's shell: the entry routine that opens or
// makes a report, the pickers' use, rights and the view-only mode, menus and
// keys, printing, attachments, expunge and seal, and closing.
#include "supplements/fmSRR.h"

#include "attachments/faAttachments.h"
#include "documents/utReportList.h"
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/fmAbout.h"
#include "foundation/utAppInfo.h"
#include "foundation/utConfigInfo.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utExpungeSeal.h"
#include "foundation/utTvUtils.h"
#include "offense/utReportEditor.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/os/Paths.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Help.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SpellChecker.h"
#include "supplements/dmSRR.h"
#include "supplements/fmSubjectSelect.h"
#include "supplements/utSRRRows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString UserName() {
    return dtmAccess->UserName();
}

// Asks for the user's level in one section of the SRR module. The code below compares the result
// with "LA" for the RUN section, which means view only and no new reports, and with "FA" for the
// APPROVE section, which marks a supervisor.
QString AccessLevel(const QString& ASection) {
    return dtmAccess->GetAccessLevel(UserName(), QStringLiteral("RMS"), QStringLiteral("SRR"),
                                     ASection);
}

void LogReport(TtvTransEventType AEvent, const QString& AKey, const QString& ANote) {
    dtmSRR->LogTransaction(AEvent, AKey, ANote, QStringLiteral("SRR qrySRR"));
}

// Makes the new report's row; a failure cancels it and is passed on.
void CreateReport(const QString& OffenseNo, const QString& OffenseReportUniqueFKey) {
    TdtmSRR& m = *dtmSRR;
    m.InTransaction({&m.qrySRR}, [&] {
        m.qrySRR.Append();
        // The key is generated here and stored in the row before anything else, so the same value
        // serves both the row and its log entry.
        const QString key = CreateUniqueKey();
        m.qrySRR.FieldByName(QStringLiteral("UniqueKey")).SetAsString(key);
        m.qrySRR.FieldByName(QStringLiteral("OffenseNo")).SetAsString(OffenseNo);
        m.qrySRR.FieldByName(QStringLiteral("OffenseReportUniqueFKey"))
            .SetAsString(OffenseReportUniqueFKey);
        // When the offense data can't be copied, the appended row is dropped without an exception.
        // The query is then still empty, which ViewSubjectResistanceReport detects after this call
        // and answers with false.
        if (!m.CopyOffenseData(OffenseReportUniqueFKey)) {
            m.qrySRR.Cancel();
            return;
        }
        LogReport(etAdd, key, QStringLiteral("New report created"));
        m.qrySRR.Post();
    });
}

}  // namespace

TfrmSRR::TfrmSRR(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmSRR"));
    setWindowTitle(QStringLiteral("Subject Resistance Report"));
    setMinimumSize(800, 600);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    SetKeyPreview(true);
    TdtmSRR& m = *dtmSRR;
    // Takes the member pointer by reference, so a single call creates the data source, binds it to
    // its query and stores it in the member.
    const auto source = [this](ui::DataSource*& dts, const char* name, db::DataSet& dataSet) {
        dts = new ui::DataSource(this, &dataSet);
        dts->setObjectName(QLatin1String(name));
    };
    source(dtsSRR, "dtsSRR", m.qrySRR);
    source(dtsEmployees, "dtsEmployees", m.qryEmployees);
    source(dtsControlMeasures, "dtsControlMeasures", m.qryControlMeasures);
    source(dtsWitnesses, "dtsWitnesses", m.qryWitnesses);
    source(dtsNarratives, "dtsNarratives", m.qryNarratives);
    ReportList = new TTvReportList(this);
    SpellChecker = new ui::SpellChecker(this);

    auto* layout = new QVBoxLayout(this);
    CreateMenus();
    lblSubjectName = new QLabel(this);
    lblSubjectName->setObjectName(QStringLiteral("lblSubjectName"));
    QFont bold = lblSubjectName->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblSubjectName->setFont(bold);
    layout->addWidget(lblSubjectName);

    pcPageControl = new ui::PageControl(this);
    pcPageControl->setObjectName(QStringLiteral("pcPageControl"));
    layout->addWidget(pcPageControl, 1);
    // Creates a tab sheet and stores it in the member passed by reference. The function key in the
    // caption is plain text; the working key is set on the matching action in CreateMenus, so the
    // two must be changed together.
    const auto page = [this](QWidget*& sheet, const char* name, const char* caption) {
        sheet = new QWidget;
        sheet->setObjectName(QLatin1String(name));
        pcPageControl->AddPage(sheet, QLatin1String(caption));
    };
    page(tsIncident, "tsIncident", "Incident (F1)");
    page(tsOfficers, "tsOfficers", "Officer(s) Involved (F2)");
    page(tsWitnesses, "tsWitnesses", "Witness(es) (F3)");
    page(tsNarratives, "tsNarratives", "Narrative(s) (F4)");
    page(tsAttachments, "tsAttachments", "Attachment(s) (F5)");

    // The expunge and seal drop-downs; each enables its own pair.
    const auto expungeSeal = [this](QToolButton*& button, const char* name, QAction*& expunge,
                                    const char* expungeName, QAction*& seal,
                                    const char* sealName) {
        expunge = AddNamedAction(expungeName, QStringLiteral("Expunge"));
        seal = AddNamedAction(sealName, QStringLiteral("Seal"));
        button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(QStringLiteral("Ex&punge/Seal"));
        // InstantPopup opens the menu on a plain click, as the button has no action of its own.
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        menu->addActions({expunge, seal});
        button->setMenu(menu);
    };
    expungeSeal(btnExpungeSealSubject, "btnExpungeSealSubject", actExpungeSubject,
                "actExpungeSubject", actSealSubject, "actSealSubject");
    expungeSeal(btnExpungeSealComments, "btnExpungeSealComments", actExpungeComments,
                "actExpungeComments", actSealComments, "actSealComments");
    expungeSeal(btnExpungeSealNarrative, "btnExpungeSealNarrative", actExpungeNarrative,
                "actExpungeNarrative", actSealNarrative, "actSealNarrative");

    CreateIncidentPage();
    CreateOfficersPage();
    CreateWitnessesPage();
    CreateNarrativesPage();
    CreateAttachmentsPage();

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    const auto panel = [status](QLabel*& label, const char* name, int width) {
        label = new QLabel(status);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(width);
        // The 50 pixel panel gets stretch 0 and keeps its size, while the two 275 pixel panels
        // have stretch 1 and share the spare width equally.
        status->addWidget(label, width == 50 ? 0 : 1);
    };
    panel(stbPanel1, "stbPanel1", 275);
    panel(stbPanel2, "stbPanel2", 275);
    panel(stbPanel3, "stbPanel3", 50);
    layout->addWidget(status);

    // Each handler runs inside Act, so an exception from an expunge or seal ends in a message box
    // and the actions are refreshed afterwards.
    const auto expungeSealDo = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] { Act(handler); });
    };
    expungeSealDo(actExpungeSubject, [this] { ExpungeSealSubject(true); });
    expungeSealDo(actSealSubject, [this] { ExpungeSealSubject(false); });
    expungeSealDo(actExpungeComments,
                  [this] { ExpungeSealText(*redNotes, true); });
    expungeSealDo(actSealComments,
                  [this] { ExpungeSealText(*redNotes, false); });
    expungeSealDo(actExpungeNarrative,
                  [this] { ExpungeSealText(*redNarrative, true); });
    expungeSealDo(actSealNarrative,
                  [this] { ExpungeSealText(*redNarrative, false); });
    for (ui::DBRichEdit* edit : {redNotes, redNarrative}) {
        new ui::SpellHighlighter(edit, SpellChecker);
        // The filter sees the keys of both rich edits before they do; eventFilter uses this to
        // hold back their alignment keys.
        edit->installEventFilter(this);
    }
    // Which actions are enabled depends on the active page, so a change of tab has to evaluate
    // them again.
    connect(pcPageControl, &ui::PageControl::Change, this, [this] { UpdateActions(); });
    ConnectIncidentPage();
    ConnectOfficersPage();
    ConnectNarrativesPage();
    PreferActionShortcuts(this);
    resize(1000, 720);
}

// Covers a form that is destroyed without having gone through closeEvent or reject. After either
// of those, closed_ is set and the call returns at once.
TfrmSRR::~TfrmSRR() {
    FormClose();
}

// Creates the actions, the menu bar and the connections between them. It runs before the tab
// sheets and page widgets exist, so the lambdas capture this and read those members when they are
// triggered. Copying the pointers at this point would store values that are not set yet.
void TfrmSRR::CreateMenus() {
    actExit = AddNamedAction("actExit", QStringLiteral("E&xit"));
    actIncident = AddNamedAction("actIncident", QStringLiteral("Incident "), Qt::Key_F1);
    actOfficers = AddNamedAction("actOfficers", QStringLiteral("Officers"), Qt::Key_F2);
    actWitnesses = AddNamedAction("actWitnesses", QStringLiteral("Witnesses"), Qt::Key_F3);
    actNarratives = AddNamedAction("actNarratives", QStringLiteral("Narratives"), Qt::Key_F4);
    actAttachments = AddNamedAction("actAttachments", QStringLiteral("Attachments"), Qt::Key_F5);
    actResistanceEncountered = AddNamedAction("actResistanceEncountered",
                                              QStringLiteral("Resistance Encountered"), Qt::Key_F7);
    actControlMeasures =
        AddNamedAction("actControlMeasures", QStringLiteral("Control Measures"), Qt::Key_F8);
    actInjuriesSustained =
        AddNamedAction("actInjuriesSustained", QStringLiteral("Injuries Sustained"), Qt::Key_F9);
    actFinishNarrative =
        AddNamedAction("actFinishNarrative", QStringLiteral("Mark Narrative Finished / Unfinished"),
                       QKeySequence(Qt::ALT | Qt::Key_N));
    actApproveNarrative = AddNamedAction("actApproveNarrative", QStringLiteral("Approve Narrative"),
                                         QKeySequence(Qt::CTRL | Qt::Key_S));
    actHelp = AddNamedAction("actHelp", QStringLiteral("Help"));
    actAbout = AddNamedAction("actAbout", QStringLiteral("About"));

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mnuMain"));
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    mnuPrint = file->addMenu(QStringLiteral("&Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    file->addAction(actExit);
    QMenu* edit = menu->addMenu(QStringLiteral("Ed&it"));
    edit->addActions({actIncident, actOfficers, actWitnesses, actNarratives, actAttachments});
    QMenu* status = menu->addMenu(QStringLiteral("&Narrative Status"));
    // The menu shows Ctrl+N; the action's own key is Alt+N.
    QAction* finish = status->addAction(actFinishNarrative->text());
    finish->setObjectName(QStringLiteral("mniFinishNarrative"));
    finish->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // The menu item is a separate action that passes its trigger on to actFinishNarrative. The
    // connection after this one copies the enabled state across; the text was copied once, when
    // the item was made.
    connect(finish, &QAction::triggered, actFinishNarrative, &QAction::trigger);
    connect(actFinishNarrative, &QAction::changed, finish,
            [this, finish] { finish->setEnabled(actFinishNarrative->isEnabled()); });
    status->addAction(actApproveNarrative);
    QMenu* help = menu->addMenu(QStringLiteral("Help"));
    help->addActions({actHelp, actAbout});
    // The cast relies on the constructor having installed a QVBoxLayout before it calls
    // CreateMenus.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menu);

    connect(actExit, &QAction::triggered, this, [this] { close(); });
    connect(actIncident, &QAction::triggered, this,
            [this] { ShowPage(tsIncident, dlcbLocationType); });
    connect(actOfficers, &QAction::triggered, this,
            [this] { ShowPage(tsOfficers, grdEmployees); });
    connect(actWitnesses, &QAction::triggered, this,
            [this] { ShowPage(tsWitnesses, grdWitnesses); });
    connect(actNarratives, &QAction::triggered, this,
            [this] { ShowPage(tsNarratives, grdNarratives); });
    connect(actAttachments, &QAction::triggered, this,
            [this] { ShowPage(tsAttachments, fraAttachments); });
    connect(actResistanceEncountered, &QAction::triggered, this,
            [this] { ShowOfficerPage(tsResistanceEncountered); });
    connect(actControlMeasures, &QAction::triggered, this,
            [this] { ShowOfficerPage(tsControlMeasures); });
    connect(actInjuriesSustained, &QAction::triggered, this,
            [this] { ShowOfficerPage(tsInjuriesSustained); });
    connect(actFinishNarrative, &QAction::triggered, this,
            [this] { Act([this] { actFinishNarrativeExecute(); }); });
    connect(actApproveNarrative, &QAction::triggered, this,
            [this] { Act([this] { actApproveNarrativeExecute(); }); });
    connect(actHelp, &QAction::triggered, this,
            [] { ui::ApplicationHelp(ui::HelpContentsCommand, 0); });
    connect(actAbout, &QAction::triggered, this, [] { ShowAboutBox(); });
}

void TfrmSRR::CreateAttachmentsPage() {
    fraAttachments = new TfraAttachments(tsAttachments);
    fraAttachments->setObjectName(QStringLiteral("fraAttachments"));
    auto* layout = new QVBoxLayout(tsAttachments);
    layout->addWidget(fraAttachments);
}

// ---------------------------------------------------------------------------
// Entry.

bool TfrmSRR::ViewSubjectResistanceReport(QString& ReportUniqueKey, const QString& OffenseNo,
                                          const QString& OffenseReportUniqueFKey) {
    // Opens the report with the given key, or creates one when there is none, and shows it
    // modally. A result of true means that the form was shown, not that something was saved.
    // Without a user name a login is requested first, and if there is still none the method
    // returns before any table is opened.
    if (UserName().isEmpty()) {
        dtmAccess->Login(TvApplicationInfo().LongName().toUpper(), true);
        if (UserName().isEmpty()) return false;
    }
    TdtmSRR& m = *dtmSRR;
    m.OpenCfgTables();
    m.qrySRR.Close();
    m.qrySRR.ParamByName(QStringLiteral("UniqueKey")).SetValue(ReportUniqueKey);
    m.qrySRR.Open();
    QString person;
    // A new report needs two things: no row for the given key, and a RUN level other than "LA".
    // Cancelling the subject picker, or having no persons to pick from, creates nothing and is
    // logged as a cancelled creation.
    if (m.qrySRR.IsEmpty() && AccessLevel(QStringLiteral("RUN")) != QLatin1String("LA")) {
        if (SelectResistiveSubject(OffenseReportUniqueFKey, OffenseNo, person))
            CreateReport(OffenseNo, OffenseReportUniqueFKey);
        else
            LogReport(etCancel, ReportUniqueKey, QStringLiteral("New report creation cancelled"));
    }
    // Tested a second time because the query can still be empty here: the user may have view-only
    // rights, the picker may have been cancelled, or copying the offense data may have failed. The
    // form never gets to run in these cases, so the tables opened above are closed here; otherwise
    // FormClose closes them.
    if (m.qrySRR.IsEmpty()) {
        m.CloseTables();
        return false;
    }
    TfrmSRR form(qobject_cast<QWidget*>(QApplication::activeWindow()));
    form.FOffenseNo = OffenseNo;
    // A report that was just created has its own generated key, while the query parameter still
    // holds the caller's. The parameter is moved to the real key before the refresh, as the
    // refresh would otherwise look for the old one. The caller gets the key back through
    // ReportUniqueKey.
    const QString key = m.ReportKey();
    m.qrySRR.ParamByName(QStringLiteral("UniqueKey")).SetValue(key);
    RefreshDataSetKeepPosition(m.qrySRR);
    form.FReportUniqueKey = key;
    ReportUniqueKey = key;
    form.FOffenseReportUniqueFKey = OffenseReportUniqueFKey;
    // person is filled only when the picker was accepted above. A report that already has a
    // subject keeps it.
    if (m.SubjectKey().isEmpty()) form.SetResistantSubject(person);
    ui::ShowModal(form);
    return true;
}

bool TfrmSRR::SelectResistiveSubject(const QString& OffenseReportUniqueFKey,
                                     const QString& OffenseNo, QString& PersonUniqueFKey) {
    // Loads the persons of this offense report afresh, so the picker can't offer those of a report
    // opened earlier. PersonUniqueFKey is written only when the picker is accepted; on both false
    // results it keeps the caller's value.
    ReopenDataSetWithParams(dtmSRR->qryOffenseSubjects, QStringLiteral("OffenseReportUniqueFKey"),
                            OffenseReportUniqueFKey);
    if (dtmSRR->qryOffenseSubjects.IsEmpty()) {
        core::MessageDlg(
            QStringLiteral("There are not any persons to add a subject resistance report for."),
            core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return false;
    }
    TfrmSubjectSelect picker(qobject_cast<QWidget*>(QApplication::activeWindow()));
    picker.SetOffenseNo(OffenseNo);
    if (!picker.ExecuteModal()) return false;
    PersonUniqueFKey = picker.PersonUniqueFKey();
    return true;
}

// ---------------------------------------------------------------------------
// Showing and rights.

void TfrmSRR::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // FormShow must run once per form. Shows made by the window system and later shows of the same
    // form are skipped, because running it again would refill the lists and log another view.
    // FormClose also relies on shown_ to know that there is something to save.
    if (event->spontaneous() || shown_) return;
    shown_ = true;
    FormShow();
    // The offense report's edit check may prompt: it runs once the form is up.
    QMetaObject::invokeMethod(this, [this] { CheckEditRights(); }, Qt::QueuedConnection);
}

// Loads the report into the controls on the first show. The order matters: rights are settled
// first, then the code lists are filled, and then the report's stored codes are ticked in them.
// Without a user name the loading is skipped and just the pages, the focus and the actions are
// set.
void TfrmSRR::FormShow() {
    TdtmSRR& m = *dtmSRR;
    pcPageControl->SetActivePage(tsIncident);
    pcOfficer->SetActivePage(tsResistanceEncountered);
    pnlMeasureButtons->setVisible(false);
    FReportingOfficerOnSRRChecked = false;
    const QString user = UserName();
    if (!user.isEmpty()) {
        FOffenseReportIsFinished =
            DBSelectValue(m.dbOffense,
                          QStringLiteral("SELECT OfficerCompleted FROM Offense WHERE UniqueKey = "
                                         ":UniqueKey"),
                          {FOffenseReportUniqueFKey})
                .toBool();
        // One of three conditions is enough for view only: the offense report is checked out, its
        // officer has marked it completed, or the user's RUN level is "LA". CheckEditRights can
        // add a further reason later but does not take view only away.
        AccessLevelViewOnly = OpenReportIsCheckedOutServer() || FOffenseReportIsFinished ||
                              AccessLevel(QStringLiteral("RUN")) == QLatin1String("LA");
        AccessLevelSupervisor = AccessLevel(QStringLiteral("APPROVE")) == QLatin1String("FA");
        // The user's own spelling files are used only when this file exists; otherwise the checker
        // gets an empty set.
        const QString adm = os::NativePath(QStringLiteral("C:\\Tervala.CFG\\American.adm"));
        SpellChecker->SetFiles(QFileInfo::exists(adm) ? ui::LoginSpellFiles(user)
                                                      : ui::SpellFiles{});
        ShowAccessLevel();
        TdtmMastCfg& cfg = *dtmMastCfg;
        // These configuration tables belong to a data module used elsewhere too, so they are
        // opened only if they are still closed.
        for (TTvMSTable* table : {&cfg.tblCFGUNIT, &cfg.tblCFGSTATE})
            if (!table->Active()) table->Open();
        const std::array<QString, 4> areas = GeoAreaLabels();
        const std::array<QLabel*, 4> labels = {lblGEOArea, lblGEOSub1, lblGEOSub2, lblGEOSub3};
        for (int i = 0; i < 4; ++i)
            labels[i]->setText(areas[i].toUpper());
        // Both injury lists are filled from the same query; the resistance list has its own.
        FillCodeList(*clbSubjectInjuryLocations, m.qryInjuryLocation);
        FillCodeList(*clbEmployeeInjuryLocations, m.qryInjuryLocation);
        FillCodeList(*clbEmployeeResistanceEncountered, m.qryResistanceType);
        ReopenDataSetWithParams(m.qrySRR, QStringLiteral("UniqueKey"), FReportUniqueKey);
        dtpReportDate->setFocus();
        if (!m.qrySRR.IsEmpty()) {
            const QString key = m.ReportKey();
            fraAttachments->SetConnection(&m.dbSRR);
            fraAttachments->SetTableName(QStringLiteral("SRR_Attachments"));
            fraAttachments->SetAttachedToFKeyFields(
                QStringLiteral("AttachedToFKey;OffenseReportUniqueFKey;OffenseReportPersonUniqueFKey"));
            // The three values must stand in the same order as the three field names set just
            // above. With report K1, offense report O1 and subject P1 the string is "K1;O1;P1".
            fraAttachments->SetAttachedToFKey(
                QStringList{key, FOffenseReportUniqueFKey, m.SubjectKey()}.join(u';'));
            ReportList->SetReportNum(key);
            ReportList->SetUniqueKey(key);
            ReportList->BuildReportsMenu(m.dbCfg, QStringLiteral("SRR"),
                                         TTvReportKind::rkSingleRecord, mnuPrint, QString());
            // Printing first stores the ticked lists and pending edits, so the printed report can
            // include what was just entered.
            ReportList->SetBeforePrint([this](TTvReportInfo&) { SaveBeforePrint(); });
            CheckCodes(*clbSubjectInjuryLocations, m.qrySubjectInjuries,
                       QStringLiteral("InjuryLocation"), true);
            RefreshOfficerLists();
            const core::IniFile ini = os::ReadIniFile(m.TvConfigInfo.TervalaIni());
            // Validation stays on when the setting is missing, since the default is true.
            UseGeoValidation =
                ini.ReadBool(QStringLiteral("Modules"), QStringLiteral("GeoValidation"), true);
            LogReport(etView, key, QStringLiteral("Report opened to view"));
        } else {
            if (AccessLevelViewOnly)
                core::MessageDlg(QStringLiteral("USER: [") + user +
                                     QStringLiteral("] Has No Access Rights to create Subject "
                                                    "Resistance Reports."),
                                 core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
            LogReport(etCancel, FReportUniqueKey,
                      QStringLiteral("Attempted access by unauthorized user."));
        }
        // Runs after CheckCodes, so the report's stored codes are already ticked when retired
        // items are removed.
        RemoveRetiredItems(*clbSubjectInjuryLocations);
    }
    clbEmployeeInjuryLocations->show();
    clbEmployeeResistanceEncountered->show();
    pcPageControl->SetActivePage(tsIncident);
    // The last setFocus call wins. The location type is the starting point, an empty incident date
    // takes the focus from it, and an empty report date takes it from both. With both dates empty
    // the cursor therefore ends up in the report date.
    dlcbLocationType->setFocus();
    if (m.qrySRR.Active() && !m.qrySRR.IsEmpty()) {
        if (m.qrySRR.FieldByName(QStringLiteral("IncidentDateTime")).IsNull())
            dtpIncidentDate->setFocus();
        if (m.qrySRR.FieldByName(QStringLiteral("ReportDateTime")).IsNull())
            dtpReportDate->setFocus();
    }
    UpdateActions();
}

// Runs from the event queue after FormShow, so the form may have been closed in the meantime;
// closed_ guards against that. The offense report is asked only when nothing has made the form
// view only yet, which spares the user a pointless prompt.
void TfrmSRR::CheckEditRights() {
    if (closed_) return;
    if (!AccessLevelViewOnly) AccessLevelViewOnly = !OpenReportCanEdit(false);
    ShowAccessLevel();
}

void TfrmSRR::ShowAccessLevel() {
    stbPanel2->setText(AccessLevelViewOnly ? QStringLiteral("Access Level: View Only")
                                           : QStringLiteral("Access Level: Full Access"));
    // There is a step into read-only mode but none back: nothing here enables the panels again.
    // After this call AccessLevelViewOnly may change from false to true, but a change back would
    // leave the controls locked.
    if (AccessLevelViewOnly) SetReadOnlyMode();
    SpellChecker->setProperty("live", !AccessLevelViewOnly);
    UpdateActions();
}

void TfrmSRR::SetReadOnlyMode() {
    // The rich edits are set read-only themselves, which still allows text to be selected.
    // ExpungeSealText works on such a selection and lifts the flag for the moment of the
    // replacement.
    redNotes->SetReadOnly(true);
    // The casts give the braced list one element type; a mix of QGroupBox and QWidget pointers
    // would not compile.
    for (QWidget* panel : {static_cast<QWidget*>(gbControlMeasureDetails), pnlEmployeeInjury,
                           pnlDates, pnlIncident, static_cast<QWidget*>(gbForwardTo),
                           static_cast<QWidget*>(gbReportingOfficer),
                           static_cast<QWidget*>(gbSubject), pnlNarrative})
        panel->setEnabled(false);
    for (ui::CheckListBox* list :
         {clbSubjectInjuryLocations, clbEmployeeInjuryLocations, clbEmployeeResistanceEncountered})
        list->SetReadOnly(true);
    fraAttachments->SetEditingEnabled(false);
    redNarrative->SetReadOnly(true);
}

// The ticks in the check lists are not bound to a data set, so they are written out by the three
// Save calls before PostTables posts what is pending. FormClose keeps the same order.
void TfrmSRR::SaveBeforePrint() {
    SaveEmployeeInjuryLocations();
    SaveSubjectInjuryLocations();
    SaveResistanceTypes();
    dtmSRR->PostTables();
}

void TfrmSRR::ShowPage(QWidget* APage, QWidget* AFocus) {
    pcPageControl->SetActivePage(APage);
    // AFocus may be null, and a control that is disabled, for instance by view-only mode, is left
    // alone. The page is shown in either case.
    if (AFocus && AFocus->isEnabled()) AFocus->setFocus();
    UpdateActions();
}

void TfrmSRR::ShowOfficerPage(QWidget* APage) {
    pcPageControl->SetActivePage(tsOfficers);
    pcOfficer->SetActivePage(APage);
    // The measure buttons belong to the control measures page alone and are hidden on the other
    // officer pages.
    pnlMeasureButtons->setVisible(APage == tsControlMeasures);
    UpdateActions();
}

// Common wrapper for user actions. EAbort ends an action silently, and its handler stands first so
// that it is not reported as an error. Other Exception objects are shown in a message box. In both
// cases, as after success, the actions are updated, because a half-finished step can also change
// what is allowed.
void TfrmSRR::Act(const std::function<void()>& AAction) {
    try {
        AAction();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    }
    UpdateActions();
}

// Lets the page code connect an action to a member function with the same error handling as Act.
// The handler is called through the member pointer when the action fires.
void TfrmSRR::RunOnTrigger(QAction* AAction, void (TfrmSRR::*AHandler)()) {
    connect(AAction, &QAction::triggered, this,
            [this, AHandler] { Act([this, AHandler] { (this->*AHandler)(); }); });
}

void TfrmSRR::UpdateActions() {
    UpdateIncidentActions();
    UpdateOfficerActions();
    UpdateNarrativeActions();
}

// ---------------------------------------------------------------------------
// Expunge and seal.

bool TfrmSRR::ExpungeSealRight() const {
    // The right is looked up for the offense report, not for this supplement, and nothing less
    // than full access counts.
    return CanExpungeSeal(QStringLiteral("OFFENSE"), FOffenseNo) == TTvAccessLevel::salFull;
}

void TfrmSRR::UpdateIncidentActions() {
    // Each test starts with none of the six enabled and none holding a key.
    for (QAction* action : {actExpungeSubject, actSealSubject, actExpungeComments, actSealComments,
                            actExpungeNarrative, actSealNarrative}) {
        // The three pairs share Ctrl+E and Ctrl+L, and Qt treats a key held by two enabled actions
        // as ambiguous. Clearing them all first leaves the keys to one pair at most, because each
        // pair is tied to a different page and one page is active at a time.
        action->setEnabled(false);
        action->setShortcut({});
    }
    const QWidget* page = pcPageControl->ActivePage();
    const auto enable = [](QToolButton* button, QAction* expunge, QAction* seal, bool on) {
        button->setEnabled(on);
        if (!on) return;
        expunge->setEnabled(true);
        expunge->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        seal->setEnabled(true);
        seal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    };
    // The rights lookup comes last in each of the three conditions, so it is made only when the
    // page and the other tests already fit. This method runs after every action and tab change.
    const bool subject = !AccessLevelViewOnly && page == tsIncident && ExpungeSealRight();
    enable(btnExpungeSealSubject, actExpungeSubject, actSealSubject, subject);
    // Unlike the subject, selected text can be expunged or sealed in view-only mode too, so
    // AccessLevelViewOnly is not tested here or for the narrative.
    const bool comments = page == tsOfficers && redNotes->textCursor().hasSelection() &&
                          ExpungeSealRight();
    enable(btnExpungeSealComments, actExpungeComments, actSealComments, comments);
    const bool narrative = page == tsNarratives &&
                           redNarrative->textCursor().hasSelection() && ExpungeSealRight();
    enable(btnExpungeSealNarrative, actExpungeNarrative, actSealNarrative, narrative);
    actChangeSubject->setEnabled(!AccessLevelViewOnly);
}

void TfrmSRR::ExpungeSealSubject(bool AExpunge) {
    // The rights are checked again here instead of relying on the state of the button, and the
    // user must confirm before the row is touched.
    if (AccessLevelViewOnly || !ExpungeSealRight()) return;
    const QString verb = AExpunge ? QStringLiteral("EXPUNGE") : QStringLiteral("SEAL");
    if (!srr::Confirmed(verb + QStringLiteral(" the Subject from this report ?"))) return;
    TdtmSRR& m = *dtmSRR;
    const QString marker = AExpunge ? QStringLiteral("[EXPUNGED]") : QStringLiteral("[SEALED]");
    m.InTransaction({&m.qrySRR}, [&] {
        m.qrySRR.Edit();
        // The marker is stored with the report; the joined fields show it now.
        m.qrySRR.FieldByName(QStringLiteral("SubjectSealMarker")).SetAsString(marker);
        m.qrySRR.FieldByName(QStringLiteral("SubjectLName")).SetAsString(marker);
        // The subject's remaining personal fields are cleared in the same edit, so the form stops
        // showing them at once. The refresh after the transaction then reloads the row as stored.
        for (const char* field :
             {"SubjectFName", "SubjectMName", "SubjectTitle", "SubjectSSN", "SubjectDOB",
              "SubjectAge", "SubjectBirthplace", "SubjectNation"})
            m.qrySRR.FieldByName(QLatin1String(field)).Clear();
        m.LogReport(etUpdate, QStringLiteral("Resistant Subject ") + verb,
                    QStringLiteral("qrySRR"));
        m.qrySRR.Post();
    });
    RefreshDataSetKeepPosition(m.qrySRR);
}

void TfrmSRR::ExpungeSealText(ui::DBRichEdit& AEdit, bool AExpunge) {
    if (!ExpungeSealRight()) return;
    // The edit may be read-only because of view-only mode or its own state. The flag is remembered
    // and put back, so the replacement does not open the text for typing.
    const bool wasReadOnly = AEdit.ReadOnly();
    AEdit.SetReadOnly(false);
    ReplaceRichEditSelection(AEdit, AExpunge ? QStringLiteral("[EXPUNGED]")
                                             : QStringLiteral("[SEALED]"));
    AEdit.SetReadOnly(wasReadOnly);
}

// ---------------------------------------------------------------------------
// Keys.

bool TfrmSRR::FormKeyDown(QKeyEvent* event) {
    // Escape without modifiers goes through close and so through closeEvent, which saves before
    // the window goes away. Other keys are left to the base form.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return true;
    }
    return TOrvThemeForm::FormKeyDown(event);
}

bool TfrmSRR::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+E, J, L and R would change the rich text's alignment; an enabled
    // expunge or seal keeps its key.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+E, for example, is not caught here.
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_E || key->key() == Qt::Key_J || key->key() == Qt::Key_L ||
             key->key() == Qt::Key_R)) {
            for (QAction* action : actions())
                if (action->isEnabled() && action->shortcut() == QKeySequence(key->keyCombination())) {
                    // One keystroke arrives first as ShortcutOverride and then as KeyPress. Both
                    // are consumed, but the action is triggered on KeyPress only, so it runs once.
                    if (event->type() == QEvent::KeyPress) action->trigger();
                    return true;
                }
            // With no matching enabled action the key is swallowed. Ctrl+J, for example, then does
            // nothing instead of justifying the paragraph.
            return true;
        }
    }
    return TOrvThemeForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Closing.

void TfrmSRR::closeEvent(QCloseEvent* event) {
    FormClose();
    TOrvThemeForm::closeEvent(event);
}

void TfrmSRR::reject() {
    // QDialog::reject hides the dialog without a close event, so saving has to be started from
    // here as well.
    FormClose();
    TOrvThemeForm::reject();
}

// Saves and closes the report's data. closeEvent, reject and the destructor all lead here, and
// closed_ lets only the first call through. A form that was never shown has nothing loaded to
// save, and the data module may already be gone when the program ends.
void TfrmSRR::FormClose() {
    if (closed_ || !shown_ || !dtmSRR) return;
    // Set before the work starts, so that a second call made while the error message is open
    // returns at once.
    closed_ = true;
    TdtmSRR& m = *dtmSRR;
    LogReport(etCancel, FReportUniqueKey, QStringLiteral("Report closed"));
    try {
        SaveEmployeeInjuryLocations();
        SaveSubjectInjuryLocations();
        SaveResistanceTypes();
        // The lists are emptied only after their ticks have been saved; clearing them earlier
        // would lose the selections.
        for (ui::CheckListBox* list : {clbSubjectInjuryLocations, clbEmployeeInjuryLocations,
                                       clbEmployeeResistanceEncountered})
            list->clear();
        m.PostTables();
    } catch (const Exception& e) {
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    }
    // Stands outside the try block, so the tables are closed even after a save has failed and been
    // reported.
    m.CloseTables();
}
