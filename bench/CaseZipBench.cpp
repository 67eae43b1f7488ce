/*
 * Times the program's case export against the same work done by hand with SQLite and libzip.
 * ZipSite is built once and shared by both benchmarks: it adds the attachments, prepares the
 * exporter and its report output, answers the dialogs and opens a read-only connection for the
 * direct side. Set-up failures end up in its error text, which each benchmark checks before it
 * touches anything else. Both sides write into the site's temporary folder and report the size of
 * their zip, so the outputs can be compared as well as the times.
 */
#include "bench/AnsweringDialogs.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "documents/TvCaseExport.h"
#include "documents/utReportOutput.h"
#include "involvements/utLibraryHost.h"
#include "platform/os/Paths.h"
#include "platform/ui/Modal.h"
#include "server/Site.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zip.h>

// The case export zipping the report benchmarks' report (through the detailed
// print library) with three attachments of 20 MB of random bytes, every
// document selected and the dialogs answered at once, against the same
// library's SaveReportToPDF, the attachments read with sqlite3_blob_read into
// files and libzip's C API zipping those files. The attachments are added
// outside the timed part and removed after the run.

namespace {

using bench::ReportNo;
using bench::ReportSite;

// AddAttachments checks the rows it finds in the site file against this count.
constexpr int AttachmentCount = 3;
// 20,971,520 bytes, a multiple of four, so filling the buffer by 32-bit words leaves no byte
// unset.
constexpr qsizetype AttachmentSize = 20 * 1024 * 1024;

// Owns what the two benchmarks share. When Error() is not empty, the output, the exporter and the
// direct connection may be null and must not be used.
class ZipSite {
public:
    static ZipSite& Instance() {
        static ZipSite site;
        return site;
    }
    const QString& Error() const { return error_; }
    TtvReportOutput& Output() { return *output_; }
    TTvCaseExport& Exporter() { return *exporter_; }
    QString Target(const QString& name) const { return folder_.filePath(name); }
    // Stays owned by the site, which closes it in RemoveAttachments; callers only read through it.
    sqlite3* Direct() const { return direct_; }
    // In rowid order, which the direct side uses to number its file names.
    const std::vector<sqlite3_int64>& RowIds() const { return rowIds_; }

private:
    ZipSite() {
        ReportSite& site = ReportSite::Instance();
        error_ = site.Error();
        // Nothing has been added or installed yet, so leaving here without registering a teardown
        // is right.
        if (!error_.isEmpty()) return;
        site.MakeCurrent();
        SetProgramLibraryHost(LibraryHost());
        core::InstallDialogService(&dialogs_);
        try {
            AddAttachments(site.Root());
            output_ = std::make_unique<TtvReportOutput>();
            output_->SetLibraryFileName(bench::BuildLibrary(QStringLiteral("OffPrintDetailed.dll")));
            output_->SetEnabled(true);
            // The report the export names in it, for the direct side when it runs alone.
            output_->SetReportNumber(ReportNo);
            // The exporter is given a plain pointer to the output, which therefore has to be made
            // first and outlive it.
            exporter_ = std::make_unique<TTvCaseExport>(site.Module().dbOffense, nullptr);
            exporter_->SetOffenseReport(output_.get());
            exporter_->SetOffenseNumber(ReportNo);
            exporter_->SetIncludeCaseAttachments(true);
        } catch (const std::exception& e) {
            // Construction goes on after a failure, so that the teardown below is still registered
            // and removes attachments that were added before it.
            error_ = QString::fromUtf8(e.what());
        }
        ui::SetModalHandler(QStringLiteral("TfrmSelectDocuments"),
                            [](QDialog&) { return int(QDialog::Accepted); });
        // The zip of the last run goes first, so that nobody is asked to replace it.
        ui::SetModalHandler(QStringLiteral("QFileDialog"), [this](QDialog& form) {
            QFile::remove(Target(QStringLiteral("export.zip")));
            static_cast<QFileDialog&>(form).selectFile(Target(QStringLiteral("export.zip")));
            return int(QDialog::Accepted);
        });
        // The exporter goes before the output it points to. The rows go last, once nothing made
        // here can still read them.
        bench::BeforeApplicationEnds([this] {
            exporter_.reset();
            output_.reset();
            ui::ClearModalHandler(QStringLiteral("TfrmSelectDocuments"));
            ui::ClearModalHandler(QStringLiteral("QFileDialog"));
            RemoveAttachments();
        });
    }

    void AddAttachments(const QString& root) {
        site_ = std::make_unique<server::SiteFolder>(root);
        {
            const auto offense = site_->Connect(QStringLiteral("OFFENSE"));
            // Rows a run that was stopped left behind.
            offense->Execute(QStringLiteral("DELETE FROM CaseAttachments WHERE UniqueKey LIKE 'BENCHZIP%'"));
            // The fixed seed gives the same bytes on every run. Random bytes hardly compress, so
            // both sides deflate about the same 60 MB and the zips stay nearly that large.
            QRandomGenerator generator(11);
            for (int i = 0; i < AttachmentCount; ++i) {
                QByteArray bytes(AttachmentSize, Qt::Uninitialized);
                generator.fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                    static_cast<qsizetype>(bytes.size() / sizeof(quint32)));
                offense->Execute(QStringLiteral("INSERT INTO CaseAttachments (UniqueKey, AttachedToFKey, "
                                                "FileName, DateAdded, Attachment) VALUES (:Key, :No, "
                                                ":Name, GETDATE(), :Bytes)"),
                                 {{QStringLiteral("Key"), QStringLiteral("BENCHZIP%1").arg(i)},
                                  {QStringLiteral("No"), ReportNo},
                                  {QStringLiteral("Name"), QStringLiteral("random%1.bin").arg(i)},
                                  {QStringLiteral("Bytes"), bytes}});
            }
        }
        // SQLite usually hands back a handle even when opening fails; it is kept in direct_, so
        // RemoveAttachments closes it in that case too.
        if (sqlite3_open_v2(QFile::encodeName(site_->SiteFile()).constData(), &direct_,
                            SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("the site file cannot be opened");
        // Compared here: the column's collation is the engine's own, unknown to
        // a plain connection.
        sqlite3_stmt* rows = nullptr;
        // A failed prepare leaves the statement null. The loop is then skipped, finalizing null
        // does nothing, and the count check below reports the failure.
        sqlite3_prepare_v2(direct_, "SELECT rowid, UniqueKey FROM CaseAttachments ORDER BY rowid",
                           -1, &rows, nullptr);
        while (rows && sqlite3_step(rows) == SQLITE_ROW)
            if (QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)))
                    .startsWith("BENCHZIP"))
                rowIds_.push_back(sqlite3_column_int64(rows, 0));
        sqlite3_finalize(rows);
        // Guards against a site file that does not show the rows just inserted, and against extra
        // ones: the direct side must zip the same three attachments as the export.
        if (rowIds_.size() != AttachmentCount)
            throw std::runtime_error("the attachments are not in the site file");
    }

    // Copes with a set-up that stopped halfway, when either member may still be null. The direct
    // connection is closed first, so it is not open on the file during the delete.
    void RemoveAttachments() {
        if (direct_) sqlite3_close(direct_);
        direct_ = nullptr;
        if (site_)
            site_->Connect(QStringLiteral("OFFENSE"))
                ->Execute(QStringLiteral("DELETE FROM CaseAttachments WHERE UniqueKey LIKE 'BENCHZIP%'"));
    }

    QString error_;
    // Holds the zips and the direct side's loose files, and is deleted along with the site.
    QTemporaryDir folder_;
    // Installed by address as the dialog service, so it has to live as long as exports run.
    bench::AnsweringDialogs dialogs_;
    std::unique_ptr<server::SiteFolder> site_;
    std::unique_ptr<TtvReportOutput> output_;
    std::unique_ptr<TTvCaseExport> exporter_;
    sqlite3* direct_ = nullptr;
    std::vector<sqlite3_int64> rowIds_;
};

void BM_ExportCaseZip(benchmark::State& state) {
    ZipSite& site = ZipSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    ReportSite::Instance().MakeCurrent();
    site.Exporter().SaveToZipFile();  // warm
    DeleteTemporaryFolders();
    for (auto _ : state) {
        site.Exporter().SaveToZipFile();
        // Reading the size and deleting the temporary folders stay out of the time. Removing the
        // previous zip does not, because the file dialog's handler does it during the export.
        state.PauseTiming();
        state.counters["bytes"] =
            static_cast<double>(QFileInfo(site.Target(QStringLiteral("export.zip"))).size());
        DeleteTemporaryFolders();
        state.ResumeTiming();
    }
}

// One blob into a file, in the store's block size.
void WriteBlob(sqlite3* db, sqlite3_int64 rowId, const QString& file) {
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(db, "main", "CaseAttachments", "Attachment", rowId, 0, &blob) != SQLITE_OK)
        throw std::runtime_error("no blob");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    const int size = sqlite3_blob_bytes(blob);
    QByteArray block(512000, Qt::Uninitialized);
    for (int at = 0; at < size;) {
        // The last block is cut to what remains: 20,971,520 bytes take 40 full blocks of 512,000
        // and one of 491,520.
        const int n = std::min<int>(static_cast<int>(block.size()), size - at);
        sqlite3_blob_read(blob, block.data(), n, at);
        out.write(block.constData(), n);
        at += n;
    }
    sqlite3_blob_close(blob);
}

// Does the export's steps one after the other: print the report, copy the blobs into files, zip
// the files. The loose files are part of the timed work.
void BM_DirectCaseZip(benchmark::State& state) {
    ZipSite& site = ZipSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    ReportSite::Instance().MakeCurrent();
    const QString folder = site.Target(QStringLiteral("direct"));
    for (auto _ : state) {
        // Needed in each iteration, since the folder is removed at the end of the one before.
        QDir().mkpath(folder + QStringLiteral("/Case Attachments"));
        const QString report = folder + QStringLiteral("/Offense Report.pdf");
        site.Output().SaveToPDF(report);
        std::vector<std::pair<QByteArray, QString>> files{{"Offense Report.pdf", report}};
        for (std::size_t i = 0; i < site.RowIds().size(); ++i) {
            // The name comes from the position in RowIds(), not from the row's FileName; the two
            // agree as long as the rowids follow the order of insertion.
            const QString name = QStringLiteral("Case Attachments/random%1.bin").arg(i);
            WriteBlob(site.Direct(), site.RowIds()[i], folder + u'/' + name);
            files.emplace_back(name.toUtf8(), folder + u'/' + name);
        }
        const QString target = site.Target(QStringLiteral("direct.zip"));
        // Truncating drops the entries of the previous iteration's zip; otherwise the new ones
        // would be added to an archive that already has those names.
        zip_t* archive = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        for (const auto& [name, path] : files) {
            zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
            const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
            // Level 0 means libzip's default level for deflate, not storing without compression.
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
        }
        // libzip has only noted the entries so far. Closing reads the files, compresses them and
        // writes the archive, so the files must exist until here and most of the zipping time
        // falls on this call.
        if (!archive || zip_close(archive) != 0)
            return state.SkipWithError("the direct zip could not be written");
        state.counters["bytes"] = static_cast<double>(QFileInfo(target).size());
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}

// Three repetitions a round: a round's median of two would be their mean,
// which one slow export moves.
const bench::RatioRegistrar CaseZip({"case_zip", "BM_ExportCaseZip", "BM_DirectCaseZip", 1.3},
                                    {BM_ExportCaseZip, BM_DirectCaseZip, 9,
                                     [](benchmark::internal::Benchmark* b) {
                                         // One iteration a repetition, so the library does not add
                                         // iterations to reach its minimum time.
                                         b->Unit(benchmark::kMillisecond)->Iterations(1);
                                     }});
const bench::MedianRegistrar CaseZipMedian({"case_zip", "BM_ExportCaseZip", 5000});

}  // namespace
