#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/fmOffenseReport.h"
#include "offense/utOffenseTransEvents.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/ui/Modal.h"
#include "supplements/faCaseEdit.h"
#include "tests/support/ReportEditorDoubles.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDateTime>
#include <QPixmap>
#include <functional>

// The report editor over the report that ReportOpenBench opens. Opening: the
// editor's DoOffense up to its modal showing (shown, laid out, not painted)
// against the data module's opening of the report, and the same with the
// first paint of the visible area. Saving: PostAllChanges of five sections
// changed as their editors leave them, against the statements those saves
// ran, replayed with the same transactions.

namespace {

using bench::ReportNo;
using bench::ReportSite;

const QString User = QStringLiteral("ADMIN");

// The editor over the site, with the start-up's user and audit events, the
// case-edit frame and the CIC link; the objects of subsystems that do not
// exist yet are absent, as in the program.
class EditorSite {
public:
    static EditorSite& Instance() {
        static EditorSite site;
        return site;
    }
    TfrmOffenseReport& Editor() { return *editor_; }
    // Runs the steps while the editor shows the report, then closes it.
    void WhileShown(const std::function<void(TfrmOffenseReport&)>& steps) {
        ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [&steps](QDialog& form) {
            auto& editor = static_cast<TfrmOffenseReport&>(form);
            editor.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            steps(editor);
            editor.close();
            return 0;
        });
        editor_->DoOffense(ReportNo, User);
        // What the event loop would have done meanwhile, so that posted
        // events do not pile up from one round to the next.
        QCoreApplication::processEvents();
    }

private:
    EditorSite() {
        TdtmOffense& m = ReportSite::Instance().Module();
        TdtmOffense::DesktopMailOn.Install([] { return false; });
        InstallCaseEditFrame();
        CreateCICOffenseHelper.Install([]() -> std::unique_ptr<ICICOffenseHelper> {
            return std::make_unique<TCICOffenseHelper>();
        });
        access_ = std::make_unique<TdtmAccess>();
        dtmAccess = access_.get();
        m.SetUserName(User);
        m.SetUserPerNo(access_->GetLoginPERNO(User));
        events_ = std::make_unique<TOffenseTransEvents>(User, m.UserPerNo());
        m.SetTransEvents(events_.get());
        editor_ = std::make_unique<TfrmOffenseReport>();
        frmOffenseReport = editor_.get();
        AddAssistingOfficer(m);
    }
    // The report of the opening benchmark has no assisting officer.
    static void AddAssistingOfficer(TdtmOffense& m) {
        if (DBSelectValue(m.dbOffense,
                          QStringLiteral("SELECT COUNT(*) FROM Off_Agencies WHERE OffenseNo = :No"),
                          {ReportNo})
                .toInt() > 0)
            return;
        m.dbOffense.ExecSQL(QStringLiteral("INSERT INTO Off_Agencies (UniqueKey, OffenseNo, Name, "
                                           "Agency) VALUES ('BENCHAGENCY00000000001', :No, "
                                           "'SMITH', 'STATE POLICE')"),
                            {ReportNo});
    }

    test::ReportEditorHookDoubles hooks_;
    std::unique_ptr<TdtmAccess> access_;
    std::unique_ptr<TOffenseTransEvents> events_;
    std::unique_ptr<TfrmOffenseReport> editor_;
};

bool Ready(benchmark::State& state) {
    const QString& error = ReportSite::Instance().Error();
    if (!error.isEmpty()) state.SkipWithError(error.toUtf8().constData());
    return error.isEmpty();
}

void BM_EditorOpen(benchmark::State& state) {
    if (!Ready(state)) return;
    EditorSite& site = EditorSite::Instance();
    for (auto _ : state) {
        site.WhileShown([&state](TfrmOffenseReport&) { state.PauseTiming(); });
        state.ResumeTiming();
    }
}

void BM_EditorOpenPainted(benchmark::State& state) {
    if (!Ready(state)) return;
    EditorSite& site = EditorSite::Instance();
    for (auto _ : state) {
        site.WhileShown([&state](TfrmOffenseReport& editor) {
            benchmark::DoNotOptimize(editor.grab().width());
            state.PauseTiming();
        });
        state.ResumeTiming();
    }
}

// Five sections opened and changed, as their editors leave them. Every round
// writes values the report does not hold yet, also on a site that an earlier
// run changed: a value saved again unchanged would leave its column out of
// the save, and the logged save would then write less than the timed ones.
void ChangeFiveSections(TfrmOffenseReport& editor) {
    static const QString run =
        QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000, 36).toUpper();
    static int round = 0;
    ++round;
    TdtmOffense& m = *dtmOffense;
    const QString text = QStringLiteral("R%1 %2").arg(round).arg(run);
    editor.xbIsEdit = true;
    m.TransEvents()->evTransOffense.tvEVENT = etUpdate;
    m.tblOFFENSE.Edit();
    m.tblOFFENSE.FieldByName(QStringLiteral("OFFDESC")).SetAsString(text);
    db::Field& box = m.tblOFFENSE.FieldByName(QStringLiteral("CRIMESCENE"));
    box.SetAsBoolean(!box.AsBoolean());
    db::Field& forward = m.tblOFFENSE.FieldByName(QStringLiteral("FORWARD"));
    forward.SetAsString(forward.AsString().trimmed() == u"CID"_qs ? u"PATROL"_qs : u"CID"_qs);
    m.tblOFF_NAR.First();
    m.tblOFF_NAR.Edit();
    m.tblOFF_NAR.FieldByName(QStringLiteral("NARRATIVE")).SetAsString(text);
    m.tblOff_Agencies.First();
    m.tblOff_Agencies.Edit();
    m.tblOff_Agencies.FieldByName(QStringLiteral("AgencyReportNo")).SetAsString(text);
}

// The statements of one save, logged once, and those with which the changes
// before it made their record locks.
struct SaveLog {
    std::vector<db::LoggedStatement> locks, save;
};

const SaveLog& SaveStatements() {
    static const SaveLog log = [] {
        SaveLog made;
        std::vector<db::LoggedStatement> changes;
        EditorSite::Instance().WhileShown([&](TfrmOffenseReport& editor) {
            db::SetStatementLogForTesting(&changes);
            ChangeFiveSections(editor);
            db::SetStatementLogForTesting(&made.save);
            editor.PostAllChanges();
            db::SetStatementLogForTesting(nullptr);
        });
        for (const db::LoggedStatement& statement : changes)
            if (statement.sql.contains(u"##LOCK-"_qs)) made.locks.push_back(statement);
        return made;
    }();
    return log;
}

void BM_EditorSave(benchmark::State& state) {
    if (!Ready(state)) return;
    EditorSite& site = EditorSite::Instance();
    SaveStatements();
    site.WhileShown([&](TfrmOffenseReport& editor) {
        for (auto _ : state) {
            state.PauseTiming();
            ChangeFiveSections(editor);
            state.ResumeTiming();
            editor.PostAllChanges();
        }
    });
}

// An audit row inserted again needs a key of its own: the parameter of the
// statement's UNIQUEKEY column gets a new one.
void NewAuditKey(const QString& sql, db::Parameters& parameters) {
    if (!sql.contains(u"Off_Log"_qs, Qt::CaseInsensitive) || !sql.startsWith(u"INSERT"_qs)) return;
    const qsizetype open = sql.indexOf(u'(');
    const QStringList columns = sql.mid(open + 1, sql.indexOf(u')') - open - 1).split(u',');
    const qsizetype values = sql.indexOf(u'(', sql.indexOf(u"VALUES"_qs, 0, Qt::CaseInsensitive));
    const QStringList names = sql.mid(values + 1, sql.lastIndexOf(u')') - values - 1).split(u',');
    for (qsizetype i = 0; i < columns.size() && i < names.size(); ++i)
        if (columns[i].trimmed().remove(u'[').remove(u']').compare(u"UNIQUEKEY"_qs,
                                                                   Qt::CaseInsensitive) == 0)
            parameters.Set(names[i].trimmed().mid(1), CreateUniqueKey());
}

void Run(const db::LoggedStatement& statement) {
    db::Parameters parameters = statement.parameters;
    NewAuditKey(statement.sql, parameters);
    if (statement.sql.startsWith(u"SELECT"_qs, Qt::CaseInsensitive))
        benchmark::DoNotOptimize(
            statement.connection->Query(statement.sql, parameters)->RowCount());
    else
        statement.connection->Execute(statement.sql, parameters);
}

// A write of a report row opens its dataset's transaction, which lasts until
// the next dataset's write: the editor posts each dataset in a transaction of
// its own, audited or not (an edited narrative has no audit row).
bool OpensTransaction(const QString& sql) {
    return (sql.startsWith(u"UPDATE"_qs, Qt::CaseInsensitive) ||
            sql.startsWith(u"INSERT"_qs, Qt::CaseInsensitive)) &&
           !sql.contains(u"Off_Log"_qs, Qt::CaseInsensitive) && !sql.contains(u"##LOCK-"_qs);
}

void BM_DirectSave(benchmark::State& state) {
    if (!Ready(state)) return;
    const SaveLog& log = SaveStatements();
    for (auto _ : state) {
        state.PauseTiming();
        for (const db::LoggedStatement& statement : log.locks)
            Run(statement);
        state.ResumeTiming();
        db::Connection* open = nullptr;
        for (const db::LoggedStatement& statement : log.save) {
            if (OpensTransaction(statement.sql)) {
                if (open) open->Commit();
                open = statement.connection;
                open->StartTransaction();
            }
            Run(statement);
        }
        if (open) open->Commit();
    }
}

BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_EditorOpenPainted)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_EditorSave)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_DirectSave)->Unit(benchmark::kMillisecond)->Repetitions(9);

const bench::RatioRegistrar EditorOpen({"editor_open", "BM_EditorOpen", "BM_ModuleReportOpen", 2});
const bench::RatioRegistrar EditorSave({"editor_save", "BM_EditorSave", "BM_DirectSave", 1.5});

}  // namespace
