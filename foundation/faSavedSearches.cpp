/*
 * Lists one user's stored searches for one program and carries changes made in the list over to
 * table SavedSearches. FillList reads the records for FProgramName and FPerNo through
 * qrySavedSearches and leaves the query open, because saving, renaming and deleting work on that
 * same data set. A list item shows the name as its caption and carries the state, summary and
 * unique key; the key ties it to its record, since sorting and reloading move rows. Code that
 * adds, clears or resets items blocks the list's signals, so that itemChanged is left to mean an
 * edit by the user.
 */
#include "foundation/faSavedSearches.h"

#include "foundation/dmAccess.h"
#include "foundation/faRMSSearch.h"
#include "foundation/utTransLog.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/os/System.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The item's data under this role holds the whole TTvSavedSearch. The name is not part of it: the
// caption is the one place the list keeps it.
constexpr int SearchRole = Qt::UserRole;

// A null item, or one without a search, gives a default search with an empty key, so callers may
// pass currentItem() unchecked.
TTvSavedSearch SearchOf(const QListWidgetItem* item) {
    return item ? item->data(SearchRole).value<TTvSavedSearch>() : TTvSavedSearch();
}

bool HasSearch(const QListWidgetItem* item) {
    return item && item->data(SearchRole).isValid();
}

}  // namespace

// For a search not stored yet. Records read back go through the three-argument constructor
// instead, which keeps the key they were stored with.
TTvSavedSearch::TTvSavedSearch(const QString& AStateStr, const QString& ASummary)
    : TTvSavedSearch(AStateStr, ASummary, CreateUniqueKey()) {}

// Builds the controls and the query first, then connects them according to the configuration. On a
// mobile set-up it stops before the access module is touched, and the list stays empty until the
// owner has set a connection and then a program name or personnel number.
TfraSavedSearches::TfraSavedSearches(QWidget* AOwner) : QFrame(AOwner) {
    setObjectName(QStringLiteral("fraSavedSearches"));
    setFixedWidth(150);
    gbSavedSearches = new QGroupBox(QStringLiteral("Saved Searches"), this);
    gbSavedSearches->setObjectName(QStringLiteral("gbSavedSearches"));
    lvSavedSearches = new QListWidget(gbSavedSearches);
    lvSavedSearches->setObjectName(QStringLiteral("lvSavedSearches"));
    // With sorting on, a new or renamed item moves to its alphabetical place, so a row number does
    // not identify a search for long.
    lvSavedSearches->setSortingEnabled(true);
    // Clicks and keys start no edit, which leaves the double click free to open a search. The
    // editor opens through editItem alone.
    lvSavedSearches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSavedSearches->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tool tip events arrive at the viewport and key presses at the list itself, so eventFilter
    // has to watch both.
    lvSavedSearches->viewport()->installEventFilter(this);
    lvSavedSearches->installEventFilter(this);

    pmSavedSearches = new QMenu(this);
    pmSavedSearches->setObjectName(QStringLiteral("pmSavedSearches"));
    // The handlers take no arguments, so the checked flag of triggered is dropped and the same
    // methods can serve other signals, as the double click does.
    const auto item = [this](const char* name, const QString& caption,
                             void (TfraSavedSearches::*handler)()) {
        QAction* action = pmSavedSearches->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    miSavedSearchOpen = item("miSavedSearchOpen", QStringLiteral("Open"),
                             &TfraSavedSearches::miSavedSearchOpenClick);
    pmSavedSearches->setDefaultAction(miSavedSearchOpen);
    miSavedSearchDelete = item("miSavedSearchDelete", QStringLiteral("Delete"),
                               &TfraSavedSearches::miSavedSearchDeleteClick);
    miSavedSearchRename = item("miSavedSearchRename", QStringLiteral("Rename..."),
                               &TfraSavedSearches::miSavedSearchRenameClick);
    miRefreshSearches = item("miRefreshSearches", QStringLiteral("Refresh"),
                             &TfraSavedSearches::miRefreshSearchesClick);

    qrySavedSearches = new TTvMSQuery(this);
    qrySavedSearches->setObjectName(QStringLiteral("qrySavedSearches"));
    qrySavedSearches->SetSQL(QStringLiteral(
        "SELECT UniqueKey, ProgramName, PerNo, SearchName, SearchState, SearchSummary FROM "
        "SavedSearches WHERE ProgramName = :ProgramName AND PerNo = :PerNo ORDER BY SearchName"));

    FMakeVisibleTimer = new QTimer(this);
    FMakeVisibleTimer->setObjectName(QStringLiteral("FMakeVisibleTimer"));
    FMakeVisibleTimer->setInterval(100);
    // The timer repeats by itself; FMakeVisibleTimerTimer stops it at its first tick, so one start
    // gives one scroll.
    FMakeVisibleTimer->setSingleShot(false);
    connect(FMakeVisibleTimer, &QTimer::timeout, this, &TfraSavedSearches::FMakeVisibleTimerTimer);

    auto* box = new QVBoxLayout(gbSavedSearches);
    box->addWidget(lvSavedSearches);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbSavedSearches);

    connect(lvSavedSearches, &QListWidget::itemDoubleClicked, this,
            &TfraSavedSearches::miSavedSearchOpenClick);
    connect(lvSavedSearches, &QListWidget::itemChanged, this,
            &TfraSavedSearches::lvSavedSearchesEdited);
    connect(lvSavedSearches, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                pmSavedSearches->popup(lvSavedSearches->viewport()->mapToGlobal(at));
            });
    // Remembers the caption of the item the user moves to. lvSavedSearchesEdited compares against
    // it and puts it back when a new name is refused.
    connect(
        lvSavedSearches, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem* current) { editedName_ = current ? current->text() : QString(); });

    SetUseWindowsFontsAndColors(false);
    // The name in upper case without path and last extension is the key to this program's records:
    // a file viewer.exe gives VIEWER.
    FProgramName = QFileInfo(os::ProgramFile()).completeBaseName().toUpper();

    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    if (TvConfigInfo.IsMobile()) return;
    if (!dtmAccess)
        throw Exception(QStringLiteral("The saved searches need the access data module"));
    // The connection must be set before the personnel number, because FillList gives up without
    // one and the list would stay empty.
    qrySavedSearches->SetConnection(&dtmAccess->dbEmpMast);
    // The access module may outlive the frame.
    dtmAccess->AddAfterLoginEvent([frame = QPointer<TfraSavedSearches>(this)](QObject*) {
        if (frame) frame->dtmAccessAfterLogin();
    });
    // If someone has logged in already, the callback just registered has missed that login, so the
    // list is loaded here.
    if (!dtmAccess->UserName().isEmpty()) dtmAccessAfterLogin();
}

// Turns the login name into the personnel number the records are filed under; SetPerNo then
// reloads the list for that person.
void TfraSavedSearches::dtmAccessAfterLogin() {
    SetPerNo(dtmAccess->GetLoginPERNO(dtmAccess->UserName()));
}

TfraSavedSearches::~TfraSavedSearches() = default;

// Closes the query on the old connection and loads nothing. Call SetProgramName, SetPerNo or
// LoadSearchList afterwards to fill the list; until then LocateKey finds no record.
void TfraSavedSearches::SetConnection(db::Database* value) {
    qrySavedSearches->Close();
    qrySavedSearches->SetConnection(value);
}

void TfraSavedSearches::SetProgramName(const QString& value) {
    FProgramName = value;
    LoadSearchList();
}

void TfraSavedSearches::SetPerNo(const QString& value) {
    FPerNo = value;
    LoadSearchList();
}

// False gives white text on black, true the application's own colours. Those are copied at the
// time of the call, so a later change of the application palette needs another call.
void TfraSavedSearches::SetUseWindowsFontsAndColors(bool value) {
    FUseWindowsFontsAndColors = value;
    QPalette palette = lvSavedSearches->palette();
    palette.setColor(QPalette::Base,
                     value ? QApplication::palette().color(QPalette::Base) : Qt::black);
    palette.setColor(QPalette::Text,
                     value ? QApplication::palette().color(QPalette::Text) : Qt::white);
    lvSavedSearches->setPalette(palette);
}

// The item's caption is set at once to match the current state; after that setVisible keeps it up
// to date. With a null value, setVisible has no caption to update.
void TfraSavedSearches::SetShowHideSavedSearchesMenuItem(QAction* value) {
    FShowHideSavedSearchesMenuItem = value;
    if (!value) return;
    connect(value, &QAction::triggered, this, [this] { setVisible(!isVisible()); });
    value->setText(isVisible() ? QStringLiteral("Hide Saved Sea&rches")
                               : QStringLiteral("Show Saved Sea&rches"));
}

// Qt's show() and hide() end up here too, so the splitter and the menu caption follow whichever
// way the frame is shown or hidden.
void TfraSavedSearches::setVisible(bool visible) {
    QFrame::setVisible(visible);
    gbSavedSearches->setVisible(visible);
    if (FSavedSearchesSplitter) FSavedSearchesSplitter->setVisible(visible);
    if (FShowHideSavedSearchesMenuItem)
        FShowHideSavedSearchesMenuItem->setText(visible ? QStringLiteral("Hide Saved Sea&rches")
                                                        : QStringLiteral("Show Saved Sea&rches"));
}

// The list owns the new item and sorts it in, so callers must use the returned pointer and not
// assume it is the last row. The pointer is good until the next FillList.
QListWidgetItem* TfraSavedSearches::AddItem(const QString& name, const TTvSavedSearch& search) {
    const QSignalBlocker blocker(lvSavedSearches);
    auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), name);
    item->setData(SearchRole, QVariant::fromValue(search));
    // List items are not editable by default, and editItem would open no editor without this flag.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    lvSavedSearches->addItem(item);
    return item;
}

// Replaces the whole list, which destroys the old items: item pointers taken before this call must
// not be used after it.
void TfraSavedSearches::FillList() {
    {
        const QSignalBlocker blocker(lvSavedSearches);
        lvSavedSearches->clear();
    }
    // Closed before the parameters change, so that Open runs the query again with the new values.
    // Without a connection the result is an empty list and a closed query.
    qrySavedSearches->Close();
    if (!qrySavedSearches->Connection()) return;
    qrySavedSearches->ParamByName(QStringLiteral("ProgramName")).SetValue(FProgramName);
    qrySavedSearches->ParamByName(QStringLiteral("PerNo")).SetValue(FPerNo);
    qrySavedSearches->Open();
    for (qrySavedSearches->First(); !qrySavedSearches->Eof(); qrySavedSearches->Next())
        AddItem(qrySavedSearches->FieldByName(QStringLiteral("SearchName")).AsString(),
                TTvSavedSearch(
                    qrySavedSearches->FieldByName(QStringLiteral("SearchState")).AsString(),
                    qrySavedSearches->FieldByName(QStringLiteral("SearchSummary")).AsString(),
                    qrySavedSearches->FieldByName(QStringLiteral("UniqueKey")).AsString()));
}

void TfraSavedSearches::LoadSearchList() {
    FillList();
}

// Keeps the selected position, not the selected search. If row 4 was selected and 3 items remain,
// the last one, row 2, is selected; with no selection before, none is made.
void TfraSavedSearches::RefreshSavedList() {
    const int selected = lvSavedSearches->currentRow();
    FillList();
    if (selected >= 0 && selected < lvSavedSearches->count())
        lvSavedSearches->setCurrentRow(selected);
    else if (selected >= 0 && lvSavedSearches->count() > 0)
        lvSavedSearches->setCurrentRow(lvSavedSearches->count() - 1);
    if (lvSavedSearches->currentItem())
        lvSavedSearches->scrollToItem(lvSavedSearches->currentItem());
}

// Ignores case, so "search 1" clashes with "Search 1". The item being renamed is passed as except,
// or it would clash with itself; a new name passes null.
bool TfraSavedSearches::NameTaken(const QString& name, const QListWidgetItem* except) const {
    for (int i = 0; i < lvSavedSearches->count(); ++i)
        if (lvSavedSearches->item(i) != except &&
            lvSavedSearches->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// On success the query stands on the record, ready for the Edit or Delete that follows.
bool TfraSavedSearches::LocateKey(const QString& key) {
    return qrySavedSearches->Active() && qrySavedSearches->Locate(QStringLiteral("UniqueKey"), key);
}

// Rereads the list first, so that the proposed name is checked against the names now stored. The
// new search is stored under that name, then its caption is opened for editing, and a different
// name is saved as a rename.
void TfraSavedSearches::SaveSearch(const QString& ASearchState, const QString& ASearchSummary) {
    RefreshSavedList();
    QString name;
    // The empty name forces the first pass, and the first free number wins: with "Search 1" and
    // "Search 3" in the list, the loop tries 1, finds it taken and stops at "Search 2".
    for (int n = 1; name.isEmpty() || NameTaken(name, nullptr); ++n)
        name = QStringLiteral("Search %1").arg(n);
    const TTvSavedSearch search(ASearchState, ASearchSummary);
    QListWidgetItem* item = AddItem(name, search);
    try {
        qrySavedSearches->Append();
        const auto set = [this](const char* field, const QString& value) {
            qrySavedSearches->FieldByName(QLatin1String(field)).SetAsString(value);
        };
        set("UniqueKey", search.UniqueKey());
        set("ProgramName", FProgramName);
        set("PerNo", FPerNo);
        set("SearchName", name);
        set("SearchState", ASearchState);
        set("SearchSummary", ASearchSummary);
        qrySavedSearches->Post();
    } catch (...) {
        // The list shows no search that is not stored.
        if (qrySavedSearches->State() == db::DataSetState::Insert) qrySavedSearches->Cancel();
        const QSignalBlocker blocker(lvSavedSearches);
        // Deleting an item also takes it out of its list. The exception then goes on to the
        // caller.
        delete item;
        throw;
    }
    setVisible(true);
    // Lets the pending show and layout events run, so that scrolling and the editor work on a list
    // that is laid out.
    QApplication::processEvents();
    lvSavedSearches->setCurrentItem(item);
    lvSavedSearches->scrollToItem(item);
    editedName_ = name;
    lvSavedSearches->editItem(item);
}

void TfraSavedSearches::miSavedSearchOpenClick() {
    QListWidgetItem* item = lvSavedSearches->currentItem();
    if (HasSearch(item) && FOnOpenSearch) FOnOpenSearch(SearchOf(item).StateStr());
}

void TfraSavedSearches::miSavedSearchDeleteClick() {
    // The search the user chose, whatever the re-read list puts at its position.
    QListWidgetItem* chosen = lvSavedSearches->currentItem();
    // The key is copied now because the refresh below destroys the chosen item.
    const QString key = HasSearch(chosen) ? SearchOf(chosen).UniqueKey() : QString();
    RefreshSavedList();
    // With nothing chosen, the command amounts to a refresh.
    if (key.isEmpty()) return;
    if (LocateKey(key)) qrySavedSearches->Delete();
    for (int i = 0; i < lvSavedSearches->count(); ++i)
        if (SearchOf(lvSavedSearches->item(i)).UniqueKey() == key) {
            const QSignalBlocker blocker(lvSavedSearches);
            // takeItem hands the item over to the caller, so it must be deleted here. The loop
            // ends at once, as the row numbers after it have shifted.
            delete lvSavedSearches->takeItem(i);
            break;
        }
}

// Only opens the editor; the new name comes back through itemChanged to lvSavedSearchesEdited,
// which checks and stores it.
void TfraSavedSearches::miSavedSearchRenameClick() {
    QListWidgetItem* item = lvSavedSearches->currentItem();
    if (!item) return;
    editedName_ = item->text();
    lvSavedSearches->editItem(item);
}

// Runs when an item has changed. An unchanged caption is ignored, a name in use is put back with a
// message, and any other name is written to the record with the item's key.
void TfraSavedSearches::lvSavedSearchesEdited(QListWidgetItem* item) {
    const QString name = item->text();
    if (name == editedName_) return;
    if (NameTaken(name, item)) {
        {
            // Without the blocker, putting the old caption back would call this handler again.
            const QSignalBlocker blocker(lvSavedSearches);
            item->setText(editedName_);
        }
        core::MessageDlg(QStringLiteral("A search with the name you specified already exists.\r\n"
                                        "Specify a different search name."),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return;
    }
    // The next edit of the same item compares with this name, since currentItemChanged does not
    // fire while the item stays current.
    editedName_ = name;
    if (!HasSearch(item)) return;
    if (LocateKey(SearchOf(item).UniqueKey())) {
        qrySavedSearches->Edit();
        qrySavedSearches->FieldByName(QStringLiteral("SearchName")).SetAsString(name);
        qrySavedSearches->Post();
    }
    // The new name may have moved the item within the sorted list; the scroll to it waits until
    // this handler has returned.
    FMakeVisibleTimer->start();
}

void TfraSavedSearches::FMakeVisibleTimerTimer() {
    FMakeVisibleTimer->stop();
    if (lvSavedSearches->currentItem())
        lvSavedSearches->scrollToItem(lvSavedSearches->currentItem());
}

bool TfraSavedSearches::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvSavedSearches->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QListWidgetItem* item = lvSavedSearches->itemAt(help->pos());
        // The pre element keeps the summary's line breaks and spacing, and escaping shows a text
        // such as "Age < 30" literally instead of as markup. Both values go into one arg call, so
        // a "%1" inside the summary is not replaced.
        if (HasSearch(item))
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("<pre style=\"font-family:'%1'\">%2</pre>")
                                   .arg(TfraRMSSearch::SummaryFont().family(),
                                        SearchOf(item).Summary().toHtmlEscaped()),
                               lvSavedSearches);
        // Also taken when no item lies under the pointer, so the list's own tool tip handling does
        // not run.
        return true;
    }
    if (watched == lvSavedSearches && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
            miSavedSearchOpenClick();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
