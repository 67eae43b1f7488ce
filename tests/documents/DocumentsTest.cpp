/*
 * Saves documents to a folder, a zip file and a mail, and checks what comes out by reading back
 * file names, bytes, archive entries and logged arguments. The fixture supplies a working folder,
 * a database holding case attachments and the stores that read them. Tree is the nested sample
 * shared by the tests of selection, the form, folders and zips. Lists write the children that are
 * selected, so those tests set the selection before they save. Paths handed to a document go
 * through os::DrivePath or Win, while the checks open the native path of the same place.
 */
#include "attachments/dmAttachments.h"
#include "documents/TvDocuments.h"
#include "documents/fmSelectDocuments.h"
#include "platform/core/WinPath.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "tests/documents/DocumentFiles.h"
#include "platform/ui/PagedReport.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestSite.h"
#include "tests/support/ZipReader.h"

#include <gtest/gtest.h>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QTreeWidget>

// Documents: their file names, the three states of a selection and the
// form that picks them, and writing to a folder, a zip file and a mail.

namespace {

using test::BytesDoc;
using test::FilesIn;

// The members build on one another in the order they are declared: site_ opens connection_, and
// database_ refers to that connection. Destruction runs the other way, so folder_ goes last and
// its destructor deletes the temporary folders once the database is closed. Reordering the members
// would break both.
class DocumentsTest : public ::testing::Test {
protected:
    // A case attachment row; its key.
    QString AddAttachment(const QString& name, const QByteArray& bytes) {
        // The count is raised before use, so the first row is ATT1 and the second ATT2. Each test
        // gets a new fixture, so numbering starts again at ATT1.
        const QString key = QStringLiteral("ATT%1").arg(++rows_);
        // The row hangs on CASE1, the same parent key that Store() sets, which is how a store
        // finds it. Two rows may share a file name because their keys differ.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO CaseAttachments (UniqueKey, AttachedToFKey, "
                                     "FileName, DateAdded, Attachment) VALUES (:Key, 'CASE1', "
                                     ":Name, '2015-06-01', :Bytes)"),
                      {{QStringLiteral("Key"), key},
                       {QStringLiteral("Name"), name},
                       {QStringLiteral("Bytes"), bytes}});
        return key;
    }
    // The caller owns the store, but the store keeps a pointer to the fixture's database_, so it
    // has to be gone before the fixture is.
    std::unique_ptr<TdtmAttachments> Store() {
        auto store = std::make_unique<TdtmAttachments>();
        store->SetConnection(&database_);
        store->SetTableName(QStringLiteral("Offense..CaseAttachments"));
        store->SetAttachedToFKey(QStringLiteral("CASE1"));
        return store;
    }

    test::DocumentFolder folder_;
    test::TestSite site_;
    std::unique_ptr<db::Connection> connection_ = site_.Connect(QStringLiteral("OFFENSE"));
    db::Database database_{*connection_};
    int rows_ = 0;
};

// The fixed seed yields the same bytes on each run, so a failure can be repeated. bounded(256)
// gives 0 to 255, the full range of a byte, and such data hardly shrinks when deflated.
QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A nested tree: two documents at the top, a group of two, a folder within a
// folder, and an empty folder.
struct Tree {
    // The order of adding fixes the child positions: the report is 0, Group 1, Outer 2 and the
    // empty folder 3. The form test addresses its nodes by these positions.
    Tree() {
        root.AddNew<BytesDoc>(QStringLiteral("Offense Report 1"), "report");
        group = &root.AddNew<TTvDocList>();
        group->SetDescription(QStringLiteral("Group"));
        group->SetFolderName(QStringLiteral("Group"));
        b = &group->AddNew<BytesDoc>(QStringLiteral("B"), "b");
        c = &group->AddNew<BytesDoc>(QStringLiteral("C"), "c");
        auto& outer = root.AddNew<TTvDocList>();
        outer.SetFolderName(QStringLiteral("Outer"));
        auto& inner = outer.AddNew<TTvDocList>();
        inner.SetFolderName(QStringLiteral("Inner"));
        inner.AddNew<BytesDoc>(QStringLiteral("D"), "d");
        empty = &root.AddNew<TTvDocList>();
        empty->SetDescription(QStringLiteral("Empty"));
        // Selecting comes last because a folder hands the state down to the children it has at
        // that moment. A document added later needs its own SetSelected, as in the zip test.
        root.SetSelected(TTvDocSelected::sdsSelected);
    }
    // The root holds the documents made by AddNew, and the pointers below merely refer to them.
    // They are usable only while the root lives and still holds the child.
    TTvDocList root;
    TTvDocList* group;
    TTvDocList* empty;
    TTvDocument* b;
    TTvDocument* c;
};

}  // namespace

// Covers how a file name is derived from a description. Slashes and control characters are
// dropped, so "../../x" becomes "....x" and then "....x.pdf", which stays inside the folder. An
// extension already present is recognised whatever its case, so "Scan.PDF" does not turn into
// "Scan.PDF.pdf". A trailing dot is kept, which gives "Q..pdf".
TEST_F(DocumentsTest, EachDocumentIsWrittenUnderItsCleanedNameInsideTheFolder) {
    const QString notes = AddAttachment(QStringLiteral("Notes.TXT"), "notes");
    const auto store = Store();
    // The script writes to the path in its first argument. The quotes around $1 matter because the
    // expected file name, "Call 12.csv", has a space in it.
    const QString script = folder_.Script(QStringLiteral("writer"), "printf call > \"$1\"\n");
    // The table holds functions instead of documents, so each document is built just before it is
    // saved. Two of them capture locals by reference, which is why store and script are declared
    // above the table.
    const struct {
        std::function<std::unique_ptr<TTvDocument>()> make;
        QString written;
    } cases[] = {
        {[] { return std::make_unique<BytesDoc>(QStringLiteral("Offense Report 2015OFF001")); },
         QStringLiteral("Offense Report 2015OFF001.pdf")},
        {[] { return std::make_unique<BytesDoc>(QStringLiteral("DV Supplement DOE, JOHN Q.")); },
         QStringLiteral("DV Supplement DOE, JOHN Q..pdf")},
        {[] { return std::make_unique<BytesDoc>(QStringLiteral("Scan.PDF")); },
         QStringLiteral("Scan.PDF")},
        {[&] {
             // The document takes its name from the row's FileName and keeps the upper-case
             // extension. It is given a bare pointer to the store, which therefore has to outlive
             // it.
             return std::make_unique<TTvAttachmentDoc>(store->AttachmentList().First(), store.get());
         },
         QStringLiteral("Notes.TXT")},
        {[] { return std::make_unique<BytesDoc>(QStringLiteral("../../x")); },
         QStringLiteral("....x.pdf")},
        {[] { return std::make_unique<BytesDoc>(QStringLiteral("a/b")); }, QStringLiteral("ab.pdf")},
        {[] { return std::make_unique<BytesDoc>(QStringLiteral("a\x01z\tb")); },
         QStringLiteral("azb.pdf")},
        {[] {
             // A name set with SetFileName wins over the description and gets no extension, so the
             // result is "given.name" and not "given.name.pdf".
             auto named = std::make_unique<BytesDoc>(QStringLiteral("Ignored"));
             named->SetFileName(QStringLiteral("given.name"));
             return named;
         },
         QStringLiteral("given.name")},
        {[&] {
             auto command = std::make_unique<TTvCmdExecuteDoc>();
             command->SetDescription(QStringLiteral("Call 12"));
             command->SetExtension(QStringLiteral(".csv"));
             command->SetApplicationName(os::DrivePath(script));
             // [FileName] is replaced by the path to write. The quotes around it keep a path with
             // a space together as one argument; without them the script would see only the part
             // before the space as $1.
             command->SetCommandLine(QStringLiteral("\"[FileName]\""));
             return command;
         },
         QStringLiteral("Call 12.csv")},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a folder of its own, names1, names2 and so on. Comparing the whole
        // listing with a single name then shows a wrong name, a missing file and a stray extra
        // file alike.
        const QString target = folder_.Native(QStringLiteral("names%1").arg(++n));
        const auto document = c.make();
        document->SaveToFolder(os::DrivePath(target));
        EXPECT_EQ(FilesIn(target), QStringList{c.written}) << c.written.toStdString();
    }
    // names4 belongs to the fourth case, the attachment. Adding a case before it shifts this
    // number.
    EXPECT_EQ(test::ReadAll(folder_.Native(QStringLiteral("names4")) + QStringLiteral("/Notes.TXT")),
              "notes");
    Q_UNUSED(notes);
}

TEST_F(DocumentsTest, TwoEqualNamesInOneFolderAreNumberedAndAnEmptyAttachmentIsAnEmptyFile) {
    // The first attachment is a null byte array and the second an empty one that is not null. Both
    // have to become documents and files, not be skipped for want of content.
    AddAttachment(QStringLiteral("empty.txt"), QByteArray());
    AddAttachment(QStringLiteral("empty.txt"), QByteArray(""));
    TTvAttachmentDocList list;
    // release() gives up the store, and SetOwnsDtmAttachments(true) makes the list responsible for
    // freeing it. The store has to be set before AddAllAttachments, which takes its rows from
    // there.
    list.SetdtmAttachments(Store().release());
    list.SetOwnsDtmAttachments(true);
    list.AddAllAttachments();
    list.AddNew<BytesDoc>(QStringLiteral("name"), "one");
    list.AddNew<BytesDoc>(QStringLiteral("name"), "two");
    list.SetSelected(TTvDocSelected::sdsSelected);
    // Two attachments and two added documents make 4. The check stops the test here if an empty
    // attachment was left out, before Items(0) is read.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Items(0)->Description(), QStringLiteral("empty.txt"));

    const QString target = folder_.Native(QStringLiteral("twice"));
    list.SaveToFolder(os::DrivePath(target));
    // The number goes in front of the extension. "empty (2).txt" is listed before "empty.txt"
    // because a space sorts before a dot.
    EXPECT_EQ(FilesIn(target), (QStringList{QStringLiteral("empty (2).txt"), QStringLiteral("empty.txt"),
                                            QStringLiteral("name (2).pdf"), QStringLiteral("name.pdf")}));
    // The first document keeps the plain name and the second takes the number, so neither
    // overwrites the other.
    EXPECT_EQ(test::ReadAll(target + QStringLiteral("/name.pdf")), "one");
    EXPECT_EQ(test::ReadAll(target + QStringLiteral("/name (2).pdf")), "two");
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/empty.txt")).size(), 0);
}

TEST_F(DocumentsTest, AFolderReadsItsChildrensCommonStateAndWritesItDown) {
    Tree tree;
    // Folders are not counted. The four are the report, B, C and D.
    EXPECT_EQ(tree.root.CountSelectedDocuments(), 4);
    // The empty folder has no state of its own to give.
    EXPECT_EQ(tree.empty->Selected(), TTvDocSelected::sdsNotSelected);
    // All four documents are selected, yet the root reads as partly selected because the empty
    // folder counts as a child that is not. Once that folder is removed the same documents make
    // the root fully selected.
    EXPECT_EQ(tree.root.Selected(), TTvDocSelected::sdsPartiallySelected);
    tree.root.Remove(tree.empty);
    EXPECT_EQ(tree.root.Selected(), TTvDocSelected::sdsSelected);

    // Changing one leaf shows at both levels above it: Group holds B selected and C not, and the
    // root sees a partly selected child. The count falls from 4 to 3.
    tree.c->SetSelected(TTvDocSelected::sdsNotSelected);
    EXPECT_EQ(tree.group->Selected(), TTvDocSelected::sdsPartiallySelected);
    EXPECT_EQ(tree.root.Selected(), TTvDocSelected::sdsPartiallySelected);
    EXPECT_EQ(tree.root.CountSelectedDocuments(), 3);

    // Partly selected is no order: nothing changes.
    tree.root.SetSelected(TTvDocSelected::sdsPartiallySelected);
    // C was the one document left out, so it would be the first to show a wrongly applied state.
    EXPECT_EQ(tree.c->Selected(), TTvDocSelected::sdsNotSelected);
    tree.root.SetSelected(TTvDocSelected::sdsNotSelected);
    EXPECT_EQ(tree.b->Selected(), TTvDocSelected::sdsNotSelected);
    EXPECT_EQ(tree.root.Selected(), TTvDocSelected::sdsNotSelected);
    EXPECT_EQ(tree.root.CountSelectedDocuments(), 0);
    // Selecting Group alone reaches B and C and leaves the report and D as they were, hence a
    // count of 2.
    tree.group->SetSelected(TTvDocSelected::sdsSelected);
    EXPECT_EQ(tree.c->Selected(), TTvDocSelected::sdsSelected);
    EXPECT_EQ(tree.root.CountSelectedDocuments(), 2);
}

TEST_F(DocumentsTest, TheSelectionFormShowsTheTreeExpandedAndWritesEachCheckBack) {
    Tree tree;
    tree.root.SetDescription(QStringLiteral("Case 1"));
    // The form works on this tree directly, so the checks below can read the documents while the
    // form is still open, without pressing OK.
    TfrmSelectDocuments form(tree.root, nullptr);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select Documents"));
    QTreeWidget& nodes = *form.tvDocuments;
    ASSERT_EQ(nodes.topLevelItemCount(), 1);
    QTreeWidgetItem* root = nodes.topLevelItem(0);
    EXPECT_EQ(nodes.currentItem(), root);
    EXPECT_EQ(root->text(0), QStringLiteral("Case 1"));
    // The empty folder is not offered.
    ASSERT_EQ(root->childCount(), 3);
    // Child 1 is Group and child 2 is Outer, as in the tree. The empty folder came last there, so
    // leaving it out shifts no other position.
    QTreeWidgetItem* group = root->child(1);
    EXPECT_EQ(group->text(0), QStringLiteral("Group"));
    EXPECT_TRUE(group->isExpanded());
    EXPECT_TRUE(root->child(2)->child(0)->isExpanded());
    // Collapsing a node has no lasting effect; the form keeps the tree open so that no selected
    // document is hidden from view.
    group->setExpanded(false);
    EXPECT_TRUE(group->isExpanded());
    EXPECT_EQ(root->checkState(0), Qt::Checked);
    EXPECT_TRUE(form.btnOK->isEnabled());

    // Setting a check state in code raises the same change signal as a click, so this goes through
    // the form's own handler. The handler updates the document and then the boxes of the folders
    // above it.
    group->child(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tree.c->Selected(), TTvDocSelected::sdsNotSelected);
    EXPECT_EQ(group->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(tree.group->Selected(), TTvDocSelected::sdsPartiallySelected);
    EXPECT_TRUE(form.btnOK->isEnabled());

    // Unchecking the root clears the documents below it as well. With nothing selected there is
    // nothing to save, so OK is disabled until B is checked again.
    root->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tree.root.CountSelectedDocuments(), 0);
    EXPECT_FALSE(form.btnOK->isEnabled());
    group->child(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(tree.b->Selected(), TTvDocSelected::sdsSelected);
    // One document out of four is selected, so the root's box shows the partial state, and that is
    // enough to enable OK.
    EXPECT_EQ(root->checkState(0), Qt::PartiallyChecked);
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_EQ(tree.root.CountSelectedDocuments(), 1);
}

TEST_F(DocumentsTest, AFolderWritesItsSelectedChildrenIntoSubFolders) {
    Tree tree;
    // With C left out, Group is partly selected. The folder still has to be written, with B alone
    // in it.
    tree.c->SetSelected(TTvDocSelected::sdsNotSelected);
    QStringList progress;
    // The handler is set on the root only, yet B and D report through it from inside their
    // sub-folders.
    tree.root.SetOnProgress([&](const QString& AMsg) { progress << AMsg; });
    const QString target = folder_.Native(QStringLiteral("layout"));
    tree.root.SaveToFolder(os::DrivePath(target));
    EXPECT_EQ(FilesIn(target), (QStringList{QStringLiteral("Group/B.pdf"),
                                            QStringLiteral("Offense Report 1.pdf"),
                                            QStringLiteral("Outer/Inner/D.pdf")}));
    // Progress follows the order of the tree, so the report comes first, whereas the file listing
    // above is sorted by path and starts with Group. C is not saved and so sends no message.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Saving Offense Report 1..."),
                                     QStringLiteral("Saving B..."), QStringLiteral("Saving D...")}));
    // FilesIn lists files only, so an empty folder would go unnoticed there. This looks for the
    // folder itself.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/Empty")));
}

TEST_F(DocumentsTest, AZipHoldsTheTreeDeflatedAndAPasswordLocksIt) {
    Tree tree;
    const QByteArray large = RandomBytes(3 * 1024 * 1024);
    // The empty extension leaves the name as "large.bin". The tree was selected before this
    // document existed, so it has to be selected separately to get into the zip.
    tree.group->AddNew<BytesDoc>(QStringLiteral("large.bin"), large, QString())
        .SetSelected(TTvDocSelected::sdsSelected);
    const QString zip = folder_.Native(QStringLiteral("zips")) + QStringLiteral("/Case 1.zip");
    tree.root.SaveToZipFile(os::DrivePath(zip), QString());
    const QByteArray archive = test::ReadAll(zip);
    EXPECT_EQ(test::ZipEntryNames(archive),
              (QStringList{QStringLiteral("Group/B.pdf"), QStringLiteral("Group/C.pdf"),
                           QStringLiteral("Group/large.bin"), QStringLiteral("Offense Report 1.pdf"),
                           QStringLiteral("Outer/Inner/D.pdf")}));
    // In the zip format 8 is the method number for deflate. It is expected for the random data
    // too, although deflating gains nothing there.
    for (const QString& name : test::ZipEntryNames(archive))
        EXPECT_EQ(test::ZipEntryCompression(archive, name), 8) << name.toStdString();
    EXPECT_EQ(test::ReadZipEntry(archive, QStringLiteral("Group/large.bin")), large);
    EXPECT_EQ(test::ReadZipEntry(archive, QStringLiteral("Offense Report 1.pdf")), "report");

    const QString locked = folder_.Native(QStringLiteral("zips")) + QStringLiteral("/Locked.zip");
    tree.root.SaveToZipFile(os::DrivePath(locked), QStringLiteral("s3cret"));
    const QByteArray lockedArchive = test::ReadAll(locked);
    // ReadZipEntry gives std::nullopt when it cannot read the entry. The three reads differ only
    // in the password: none, a wrong one and the right one, which alone yields "b".
    EXPECT_EQ(test::ReadZipEntry(lockedArchive, QStringLiteral("Group/B.pdf")), std::nullopt);
    EXPECT_EQ(test::ReadZipEntry(lockedArchive, QStringLiteral("Group/B.pdf"), QStringLiteral("wrong")),
              std::nullopt);
    EXPECT_EQ(test::ReadZipEntry(lockedArchive, QStringLiteral("Group/B.pdf"), QStringLiteral("s3cret")),
              "b");
}

TEST_F(DocumentsTest, AZipWhoseSourceIsGoneLeavesNoNewZipAndTheEarlierOneWhole) {
    // The zip and its source lie in different folders. The listing at the end can then show that
    // the failed attempt left nothing beside the earlier zip.
    const QString folder = folder_.Native(QStringLiteral("gone"));
    const QString kept = folder_.Native(QStringLiteral("in")) + QStringLiteral("/kept.txt");
    // Opening for writing creates the file, and the unnamed QFile closes it at the end of the
    // statement. An empty file is enough here.
    QFile(kept).open(QIODevice::WriteOnly);
    const QString zip = folder + QStringLiteral("/Case.zip");
    os::ZipFiles({{QStringLiteral("kept.txt"), kept}}, zip, QString());
    const QByteArray earlier = test::ReadAll(zip);
    // ReadAll returns no bytes for a file it cannot open, so without this check two failed reads
    // would compare as equal below.
    ASSERT_FALSE(earlier.isEmpty());
    // The missing file is second in the list, after one that can be read, and the target is the
    // existing zip. The failure must not cost the earlier archive.
    EXPECT_THROW(os::ZipFiles({{QStringLiteral("kept.txt"), kept},
                               {QStringLiteral("gone.txt"), folder + QStringLiteral("/gone.txt")}},
                              zip, QString()),
                 Exception);
    EXPECT_EQ(test::ReadAll(zip), earlier);
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Case.zip")});
}

TEST_F(DocumentsTest, ZipsOfOneNameTakeNumberedTemporaryFoldersThatTheEndRoutineRemoves) {
    BytesDoc document(QStringLiteral("Offense Report 123"));
    document.SetSelected(TTvDocSelected::sdsSelected);
    const QString zip = folder_.Win(QStringLiteral("case")) + QStringLiteral("\\Case 123 2015-06-01-0930.zip");
    // Both calls use the same zip name. Each takes a temporary folder named after the zip without
    // its extension, and the second gets " (2)" because the first is still there.
    document.SaveToZipFile(zip, QString());
    document.SaveToZipFile(zip, QString());
    ASSERT_EQ(TemporaryFolders().size(), 2);
    EXPECT_EQ(ExtractFileName(ExcludeTrailingPathDelimiter(TemporaryFolders()[0])),
              QStringLiteral("Case 123 2015-06-01-0930"));
    EXPECT_EQ(ExtractFileName(ExcludeTrailingPathDelimiter(TemporaryFolders()[1])),
              QStringLiteral("Case 123 2015-06-01-0930 (2)"));
    // The list is copied first because DeleteTemporaryFolders empties it, and the paths are needed
    // afterwards to see that the folders are gone from disk.
    const QStringList folders = TemporaryFolders();
    for (const QString& folder : folders) {
        EXPECT_TRUE(os::NativePath(folder).startsWith(folder_.Desktop().PrivateFolder()));
        EXPECT_TRUE(QFileInfo::exists(os::NativePath(folder)));
    }
    DeleteTemporaryFolders();
    EXPECT_TRUE(TemporaryFolders().isEmpty());
    for (const QString& folder : folders)
        EXPECT_FALSE(QFileInfo::exists(os::NativePath(folder)));
}

TEST_F(DocumentsTest, AMailHandsTheZipToTheComposerAsArgumentsNeverThroughAShell) {
    const QString log = folder_.Root() + QStringLiteral("/mail.log");
    const QString bin = folder_.Root() + QStringLiteral("/mailbin");
    QDir().mkpath(bin);
    // Script() writes into the tree's bin folder, and the copy puts the tool into the folder that
    // goes on PATH.
    const auto tool = [&](const char* name, const QByteArray& body) {
        QFile::copy(folder_.Script(QLatin1String(name), body), bin + u'/' + QLatin1String(name));
    };
    tool("xdg-email", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + QFile::encodeName(log) +
                          ".part'; done\nmv '" + QFile::encodeName(log) + ".part' '" +
                          QFile::encodeName(log) + "'\n");
    tool("xdg-mime", "echo mailer.desktop\n");
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so these tools are found before any installed ones. The rest of
    // PATH stays because the script needs mv.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);

    BytesDoc document(QStringLiteral("Case 9"));
    document.SetSelected(TTvDocSelected::sdsSelected);
    // A shell would run the touch command inside this text and split it at the semicolon. Passed
    // as an argument, it arrives unchanged.
    const QString subject = QStringLiteral("Case 9; $(touch pwned) `x`");
    document.SendAsMailAttachment(QStringLiteral("See \"attached\""), subject,
                                  QStringLiteral("a@x.org, b@x.org"), QStringLiteral("c@x.org"),
                                  QString(), QStringLiteral("Case 9 2015-06-01-0930.zip"), QString());
    // PATH belongs to the whole process, so it is put back before any check that could end the
    // test early.
    qputenv("PATH", path);
    // The composer may still be running when the call returns. The loop waits at most 500 times 20
    // ms, which is 10 seconds.
    for (int i = 0; i < 500 && !QFileInfo::exists(log); ++i)
        QThread::msleep(20);
    // Ten arguments are expected: four pairs of option and value for subject, body, attachment and
    // copy, then the two recipients split at the comma. Skipping empty parts drops the one after
    // the last line break.
    const QStringList arguments = QString::fromUtf8(test::ReadAll(log)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 10) << arguments.join(u'|').toStdString();
    EXPECT_EQ(arguments.mid(0, 4),
              (QStringList{QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                           QStringLiteral("See \"attached\"")}));
    EXPECT_EQ(arguments[4], QStringLiteral("--attach"));
    EXPECT_TRUE(arguments[5].endsWith(QStringLiteral("/Case 9 2015-06-01-0930.zip")));
    EXPECT_EQ(test::ZipEntryNames(test::ReadAll(arguments[5])), QStringList{QStringLiteral("Case 9.pdf")});
    EXPECT_EQ(arguments.mid(6), (QStringList{QStringLiteral("--cc"), QStringLiteral("c@x.org"),
                                             QStringLiteral("a@x.org"), QStringLiteral("b@x.org")}));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
    // The mail's own folder and the zip's.
    EXPECT_EQ(TemporaryFolders().size(), 2);
}

TEST_F(DocumentsTest, WithoutAMailComposerTheMailIsRefused) {
    const QString bin = folder_.Root() + QStringLiteral("/nomail");
    QDir().mkpath(bin);
    const QByteArray path = qgetenv("PATH");
    // The first round has no tools at all. In the second both exist, but xdg-mime prints just a
    // blank line, so no program is named as handler. Both have to end in the same error.
    for (const QByteArray& mime : {QByteArray(), QByteArray("echo\n")}) {
        // QFile::copy does not overwrite an existing file, so earlier tools are removed before new
        // ones are put in place.
        QFile::remove(bin + QStringLiteral("/xdg-mime"));
        QFile::remove(bin + QStringLiteral("/xdg-email"));
        if (!mime.isEmpty()) {
            // A composer, but nothing takes mailto addresses.
            QFile::copy(folder_.Script(QStringLiteral("mime"), mime), bin + QStringLiteral("/xdg-mime"));
            QFile::copy(folder_.Script(QStringLiteral("email"), "exit 0\n"),
                        bin + QStringLiteral("/xdg-email"));
        }
        // PATH is replaced, not extended, so that a composer installed on the machine is not
        // found. The scripts still run because they name /bin/sh in full and use only commands
        // built into the shell.
        qputenv("PATH", QFile::encodeName(bin));
        BytesDoc document(QStringLiteral("Case 9"));
        document.SetSelected(TTvDocSelected::sdsSelected);
        // The exception is caught by hand so that its text can be compared. ADD_FAILURE records
        // the failure without leaving the loop, and PATH is still restored below.
        try {
            document.SendAsMailAttachment({}, {}, {}, {}, {}, {}, {});
            ADD_FAILURE() << "no error";
        } catch (const ETvDocMailError& e) {
            EXPECT_STREQ(e.what(), "No MAPI client installed");
        }
        qputenv("PATH", path);
    }
    // The refusal comes before any zip is made, so no temporary folder is left over.
    EXPECT_TRUE(TemporaryFolders().isEmpty());
}

namespace {

// One page with one line of text.
class LineReport : public ui::PagedReport {
public:
    // The return value is the number of pages drawn. The painter finishes when it goes out of
    // scope.
    int DrawPages(QPagedPaintDevice& device) override {
        QPainter painter(&device);
        painter.drawText(QPointF(100, 100), QStringLiteral("Victim statement follows"));
        return 1;
    }
    // This writes nothing, so the text found in the PDF can only have come through DrawPages.
    void SaveToPDF(const QString&) override {}
};

}  // namespace

TEST_F(DocumentsTest, AReportOfTheProgramIsAPdfWithItsTitleAndInformation) {
    // The document is given a pointer to the report, so the report is declared first and destroyed
    // last.
    LineReport report;
    TTvReportBuilderDoc document;
    document.SetDescription(QStringLiteral("DV Supplement DOE, JANE"));
    document.SetReport(&report);
    document.SetSubject(QStringLiteral("Domestic violence"));
    // The angle brackets and the ampersand have a meaning in XML. The metadata is XML, so they are
    // expected there as &lt;, &gt; and &amp;.
    document.SetAuthor(QStringLiteral("OFC <SMITH> & CO"));
    document.SetKeywords(QStringLiteral("case 15, victim"));
    QStringList events;
    document.BeforeSave = [&](TTvReportBuilderDoc&) { events << QStringLiteral("before"); };
    document.AfterSave = [&](TTvReportBuilderDoc&) { events << QStringLiteral("after"); };
    document.SetSelected(TTvDocSelected::sdsSelected);
    const QString target = folder_.Native(QStringLiteral("builder"));
    document.SaveToFolder(os::DrivePath(target));
    const QString pdf = target + QStringLiteral("/DV Supplement DOE, JANE.pdf");
    // Each handler runs once, in this order, for a single save.
    EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
    EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("Victim statement follows")));
    const QString info = test::ToolOutput(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("DV Supplement DOE, JANE"))) << info.toStdString();
    // The title is looked up in the plain output of pdfinfo, while subject, author and keywords
    // are looked up in the XML metadata that -meta prints.
    const QString meta = test::ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
    for (const QString& text : {QStringLiteral("Domestic violence"), QStringLiteral("OFC &lt;SMITH&gt; &amp; CO"),
                                QStringLiteral("case 15, victim")})
        EXPECT_TRUE(meta.contains(text)) << meta.toStdString();

    // Without a report nothing is left behind.
    TTvReportBuilderDoc empty;
    empty.SetDescription(QStringLiteral("Nothing"));
    // The target is the folder that already holds the first PDF. The listing after it shows both
    // that no "Nothing.pdf" was begun and that the earlier file is still there.
    EXPECT_THROW(empty.SaveToFolder(os::DrivePath(target)), Exception);
    EXPECT_EQ(FilesIn(target), QStringList{QStringLiteral("DV Supplement DOE, JANE.pdf")});
}
