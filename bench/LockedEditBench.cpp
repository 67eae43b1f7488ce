#include "bench/Ratios.h"
#include "foundation/TvMSQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteFile.h"
#include "platform/os/Paths.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

// An edit that changes one field and posts, of one row by UniqueKey in a
// table of 100,000 rows, through one locking query with record locks on and
// off: the same options, the same site on disk (WAL, synchronous=FULL).

namespace {

constexpr int TableRows = 100000;

class PersonsSite {
public:
    static PersonsSite& Instance() {
        static PersonsSite site;
        return site;
    }

    // The query on one row, open.
    TTvMSQuery& Query() { return query_; }

private:
    PersonsSite() {
        const QString path = folder_.filePath(QStringLiteral("Locks.db"));
        db::SiteFile::Create(path).CreateTable(
            QStringLiteral("OFFENSE"), QStringLiteral("Off_Per"),
            QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, Seq INT NOT NULL, "
                           "OffenseNo VARCHAR(17), LName VARCHAR(30), FName VARCHAR(30)"));
        connection_.Open(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=OFFENSE")
                             .arg(os::DrivePath(path)));
        connection_.StartTransaction();
        for (int i = 0; i < TableRows; ++i)
            connection_.Execute(
                QStringLiteral("INSERT INTO Off_Per (UniqueKey, Seq, OffenseNo, LName, FName) "
                               "VALUES (:UniqueKey, :Seq, :OffenseNo, :LName, :FName)"),
                {{QStringLiteral("UniqueKey"),
                  QStringLiteral("K%1").arg(i, 21, 10, QLatin1Char('0'))},
                 {QStringLiteral("Seq"), i},
                 {QStringLiteral("OffenseNo"), QStringLiteral("26-%1").arg(i / 3)},
                 {QStringLiteral("LName"), QStringLiteral("Person %1").arg(i)},
                 {QStringLiteral("FName"), QStringLiteral("Ann")}});
        connection_.Commit();
        database_.SetConnection(&connection_);
        query_.SetConnection(&database_);
        query_.SetSQL(QStringLiteral("SELECT * FROM Off_Per WHERE UniqueKey = :UniqueKey"));
        query_.ParamByName(QStringLiteral("UniqueKey"))
            .SetValue(QStringLiteral("K%1").arg(TableRows / 2, 21, 10, QLatin1Char('0')));
        query_.Open();
    }

    QTemporaryDir folder_;
    db::Connection connection_;
    db::Database database_;
    TTvMSQuery query_;
};

void EditAndPost(benchmark::State& state, bool locks) {
    TTvMSQuery& query = PersonsSite::Instance().Query();
    query.SetRecordLocksMake(locks);
    int n = 0;
    for (auto _ : state) {
        query.Edit();
        query.FieldByName(QStringLiteral("FName")).SetAsString(QStringLiteral("Ann %1").arg(++n));
        query.Post();
    }
}

void BM_LockedEditPost(benchmark::State& state) {
    EditAndPost(state, true);
}

void BM_UnlockedEditPost(benchmark::State& state) {
    EditAndPost(state, false);
}

}  // namespace

// Side by side, so that both see the same machine and the same file.

static const bench::RatioRegistrar lockedEditPost({"locked_edit_post", "BM_LockedEditPost",
                                                   "BM_UnlockedEditPost", 2.0},
                                                  {BM_LockedEditPost, BM_UnlockedEditPost, 5});
