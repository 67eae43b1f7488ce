/*
 * Times a lookup by key and a fetch of 1000 rows, each through the engine's connection and through
 * bare SQLite calls. BenchSite builds the file, fills it through the engine and then opens the raw
 * handle, all on the first Instance call, which comes before the timing loops. Both sides take
 * their SQL from the same methods and walk the same sequence of keys, so they read the same rows.
 * The registrars at the end pair each engine benchmark with its raw counterpart.
 */
#include "bench/Ratios.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteFile.h"
#include "platform/db/tsql/Translator.h"
#include "platform/db/tsql/Values.h"
#include "platform/os/Paths.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <stdexcept>

// The engine against the SQLite C API on one site file (WAL,
// synchronous=FULL): the same statements, the same values handed out.

namespace {

// Seq and the keys run from 0 to TableRows - 1 without gaps, which the benchmarks rely on to hit a
// row each time.
constexpr int TableRows = 100000;
constexpr int FetchRows = 1000;

// CopyRow reads these columns by position, 0 to 11, so a change of order or number here must be
// made there too.
const char* const Columns =
    "UniqueKey, Seq, OffenseNo, Title, Officer, Street, Status, Priority, Amount, Reported, "
    "Updated, "
    "Approved";

// Pads with zeros to 21 digits, which with the K fills the 22 characters of the key column: 7919
// becomes K, 17 zeros and 7919.
QString Key(int seq) {
    return QStringLiteral("K%1").arg(seq, 21, 10, QLatin1Char('0'));
}

// A site file in a temporary folder on disk with one table of TableRows
// rows of twelve mixed columns, and a connection of each kind to it.
class BenchSite {
public:
    static BenchSite& Instance() {
        static BenchSite site;
        return site;
    }

    db::Connection engine;
    sqlite3* raw = nullptr;

    QString PointQuery() const {
        return QStringLiteral("SELECT %1 FROM BenchReports WHERE UniqueKey = :UniqueKey")
            .arg(QLatin1String(Columns));
    }
    // The range leaves out :Last, so Last - First is the number of rows. SQLite numbers named
    // parameters as they first appear, and the raw side binds :First as 1 and :Last as 2.
    QString RangeQuery() const {
        return QStringLiteral(
                   "SELECT %1 FROM BenchReports WHERE Seq >= :First AND Seq < :Last ORDER BY Seq")
            .arg(QLatin1String(Columns));
    }

private:
    BenchSite() {
        const QString path = folder_.filePath(QStringLiteral("Bench.db"));
        db::SiteFile site = db::SiteFile::Create(path);
        site.CreateTable(
            QStringLiteral("OFFENSE"), QStringLiteral("BenchReports"),
            QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, Seq INT NOT NULL, "
                           "OffenseNo VARCHAR(20), Title VARCHAR(60), Officer VARCHAR(30), "
                           "Street VARCHAR(60), Status INT, Priority INT, Amount FLOAT, "
                           "Reported DateTime, Updated DateTime, Approved BIT"));
        // Serves both the range condition and the ordering of RangeQuery.
        site.Execute(QStringLiteral("CREATE INDEX IX_BenchReports_Seq ON BenchReports (Seq)"));
        engine.Open(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=OFFENSE")
                        .arg(os::DrivePath(path)));
        // Runs before the raw handle is opened, so that handle finds the rows already committed.
        Fill();
        // The synchronous setting belongs to a connection and not to the file, so the raw handle
        // has to be given it separately.
        if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the benchmark site");
        // The site's text columns are declared with the dialect's collation.
        db::tsql::RegisterRuntime(raw);
    }

    void Fill() {
        const QString insert =
            QStringLiteral(
                "INSERT INTO BenchReports (%1) VALUES (:UniqueKey, :Seq, :OffenseNo, "
                ":Title, :Officer, :Street, :Status, :Priority, :Amount, :Reported, "
                ":Updated, :Approved)")
                .arg(QLatin1String(Columns));
        // Row i is reported i times ten minutes after this and updated an hour later: row 6 at
        // 9:00 and 10:00.
        const QDateTime start(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
        // One transaction for the whole fill; otherwise each of the 100000 inserts would commit,
        // and wait for the disk, by itself.
        engine.StartTransaction();
        // Values depend on i alone, so each run has the same data: row 100 gets Officer 3, 100
        // Main Street, status 0, priority 1 and amount 125.
        for (int i = 0; i < TableRows; ++i)
            engine.Execute(
                insert,
                {{QStringLiteral("UniqueKey"), Key(i)},
                 {QStringLiteral("Seq"), i},
                 {QStringLiteral("OffenseNo"), QStringLiteral("26-%1").arg(i)},
                 {QStringLiteral("Title"), QStringLiteral("Burglary of a residence %1").arg(i)},
                 {QStringLiteral("Officer"), QStringLiteral("Officer %1").arg(i % 97)},
                 {QStringLiteral("Street"), QStringLiteral("%1 Main Street").arg(i % 5000)},
                 {QStringLiteral("Status"), i % 4},
                 {QStringLiteral("Priority"), i % 3},
                 {QStringLiteral("Amount"), i * 1.25},
                 {QStringLiteral("Reported"), start.addSecs(i * 600LL)},
                 {QStringLiteral("Updated"), start.addSecs(i * 600LL + 3600)},
                 {QStringLiteral("Approved"), i % 2 == 0}});
        engine.Commit();
    }

    QTemporaryDir folder_;
};

// The raw side copies each column into the value the engine hands out.
void CopyRow(sqlite3_stmt* stmt, std::vector<QVariant>& values) {
    // The QString takes its own copy, since SQLite's buffer is valid only until the statement is
    // stepped or reset or the value converted.
    auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    };
    auto dateTime = [&](int column) {
        // The text is fetched before its length, so that the byte count is that of the UTF-8 form.
        const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return db::tsql::StoredDateToDateTime(stored, sqlite3_column_bytes(stmt, column));
    };
    values.emplace_back(text(0));
    values.emplace_back(sqlite3_column_int(stmt, 1));
    values.emplace_back(text(2));
    values.emplace_back(text(3));
    values.emplace_back(text(4));
    values.emplace_back(text(5));
    values.emplace_back(sqlite3_column_int(stmt, 6));
    values.emplace_back(sqlite3_column_int(stmt, 7));
    values.emplace_back(sqlite3_column_double(stmt, 8));
    values.emplace_back(dateTime(9));
    values.emplace_back(dateTime(10));
    // SQLite has no boolean type; the BIT column comes back as an integer.
    values.emplace_back(sqlite3_column_int(stmt, 11) != 0);
}

sqlite3_stmt* PrepareRaw(const QString& sql) {
    // The engine's ':Name' parameters are SQLite's own.
    sqlite3_stmt* stmt = nullptr;
    // A named variable, because the bytes must last through the prepare call; the size passed is
    // in bytes, not characters.
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(BenchSite::Instance().raw, text.constData(), text.size(),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot prepare the benchmark statement");
    return stmt;
}

void BM_RawPointQuery(benchmark::State& state) {
    BenchSite& site = BenchSite::Instance();
    // Prepared once outside the loop, so a timed round only binds, steps, copies and resets.
    sqlite3_stmt* stmt = PrepareRaw(site.PointQuery());
    int seq = 0;
    for (auto _ : state) {
        // 7919 has no factor in common with 100000, so the walk visits every row before one comes
        // again: 7919, 15838, and after 95028 it wraps to 2947.
        const QByteArray key = Key(seq = (seq + 7919) % TableRows).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the key, as the binding outlasts this round's byte
        // array.
        sqlite3_bind_text(stmt, 1, key.constData(), key.size(), SQLITE_TRANSIENT);
        std::vector<QVariant> values;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            CopyRow(stmt, values);
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(stmt);
}

void BM_EnginePointQuery(benchmark::State& state) {
    BenchSite& site = BenchSite::Instance();
    const QString sql = site.PointQuery();
    int seq = 0;
    for (auto _ : state) {
        // The same steps as on the raw side. The engine is handed the SQL text each round, so what
        // it does to find or prepare the statement is timed as well.
        seq = (seq + 7919) % TableRows;
        benchmark::DoNotOptimize(site.engine.Query(sql, {{QStringLiteral("UniqueKey"), Key(seq)}}));
    }
}

void BM_RawFetch1000(benchmark::State& state) {
    BenchSite& site = BenchSite::Instance();
    sqlite3_stmt* stmt = PrepareRaw(site.RangeQuery());
    int first = 0;
    for (auto _ : state) {
        // The first row is at most 98999 and the end at most 99999, so each window lies within the
        // table and holds exactly 1000 rows.
        first = (first + 7919) % (TableRows - FetchRows);
        sqlite3_bind_int(stmt, 1, first);
        sqlite3_bind_int(stmt, 2, first + FetchRows);
        // Grows from empty to 12000 values each round, and that growth is part of the raw side's
        // time.
        std::vector<QVariant> values;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            CopyRow(stmt, values);
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(values);
    }
    sqlite3_finalize(stmt);
}

void BM_EngineFetch1000(benchmark::State& state) {
    BenchSite& site = BenchSite::Instance();
    const QString sql = site.RangeQuery();
    int first = 0;
    for (auto _ : state) {
        // Must stay the same as in BM_RawFetch1000, or the two would read different windows.
        first = (first + 7919) % (TableRows - FetchRows);
        benchmark::DoNotOptimize(site.engine.Query(
            sql, {{QStringLiteral("First"), first}, {QStringLiteral("Last"), first + FetchRows}}));
    }
}

}  // namespace

// A point query's repetition takes ~16 or ~23 us on either side, as the
// machine's phase falls: with a few repetitions a round, the median follows
// the side that met the slow phase more often.
static const bench::RatioRegistrar pointQuery({"engine_point_query", "BM_EnginePointQuery",
                                               "BM_RawPointQuery", 1.3},
                                              {BM_EnginePointQuery, BM_RawPointQuery, 15});
// Here the cost of handing out rows weighs most, while in the point query it is the cost of
// running a statement.
static const bench::RatioRegistrar fetch1000({"engine_fetch_1000", "BM_EngineFetch1000",
                                              "BM_RawFetch1000", 1.3},
                                             {BM_EngineFetch1000, BM_RawFetch1000, 5});
