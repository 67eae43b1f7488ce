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

const QString OwnershipNotice = QStringLiteral(
    "  This program and its documentation are the property of their authors and are licensed, "
    "not sold, to the agency that runs them.  ");
const QString WarningNotice = QStringLiteral(
    "Warning: this program holds law-enforcement records.\r\nUse it only for the purposes your "
    "agency "
    "allows;\r\nunauthorised access, copying or release of its records may be a crime.");

QLabel* ValueLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPlainTextEdit* NoticeMemo(const QString& name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setMaximumHeight(60);
    return memo;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* owner) : TOrvThemeForm(owner), FFilename(GetThisModuleFileName()) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    pcAbout_ = new QStackedWidget(this);
    pcAbout_->setObjectName(QStringLiteral("pcAbout"));

    // About page
    tsAbout_ = new QWidget(pcAbout_);
    tsAbout_->setObjectName(QStringLiteral("tsAbout"));
    auto* picture = new QLabel(tsAbout_);
    picture->setObjectName(QStringLiteral("imgProgram"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    lblProgramGroup_ = ValueLabel(QStringLiteral("lblProgramGroup"), tsAbout_);
    lblModule_ = ValueLabel(QStringLiteral("lblModule"), tsAbout_);
    lblVersion_ = ValueLabel(QStringLiteral("lblVersion"), tsAbout_);
    pnlParentApp_ = new QWidget(tsAbout_);
    pnlParentApp_->setObjectName(QStringLiteral("pnlParentApp"));
    lblParentApp_ = ValueLabel(QStringLiteral("lblParentApp"), pnlParentApp_);
    lblConfigFile_ = ValueLabel(QStringLiteral("lblConfigFile"), tsAbout_);
    lblDataAccess_ = ValueLabel(QStringLiteral("lblDataAccess"), tsAbout_);
    mmoOwnership_ = NoticeMemo(QStringLiteral("mmoOwnership"), tsAbout_);
    mmoWarning_ = NoticeMemo(QStringLiteral("mmoWarning"), tsAbout_);
    auto* btnOK = new QPushButton(QStringLiteral("OK"), tsAbout_);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* btnFileVersions = new QPushButton(QStringLiteral("File &Versions"), tsAbout_);
    btnFileVersions->setObjectName(QStringLiteral("btnFileVersions"));

    auto* facts = new QFormLayout;
    facts->addRow(QStringLiteral("Program Group"), lblProgramGroup_);
    facts->addRow(QStringLiteral("Module"), lblModule_);
    facts->addRow(QStringLiteral("Version"), lblVersion_);
    auto* parentRow = new QFormLayout(pnlParentApp_);
    parentRow->setContentsMargins(0, 0, 0, 0);
    parentRow->addRow(QStringLiteral("Parent Application"), lblParentApp_);
    facts->addRow(pnlParentApp_);
    facts->addRow(QStringLiteral("Configuration File"), lblConfigFile_);
    facts->addRow(QStringLiteral("Database Access Type"), lblDataAccess_);
    auto* head = new QHBoxLayout;
    head->addWidget(picture, 0, Qt::AlignTop);
    head->addLayout(facts, 1);
    auto* aboutButtons = new QHBoxLayout;
    aboutButtons->addWidget(btnFileVersions);
    aboutButtons->addStretch();
    aboutButtons->addWidget(btnOK);
    auto* aboutLayout = new QVBoxLayout(tsAbout_);
    aboutLayout->addLayout(head);
    aboutLayout->addWidget(mmoOwnership_);
    aboutLayout->addWidget(mmoWarning_);
    aboutLayout->addLayout(aboutButtons);

    // File-versions page
    tsFileVersions_ = new QWidget(pcAbout_);
    tsFileVersions_->setObjectName(QStringLiteral("tsFileVersions"));
    lvFileVersions_ = new QTreeWidget(tsFileVersions_);
    lvFileVersions_->setObjectName(QStringLiteral("lvFileVersions"));
    lvFileVersions_->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Full Path")});
    lvFileVersions_->setRootIsDecorated(false);
    lvFileVersions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFileVersions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFileVersions_->setColumnWidth(0, 150);
    lvFileVersions_->setColumnWidth(1, 100);
    lvFileVersions_->setColumnWidth(2, 385);
    lvFileVersions_->header()->setSectionsClickable(true);
    auto* btnOk2 = new QPushButton(QStringLiteral("OK"), tsFileVersions_);
    btnOk2->setObjectName(QStringLiteral("btnOk2"));
    auto* versionsLayout = new QVBoxLayout(tsFileVersions_);
    versionsLayout->addWidget(lvFileVersions_);
    versionsLayout->addWidget(btnOk2, 0, Qt::AlignRight);

    pcAbout_->addWidget(tsAbout_);
    pcAbout_->addWidget(tsFileVersions_);
    pcAbout_->setCurrentWidget(tsAbout_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcAbout_);
    resize(680, 420);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnFileVersions, &QPushButton::clicked, this, &TfrmAbout::btnFileVersionsClick);
    connect(btnOk2, &QPushButton::clicked, this, [this] { pcAbout_->setCurrentWidget(tsAbout_); });
    connect(lvFileVersions_->header(), &QHeaderView::sectionClicked, this,
            &TfrmAbout::lvFileVersionsColumnClick);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    FormShow();
}

void TfrmAbout::FormShow() {
    const os::VersionInfo& version = os::ProgramVersion();
    const TTvApplicationInfo& app = TvApplicationInfo();
    lblProgramGroup_->setText(app.LongGroupName().isEmpty() ? version.productName
                                                            : app.LongGroupName());
    const QString module = app.LongName().isEmpty() ? version.fileDescription : app.LongName();
    lblModule_->setText(module);
    setWindowTitle(QStringLiteral("About ") + module);
    lblVersion_->setText(ExtractFileName(FFilename) + u' ' + version.fileVersion);
    try {
        lblConfigFile_->setText(FindSiteIniFile());
    } catch (const EIniFileException& e) {
        lblConfigFile_->setText(e.Message());  // the About box still opens without a site
    }
    lblDataAccess_->setText(version.dataAccessMethod.isEmpty() ? QStringLiteral("SQL Server")
                                                               : version.dataAccessMethod);
    mmoOwnership_->setPlainText(OwnershipNotice.trimmed());
    mmoWarning_->setPlainText(QString(WarningNotice).remove(u'\r').replace(u'\n', u' ').trimmed());
    // The program runs as itself: no parent application. The panel shows only
    // when the module lives inside another program.
    const QString running = ExtractFileName(os::ProgramFileWinPath()).toUpper();
    pnlParentApp_->setVisible(running != ExtractFileName(FFilename).toUpper());
    lblParentApp_->setText(ExtractFileName(os::ProgramFileWinPath()) + u' ' + version.fileVersion);
}

void TfrmAbout::btnFileVersionsClick() {
    const std::vector<os::LoadedModule> modules = os::LoadedModules();
    if (modules.empty()) return;
    lvFileVersions_->clear();
    for (const os::LoadedModule& module : modules)
        new QTreeWidgetItem(lvFileVersions_,
                            {module.name, os::FileVersionOf(module.path), module.path});
    SortFileVersions();
    pcAbout_->setCurrentWidget(tsFileVersions_);
}

void TfrmAbout::lvFileVersionsColumnClick(int column) {
    if (column == iSortColumn) {
        bSortDescending = !bSortDescending;
    } else {
        iSortColumn = column;
        bSortDescending = false;
    }
    SortFileVersions();
}

void TfrmAbout::SortFileVersions() {
    QList<QTreeWidgetItem*> items;
    while (lvFileVersions_->topLevelItemCount() > 0)
        items.append(lvFileVersions_->takeTopLevelItem(0));
    std::stable_sort(
        items.begin(), items.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            const int order =
                a->text(iSortColumn).compare(b->text(iSortColumn), Qt::CaseInsensitive);
            return bSortDescending ? order > 0 : order < 0;
        });
    lvFileVersions_->addTopLevelItems(items);
}

void ShowAboutBox() {
    TfrmAbout form(QApplication::activeWindow());
    ui::ShowModal(form);
}
