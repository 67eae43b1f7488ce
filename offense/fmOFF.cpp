/*
 * The main window of the offense program: a search panel above a read-only grid, saved searches
 * beside the grid, and menus, buttons and status panels around them. The rows come from one query,
 * dtmOffense->tblOffenseMain, so dtmOffense must exist before the window is built. Searching, the
 * unit filter, sorting, refreshing and exporting all work on that query, and UpdateCaption shows
 * the filter and sort in the title. Focus and activation events adjust shortcuts and start the
 * work that follows login.
 */
#include "offense/fmOFF.h"

#include "foundation/TvGridSorter.h"
#include "foundation/dmAccess.h"
#include "foundation/faSavedSearches.h"
#include "foundation/fmAbout.h"
#include "foundation/fmInputBoxReportNumber.h"
#include "foundation/utAppInfo.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/faOFFSearch.h"
#include "offense/fmColorLegend.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DialogService.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"
#include "platform/os/System.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DocumentFolder.h"
#include "platform/ui/Help.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// The pointer becomes null by itself when the window is destroyed, so code that uses it can test
// it first.
QPointer<TfrmOFF> frmOFF;

// SetTervalaMailEnabled calls this hook with the path of the mail library. The form owns the
// object it returns, so switching mail off or destroying the window deletes it.
core::Hook<std::unique_ptr<ITervalaMail>(const QString&)> CreateMailBridge("CreateMailBridge");

namespace {

const QColor Silver(192, 192, 192);

// The sort menu: caption, the sorter's key, descending.
struct SortItem {
    const char* caption;
    // Either a field name such as OFFDESC or a name from the AltSortDefs list in the constructor,
    // such as Occurrence, which stands for OCCUR_DATE, OCCUR_TIME.
    const char* key;
    bool descending;
};
// No two captions start with the same character, and the cancel row's X is not used either. The
// two rows marked true put the latest date first; the others sort upwards.
const SortItem SortItems[] = {
    {"1) Offense Number", "OFFENSENO", false},
    {"2) Reported to Agency Date", "Reported to Agency", false},
    {"3) Offense Description", "OFFDESC", false},
    {"4) Location of Occurrence", "Address of Occurrence", false},
    {"5) Occur Date", "Occurrence", false},
    {"6) Geo Area", "OC_ZONE", false},
    {"7) Reporting Officer Name", "OFFREPNAME", false},
    {"8) Reporting Officer Unit", "OFFREPUNIT", false},
    {"9) Approving Supervisor Name", "SUPNAME", false},
    {"0) Forward To Unit", "FORWARD", false},
    {"A) Investigator Assigned", "INVASSNAME", false},
    {"B) UCR Review Date", "UCRREVIEWD", true},
    {"C) Modified Date", "Modified", true},
    {"D) Incident Number", "CAD_INCID", false},
};

// The owner deletes the action along with itself. The object name lets other code find the action
// with findChild.
QAction* NewAction(QObject* owner, const char* name, const QString& caption,
                   const QList<QKeySequence>& shortcuts = {}) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(shortcuts);
    return action;
}

// The width is only a minimum, so a longer text can widen the panel until someone sets a fixed
// width, as SetTervalaMailEnabled does for the agency panel.
QLabel* StatusPanel(QStatusBar* bar, const char* name, int width) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(width);
    bar->addWidget(panel);
    return panel;
}

// Quotes in the text are doubled and the whole is put in quotes, so a comma or line break stays
// inside its field. The text 5" pipe becomes "5"" pipe". The text is copied first because
// replace() changes the string it is called on.
QString CsvField(const QString& text) {
    return u'"' + QString(text).replace(u'"', QLatin1String("\"\"")) + u'"';
}

}  // namespace

// Approval is tested before finish, so an approved report gets its status colour whatever the
// finish flag says. Only the exact text X counts as set. With status 8003, an approved report is
// green, a finished but unapproved one is white, and one with neither flag is silver: the status
// matters only after approval.
QColor ReportStatusColor(const QString& CombinedFinish, const QString& CombinedApproved,
                         int OffenseStatus) {
    if (CombinedApproved == QLatin1String("X")) {
        switch (OffenseStatus) {
            case 8002:
                return QColor(0, 255, 255);
            case 8003:
                return QColor(0, 255, 0);
            case 8004:
                return QColor(255, 0, 255);
            case 8005:
                return QColor(0, 0, 255);
            case 8006:
                return QColor(166, 202, 240);
            case 8007:
                return QColor(192, 220, 192);
            case 8008:
                return QColor(128, 128, 0);
            // Any status without a case of its own, including 0, is shown as approved and active.
            // The legend in miLegendClick repeats these colours, so a change here must be made
            // there too.
            default:
                return QColor(255, 255, 0);
        }
    }
    if (CombinedFinish == QLatin1String("X")) return QColor(255, 255, 255);
    return Silver;
}

TfrmOFF::TfrmOFF(QWidget* owner) : TOrvMainThemeForm(owner) {
    setObjectName(QStringLiteral("frmOFF"));
    setWindowTitle(QStringLiteral("OFFENSE"));
    // The base class is a dialog; this flag makes the form an ordinary top-level window.
    setWindowFlags(Qt::Window);
    resize(1200, 800);

    // The menus come first because CreateGrid connects the double click to actOpen, and the
    // toolbar buttons below take their actions from here as well.
    CreateMenus();
    CreateGrid();

    pnlSearch = new QWidget(this);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    // The panel may not grow beyond its preferred height, so spare height goes to the grid.
    pnlSearch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    gbSearch = new QGroupBox(QStringLiteral("Search"), pnlSearch);
    gbSearch->setObjectName(QStringLiteral("gbSearch"));
    fraOFFSearch = new TfraOFFSearch(gbSearch);
    (new QVBoxLayout(gbSearch))->addWidget(fraOFFSearch);
    auto* searchLayout = new QVBoxLayout(pnlSearch);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(gbSearch);

    fraSavedSearches = new TfraSavedSearches(this);
    fraSavedSearches->setObjectName(QStringLiteral("fraSavedSearches"));
    splSavedSearches = new QSplitter(Qt::Horizontal, this);
    splSavedSearches->setObjectName(QStringLiteral("splSavedSearches"));
    splSavedSearches->addWidget(DBGridOFFENSE);
    splSavedSearches->addWidget(fraSavedSearches);
    splSavedSearches->setStretchFactor(0, 1);
    // At the starting width of 1200 this gives the grid 1050 and the saved searches 150. The
    // stretch factor above then gives the grid the width the window gains.
    splSavedSearches->setSizes({width() - 150, 150});

    pnlToolbar = new QWidget(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    auto* toolLayout = new QHBoxLayout(pnlToolbar);
    const auto button = [this, toolLayout](const char* name, QAction* action) {
        auto* b = new QToolButton(pnlToolbar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A default action supplies the button's text, enabled state and click. With a null action
        // the caller must supply these itself, as is done for btnDelete.
        if (action) b->setDefaultAction(action);
        toolLayout->addWidget(b);
        return b;
    };
    btnView = button("btnView", actOpen);
    btnAdd = button("btnAdd", actNew);
    // The button follows its own right, not the command's.
    btnDelete = button("btnDelete", nullptr);
    // iconText() is the caption without its ampersand. Because actDelete is not the default
    // action, enabling or disabling it leaves the button alone, and the button's state has to be
    // set separately. A click still runs the same command.
    btnDelete->setText(actDelete->iconText());
    connect(btnDelete, &QToolButton::clicked, actDelete, &QAction::trigger);
    btnFind = button("btnFind", actFind);
    toolLayout->addStretch();
    btnExit = button("btnExit", actExit);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    statusBar->setSizeGripEnabled(false);
    StatusPanelUser = StatusPanel(statusBar, "StatusPanelUser", 200);
    StatusPanelAccess = StatusPanel(statusBar, "StatusPanelAccess", 75);
    StatusPanelAgency = StatusPanel(statusBar, "StatusPanelAgency", 350);
    StatusPanelVersion = StatusPanel(statusBar, "StatusPanelVersion", 75);

    // The search and the grid share the height; the grid takes what the window gains.
    splSearch = new QSplitter(Qt::Vertical, this);
    splSearch->setObjectName(QStringLiteral("splSearch"));
    splSearch->addWidget(pnlSearch);
    splSearch->addWidget(splSavedSearches);
    splSearch->setStretchFactor(1, 1);
    // Without this the user could drag either part down to nothing, and the search panel would
    // then be gone while the menu still said it was shown.
    splSearch->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(splSearch, 1);
    layout->addWidget(pnlToolbar);
    layout->addWidget(statusBar);

    const bool mobile = dtmOffense->TvConfigInfo.IsMobile();
    if (mobile) {
        TvApplicationInfo().SetHelpFileName(
            IncludeTrailingPathDelimiter(ExtractFilePath(os::ProgramFileWinPath())) +
            QStringLiteral("VERUrazazi.hlp"));
        ui::SetApplicationHelpFile(TvApplicationInfo().HelpFileName());
    } else {
        ui::SetApplicationHelpFile(
            IncludeTrailingPathDelimiter(dtmOffense->TvConfigInfo.HelpFilePath()) +
            TvApplicationInfo().HelpFileName());
    }
    WireSearch();
    FGridSorter = new TTvGridSorter(this, *DBGridOFFENSE);
    FGridSorter->AfterSort = [this](TTvGridSorter& sorter) { GridSorterAfterSort(sorter); };
    // The list has no fields before the search frame first opens it; the
    // sorter takes over at login.
    SetQueryOrderBy(dtmOffense->tblOffenseMain, QStringLiteral("OFFENSENO"));
    // Each entry is a name, an equals sign and the fields to sort by, in order. Occurrence sorts
    // by date and then by time within the same date, and the address sorts by street before house
    // number. Four of these names are keys in SortItems, so the spelling must match there.
    FGridSorter->AltSortDefs() << QStringLiteral("Modified=SUP_DATE, SUP_TIME")
                               << QStringLiteral("Reported to Agency=REP_DATE, REP_TIME")
                               << QStringLiteral("Occurrence=OCCUR_DATE, OCCUR_TIME")
                               << QStringLiteral("Address of Occurrence=OC_STREET, OC_HOUSENU")
                               << QStringLiteral("Reporting Officer=OFFREPNAME")
                               << QStringLiteral("Investigator Assigned=INVASSNAME");
    CreateReportsMenu();
    if (!mobile) {
        // The handler is kept by dtmAccess and may be called after this window is gone, so it
        // holds a QPointer instead of a bare this. Whether mail is enabled is tested at login, not
        // now, because it may be switched on in between.
        dtmAccess->AddAfterLoginEvent([self = QPointer<TfrmOFF>(this)](QObject*) {
            if (self && self->FTervalaMailEnabled && self->FTervalaMail)
                self->FTervalaMail->Login();
        });
    }
    fraSavedSearches->SetUseWindowsFontsAndColors(true);
    // This is connected last because FocusChanged uses the search panel, the saved searches and
    // the actions. The connection is kept so that the destructor can cut it early.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TfrmOFF::~TfrmOFF() {
    // The base's destructor hides the window and moves the focus, after this
    // class's members are gone.
    disconnect(focusConnection_);
    FTervalaMail.reset();
    FTervalaCICEx.reset();
    // The library is null if no report was ever opened or if loading it failed.
    if (reportLibrary_) reportLibrary_->Unload();
}

// Makes the window, with its frame, fill the given area. setGeometry() takes the inside of the
// window, so the frame is subtracted first. With a frame of 8 at each side, 31 on top and 8 below,
// an area of 1920 by 1040 at 0,0 gives an inside of 1904 by 1001 at 8,31. Without a frame both
// corrections are zero.
void TfrmOFF::FitToScreen(const QRect& available) {
    // A frame the window manager has added stays inside the area too.
    const QSize frame = frameGeometry().size() - size();
    const QPoint corner = geometry().topLeft() - frameGeometry().topLeft();
    setGeometry(QRect(available.topLeft() + corner, available.size() - frame));
}

void TfrmOFF::CreateMenus() {
    actNew = NewAction(this, "actNew", QStringLiteral("&Add Record"),
                       {QKeySequence(Qt::ALT | Qt::Key_A), QKeySequence(Qt::Key_Insert)});
    actOpen = NewAction(this, "actOpen", QStringLiteral("&View Record"),
                        {QKeySequence(Qt::ALT | Qt::Key_V)});
    actDelete = NewAction(this, "actDelete", QStringLiteral("&Delete Record"),
                          {QKeySequence(Qt::ALT | Qt::Key_D)});
    // As a shortcut, Space would swallow the blanks typed into the search fields, so FocusChanged
    // takes it away while the focus is there.
    actFind = NewAction(this, "actFind", QStringLiteral("&Find"),
                        {QKeySequence(Qt::ALT | Qt::Key_F), QKeySequence(Qt::Key_Space)});
    actExit = NewAction(this, "actExit", QStringLiteral("E&xit"),
                        {QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::Key_Escape)});
    ui::ConnectUserAction(actNew, &QAction::triggered, this, &TfrmOFF::actNewExecute);
    ui::ConnectUserAction(actOpen, &QAction::triggered, this, &TfrmOFF::actOpenExecute);
    ui::ConnectUserAction(actDelete, &QAction::triggered, this, &TfrmOFF::actDeleteExecute);
    ui::ConnectUserAction(actFind, &QAction::triggered, this, &TfrmOFF::actFindExecute);
    ui::ConnectUserAction(actExit, &QAction::triggered, this, &TfrmOFF::actExitExecute);
    // The actions are added to the window too, so their shortcuts do not depend on a menu or on
    // the toolbar, which can be hidden.
    addActions({actNew, actOpen, actDelete, actFind, actExit});

    // No title's mnemonic may take a letter of the commands' Alt keys.
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    const auto menu = [this](const char* name, const QString& title) {
        QMenu* m = MainMenu->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // Creates an action, connects its handler and adds it to both the menu and the window. The
    // returned pointer is kept in a member where the action's caption or visibility is changed
    // later.
    const auto item = [this](QMenu* m, const char* name, const QString& caption,
                             const std::function<void()>& handler,
                             const QKeySequence& shortcut = {}) {
        QAction* a = NewAction(this, name, caption);
        if (!shortcut.isEmpty()) a->setShortcut(shortcut);
        ui::ConnectUserAction(a, &QAction::triggered, this, handler);
        m->addAction(a);
        addAction(a);
        return a;
    };

    // File is opened with L because Alt+F already finds. In the same way View takes E and
    // Utilities takes T, since Alt+V views a record and Alt+U opens the user settings.
    mnuFile = menu("mnuFile", QStringLiteral("Fi&le"));
    mnuFile->addActions({actNew, actOpen, actDelete});
    mnuFile->addSeparator();
    mnuFile->addAction(actExit);

    mnuView = menu("mnuView", QStringLiteral("Vi&ew"));
    miSearchBar = item(mnuView, "miSearchBar", QStringLiteral("Hide &Search Bar"),
                       [this] { SetSearchVisible(!FSearchVisible); });
    // No handler is connected here; WireSearch passes this action to the saved searches frame.
    miSavedSearches = NewAction(this, "miSavedSearches", QStringLiteral("Hide Saved Sea&rches"));
    mnuView->addAction(miSavedSearches);
    miToolbar = item(mnuView, "miToolbar", QStringLiteral("Hide &Toolbar"),
                     [this] { SetToolbarVisible(!FToolbarVisible); });

    mnuOptions = menu("mnuOptions", QStringLiteral("&Options"));
    mnuOptions->addAction(actFind);
    miSortOrder = item(
        mnuOptions, "miSortOrder", QStringLiteral("&Sort Order"), [this] { miSortOrderClick(); },
        QKeySequence(Qt::Key_F4));
    miRefresh = item(
        mnuOptions, "miRefresh", QStringLiteral("&Refresh"), [this] { RefreshList(); },
        QKeySequence(Qt::Key_F5));
    miUserSettings = item(
        mnuOptions, "miUserSettings", QStringLiteral("&User Settings"),
        [this] { miUserSettingsClick(); }, QKeySequence(Qt::ALT | Qt::Key_U));
    miExportData = item(mnuOptions, "miExportData", QStringLiteral("&Export Data"),
                        [this] { miExportDataClick(); });
    mnuOptions->addSeparator();
    miTransmit = item(mnuOptions, "miTransmit", QStringLiteral("Transmit Finished Reports"),
                      [this] { miTransmitClick(); });
    miCheckOut =
        item(mnuOptions, "miCheckOut", QStringLiteral("Check Out"), [this] { miCheckOutClick(); });
    miCheckIn =
        item(mnuOptions, "miCheckIn", QStringLiteral("Check In"), [this] { miCheckInClick(); });
    miUndoCheckOut = item(mnuOptions, "miUndoCheckOut", QStringLiteral("Undo Check Out"),
                          [this] { miUndoCheckOutClick(); });
    miCheckOutStatus = item(mnuOptions, "miCheckOutStatus", QStringLiteral("Check Out Status"),
                            [this] { miCheckOutStatusClick(); });
    for (QAction* hidden : {miTransmit, miCheckOut, miCheckIn})
        hidden->setVisible(false);

    mnuUtilities = menu("mnuUtilities", QStringLiteral("U&tilities"));
    // A menu's title in the menu bar is shown and hidden through its menuAction; hiding the menu
    // itself would only close its popup.
    mnuUtilities->menuAction()->setVisible(false);
    miChangeOffenseNumber =
        item(mnuUtilities, "miChangeOffenseNumber", QStringLiteral("&Change Offense Number"),
             [this] { miChangeOffenseNumberClick(); });

    // The menu stays empty until the constructor calls CreateReportsMenu, which also hides the
    // title if there is nothing to list.
    mnuReports = menu("mnuReports", QStringLiteral("&Reports"));

    mnuHelp = menu("mnuHelp", QStringLiteral("&Help"));
    miHelp = item(
        mnuHelp, "miHelp", QStringLiteral("&Help"),
        [] { ui::ApplicationHelp(ui::HelpContentsCommand, 0); }, QKeySequence(Qt::Key_F1));
    miLegend = item(mnuHelp, "miLegend", QStringLiteral("&Legend"), [this] { miLegendClick(); });
    miAbout = NewAction(this, "miAbout", QStringLiteral("&About"));
    ui::ConnectUserAction(miAbout, &QAction::triggered, this, [] { ShowAboutBox(); });
    mnuHelp->addAction(miAbout);

    CreateSortMenu();
}

// Builds the popup that the grid's right click and F4 both open. The handlers use FGridSorter,
// which does not exist yet at this point, so they reach it through this when a row is chosen.
void TfrmOFF::CreateSortMenu() {
    pmSort = new QMenu(this);
    pmSort->setObjectName(QStringLiteral("pmSort"));
    agSort = new QActionGroup(this);
    // This policy allows no row to be ticked at all, which is needed when the grid is sorted by a
    // field that is not in the menu.
    agSort->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const SortItem& sort : SortItems) {
        QAction* a = pmSort->addAction(QString::fromLatin1(sort.caption));
        a->setCheckable(true);
        // GridSorterAfterSort compares this key with the sorter's field to decide which row gets
        // the tick.
        a->setData(QString::fromLatin1(sort.key));
        agSort->addAction(a);
        const QString key = QString::fromLatin1(sort.key);
        const bool descending = sort.descending;
        ui::ConnectUserAction(a, &QAction::triggered, this,
                [this, key, descending] { FGridSorter->SetSortOrder(key, descending); });
    }
    pmSort->addSeparator();
    // This row is not in the group and cannot be ticked. No handler is connected to it here, so
    // choosing it just closes the menu and leaves the sort as it is.
    QAction* cancel = pmSort->addAction(QStringLiteral("X) Cancel Sort"));
    pmSort->setDefaultAction(cancel);
}

void TfrmOFF::CreateGrid() {
    TTvMSQuery& list = dtmOffense->tblOffenseMain;
    dtsOffenseMain.setObjectName(QStringLiteral("dtsOffenseMain"));
    dtsOffenseMain.SetDataSet(&list);
    DBGridOFFENSE = new ui::DBGrid(this);
    DBGridOFFENSE->setObjectName(QStringLiteral("DBGridOFFENSE"));
    DBGridOFFENSE->SetDataSource(&dtsOffenseMain);
    const QString modified = QStringLiteral("Modified"),
                  reported = QStringLiteral("Reported to Agency"),
                  occurrence = QStringLiteral("Occurrence"),
                  address = QStringLiteral("Address of Occurrence"),
                  officer = QStringLiteral("Reporting Officer"),
                  investigator = QStringLiteral("Investigator Assigned"),
                  approval = QStringLiteral("Approval");
    const QString date = QStringLiteral("Date"), time = QStringLiteral("Time"),
                  name = QStringLiteral("Name");
    // A column is given as field, title, width, a flag and, for some, the title of a group that
    // spans several columns. Titles such as Date occur more than once, so the export puts the
    // group title in front. Most group titles are spelled like the names in AltSortDefs.
    DBGridOFFENSE->SetColumns({
        {QStringLiteral("State"), QStringLiteral(" "), 2, true},
        ui::GridColumn(QStringLiteral("CheckedOutImg"), QStringLiteral(" "), 2, true).WithImages(),
        ui::GridColumn(QStringLiteral("CICIndex"), QStringLiteral("CIC"), 1, true).WithImages(),
        {QStringLiteral("OFFENSENO"), QStringLiteral("Offense #"), 15, true},
        {QStringLiteral("OFFDESC"), QStringLiteral("Offense Description"), 30, true},
        {QStringLiteral("SUP_DATE"), date, 10, true, modified},
        {QStringLiteral("SUP_TIME"), time, 5, true, modified},
        {QStringLiteral("REP_DATE"), date, 10, true, reported},
        {QStringLiteral("REP_TIME"), time, 5, true, reported},
        {QStringLiteral("OCCUR_DATE"), date, 10, true, occurrence},
        {QStringLiteral("OCCUR_TIME"), time, 5, true, occurrence},
        {QStringLiteral("CAD_INCID"), QStringLiteral("Incident #"), 0, true},
        {QStringLiteral("OC_HOUSENU"), QStringLiteral("Num"), 0, true, address},
        {QStringLiteral("OC_QUAD"), QStringLiteral("Dir"), 0, true, address},
        {QStringLiteral("OC_STREET"), QStringLiteral("Street"), 0, true, address},
        {QStringLiteral("OC_HOUSESU"), QStringLiteral("Apt/Lot"), 0, true, address},
        {QStringLiteral("OC_ZONE"), QStringLiteral("Geo (AREA)"), 0, true, address},
        {QStringLiteral("OC_DISTGRD"), QStringLiteral("Sub Geo"), 0, true, address},
        {QStringLiteral("OFFREPNAME"), name, 0, true, officer},
        {QStringLiteral("OFFREPUNIT"), QStringLiteral("Unit"), 0, true, officer},
        {QStringLiteral("FORWARD"), QStringLiteral("Forwarded To"), 0, true},
        {QStringLiteral("INVASSNO"), QStringLiteral("Call #"), 0, true, investigator},
        {QStringLiteral("INVASSNAME"), name, 0, true, investigator},
        {QStringLiteral("SUPNAME"), QStringLiteral("Supervisor"), 0, true},
        {QStringLiteral("SUPDATE"), date, 10, true, approval},
        {QStringLiteral("SUPTIME"), time, 5, true, approval},
        {QStringLiteral("REPTAKER"), QStringLiteral("Report Taker"), 0, true},
        {QStringLiteral("UCRREVIEWD"), QStringLiteral("UCR Review Date"), 10, true},
    });
    // The list's query gives a checked-out report index 1 and an entered one 7.
    QList<QIcon> images(8);
    // The list has eight places because index 7 is written below. The places left out hold empty
    // icons, which draw nothing.
    images[1] = style()->standardIcon(QStyle::SP_ArrowRight);
    images[7] = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    DBGridOFFENSE->SetImages(std::move(images));
    DBGridOFFENSE->SetRowSelect(true);
    DBGridOFFENSE->SetReadOnly(true);
    DBGridOFFENSE->SetFixedCols(1);
    DBGridOFFENSE->SetTitleButtons(true);
    DBGridOFFENSE->Model().SetCalcCellColors(
        [this](const db::Field& field, bool highlight, ui::CellColors& colors) {
            ApplyCellColors(field, highlight, colors);
        });
    DBGridOFFENSE->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridOFFENSE, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // In a scroll area this signal gives the position relative to the viewport, so the
        // viewport must do the mapping; the grid's own would be off by the header.
        pmSort->popup(DBGridOFFENSE->viewport()->mapToGlobal(at));
    });
    connect(DBGridOFFENSE, &QAbstractItemView::doubleClicked, actOpen, &QAction::trigger);
    DBGridOFFENSE->installEventFilter(this);
}

// Chooses the colours of one cell from the row it belongs to. Only the State column gets a
// background of its own, taken from the report's finish, approval and status fields. Those fields
// must therefore be in the query even though the grid has no columns for them.
void TfrmOFF::ApplyCellColors(const db::Field& field, bool highlight, ui::CellColors& colors) {
    const db::DataSet& list = field.Owner();
    if (field.FieldName() == QLatin1String("State")) {
        colors.background =
            ReportStatusColor(list.FieldByName(QStringLiteral("CombinedFinish")).AsString(),
                              list.FieldByName(QStringLiteral("CombinedApproved")).AsString(),
                              list.FieldByName(QStringLiteral("OFFENSESTATUS")).AsInteger());
    }
    // A highlighted cell uses the palette's base colour for its text so that it stands out from
    // the selection.
    colors.foreground =
        highlight ? palette().color(QPalette::Base) : palette().color(QPalette::WindowText);
    if (dtmOffense->TvConfigInfo.IsMobile()) {
        colors.bold = true;
        // This field is read only in the mobile setup, where a report already marked as
        // transmitted is struck through.
        colors.strikeOut = list.FieldByName(QStringLiteral("TRANSMITTED")).AsBoolean();
    }
}

void TfrmOFF::miLegendClick() {
    // The legend is built once and then only shown again. It is not modal, so the list can be used
    // beside it, and as a child of this window it is deleted with it.
    if (!colorLegend_) {
        colorLegend_ = new TfrmColorLegend(this);
        const struct {
            const char* text;
            QColor color;
        } rows[] = {
            {"Approved & Active", QColor(255, 255, 0)},
            {"Approved & Closed - Cleared", QColor(0, 255, 0)},
            {"Approved & Closed - Leads Exhausted", QColor(0, 0, 255)},
            {"Approved & Closed - Statute Limitation", QColor(166, 202, 240)},
            {"Approved & Closed - Unfounded", QColor(192, 220, 192)},
            {"Approved & Inactive - Other", QColor(0, 255, 255)},
            {"Approved & Inactive - Below Threshold", QColor(128, 128, 0)},
            {"Approved & Warrant Process", QColor(255, 0, 255)},
            {"Finished & Not Approved", QColor(255, 255, 255)},
            {"Not Finished", QColor(128, 128, 128)},
        };
        for (const auto& row : rows)
            colorLegend_->AddItem(QString::fromLatin1(row.text), row.color, {});
    }
    colorLegend_->show();
    colorLegend_->raise();
}

// Rebuilds the menu from nothing, so it can be called again without doubling the entries. Outside
// the variation tested below the list stays empty and the menu is hidden.
void TfrmOFF::CreateReportsMenu() {
    mnuReports->clear();
    slReports.clear();
    if (IsVolkeryVariation()) {
        const QString file =
            ExtractFilePath(dtmOffense->TvConfigInfo.TervalaIni()) + QStringLiteral("Volkery.ini");
        slReports = os::ReadIniFile(file).ReadSectionValues(QStringLiteral("Reports"));
        // The list is sorted before the loop because each action remembers its index in it.
        // Reordering slReports later without rebuilding the menu would make the actions open the
        // wrong reports.
        slReports.sort();
        for (int i = 0; i < slReports.size(); ++i) {
            // The caption is the part before the first equals sign, and miReportClick takes
            // everything after it. An entry Daily=C:\R\a=b.rpt is shown as Daily and opens
            // C:\R\a=b.rpt.
            QAction* a = mnuReports->addAction(slReports[i].section(u'=', 0, 0));
            ui::ConnectUserAction(a, &QAction::triggered, this, [this, i] { miReportClick(i); });
        }
    }
    mnuReports->menuAction()->setVisible(!mnuReports->isEmpty());
}

void TfrmOFF::miReportClick(int Index) {
    // The library is loaded at the first report and then kept, so later clicks go straight to the
    // call below.
    if (!xGetParametersAndShow) {
        reportLibrary_ = std::make_unique<TNamedLibrary>(
            ExtractFilePath(os::ProgramFileWinPath()) + QStringLiteral("Crystal.dll"),
            TLibraryErrors::Link, ProgramLibraryHost());
        try {
            reportLibrary_->Load();
            xGetParametersAndShow =
                reportLibrary_->Bind<TvReportGetParametersAndShow>("GetParametersAndShow");
        } catch (const std::exception&) {
            // A failed load and a function that is not found both end with a null pointer, so one
            // test below covers both.
            xGetParametersAndShow = nullptr;
        }
        if (!xGetParametersAndShow) {
            reportLibrary_->Unload();
            // Dropping the library as well as the pointer lets the next click try again from the
            // beginning.
            reportLibrary_.reset();
            core::MessageDlg(QStringLiteral("Error Loading Crystal DLL."), core::MsgDlgType::Error,
                             {core::MsgDlgBtn::OK});
            return;
        }
    }
    // The entry in full; a current folder outside every drive has only its own path.
    const QString entry = slReports[Index].section(u'=', 1);
    const QString native = os::NativePath(os::ExpandFileName(entry));
    const QString file = native.isEmpty()
                             ? QFileInfo(QString(entry).replace(u'\\', u'/')).absoluteFilePath()
                             : native;
    // The bytes are held in a variable because the call receives only a pointer into them, which
    // must stay valid until it returns.
    const QByteArray name = file.toUtf8();
    QString error;
    TakeLibraryError(error);  // none of an earlier call is this one's
    xGetParametersAndShow(0, nullptr, nullptr, name.constData());
    // The library reports a failure through this stored error, so it is asked for right after the
    // call.
    if (TakeLibraryError(error))
        core::MessageDlg(error, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// Connects the search frame, the saved searches and the grid, which do not know each other. Saving
// passes the search's state and summary to the saved list, and opening a saved search passes the
// state back. All three must exist before this runs.
void TfrmOFF::WireSearch() {
    // Search (F8), Save Search and Clear work wherever the focus is in the window.
    for (const char* name : {"actApply", "actSave", "actClearAll"})
        if (auto* action = fraOFFSearch->findChild<QAction*>(QString::fromLatin1(name)))
            action->setShortcutContext(Qt::WindowShortcut);
    // When a search ends the focus goes to the grid, so the arrow keys and Enter work on the
    // results at once.
    fraOFFSearch->SetOnSearchComplete([this](TfraRMSSearch&) { DBGridOFFENSE->setFocus(); });
    fraOFFSearch->SetOnSaveSearch([this](const QString& state, const QString& summary) {
        fraSavedSearches->SaveSearch(state, summary);
    });
    fraSavedSearches->SetOnOpenSearch([this](const QString& state) {
        // The panel is shown first so that the user sees the fields the saved search fills in.
        SetSearchVisible(true);
        fraOFFSearch->SetSearchString(state);
    });
    fraSavedSearches->SetShowHideSavedSearchesMenuItem(miSavedSearches);
    fraSavedSearches->SetSavedSearchesSplitter(splSavedSearches);
}

// Keeps the panel, the state and the menu caption in step, so the search should be shown or hidden
// through this method alone. The caption names what the next click will do, not the present state.
void TfrmOFF::SetSearchVisible(bool Value) {
    FSearchVisible = Value;
    bOldSearchVisible = Value;
    pnlSearch->setVisible(Value);
    miSearchBar->setText(Value ? QStringLiteral("Hide &Search Bar")
                               : QStringLiteral("Show &Search Bar"));
}

void TfrmOFF::SetToolbarVisible(bool Value) {
    FToolbarVisible = Value;
    pnlToolbar->setVisible(Value);
    miToolbar->setText(Value ? QStringLiteral("Hide &Toolbar") : QStringLiteral("Show &Toolbar"));
}

// Builds the title in capitals, for example GRP - APP, [FILTER: ON] and [SORT: OFFENSE #] with
// five blanks between the parts. The mobile setup leaves the filter part out. The export writes
// this title as its first line.
void TfrmOFF::UpdateCaption() {
    const TTvApplicationInfo& info = TvApplicationInfo();
    const QString blanks(5, u' ');
    QString caption = info.ShortGroupName() + QStringLiteral(" - ") + info.ShortName() + blanks;
    if (!dtmOffense->TvConfigInfo.IsMobile())
        caption += QStringLiteral("[FILTER: ") + xsFilterOption.trimmed() + u']' + blanks;
    caption += QStringLiteral("[SORT: ") + xsSortOption.trimmed() + u']';
    setWindowTitle(caption.toUpper());
}

// The sorter calls this after each sort, whether it came from the menu or from the grid. The ticks
// are set from the sorter's field and not from the click, so they stay right in both cases. A
// field that is not in the menu leaves all rows unticked.
void TfrmOFF::GridSorterAfterSort(TTvGridSorter& Sender) {
    for (QAction* a : agSort->actions())
        a->setChecked(a->data().toString().compare(Sender.SortFieldName(), Qt::CaseInsensitive) ==
                      0);
    // The grid's title of the field names the sort; a named sort names itself.
    const ui::DataSetModel& model = DBGridOFFENSE->Model();
    const int column = model.ColumnOf(Sender.SortFieldName());
    // Occurrence, for example, is no column of the grid, so its label comes from the sorter, while
    // OFFENSENO takes the title of its column.
    xsSortOption = column < 0 ? Sender.SortFieldDisplayLabel()
                              : model.headerData(column, Qt::Horizontal).toString();
    UpdateCaption();
}

void TfrmOFF::miSortOrderClick() {
    pmSort->popup(mapToGlobal(QPoint(DBGridOFFENSE->width() / 2, DBGridOFFENSE->height() / 2)));
}

// Limits the list to reports forwarded to the user's own unit. A unit DET adds AND (FORWARD LIKE
// 'DET%') to the query, so units whose names begin with DET are included. No user record or a
// blank unit empties the condition and shows all reports.
void TfrmOFF::ApplyUnitFilter() {
    TTvMSQuery& list = dtmOffense->tblOffenseMain;
    TTvMSQuery& user = dtmOffense->tblOFF_USER;
    const QString unit = user.Active() && !user.IsEmpty()
                             ? user.FieldByName(QStringLiteral("FORWARDTO")).AsString().trimmed()
                             : QString();
    const bool wasOpen = list.Active();
    // The query is closed before its text is changed and reopened below only if it was open, so
    // setting the filter does not itself start the first search.
    list.Close();
    if (!unit.isEmpty()) {
        list.MacroByName(QStringLiteral("USERFILTER"))
            .SetValue(QStringLiteral(" AND (FORWARD LIKE ") + QuotedStr(unit + u'%') + u')');
        xsFilterOption = QStringLiteral("ON");
    } else {
        list.MacroByName(QStringLiteral("USERFILTER")).SetValue(QString());
        xsFilterOption = QStringLiteral("OFF");
    }
    if (wasOpen) list.Open();
    // The filter changes how many rows the list has, so the count and the title are brought up to
    // date together.
    fraOFFSearch->UpdateResultCountDisplay(false);
    UpdateCaption();
}

// Runs the query again, then brings the count, the title and the focus up to date. Menu commands
// use this; RefreshGridKeepingRow does only the first part.
void TfrmOFF::RefreshList() {
    core::HourglassGuard hourglass;
    // Waiting events are handled first, so a menu or message box that has just closed is painted
    // over before the query holds up the window.
    QCoreApplication::processEvents();
    RefreshGridKeepingRow();
    fraOFFSearch->UpdateResultCountDisplay(false);
    UpdateCaption();
    DBGridOFFENSE->setFocus();
}

// Refreshes the list and returns to the same report, or to a neighbour if that report is gone. Row
// numbers may change with the refresh, so the keys of the current row and its neighbour are read
// beforehand.
void TfrmOFF::RefreshGridKeepingRow() {
    TTvMSQuery& list = dtmOffense->tblOffenseMain;
    if (!list.Active()) return;
    const QString key = QStringLiteral("UNIQUEKEY");
    const int current = DBGridOFFENSE->Model().CurrentRow();
    // This is how far the current row is below the first visible one. With row 12 current and row
    // 8 on top it is 4.
    const int activeRow = current < 0 ? 0 : current - DBGridOFFENSE->rowAt(0);
    const QString currentKey = list.IsEmpty() ? QString() : list.FieldByName(key).AsString();
    QString fallbackKey;
    const int recNo = list.RecNo();
    const auto keyAt = [&list, &key](int row) {
        QString value;
        list.ReadRow(row, [&] { value = list.FieldByName(key).AsString(); });
        return value;
    };
    // The next row is preferred. An empty key there means there is none, as on the last row, and
    // the row before is taken instead.
    if (recNo > 0) fallbackKey = keyAt(recNo + 1).isEmpty() ? keyAt(recNo - 1) : keyAt(recNo + 1);
    RefreshDataSetKeepPosition(list);
    // The neighbour is tried only when the report itself cannot be found; if both are missing, the
    // refresh's own position stays.
    if (!list.Locate(key, currentKey) && !list.Locate(key, fallbackKey)) return;
    // In the example above this goes up four rows to bring row 8 into view and then back down to
    // row 12, so the two moves must stay a pair.
    list.MoveBy(-activeRow);
    list.MoveBy(activeRow);
}

// Returns an empty string when the list is closed or has no rows, so callers need only one test
// for having no report.
QString TfrmOFF::CurrentOffenseNo() const {
    const TTvMSQuery& list = dtmOffense->tblOffenseMain;
    return list.Active() && !list.IsEmpty()
               ? list.FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed()
               : QString();
}

void TfrmOFF::actFindExecute() {
    // A hidden widget cannot take the focus, so the panel is shown first.
    SetSearchVisible(true);
    fraOFFSearch->FocusFirstSearchField();
}

void TfrmOFF::miExportDataClick() {
    // Writes the rows of the list to a file the user chooses. Refusing this question or leaving
    // the file dialog ends the command before anything is written.
    if (core::MessageDlg(QStringLiteral("Export displayed Offense data?\nThe file will be comma "
                                        "delimited."),
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    QFileDialog dialog(this, QStringLiteral("Offense Data Export Path"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setNameFilters({QStringLiteral("CSV Files (*.csv)"),
                           QStringLiteral("Text Files (*.txt)"), QStringLiteral("All files (*)")});
    dialog.setDirectory(ui::DocumentFolder());
    dialog.selectFile(QStringLiteral("OffenseData.csv"));
    if (ui::ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // The chosen folder is remembered, and the next dialog starts there.
    ui::KeepDocumentFolder(dialog.selectedFiles().constFirst());
    core::HourglassGuard hourglass;
    // Fields as the grid shows them (a picture column its value), every one
    // quoted, lines ended by CR LF, in UTF-8.
    const ui::DataSetModel& model = DBGridOFFENSE->Model();
    QStringList titles;
    // The grid's own columns drive both the titles and the rows below, which keeps the two in the
    // same order. A grouped column gets a joined title such as Occurrence Date.
    for (const ui::GridColumn& column : model.Columns())
        titles << CsvField(
            column.groupTitle.isEmpty()
                ? model.headerData(model.ColumnOf(column.fieldName), Qt::Horizontal).toString()
                : column.groupTitle + u' ' + column.title);
    QString text = CsvField(windowTitle()) + QStringLiteral("\r\n") + titles.join(u',') +
                   QStringLiteral("\r\n");
    TTvMSQuery& list = dtmOffense->tblOffenseMain;
    // Rows are counted from 1. A closed list gives a file with only the window title and the
    // column titles.
    const int rows = list.Active() ? list.RecordCount() : 0;
    for (int row = 1; row <= rows; ++row) {
        QStringList fields;
        list.ReadRow(row, [&] {
            for (const ui::GridColumn& column : model.Columns()) {
                const db::Field* field = list.FindField(column.fieldName);
                // A column whose field is not in the query still writes an empty field; leaving it
                // out would shift the rest of the row.
                fields << CsvField(field ? field->DisplayText() : QString());
            }
        });
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    QFile file(dialog.selectedFiles().constFirst());
    // Opening the file empties it, so this happens only after all rows have been read; an error
    // while reading leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        throw Exception(QStringLiteral("Cannot write ") + file.fileName() + QStringLiteral(": ") +
                        file.errorString());
}

// Goes through the finished reports not yet marked as transmitted and asks about each. The count
// only decides whether the closing message is shown.
void TfrmOFF::miTransmitClick() {
    TTvMSQuery finished;
    finished.SetConnection(&dtmOffense->dbOffense);
    finished.SetSQL(
        QStringLiteral("SELECT OFFENSENO, OFFDESC FROM OFFENSE WHERE FINISHED = 'X' "
                       "AND TRANSMITTED = 0 ORDER BY OFFENSENO"));
    finished.SetRecordLocksMake(false);
    finished.Open();
    if (finished.IsEmpty()) {
        core::MessageDlg(QStringLiteral("There are no finished reports to transmit."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    int count = 0;
    bool yesToAll = false;
    for (; !finished.Eof(); finished.Next()) {
        if (!yesToAll) {
            // Once Yes to All is given, the remaining reports are counted without a question.
            const core::ModalResult answer = core::MessageDlg(
                QStringLiteral("Transmit report \"") +
                    finished.FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed() +
                    QStringLiteral("\" \"") +
                    finished.FieldByName(QStringLiteral("OFFDESC")).AsString().trimmed() +
                    QStringLiteral("\"?"),
                core::MsgDlgType::Confirmation,
                {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No, core::MsgDlgBtn::Cancel,
                 core::MsgDlgBtn::YesToAll});
            // Cancel stops the questions but keeps the count, so the closing message still appears
            // if an earlier report was agreed to.
            if (answer == core::ModalResult::Cancel) break;
            if (answer == core::ModalResult::No) continue;
            yesToAll = answer == core::ModalResult::YesToAll;
        }
        ++count;
    }
    if (count == 0) return;
    // Nothing is sent anywhere; saying so keeps the user from trusting a
    // transmission that never happened.
    core::MessageDlg(
        QStringLiteral("No report was transmitted: transmission is not available in this "
                       "installation."),
        core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
    RefreshList();
}

void TfrmOFF::miCheckOutClick() {
    QString number = CurrentOffenseNo();
    // The current report's number is offered as the start value, and the box changes the variable
    // directly. If it comes back empty, nothing is refreshed.
    InputBoxReportNumber(number, QStringLiteral("ReportCheck Out"),
                         QStringLiteral("Offense Report to Check Out"), QStringLiteral("OFF"),
                         QString());
    if (!number.isEmpty()) RefreshList();
}

void TfrmOFF::miCheckInClick() {
    if (CurrentOffenseNo().isEmpty()) {
        core::MessageDlg(QStringLiteral("No offense report is selected."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    RefreshList();
}

// Switches the mail connection on or off. A call that changes nothing returns at once, so the
// bridge is not built twice.
void TfrmOFF::SetTervalaMailEnabled(bool Value) {
    if (Value == FTervalaMailEnabled) return;
    FTervalaMailEnabled = Value;
    StatusPanelAgency->setFixedWidth(450);
    if (Value) {
        if (!FTervalaMail)
            FTervalaMail = CreateMailBridge(IncludeTrailingPathDelimiter(dtmAccess->LibPath()) +
                                            QStringLiteral("TervalaMAIL.DLL"));
    } else {
        // The mail panel is looked up by name because there may be none; deleting a null pointer
        // does nothing.
        delete findChild<QLabel*>(QStringLiteral("StatusPanelMail"));
        FTervalaMail.reset();
    }
}

// Runs whenever the focus moves anywhere in the program. While it is in the search panel or the
// saved searches, delete loses its shortcuts and find loses Space, so those keys can be used for
// editing. No focus at all counts as outside.
void TfrmOFF::FocusChanged(QWidget* now) {
    const bool inSearch =
        now && (pnlSearch->isAncestorOf(now) || fraSavedSearches->isAncestorOf(now));
    // Only crossing the border does anything. Without this test, moving from one search field to
    // the next would save the emptied delete shortcuts over the real ones.
    if (inSearch == searchShortcutsRemoved_) return;
    searchShortcutsRemoved_ = inSearch;
    if (inSearch) {
        OldDeleteShortCut = actDelete->shortcuts();
        OldSearchShortCut = {QKeySequence(Qt::Key_Space)};
        actDelete->setShortcuts({});
        // Find keeps Alt+F here and gets Space back below. Both lists repeat what CreateMenus
        // sets, so a changed find shortcut has to be changed in all of these places.
        actFind->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_F)});
    } else {
        actDelete->setShortcuts(OldDeleteShortCut);
        actFind->setShortcuts(QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_F)} +
                              OldSearchShortCut);
    }
}

void TfrmOFF::keyReleaseEvent(QKeyEvent* event) {
    // F3 does the same as the find command, but only without Shift, Ctrl or Alt, and when the key
    // is released.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        actFindExecute();
        return;
    }
    TOrvMainThemeForm::keyReleaseEvent(event);
}

bool TfrmOFF::event(QEvent* event) {
    // The base class still gets the event afterwards; this only uses the moment the window becomes
    // active.
    if (event->type() == QEvent::WindowActivate) FirstActivation();
    return TOrvMainThemeForm::event(event);
}

void TfrmOFF::FirstActivation() {
    // Activation may come before the login has finished; the prompt waits for it.
    if (!loggedIn_ || activated_ || !isActiveWindow()) return;
    // The flag is set before the call because a dialog opened in FormActivate makes this window
    // active again when it closes, which would otherwise start it a second time.
    activated_ = true;
    FormActivate();
}

// Makes Enter in the grid open the current report like a double click. Returning true keeps the
// grid from handling the key as well; the keypad's Enter is a separate key and is tested too.
bool TfrmOFF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGridOFFENSE && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actOpen->trigger();
            return true;
        }
    }
    return TOrvMainThemeForm::eventFilter(watched, event);
}

void TfrmOFF::closeEvent(QCloseEvent* event) {
    // Every close request that reaches the window ends here, so the question is asked in one
    // place. Any answer but Yes, including closing the message box, keeps the window open.
    if (core::MessageDlg(QStringLiteral("Are you sure you want to exit?"),
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes) {
        // A close event is accepted unless it is ignored, so returning alone would not keep the
        // window open.
        event->ignore();
        return;
    }
    // The dialog base would reject, and rejecting is closing here.
    QWidget::closeEvent(event);
}
