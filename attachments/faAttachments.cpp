/*
 * Shows the attachments of one owner record in a grid with buttons and menus, and turns clicks and
 * keys into calls on a TdtmAttachments store that the frame makes for itself. Properties pass
 * straight through to that store, and setting the owner key opens the list, so connection, table
 * and key columns belong before it. Button, menu item and key for the same job end in one
 * act...Execute method, which checks the state, runs file transfers inside MoveFile and gives the
 * focus back to the grid. UpdateButtons derives what is enabled from the list, the editing flag
 * and the delete right.
 */
#include "attachments/faAttachments.h"

#include "attachments/dmAttachments.h"
#include "attachments/fmAttachmentComments.h"
#include "foundation/TvGridSorter.h"
#include "foundation/dmAccess.h"
#include "platform/core/DialogService.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "platform/os/Paths.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

// The frame, its list and buttons, and the actions on listed rows; the
// additions are in faAttachmentsAdd.cpp.

namespace {

// The store reports with these same words, so Progress does not take the first report of a move
// for a new message.
const QString ProgressText = QStringLiteral("Processing attachment...");

// A style's picture of a glyph, made once per style name: a style makes its
// standard pictures anew at every call, and every frame shows the same six.
QIcon GlyphIcon(const QStyle& style, QStyle::StandardPixmap glyph) {
    static QHash<std::pair<QString, int>, QIcon> made;
    // Pictures go before the application does.
    [[maybe_unused]] static const QMetaObject::Connection forget = QObject::connect(
        QCoreApplication::instance(), &QObject::destroyed, [] { made.clear(); });
    // The style name is part of the key, so a change of style fetches new pictures instead of
    // showing those of the old one.
    const std::pair<QString, int> key{style.name(), int(glyph)};
    const auto known = made.constFind(key);
    if (known != made.constEnd()) return *known;
    return *made.insert(key, style.standardIcon(glyph));
}

// Runs in the constructor's initializer list, which works because the QFrame base, and with it the
// parent's style, is ready by then. The letter after "&" becomes the Alt key of the button, so it
// has to differ among the six captions.
QToolButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, QStyle::StandardPixmap glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setIcon(GlyphIcon(*parent->style(), glyph));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    return button;
}

// The menu owns the item. Without a key the item gets no shortcut and is reached through the menu
// only.
QAction* MakeItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                  const QKeySequence& key = {}) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setToolTip(hint);
    item->setStatusTip(hint);
    if (!key.isEmpty()) item->setShortcut(key);
    return item;
}

// A memo shown in a grid cell as one line.
class OneLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override {
        QString text = value.toString();
        // The pair goes first, so that a Windows line break becomes one blank: "a\r\nb" gives "a
        // b", where replacing the single characters first would give two blanks.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(u'\n', u' ').replace(u'\r', u' ');
        return QStyledItemDelegate::displayText(text, locale);
    }
};

}  // namespace

// Members are initialized in the order the class declares them, not in the order written here, so
// pnlProgress has to be declared before the label and the bar that take it as their parent.
// Deleting starts out with full access until SetAccessDelete says otherwise.
TfraAttachments::TfraAttachments(QWidget* owner)
    : QFrame(owner),
      btnAdd(MakeButton(this, "btnAdd", QStringLiteral("&Add..."),
                        QStringLiteral("Add an attachment"), QStyle::SP_FileIcon)),
      btnOpen(MakeButton(this, "btnOpen", QStringLiteral("&Open"),
                         QStringLiteral("Open attachment"), QStyle::SP_DialogOpenButton)),
      btnSaveAs(MakeButton(this, "btnSaveAs", QStringLiteral("&Save As..."),
                           QStringLiteral("Save attachment"), QStyle::SP_DialogSaveButton)),
      btnDelete(MakeButton(this, "btnDelete", QStringLiteral("&Delete"),
                           QStringLiteral("Delete attachment"), QStyle::SP_TrashIcon)),
      btnEditComments(MakeButton(this, "btnEditComments", QStringLiteral("&Edit Comments..."),
                                 QStringLiteral("Edit attachment comments"),
                                 QStyle::SP_FileDialogDetailedView)),
      btnRefresh(MakeButton(this, "btnRefresh", QStringLiteral("&Refresh"),
                            QStringLiteral("Refresh attachment list"), QStyle::SP_BrowserReload)),
      grdAttachments(new ui::DBGrid(this)),
      dsAttachments(new ui::DataSource(this)),
      pnlProgress(new QFrame(this)),
      lblProgress(new QLabel(ProgressText, pnlProgress)),
      pbProgress(new QProgressBar(pnlProgress)),
      pmGrid(new QMenu(this)),
      pmAdd(new QMenu(this)),
      FdtmAttachments(std::make_unique<TdtmAttachments>()),
      FAccessDelete(TTvAccessLevel::salFull) {
    setObjectName(QStringLiteral("fraAttachments"));
    grdAttachments->setObjectName(QStringLiteral("grdAttachments"));
    dsAttachments->setObjectName(QStringLiteral("dsAttachments"));
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    pmAdd->setObjectName(QStringLiteral("pmAdd"));

    miOpen = MakeItem(pmGrid, "miOpen", QStringLiteral("Open"), btnOpen->toolTip(),
                      QKeySequence(Qt::Key_Return));
    pmGrid->setDefaultAction(miOpen);
    miSaveAs = MakeItem(pmGrid, "miSaveAs", QStringLiteral("Save As..."), btnSaveAs->toolTip());
    miDelete = MakeItem(pmGrid, "miDelete", QStringLiteral("Delete"), btnDelete->toolTip(),
                        QKeySequence(Qt::Key_Delete));
    miEditComments = MakeItem(pmGrid, "miEditComments", QStringLiteral("&Edit Comments..."),
                              btnEditComments->toolTip());
    // The grid's own keys: Enter opens, Del deletes.
    for (QAction* item : {miOpen, miDelete}) {
        // The default context would cover the whole window, and Del pressed in some other control
        // of the host form would then delete an attachment. The items are added to the grid as
        // well as to the menu because a widget shortcut fires only for a widget that holds the
        // action and has the focus.
        item->setShortcutContext(Qt::WidgetShortcut);
        grdAttachments->addAction(item);
    }

    miAddFromFile = MakeItem(pmAdd, "miAddFromFile", QStringLiteral("&Add From &File..."),
                             QStringLiteral("Add attachment"), QKeySequence(Qt::Key_Insert));
    miAddFromScanner =
        MakeItem(pmAdd, "miAddFromScanner", QStringLiteral("Add Image From &Scanner..."),
                 QStringLiteral("Add image attachment from scanner"));
    miAddFromClipboard =
        MakeItem(pmAdd, "miAddFromClipboard", QStringLiteral("Add Image From &Clipboard..."),
                 QStringLiteral("Add image attachment from clipboard"),
                 QKeySequence(Qt::CTRL | Qt::Key_V));
    miAddURL = MakeItem(pmAdd, "miAddURL", QStringLiteral("Add &URL..."),
                        QStringLiteral("Add URL as attachment"));
    miAddAudio =
        MakeItem(pmAdd, "miAddAudio", QStringLiteral("Add Audio File From Recorder..."), {});
    miAddFromCamera =
        MakeItem(pmAdd, "miAddFromCamera", QStringLiteral("Add Image From Camera..."), {});

    // The grid on the store's list; the icon column shows the default icon
    // at index 0 too.
    TdtmAttachments& store = *FdtmAttachments;
    dsAttachments->SetDataSet(&store.qryAttachmentList);
    // A row goes into edit state only when actEditCommentsExecute asks for it, not because a bound
    // control is typed in.
    dsAttachments->SetAutoEdit(false);
    grdAttachments->SetDataSource(dsAttachments);
    grdAttachments->SetColumns(
        {ui::GridColumn(QStringLiteral("IconIndex"), QStringLiteral(" "), 3, true).WithImages(true),
         ui::GridColumn(QStringLiteral("FileName"), QStringLiteral("File Name"), 30, true),
         ui::GridColumn(QStringLiteral("SizeDisplay"), QStringLiteral("Size"), 14, true),
         ui::GridColumn(QStringLiteral("DateAdded"), QStringLiteral("Date Added"), 18, true),
         ui::GridColumn(QStringLiteral("Comments"), QStringLiteral("Comments"), 40, true)});
    // Column 4 is Comments, counted from 0 in the list above; a column put in before it must move
    // this number too. The view does not take ownership of a delegate, so the grid is made its
    // parent.
    grdAttachments->setItemDelegateForColumn(4, new OneLineDelegate(grdAttachments));
    grdAttachments->SetImages(store.ilAttachmentIcons);
    grdAttachments->SetReadOnly(true);
    grdAttachments->SetRowSelect(true);
    grdAttachments->setIconSize(QSize(16, 16));
    grdAttachments->setContextMenuPolicy(Qt::CustomContextMenu);
    // The dialog works on the grid's own data source, so it shows and edits whatever row is
    // current there. It is made once and shown again for each edit.
    dlgComments = new TfrmAttachmentComments(this, dsAttachments);

    pnlProgress->setFrameShape(QFrame::Panel);
    pnlProgress->setFrameShadow(QFrame::Raised);
    pnlProgress->setAutoFillBackground(true);
    pbProgress->setRange(0, 100);
    auto* progressLayout = new QVBoxLayout(pnlProgress);
    progressLayout->addWidget(lblProgress);
    progressLayout->addWidget(pbProgress);
    // The panel is in no layout: it floats above the grid, and MoveFile centres it each time it is
    // shown.
    pnlProgress->setFixedSize(320, 64);
    pnlProgress->hide();

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QToolButton* button : {btnAdd, btnOpen, btnSaveAs, btnDelete, btnEditComments})
        buttons->addWidget(button);
    buttons->addWidget(separator);
    buttons->addWidget(btnRefresh);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(grdAttachments);

    FGridSorter = new TTvGridSorter(this, *grdAttachments);
    // Rows that are equal in the chosen column fall back to these fields. The key comes last, so
    // that two files of the same name and date still have a fixed order.
    FGridSorter->SetSecondarySortFields(QStringLiteral("FileName, DateAdded, UniqueKey"));
    FGridSorter->AltSortDefs() << QStringLiteral("IconIndex=FileName")
                               << QStringLiteral("Comments=CAST(COMMENTS AS varchar(50))");

    // eventFilter sees the keys of the grid and of the six buttons, so Insert and Ctrl+V work
    // wherever the focus is among them.
    grdAttachments->installEventFilter(this);
    for (QToolButton* button :
         {btnAdd, btnOpen, btnSaveAs, btnDelete, btnEditComments, btnRefresh})
        button->installEventFilter(this);

    connect(btnAdd, &QToolButton::clicked, this, &TfraAttachments::btnAddClick);
    connect(btnOpen, &QToolButton::clicked, this, &TfraAttachments::actOpenExecute);
    connect(btnSaveAs, &QToolButton::clicked, this, &TfraAttachments::actSaveAsExecute);
    connect(btnDelete, &QToolButton::clicked, this, &TfraAttachments::actDeleteExecute);
    connect(btnEditComments, &QToolButton::clicked, this,
            &TfraAttachments::actEditCommentsExecute);
    connect(btnRefresh, &QToolButton::clicked, this, &TfraAttachments::actRefreshExecute);
    connect(miOpen, &QAction::triggered, this, &TfraAttachments::actOpenExecute);
    connect(miSaveAs, &QAction::triggered, this, &TfraAttachments::actSaveAsExecute);
    connect(miDelete, &QAction::triggered, this, &TfraAttachments::actDeleteExecute);
    connect(miEditComments, &QAction::triggered, this, &TfraAttachments::actEditCommentsExecute);
    connect(miAddFromFile, &QAction::triggered, this, &TfraAttachments::actAddFromFileExecute);
    connect(miAddFromScanner, &QAction::triggered, this,
            &TfraAttachments::actAddFromScannerExecute);
    connect(miAddFromClipboard, &QAction::triggered, this,
            &TfraAttachments::actAddFromClipboardExecute);
    connect(miAddURL, &QAction::triggered, this, &TfraAttachments::actAddURLExecute);
    connect(miAddAudio, &QAction::triggered, this, &TfraAttachments::actAddAudioExecute);
    connect(miAddFromCamera, &QAction::triggered, this,
            &TfraAttachments::actAddFromCameraExecute);
    connect(grdAttachments, &QWidget::customContextMenuRequested, this,
            &TfraAttachments::grdAttachmentsContextMenu);
    // A newly read list brings new icon numbers, so the grid is given the store's icons again
    // along with it. A mere move to another row also needs UpdateButtons, because with limited
    // access the right to delete depends on who added the current row.
    connect(dsAttachments, &ui::DataSource::DataChanged, this, [this](db::DataChange change) {
        if (change == db::DataChange::DataSet)
            grdAttachments->SetImages(FdtmAttachments->ilAttachmentIcons);
        if (change == db::DataChange::DataSet || change == db::DataChange::Scroll)
            UpdateButtons();
    });
    // The new store has no open list yet, so this first call disables all the buttons and the add
    // items.
    UpdateButtons();
}

// The store is a member and is destroyed right after this body, while the grid and the data source
// are child objects that Qt deletes later, in the base class destructor. Without this step they
// would still point at a query that is gone.
TfraAttachments::~TfraAttachments() {
    // The controls let go of the list before the store frees it.
    dsAttachments->SetDataSet(nullptr);
}

// ---- properties

db::Database* TfraAttachments::Connection() const {
    return FdtmAttachments->Connection();
}

void TfraAttachments::SetConnection(db::Database* Value) {
    FdtmAttachments->SetConnection(Value);
}

QString TfraAttachments::TableName() const {
    return FdtmAttachments->TableName();
}

void TfraAttachments::SetTableName(const QString& Value) {
    FdtmAttachments->SetTableName(Value);
    UpdateButtons();
}

QString TfraAttachments::AttachedToFKeyFields() const {
    return FdtmAttachments->AttachedToFKeyFields();
}

void TfraAttachments::SetAttachedToFKeyFields(const QString& Value) {
    FdtmAttachments->SetAttachedToFKeyFields(Value);
}

QString TfraAttachments::AttachedToFKey() const {
    return FdtmAttachments->AttachedToFKey();
}

void TfraAttachments::SetAttachedToFKey(const QString& Value) {
    // The order matters: the store opens the list for the new key, sorting needs an open list, and
    // the buttons depend on the rows that came. An empty key closes the list and so turns
    // everything off.
    FdtmAttachments->SetAttachedToFKey(Value);
    SortByFileNameOnce();
    UpdateButtons();
}

QString TfraAttachments::AdditionalFieldsForDisplay() const {
    return FdtmAttachments->AdditionalFieldsForDisplay();
}

void TfraAttachments::SetAdditionalFieldsForDisplay(const QString& Value) {
    FdtmAttachments->SetAdditionalFieldsForDisplay(Value);
}

QString TfraAttachments::UserFKey() const {
    return FdtmAttachments->UserFKey();
}

void TfraAttachments::SetUserFKey(const QString& Value) {
    FdtmAttachments->SetUserFKey(Value);
    // With limited access CanDelete compares the row's AddedByFKey with this key, so a new user
    // can change the state of the delete button.
    UpdateButtons();
}

int TfraAttachments::RecordCount() const {
    return FdtmAttachments->RecordCount();
}

void TfraAttachments::SetOnAttachmentAdded(TNotifyEvent Value) {
    // The store keeps one handler per event, so a new one replaces the old. Handlers get the
    // store's query as the sender, or none for the update event, and not this frame.
    FdtmAttachments->OnAttachmentAdded = std::move(Value);
}

void TfraAttachments::SetOnAttachmentBeforeInsert(TNotifyEvent Value) {
    FdtmAttachments->OnAttachmentBeforeInsert = std::move(Value);
}

void TfraAttachments::SetOnAttachmentBeforeDelete(TNotifyEvent Value) {
    FdtmAttachments->OnAttachmentBeforeDelete = std::move(Value);
}

void TfraAttachments::SetOnAttachmentsUpdated(TNotifyEvent Value) {
    FdtmAttachments->OnAttachmentsUpdated = std::move(Value);
}

void TfraAttachments::SetAccessDelete(TTvAccessLevel Value) {
    FAccessDelete = Value;
    UpdateButtons();
}

bool TfraAttachments::EditingEnabled() const {
    // The flag alone is not enough: after SetEditingEnabled(true) this still gives false while the
    // list is closed, and turns true by itself once it is opened.
    return FEditingEnabled && FdtmAttachments->DataSetActive();
}

void TfraAttachments::SetEditingEnabled(bool Value) {
    FEditingEnabled = Value;
    UpdateButtons();
}

void TfraAttachments::SetFocus() {
    setFocus();
    // The frame takes the focus first and keeps it when the grid is hidden or disabled.
    if (grdAttachments->isVisible() && grdAttachments->isEnabled()) grdAttachments->setFocus();
}

// ---- the boxes and the devices

void TfraAttachments::ShowInformation(const QString& Message) {
    core::MessageDlg(Message, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
}

void TfraAttachments::ShowError(const QString& Message) {
    core::MessageDlg(Message, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

bool TfraAttachments::Confirm(const QString& Message) {
    // Only Yes confirms; any other way of leaving the box counts as No.
    return core::MessageDlg(Message, core::MsgDlgType::Confirmation,
                            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) ==
           core::ModalResult::Yes;
}

namespace {

// A task dialog with an input line, so that OK and Cancel can be told apart.
bool AskLine(const QString& Caption, const QString& Prompt, QString& Value) {
    core::TaskDialogRequest request;
    request.title = Caption;
    request.instruction = Prompt;
    request.icon = core::MsgDlgType::Confirmation;
    request.commonButtons = {core::MsgDlgBtn::OK, core::MsgDlgBtn::Cancel};
    request.defaultResult = static_cast<int>(core::ModalResult::OK);
    request.escapeResult = static_cast<int>(core::ModalResult::Cancel);
    request.input = core::TaskDialogRequest::InputLine{Value, 0};
    const core::TaskDialogResult answer = core::Dialogs().RunTaskDialog(request);
    // On Cancel or Escape Value stays as the caller passed it. OK with nothing typed gives true
    // and an empty Value, so a caller that needs text has to test for it.
    if (answer.result != static_cast<int>(core::ModalResult::OK)) return false;
    Value = answer.input;
    return true;
}

}  // namespace

bool TfraAttachments::QueryFileName(const QString& Caption, const QString& Prompt,
                                    QString& Value) {
    return AskLine(Caption, Prompt, Value);
}

bool TfraAttachments::QueryURL(const QString& Caption, const QString& Prompt, QString& Value) {
    return AskLine(Caption, Prompt, Value);
}

bool TfraAttachments::CheckFileSize(const QString&, qint64 Size) {
    // The limit itself still fits, just as LoadAttachmentFromFile refuses only files larger than
    // MaxBlobSize(). The connection must be set before this is asked.
    return Size <= FdtmAttachments->Connection()->Connection().MaxBlobSize();
}

// ---- states and keys

void TfraAttachments::UpdateButtons() {
    // Opening and saving need only a row, so they stay available when editing is off. Adding needs
    // editing but no row, and comments and deletion need both.
    const bool open = FdtmAttachments->DataSetActive();
    const bool rows = open && !FdtmAttachments->qryAttachmentList.IsEmpty();
    const bool editing = EditingEnabled();
    btnAdd->setEnabled(editing);
    // This goes through whatever the menu holds, so an item that a host put in while handling
    // OnBeforeAddPopup follows the same state from the next call on.
    for (QAction* item : pmAdd->actions())
        item->setEnabled(editing);
    btnOpen->setEnabled(rows);
    btnSaveAs->setEnabled(rows);
    miOpen->setEnabled(rows);
    miSaveAs->setEnabled(rows);
    btnEditComments->setEnabled(editing && rows);
    miEditComments->setEnabled(editing && rows);
    btnRefresh->setEnabled(open);
    // The rows are tested before CanDelete, which may read a field of the current row. The delete
    // right takes effect here, since a disabled button or item does not fire, by Del either; so a
    // change of access level, user, row or list has to be followed by this method.
    const bool deletes = editing && rows && CanDelete();
    btnDelete->setEnabled(deletes);
    miDelete->setEnabled(deletes);
}

bool TfraAttachments::CanDelete() const {
    // Full access deletes any row, limited access only rows whose AddedByFKey is the current
    // user's key, and none deletes nothing.
    switch (FAccessDelete) {
        case TTvAccessLevel::salFull:
            return true;
        case TTvAccessLevel::salLimited:
            return FdtmAttachments->qryAttachmentList.FieldByName(QStringLiteral("AddedByFKey"))
                       .AsString() == FdtmAttachments->UserFKey();
        case TTvAccessLevel::salNone:
            break;
    }
    return false;
}

void TfraAttachments::SortByFileNameOnce() {
    // The sorter's field is empty only until a first sort is set, so a column the user has chosen
    // since then survives a change to another owner.
    if (FGridSorter->SortFieldName().isEmpty() && FdtmAttachments->DataSetActive())
        FGridSorter->SetSortOrder(QStringLiteral("FileName"), false);
}

bool TfraAttachments::eventFilter(QObject* watched, QEvent* event) {
    // The add button stands for the whole add menu here, because UpdateButtons enables them
    // together. A key that is handled is swallowed by returning true; the rest goes on to its
    // control.
    if (event->type() == QEvent::KeyRelease && btnAdd->isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Insert) {
            actAddFromFileExecute();
            return true;
        }
        if (key->key() == Qt::Key_V && modifiers == Qt::ControlModifier) {
            actAddFromClipboardExecute();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

bool TfraAttachments::Showing() const {
    // Also false when a parent is hidden, for instance on a tab page that is not in front, so the
    // actions do nothing there.
    return isVisible();
}

bool TfraAttachments::ShowingWithRows() const {
    // The guard of the actions that need a current row: CurrentKey and the field reads after it
    // rely on an open list that is not empty.
    return Showing() && FdtmAttachments->DataSetActive() &&
           !FdtmAttachments->qryAttachmentList.IsEmpty();
}

void TfraAttachments::FocusGrid() {
    SetFocus();
}

QString TfraAttachments::CurrentKey() const {
    return FdtmAttachments->qryAttachmentList.FieldByName(QStringLiteral("UniqueKey")).AsString();
}

// ---- moving files

void TfraAttachments::MoveFile(const std::function<void()>& Work) {
    // Every transfer runs through here. The work is done in the calling thread, so the method
    // returns only when the file has moved or an exception has left it.
    core::HourglassGuard hourglass;
    pnlProgress->move((width() - pnlProgress->width()) / 2,
                      (height() - pnlProgress->height()) / 2);
    pbProgress->setValue(0);
    // Must be reset together with the bar: if 75 were left from the last file, a report of 75 for
    // this one would be dropped as already shown while the bar stood at 0.
    shownPercent_ = 0;
    pnlProgress->raise();
    pnlProgress->show();
    // The guard also hides the panel when Work throws, so that it does not stay on top of the
    // grid.
    const auto hide = qScopeGuard([this] { pnlProgress->hide(); });
    // Lets the panel paint before the thread is busy. Loading a file of one block reports only 0
    // percent, which Progress drops, so for such a file there is no later chance. Clicks and keys
    // are left in the queue and arrive after the move.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Work();
}

void TfraAttachments::Progress(quint8 PercentDone, const QString& Msg) {
    // The bar repaints at once when it moves: a move per percent of a large
    // file costs more than reading it, so it moves in steps of five, or to a
    // new message.
    constexpr int Step = 5;
    // With 10 shown, a report of 14 is dropped and 15 is let through. After 98 a report of 100
    // still counts, so the bar can end full. With an unchanged message, the same percentage twice
    // does nothing.
    if (Msg == lblProgress->text() &&
        (PercentDone == shownPercent_ ||
         (std::abs(PercentDone - shownPercent_) < Step && PercentDone != 100)))
        return;
    shownPercent_ = PercentDone;
    pbProgress->setValue(PercentDone);
    lblProgress->setText(Msg);
    // No click may start another action while a file moves.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TTvProgressEvent TfraAttachments::ProgressEvent() {
    // The function holds a bare pointer to the frame, so it must not outlive it; here it is passed
    // only to store calls that finish inside MoveFile. The sender is ignored, as the frame has
    // just one store.
    return [this](QObject*, quint8 PercentDone, const QString& Msg) {
        Progress(PercentDone, Msg);
    };
}

// ---- the actions on the listed rows

QStringList TfraAttachments::ChosenFiles(const QString& Caption, const char* Name, bool Save,
                                         const QString& Selected) {
    QFileDialog dialog(this, Caption);
    dialog.setObjectName(QLatin1String(Name));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Several files may be added, each of which must exist; a save asks
    // before it overwrites.
    dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFiles);
    dialog.setNameFilters({QStringLiteral("All files (*)")});
    if (!Selected.isEmpty()) dialog.selectFile(Selected);
    // Stays empty when the dialog is cancelled, which callers take as the sign to do nothing.
    QStringList files;
    if (ui::ShowModal(dialog) == QDialog::Accepted)
        for (const QString& chosen : dialog.selectedFiles())
            files << os::DrivePath(chosen);
    return files;
}

void TfraAttachments::btnAddClick() {
    if (!Showing()) return;
    // The signal goes out before the menu is shown, so a directly connected handler can still add,
    // hide or rename items.
    Q_EMIT OnBeforeAddPopup(pmAdd);
    // popup returns at once; the chosen item arrives later through its triggered signal. The point
    // is the lower left corner of the button.
    pmAdd->popup(btnAdd->mapToGlobal(QPoint(0, btnAdd->height())));
}

void TfraAttachments::grdAttachmentsContextMenu(const QPoint& Pos) {
    // A scrolling widget reports this position relative to its viewport, not to itself, so mapping
    // from the grid would shift the menu by the height of the header.
    pmGrid->popup(grdAttachments->viewport()->mapToGlobal(Pos));
}

void TfraAttachments::actOpenExecute() {
    if (!ShowingWithRows()) return;
    const QString key = CurrentKey();
    try {
        // MoveFile has hidden the panel and restored the cursor by the time the handler below
        // runs, so the error box does not appear behind them. Only a refused or failed web address
        // is shown here; other exceptions, such as a row that no longer exists, go on to the
        // caller.
        MoveFile([&] { FdtmAttachments->OpenAttachment(key, ProgressEvent()); });
    } catch (const ETvURLOpenError& e) {
        ShowError(e.Message());
    }
    FocusGrid();
}

void TfraAttachments::actSaveAsExecute() {
    if (!ShowingWithRows()) return;
    // Only a name: another user's stored name must not lead the dialog elsewhere.
    const QStringList chosen = ChosenFiles(
        QStringLiteral("Save file as"), "SaveDialog", true,
        TdtmAttachments::CleanFileName(
            FdtmAttachments->qryAttachmentList.FieldByName(QStringLiteral("FileName")).AsString()));
    if (chosen.isEmpty()) return;
    const QString key = CurrentKey();
    const QString& target = chosen.constFirst();
    // The store writes a new file beside the target and replaces the target at the end, so a
    // transfer that fails halfway leaves an existing file as it was.
    MoveFile([&] { FdtmAttachments->SaveAttachmentToFile(key, target, ProgressEvent()); });
    FocusGrid();
}

void TfraAttachments::actDeleteExecute() {
    if (!ShowingWithRows()) return;
    if (Confirm(QStringLiteral("Delete attachment?"))) {
        FdtmAttachments->qryAttachmentList.Delete();
        // Another row is current now, or none: the last deletion turns the row buttons off, and
        // with limited access the next row may belong to someone else.
        UpdateButtons();
    }
    FocusGrid();
}

void TfraAttachments::actEditCommentsExecute() {
    if (!ShowingWithRows()) return;
    TTvMSQuery& list = FdtmAttachments->qryAttachmentList;
    // The row must be in edit state before the dialog opens, because the data source does not
    // start an edit by itself.
    list.Edit();
    try {
        if (ui::ShowModal(*dlgComments) == QDialog::Accepted) {
            list.Post();
            // Reads the list again after the change is stored; the store keeps the current row
            // while doing so.
            FdtmAttachments->RefreshDataSet();
        } else {
            list.Cancel();
        }
    } catch (...) {
        // The failure may have come from the dialog or Post, with the edit still open, or from the
        // refresh, after Post had ended it. Only an open edit is cancelled, and the exception then
        // goes on to the caller.
        if (list.State() == db::DataSetState::Edit) list.Cancel();
        throw;
    }
    FocusGrid();
}

void TfraAttachments::actRefreshExecute() {
    // Unlike the other actions this one accepts an empty list, since rows added elsewhere may be
    // just what the user wants to fetch.
    if (!Showing() || !FdtmAttachments->DataSetActive()) return;
    FdtmAttachments->RefreshDataSet();
    FocusGrid();
}
