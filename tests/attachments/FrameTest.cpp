/*
 * Drives the attachments frame through clicks, menu actions, key releases and header clicks, then
 * compares what the frame shows with what the database and the desktop log hold. A test builds its
 * own site, inserts rows by plain SQL behind the frame's back, and sets the owner key again so
 * that the list is read with those rows. Dialogs are answered from expectations queued before the
 * action that raises them, so the order of queueing and clicking matters. The frame's state is
 * reduced to strings, such as the names of enabled controls or the current row's key, so that one
 * comparison covers a whole situation.
 */
#include "attachments/dmAttachments.h"
#include "attachments/faAttachments.h"
#include "attachments/fmAttachmentComments.h"
#include "foundation/TvGridSorter.h"
#include "foundation/utTransLog.h"
#include "platform/db/datasets/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Modal.h"
#include "tests/attachments/FrameSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>

// The attachments frame shown offscreen on a case's attachments: which
// buttons a user may press, the keys, the sorting, and what opening, saving,
// deleting, the comments and the refresh do to the rows.

namespace {

// A row of the case added as another workstation would, with its adder.
QString InsertRow(test::AttachmentSite& site, const QString& name, const QVariant& addedBy,
                  const QByteArray& bytes = "bytes", const QString& owner = {}) {
    // The key is made here, not by the database, so that the caller can locate the row in the
    // frame or query it afterwards.
    const QString key = CreateUniqueKey();
    // The statement goes straight to the site's database, so a list that is already open does not
    // contain the row until the frame reads again, through SetAttachedToFKey or the refresh
    // button. An empty owner means the site's usual case number, and the comments become "about "
    // plus the name, which the comments test relies on.
    site.Site().Execute(
        QStringLiteral("OFFENSE"),
        QStringLiteral("INSERT INTO CaseAttachments (UniqueKey, AttachedToFKey, FileName, "
                       "Attachment, AddedByFKey, DateAdded, Comments) VALUES (:K, :O, :N, :A, "
                       ":B, GETDATE(), :C)"),
        {{QStringLiteral("K"), key},
         {QStringLiteral("O"), owner.isEmpty() ? test::AttachmentSite::CaseNumber : owner},
         {QStringLiteral("N"), name},
         {QStringLiteral("A"), bytes},
         {QStringLiteral("B"), addedBy},
         {QStringLiteral("C"), QStringLiteral("about ") + name}});
    return key;
}

// The names of the enabled buttons and menu items, in the frame's order.
QString Enabled(const TfraAttachments& frame) {
    // The words come out as buttons first, then the grid's menu, then the add menu. Expected
    // strings have to be built in that same order, because they are compared as one text.
    QStringList enabled;
    for (const QToolButton* button : {frame.btnAdd, frame.btnOpen, frame.btnSaveAs,
                                      frame.btnDelete, frame.btnEditComments, frame.btnRefresh})
        if (button->isEnabled()) enabled << button->objectName();
    for (const QMenu* menu : {frame.pmGrid, frame.pmAdd})
        for (const QAction* item : menu->actions())
            if (item->isEnabled()) enabled << item->objectName();
    return enabled.join(u' ');
}

// These six names follow the order of the items in pmAdd. Expectations append them last, since
// Enabled walks that menu last.
const QString AddSources =
    QStringLiteral("miAddFromFile miAddFromScanner miAddFromClipboard miAddURL miAddAudio "
                   "miAddFromCamera");

// The key comes from the data module's current row, not from the grid's selection, so it shows
// whether the dataset's cursor survived an edit or a refresh.
QString CurrentKey(TfraAttachments& frame) {
    return frame.dtmAttachments().CurrentAttachment().UniqueKey;
}

}  // namespace

// Walks 2 editing states, 3 list states, 3 delete levels and 3 adders, 54 combinations in total,
// on a single frame. Because the frame is reused, a button that keeps its state from the previous
// combination also fails here.
TEST(AttachmentsFrame, TheButtonsFollowEditingTheListTheDeleteLevelAndTheAdder) {
    test::FrameSite site;
    TfraAttachments& frame = *site.frame;
    // The rows differ in who added them: the current user, another user, and nobody, the last with
    // a null adder. Their names begin with a, b and c, which keeps them apart in a list sorted by
    // name.
    const QString mine = InsertRow(site, QStringLiteral("a-mine.txt"), test::AttachmentSite::UserKey);
    const QString others = InsertRow(site, QStringLiteral("b-other.txt"), QStringLiteral("00200"));
    const QString laptops = InsertRow(site, QStringLiteral("c-laptop.txt"), QVariant());
    enum class List { Closed, Empty, Rows };
    enum class Adder { Equal, Other, BothEmpty };
    // The third entry pairs an empty user key with the row that has no adder. The rule below
    // counts these as equal, so a user without a key may delete that row at the limited level.
    const struct {
        Adder adder;
        QString user;
        QString row;
    } adders[] = {{Adder::Equal, test::AttachmentSite::UserKey, mine},
                  {Adder::Other, test::AttachmentSite::UserKey, others},
                  {Adder::BothEmpty, QString(), laptops}};
    for (const bool editing : {true, false})
        for (const List list : {List::Closed, List::Empty, List::Rows})
            for (const TTvAccessLevel level :
                 {TTvAccessLevel::salFull, TTvAccessLevel::salLimited, TTvAccessLevel::salNone})
                for (const auto& adder : adders) {
                    // The settings are applied before the row is located, because the delete
                    // button depends on the adder of the current row, and setting the owner key is
                    // what opens or closes the list.
                    frame.SetEditingEnabled(editing);
                    frame.SetAccessDelete(level);
                    frame.SetUserFKey(adder.user);
                    // An empty key closes the list, while SO2600009999 opens one for an owner that
                    // has no rows here. The two differ in the buttons: adding and refreshing need
                    // an open list, not a filled one.
                    frame.SetAttachedToFKey(list == List::Closed  ? QString()
                                            : list == List::Empty ? QStringLiteral("SO2600009999")
                                                                  : test::AttachmentSite::CaseNumber);
                    if (list == List::Rows) {
                        ASSERT_TRUE(frame.dtmAttachments().LocateAttachment(adder.row));
                    }

                    const bool open = list != List::Closed;
                    const bool rows = list == List::Rows;
                    const bool edits = editing && open;
                    const bool ownRow = adder.adder != Adder::Other;
                    // Full level ignores the adder, limited level needs the user's own row, and no
                    // level gives nothing. For example, with editing on, rows listed and the
                    // limited level, the row added by 00200 leaves btnDelete and miDelete out,
                    // while the user's own row puts both in.
                    const bool deletes = edits && rows &&
                                         (level == TTvAccessLevel::salFull ||
                                          (level == TTvAccessLevel::salLimited && ownRow));
                    // The pieces are added in the order Enabled produces them, which is why the
                    // open, save, delete and comments conditions appear twice: once for the
                    // buttons and once for the grid's menu.
                    QStringList expected;
                    if (edits) expected << QStringLiteral("btnAdd");
                    if (rows) expected << QStringLiteral("btnOpen btnSaveAs");
                    if (deletes) expected << QStringLiteral("btnDelete");
                    if (edits && rows) expected << QStringLiteral("btnEditComments");
                    if (open) expected << QStringLiteral("btnRefresh");
                    if (rows) expected << QStringLiteral("miOpen miSaveAs");
                    if (deletes) expected << QStringLiteral("miDelete");
                    if (edits && rows) expected << QStringLiteral("miEditComments");
                    if (edits) expected << AddSources;
                    EXPECT_EQ(Enabled(frame), expected.join(u' '))
                        << "editing " << editing << ", list " << int(list) << ", level "
                        << int(level) << ", adder " << int(adder.adder);
                    // The getter reports whether editing is in effect, not the flag last set: with
                    // a closed list it returns false even after SetEditingEnabled(true).
                    EXPECT_EQ(frame.EditingEnabled(), edits);
                }
}

// Here the key is emptied before editing is switched on, the reverse of the order in the test
// above, so switching editing on must look at the owner key itself.
TEST(AttachmentsFrame, EditingWithoutAnOwnerKeyDisablesAddingAndRefreshing) {
    test::FrameSite site;
    TfraAttachments& frame = *site.frame;
    frame.SetAttachedToFKey(QString());
    frame.SetEditingEnabled(true);
    EXPECT_FALSE(frame.EditingEnabled());
    EXPECT_FALSE(frame.btnAdd->isEnabled());
    EXPECT_FALSE(frame.btnRefresh->isEnabled());
    // An empty string means that not one of the listed buttons or menu items is enabled, the add
    // sources included.
    EXPECT_EQ(Enabled(frame), QString());
}

TEST(AttachmentsFrame, InsAndCtrlVAddWhileAddingIsEnabledAndNothingElseDoes) {
    test::FrameSite site;
    test::TestFrame& frame = *site.frame;
    const QString pastePrompt = QStringLiteral("Enter a filename for the clipboard image attachment.");
    // Ctrl+V needs an image on the clipboard to get as far as asking for a file name. The prompt
    // is the visible sign that pasting began.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    test::FileDialogs files;  // every file dialog is cancelled
    // Each case names the widget that receives the key, so the buttons show that the frame reacts
    // even when the focus is not on the grid. Ins counts with no modifier, Shift or Ctrl, whereas
    // V counts with Ctrl alone: adding Shift to it stops the paste.
    const struct {
        const char* name;
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool editing;
        int fileDialogs;
        bool pastes;
    } cases[] = {
        {"Shift+Ins on the grid", frame.grdAttachments, Qt::Key_Insert, Qt::ShiftModifier, true, 1,
         false},
        {"Ins on a button", frame.btnRefresh, Qt::Key_Insert, Qt::NoModifier, true, 1, false},
        {"Ctrl+Ins on the grid", frame.grdAttachments, Qt::Key_Insert, Qt::ControlModifier, true,
         1, false},
        {"Ctrl+V on the grid", frame.grdAttachments, Qt::Key_V, Qt::ControlModifier, true, 0,
         true},
        {"Ctrl+V on a button", frame.btnAdd, Qt::Key_V, Qt::ControlModifier, true, 0, true},
        {"Ctrl+Shift+V", frame.grdAttachments, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier,
         true, 0, false},
        {"V alone", frame.grdAttachments, Qt::Key_V, Qt::NoModifier, true, 0, false},
        {"Shift+Ins without editing", frame.grdAttachments, Qt::Key_Insert, Qt::ShiftModifier,
         false, 0, false},
        {"Ctrl+V without editing", frame.grdAttachments, Qt::Key_V, Qt::ControlModifier, false, 0,
         false},
    };
    // The counter is set back for each case, but the titles are kept over the whole loop, so the
    // first title read at the end belongs to the first case.
    for (const auto& c : cases) {
        frame.SetEditingEnabled(c.editing);
        files.shown = 0;
        // The prompt is answered with Cancel, so a paste is recognised without adding a row. It is
        // expected only in the pasting cases, so a prompt in another case has no answer waiting
        // for it.
        if (c.pastes)
            site.dialogs.ExpectInput(pastePrompt, int(core::ModalResult::Cancel), QString());
        // Only the release is sent, without a press before it, so the frame has to act on key
        // release for these cases to pass.
        QTest::keyRelease(c.target, c.key, c.modifiers);
        EXPECT_EQ(files.shown, c.fileDialogs) << c.name;
        // Zero means no expected prompt is left over, so a Ctrl+V that asked nothing fails here
        // instead of leaving its expectation to the next case.
        EXPECT_EQ(site.dialogs.Withdraw(), 0u) << c.name;
    }
    EXPECT_EQ(files.titles.value(0), QStringLiteral("File to attach"));
}

TEST(AttachmentsFrame, TheIconTitleSortsByNameAndTheCommentsTitleByItsFirstCharacters) {
    test::FrameSite site;
    TfraAttachments& frame = *site.frame;
    for (const char* name : {"b.png", "c.txt", "a.url"})
        InsertRow(site, QLatin1String(name), QVariant());
    // The comments are chosen so that their order differs from the order of the names: Alpha
    // belongs to c.txt, Mike to a.url and Zulu to b.png. A sort on the wrong column therefore
    // cannot give the expected list.
    site.Site().Execute(QStringLiteral("OFFENSE"),
                        QStringLiteral("UPDATE CaseAttachments SET Comments = CASE FileName WHEN "
                                       "'b.png' THEN 'Zulu' WHEN 'c.txt' THEN 'Alpha' ELSE 'Mike' "
                                       "END"));
    frame.SetAttachedToFKey(test::AttachmentSite::CaseNumber);
    // Walks the dataset from the first row to the end, so it sees the order of the data rather
    // than what the grid paints. The current row is not put back afterwards.
    const auto order = [&] {
        QStringList names;
        TTvMSQuery& list = frame.dtmAttachments().qryAttachmentList;
        for (list.First(); !list.Eof(); list.Next())
            names << list.FieldByName(QStringLiteral("FileName")).AsString();
        return names;
    };
    // Before a title is clicked, the list is already in ascending order of file name.
    EXPECT_EQ(order(), (QStringList{"a.url", "b.png", "c.txt"}));
    QHeaderView* titles = frame.grdAttachments->horizontalHeader();
    // The click lands 4 pixels inside the column's left edge, with the position asked from the
    // header, so it does not depend on column widths.
    const auto clickTitle = [&](int column) {
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(column) + 4, 4));
    };
    clickTitle(4);  // Comments: no box says it cannot be sorted
    EXPECT_EQ(order(), (QStringList{"c.txt", "a.url", "b.png"}));
    clickTitle(0);  // the icon
    // Coming from another column, the first click sorts ascending. The second click on the same
    // title reverses the order, giving c, b, a.
    EXPECT_EQ(order(), (QStringList{"a.url", "b.png", "c.txt"}));
    clickTitle(0);
    EXPECT_EQ(order(), (QStringList{"c.txt", "b.png", "a.url"}));
}

// Each button shows its own glyph's picture in the style, in every frame:
// the frames after the first share the pictures the first one made.
TEST(AttachmentsFrame, EachButtonShowsItsGlyphInEveryFrame) {
    // Icons cannot be compared directly, so both sides are drawn at 32 by 32 and their pixels
    // compared.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    // The site is local to the loop body, so the first frame is gone before the second is made.
    // Pictures shared between frames therefore have to outlive the frame that created them.
    for (int made = 1; made <= 2; ++made) {
        test::FrameSite site;
        const TfraAttachments& frame = *site.frame;
        const std::pair<const QToolButton*, QStyle::StandardPixmap> buttons[] = {
            {frame.btnAdd, QStyle::SP_FileIcon},
            {frame.btnOpen, QStyle::SP_DialogOpenButton},
            {frame.btnSaveAs, QStyle::SP_DialogSaveButton},
            {frame.btnDelete, QStyle::SP_TrashIcon},
            {frame.btnEditComments, QStyle::SP_FileDialogDetailedView},
            {frame.btnRefresh, QStyle::SP_BrowserReload}};
        for (const auto& [button, glyph] : buttons)
            EXPECT_EQ(picture(button->icon()), picture(frame.style()->standardIcon(glyph)))
                << button->objectName().toStdString() << " of frame " << made;
    }
}

TEST(AttachmentsFrame, AddressesThatTheStoreWillNotOpenReachShowErrorAndStartNothing) {
    test::FrameSite site;
    test::TestFrame& frame = *site.frame;
    // Both addresses can be stored as attachments; the refusal comes when they are opened. That is
    // why the first half of the loop checks a successful add and the second half an error.
    for (const QString& address :
         {QStringLiteral("file:///etc/passwd"), QStringLiteral("gopher://example.org/x")}) {
        site.dialogs.ExpectInput(QStringLiteral("Enter URL"), int(core::ModalResult::OK),
                                 address);
        test::Trigger(frame.miAddURL);
        const TTvAttachmentInfo& row = frame.dtmAttachments().CurrentAttachment();
        EXPECT_TRUE(row.FileName.endsWith(QStringLiteral(".url"))) << row.FileName.toStdString();
        EXPECT_EQ(row.Comments, address);
        // The row holds the content of a shortcut file built from the address, while the comments
        // hold the address as typed.
        EXPECT_EQ(site.Stored(row.UniqueKey), TdtmAttachments::URLFileContents(address));

        // This expects the message box; the errors list on the test frame is a second, separate
        // record of the same failure, checked below by the start of its text.
        site.dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("Error opening URL \"") +
                                                         address + u'"');
        // Emptied so that the count of one below belongs to this click and not to the previous
        // address.
        frame.errors.clear();
        test::Click(frame.btnOpen);
        ASSERT_EQ(frame.errors.size(), 1);
        EXPECT_TRUE(frame.errors[0].startsWith(QStringLiteral("Error opening URL")))
            << address.toStdString();
        // The failure must also take the progress panel down, otherwise the frame would look busy
        // after the error box is closed.
        EXPECT_FALSE(frame.pnlProgress->isVisible());
    }
    EXPECT_FALSE(QFile::exists(site.Desktop().Log())) << "nothing was started";
    EXPECT_EQ(site.dialogs.Tasks().at(0).title, QStringLiteral("URL"));
}

TEST(AttachmentsFrame, OpenHandsAReadOnlyCopyToTheDesktopWhichGoesWithTheFrame) {
    test::FrameSite site;
    // The content is large enough that reading it moves the progress bar, which is counted below.
    // The seed makes the bytes repeatable for the comparison.
    const QByteArray bytes = test::RandomBytes(600000, 9);
    InsertRow(site, QStringLiteral("scene.tif"), QVariant(), bytes);
    // The row was inserted after the frame had been set up, so the owner key is set again to read
    // the list. The single row then becomes the one that btnOpen works on.
    site.frame->SetAttachedToFKey(test::AttachmentSite::CaseNumber);
    int moves = 0;
    QObject::connect(site.frame->pbProgress, &QProgressBar::valueChanged, [&](int) { ++moves; });
    test::Click(site.frame->btnOpen);
    // Asks for the log once one opening has been recorded, since the desktop is told from outside
    // this test's own control flow.
    const QStringList opened = site.Desktop().Opened(1);
    ASSERT_EQ(opened.size(), 1);
    QFile copy(opened[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    EXPECT_FALSE(QFileInfo(opened[0]).permissions() & QFileDevice::WriteOwner);
    EXPECT_GT(moves, 0);
    EXPECT_FALSE(site.frame->pnlProgress->isVisible());
    // Destroying the frame is what removes the copy. The path was kept in a string, so it can
    // still be checked after the frame has gone.
    site.frame.reset();
    EXPECT_FALSE(QFile::exists(opened[0]));
}

TEST(AttachmentsFrame, AHostMayHideAddSourcesJustBeforeTheMenuOpens) {
    test::FrameSite site;
    TfraAttachments& frame = *site.frame;
    QStringList told;
    // The slot runs before the menu is shown, which the word "closed" in the record proves. A host
    // can therefore still hide items without the user seeing them disappear.
    QObject::connect(&frame, &TfraAttachments::OnBeforeAddPopup, [&](QMenu* menu) {
        told << menu->objectName() + (menu->isVisible() ? QStringLiteral(" open")
                                                        : QStringLiteral(" closed"));
        frame.miAddFromCamera->setVisible(false);
    });
    test::Click(frame.btnAdd);
    EXPECT_EQ(told, QStringList{QStringLiteral("pmAdd closed")});
    // The menu is still open when the click returns, so it is shown without blocking the caller.
    // The test has to close it itself at the end.
    EXPECT_TRUE(frame.pmAdd->isVisible());
    EXPECT_FALSE(frame.miAddFromCamera->isVisible());
    frame.pmAdd->close();
}

TEST(AttachmentsFrame, SaveAsProposesTheCleanedStoredNameAndWritesTheBytes) {
    test::FrameSite site;
    TfraAttachments& frame = *site.frame;
    const QByteArray bytes = test::RandomBytes(700000, 5);
    // The stored name tries to climb two folders. Dropping its slashes leaves two dots, two dots
    // and .bashrc, which join to five dots followed by bashrc, the name proposed below.
    const QString key = InsertRow(site, QStringLiteral("../../.bashrc"), QVariant(), bytes);
    frame.SetAttachedToFKey(test::AttachmentSite::CaseNumber);
    ASSERT_TRUE(frame.dtmAttachments().LocateAttachment(key));
    // Writing a file into it makes the out folder exist, so that the save has somewhere to put the
    // copy.
    site.WriteFile(QStringLiteral("out/.keep"), QByteArray());
    test::FileDialogs files;
    files.answer = {site.Native(QStringLiteral("out/copy.bin"))};
    test::Click(frame.btnSaveAs);
    EXPECT_EQ(files.titles, QStringList{QStringLiteral("Save file as")});
    EXPECT_EQ(QFileInfo(files.offered).fileName(), QStringLiteral(".....bashrc"));
    QFile copy(site.Native(QStringLiteral("out/copy.bin")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    EXPECT_FALSE(frame.pnlProgress->isVisible());
    // A null override cursor shows that a busy cursor set during the save has been taken back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(AttachmentsFrame, DeleteAsksAndTellsTheHostBeforeTheRowGoes) {
    test::FrameSite site;
    TfraAttachments& frame = *site.frame;
    const QString key = InsertRow(site, QStringLiteral("only.txt"), QVariant());
    frame.SetAttachedToFKey(test::AttachmentSite::CaseNumber);
    QStringList told;
    // The callback notes the number of stored rows at the moment it is called. The "1" expected
    // later is the proof that the host hears of the deletion while the row still exists.
    frame.SetOnAttachmentBeforeDelete([&](QObject* sender) {
        told << sender->objectName() + u' ' + QString::number(site.Dump().size());
    });
    // Answering No comes first, so the same row serves both halves. The empty record shows that
    // the host is told after the confirmation, not before it.
    site.dialogs.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Delete attachment?"),
                        core::ModalResult::No);
    test::Click(frame.btnDelete);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(site.Dump().size(), 1);

    site.dialogs.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Delete attachment?"),
                        core::ModalResult::Yes);
    test::Click(frame.btnDelete);
    EXPECT_EQ(told, QStringList{QStringLiteral("qryAttachmentList 1")});
    EXPECT_TRUE(site.Dump().isEmpty());
    EXPECT_EQ(frame.RecordCount(), 0);
    // With its last row gone the frame falls back to the state of an open, empty list: adding and
    // refreshing remain, and what needs a row is disabled.
    EXPECT_EQ(Enabled(frame), QStringLiteral("btnAdd btnRefresh ") + AddSources);
    EXPECT_TRUE(site.Site()
                    .Value(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT COUNT(*) FROM CaseAttachments WHERE "
                                          "UniqueKey = :K"),
                           {{QStringLiteral("K"), key}})
                    .toInt() == 0);
}

TEST(AttachmentsFrame, CommentsAreWrittenOnOKAndKeptOnCancelAndTheRowStays) {
    test::FrameSite site;
    TfraAttachments& frame = *site.frame;
    // The edited row sits between two others, so a list that jumps to its first or last row after
    // saving is noticed.
    InsertRow(site, QStringLiteral("a.txt"), QVariant());
    const QString key = InsertRow(site, QStringLiteral("b.txt"), QVariant());
    InsertRow(site, QStringLiteral("c.txt"), QVariant());
    frame.SetAttachedToFKey(test::AttachmentSite::CaseNumber);
    ASSERT_TRUE(frame.dtmAttachments().LocateAttachment(key));
    // Reads the stored value from the database, so a change held only in the dataset does not
    // count as written.
    const auto comments = [&] {
        return site.Site()
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT Comments FROM CaseAttachments WHERE UniqueKey = :K"),
                   {{QStringLiteral("K"), key}})
            .toString();
    };
    // Cancel goes first because it must leave "about b.txt" in place, which the dialog then has to
    // show again on the second pass.
    for (const bool ok : {false, true}) {
        QString caption;
        // The handler acts in place of the user while the dialog would be modal, and its return
        // value becomes the dialog's result. The text is changed on both passes, so Cancel has
        // something to discard.
        ui::SetModalHandler(QStringLiteral("TfrmAttachmentComments"), [&](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto& form = static_cast<TfrmAttachmentComments&>(dialog);
            EXPECT_EQ(form.memComments->toPlainText(), QStringLiteral("about b.txt"));
            form.memComments->setPlainText(QStringLiteral("Found\r\nin the trunk"));
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        test::Click(frame.btnEditComments);
        // The handler refers to local variables of this loop body, so it must be removed before
        // they go out of scope.
        ui::ClearModalHandler(QStringLiteral("TfrmAttachmentComments"));
        EXPECT_EQ(caption, QStringLiteral("Comments"));
        EXPECT_EQ(comments(), ok ? QStringLiteral("Found\r\nin the trunk")
                                 : QStringLiteral("about b.txt"));
        EXPECT_EQ(CurrentKey(frame), key);
        // The dataset must be back in browse state on both paths; an edit left open after Cancel
        // could be posted later by a move to another row.
        EXPECT_EQ(frame.dtmAttachments().qryAttachmentList.State(), db::DataSetState::Browse);
    }
    // The grid shows the comments on one line.
    const QModelIndex cell = frame.grdAttachments->model()->index(1, 4);
    const auto* delegate =
        static_cast<QStyledItemDelegate*>(frame.grdAttachments->itemDelegateForColumn(4));
    // The line break, two characters in the stored text, is shown as a single space. The delegate
    // alone does this, so the stored comments keep their lines.
    EXPECT_EQ(delegate->displayText(cell.data(), QLocale()), QStringLiteral("Found in the trunk"));
}

TEST(AttachmentsFrame, RefreshShowsOtherUsersRowsAndKeepsTheCurrentOne) {
    test::FrameSite site;
    TfraAttachments& frame = *site.frame;
    InsertRow(site, QStringLiteral("m.txt"), QVariant());
    const QString key = InsertRow(site, QStringLiteral("n.txt"), QVariant());
    frame.SetAttachedToFKey(test::AttachmentSite::CaseNumber);
    ASSERT_TRUE(frame.dtmAttachments().LocateAttachment(key));
    // This row arrives after the list was read and sorts before the others. The current row n.txt
    // thus moves from position 2 to 3 on refresh, and restoring the old position instead of the
    // key would land on m.txt.
    InsertRow(site, QStringLiteral("a.txt"), QVariant());
    test::Click(frame.btnRefresh);
    EXPECT_EQ(frame.RecordCount(), 3);
    EXPECT_EQ(CurrentKey(frame), key);
    EXPECT_EQ(frame.dtmAttachments().qryAttachmentList.RecNo(), 3);
}

TEST(AttachmentsFrame, HiddenFramesAndEmptyListsIgnoreTheirActions) {
    test::FrameSite site;
    test::TestFrame& frame = *site.frame;
    test::FileDialogs files;
    // An empty list: open, save, delete and the comments do nothing.
    for (QAction* item : {frame.miOpen, frame.miSaveAs, frame.miDelete, frame.miEditComments})
        item->trigger();
    EXPECT_EQ(files.shown, 0);
    InsertRow(site, QStringLiteral("a.txt"), QVariant());
    frame.SetAttachedToFKey(test::AttachmentSite::CaseNumber);
    // The list now has a row, so being hidden is the reason left for these actions to do nothing.
    frame.hide();
    for (QAction* item : {frame.miOpen, frame.miSaveAs, frame.miDelete, frame.miEditComments,
                          frame.miAddFromFile, frame.miAddURL, frame.miAddFromClipboard})
        item->trigger();
    EXPECT_EQ(files.shown, 0);
    // Neither a message box nor a prompt was raised, so the hidden frame did not even ask whether
    // to delete.
    EXPECT_TRUE(site.dialogs.Shown().empty());
    EXPECT_TRUE(site.dialogs.Tasks().empty());
}

// The subject-resistance report's attachments, on the RMS connection with
// its three owner columns.
TEST(AttachmentsFrame, AHostWithThreeOwnerColumnsGetsThemOnEveryAddedRowAndButtonsFollowAtOnce) {
    test::FrameSite site;
    // The connection, the database and the frame are declared in this order so that they are
    // destroyed in reverse, the frame before the database it uses.
    const auto rms = site.Site().Connect(QStringLiteral("RMS"));
    db::Database database(*rms);
    test::TestFrame frame;
    frame.SetConnection(&database);
    frame.SetTableName(QStringLiteral("SRR_Attachments"));
    // Column names and key values are separated by semicolons and matched by position: the second
    // value, OFF0001, goes to OffenseReportUniqueFKey.
    frame.SetAttachedToFKeyFields(
        QStringLiteral("AttachedToFKey;OffenseReportUniqueFKey;OffenseReportPersonUniqueFKey"));
    frame.SetUserFKey(QStringLiteral("00200"));
    frame.SetAccessDelete(TTvAccessLevel::salLimited);
    frame.SetAttachedToFKey(QStringLiteral("SRR0001;OFF0001;PER0001"));
    frame.resize(700, 400);
    // The frame has to be visible, because a hidden one ignores its actions.
    frame.show();

    test::FileDialogs files;
    site.WriteFile(QStringLiteral("in/report.pdf"), "%PDF-1.4");
    files.answer = {site.Native(QStringLiteral("in/report.pdf"))};
    test::Trigger(frame.miAddFromFile);
    site.dialogs.ExpectInput(QStringLiteral("Enter URL"), int(core::ModalResult::OK),
                             QStringLiteral("https://example.org/a.html"));
    test::Trigger(frame.miAddURL);
    EXPECT_EQ(site.Site().Rows(QStringLiteral("RMS"),
                               QStringLiteral("SELECT FileName, AttachedToFKey, "
                                              "OffenseReportUniqueFKey, "
                                              "OffenseReportPersonUniqueFKey, AddedByFKey FROM "
                                              "SRR_Attachments ORDER BY FileName")),
              (QStringList{"example.orga.url|SRR0001|OFF0001|PER0001|00200",
                           "report.pdf|SRR0001|OFF0001|PER0001|00200"}));
    EXPECT_EQ(frame.RecordCount(), 2);

    // The host's settings reach the buttons at once.
    EXPECT_TRUE(frame.btnDelete->isEnabled());
    // The current row was added by 00200, so at the limited level another user loses the delete
    // button. Full level then gives it back whoever added the row.
    frame.SetUserFKey(QStringLiteral("00300"));
    EXPECT_FALSE(frame.btnDelete->isEnabled());
    frame.SetAccessDelete(TTvAccessLevel::salFull);
    EXPECT_TRUE(frame.btnDelete->isEnabled());
    frame.SetAccessDelete(TTvAccessLevel::salNone);
    EXPECT_FALSE(frame.btnDelete->isEnabled());
    frame.SetEditingEnabled(false);
    EXPECT_FALSE(frame.btnAdd->isEnabled());
    frame.SetEditingEnabled(true);
    EXPECT_TRUE(frame.btnAdd->isEnabled());
    // Only the first of the three key parts changes, and that is enough to leave the list empty.
    frame.SetAttachedToFKey(QStringLiteral("SRR0002;OFF0001;PER0001"));
    EXPECT_EQ(frame.RecordCount(), 0);
    EXPECT_FALSE(frame.btnOpen->isEnabled());
    frame.SetAttachedToFKey(QString());
    EXPECT_FALSE(frame.btnAdd->isEnabled());
    EXPECT_FALSE(frame.btnRefresh->isEnabled());
}
