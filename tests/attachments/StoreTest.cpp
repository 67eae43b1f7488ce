/*
 * Runs an attachment store against a test site: files, images and web addresses go into rows and
 * come back as saved files, lists and snapshots. A file is added in two steps,
 * CreateAttachmentRecord for the row and its key, then LoadAttachmentFromFile for the bytes, which
 * move in blocks of 512000 with one progress call per block. Failures are provoked by making the
 * k-th site write fail, by changing the source while it is read, or by throwing from the progress
 * event. A dump of the site taken beforehand shows whether a failed add left anything behind. The
 * failure settings outlast the call they are meant for, so the tests set them back to 0.
 */
#include "attachments/dmAttachments.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteFile.h"
#include "tests/attachments/AttachmentSite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

// The attachment store's rows and bytes: what goes in comes out byte for
// byte, and nothing is left half done.

namespace {

using test::AttachmentSite;
using test::ProgressLog;
using test::RandomBytes;

// site_ has to stay declared before store_, whose initializer uses it. Members are destroyed in
// reverse order, so the store also goes before the site that made it. GoogleTest builds a new
// fixture object for each test, so no test sees another's store.
class StoreTest : public ::testing::Test {
protected:
    AttachmentSite site_;
    std::unique_ptr<TdtmAttachments> store_ = site_.MakeStore();
};

QByteArray ReadFile(const QString& native) {
    QFile file(native);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The sizes sit on both sides of the block limit: 512000 bytes still fit in one block, 512001 need
// a second block for the last byte, and 1536001 need a fourth.
TEST_F(StoreTest, FilesComeBackByteForByte) {
    const struct {
        qint64 size;
        // The number is right-aligned in 15 characters and the unit follows. 511999 / 1024 is
        // 499.999 and rounds to 500.00 KB; 1536001 / 1048576 is 1.4648 and rounds to 1.46 MB.
        const char* sizeDisplay;
        // Each value is the share of bytes done before a block, cut to a whole percent. For
        // 1536001 bytes that is 0, then 512000 (33), 1024000 (66) and 1536000 (99), so 100 is not
        // reported. An empty file has no block and so no call.
        std::vector<int> loadProgress;
    } rows[] = {
        {0, "              0 bytes", {}},
        {1, "              1 bytes", {0}},
        {2, "              2 bytes", {0}},
        {3, "              3 bytes", {0}},
        {4, "              4 bytes", {0}},
        {511999, "         500.00 KB", {0}},
        {512000, "         500.00 KB", {0}},
        {512001, "         500.00 KB", {0, 99}},
        {1536001, "           1.46 MB", {0, 33, 66, 99}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        const QByteArray bytes = RandomBytes(row.size, static_cast<quint32>(row.size));
        const QString file = site_.WriteFile(QStringLiteral("in/file.bin"), bytes);
        ProgressLog loading;
        // The row and its bytes go into one transaction of the caller, so they are committed
        // together.
        site_.Offense().StartTransaction();
        const QString key = store_->CreateAttachmentRecord();
        ASSERT_TRUE(store_->LoadAttachmentFromFile(key, file, loading.Event()));
        site_.Offense().Commit();

        EXPECT_EQ(site_.Stored(key), bytes);
        EXPECT_EQ(site_.DataLength(key), row.size);
        EXPECT_EQ(loading.Percents(), row.loadProgress);
        for (const auto& call : loading.calls) {
            EXPECT_EQ(call.sender, store_.get());
            EXPECT_EQ(call.message, QStringLiteral("Processing attachment..."));
        }
        // There is no RefreshDataSet here, and creating a record does not list it, so the load or
        // the locate must have read the list again.
        ASSERT_TRUE(store_->LocateAttachment(key));
        EXPECT_EQ(store_->CurrentAttachment().Size, row.size);
        EXPECT_EQ(store_->CurrentAttachment().FileName, QStringLiteral("file.bin"));
        const QString sizeDisplay =
            store_->qryAttachmentList.FieldByName(QStringLiteral("SizeDisplay")).AsString();
        EXPECT_EQ(sizeDisplay, QLatin1String(row.sizeDisplay));

        const QString target = QStringLiteral("C:\\out\\%1.bin").arg(row.size);
        QDir().mkpath(site_.Native(QStringLiteral("out")));
        ProgressLog saving;
        // Saving an empty attachment returns false and creates no file. The comparison of bytes
        // below still holds for size 0, because ReadFile returns an empty array for a missing
        // file.
        EXPECT_EQ(store_->SaveAttachmentToFile(key, target, saving.Event()), row.size > 0);
        EXPECT_EQ(saving.calls.size(), row.loadProgress.size());
        const QString saved = site_.Native(QStringLiteral("out/%1.bin").arg(row.size));
        EXPECT_EQ(QFileInfo::exists(saved), row.size > 0);
        EXPECT_EQ(ReadFile(saved), bytes);
    }
    // All nine rows are listed, but the output folder holds eight files, since the empty
    // attachment was not written. Hidden files are counted too, so a leftover working file would
    // show up.
    EXPECT_EQ(store_->RecordCount(), static_cast<int>(std::size(rows)));
    // Nothing is left beside the saved files.
    EXPECT_EQ(QDir(site_.Native(QStringLiteral("out")))
                  .entryList(QDir::Files | QDir::Hidden | QDir::System)
                  .size(),
              static_cast<qsizetype>(std::size(rows)) - 1);
}

// Neither the program nor the engine holds a file whole: the size is set in
// place and the blocks go in and out one by one.
TEST_F(StoreTest, NoFileIsHeldWholeOnItsWayInOrOut) {
    // 24 MiB is 25165824 bytes, so the limit of a third is 8 MiB: far above one block of 512000
    // bytes and far below the whole file.
    constexpr qint64 size = 24 << 20;
    const QString file = site_.WriteFile(QStringLiteral("in/large.bin"), RandomBytes(size, 13));
    QDir().mkpath(site_.Native(QStringLiteral("out")));
    const auto peak = [](const std::function<void()>& action) {
        const sqlite3_int64 before = sqlite3_memory_used();
        // Passing 1 resets SQLite's high-water mark to the memory now in use, so peaks from
        // earlier work don't count. Passing 0 afterwards reads the mark without resetting it, and
        // subtracting the starting use leaves only the growth during the action.
        sqlite3_memory_highwater(1);
        action();
        return sqlite3_memory_highwater(0) - before;
    };
    QString key;
    EXPECT_LT(peak([&] {
                  site_.Offense().StartTransaction();
                  key = store_->CreateAttachmentRecord();
                  store_->LoadAttachmentFromFile(key, file);
                  site_.Offense().Commit();
              }),
              size / 3);
    EXPECT_LT(
        peak([&] { store_->SaveAttachmentToFile(key, QStringLiteral("C:\\out\\large.bin")); }),
        size / 3);
    // RandomBytes gives the same bytes for the same size and seed, so the expected content is made
    // again here instead of being kept.
    EXPECT_EQ(ReadFile(site_.Native(QStringLiteral("out/large.bin"))), RandomBytes(size, 13));
}

TEST_F(StoreTest, AFailedAddInTheCallersTransactionLeavesNothing) {
    // An earlier attachment is in place so that the comparison also shows that a failed add leaves
    // other rows alone.
    site_.AddFile(*store_, QStringLiteral("earlier.pdf"), RandomBytes(1000, 7));
    const QStringList before = site_.Dump();
    // 3 * 512000 + 5 is 1536005 bytes, three full blocks and a short fourth. With the three writes
    // before them that makes the seven failing writes tried below.
    const QByteArray bytes = RandomBytes(3 * 512000 + 5, 11);
    const QString file = site_.WriteFile(QStringLiteral("in/scan.tif"), bytes);
    const QString fifo = site_.Native(QStringLiteral("in/pipe"));
    // A plain open for reading waits on a pipe that nobody writes to, so this source must be
    // refused without such a wait. If that were lost, the test would hang instead of failing.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        QString what;
        int failingWrite = 0;  // the k-th site write fails
        std::function<void(const ProgressLog&)> duringLoad = {};
        qint64 maxBlobSize = 0;
        QString source = {};
        QString message = {};
    };
    std::vector<Case> cases;
    // The row, its name, the size of its value, then four blocks.
    for (int k = 1; k <= 7; ++k)
        cases.push_back({QStringLiteral("site write %1 fails").arg(k), k});
    // The second progress call reports 33 percent, with one block of 512000 done. Cutting the file
    // to 600000 bytes leaves only 88000 of the second block, so the size found at the start can no
    // longer be reached.
    cases.push_back({QStringLiteral("the file shrinks"), 0, [&](const ProgressLog& log) {
                         if (log.calls.size() == 2)
                             QFile::resize(site_.Native(QStringLiteral("in/scan.tif")), 600000);
                     }});
    // Four bytes are appended at the second progress call, so the file ends up at 1536009 bytes
    // instead of 1536005. Reading just the expected number of bytes would succeed, so the growth
    // has to be noticed separately.
    cases.push_back({QStringLiteral("the file grows"), 0, [&](const ProgressLog& log) {
                         if (log.calls.size() != 2) return;
                         QFile grown(site_.Native(QStringLiteral("in/scan.tif")));
                         ASSERT_TRUE(grown.open(QIODevice::Append));
                         grown.write("more");
                     }});
    // The limit of 1536000 is five bytes below the size of the file. The refusal must come from
    // the size alone, before the first progress call.
    cases.push_back(
        {QStringLiteral("the file is too large"),
         0,
         {},
         1536000,
         {},
         QStringLiteral("[C:\\in\\scan.tif] is too large to be added as an attachment.")});
    cases.push_back({QStringLiteral("the file is a FIFO"),
                     0,
                     {},
                     0,
                     QStringLiteral("C:\\in\\pipe"),
                     QStringLiteral("[C:\\in\\pipe] is not a regular file and cannot be added as "
                                    "an attachment.")});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        // The shrinking and growing cases alter the source on disk, so it is written afresh for
        // each case.
        site_.WriteFile(QStringLiteral("in/scan.tif"), bytes);
        db::FailSiteWriteForTesting(c.failingWrite);
        db::SetMaxBlobSizeForTesting(c.maxBlobSize);
        ProgressLog log;
        const TTvProgressEvent progress = [&](QObject* sender, quint8 percent,
                                              const QString& text) {
            // The call is logged before the case's action runs, so a count of 2 in duringLoad
            // means the second call is in progress.
            log.Event()(sender, percent, text);
            if (c.duringLoad) c.duringLoad(log);
        };
        QString message;
        site_.Offense().StartTransaction();
        try {
            const QString key = store_->CreateAttachmentRecord();
            store_->LoadAttachmentFromFile(key, c.source.isEmpty() ? file : c.source, progress);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            message = e.Message();
        }
        // The failed load leaves the caller's transaction open, and undoing the new row is the
        // caller's task. The settings are then cleared before the dump, so they can't affect the
        // next case.
        site_.Offense().Rollback();
        db::FailSiteWriteForTesting(0);
        db::SetMaxBlobSizeForTesting(0);
        EXPECT_EQ(site_.Dump(), before);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(message, c.message);
            EXPECT_TRUE(log.calls.empty());  // nothing was read
        }
        if (c.duringLoad) {
            EXPECT_EQ(message, QStringLiteral("[C:\\in\\scan.tif] changed while it was read."));
        }
    }
}

// With no transaction open the load has to start and undo its own. The row already exists, so
// there is no insert to count: 900000 bytes make two blocks, and the name and size before them
// bring the writes to four.
TEST_F(StoreTest, AFailureOutsideATransactionKeepsTheRowAsItWas) {
    const QString key = site_.AddFile(*store_, QStringLiteral("first.pdf"), RandomBytes(700000, 3));
    const QStringList before = site_.Dump();
    const QString second = site_.WriteFile(QStringLiteral("in/second.pdf"), RandomBytes(900000, 4));
    for (int k = 1; k <= 4; ++k) {  // the name, the size, two blocks
        SCOPED_TRACE(k);
        db::FailSiteWriteForTesting(k);
        EXPECT_THROW(store_->LoadAttachmentFromFile(key, second), EDatabaseError);
        db::FailSiteWriteForTesting(0);
        EXPECT_FALSE(site_.Offense().InTransaction());
        EXPECT_EQ(site_.Dump(), before);
    }
    ASSERT_TRUE(store_->LoadAttachmentFromFile(key, second));
    EXPECT_EQ(site_.Stored(key), RandomBytes(900000, 4));
    // An unknown key is reported by returning false, while a failed write throws.
    EXPECT_FALSE(store_->LoadAttachmentFromFile(QStringLiteral("no such row"), second));
}

TEST_F(StoreTest, ASaveThatFailsLeavesTheEarlierFile) {
    const QString key = site_.AddFile(*store_, QStringLiteral("a.bin"), RandomBytes(1100000, 5));
    const QString target = site_.WriteFile(QStringLiteral("out/a.bin"), "earlier file");
    // 1100000 bytes make three blocks, reported at 0, 46 and 93 percent. The throw comes at 46,
    // when one block is already done, so a save writing straight into the target would have
    // damaged the earlier file.
    const TTvProgressEvent failing = [](QObject*, quint8 percent, const QString&) {
        if (percent > 0) throw Exception(QStringLiteral("cancelled"));
    };
    EXPECT_THROW(store_->SaveAttachmentToFile(key, target, failing), Exception);
    EXPECT_EQ(ReadFile(site_.Native(QStringLiteral("out/a.bin"))), QByteArray("earlier file"));
    EXPECT_EQ(QDir(site_.Native(QStringLiteral("out")))
                  .entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("a.bin")});
    ASSERT_TRUE(store_->SaveAttachmentToFile(key, target));
    EXPECT_EQ(ReadFile(site_.Native(QStringLiteral("out/a.bin"))), RandomBytes(1100000, 5));
    // QFile keeps one hex digit each for owner, user, group and others, and the mask 0x7777 covers
    // them all. The result must match mode 0600, with no access for group and others.
    EXPECT_EQ(QFileInfo(site_.Native(QStringLiteral("out/a.bin"))).permissions() & 0x7777,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(StoreTest, RowsAreMadeWithTheOwnerAndTheUserAndNoBytes) {
    std::vector<QString> events;
    store_->OnAttachmentBeforeInsert = [&](QObject* sender) {
        EXPECT_EQ(sender, &store_->qryOneAttachment);
        events.push_back(QStringLiteral("before insert"));
    };
    store_->OnAttachmentAdded = [&](QObject*) { events.push_back(QStringLiteral("added")); };
    store_->OnAttachmentsUpdated = [&](QObject* sender) {
        EXPECT_EQ(sender, nullptr);
        events.push_back(QStringLiteral("updated"));
    };
    const QString key = store_->CreateAttachmentRecord();
    // Making a record raises no updated event, as the list has not been read again. That event
    // comes with RefreshDataSet below.
    EXPECT_EQ(events, (std::vector<QString>{"before insert", "added"}));
    EXPECT_EQ(store_->RecordCount(), 0);  // listed after a refresh
    EXPECT_EQ(site_.Site().Rows(QStringLiteral("OFFENSE"),
                                QStringLiteral("SELECT AttachedToFKey, AddedByFKey, CASE WHEN "
                                               "Attachment IS NULL THEN 1 ELSE 0 END, "
                                               "ISNULL(DATALENGTH(Attachment), 0) FROM "
                                               "CaseAttachments WHERE UniqueKey = :K"),
                                {{QStringLiteral("K"), key}}),
              QStringList{QStringLiteral("SO2600001234|00100|1|0")});
    // The row's query never reads the bytes.
    EXPECT_EQ(store_->qryOneAttachment.FindField(QStringLiteral("Attachment")), nullptr);

    events.clear();
    store_->RefreshDataSet();
    EXPECT_EQ(store_->RecordCount(), 1);
    EXPECT_FALSE(events.empty());
    ASSERT_EQ(store_->AttachmentList().Count(), 1);
    EXPECT_EQ(store_->AttachmentList().First()->UniqueKey, key);
    EXPECT_EQ(store_->AttachmentList().First()->Size, 0);
    // The snapshots stay until the list is read again, and go when it closes.
    TTvAttachmentInfo* snapshot = store_->AttachmentList().First();
    EXPECT_EQ(store_->AttachmentList().First(), snapshot);
    store_->SetAttachedToFKey(QString());
    EXPECT_FALSE(store_->DataSetActive());
    EXPECT_EQ(store_->AttachmentList().Count(), 0);
}

TEST_F(StoreTest, ImagesAndAddressesAreStoredInOneTransaction) {
    const QByteArray jpeg = RandomBytes(70000, 9);
    const QString image = store_->AddImageAttachment(jpeg, QStringLiteral("Camera Image.jpg"));
    EXPECT_EQ(site_.Stored(image), jpeg);
    // The file name is the address without its scheme and slashes, with the extension replaced by
    // .url. The full address is kept in Comments and inside the shortcut text.
    const QString url = store_->AddURLAttachment(QStringLiteral("http://srv/x/page.html"));
    EXPECT_EQ(site_.Site().Rows(QStringLiteral("OFFENSE"),
                                QStringLiteral("SELECT FileName, Comments FROM CaseAttachments "
                                               "WHERE UniqueKey = :K"),
                                {{QStringLiteral("K"), url}}),
              QStringList{QStringLiteral("srvxpage.url|http://srv/x/page.html")});
    EXPECT_EQ(site_.Stored(url), QByteArray("[InternetShortcut]\r\nURL=http://srv/x/page.html"));
    EXPECT_FALSE(site_.Offense().InTransaction());
    // The list moves to the new row.
    EXPECT_EQ(store_->CurrentAttachment().UniqueKey, url);

    // Inside the caller's transaction a failure leaves the caller to roll back.
    const QStringList before = site_.Dump();
    site_.Offense().StartTransaction();
    db::FailSiteWriteForTesting(3);  // the first block
    EXPECT_THROW(store_->AddImageAttachment(jpeg, QStringLiteral("b.jpg")), EDatabaseError);
    // When the caller has a transaction open, the add joins it and neither commits nor rolls back.
    // Without one, as in the calls above, it finishes its own.
    EXPECT_TRUE(site_.Offense().InTransaction());
    site_.Offense().Rollback();
    EXPECT_EQ(site_.Dump(), before);
}

TEST_F(StoreTest, OwnersOfSeveralKeysListOnlyTheirRows) {
    const auto rms = site_.Site().Connect(QStringLiteral("RMS"));
    db::Database database(*rms);
    TdtmAttachments store;
    store.SetConnection(&database);
    store.SetTableName(QStringLiteral("RMS..SRR_Attachments"));
    // Field names and key values are both separated by semicolons and matched by position. The two
    // owners differ only in the third part, so a filter that dropped it would list two rows
    // instead of one.
    store.SetAttachedToFKeyFields(
        QStringLiteral("AttachedToFKey;OffenseReportUniqueFKey;OffenseReportPersonUniqueFKey"));
    store.SetAdditionalFieldsForDisplay(QStringLiteral("OffenseReportPersonUniqueFKey"));
    const QStringList owners{QStringLiteral("Report1;Offense'1;Person1"),
                             QStringLiteral("Report1;Offense'1;Person2")};
    for (const QString& owner : owners) {
        store.SetAttachedToFKey(owner);
        store.AddImageAttachment(QByteArray("jpeg"),
                                 owner.section(u';', 2) + QStringLiteral(".jpg"));
    }
    store.SetAttachedToFKey(owners[0]);
    // section counts from 0, so this is the eleventh line of the query, and the check depends on
    // the lines before WHERE. The apostrophe in Offense'1 must be doubled to stay inside its SQL
    // literal.
    EXPECT_EQ(store.qryAttachmentList.FinalSQL().section(u'\n', 10, 10),
              QStringLiteral("WHERE  1 = 1 AND AttachedToFKey = 'Report1' AND "
                             "OffenseReportUniqueFKey = 'Offense''1' AND "
                             "OffenseReportPersonUniqueFKey = 'Person1'"));
    ASSERT_EQ(store.RecordCount(), 1);
    EXPECT_EQ(store.CurrentAttachment().FileName, QStringLiteral("Person1.jpg"));
    EXPECT_EQ(store.qryAttachmentList.FieldByName(QStringLiteral("OffenseReportPersonUniqueFKey"))
                  .AsString(),
              QStringLiteral("Person1"));
    EXPECT_TRUE(store.IsVarbinaryField());
}

TEST_F(StoreTest, OnlyVarbinaryColumnsTakeFiles) {
    // The table's Attachment column is of type image instead of varbinary. A row can still be made
    // in it, but loading a file throws an error that names the table.
    db::SiteFile::Open(site_.Site().SiteFile())
        .CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("LegacyAttachments"),
                     QStringLiteral("UniqueKey varchar(22), AttachedToFKey varchar(22), FileName "
                                    "varchar(255), Attachment image, Comments varchar(max), "
                                    "AddedByFKey varchar(22), DateAdded datetime, Description "
                                    "varchar(50)"));
    store_->SetTableName(QStringLiteral("LegacyAttachments"));
    store_->SetAttachedToFKey(AttachmentSite::CaseNumber);
    EXPECT_FALSE(store_->IsVarbinaryField());
    const QString file = site_.WriteFile(QStringLiteral("in/a.txt"), "text");
    const QString key = store_->CreateAttachmentRecord();
    try {
        store_->LoadAttachmentFromFile(key, file);
        ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("LegacyAttachments")))
            << e.Message().toStdString();
    }
}

TEST(AttachmentInfoList, OwnsItsSnapshots) {
    TTvAttachmentInfoList list;
    for (const char* name : {"b", "c"}) {
        auto info = std::make_unique<TTvAttachmentInfo>();
        info->FileName = QLatin1String(name);
        list.Add(std::move(info));
    }
    auto first = std::make_unique<TTvAttachmentInfo>();
    first->FileName = QStringLiteral("a");
    list.Insert(0, std::move(first));
    QStringList names;
    // The enumerator starts before the first item, so MoveNext has to succeed before Current is
    // used.
    for (auto items = list.GetEnumerator(); items.MoveNext();)
        names << items.Current()->FileName;
    EXPECT_EQ(names, (QStringList{"a", "b", "c"}));
    // Extract hands ownership to the caller and closes the gap in the list. Asking again for the
    // same pointer gives null, so an item can't end up with two owners.
    const std::unique_ptr<TTvAttachmentInfo> taken = list.Extract(list.Items(1));
    EXPECT_EQ(taken->FileName, QStringLiteral("b"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Last()->FileName, QStringLiteral("c"));
    EXPECT_EQ(list.Extract(taken.get()), nullptr);
}
