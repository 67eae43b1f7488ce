#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "involvements/fmOFF_VEH.h"
#include "platform/ui/Modal.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDialog>
#include <array>

// The vehicle editor's showing of each of the five vehicles of the report
// that ReportOpenBench opens, up to its modal showing (shown, laid out, not
// painted), against its floor shown with the statements that showing ran,
// as the engine logged them, run directly on the same connections.

namespace {

using bench::ReportSite;

class VehicleEditorSite {
public:
    static VehicleEditorSite& Instance() {
        static VehicleEditorSite site;
        return site;
    }
    const QString& Error() const { return error_; }
    // The next vehicle's showing, round the five.
    void ShowNext() {
        Show(next_);
        next_ = (next_ + 1) % Vehicles;
    }
    // The editor's floor as it first showed.
    QWidget& Floor() const { return *floor_; }
    const std::vector<db::LoggedStatement>& NextStatements() {
        const auto& statements = statements_[next_];
        next_ = (next_ + 1) % Vehicles;
        return statements;
    }

private:
    static constexpr int Vehicles = 5;

    VehicleEditorSite() {
        ReportSite& site = ReportSite::Instance();
        error_ = site.Error();
        if (!error_.isEmpty()) return;
        ui::SetModalHandler(QStringLiteral("TfrmOFF_VEH"), [this](QDialog& form) {
            form.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (!floor_) floor_ = bench::BuildFloor(form);
            form.close();
            return 0;
        });
        form_.reset(fmOFF_VEH::CreateVehicleEditorForm());
        // Another benchmark's editor may have closed the report.
        site.Module().SetParamsAndOpenOffense(bench::ReportKey);
        db::DataSet& vehicles = site.Module().tblOFF_VEH;
        for (vehicles.First(); !vehicles.Eof() && keys_.size() < Vehicles; vehicles.Next())
            keys_.push_back(vehicles.FieldByName(QStringLiteral("UniqueKey")).AsString());
        if (keys_.size() != Vehicles) {
            error_ = QStringLiteral("the report has not its five vehicles");
            return;
        }
        for (int i = 0; i < Vehicles; ++i)
            Show(i);  // warms the statement caches
        for (int i = 0; i < Vehicles; ++i) {
            db::SetStatementLogForTesting(&statements_[i]);
            Show(i);
            db::SetStatementLogForTesting(nullptr);
        }
        bench::BeforeApplicationEnds([this] { floor_.reset(); });
    }
    void Show(int i) {
        db::DataSet& vehicles = ReportSite::Instance().Module().tblOFF_VEH;
        vehicles.Locate(QStringLiteral("UniqueKey"), keys_[i]);
        fmOFF_VEH::ShowOffenseVehicle(false,
                                      vehicles.FieldByName(QStringLiteral("CODE2")).AsString());
        QCoreApplication::processEvents();
    }

    QString error_;
    std::unique_ptr<QWidget> form_;
    std::unique_ptr<QWidget> floor_;
    std::vector<QString> keys_;
    std::array<std::vector<db::LoggedStatement>, Vehicles> statements_;
    int next_ = 0;
};

void BM_VehicleEditorOpen(benchmark::State& state) {
    VehicleEditorSite& site = VehicleEditorSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state) {
        site.ShowNext();
        bench::HandlePostedEvents(state);
    }
}

// The form is made once and kept, as the program keeps it: so is its floor.
void BM_FloorVehicleEditorOpen(benchmark::State& state) {
    VehicleEditorSite& site = VehicleEditorSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state) {
        bench::ShowFloor(site.Floor());
        bench::Replay(site.NextStatements());
        bench::HandlePostedEvents(state);
    }
}

const bench::RatioRegistrar VehicleEditorOpen({"vehicle_editor_open", "BM_VehicleEditorOpen",
                                               "BM_FloorVehicleEditorOpen", 2},
                                              {BM_VehicleEditorOpen, BM_FloorVehicleEditorOpen, 9,
                                               bench::InMilliseconds});
const bench::MedianRegistrar VehicleEditorOpenMedian({"vehicle_editor_open", "BM_VehicleEditorOpen",
                                                      50});

}  // namespace
