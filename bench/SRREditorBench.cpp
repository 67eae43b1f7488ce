#include "bench/AnsweringDialogs.h"
#include "bench/EditorSite.h"
#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "foundation/dmAccess.h"
#include "offense/utStartup.h"
#include "platform/ui/Modal.h"
#include "server/Site.h"
#include "supplements/dmSRR.h"
#include "supplements/fmSRR.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDialog>

// A subject-resistance report of the report that ReportOpenBench opens: 5
// officers with 3 measures each, 3 witnesses, 5 narratives and 15 codes per
// category, added outside the timed part. The editor opened through its
// entry routine, as the report editor showing the offense report opens it,
// up to the modal showing (showing steps and the report editor's queued edit
// check done, layout settled) and closed, against its floor made and shown
// with the statements the opening ran.

namespace {

using bench::ReportSite;

const QString SRRKey = QStringLiteral("BENCHSRRREPORT00000001");

QString Key(const char* kind, int n) {
    return QStringLiteral("BENCHSRR%1%2").arg(QLatin1String(kind)).arg(n, 10, 10, QChar(u'0'));
}

// The rows, once per cached site.
void AddSubjectResistance(const QString& root) {
    const server::SiteFolder site(root);
    const auto rms = site.Connect(QStringLiteral("RMS"));
    if (rms->Query(QStringLiteral("SELECT 1 FROM SRR_SubjectResistance WHERE UniqueKey = :Key"),
                   {{QStringLiteral("Key"), SRRKey}})
            ->RowCount() > 0)
        return;
    const QVariant person =
        rms->Query(QStringLiteral("SELECT MIN(UniqueKey) FROM Offense..Off_Per WHERE "
                                  "OffenseReportUniqueFKey = :Report"),
                   {{QStringLiteral("Report"), bench::ReportKey}})
            ->Value(0, 0);
    rms->StartTransaction();
    for (int category = 1; category <= 7; ++category)
        for (int n = 0; n < 15; ++n)
            rms->Execute(QStringLiteral("INSERT INTO Cfg..CfgSubjectResistanceChoices (UniqueKey, "
                                        "Description, Include, Category) VALUES (:Key, :Text, "
                                        ":Include, :Category)"),
                         {{QStringLiteral("Key"), Key("C", category * 100 + n)},
                          {QStringLiteral("Text"), QStringLiteral("Code %1-%2").arg(category).arg(n)},
                          {QStringLiteral("Include"), n != 14},
                          {QStringLiteral("Category"), category}});
    const db::Parameters report = {{QStringLiteral("Key"), SRRKey},
                                   {QStringLiteral("No"), bench::ReportNo},
                                   {QStringLiteral("Offense"), bench::ReportKey},
                                   {QStringLiteral("Person"), person}};
    const auto exec = [&rms, &report](const QString& sql, db::Parameters more = {}) {
        db::Parameters all = report;
        for (const db::Parameter& p : more.Items())
            all.Set(p.name, p.value);
        rms->Execute(sql, all);
    };
    exec(QStringLiteral("INSERT INTO SRR_SubjectResistance (UniqueKey, OFFENSENO, "
                        "OffenseReportUniqueFKey, OffenseReportPersonUniqueFKey, ReportDateTime, "
                        "IncidentDateTime, Street, LocationType) VALUES (:Key, :No, :Offense, "
                        ":Person, '2026-12-01 14:30', '2026-11-30 22:15', 'MAIN ST', :Code)"),
         {{QStringLiteral("Code"), Key("C", 500)}});
    exec(QStringLiteral("INSERT INTO SRR_Injuries (UniqueKey, FKPerson, InjuryLocation) VALUES "
                        "(:Row, :Key, :Code)"),
         {{QStringLiteral("Row"), Key("SI", 0)}, {QStringLiteral("Code"), Key("C", 400)}});
    for (int o = 0; o < 5; ++o) {
        const QString officer = Key("E", o);
        exec(QStringLiteral("INSERT INTO SRR_Employees (UniqueKey, FKReport, OffenseNo, Name, "
                            "CallNo, Unit, PerNo) VALUES (:Row, :Key, :No, :Name, '  101', "
                            "'PATROL', :PerNo)"),
             {{QStringLiteral("Row"), officer},
              {QStringLiteral("Name"), QStringLiteral("OFFICER %1").arg(o)},
              {QStringLiteral("PerNo"), QStringLiteral("0090%1").arg(o)}});
        for (int m = 0; m < 3; ++m)
            exec(QStringLiteral("INSERT INTO SRR_ControlMeasures (UniqueKey, FKEmployee, "
                                "ControlType, Effective, Notes) VALUES (:Row, :Officer, :Code, 1, "
                                "'Applied once.')"),
                 {{QStringLiteral("Row"), Key("M", o * 10 + m)},
                  {QStringLiteral("Officer"), officer},
                  {QStringLiteral("Code"), Key("C", 200 + m)}});
        exec(QStringLiteral("INSERT INTO SRR_Injuries (UniqueKey, FKPerson, InjuryLocation) "
                            "VALUES (:Row, :Officer, :Code)"),
             {{QStringLiteral("Row"), Key("OI", o)},
              {QStringLiteral("Officer"), officer},
              {QStringLiteral("Code"), Key("C", 401)}});
        exec(QStringLiteral("INSERT INTO SRR_Resistance (UniqueKey, FKPerson, ResistanceType) "
                            "VALUES (:Row, :Officer, :Code)"),
             {{QStringLiteral("Row"), Key("R", o)},
              {QStringLiteral("Officer"), officer},
              {QStringLiteral("Code"), Key("C", 100)}});
        exec(QStringLiteral("INSERT INTO SRR_Narrative (UniqueKey, FKReport, Narrative, "
                            "RptOffName, Finished, Approved, DateAdded) VALUES (:Row, :Key, "
                            "'The subject pulled away.', :Name, 0, 0, '2026-12-01')"),
             {{QStringLiteral("Row"), Key("N", o)},
              {QStringLiteral("Name"), QStringLiteral("OFFICER %1").arg(o)}});
    }
    for (int w = 0; w < 3; ++w)
        exec(QStringLiteral("INSERT INTO SRR_Witness (UniqueKey, FKReport, OffenseNo, Name, "
                            "LName) VALUES (:Row, :Key, :No, :Name, :Name)"),
             {{QStringLiteral("Row"), Key("W", w)},
              {QStringLiteral("Name"), QStringLiteral("WITNESS %1").arg(w)}});
    rms->Commit();
}

class SRRSite {
public:
    static SRRSite& Instance() {
        static SRRSite site;
        return site;
    }
    const QString& Error() const { return error_; }
    const std::vector<db::LoggedStatement>& Statements() const { return statements_; }
    // The report's log rows go, so that the replay can add the logged ones
    // again under their keys.
    void ForgetLoggedRows() const {
        dtmSRR->dbSRR.ExecSQL(QStringLiteral("DELETE FROM SRR_Log WHERE KEY1 = :Key"), {SRRKey});
    }
    const QWidget& Floor() const { return *floor_; }

    // Opens the report in the editor while the report editor shows the
    // offense report; false with the error when the opening took another road. A report the data module does not find (a site other
    // than the one given the rows) is a new report, whose subject picker would
    // wait for a user: every form but the editor is refused at once and named.
    bool View() {
        QString refused;
        ui::SetModalHandler(QStringLiteral("QDialog"), [&refused](QDialog& form) {
            refused = QString::fromLatin1(form.metaObject()->className());
            return int(QDialog::Rejected);
        });
        QString key = SRRKey;
        const bool shown =
            TfrmSRR::ViewSubjectResistanceReport(key, bench::ReportNo, bench::ReportKey);
        ui::ClearModalHandler(QStringLiteral("QDialog"));
        if (!refused.isEmpty())
            error_ = QStringLiteral("the opening showed ") + refused +
                     QStringLiteral(" instead of the report ") + SRRKey;
        else if (!shown || key != SRRKey)
            error_ = QStringLiteral("the report ") + SRRKey + QStringLiteral(" was not opened");
        return error_.isEmpty();
    }

private:
    SRRSite() {
        AddSubjectResistance(ReportSite::Instance().Root());
        // The report editor first: it makes an access module of its own.
        bench::EditorSite& editor = bench::EditorSite::Instance();
        core::InstallDialogService(&dialogs_);
        access_ = std::make_unique<TdtmAccess>();
        dtmAccess = access_.get();
        access_->SetUserName(QStringLiteral("ADMIN"), true);
        InstallSRRDataModule();
        CreateSRRDataModule(&owner_);
        ui::SetModalHandler(QStringLiteral("TfrmSRR"), [this](QDialog& form) {
            form.show();
            // The queued edit check, then the layout. Not the painting, which
            // the floor leaves out too; the screen benchmark times that.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (!floor_) floor_ = bench::BuildFloor(form);
            form.close();
            return 0;
        });
        bench::BeforeApplicationEnds([this] { floor_.reset(); });
        editor.WhileShown([this](TfrmOffenseReport&) {
            if (!View()) return;  // warms the statement caches, takes the report's flag
            db::SetStatementLogForTesting(&statements_);
            View();
            db::SetStatementLogForTesting(nullptr);
        });
    }

    QString error_;
    bench::AnsweringDialogs dialogs_;
    std::unique_ptr<TdtmAccess> access_;
    QObject owner_;
    std::vector<db::LoggedStatement> statements_;
    std::unique_ptr<QWidget> floor_;
};

void BM_SRREditorOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    SRRSite& site = SRRSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    bench::EditorSite::Instance().WhileShown([&](TfrmOffenseReport&) {
        for (auto _ : state)
            if (!site.View()) {
                state.SkipWithError(site.Error().toUtf8().constData());
                break;
            }
    });
}

void BM_FloorSRREditorOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const SRRSite& site = SRRSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state) {
        state.PauseTiming();
        site.ForgetLoggedRows();
        state.ResumeTiming();
        bench::ShowFloor(*bench::BuildFloor(site.Floor()));
        bench::Replay(site.Statements());
    }
    state.counters["statements"] = static_cast<double>(site.Statements().size());
}

const bench::RatioRegistrar SRREditorOpen({"srr_editor_open", "BM_SRREditorOpen",
                                           "BM_FloorSRREditorOpen", 2},
                                          {BM_SRREditorOpen, BM_FloorSRREditorOpen, 9,
                                           bench::InMilliseconds});
const bench::MedianRegistrar SRREditorOpenMedian({"srr_editor_open", "BM_SRREditorOpen", 100});

}  // namespace
