// The report editor's window: creation, menus and status bars, opening a
// report, showing it and closing it.
#include "offense/fmOffenseReport.h"

#include "foundation/TvGridSorter.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/dmSharedINI.h"
#include "foundation/utAppInfo.h"
#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/fmOFF.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utSectionVisibility.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

// As a QPointer this turns null by itself when the window is destroyed, so it can be tested before
// use.
QPointer<TfrmOffenseReport> frmOffenseReport;

namespace {

using S = TReportSection;

// One print library: the file name finds and enables it, and the caption labels both its preview
// item and its print item.
struct TOutputDef {
    const char* file;
    const char* caption;
};
// The four print libraries, in the order the first available one is chosen.
const TOutputDef OutputDefs[] = {
    {"OffPrintDetailed.dll", "Detailed Offense Report"},
    {"OffPrintComprehensive.dll", "Comprehensive Offense Report"},
    {"OffPrintDetailedLegacy.dll", "Legacy Detailed Offense Report"},
    {"OffPrintComprehensiveLegacy.dll", "Legacy Comprehensive Offense Report"},
};

bool Desktop() {
    return !dtmOffense->TvConfigInfo.IsMobile();
}

// The owner deletes the action. The object name lets other code find it with findChild, and
// without a shortcut argument the action gets an empty key sequence.
QAction* NewAction(QObject* owner, const char* name, const QString& caption,
                   const QKeySequence& shortcut = {}) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

// Actions whose handlers come with later work stay disabled until then.
QAction* Pending(QAction* action) {
    // Handing the action back lets a call wrap NewAction in a single expression.
    action->setEnabled(false);
    return action;
}

QLabel* Flag(QWidget* parent, const char* name, const QString& text, const QColor& back,
             const QColor& fore) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its own Window colour and the flag's background would
    // not show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, fore);
    label->setPalette(palette);
    return label;
}

// A palette set anew polishes and repaints the widget even when it is the
// same, and the status flags follow every change of the report row.
void SetColors(QWidget* widget, const QColor& back, const QColor& fore) {
    QPalette palette = widget->palette();
    // An invalid colour means "leave the background alone", which is how UpdateStatusPanels
    // recolours only the text of lblApprovedBy.
    if (back.isValid()) palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, fore);
    const QPalette& now = widget->palette();
    // Equal colours are not enough: the resolve mask tells which roles were set on the widget
    // itself and which it inherits, so both must match before the update can be skipped.
    if (palette == now && palette.resolveMask() == now.resolveMask()) return;
    widget->setPalette(palette);
}

}  // namespace

// Builds what stays the same from one report to the next; whatever depends on the report is set in
// DoOffense and FormShow. The order matters: the sections come before the menus and grids that
// refer to them, and the case frame before anything that switches tabs or panels.
TfrmOffenseReport::TfrmOffenseReport(QWidget* owner)
    : TOrvThemeForm(owner),
      FEditFlag(std::make_unique<TTvEditFlag>()),
      FHost(NewReportEditorHost(*this)) {
    setObjectName(QStringLiteral("frmOffenseReport"));
    SetReportEditorHost(FHost.get());
    setWindowTitle(QStringLiteral("Offense Report"));
    setWindowFlags(Qt::Window);
    SetKeyPreview(true);
    TdtmOffense& m = *dtmOffense;

    // Connected before its connection string is passed on to the edit flag in the next line.
    m.dbRMS.Connect();
    FEditFlag->SetConnectionString(m.dbRMS.ConnectionString());
    FEditFlag->SetRecordType(QStringLiteral("Offense"));
    setMinimumSize(800, 599);
    resize(800, 760);

    sbMain = new QScrollArea(this);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setWidgetResizable(true);
    // Made without a parent, since the scroll area takes ownership in setWidget below, once the
    // sections have been put in.
    sbMainContents = new QWidget;
    sbMainContents->setObjectName(QStringLiteral("sbMainContents"));
    CreateSections();
    sbMain->setWidget(sbMainContents);
    dtsDVSupplements.SetDataSet(&m.qryDVSupplements);
    dtsLinkedReportsGrid.SetDataSet(&m.tblRMSLinkedReportsGrid);
    dtsCICHistory.SetDataSet(&m.qryCICHistory);

    CreateMenus();
    CreateStatusBars();
    ConnectStatusWorkflow();
    ConnectPropertySection();
    // The agency's reporting system is read once, when the data module is made.
    if (m.bUseNIBRS) ShowNibrsLayout();

    PropertyGridSorter = new TTvGridSorter(this, *Grid(S::Property));
    PropertyGridSorter->AltSortDefs() << QStringLiteral("Descript=A.Descript");

    // This decides which print items are visible, so it has to come before the default shortcuts
    // and the enabling of the two menus, which both go by that visibility.
    LoadReportOutputs();
    SetDefaultMenuShortCut(miPrintPreview, miPreviewReports, QKeySequence(Qt::CTRL | Qt::Key_R));
    SetDefaultMenuShortCut(miPrint, miPrintReports, QKeySequence(Qt::CTRL | Qt::Key_P));
    miPrintPreview->setEnabled(std::any_of(miPreviewReports.begin(), miPreviewReports.end(),
                                           [](QAction* item) { return item->isVisible(); }));
    // The same answer serves both menus, because LoadReportOutputDll shows or hides the preview
    // and print items of a library together.
    miPrint->setEnabled(miPrintPreview->isEnabled());
    ConnectHeaderFields();
    ConnectBusinessesSection();
    ConnectWeaponsSection();
    ConnectDVSupplementsSection();
    ConnectSRRSection();
    ConnectPersonsSection();
    ConnectChargesSection();
    ConnectVehiclesSection();
    ConnectNarrativeSection();
    PreferActionShortcuts(this);
    xbIsEdit = false;

    // Mobile units skip these lists; the officer lookup that uses the filtered employees is hidden
    // there by ShowMobileLayout. The filter keeps rows marked as apparatus out of the choice of
    // officers.
    if (Desktop()) {
        db::DataSet& employees = dtmMastCfg->qryEmpMast;
        employees.SetFilter(QStringLiteral("ISAPPARATUS <> true"));
        employees.SetFiltered(true);
        DBLkupCmboBxIDNO->SetListDataSet(&employees);
        DBLkupCboBxForward->SetListDataSet(&dtmMastCfg->tblCFGUNIT);
    }
    for (auto [table, order] : {std::pair{&dtmMastCfg->tblCFGUNIT, "ORG_UNIT"},
                                std::pair{&dtmMastCfg->tblCFGSTATE, "CODE"}}) {
        // The order is set before the table is opened. A table that is already open is not opened
        // again.
        table->SetOrderFields(QString::fromLatin1(order));
        if (!table->Active()) table->Open();
    }

    // Needed from here on: ShowPanel switches the frame's tabs, and the client area below holds
    // its widget next to the scrolling page.
    fraCaseEdit = CreateCaseEditFrame(Host());
    auto* client = new QWidget(this);
    // A stacked layout shows one of its widgets at a time, either the scrolling page or the case
    // frame; the page comes first.
    FClientArea = new QStackedLayout(client);
    FClientArea->addWidget(sbMain);
    FClientArea->addWidget(fraCaseEdit->Widget());
    FClientArea->setCurrentWidget(sbMain);
    fraCaseEdit->SetOnQuitEditing([this] { QuitEditing(); });
    RegisterPanelsWithFrame();
    {
        // The settings object lives only for this block. The switches it yields are kept, and
        // FormShow starts from them for each report.
        TdtmSharedINI settings;
        ReadSectionSwitches(settings, sectionSwitches_);
    }

    // Every action found is inserted before CIC History, so they end up in the order of this list.
    // A name the frame does not have is passed over.
    for (const char* name : {"actEditSolvability", "actEditAssignments", "actEditAttachments",
                             "actViewRelatedEvidence", "actViewCadCall"})
        if (auto* action = fraCaseEdit->Widget()->findChild<QAction*>(QString::fromLatin1(name)))
            mnuEdit->insertAction(EditAction(S::CICHistory), action);
    SetUseTabbedView(IsVolkeryVariation());

    // There may be no report list, so the callback is set, and later the custom menu built, only
    // when one was created.
    TvReportList = CreateReportList(this);
    if (TvReportList)
        TvReportList->SetAfterPrint([this](const QString& ADescription, const QString& AReportNo) {
            LogReportDissemination(ADescription, AReportNo);
        });
    FCaseExport = CreateCaseExport(m.dbOffense, this);
    if (FCaseExport) {
        // The export prints with the first library that loaded, in the order of OutputDefs. If the
        // first slot is empty and the second filled, it gets the second; with all slots empty it
        // gets null.
        const auto first = std::find_if(FReportOutputs.begin(), FReportOutputs.end(),
                                        [](const auto& output) { return output != nullptr; });
        FCaseExport->SetOffenseReport(first != FReportOutputs.end() ? first->get() : nullptr);
    }
    fraCaseEdit->SetCaseExport(FCaseExport.get());
    // Without an export object the whole Save As menu is disabled.
    miSaveAs->setEnabled(FCaseExport != nullptr);
    FCICHelper = CreateCICOffenseHelper();
    // The helper draws on the label made in CreateStatusBars, so the status bars have to exist by
    // now.
    FCICHelper->SetCICFlagPanel(lblCICFlag);
    ConnectLinksSections();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The menu bar and the two status panels are found by the object names given in CreateMenus
    // and CreateStatusBars. A name changed there must be changed here too, or the lookup yields
    // null.
    layout->setMenuBar(findChild<QMenuBar*>(QStringLiteral("MainMenu")));
    layout->addWidget(findChild<QWidget*>(QStringLiteral("pnlTopStatus")));
    layout->addWidget(client, 1);
    layout->addWidget(findChild<QWidget*>(QStringLiteral("pnlBottomStatus")));
}

TfrmOffenseReport::~TfrmOffenseReport() {
    // The host goes away with this window, so the global pointer to it must not stay behind. If
    // another host has been registered in the meantime, that one is left in place.
    if (ReportEditorHost() == FHost.get()) SetReportEditorHost(nullptr);
}

// Creates the actions as children of the window and sorts them into the menus. The edit actions
// come from EditAction, and the actions that need an open report are shown or hidden later, in
// FormShow and the methods it calls.
void TfrmOffenseReport::CreateMenus() {
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu"));
    const auto menu = [this](QMenu* parent, const char* name, const QString& title) {
        auto* m = new QMenu(title, this);
        m->setObjectName(QString::fromLatin1(name));
        parent->addMenu(m);
        return m;
    };
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    miSaveAs = menu(mnuFile, "miSaveAs", QStringLiteral("Save &As"));
    actSaveAsZipFile =
        Pending(NewAction(this, "actSaveAsZipFile", QStringLiteral("Save as &Zip File")));
    actSaveToFolder =
        Pending(NewAction(this, "actSaveToFolder", QStringLiteral("Save to &Folder")));
    miSaveAs->addActions({actSaveAsZipFile, actSaveToFolder});
    miPrintPreview = menu(mnuFile, "miPrintPreview", QStringLiteral("Print P&review"));
    miPrint = menu(mnuFile, "miPrint", QStringLiteral("&Print..."));
    // The index ties an item to its entry in OutputDefs and its slot in FReportOutputs. Object
    // names count from one, so index 0 gives miPreviewReport1 and miPrintReport1.
    for (int i = 0; i < 4; ++i) {
        const QString caption = QString::fromLatin1(OutputDefs[i].caption);
        miPreviewReports[i] = Pending(NewAction(
            this, QStringLiteral("miPreviewReport%1").arg(i + 1).toLatin1().constData(), caption));
        miPrintReports[i] = Pending(NewAction(
            this, QStringLiteral("miPrintReport%1").arg(i + 1).toLatin1().constData(), caption));
        miPrintPreview->addAction(miPreviewReports[i]);
        miPrint->addAction(miPrintReports[i]);
    }
    miCustomReports = menu(mnuFile, "miCustomReports", QStringLiteral("Custom Reports"));
    actSendAsEmail =
        Pending(NewAction(this, "actSendAsEmail", QStringLiteral("Send as &E-mail Attachment")));
    actExit =
        NewAction(this, "actExit", QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X));
    mnuFile->addActions({actSendAsEmail, actExit});
    // Exit only asks the window to close, so it passes through the same save and refusal steps in
    // closeEvent as the window's own close button.
    ui::ConnectUserAction(actExit, &QAction::triggered, this, &QWidget::close);

    mnuEdit = menuBar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    for (TReportSection section : EditMenuOrder())
        mnuEdit->addAction(EditAction(section));
    // Placed after the sections and before Quit Editing; the constructor uses this entry as the
    // anchor for the case frame's actions.
    mnuEdit->addAction(EditAction(S::CICHistory));
    actQuitEditing = NewAction(this, "actQuitEditing", QStringLiteral("Quit Editing"));
    mnuEdit->addAction(actQuitEditing);
    ui::ConnectUserAction(actQuitEditing, &QAction::triggered, this, &TfrmOffenseReport::actQuitEditingExecute);

    mnuNavigate = menuBar->addMenu(QStringLiteral("&Navigate"));
    mnuNavigate->setObjectName(QStringLiteral("mnuNavigate"));
    actPageUp =
        NewAction(this, "actPageUp", QStringLiteral("Page &Up"), QKeySequence(Qt::Key_PageUp));
    actPageDown = NewAction(this, "actPageDown", QStringLiteral("Page &Down"),
                            QKeySequence(Qt::Key_PageDown));
    actGoToTop = NewAction(this, "actGoToTop", QStringLiteral("Go to &Top"),
                           QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    actGoToBottom = NewAction(this, "actGoToBottom", QStringLiteral("Go to &Bottom"),
                              QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    mnuNavigate->addActions({actPageUp, actPageDown, actGoToTop, actGoToBottom});
    ui::ConnectUserAction(actPageUp, &QAction::triggered, this, &TfrmOffenseReport::actPageUpExecute);
    ui::ConnectUserAction(actPageDown, &QAction::triggered, this, &TfrmOffenseReport::actPageDownExecute);
    ui::ConnectUserAction(actGoToTop, &QAction::triggered, this, &TfrmOffenseReport::actGoToTopExecute);
    ui::ConnectUserAction(actGoToBottom, &QAction::triggered, this, &TfrmOffenseReport::actGoToBottomExecute);

    mnuReportStatus = menuBar->addMenu(QStringLiteral("&Report Status"));
    mnuReportStatus->setObjectName(QStringLiteral("mnuReportStatus"));
    actValidateEditRules =
        NewAction(this, "actValidateEditRules", QStringLiteral("Validate Edit Rules"),
                  QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    ui::ConnectUserAction(actValidateEditRules, &QAction::triggered, this,
            &TfrmOffenseReport::actValidateEditRulesExecute);
    actMarkFinishedUnfinished = Pending(NewAction(
        this, "actMarkFinishedUnfinished", QStringLiteral("&Mark Report Finished / UnFinished"),
        QKeySequence(Qt::ALT | Qt::Key_F)));
    actSupervisorApproval =
        Pending(NewAction(this, "actSupervisorApproval", QStringLiteral("&Supervisor Approval"),
                          QKeySequence(Qt::ALT | Qt::Key_S)));
    actUnapproveClosedReport = Pending(NewAction(this, "actUnapproveClosedReport",
                                                 QStringLiteral("&UnApprove Closed Report"),
                                                 QKeySequence(Qt::ALT | Qt::Key_U)));
    actUCRReview = Pending(NewAction(this, "actUCRReview", QStringLiteral("UC&R Review")));
    actSupervisorReview =
        Pending(NewAction(this, "actSupervisorReview", QStringLiteral("Supervisor Case Revie&w"),
                          QKeySequence(Qt::ALT | Qt::Key_W)));
    actCaseScreeningOfficerApproval = Pending(NewAction(
        this, "actCaseScreeningOfficerApproval", QStringLiteral("&Case Screening Officer Approval"),
        QKeySequence(Qt::ALT | Qt::Key_C)));
    actAssignLeadInvestigator = Pending(NewAction(this, "actAssignLeadInvestigator",
                                                  QStringLiteral("&Assign Lead Investigator"),
                                                  QKeySequence(Qt::ALT | Qt::Key_I)));
    actInvestigativeTimeLog = Pending(
        NewAction(this, "actInvestigativeTimeLog", QStringLiteral("Investigative Time Log")));
    actEnterInvestigativeTime = Pending(NewAction(this, "actEnterInvestigativeTime",
                                                  QStringLiteral("Enter Investigative Time"),
                                                  QKeySequence(Qt::ALT | Qt::Key_T)));
    actUndoCheckOut = Pending(NewAction(this, "actUndoCheckOut", QStringLiteral("Undo Check Out")));
    actCheckOutStatus =
        Pending(NewAction(this, "actCheckOutStatus", QStringLiteral("Check Out Status")));
    mnuReportStatus->addActions({actValidateEditRules, actMarkFinishedUnfinished});
    mnuReportStatus->addSeparator();
    mnuReportStatus->addActions(
        {actSupervisorApproval, actUnapproveClosedReport, actUCRReview, actSupervisorReview});
    mnuReportStatus->addSeparator();
    mnuReportStatus->addActions({actCaseScreeningOfficerApproval, actAssignLeadInvestigator,
                                 actInvestigativeTimeLog, actEnterInvestigativeTime});
    mnuReportStatus->addSeparator();
    mnuReportStatus->addActions({actUndoCheckOut, actCheckOutStatus});

    mnuHelp = menuBar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    actHelp = Pending(NewAction(this, "actHelp", QStringLiteral("&Help")));
    actAbout = Pending(NewAction(this, "actAbout", QStringLiteral("&About")));
    mnuHelp->addActions({actHelp, actAbout});

    // Added to the window as well as to the menus, so that their shortcuts belong to the window
    // itself.
    addActions({actExit, actQuitEditing, actPageUp, actPageDown, actGoToTop, actGoToBottom});
}

// Builds the flags above the page and the created, modified and reviewed line below it. The flags
// get their state from UpdateStatusPanels and UpdateOffenseStatusFlag, while the bottom fields are
// bound to the report's data source.
void TfrmOffenseReport::CreateStatusBars() {
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTopStatus"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(2, 2, 2, 2);
    pnlIncompleteNarratives = Flag(top, "pnlIncompleteNarratives",
                                   QStringLiteral("Unfinished or unapproved narratives present"),
                                   palette().color(QPalette::Window), Qt::red);
    QFont bold = pnlIncompleteNarratives->font();
    bold.setBold(true);
    pnlIncompleteNarratives->setFont(bold);
    // Hidden until UpdateStatusPanels finds an unapproved narrative in an approved report.
    pnlIncompleteNarratives->hide();
    lblCICFlag = Flag(top, "lblCICFlag", QStringLiteral("CIC"), palette().color(QPalette::Button),
                      palette().color(QPalette::WindowText));
    lblUnfinished =
        Flag(top, "lblUnfinished", QStringLiteral("UNFINISHED"), QColor(128, 0, 128), Qt::yellow);
    lblFinished =
        Flag(top, "lblFinished", QStringLiteral("FINISHED"), QColor(0, 128, 0), Qt::yellow);
    lblUnapproved = Flag(top, "lblUnapproved", QStringLiteral("UNAPPROVED"), Qt::blue, Qt::yellow);
    lblApproved = Flag(top, "lblApproved", QStringLiteral("APPROVED"), Qt::red, Qt::yellow);
    pnlOffenseStatus =
        Flag(top, "pnlOffenseStatus", QString(), palette().color(QPalette::Window), Qt::black);
    // Each pair shares one place: UpdateStatusPanels shows one label of the pair and hides the
    // other.
    auto* finished = new QVBoxLayout;
    finished->addWidget(lblUnfinished);
    finished->addWidget(lblFinished);
    auto* approval = new QVBoxLayout;
    approval->addWidget(lblUnapproved);
    approval->addWidget(lblApproved);
    topRow->addWidget(pnlIncompleteNarratives, 1);
    topRow->addWidget(lblCICFlag);
    topRow->addLayout(finished);
    topRow->addLayout(approval);
    topRow->addWidget(pnlOffenseStatus, 1);
    // The status flag follows the report row, except for the UpdateRecord notice. Passing the
    // window as context ends the connection when the window is destroyed, although the data source
    // belongs to the data module.
    connect(&dtmOffense->dtsOFFENSE, &ui::DataSource::DataChanged, this,
            [this](db::DataChange change) {
                if (change != db::DataChange::UpdateRecord) UpdateOffenseStatusFlag();
            });

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottomStatus"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(2, 2, 2, 2);
    // Makes a text bound to one column of the report and appends it to the row, so the order of
    // the calls below is the order on screen.
    const auto field = [bottom, bottomRow](const char* name, const char* column) {
        auto* text = new ui::DBText(bottom);
        text->setObjectName(QString::fromLatin1(name));
        text->SetDataSource(&dtmOffense->dtsOFFENSE);
        text->SetDataField(QString::fromLatin1(column));
        bottomRow->addWidget(text);
        return text;
    };
    bottomRow->addWidget(new QLabel(QStringLiteral("Created:"), bottom));
    field("lblREPTAKER", "REPTAKER");
    field("lblREPTAKERD", "REPTAKERD");
    field("lblREPTAKERT", "REPTAKERT");
    bottomRow->addWidget(new QLabel(QStringLiteral("Modified:"), bottom));
    field("lblSUP_DATE", "SUP_DATE");
    field("lblSUP_TIME", "SUP_TIME");
    lblUCRReviewed = new QLabel(QStringLiteral("UCR Reviewed:"), bottom);
    lblUCRReviewed->setObjectName(QStringLiteral("lblUCRReviewed"));
    bottomRow->addWidget(lblUCRReviewed);
    field("lblUCRREVIEWER", "UCRREVIEWER");
    field("lblUCRREVIEWD", "UCRREVIEWD");
    bottomRow->addStretch();
    btnErrorsAndWarnings = new QToolButton(bottom);
    btnErrorsAndWarnings->setObjectName(QStringLiteral("btnErrorsAndWarnings"));
    btnErrorsAndWarnings->setText(QStringLiteral("Errors and Warnings"));
    btnErrorsAndWarnings->hide();
    bottomRow->addWidget(btnErrorsAndWarnings);
    actErrorsAndWarnings =
        NewAction(this, "actErrorsAndWarnings", QStringLiteral("Errors and Warnings"));
    actErrorsAndWarnings->setVisible(false);
    ui::ConnectUserAction(actErrorsAndWarnings, &QAction::triggered, this,
            &TfrmOffenseReport::actErrorsAndWarningsExecute);
    // A click goes through the action, so button and action share one handler and one
    // ConnectUserAction connection. Both start hidden.
    connect(btnErrorsAndWarnings, &QToolButton::clicked, actErrorsAndWarnings, &QAction::trigger);
}

// ---------------------------------------------------------------------------
// Objects of later subsystems.

void TfrmOffenseReport::LoadReportOutputs() {
    for (int i = 0; i < 4; ++i)
        LoadReportOutputDll(i, QString::fromLatin1(OutputDefs[i].file));
}

// Fills one print slot. An output is kept only if one can be created, its library file exists and
// the shared settings do not switch it off; a library with no entry there counts as enabled.
// Otherwise the slot holds null and both its menu items are hidden.
void TfrmOffenseReport::LoadReportOutputDll(int AIndex, const QString& AFileName) {
    std::unique_ptr<IReportOutput> output = CreateReportOutput();
    if (output) {
        // Set first, because LibraryFileName is asked below for the path to look for.
        output->SetLibraryFileName(AFileName);
        const bool enabled = dtmMastCfg->SharedIniReadBool(
            QStringLiteral("EnabledOffenseReportDLLs"), AFileName, true);
        if (!QFileInfo::exists(output->LibraryFileName()) || !enabled) output.reset();
    }
    miPreviewReports[AIndex]->setVisible(output != nullptr);
    miPrintReports[AIndex]->setVisible(output != nullptr);
    // An empty slot stays in the array, so the index goes on matching OutputDefs and the menu
    // items.
    FReportOutputs[AIndex] = std::move(output);
}

void TfrmOffenseReport::SetDefaultMenuShortCut(QMenu* AMenu, const std::array<QAction*, 4>& AItems,
                                               const QKeySequence& AShortCut) {
    // Searches by visibility, not by position: with the first item hidden and the second visible,
    // the second becomes the menu's default and gets the shortcut. With no visible item the
    // shortcut is not assigned.
    const auto first =
        std::find_if(AItems.begin(), AItems.end(), [](QAction* item) { return item->isVisible(); });
    if (first == AItems.end()) return;
    AMenu->setDefaultAction(*first);
    (*first)->setShortcut(AShortCut);
    // On the window too, so the shortcut does not hang on the submenu alone.
    addAction(*first);
}

// A hidden section closes up the page, loses its tab and its action.
void TfrmOffenseReport::ShowPanel(TReportSection ASection, bool AShown) {
    // Panel, tab and action are switched together so that no way into a hidden section remains.
    // The case frame must already exist.
    Panel(ASection)->setVisible(AShown);
    fraCaseEdit->SetTabVisible(SectionDef(ASection).sheet, AShown);
    EditAction(ASection)->setVisible(AShown);
    EditAction(ASection)->setEnabled(AShown);
}

// The panel's own state, on the page or on its tab alike.
bool TfrmOffenseReport::PanelShown(TReportSection ASection) const {
    TTvSectionPanel* panel = Panel(ASection);
    // Asked relative to the parent, because isVisible would also be false while the window is
    // closed or the other view is in front.
    return panel->isVisibleTo(panel->parentWidget());
}

// ---------------------------------------------------------------------------
// Opening, showing and closing.

void TfrmOffenseReport::DoOffense(const QString& sOffenseNumber, const QString& sUserName) {
    // Opens one report and returns when its window has been closed. The user name and access level
    // must be set before ShowModal, since showing the window runs FormShow, which reads both.
    TdtmOffense& m = *dtmOffense;
    FCICHelper->SetReportNumber(sOffenseNumber);
    RestoreLookupFilter();
    m.SetParamsAndOpenOffenseByNo(sOffenseNumber);
    // The sorter knows the property list's columns once it has been open.
    if (PropertyGridSorter->SortFieldName().isEmpty())
        PropertyGridSorter->SetSortOrder(QStringLiteral("RECOVERED"), false);
    // The queries are closed again before the exception leaves, so an unknown number leaves
    // nothing open and the window is not shown.
    if (m.tblOFFENSE.IsEmpty()) {
        m.CloseOffenseQueries();
        throw Exception(QStringLiteral("Offense number '") + sOffenseNumber +
                        QStringLiteral("' not found."));
    }
    SetEditMode(QStringLiteral("OFF"));
    xsUserName = sUserName;
    // On a desktop the level is looked up for this user and this report. A mobile unit gets "FA"
    // without a lookup.
    xsAccessLevel = Desktop() ? m.GetOffenseAccessLevel(
                                    sUserName, QStringLiteral("RMS"), QStringLiteral("OFFENSE"),
                                    QStringLiteral("OFFENSE_REPORTS"), sOffenseNumber)
                              : QStringLiteral("FA");
    sbMain->verticalScrollBar()->setValue(0);
    ui::ShowModal(*this);
}

void TfrmOffenseReport::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Running FormShow for those would reset the page in the middle of editing.
    if (!event->spontaneous()) FormShow();
}

// Fits the window to the report just opened. It relies on DoOffense having opened the report and
// set the user. As the window serves one report after another, each setting has to be made for
// both outcomes, or the last report's state would remain.
void TfrmOffenseReport::FormShow() {
    TdtmOffense& m = *dtmOffense;
    // The same decision leaves these sections out of a printed report.
    const QString subjectResistance =
        m.GetOffenseAccessLevel(xsUserName, QStringLiteral("RMS"), QStringLiteral("SRR"),
                                QStringLiteral("RUN"), xsOffNo());
    // A copy, so that the answers for this report do not change the switches read in the
    // constructor.
    TSectionOptions options = sectionSwitches_;
    options.vesselCharges = m.ShowVesselOffenses();
    options.vessels = m.ShowVessels();
    // The rule decides for each report: a right to one report's subject
    // resistance says nothing of the next report's.
    const std::vector<TReportSection> hidden = HiddenReportSections(options, subjectResistance);
    // Each of these sections is either shown or hidden, so one that was hidden for the last report
    // comes back if this report allows it.
    for (const TReportSection section :
         {S::SRR, S::DVSupplements, S::VesselCharges, S::Vessels})
        ShowPanel(section, std::find(hidden.begin(), hidden.end(), section) == hidden.end());

    EvdSubmitterPerNo.clear();
    // The editor may run without the main window; the call number is then empty and the window
    // state is left as it is.
    xsCallNo = frmOFF ? frmOFF->xsCallNo : QString();
    m.SetUcrOverride(false);
    if (frmOFF) setWindowState(frmOFF->windowState());
    btnErrorsAndWarnings->hide();

    setWindowTitle(TvApplicationInfo().ReportTypeName().toUpper() + QStringLiteral(": ") +
                   xsOffNo() + QString(30, u' ') + QStringLiteral("[USER: ") +
                   xsUserName.trimmed() + QStringLiteral("] [") + xsAccessLevel + u']');
    UpdateStatusPanels();
    UpdateStatusActions();
    Panel(S::ForwardTo)->setEnabled(false);

    const TGeoAreaNames& areas = GeoAreaNames();
    const QString names[] = {areas.GEO_PRIMARY_NAME, areas.GEO_LAW_SUB1_NAME,
                             areas.GEO_LAW_SUB2_NAME, areas.GEO_LAW_SUB3_NAME};
    // A mobile unit takes its labels from the main window if there is one, and everything else
    // uses the configured names. Both lists run from the primary area to the third sub-area, the
    // order in which lblGeoAreas is indexed.
    for (int i = 0; i < 4; ++i)
        lblGeoAreas[i]->setText((frmOFF && m.TvConfigInfo.IsMobile()
                                     ? std::array{frmOFF->xsGeoAreaLabel, frmOFF->xsGeoSub1Label,
                                                  frmOFF->xsGeoSub2Label, frmOFF->xsGeoSub3Label}[i]
                                     : names[i])
                                    .toUpper());
    ShowMobileLayout();
    // The check-out state is asked for without a message here, and the answer picks between
    // viewing and editing captions.
    ShowCheckedOutLayout(CheckedOut(skmNoShowMsg, core::MsgDlgType::Warning));
    // The persons opened before the user was known: their rules ask again.
    UpdatePersonButtons();
    // Some reports hold an officer ID but no personnel number. For those the lookup is set from
    // the ID; values made up of blanks count as empty on both sides.
    if (m.tblOFFENSE.FieldByName(QStringLiteral("id_offperno")).AsString().trimmed().isEmpty() &&
        !m.tblOFFENSE.FieldByName(QStringLiteral("ID_OFF")).AsString().trimmed().isEmpty())
        DBLkupCmboBxIDNO->SetLookupValue(
            m.tblOFFENSE.FieldByName(QStringLiteral("ID_OFF")).Value());

    // Without a rule checker the database is not even asked for; with one, the command still needs
    // the MobileFormsServer database.
    actValidateEditRules->setVisible(
        EditRuleValidation() != nullptr &&
        DatabaseExists(m.dbOffense, QStringLiteral("MobileFormsServer")));
    // The person query stays off with the main window's query switch.
    SectionButton("btnCICCheck")->setVisible(frmOFF && frmOFF->TervalaCICEnabled());

    sbMain->verticalScrollBar()->setValue(0);
    // Emptied first, or the custom reports of the last report would stay in the menu. If nothing
    // is built below, the menu ends up disabled.
    miCustomReports->clear();
    if (TvReportList) {
        TvReportList->SetReportNum(xsOffNo());
        TvReportList->SetUniqueKey(
            m.tblOFFENSE.FieldByName(QStringLiteral("UNIQUEKEY")).AsString());
        TvReportList->BuildReportsMenu(m.dbCfg, QStringLiteral("OFFENSE"),
                                       TTvReportKind::rkSingleRecord, miCustomReports, QString());
    }
    miCustomReports->setEnabled(!miCustomReports->isEmpty());

    // The frame needs the number before it is shown, as FrameShow takes no argument.
    fraCaseEdit->SetCaseNumber(xsOffNo());
    fraCaseEdit->FrameShow();

    // At level "XX" the history query is not opened and stays closed, as FormClose left it.
    // Otherwise it is closed before its key changes and then run for this report.
    if (FCICHelper->CICAccessLevel() != QLatin1String("XX")) {
        m.qryCICHistory.Close();
        m.qryCICHistory.ParamByName(QStringLiteral("ReportFKey"))
            .SetValue(m.tblOFFENSE.FieldByName(QStringLiteral("UNIQUEKEY")).Value());
        m.qryCICHistory.Open();
    }
    FCICHelper->UpdateCICFlags();
    ShowPropertySection();
    actEditSRRUpdate();
    actEditDVSupplementsUpdate();
    ShowVehicleSections();

    ICaseDataModule* cases = VolkeryDataModule();
    // The export object is reused, so its options are set anew for each report. Subject resistance
    // follows the same level as the section above, and attachments need both a case module and a
    // level other than salNone.
    if (FCaseExport) {
        FCaseExport->SetOffenseNumber(xsOffNo());
        FCaseExport->SetIncludeCADCall(IsVolkeryVariation());
        FCaseExport->SetIncludeDomesticViolenceReports(true);
        FCaseExport->SetIncludeSubjectResistanceReports(subjectResistance !=
                                                        QLatin1String("XX"));
        FCaseExport->SetIncludeCaseAttachments(
            cases &&
            cases->VolkeryAccessLevel(QStringLiteral("ATTACHMENTS")) != TTvAccessLevel::salNone);
    }
    // Viewing the time log takes the variation and a case module; entering time also needs the
    // module's permission. The null test comes before the call on the module.
    actInvestigativeTimeLog->setVisible(IsVolkeryVariation() && cases);
    actEnterInvestigativeTime->setVisible(IsVolkeryVariation() && cases && cases->CanAddTimeLog());
}

// On a desktop the officer is picked from the lookup and the name box is read-only. On a mobile
// unit the lookup is hidden, the ID has a box of its own and the name can be typed.
void TfrmOffenseReport::ShowMobileLayout() {
    const bool desktop = Desktop();
    lblArrestNo->setVisible(desktop);
    DBLkupCmbBxArrestNo->setVisible(desktop);
    DBLkupCmboBxIDNO->setVisible(desktop);
    edtIDOffName->setReadOnly(desktop);
    edtIDOff->setVisible(!desktop);
}

// Called once from the constructor, after the sections exist, since it replaces the columns of the
// charges grid. Nothing here switches back, because the reporting system does not change while the
// window lives.
void TfrmOffenseReport::ShowNibrsLayout() {
    Grid(S::Charges)
        ->SetColumns({{QStringLiteral("FSN"), QStringLiteral("CHARGE #"), 12},
                      {QStringLiteral("FCICCODEV"), QStringLiteral("CHARGE"), 22},
                      {QStringLiteral("FSDESC"), QStringLiteral("DESCRIPTION"), 27},
                      {QStringLiteral("ACL"), QStringLiteral("LEVEL"), 5},
                      {QStringLiteral("ACD"), QStringLiteral("DEGREE"), 7},
                      {QStringLiteral("COUNTS"), QStringLiteral("COUNTS"), 10},
                      {QStringLiteral("DV"), QStringLiteral("DV"), 5},
                      {QStringLiteral("HC"), QStringLiteral("HC"), 5},
                      {QStringLiteral("RAPE"), QStringLiteral("RAPE"), 5},
                      {QStringLiteral("NIBRSCodeLookup"), QStringLiteral("NIBRS"), 4},
                      {QStringLiteral("GOC"), QStringLiteral("GOC"), 3},
                      {QStringLiteral("AON"), QStringLiteral("AON"), 4},
                      {QStringLiteral("NCIC"), QStringLiteral("NCIC"), 4},
                      {QStringLiteral("GamblingRelated"), QStringLiteral("GAMBLING"), 5},
                      {QStringLiteral("GangRelated"), QStringLiteral("GANG"), 5}});
    lblUCRReviewed->setText(QStringLiteral("NIBRS Reviewed:"));
    actUCRReview->setText(QStringLiteral("NIBRS Review"));
    lblCircumstances->hide();
    dlcbCircumstances->hide();
    // These widgets carry a UCR text colour, which is set back to black under NIBRS.
    for (QWidget* widget : UcrMarked)
        SetUcrTextColour(widget, Qt::black);
}

// Switches the captions between viewing a checked-out report and editing one. Both states are
// written out in full, since the next report shown in this window may be in the other state.
void TfrmOffenseReport::ShowCheckedOutLayout(bool ACheckedOut) {
    mnuEdit->setTitle(ACheckedOut ? QStringLiteral("&View") : QStringLiteral("&Edit"));
    const std::vector<const char*> views = {"btnViewPer",  "btnViewCharge",       "btnViewVeh",
                                            "btnViewProp", "btnViewNar",          "btnViewWeapon",
                                            "btnViewVesselCharge", "btnViewVessel"};
    // Not checked out, each reads as in view mode, as after a section was left.
    for (const auto& controls : FSections)
        for (const auto& [button, def] : controls->buttons) {
            // The names are compared by content with qstrcmp; comparing the pointers would test
            // addresses, and equal literals need not share one.
            if (std::find_if(views.begin(), views.end(), [&def = def](const char* name) {
                    return qstrcmp(name, def.name) == 0;
                }) == views.end())
                continue;
            // A ViewAlso button goes back to its offCaption, the others to their normal caption.
            // With the report checked out, all the buttons named above read "View".
            const bool viewAlso = def.role == TSectionButtonRole::ViewAlso;
            button->setText(ACheckedOut ? QStringLiteral("&View")
                                        : QString::fromLatin1(viewAlso ? def.offCaption
                                                                       : def.caption));
            // Viewing stays possible on a checked-out report, so the button is enabled. In the
            // other state its enabling is left alone here.
            if (ACheckedOut) EnableSectionButton(button, true);
        }
    // Not among the views above, because this button has a combined caption of its own when the
    // report is not checked out.
    SectionButton("btnViewLinkedReport")
        ->setText(ACheckedOut ? QStringLiteral("&View") : QStringLiteral("Edit/&View"));
    if (ACheckedOut)
        for (const char* name : {"btnViewLinkedReport", "btnViewAssistingOfficer"})
            SectionButton(name)->setEnabled(false);
    // Quit Editing and the two check-out commands take turns: one side is visible exactly when the
    // other is not.
    actQuitEditing->setVisible(!ACheckedOut);
    actUndoCheckOut->setVisible(ACheckedOut);
    actCheckOutStatus->setVisible(ACheckedOut);
}

// Closing passes two points where it can be refused: the close query and the saving done by
// QuitEditing. Only after both does FormClose release the report's data, so a refused close leaves
// the queries open.
void TfrmOffenseReport::closeEvent(QCloseEvent* event) {
    // The save comes while the close can still be refused: a failure keeps
    // the report open with what was typed.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // RunUserAction reports whether the step succeeded; false keeps the window open.
    if (!ui::RunUserAction([this] { QuitEditing(); })) {
        event->ignore();
        return;
    }
    FormClose();
    FreeValidationWindow();
    // A menu still open goes with the window: its sections need the report.
    for (QMenu* menu : findChildren<QMenu*>())
        menu->hide();
    // Not the dialog's own close, which would reject: rejecting closes here.
    event->accept();
}

// Undoes what DoOffense and FormShow opened or set. The case frame is closed first, while the
// report's queries are still open. The CIC history is closed separately, just as FormShow opens it
// separately.
void TfrmOffenseReport::FormClose() {
    TdtmOffense& m = *dtmOffense;
    fraCaseEdit->FrameClose();
    m.CloseOffenseQueries();
    if (ICaseDataModule* cases = VolkeryDataModule()) cases->CloseQueries();
    RestoreLookupFilter();
    m.SetUcrOverride(false);
    m.qryCICHistory.Close();
}

// ---------------------------------------------------------------------------
// Status panels.

void TfrmOffenseReport::UpdateStatusPanels() {
    TdtmOffense& m = *dtmOffense;
    // Hidden before the early return, so a warning from an earlier report cannot remain when there
    // is no row.
    pnlIncompleteNarratives->hide();
    if (!m.tblOFFENSE.Active() || m.tblOFFENSE.IsEmpty()) return;
    const bool approved = m.isApprovedReport();
    lblApproved->setVisible(approved);
    lblUnapproved->setVisible(!approved);
    lblApprovedBy->setText(approved ? QStringLiteral("APPROVED BY:")
                                    : QStringLiteral("UNAPPROVED"));
    SetColors(lblApprovedBy, QColor(), approved ? Qt::red : Qt::blue);
    lblSupName->setVisible(approved);
    // Only an approved report is checked for narratives still unapproved, so the query is skipped
    // for the others. A count of 2 shows the warning, and a count of 0 leaves it hidden.
    if (approved &&
        DBSelectValue(m.dbOffense,
                      QStringLiteral("SELECT Count(UniqueKey) FROM Off_Nar WHERE Approved = 0 AND "
                                     "OffenseNo = :ReportNo"),
                      {xsOffNo()})
                .toInt() > 0)
        pnlIncompleteNarratives->show();
    const bool finished = m.isFinishedReport();
    lblFinished->setVisible(finished);
    lblUnfinished->setVisible(!finished);
    UpdateOffenseStatusFlag();
}

namespace {

// An unlisted status, including the 0 used when there is no report row, gives an invalid colour.
// The caller tests for that and uses the window colour instead.
QColor OffenseStatusColor(int AStatus) {
    switch (AStatus) {
        case 8001:
            return Qt::yellow;
        case 8002:
            return Qt::cyan;
        case 8003:
            return Qt::green;
        case 8004:
            return Qt::magenta;
        case 8005:
            return Qt::blue;
        case 8006:
            return QColor(0xA6, 0xCA, 0xF0);
        case 8007:
            return QColor(0xC0, 0xDC, 0xC0);
        case 8008:
            return QColor(0x80, 0x80, 0x00);
        default:
            return {};
    }
}

}  // namespace

void TfrmOffenseReport::UpdateOffenseStatusFlag() {
    const TTvMSQuery& report = dtmOffense->tblOFFENSE;
    // The field is read only when there is a row; a closed or empty report counts as status 0.
    const int status = report.Active() && !report.IsEmpty()
                           ? report.FieldByName(QStringLiteral("OffenseStatus")).AsInteger()
                           : 0;
    const QColor color = OffenseStatusColor(status);
    // The flag's text is taken from the combo, so the combo is first brought to the current row;
    // otherwise the text could still be that of the row before.
    ui::FieldDataLink::ShowCurrent(*dlcbOffenseStatus);
    pnlOffenseStatus->setText(dlcbOffenseStatus->currentText().toUpper());
    // Status 8005 gives yellow text on blue, as black would be hard to read there; 8001 gives
    // black on yellow, and status 0 black on the window colour.
    SetColors(pnlOffenseStatus, color.isValid() ? color : palette().color(QPalette::Window),
              status == 8005 ? Qt::yellow : Qt::black);
}

// The form's own keys come first. If FormKeyPress handles the key, the base class does not see it.
bool TfrmOffenseReport::FormKeyDown(QKeyEvent* event) {
    return FormKeyPress(event) || TOrvThemeForm::FormKeyDown(event);
}
