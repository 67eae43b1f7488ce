/*
 * Shows a dialog with two stacked pages: facts about the running program, and the modules it has
 * loaded with their versions. The constructor builds both pages empty. The facts are filled in
 * each time the form is shown, the module list each time its button is pressed. Sorting is done
 * here and not by the tree; the chosen column and direction are kept in the form, so a refilled
 * list comes up in the order last picked.
 */
#include "foundation/fmAbout.h"

#include "foundation/utAppInfo.h"
#include "foundation/utConfigInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"
#include "platform/os/System.h"
#include "platform/os/VersionInfo.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>

namespace {

// The blanks at both ends are trimmed by FormShow before the text is shown.
const QString OwnershipNotice = QStringLiteral(
    "  This program and its documentation are the property of their authors and are licensed, "
    "not sold, to the agency that runs them.  ");
// The line breaks here do not reach the screen: FormShow joins the lines, and the memo wraps the
// text to its own width.
const QString WarningNotice = QStringLiteral(
    "Warning: this program holds law-enforcement records.\r\nUse it only for the purposes your "
    "agency "
    "allows;\r\nunauthorised access, copying or release of its records may be a crime.");

// The text can be selected with the mouse, so a user can copy a version or path out of the dialog.
QLabel* ValueLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The height is capped at 60 pixels; a longer notice scrolls instead of stretching the page.
QPlainTextEdit* NoticeMemo(const QString& name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setMaximumHeight(60);
    return memo;
}

}  // namespace

// Takes the module's file name once, for the version line and for the test whether another program
// hosts the module. The widgets have parents within the form, which deletes them.
TfrmAbout::TfrmAbout(QWidget* owner) : TOrvThemeForm(owner), FFilename(GetThisModuleFileName()) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // A stacked widget has no tabs, so the pages change just through the buttons connected below.
    pcAbout = new QStackedWidget(this);
    pcAbout->setObjectName(QStringLiteral("pcAbout"));

    // About page
    tsAbout = new QWidget(pcAbout);
    tsAbout->setObjectName(QStringLiteral("tsAbout"));
    auto* picture = new QLabel(tsAbout);
    picture->setObjectName(QStringLiteral("imgProgram"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    lblProgramGroup = ValueLabel(QStringLiteral("lblProgramGroup"), tsAbout);
    lblModule = ValueLabel(QStringLiteral("lblModule"), tsAbout);
    lblVersion = ValueLabel(QStringLiteral("lblVersion"), tsAbout);
    // A panel of its own, so that the caption and the value of this row are hidden together.
    pnlParentApp = new QWidget(tsAbout);
    pnlParentApp->setObjectName(QStringLiteral("pnlParentApp"));
    lblParentApp = ValueLabel(QStringLiteral("lblParentApp"), pnlParentApp);
    lblConfigFile = ValueLabel(QStringLiteral("lblConfigFile"), tsAbout);
    lblDataAccess = ValueLabel(QStringLiteral("lblDataAccess"), tsAbout);
    mmoOwnership = NoticeMemo(QStringLiteral("mmoOwnership"), tsAbout);
    mmoWarning = NoticeMemo(QStringLiteral("mmoWarning"), tsAbout);
    auto* btnOK = new QPushButton(QStringLiteral("OK"), tsAbout);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter presses this button and closes the dialog.
    btnOK->setDefault(true);
    auto* btnFileVersions = new QPushButton(QStringLiteral("File &Versions"), tsAbout);
    btnFileVersions->setObjectName(QStringLiteral("btnFileVersions"));

    auto* facts = new QFormLayout;
    facts->addRow(QStringLiteral("Program Group"), lblProgramGroup);
    facts->addRow(QStringLiteral("Module"), lblModule);
    facts->addRow(QStringLiteral("Version"), lblVersion);
    auto* parentRow = new QFormLayout(pnlParentApp);
    parentRow->setContentsMargins(0, 0, 0, 0);
    parentRow->addRow(QStringLiteral("Parent Application"), lblParentApp);
    facts->addRow(pnlParentApp);
    facts->addRow(QStringLiteral("Configuration File"), lblConfigFile);
    facts->addRow(QStringLiteral("Database Access Type"), lblDataAccess);
    auto* head = new QHBoxLayout;
    head->addWidget(picture, 0, Qt::AlignTop);
    head->addLayout(facts, 1);
    auto* aboutButtons = new QHBoxLayout;
    aboutButtons->addWidget(btnFileVersions);
    aboutButtons->addStretch();
    aboutButtons->addWidget(btnOK);
    auto* aboutLayout = new QVBoxLayout(tsAbout);
    aboutLayout->addLayout(head);
    aboutLayout->addWidget(mmoOwnership);
    aboutLayout->addWidget(mmoWarning);
    aboutLayout->addLayout(aboutButtons);

    // File-versions page
    tsFileVersions = new QWidget(pcAbout);
    tsFileVersions->setObjectName(QStringLiteral("tsFileVersions"));
    lvFileVersions = new QTreeWidget(tsFileVersions);
    lvFileVersions->setObjectName(QStringLiteral("lvFileVersions"));
    lvFileVersions->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Full Path")});
    lvFileVersions->setRootIsDecorated(false);
    lvFileVersions->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFileVersions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFileVersions->setColumnWidth(0, 150);
    lvFileVersions->setColumnWidth(1, 100);
    lvFileVersions->setColumnWidth(2, 385);
    // The header reports sectionClicked only for clickable sections, and lvFileVersionsColumnClick
    // depends on that signal.
    lvFileVersions->header()->setSectionsClickable(true);
    auto* btnOk2 = new QPushButton(QStringLiteral("OK"), tsFileVersions);
    btnOk2->setObjectName(QStringLiteral("btnOk2"));
    auto* versionsLayout = new QVBoxLayout(tsFileVersions);
    versionsLayout->addWidget(lvFileVersions);
    versionsLayout->addWidget(btnOk2, 0, Qt::AlignRight);

    pcAbout->addWidget(tsAbout);
    pcAbout->addWidget(tsFileVersions);
    pcAbout->setCurrentWidget(tsAbout);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcAbout);
    resize(680, 420);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnFileVersions, &QPushButton::clicked, this, &TfrmAbout::btnFileVersionsClick);
    // This OK returns to the first page; the one on the first page closes the dialog.
    connect(btnOk2, &QPushButton::clicked, this, [this] { pcAbout->setCurrentWidget(tsAbout); });
    connect(lvFileVersions->header(), &QHeaderView::sectionClicked, this,
            &TfrmAbout::lvFileVersionsColumnClick);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    FormShow();
}

// Names set by the application come first, and the version resource fills in where they are empty:
// without a LongGroupName the product name is shown.
void TfrmAbout::FormShow() {
    const os::VersionInfo& version = os::ProgramVersion();
    const TTvApplicationInfo& app = TvApplicationInfo();
    lblProgramGroup->setText(app.LongGroupName().isEmpty() ? version.productName
                                                           : app.LongGroupName());
    // The same name serves the label and the window title, so the two cannot differ.
    const QString module = app.LongName().isEmpty() ? version.fileDescription : app.LongName();
    lblModule->setText(module);
    setWindowTitle(QStringLiteral("About ") + module);
    lblVersion->setText(ExtractFileName(FFilename) + u' ' + version.fileVersion);
    try {
        lblConfigFile->setText(FindSiteIniFile());
    } catch (const EIniFileException& e) {
        lblConfigFile->setText(e.Message());  // the About box still opens without a site
    }
    lblDataAccess->setText(version.dataAccessMethod.isEmpty() ? QStringLiteral("SQL Server")
                                                              : version.dataAccessMethod);
    mmoOwnership->setPlainText(OwnershipNotice.trimmed());
    // Works on a copy, since remove and replace change the string in place and the notice is
    // constant. "records.\r\nUse" becomes "records. Use".
    mmoWarning->setPlainText(QString(WarningNotice).remove(u'\r').replace(u'\n', u' ').trimmed());
    // The program runs as itself: no parent application. The panel shows only
    // when the module lives inside another program.
    const QString running = ExtractFileName(os::ProgramFileWinPath()).toUpper();
    // Compares bare file names in upper case, so a difference in folder or letter case does not
    // count as another program: "Viewer.exe" and "VIEWER.EXE" hide the panel.
    pnlParentApp->setVisible(running != ExtractFileName(FFilename).toUpper());
    lblParentApp->setText(ExtractFileName(os::ProgramFileWinPath()) + u' ' + version.fileVersion);
}

// Reads the modules afresh at each press, so ones loaded since the last press appear too.
void TfrmAbout::btnFileVersionsClick() {
    const std::vector<os::LoadedModule> modules = os::LoadedModules();
    // Leaves before the list is cleared, so rows from an earlier press are kept.
    if (modules.empty()) return;
    lvFileVersions->clear();
    // Each item adds itself to the tree given as its parent, and the tree owns it.
    for (const os::LoadedModule& module : modules)
        new QTreeWidgetItem(lvFileVersions,
                            {module.name, os::FileVersionOf(module.path), module.path});
    // The rows arrive in the order the system lists them, so the current column and direction are
    // applied again before the page is shown.
    SortFileVersions();
    pcAbout->setCurrentWidget(tsFileVersions);
}

// A click on the current column reverses the order, and a click on another starts ascending. From
// the initial state, a click on column 0 sorts names descending, then a click on column 2 sorts
// paths ascending.
void TfrmAbout::lvFileVersionsColumnClick(int column) {
    if (column == iSortColumn) {
        bSortDescending = !bSortDescending;
    } else {
        iSortColumn = column;
        bSortDescending = false;
    }
    SortFileVersions();
}

// Takes the rows out of the tree, sorts the pointers and puts them back. In between the tree does
// not own them, so nothing may leave this method before addTopLevelItems.
void TfrmAbout::SortFileVersions() {
    QList<QTreeWidgetItem*> items;
    while (lvFileVersions->topLevelItemCount() > 0)
        items.append(lvFileVersions->takeTopLevelItem(0));
    // A stable sort leaves rows with equal text in their previous order: sorting by name and then
    // by version keeps the names in order within one version.
    std::stable_sort(
        items.begin(), items.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            const int order =
                a->text(iSortColumn).compare(b->text(iSortColumn), Qt::CaseInsensitive);
            // Both directions use a strict comparison, so equal rows yield false either way.
            // Negating the ascending result would yield true for them and break what stable_sort
            // requires.
            return bSortDescending ? order > 0 : order < 0;
        });
    lvFileVersions->addTopLevelItems(items);
}

// The window in use becomes the parent; with no active window that is null and the form stands
// alone. The form lives on the stack until the modal call returns.
void ShowAboutBox() {
    TfrmAbout form(QApplication::activeWindow());
    ui::ShowModal(form);
}
