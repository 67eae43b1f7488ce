#include "attachments/dmAttachments.h"
#include "platform/db/datasets/Database.h"
#include "server/Site.h"
#include "tests/attachments/AttachmentSite.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>

// Another workstation's file that is being loaded is never seen half written.

namespace {

// Adds a row and loads a file into an existing row in one transaction, as the
// attachments frame does, pausing before the second block until the parent
// answers; then commits. Arguments: the test's folder (drive C: is its c),
// the site, the row, the file.
int LoadAndPause(int& argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const test::ScopedDriveTable drives(QStringLiteral("C: fixed %1/c").arg(arguments.at(0)));
    const auto offense = server::SiteFolder(arguments.at(1)).Connect(QStringLiteral("OFFENSE"));
    db::Database database(*offense);
    TdtmAttachments store;
    store.SetConnection(&database);
    store.SetTableName(QStringLiteral("CaseAttachments"));
    store.SetAttachedToFKey(test::AttachmentSite::CaseNumber);
    int calls = 0;
    offense->StartTransaction();
    store.CreateAttachmentRecord();
    store.LoadAttachmentFromFile(arguments.at(2), arguments.at(3),
                                 [&](QObject*, quint8, const QString&) {
                                     if (++calls != 2) return;
                                     test::SendLine(QStringLiteral("paused"));
                                     test::ReceiveLine();
                                 });
    offense->Commit();
    test::SendLine(QStringLiteral("committed"));
    return 0;
}
const test::ChildRoutineRegistrar loadAndPause("load-and-pause", LoadAndPause);

QByteArray ReadFile(const QString& native) {
    QFile file(native);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(Snapshot, AFileBeingLoadedElsewhereIsSeenWholeOrNotAtAll) {
    test::AttachmentSite site;
    const auto store = site.MakeStore();
    const QByteArray earlier = test::RandomBytes(1100000, 21);
    const QByteArray fresh = test::RandomBytes(3 << 20, 22);
    const QString key = site.AddFile(*store, QStringLiteral("scan.tif"), earlier);
    const QString file = site.WriteFile(QStringLiteral("in/new.tif"), fresh);
    site.WriteFile(QStringLiteral("out/.keep"), QByteArray());

    test::ChildProcess child(QStringLiteral("load-and-pause"),
                             {site.Root(), site.Site().Root(), key, file});
    ASSERT_EQ(child.ReadLine(), QStringLiteral("paused"));
    store->RefreshDataSet();
    EXPECT_EQ(store->RecordCount(), 1);  // not the row being added
    ASSERT_TRUE(store->LocateAttachment(key));
    EXPECT_EQ(store->CurrentAttachment().Size, earlier.size());
    EXPECT_EQ(store->CurrentAttachment().FileName, QStringLiteral("scan.tif"));
    ASSERT_TRUE(store->SaveAttachmentToFile(key, QStringLiteral("C:\\out\\during.tif")));
    EXPECT_EQ(ReadFile(site.Native(QStringLiteral("out/during.tif"))), earlier);

    // A save under way keeps reading what it began with while the other commits.
    bool committed = false;
    ASSERT_TRUE(store->SaveAttachmentToFile(
        key, QStringLiteral("C:\\out\\across.tif"), [&](QObject*, quint8, const QString&) {
            if (committed) return;
            child.WriteLine(QStringLiteral("go on"));
            committed = child.ReadLine() == QStringLiteral("committed");
        }));
    EXPECT_TRUE(committed);
    EXPECT_EQ(ReadFile(site.Native(QStringLiteral("out/across.tif"))), earlier);
    EXPECT_EQ(child.Wait(), 0);

    store->RefreshDataSet();
    EXPECT_EQ(store->RecordCount(), 2);
    ASSERT_TRUE(store->LocateAttachment(key));
    EXPECT_EQ(store->CurrentAttachment().Size, fresh.size());
    ASSERT_TRUE(store->SaveAttachmentToFile(key, QStringLiteral("C:\\out\\after.tif")));
    EXPECT_EQ(ReadFile(site.Native(QStringLiteral("out/after.tif"))), fresh);
}
