/*
 * Times a library-made PDF against a hand-made one built from the same queries. PdfSite, built
 * once and shared by both benchmarks, saves the report twice while it is constructed: the first
 * save warms up, the second fills the statement log. The library side then repeats the save, while
 * the direct side runs the log, gathers each result into a section and draws the document. Both
 * sides must find Error() empty before they use the site.
 */
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "documents/utReportOutput.h"
#include "involvements/utLibraryHost.h"
#include "libs/ReportLayout.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The comprehensive print library saving the report benchmarks' report as
// PDF, against the statements it ran (as the engine logged them, with their
// parameters) run directly, their rows put into the same document model and
// drawn by the same layout on a PDF writer. The library is enabled outside
// the timed part.

namespace {

using bench::ReportNo;
using bench::ReportSite;

class PdfSite {
public:
    static PdfSite& Instance() {
        static PdfSite site;
        return site;
    }
    const QString& Error() const { return error_; }
    TtvReportOutput& Output() { return *output_; }
    QString Target(const char* name) const { return folder_.filePath(QLatin1String(name)); }
    const std::vector<db::LoggedStatement>& Statements() const { return statements_; }

private:
    // On failure the constructor still completes with error_ set, so the static is not built again
    // and both benchmarks skip with the same message. Output() may then have no object to return.
    PdfSite() {
        ReportSite& site = ReportSite::Instance();
        error_ = site.Error();
        if (!error_.isEmpty()) return;
        SetProgramLibraryHost(LibraryHost());
        try {
            output_ = std::make_unique<TtvReportOutput>();
            output_->SetLibraryFileName(bench::BuildLibrary(QStringLiteral("OffPrintComprehensive.dll")));
            output_->SetReportNumber(ReportNo);
            output_->SetUserName(QStringLiteral("BENCH"));
            output_->SetEnabled(true);
            // Saved once unlogged, so that statements only a first save runs stay out of the
            // replayed list.
            output_->SaveToPDF(Target("warm.pdf"));
            db::SetStatementLogForTesting(&statements_);
            output_->SaveToPDF(Target("logged.pdf"));
            db::SetStatementLogForTesting(nullptr);
        } catch (const std::exception& e) {
            // A throw from the logged save skips the reset above; without this one, later
            // statements would still be logged into statements_.
            db::SetStatementLogForTesting(nullptr);
            error_ = QString::fromUtf8(e.what());
        }
    }

    QString error_;
    // Declared before output_, so the folder is removed only after output_ is destroyed.
    QTemporaryDir folder_;
    std::unique_ptr<TtvReportOutput> output_;
    std::vector<db::LoggedStatement> statements_;
};

void BM_LibraryReportPdf(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    PdfSite& site = PdfSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state)
        site.Output().SaveToPDF(site.Target("library.pdf"));
    state.counters["statements"] = static_cast<double>(site.Statements().size());
}

void BM_DirectReportPdf(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    PdfSite& site = PdfSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state) {
        layout::Document document;
        document.heading = {QStringLiteral("OFFENSE REPORT"), ReportNo, QString()};
        for (const db::LoggedStatement& statement : site.Statements()) {
            // Copied for each run, so the logged parameters stay unchanged for the next iteration.
            db::Parameters parameters = statement.parameters;
            const auto rows = statement.connection->Query(statement.sql, parameters);
            layout::Section section;
            for (int c = 0; c < rows->ColumnCount(); ++c)
                section.captions << rows->Columns()[static_cast<std::size_t>(c)].name;
            for (int r = 0; r < static_cast<int>(rows->RowCount()); ++r) {
                QStringList cells;
                // Reads every column as text before the cut to six: a row of 20 columns costs 20
                // conversions and keeps 6 cells.
                for (int c = 0; c < rows->ColumnCount(); ++c)
                    cells << rows->Value(r, c).toString();
                section.rows << cells;
            }
            // The library prints a few columns of each; so does this.
            section.captions = section.captions.mid(0, 6);
            for (QStringList& row : section.rows)
                row = row.mid(0, 6);
            document.sections << section;
        }
        // Local to the iteration, so the writer's creation and teardown are timed too.
        QPdfWriter writer(site.Target("direct.pdf"));
        writer.setResolution(layout::Resolution);
        layout::SetUpPage(writer);
        layout::Draw(document, writer);
    }
}

// With a direct median of 20 ms, the library side meets the target up to 30 ms.
const bench::RatioRegistrar ReportPdf({"report_pdf", "BM_LibraryReportPdf", "BM_DirectReportPdf",
                                       1.5},
                                      {BM_LibraryReportPdf, BM_DirectReportPdf, 9,
                                       bench::InMilliseconds});

}  // namespace
