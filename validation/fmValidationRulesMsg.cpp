/*
 * Shows a list of validation messages in a filterable grid and carries out the decision that
 * follows, through callbacks handed over by the caller. DisplayErrorsAndWarnings stores the
 * callbacks and passes the messages on to be sorted, counted, drawn and captioned. What comes next
 * depends on the counts: with warnings alone and the option allowed, two buttons wait for an
 * answer; otherwise the enable callback runs at once. FMessageList is the full list, and the
 * toggles filter what FillGrid draws from it. Closing the window ends in RunEnableStep, so the
 * editor does not stay locked behind it.
 */
#include "validation/fmValidationRulesMsg.h"

#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// "2 Errors"; the toggles read "0 Error", the summary "0 Errors".
QString Counted(int count, const char* noun, bool zeroPlural) {
    const bool plural = count > 1 || (count == 0 && zeroPlural);
    return QString::number(count) + u' ' + QLatin1String(noun) +
           (plural ? QStringLiteral("s") : QString());
}

QIcon ErrorIcon() {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
}

QIcon WarningIcon() {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

}  // namespace

// FillGrid comes last because it reads the grid and both toggles. With no messages loaded yet it
// leaves one blank row and both toggles up.
TfrmValidationRulesMsg::TfrmValidationRulesMsg(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmValidationRulesMsg"));
    setWindowTitle(QStringLiteral("Validation Errors and Warnings"));
    setWindowFlags(Qt::Window);
    setModal(false);
    setMinimumSize(600, 250);
    resize(640, 300);
    SetKeyPreview(true);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(4, 4, 4, 4);
    const auto toggle = [this, top](const char* name, const QString& caption, const QIcon& icon) {
        auto* button = new QToolButton(Panel1);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setChecked(true);
        // The clicked signal answers the user alone. Setting the check state from code does not
        // emit it, so FillGrid can raise a toggle without starting another refill.
        connect(button, &QToolButton::clicked, this, &TfrmValidationRulesMsg::sbClick);
        top->addWidget(button);
        return button;
    };
    sbErrors = toggle("sbErrors", QStringLiteral("Errors"), ErrorIcon());
    sbWarnings = toggle("sbWarnings", QStringLiteral("Warnings"), WarningIcon());
    sbWarnings->setChecked(false);
    top->addStretch();
    btnRefresh = new QPushButton(QStringLiteral("Refresh"), Panel1);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmValidationRulesMsg::btnRefreshClick);
    top->addWidget(btnRefresh);

    grdMessages = new QTableWidget(1, 4, this);
    grdMessages->setObjectName(QStringLiteral("grdMessages"));
    grdMessages->setHorizontalHeaderLabels(
        {QString(), QString(), QStringLiteral("Message"), QStringLiteral("Group")});
    grdMessages->verticalHeader()->hide();
    grdMessages->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMessages->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMessages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMessages->setWordWrap(true);
    grdMessages->setIconSize(QSize(16, 16));
    grdMessages->horizontalHeader()->setMinimumSectionSize(16);
    const int widths[] = {24, 25, 426, 118};
    for (int column = 0; column < 4; ++column)
        grdMessages->setColumnWidth(column, widths[column]);
    // Messages wrap, so a row's height depends on the column width and must be computed again
    // after each resize. The grid is the context object, which ends the connection together with
    // it.
    connect(grdMessages->horizontalHeader(), &QHeaderView::sectionResized, grdMessages,
            [this] { grdMessages->resizeRowsToContents(); });

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 4, 4, 4);
    btnReturnToReport = new QPushButton(QStringLiteral("Return to Report"), pnlButtons);
    btnReturnToReport->setObjectName(QStringLiteral("btnReturnToReport"));
    btnReturnToReport->setDefault(true);
    btnIgnoreWarnings =
        new QPushButton(QStringLiteral("Ignore Warnings and Mark Report Finished"), pnlButtons);
    btnIgnoreWarnings->setObjectName(QStringLiteral("btnIgnoreWarnings"));
    QFont bold = btnIgnoreWarnings->font();
    bold.setBold(true);
    btnIgnoreWarnings->setFont(bold);
    buttons->addWidget(btnReturnToReport);
    buttons->addWidget(btnIgnoreWarnings);
    connect(btnReturnToReport, &QPushButton::clicked, this,
            &TfrmValidationRulesMsg::btnReturnToReportClick);
    connect(btnIgnoreWarnings, &QPushButton::clicked, this,
            &TfrmValidationRulesMsg::btnIgnoreWarningsClick);
    pnlButtons->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(grdMessages, 1);
    layout->addWidget(pnlButtons);

    // Without an owner there is nothing to centre on; SetOriginalPopupParent then does the placing
    // once the editor is known.
    if (owner) PlaceOver(owner);
    FillGrid();
}

TfrmValidationRulesMsg::~TfrmValidationRulesMsg() {
    // The global is cleared only while it still points here, so destroying an older window does
    // not lose a newer one.
    if (frmValidationRulesMsg == this) frmValidationRulesMsg = nullptr;
}

// ---------------------------------------------------------------------------
// Where the window hangs. A modal editor blocks every window that is not its
// descendant, so "popup parent" is the window's parent widget.

void TfrmValidationRulesMsg::Reparent(QWidget* AParent) {
    if (parentWidget() == AParent) return;
    // setParent hides a window and may move it, so visibility and position are saved first and put
    // back after. The flags are passed along because setParent without them would turn the window
    // into an embedded child.
    const bool visible = isVisible();
    const QPoint position = pos();
    setParent(AParent, windowFlags());
    move(position);
    if (visible) show();
}

// Centred over the owner's lower edge.
void TfrmValidationRulesMsg::PlaceOver(QWidget* AOwner) {
    // Leaves the lower edge 35 pixels above the owner's. For an owner at 100, 50 sized 800 by 600
    // and a window of 640 by 300, left is 100 + 400 - 320 = 180 and top is 50 + 600 - 300 - 35 =
    // 315. The left value is kept because showEvent applies it again.
    const QRect frame = AOwner->geometry();
    FCurrentPositionLeft = frame.left() + frame.width() / 2 - width() / 2;
    move(FCurrentPositionLeft, frame.top() + frame.height() - height() - 35);
}

// Remembers the editor and places the window, but does not change the parent; ResetPopupParent
// does that. The pointer turns null when the editor is destroyed, and a later reset then leaves
// the window without a parent.
void TfrmValidationRulesMsg::SetOriginalPopupParent(QWidget* AEditor) {
    FOriginalPopupParent = AEditor;
    if (AEditor) PlaceOver(AEditor);
}

void TfrmValidationRulesMsg::ResetPopupParent() {
    Reparent(FOriginalPopupParent);
}

void TfrmValidationRulesMsg::SetPopupParent(QWidget* AEditor) {
    Reparent(AEditor);
}

// ---------------------------------------------------------------------------
// Showing the messages.

void TfrmValidationRulesMsg::DisplayErrorsAndWarnings(
    TValidationMessages AMessages, EnableCallback AEnableFormCallback, bool AExecuteEnableCallback,
    RecheckCallback ARecheckProcessCallback, ProcessCallback AExecuteProcessCallback,
    const QString& AUserName, bool AShowIgnoreOption) {
    // The callbacks must be in place before the messages are loaded, because loading can already
    // run the enable step.
    FCallbackEnableForm = std::move(AEnableFormCallback);
    FCallbackExecuteProcess = std::move(AExecuteProcessCallback);
    recheck_ = std::move(ARecheckProcessCallback);
    btnRefresh->setVisible(static_cast<bool>(recheck_));
    FUserName = AUserName;
    if (!AMessages.isEmpty()) {
        LoadErrorsAndWarnings(std::move(AMessages), AShowIgnoreOption);
        if (!isVisible()) show();
    }
    // This also hides decision buttons that loading may just have shown.
    if (FCallbackEnableForm && AExecuteEnableCallback) RunEnableStep();
}

// Takes over a new list and brings everything derived from it up to date. The order matters: the
// counts must be ready before FillGrid and SetCaptionsAndButtons read them, and the latter may
// call out to the editor, so it comes after the list is complete.
void TfrmValidationRulesMsg::LoadErrorsAndWarnings(TValidationMessages AMessages,
                                                   bool AShowButtons) {
    // The sort is stable, so messages with the same type and text keep the order in which they
    // were reported.
    std::stable_sort(AMessages.begin(), AMessages.end(),
                     [](const TValidationMessage& a, const TValidationMessage& b) {
                         if (a.MessageType != b.MessageType) return a.MessageType < b.MessageType;
                         return QString::compare(a.Message, b.Message, Qt::CaseInsensitive) < 0;
                     });
    // An earlier filter choice is dropped so that a new list is shown whole.
    showErrors_ = showWarnings_ = true;
    FMessageList = std::move(AMessages);
    // A message of a type other than these two stays in the list but is neither counted nor drawn.
    FErrorCount = static_cast<int>(std::count_if(
        FMessageList.begin(), FMessageList.end(),
        [](const TValidationMessage& m) { return m.MessageType == atError; }));
    FWarningCount = static_cast<int>(std::count_if(
        FMessageList.begin(), FMessageList.end(),
        [](const TValidationMessage& m) { return m.MessageType == atWarning; }));
    sbErrors->setChecked(true);
    sbWarnings->setChecked(true);
    FillGrid();
    SetCaptionsAndButtons(AShowButtons);
    UpdateControls();
}

// Rebuilds the rows from FMessageList and the two filter flags. The selection is carried over by
// message text, because a row's number changes with the filter.
void TfrmValidationRulesMsg::FillGrid() {
    QString selected;
    if (grdMessages->rowCount() > 1) {
        const int row = grdMessages->currentRow();
        if (row >= 0)
            if (QTableWidgetItem* item = grdMessages->item(row, 2))
                selected = item->text().trimmed();
    }
    grdMessages->clearContents();
    // One row stays even when there is nothing to show, so the first message fills it and later
    // ones add a row each.
    grdMessages->setRowCount(1);
    int row = 0;
    for (const TValidationMessage& message : FMessageList) {
        const bool error = message.MessageType == atError;
        const bool warning = message.MessageType == atWarning;
        if (!((error && showErrors_) || (warning && showWarnings_))) continue;
        if (row > 0) grdMessages->setRowCount(row + 1);
        auto* icon = new QTableWidgetItem;
        icon->setIcon(error ? ErrorIcon() : WarningIcon());
        grdMessages->setItem(row, 0, icon);
        // The number counts the drawn rows: with errors hidden, the first warning is 1.
        grdMessages->setItem(row, 1, new QTableWidgetItem(QString::number(row + 1)));
        grdMessages->setItem(row, 2, new QTableWidgetItem(message.Message));
        grdMessages->setItem(row, 3, new QTableWidgetItem(message.Group));
        ++row;
    }
    grdMessages->resizeRowsToContents();
    grdMessages->clearSelection();
    // Where several rows share the text, the first is selected; if the message is filtered out,
    // none is.
    for (int r = 0; r < grdMessages->rowCount() && !selected.isEmpty(); ++r) {
        const QTableWidgetItem* item = grdMessages->item(r, 2);
        if (item && item->text().trimmed() == selected) {
            grdMessages->selectRow(r);
            break;
        }
    }
    // A toggle with nothing to show is raised, whatever the filter flags say.
    if (FErrorCount == 0) sbErrors->setChecked(false);
    if (FWarningCount == 0) sbWarnings->setChecked(false);
}

void TfrmValidationRulesMsg::SetCaptionsAndButtons(bool AShowButtons) {
    sbErrors->setText(Counted(FErrorCount, "Error", false));
    sbWarnings->setText(Counted(FWarningCount, "Warning", false));
    if (AShowButtons) {
        // Two errors and one warning give "Edit Report to Correct Warnings and Errors", warnings
        // alone "Edit Report to Correct Warnings", and no messages "Edit Report".
        QString caption = QStringLiteral("Edit Report");
        if (FErrorCount + FWarningCount > 0) caption += QStringLiteral(" to Correct");
        if (FWarningCount > 0) caption += QStringLiteral(" Warnings");
        if (FWarningCount > 0 && FErrorCount > 0) caption += QStringLiteral(" and");
        if (FErrorCount > 0) caption += QStringLiteral(" Errors");
        btnReturnToReport->setText(caption);
    }
    // Ignoring is offered for warnings alone. A single error, or no message, leaves nothing to
    // decide, so the other branch frees the editor.
    if (AShowButtons && FErrorCount == 0 && FWarningCount > 0) {
        btnIgnoreWarnings->show();
        // The height is both buttons' hints, 5 for the gap and the margins: two buttons of 25 with
        // margins of 4 give 25 + 25 + 5 + 8 = 63.
        pnlButtons->setFixedHeight(btnReturnToReport->sizeHint().height() +
                                   btnIgnoreWarnings->sizeHint().height() + 5 +
                                   pnlButtons->layout()->contentsMargins().top() +
                                   pnlButtons->layout()->contentsMargins().bottom());
        pnlButtons->show();
    } else {
        RunEnableStep();
    }
}

QString TfrmValidationRulesMsg::ErrorsAndWarningsMessage() const {
    // Two zeros are spelled out, but a single zero is dropped: 2 and 0 give "2 Errors", 2 and 1
    // give "2 Errors and 1 Warning".
    if (FErrorCount == 0 && FWarningCount == 0) return QStringLiteral("0 Errors and 0 Warnings");
    QString text;
    if (FErrorCount > 0) text = Counted(FErrorCount, "Error", true);
    if (FErrorCount > 0 && FWarningCount > 0) text += QStringLiteral(" and ");
    if (FWarningCount > 0) text += Counted(FWarningCount, "Warning", true);
    return text;
}

void TfrmValidationRulesMsg::SetIgnoreWarningsCaption(const QString& ACaption) {
    btnIgnoreWarnings->setText(ACaption);
}

// ---------------------------------------------------------------------------
// The indicators.

void TfrmValidationRulesMsg::UpdateControls() {
    const QString hint =
        QStringLiteral("The last edit rule validation reported ") + ErrorsAndWarningsMessage();
    for (const QPointer<QWidget>& control : std::as_const(FControlList)) {
        // An indicator destroyed with its form leaves a null entry here, which is skipped.
        if (!control) continue;
        control->setToolTip(hint);
        // Only buttons carry a glyph, and one error is enough for the error icon however many
        // warnings there are. Other widgets get just the hint.
        if (auto* button = qobject_cast<QAbstractButton*>(control.data()))
            button->setIcon(FErrorCount >= 1 ? sbErrors->icon() : sbWarnings->icon());
        control->show();
    }
}

void TfrmValidationRulesMsg::AddControl(QWidget* AControl) {
    // Null and repeated controls are ignored. A new one receives the present result at once and
    // becomes visible.
    if (!AControl || FControlList.contains(AControl)) return;
    FControlList.append(AControl);
    UpdateControls();
}

void TfrmValidationRulesMsg::RemoveControl(QWidget* AControl) {
    // The control is only forgotten; its hint, icon and visibility stay as they are.
    FControlList.removeAll(AControl);
}

// ---------------------------------------------------------------------------
// Showing, closing and the buttons.

void TfrmValidationRulesMsg::ShowForm(bool AByPassValidation) {
    // Works as a switch: a second call closes the window, which runs the enable step through
    // closeEvent.
    if (isVisible()) {
        close();
        return;
    }
    show();
    const core::HourglassGuard hourglass;
    // Draws the window immediately, since the recheck below keeps the event loop from doing so
    // until it ends.
    repaint();
    if (!AByPassValidation) btnRefresh->click();
}

void TfrmValidationRulesMsg::btnRefreshClick() {
    if (recheck_) recheck_();
}

// The callback is not cleared, so it can run several times for one list, for example from the
// return button and again from closeEvent. It has to tolerate that.
void TfrmValidationRulesMsg::RunEnableStep() {
    if (FCallbackEnableForm) FCallbackEnableForm();
    pnlButtons->hide();
}

void TfrmValidationRulesMsg::AfterHide() {
    // The horizontal position is saved for the next showEvent. Indicators vanish only when the
    // list is empty; otherwise they keep showing the result.
    FCurrentPositionLeft = x();
    if (FMessageList.isEmpty())
        for (const QPointer<QWidget>& control : std::as_const(FControlList))
            if (control) control->hide();
}

// The report is marked while the step's flag is still held: the window is
// hidden without the enable step, which follows the marking (and does
// nothing more when the marking already enabled the editor and released the
// flag).
void TfrmValidationRulesMsg::btnIgnoreWarningsClick() {
    // Hiding sends no close event, so AfterHide has to be called by hand.
    hide();
    AfterHide();
    try {
        if (FCallbackExecuteProcess) FCallbackExecuteProcess(FUserName);
    } catch (const std::exception& e) {
        // The editor is enabled before the dialog opens, so it is not left locked while the error
        // waits to be read.
        RunEnableStep();
        const auto* known = dynamic_cast<const Exception*>(&e);
        core::MessageDlg(known ? known->Message() : QString::fromUtf8(e.what()),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return;
    }
    RunEnableStep();
}

void TfrmValidationRulesMsg::btnReturnToReportClick() {
    RunEnableStep();
    close();
}

void TfrmValidationRulesMsg::sbClick() {
    // Filters the stored messages again without validating. A toggle pressed while its count is
    // zero springs back up in FillGrid.
    showErrors_ = sbErrors->isChecked();
    showWarnings_ = sbWarnings->isChecked();
    FillGrid();
}

void TfrmValidationRulesMsg::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    if (FOriginalPopupParent || parentWidget()) move(FCurrentPositionLeft, y());
    // isVisibleTo asks for the controls' own state relative to this window. With the panel hidden,
    // the focus stays where it is.
    if (btnIgnoreWarnings->isVisibleTo(this) && pnlButtons->isVisibleTo(this))
        btnIgnoreWarnings->setFocus();
    else if (pnlButtons->isVisibleTo(this))
        btnReturnToReport->setFocus();
}

void TfrmValidationRulesMsg::closeEvent(QCloseEvent* event) {
    // Escape, reject and the title bar all arrive here, which makes this the common place to free
    // the editor.
    RunEnableStep();
    event->accept();
    AfterHide();
}

bool TfrmValidationRulesMsg::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return TOrvThemeForm::FormKeyDown(event);
}
