/*
 * Counts finished steps on a small panel while the program's other windows are blocked. Start
 * resets the bar, shows the panel and disables the other top-level windows; UpdateProgress
 * advances the bar by one per message; Stop hides the panel and enables those windows again. The
 * list of disabled windows ties Start to Stop, and the destructor works through the same list if
 * Stop was not reached.
 */
#include "documents/TvProgressPanel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int PanelWidth = 300;
constexpr int PanelHeight = 73;
constexpr int CancelRowHeight = 32;
constexpr int Margin = 14;

}  // namespace

TTvProgressPanel::TTvProgressPanel(QWidget* AOwner)
    : QFrame(AOwner),
      lblProgress(new QLabel(this)),
      pbProgress(new QProgressBar(this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("TvProgressPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(false);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    // Looks up the routine at the moment of the click, so one connection serves whatever SetCancel
    // last stored.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (cancel_) cancel_();
    });
    resize(PanelWidth, PanelHeight);
    LayOut();
    hide();
}

TTvProgressPanel::~TTvProgressPanel() {
    // The parent may be going itself: only the windows come back.
    for (const QPointer<QWidget>& top : disabledWindows_)
        if (top) top->setEnabled(true);
}

int TTvProgressPanel::Max() const {
    return pbProgress->maximum();
}

void TTvProgressPanel::SetMax(int AValue) {
    pbProgress->setMaximum(AValue);
}

int TTvProgressPanel::Position() const {
    return pbProgress->value();
}

void TTvProgressPanel::SetPosition(int AValue) {
    pbProgress->setValue(AValue);
}

// At a width of 300 the label and bar are 272 wide and the button starts at 211. The button spans
// 69 to 94 vertically, which fits only in the height of 105 that SetCancel gives while a routine
// is set.
void TTvProgressPanel::LayOut() {
    const int inner = width() - 2 * Margin;
    lblProgress->setGeometry(Margin, 16, inner, 13);
    pbProgress->setGeometry(Margin, 40, inner, 17);
    btnCancel->setGeometry(width() - Margin - 75, PanelHeight - 4, 75, 25);
}

void TTvProgressPanel::Start(int ATotalDocs) {
    if (QWidget* parent = parentWidget()) {
        SetMax(ATotalDocs);
        SetPosition(0);
        lblProgress->clear();
        const int frame = parent->isWindow() ? parent->frameGeometry().height() - parent->height() : 0;
        move(qMax(0, (parent->width() - width()) / 2),
             qMax(0, (parent->height() - height()) / 2 - frame));
        show();
        raise();
        repaint();
        // Lets the panel paint while clicks and keys wait, since the other windows are still
        // enabled here.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const QWidget* own = window();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The panel's own window stays enabled, or Cancel would be disabled with it. Windows
        // already disabled are not recorded, so Stop leaves them as they were.
        if (top == own || !top->isEnabled()) continue;
        top->setEnabled(false);
        disabledWindows_ << top;
    }
}

void TTvProgressPanel::UpdateProgress(const QString& AMsg) {
    SetPosition(Position() + 1);
    lblProgress->setText(AMsg);
    repaint();
}

void TTvProgressPanel::Stop() {
    hide();
    // Drops the routine, which also hides the button and shrinks the panel for the next run.
    SetCancel({});
    // A window destroyed in the meantime has a null QPointer and is passed over.
    for (const QPointer<QWidget>& top : disabledWindows_)
        if (top) top->setEnabled(true);
    disabledWindows_.clear();
    if (QWidget* parent = parentWidget()) parent->setFocus();
}

void TTvProgressPanel::SetCancel(std::function<void()> ACancel) {
    cancel_ = std::move(ACancel);
    const bool shown = static_cast<bool>(cancel_);
    resize(PanelWidth, PanelHeight + (shown ? CancelRowHeight : 0));
    LayOut();
    btnCancel->setVisible(shown);
    if (isVisible()) repaint();
}
