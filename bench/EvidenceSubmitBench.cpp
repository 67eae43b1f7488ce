#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "foundation/TvSQLDatabase.h"
#include "offense/dmOffense.h"
#include "offense/utEvidenceSubmission.h"
#include "platform/db/Connection.h"
#include "supplements/utEvidenceLabel.h"
#include "supplements/utEvidenceServices.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QPdfWriter>

// One evidence submission of a property item of the report that
// ReportOpenBench opens, with two persons and two analysis tasks, written to
// EVIDENCE. Timed: the evidence library's part, from the new record to the
// commit, with its record locks. Against the statements it ran, replayed with
// the same transaction: the procedures' and the function's calls among them,
// so that the server runs what it ran inside them (the new number, the item's
// row), and the lock statements name a new row at each run, as each
// submission's do. The evidence rows each run adds are removed untimed. And
// the label drawn to a PDF.

namespace {

using bench::ReportSite;

const QString Item = QStringLiteral("BENCHPRP00000000000009");

// The submission's connection, its input and the dialogs' rows, made once.
struct Submission {
    TTvSQLDatabase evidence;
    TEvidenceServices services;
    TEvidenceSubmission input;

    Submission() {
        TdtmOffense& m = ReportSite::Instance().Module();
        evidence.SetTvConfigInfo(&m.TvConfigInfo);
        evidence.SetProgramName(QStringLiteral("Evidence"));
        evidence.Connect();
        if (evidence.ExecSQL(QStringLiteral("UPDATE CFG_AnalysisStatus SET Include = 1 WHERE "
                                            "UniqueKey = 'BENCHANALYSISSTATUS001'")) == 0)
            evidence.ExecSQL(QStringLiteral("INSERT INTO CFG_AnalysisStatus (UniqueKey, "
                                            "Description, Include, [Default]) VALUES "
                                            "('BENCHANALYSISSTATUS001', 'Pending', 1, 1)"));
        input.userName = QStringLiteral("ADMIN");
        input.agency = PrimaryAgency();
        input.serverKey = m.TvConfigInfo.ServerKey();
        input.userPerNo = QStringLiteral("00100");
        input.offenseNo = bench::ReportNo;
        input.propertyKey = Item;
        input.submitterPerNo = QStringLiteral("00100");
        input.locNo = 1;
        input.analysis = true;
        for (int i = 0; i < 2; ++i) {
            m.vtEvidencePersons.Append();
            m.vtEvidencePersons.FieldByName(QStringLiteral("UniqueKey"))
                .SetAsString(QStringLiteral("BENCHPER%1").arg(i, 14, 10, QChar(u'0')));
            m.vtEvidencePersons.FieldByName(QStringLiteral("PersonType")).SetAsString(QStringLiteral("V"));
            m.vtEvidencePersons.FieldByName(QStringLiteral("Name"))
                .SetAsString(QStringLiteral("PERSON %1, ANN B").arg(i));
            m.vtEvidencePersons.Post();
            m.vtEvidenceTasks.Append();
            m.vtEvidenceTasks.FieldByName(QStringLiteral("TypeID")).SetAsString(QStringLiteral("BENCHTYPE"));
            m.vtEvidenceTasks.FieldByName(QStringLiteral("Description"))
                .SetAsString(QStringLiteral("Task %1").arg(i));
            m.vtEvidenceTasks.Post();
        }
    }

    QString PrimaryAgency() {
        const auto rows = evidence.Connection().Query(
            QStringLiteral("SELECT ORG_ABBREV FROM CFG..CFGAGNCY WHERE [PRIMARY] = 1"));
        return rows->RowCount() > 0 ? rows->Value(0, 0).toString().trimmed() : QString();
    }

    // What a run added: the evidence rows and the item's evidence number.
    void Remove(const QString& evpNo) {
        for (const char* table : {"Evp_Per", "EvidenceAnalysis", "Evp_Prp"})
            evidence.ExecSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table) +
                                 QStringLiteral(" WHERE EvpNo = :EvpNo"),
                             {evpNo});
        evidence.ExecSQL(QStringLiteral("UPDATE Off_Prp SET EvpNo = NULL WHERE UNIQUEKEY = :Key"),
                         {Item});
    }

    QString Submit() {
        return WriteEvidenceSubmission(services, evidence, ReportSite::Instance().Module(), input);
    }
};

Submission& TheSubmission() {
    static Submission submission;
    return submission;
}

// The first submission's statements, with its evidence number and its
// item's row key. What the server ran inside a call is not logged apart from
// the call: the replay runs it by running the call.
struct SubmissionLog {
    std::vector<db::LoggedStatement> statements;
    QString evpNo;
    QString itemKey;
};

// A record lock's table as its statements name it.
QString LockTableName(const QString& key) {
    return QStringLiteral("##LOCK-EVIDENCE.Evp_Prp.") + QString(key).replace(u']', QStringLiteral("]]")) +
           u']';
}

// Each submission locks a new item's row, so its lock statements are texts
// that no run before it ran. The replay's name the row of run n, not the
// logged row again, which the engine would find whole among the texts it
// translated last.
std::vector<db::LoggedStatement> WithLocksOfRun(const SubmissionLog& log, int n) {
    const QString logged = LockTableName(log.itemKey);
    const QString fresh = LockTableName(QStringLiteral("BENCHLOCK%1").arg(n, 13, 10, QChar(u'0')));
    std::vector<db::LoggedStatement> statements = log.statements;
    for (db::LoggedStatement& statement : statements)
        if (statement.sql.contains(logged)) statement.sql.replace(logged, fresh);
    return statements;
}

const SubmissionLog& SubmissionStatements() {
    static const SubmissionLog log = [] {
        SubmissionLog made;
        Submission& submission = TheSubmission();  // its set-up unlogged
        // A site's first evidence number of the year makes its sequence row:
        // the logged run is one of those that follow.
        submission.Remove(submission.Submit());
        db::SetStatementLogForTesting(&made.statements);
        made.evpNo = submission.Submit();
        db::SetStatementLogForTesting(nullptr);
        made.itemKey = submission.evidence.Connection()
                           .Query(QStringLiteral("SELECT UniqueKey FROM Evp_Prp WHERE EvpNo = :EvpNo"),
                                  {{QStringLiteral("EvpNo"), made.evpNo}})
                           ->Value(0, 0)
                           .toString();
        submission.Remove(made.evpNo);
        return made;
    }();
    return log;
}

void BM_EvidenceSubmit(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    SubmissionStatements();
    Submission& submission = TheSubmission();
    for (auto _ : state) {
        const QString evpNo = submission.Submit();
        state.PauseTiming();
        submission.Remove(evpNo);
        state.ResumeTiming();
    }
}

void BM_DirectEvidenceSubmit(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const SubmissionLog& log = SubmissionStatements();
    db::Connection& connection = *log.statements.front().connection;
    static int run = 0;  // over the repetitions: no name comes again
    std::vector<db::LoggedStatement> statements = WithLocksOfRun(log, ++run);
    for (auto _ : state) {
        connection.StartTransaction();
        bench::Replay(statements);
        connection.Commit();
        state.PauseTiming();
        TheSubmission().Remove(log.evpNo);
        statements = WithLocksOfRun(log, ++run);
        state.ResumeTiming();
    }
}

void BM_EvidenceLabelPdf(benchmark::State& state) {
    TEvidenceLabel label;
    label.evpNo = QStringLiteral("SO26EVP000123");
    label.propertyType = QStringLiteral("EVIDENCE");
    label.entered = QStringLiteral("12/1/2026");
    label.offenseNo = QStringLiteral("SO26OFF000456");
    label.exhibitNo = QStringLiteral("3");
    label.article = QStringLiteral("DRUGS/NARCOTICS");
    label.description = QStringLiteral("WHITE POWDER IN A BAGGIE");
    label.drugText = QStringLiteral("Cocaine / 2.5 Gram");
    label.offRepNo = QStringLiteral("101");
    label.offRepName = QStringLiteral("DANA WHITFIELD");
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            EvidenceLabel::SetUpPage(writer);
            EvidenceLabel::Draw(label, writer);
        }
        benchmark::DoNotOptimize(pdf.size());
    }
}

BENCHMARK(BM_EvidenceLabelPdf)->Unit(benchmark::kMillisecond)->Repetitions(bench::Repetitions(9));

const bench::RatioRegistrar EvidenceSubmit({"evidence_submit", "BM_EvidenceSubmit",
                                            "BM_DirectEvidenceSubmit", 1.5},
                                           {BM_EvidenceSubmit, BM_DirectEvidenceSubmit, 9,
                                            bench::InMilliseconds});
const bench::MedianRegistrar EvidenceSubmitMedian({"evidence_submit", "BM_EvidenceSubmit", 40});
const bench::MedianRegistrar EvidenceLabelMedian({"evidence_label_pdf", "BM_EvidenceLabelPdf", 30});

}  // namespace
