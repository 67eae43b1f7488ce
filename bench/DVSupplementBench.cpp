/*
 * Times two things done with one supplement, viewing it in its editor and saving its print as a
 * PDF, each against a cheaper counterpart. DVSupplementSite prepares both on first use: it answers
 * the editor's modal, runs each operation once to warm up and once with the statement log on, and
 * keeps the logged statements, a floor built from the shown form and the rows for the document.
 * The direct benchmarks then replay those statements and add the bare window or the bare PDF.
 */
#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "libs/ReportLayout.h"
#include "platform/ui/Modal.h"
#include "supplements/fmDVSupplementDetail.h"
#include "supplements/fmOffenseReportDVSupplementPrint.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDialog>
#include <QTemporaryDir>

// The domestic-violence supplement of the report that ReportOpenBench opens.
// The editor viewing it, from the call until the form is shown (its
// datasets open, laid out) and freed, against its floor made, shown and
// freed with the statements the viewing ran; and its print saved to a PDF,
// against the procedures' statements run directly and the same document,
// filled from the procedures' rows, drawn on a PDF writer.

namespace {

using bench::ReportSite;

// Relies on the modal handler that DVSupplementSite installs, which shows the form and closes it
// at once. The site must therefore exist before the first call.
void ViewSupplement() {
    TfrmDVSupplementDetail::Create_ViewDVSupplement(bench::DVSupplementKey, false);
    // What the event loop would have done meanwhile.
    QCoreApplication::processEvents();
}

class DVSupplementSite {
public:
    static DVSupplementSite& Instance() {
        static DVSupplementSite site;
        return site;
    }
    const std::vector<db::LoggedStatement>& EditorStatements() const { return editor_; }
    const std::vector<db::LoggedStatement>& PrintStatements() const { return print_; }
    // A pattern and not a window to show: the floor benchmark builds a fresh copy from it in each
    // iteration.
    const QWidget& Floor() const { return *floor_; }
    QString File() const { return folder_.filePath(QStringLiteral("dv.pdf")); }

    // Makes a new form each time, so a save includes setting the form up and running its
    // statements. Both print benchmarks write to the same file, each save replacing the last.
    void SaveToPdf() const {
        TfrmOffenseReportDVSupplementPrint form;
        form.SetSupplementKey(bench::DVSupplementKey);
        form.SetConnection(&ReportSite::Instance().Module().dbOffense);
        form.Report().SaveToPDF(File());
    }
    // The document of the procedures' rows as they were read once.
    layout::Document Document() const {
        return TfrmOffenseReportDVSupplementPrint::MakeDocument(&supplement_, charges_, false);
    }

private:
    // The order matters: the handler comes before the first viewing, and each warming run comes
    // before its logged run, so that statements run just to fill the caches stay out of the logs.
    DVSupplementSite() {
        ui::SetModalHandler(QStringLiteral("TfrmDVSupplementDetail"), [this](QDialog& form) {
            form.show();
            // Layout requests are normally posted and wait for the event loop. Sending them now
            // has the form laid out before the floor is built from it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Built in the first, warming call only; later viewings find it there and do not pay
            // for it.
            if (!floor_) floor_ = bench::BuildFloor(form);
            form.close();
            return 0;
        });
        ViewSupplement();  // warms the statement caches
        db::SetStatementLogForTesting(&editor_);
        ViewSupplement();
        db::SetStatementLogForTesting(nullptr);
        SaveToPdf();
        db::SetStatementLogForTesting(&print_);
        SaveToPdf();
        db::SetStatementLogForTesting(nullptr);
        db::Connection& offense = ReportSite::Instance().Module().dbOffense.Connection();
        db::Parameters call = {{QStringLiteral("@SupplementKey"), bench::DVSupplementKey}};
        const auto row =
            offense.CallProcedure(QStringLiteral("tvsp_GetOffenseReportDVSupplement"), call);
        // Without a row the map stays empty, and the document is then made from no values.
        for (int c = 0; c < row->ColumnCount() && row->RowCount() > 0; ++c)
            supplement_.insert(row->Columns()[c].name, row->Value(0, c));
        const auto charges =
            offense.CallProcedure(QStringLiteral("tvsp_GetOffenseReportDVSuppCharges"), call);
        // Takes the first three columns by position, so it depends on the order in which the
        // procedure returns them.
        for (qsizetype r = 0; r < charges->RowCount(); ++r)
            charges_.append({charges->Value(r, 0).toString(), charges->Value(r, 1).toString(),
                             charges->Value(r, 2).toString()});
        // A widget has to be destroyed while the application still exists, and this static site
        // would outlive it.
        bench::BeforeApplicationEnds([this] { floor_.reset(); });
    }

    std::vector<db::LoggedStatement> editor_, print_;
    std::unique_ptr<QWidget> floor_;
    QTemporaryDir folder_;
    QVariantMap supplement_;
    QList<QStringList> charges_;
};

void BM_DVEditorOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    // Makes the site before the loop, so that neither its set-up nor its logged runs are timed.
    DVSupplementSite::Instance();
    for (auto _ : state)
        ViewSupplement();
}

void BM_FloorDVEditorOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const DVSupplementSite& site = DVSupplementSite::Instance();
    for (auto _ : state) {
        // The copy is a temporary that is freed at the end of this statement, so making, showing
        // and freeing it are all timed.
        bench::ShowFloor(*bench::BuildFloor(site.Floor()));
        bench::Replay(site.EditorStatements());
    }
    state.counters["statements"] = static_cast<double>(site.EditorStatements().size());
}

void BM_DVPrintPdf(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const DVSupplementSite& site = DVSupplementSite::Instance();
    for (auto _ : state)
        site.SaveToPdf();
}

void BM_DirectDVPrintPdf(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const DVSupplementSite& site = DVSupplementSite::Instance();
    for (auto _ : state) {
        // The replay stands for the cost of the queries; its rows are not used. The document is
        // built from the rows kept by the site, anew in each iteration, so filling it is timed as
        // well.
        bench::Replay(site.PrintStatements());
        benchmark::DoNotOptimize(layout::WritePdf(site.Document(), site.File()));
    }
    state.counters["statements"] = static_cast<double>(site.PrintStatements().size());
}

const bench::RatioRegistrar DVEditorOpen({"dv_editor_open", "BM_DVEditorOpen",
                                          "BM_FloorDVEditorOpen", 2},
                                         {BM_DVEditorOpen, BM_FloorDVEditorOpen, 9,
                                          bench::InMilliseconds});
const bench::MedianRegistrar DVEditorOpenMedian({"dv_editor_open", "BM_DVEditorOpen", 60});
const bench::RatioRegistrar DVPrintPdf({"dv_print_pdf", "BM_DVPrintPdf", "BM_DirectDVPrintPdf",
                                        1.5},
                                       {BM_DVPrintPdf, BM_DirectDVPrintPdf, 9,
                                        bench::InMilliseconds});
const bench::MedianRegistrar DVPrintPdfMedian({"dv_print_pdf", "BM_DVPrintPdf", 200});

}  // namespace
