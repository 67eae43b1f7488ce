/*
 * Shows a frameless start-up window with the program's names, its version and the progress of its
 * initialization. The constructor builds the labels and the bar hidden and fills in the texts.
 * ShowProgress then puts the window on screen, and each PrimaryStepIt call moves the shared step
 * count, the caption and the bar forward.
 */
#include "offense/fmSplash.h"

#include "foundation/utAppInfo.h"
#include "platform/os/VersionInfo.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

// A guarded pointer that turns null by itself when the splash is deleted, so test it before use.
QPointer<TfrmSplash> frmSplash;

namespace {

QLabel* NameLabel(QWidget* owner, const char* name, int pixelSize, bool bold) {
    auto* label = new QLabel(owner);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setVisible(false);
    return label;
}

}  // namespace

TfrmSplash::TfrmSplash(QWidget* owner) : TOrvStartupForm(owner) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Initializing..."));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setStyleSheet(
        QStringLiteral("TfrmSplash { background: white; } QLabel { color: rgb(47, 95, "
                       "187); } QProgressBar::chunk { background: rgb(47, 95, 187); }"));
    setAttribute(Qt::WA_StyledBackground);

    lblPROGRAM_GROUP = NameLabel(this, "lblPROGRAM_GROUP", 24, true);
    lblMODULE_NAME = NameLabel(this, "lblMODULE_NAME", 19, true);
    lblVERSION_NO = NameLabel(this, "lblVERSION_NO", 13, false);
    lblPrimaryCaption = new QLabel(this);
    lblPrimaryCaption->setObjectName(QStringLiteral("lblPrimaryCaption"));
    // Plain text keeps a step caption that contains markup characters from being read as rich
    // text.
    lblPrimaryCaption->setTextFormat(Qt::PlainText);
    lblPrimaryCaption->setAlignment(Qt::AlignCenter);
    lblPrimaryCaption->setVisible(false);
    pbarPrimary = new QProgressBar(this);
    pbarPrimary->setObjectName(QStringLiteral("pbarPrimary"));
    pbarPrimary->setRange(0, 100);
    pbarPrimary->setTextVisible(false);
    pbarPrimary->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(lblPROGRAM_GROUP);
    layout->addWidget(lblMODULE_NAME);
    layout->addWidget(lblVERSION_NO);
    layout->addStretch();
    layout->addWidget(lblPrimaryCaption);
    layout->addWidget(pbarPrimary);
    resize(480, 260);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    pbarPrimary->setValue(0);
    // Writes to the three name labels, so it must come after they are created.
    SetFileName(GetThisModuleFileName());
    FMaxSteps = 10;
    xiPrimaryStepCnt = 0;
}

void TfrmSplash::SetFileName(const QString& Value) {
    FFileName = Value;
    // Our program's version record is compiled in; the file only names it.
    const os::VersionInfo& version = os::ProgramVersion();
    const TTvApplicationInfo& info = TvApplicationInfo();
    // Each name comes from the application info, and an empty one falls back to the version
    // record.
    SetModuleName(info.LongGroupName().isEmpty() ? version.productName : info.LongGroupName());
    SetProgramGroup(info.LongName().isEmpty() ? version.fileDescription : info.LongName());
    lblVERSION_NO->setText(QStringLiteral("Version ") + version.fileVersion);
}

void TfrmSplash::SetModuleName(const QString& Value) {
    FModuleName = Value;
    lblMODULE_NAME->setText(Value);
}

void TfrmSplash::SetProgramGroup(const QString& Value) {
    FProgramGroup = Value;
    lblPROGRAM_GROUP->setText(Value);
}

void TfrmSplash::ShowProgress() {
    pbarPrimary->setVisible(true);
    lblPrimaryCaption->setVisible(true);
    show();
    // Draws at once instead of waiting for the event loop, which may be held up by the start-up
    // work.
    repaint();
}

void TfrmSplash::PrimaryStepIt(int iMax, const QString& sCaption) {
    // The names stay hidden until the first step; later calls skip this block because the count is
    // no longer zero.
    if (xiPrimaryStepCnt == 0) {
        lblPROGRAM_GROUP->setVisible(true);
        lblMODULE_NAME->setVisible(true);
        lblVERSION_NO->setVisible(true);
        repaint();
    }
    ++xiPrimaryStepCnt;
    lblPrimaryCaption->setText(QStringLiteral("Initializing [") + sCaption.trimmed() +
                               QStringLiteral("]..."));
    lblPrimaryCaption->repaint();
    // Step 3 of 10 gives 3 * 100 / 10 = 30. Multiplying first matters, since 3 / 10 in whole
    // numbers is 0. iMax must not be zero, and the bar ignores values above its maximum of 100.
    pbarPrimary->setValue(xiPrimaryStepCnt * 100 / iMax);
    // Handles waiting events so the window stays responsive between steps; other handlers can
    // therefore run inside this call.
    QCoreApplication::processEvents();
}
