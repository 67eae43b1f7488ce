/*
 * Times the showing of a vehicle's CIC history, in a form made once, against a floor widget shown
 * with the same statements. A shared site opens the report, adds the history rows and keeps the
 * form, the floor, the parameters and the logged statements between iterations, so that the timed
 * part is little more than the showing itself. If the report site has an error, the shared site
 * holds just that error, and both benchmarks report it instead of running.
 */
#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "outside/fmCICList.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/ui/Modal.h"
#include "server/Site.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>

// "CIC History" of a vehicle of the report that ReportOpenBench opens, with
// 50 history rows, up to its modal showing (the list opened, the item's
// entered state read, the actions updated, the caption set), against its
// floor shown with the statements that showing ran, run directly.

namespace {

using bench::ReportSite;

// A database that already has the rows keeps its old number of them: AddHistory adds them all or
// none.
constexpr int HistoryRows = 50;

class CICHistorySite {
public:
    // The first benchmark to call this does the whole setup ahead of its timed loop; the other
    // finds it done.
    static CICHistorySite& Instance() {
        static CICHistorySite site;
        return site;
    }
    const QString& Error() const { return error_; }
    void Show() { TfrmCICList::ShowHistory(showing_); }
    // Call this only when Error() is empty: otherwise the constructor returned before the floor
    // was made, and the pointer is null.
    QWidget& Floor() const { return *floor_; }
    const std::vector<db::LoggedStatement>& Statements() const { return statements_; }

private:
    CICHistorySite() {
        ReportSite& site = ReportSite::Instance();
        error_ = site.Error();
        if (!error_.isEmpty()) return;
        TdtmOffense& m = site.Module();
        m.SetParamsAndOpenOffense(bench::ReportKey);
        const QString vehicle = m.tblOFF_VEH.FieldByName(QStringLiteral("UniqueKey")).AsString();
        AddHistory(server::SiteFolder(site.Root()), vehicle);
        // The layout requests are delivered first, so that the floor is taken from a form already
        // laid out. Later showings find floor_ set and just show and close.
        ui::SetModalHandler(QStringLiteral("TfrmCICList"), [this](QDialog& form) {
            form.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (!floor_) floor_ = bench::BuildFloor(form);
            form.close();
            return 0;
        });
        // Made ahead of the showings, so that constructing the form stays out of the measured
        // time, as building the floor does on the other side.
        form_ = std::make_unique<TfrmCICList>();
        frmCICList = form_.get();
        showing_.Connection = &m.dbRMS;
        showing_.ReportKey = bench::ReportKey;
        showing_.ReportNumber = bench::ReportNo;
        showing_.AccessLevel = QStringLiteral("FA");
        // Reads the vehicle table's current row by column name; a column the table lacks gives an
        // invalid QVariant.
        showing_.Item = CICVehicleItem([&m](const QString& column) {
            const db::Field* field = m.tblOFF_VEH.FindField(column);
            return field ? field->Value() : QVariant();
        });
        Show();  // warms the statement caches
        // Starts after the warming call, so that the floor replays what a repeated showing runs,
        // and ends before the timed ones.
        db::SetStatementLogForTesting(&statements_);
        Show();
        db::SetStatementLogForTesting(nullptr);
        // Runs while the QApplication still exists. The global is cleared before the form is
        // freed, so that it is not left pointing at a deleted one.
        bench::BeforeApplicationEnds([this] {
            floor_.reset();
            frmCICList = nullptr;
            form_.reset();
        });
    }
    // The vehicle's rows, added once; the form makes entries by hand here:
    // the assembly's own start is not the form's cost.
    static void AddHistory(const server::SiteFolder& site, const QString& vehicle) {
        const auto cfg = site.Connect(QStringLiteral("CFG"));
        // Done in every process, ahead of the check for existing rows, so the setting is restored
        // even if it was changed since the rows were written.
        cfg->Execute(QStringLiteral("UPDATE SharedINI SET VariableValue = 'False' WHERE "
                                    "VariableGroup = 'CIC.Entry' AND VariableId = "
                                    "'ElectronicEntryEnabled'"));
        const auto rms = site.Connect(QStringLiteral("RMS"));
        // This has to be the key that the loop gives to i = 1. The rows are committed together, so
        // finding the first means that all are there.
        if (rms->Query(QStringLiteral("SELECT 1 FROM CIC_Entry WHERE UniqueKey = 'BENCHCIC0000000000001'"))
                ->RowCount() > 0)
            return;
        rms->StartTransaction();
        // The rows lie one minute apart, from 00:01 to 00:50, and alternate between two
        // categories, 25 of each.
        for (int i = 1; i <= HistoryRows; ++i)
            rms->Execute(
                QStringLiteral("INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ReportNumber, "
                               "ItemFKey, ItemCategory, ItemType, ItemDescription, ReportType, "
                               "UserPerNo, EventDateTime, EventCategory, Method, NICNumber, "
                               "Comments) VALUES (:Key, :Report, :No, :Item, 4, 0, 'VEHICLE', "
                               "'O', '00100', :At, :Category, 0, "
                               "'V123456789', 'Bench entry')"),
                {{QStringLiteral("Key"), QStringLiteral("BENCHCIC%1").arg(i, 13, 10, QChar(u'0'))},
                 {QStringLiteral("Report"), bench::ReportKey},
                 {QStringLiteral("No"), bench::ReportNo},
                 {QStringLiteral("Item"), vehicle},
                 {QStringLiteral("At"),
                  QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(60 * i)},
                 {QStringLiteral("Category"), i % 2 ? 105001 : 105004}});
        rms->Commit();
    }

    QString error_;
    TCICHistoryShowing showing_;
    std::unique_ptr<TfrmCICList> form_;
    std::unique_ptr<QWidget> floor_;
    std::vector<db::LoggedStatement> statements_;
};

void BM_CICHistoryShow(benchmark::State& state) {
    CICHistorySite& site = CICHistorySite::Instance();
    // The reporter keeps this message and gives it as the reason in the skipped ratio line.
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state) {
        site.Show();
        // Events that the showing leaves behind are handled with the timing paused, so they
        // neither count here nor pile up into the next showing.
        bench::HandlePostedEvents(state);
    }
}

void BM_FloorCICHistoryShow(benchmark::State& state) {
    CICHistorySite& site = CICHistorySite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state) {
        // The same widget is shown each time, to match the form that is reused on the other side.
        bench::ShowFloor(site.Floor());
        bench::Replay(site.Statements());
        bench::HandlePostedEvents(state);
    }
}

// The two sides are registered by turns, so that a slow phase of the machine falls on both.
const bench::RatioRegistrar CICHistoryShow({"cic_history_show", "BM_CICHistoryShow",
                                            "BM_FloorCICHistoryShow", 2},
                                           {BM_CICHistoryShow, BM_FloorCICHistoryShow, 9,
                                            bench::InMilliseconds});
// Takes the form's own times, pooled over all rounds, against a goal of 30 milliseconds; the floor
// has no part in it.
const bench::MedianRegistrar CICHistoryShowMedian({"cic_history_show", "BM_CICHistoryShow", 30});

}  // namespace
