#include "bench/AnsweringDialogs.h"
#include "bench/Ratios.h"
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/faRMSSearch.h"
#include "foundation/fmLoginDialog.h"
#include "offense/dmOffense.h"
#include "offense/faOFFSearch.h"
#include "offense/fmOFF.h"
#include "offense/fmSplash.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utCaseTeamRoles.h"
#include "offense/utStartup.h"
#include "platform/core/DialogService.h"
#include "platform/db/Connection.h"
#include "platform/os/DriveTable.h"
#include "platform/os/System.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Install.h"
#include "platform/ui/Modal.h"
#include "server/ServerObjects.h"
#include "server/Site.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <memory>
#include <vector>

// The main window's searches on the 1,000,000-report site that tools/bench
// caches, against the statements the window sent, run directly: the first
// Search (F8) after login without criteria, and a Street Name search whose
// prefix matches one report in a thousand. The window's time runs from the
// Search command until the search is complete and the grid has painted its
// visible rows; the direct one prepares each statement and steps through as
// many rows as the grid fetched.

namespace {

// One report in a thousand lies on this street, for the prefix search.
const QString RareStreet = QStringLiteral("KESTREL CT");
const QString RarePrefix = QStringLiteral("KEST");

void MarkRareStreet(const server::SiteFolder& site) {
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    if (offense
            ->Query(QStringLiteral("SELECT TOP 1 OFFENSENO FROM Offense WHERE OC_STREET = :S"),
                    {{QStringLiteral("S"), RareStreet}})
            ->RowCount() > 0)
        return;
    offense->Execute(QStringLiteral("UPDATE Offense SET OC_STREET = :S WHERE ROWID % 1000 = 0"),
                     {{QStringLiteral("S"), RareStreet}});
}

// The program started on the site and logged in as a user without a unit
// filter; the list as the login leaves it.
class WindowSite {
public:
    // Never destroyed: its forms would outlive the application object.
    static WindowSite& Instance() {
        static WindowSite* site = new WindowSite;
        return *site;
    }
    const QString& Error() const { return error_; }
    TfrmOFF& Window() { return *frmOFF; }

    // The list as after login: open and empty, every criterion cleared.
    void Reset() {
        Window().fraOFFSearch->ClearAll();
        Window().fraOFFSearch->ClearSearchResults();
    }
    void SetStreet(const QString& prefix) {
        auto* pages = Window().fraOFFSearch->findChild<QTabWidget*>(QStringLiteral("pcSearch"));
        pages->setCurrentWidget(
            Window().fraOFFSearch->findChild<QWidget*>(QStringLiteral("tsLocation")));
        auto* street = Window().fraOFFSearch->findChild<QLineEdit*>(QStringLiteral("edtStreet"));
        street->setText(prefix);
        Window().fraOFFSearch->EditExit();
    }
    // The window as the user sees it before pressing F8: what clearing and
    // typing changed is painted.
    void Settle() { QApplication::processEvents(); }
    // Search (F8) until the grid has painted its rows.
    void Search() {
        Window().fraOFFSearch->findChild<QAction*>(QStringLiteral("actApply"))->trigger();
        Window().DBGridOFFENSE->viewport()->repaint();
    }
    // The list's statement as one search sent it, and how many rows the grid holds.
    std::vector<db::LoggedStatement> Record(int& rows) {
        std::vector<db::LoggedStatement> statements;
        db::SetStatementLogForTesting(&statements);
        Search();
        db::SetStatementLogForTesting(nullptr);
        // What the server's functions run inside the list's statement is part
        // of that statement's work, and so is not run again.
        const QString list = dtmOffense->tblOffenseMain.FinalSQL();
        std::erase_if(statements, [&list](const db::LoggedStatement& statement) {
            return statement.sql != list;
        });
        rows = Window().DBGridOFFENSE->Model().rowCount();
        return statements;
    }

private:
    WindowSite() {
        const QString root = qEnvironmentVariable("TERVALA_BENCH_SITE");
        if (root.isEmpty()) {
            error_ = QStringLiteral("TERVALA_BENCH_SITE is not set; run tools/bench");
            return;
        }
        server::RegisterServerObjects();
        MarkRareStreet(server::SiteFolder(root));
        os::SetProgramFile(root + QStringLiteral("/Tervala.App/offense"));
        // The login copies the spelling dictionary to drive C:, which is the site here.
        os::DriveTable::Install(os::DriveTable::Parse(QStringLiteral("C: fixed ") + root));
        ui::InstallUi();
        core::InstallDialogService(&dialogs_);
        ConfigureApplicationIdentity(os::ProgramFile(), {});
        SetProgramParameters({});
        MastCfgLoggedInPerNo.Install([] { return QString(); });
        MastCfgUserPrimaryAgency.Install([] { return QString(); });
        TfraRMSSearch::NormalizeReportNumberEdit.Install(
            [](QLineEdit& edit) { NormalizeReportNumberEdit(edit); });
        TdtmOffense::MNIFactory.Install([]() -> TdtmMNI* { return nullptr; });
        TdtmAccess::LoginDialog.Install(ShowLoginDialog);
        CaseInvTeamRoles.Install(NoCaseDataModuleYet);
        CreateVolkeryDataModule.Install([](QObject*) -> QObject* { return nullptr; });
        CreateSRRDataModule.Install([](QObject*) -> QObject* { return nullptr; });
        CreateOffenseReportForm.Install([]() -> QWidget* { return nullptr; });
        CreateVehicleEditorForm.Install([]() -> QWidget* { return nullptr; });
        CreateCICListForm.Install([]() -> QWidget* { return nullptr; });
        ui::SetModalHandler(QStringLiteral("TfrmLoginDialog"), [](QDialog& dialog) {
            auto& form = static_cast<TfrmLoginDialog&>(dialog);
            form.edtUserName->setText(QStringLiteral("ADMIN"));
            form.edtPassword->setText(QStringLiteral("ADMIN2026"));
            form.btnLogin->click();
            return form.result();
        });
        TfrmSplash splash;
        CreateStartupObjects(splash, &owner_, forms_);
        Window().show();
        if (Window().ExitStatus()) error_ = QStringLiteral("the login was refused");
    }

    bench::AnsweringDialogs dialogs_;
    QObject owner_;
    TStartupForms forms_;
    QString error_;
};

void WindowSearch(benchmark::State& state, const QString& street) {
    WindowSite& site = WindowSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state) {
        state.PauseTiming();
        site.Reset();
        if (!street.isEmpty()) site.SetStreet(street);
        site.Settle();
        state.ResumeTiming();
        site.Search();
    }
    state.counters["rows"] = site.Window().DBGridOFFENSE->Model().rowCount();
}

void DirectSearch(benchmark::State& state, const QString& street) {
    WindowSite& site = WindowSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    site.Reset();
    if (!street.isEmpty()) site.SetStreet(street);
    int rows = 0;
    const std::vector<db::LoggedStatement> statements = site.Record(rows);
    for (auto _ : state)
        for (const db::LoggedStatement& statement : statements) {
            db::Parameters parameters = statement.parameters;
            const auto result =
                statement.connection->Query(statement.sql, parameters, db::Fetch::OnDemand);
            result->Fetch(rows);
            benchmark::DoNotOptimize(result->RowCount());
        }
    state.counters["statements"] = static_cast<double>(statements.size());
}

void BM_WindowMainList(benchmark::State& state) {
    WindowSearch(state, QString());
}
void BM_DirectMainList(benchmark::State& state) {
    DirectSearch(state, QString());
}
void BM_WindowStreetSearch(benchmark::State& state) {
    WindowSearch(state, RarePrefix);
}
void BM_DirectStreetSearch(benchmark::State& state) {
    DirectSearch(state, RarePrefix);
}

const bench::RatioRegistrar MainList({"main_list", "BM_WindowMainList", "BM_DirectMainList", 1.5},
                                     {BM_WindowMainList, BM_DirectMainList, 9,
                                      bench::InMilliseconds});
const bench::RatioRegistrar StreetSearch({"street_search", "BM_WindowStreetSearch",
                                          "BM_DirectStreetSearch", 1.5},
                                         {BM_WindowStreetSearch, BM_DirectStreetSearch, 9,
                                          bench::InMilliseconds});

}  // namespace
