#include "attachments/dmAttachments.h"
#include "attachments/faAttachments.h"
#include "bench/Ratios.h"
#include "platform/db/Connection.h"
#include "platform/db/Translation.h"
#include "platform/db/datasets/Database.h"
#include "platform/os/DriveTable.h"
#include "platform/os/Paths.h"
#include "platform/ui/Modal.h"
#include "server/Site.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <stdexcept>

// A 50 MB file into a new attachment row and back out to a new file: through
// the attachment store, and through SQLite's own incremental blob I/O on a
// handle of its own with the site's settings, on one site on disk. And the
// same file added through the attachments frame, with its progress box and
// list, against Qt's file dialog and the store's calls that the frame makes.

namespace {

constexpr qint64 FileSize = 50 * 1000 * 1000;
constexpr qint64 BlockSize = 512000;
const QString CaseNumber = QStringLiteral("SO2600000001");

// A site in a temporary folder on disk and a file of random bytes beside it,
// made once.
struct AttachmentSite {
    static AttachmentSite& Instance() {
        static AttachmentSite site;
        return site;
    }

    AttachmentSite() {
        // An earlier benchmark may have left a drive table that does not hold
        // this site's folder: the site is made, and used, under the root alone.
        os::DriveTable::Install(os::DriveTable::RootOnly());
        server::CreateSite(site.Root(), QString());
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the file");
        QRandomGenerator random(50);
        QByteArray block(BlockSize, Qt::Uninitialized);
        for (qint64 written = 0; written < FileSize; written += block.size()) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block.constData(), std::min(BlockSize, FileSize - written));
        }
    }

    QTemporaryDir folder;
    server::SiteFolder site{folder.filePath(QStringLiteral("site"))};
    const QString source = folder.filePath(QStringLiteral("source.bin"));
};

void Check(sqlite3* handle, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(handle));
}

void BM_AttachmentStore(benchmark::State& state) {
    AttachmentSite& files = AttachmentSite::Instance();
    const auto offense = files.site.Connect(QStringLiteral("OFFENSE"));
    db::Database database(*offense);
    TdtmAttachments store;
    store.SetConnection(&database);
    store.SetTableName(QStringLiteral("CaseAttachments"));
    store.SetAttachedToFKey(CaseNumber);
    const QString source = os::DrivePath(files.source);
    const QString target = os::DrivePath(files.folder.filePath(QStringLiteral("store.bin")));
    for (auto _ : state) {
        offense->StartTransaction();
        const QString key = store.CreateAttachmentRecord();
        store.LoadAttachmentFromFile(key, source);
        offense->Commit();
        store.SaveAttachmentToFile(key, target);
        state.PauseTiming();
        offense->Execute(QStringLiteral("DELETE FROM CaseAttachments WHERE UniqueKey = :K"),
                         {{QStringLiteral("K"), key}});
        QFile::remove(os::NativePath(target));
        state.ResumeTiming();
    }
    // The file's megabytes in and out, per second.
    state.counters["MB"] =
        benchmark::Counter(2.0 * FileSize / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AttachmentDirect(benchmark::State& state) {
    AttachmentSite& files = AttachmentSite::Instance();
    sqlite3* handle = nullptr;
    Check(handle, sqlite3_open_v2(QFile::encodeName(files.site.SiteFile()).constData(), &handle,
                                  SQLITE_OPEN_READWRITE, nullptr));
    db::SiteDialect().ConfigureHandle(handle);
    Check(handle, sqlite3_exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr,
                               nullptr, nullptr));
    // The store asks the column's type before every load, as a file must not
    // go into a column of the legacy type: here the site's own declaration.
    sqlite3_stmt* columnType = nullptr;
    Check(handle, sqlite3_prepare_v2(handle,
                                     "SELECT type FROM pragma_table_xinfo('CaseAttachments') "
                                     "WHERE name = 'Attachment'",
                                     -1, &columnType, nullptr));
    sqlite3_stmt* insert = nullptr;
    Check(handle, sqlite3_prepare_v2(handle,
                                     "INSERT INTO CaseAttachments (UniqueKey, AttachedToFKey, "
                                     "FileName, Attachment) VALUES ('direct', ?1, 'source.bin', "
                                     "zeroblob(?2))",
                                     -1, &insert, nullptr));
    const QByteArray target =
        QFile::encodeName(files.folder.filePath(QStringLiteral("direct.bin")));
    QByteArray block(BlockSize, Qt::Uninitialized);
    const QByteArray caseNumber = CaseNumber.toUtf8();
    for (auto _ : state) {
        Check(handle, sqlite3_step(columnType));
        const bool varbinary =
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(columnType, 0)))
                .startsWith("varbinary");
        sqlite3_reset(columnType);
        if (!varbinary) throw std::runtime_error("the Attachment column is not varbinary");
        Check(handle, sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        sqlite3_bind_text(insert, 1, caseNumber.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, FileSize);
        Check(handle, sqlite3_step(insert));
        sqlite3_reset(insert);
        const sqlite3_int64 rowid = sqlite3_last_insert_rowid(handle);
        sqlite3_blob* blob = nullptr;
        Check(handle,
              sqlite3_blob_open(handle, "main", "CaseAttachments", "Attachment", rowid, 1, &blob));
        QFile in(files.source);
        in.open(QIODevice::ReadOnly);
        for (int offset = 0; const qint64 n = in.read(block.data(), BlockSize); offset += n)
            Check(handle, sqlite3_blob_write(blob, block.constData(), static_cast<int>(n), offset));
        sqlite3_blob_close(blob);
        Check(handle, sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr));

        Check(handle,
              sqlite3_blob_open(handle, "main", "CaseAttachments", "Attachment", rowid, 0, &blob));
        QFile out(QFile::decodeName(target));
        out.open(QIODevice::WriteOnly);
        const int size = sqlite3_blob_bytes(blob);
        for (int offset = 0; offset < size; offset += BlockSize) {
            const int n = std::min<int>(BlockSize, size - offset);
            Check(handle, sqlite3_blob_read(blob, block.data(), n, offset));
            out.write(block.constData(), n);
        }
        out.close();
        sqlite3_blob_close(blob);
        state.PauseTiming();
        Check(handle, sqlite3_exec(handle, "DELETE FROM CaseAttachments WHERE UniqueKey = 'direct'",
                                   nullptr, nullptr, nullptr));
        QFile::remove(QFile::decodeName(target));
        state.ResumeTiming();
    }
    sqlite3_finalize(columnType);
    sqlite3_finalize(insert);
    sqlite3_close(handle);
}

// The row of the case's list, deleted outside the timed part.
void DeleteListedRow(benchmark::State& state, db::Connection& offense) {
    state.PauseTiming();
    offense.Execute(QStringLiteral("DELETE FROM CaseAttachments WHERE AttachedToFKey = :C"),
                    {{QStringLiteral("C"), CaseNumber}});
    state.ResumeTiming();
}

void BM_AttachmentFrameAdd(benchmark::State& state) {
    AttachmentSite& files = AttachmentSite::Instance();
    const auto offense = files.site.Connect(QStringLiteral("OFFENSE"));
    db::Database database(*offense);
    TfraAttachments frame;
    frame.SetConnection(&database);
    frame.SetTableName(QStringLiteral("CaseAttachments"));
    frame.SetAttachedToFKey(CaseNumber);
    frame.resize(760, 420);
    frame.show();
    const QString source = files.source;
    ui::SetModalHandler(QStringLiteral("QFileDialog"), [&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(source);
        return int(QDialog::Accepted);
    });
    for (auto _ : state) {
        frame.miAddFromFile->trigger();
        if (frame.RecordCount() != 1) throw std::runtime_error("the frame listed no file");
        DeleteListedRow(state, *offense);
    }
    ui::ClearModalHandler(QStringLiteral("QFileDialog"));
}

// A window of the frame's size with a progress box as the frame shows one: a
// message over a bar, moved in steps of five percent, each move painted
// before the copy goes on.
class PlainProgress {
public:
    PlainProgress() {
        auto* layout = new QVBoxLayout(&panel_);
        layout->addWidget(new QLabel(QStringLiteral("Processing attachment..."), &panel_));
        layout->addWidget(&bar_);
        bar_.setRange(0, 100);
        panel_.setFrameShape(QFrame::Panel);
        panel_.setAutoFillBackground(true);
        panel_.setFixedSize(320, 64);
        panel_.hide();
        window_.resize(760, 420);
        window_.show();
    }

    // Shows the box at 0 % for the length of the work.
    void During(const std::function<void(const TTvProgressEvent&)>& work) {
        panel_.move((window_.width() - panel_.width()) / 2,
                    (window_.height() - panel_.height()) / 2);
        bar_.setValue(0);
        panel_.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        work([this](QObject*, quint8 percent, const QString&) {
            if (std::abs(percent - bar_.value()) < 5 && percent != 100) return;
            bar_.setValue(percent);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        panel_.hide();
    }

private:
    QWidget window_;
    QFrame panel_{&window_};
    QProgressBar bar_{&panel_};
};

void BM_AttachmentFrameDirect(benchmark::State& state) {
    AttachmentSite& files = AttachmentSite::Instance();
    const auto offense = files.site.Connect(QStringLiteral("OFFENSE"));
    db::Database database(*offense);
    TdtmAttachments store;
    store.SetConnection(&database);
    store.SetTableName(QStringLiteral("CaseAttachments"));
    store.SetAttachedToFKey(CaseNumber);
    PlainProgress progress;
    for (auto _ : state) {
        // The file asked for with Qt's own dialog, as the frame asks: made,
        // answered and closed (closing writes the dialog's state to Qt's
        // settings file).
        QStringList chosen;
        {
            QFileDialog dialog(nullptr, QStringLiteral("File to attach"));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFileMode(QFileDialog::ExistingFiles);
            dialog.selectFile(files.source);
            chosen = dialog.selectedFiles();
        }
        progress.During([&](const TTvProgressEvent& onProgress) {
            offense->StartTransaction();
            store.LoadAttachmentFromFile(store.CreateAttachmentRecord(),
                                         os::DrivePath(chosen.constFirst()), onProgress);
            offense->Commit();
        });
        DeleteListedRow(state, *offense);
    }
}

}  // namespace

static const bench::RatioRegistrar attachmentFrame(
    {"attachment_frame", "BM_AttachmentFrameAdd", "BM_AttachmentFrameDirect", 1.25},
    {BM_AttachmentFrameAdd, BM_AttachmentFrameDirect, 9, [](benchmark::internal::Benchmark* b) {
         b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
     }});
static const bench::RatioRegistrar attachmentIo(
    {"attachment_io", "BM_AttachmentStore", "BM_AttachmentDirect", 1.5},
    {BM_AttachmentStore, BM_AttachmentDirect, 9, [](benchmark::internal::Benchmark* b) {
         b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
     }});
