#include "tests/platform/db/session/SessionFixture.h"
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <map>
#include <random>

namespace {

using test::ChildProcess;
using test::kLockColumns;
using test::SessionSite;

const QStringList kNames = {"##lock-offense.off_per.a", "##lock-offense.off_per.b",
                            "##lock-offense.off_per.c"};
constexpr qint64 kRunNs = 6'000'000'000;
constexpr int kChildren = 4;

qint64 MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void PauseUs(unsigned microseconds) {
    const timespec pause{0, long(microseconds) * 1000};
    nanosleep(&pause, nullptr);
}

// The shared log: one write per line to an O_APPEND file, so lines of several
// processes never mix. A line is "<event> <name> <time> <tag>".
class RaceLog {
public:
    explicit RaceLog(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                     0644)) {}
    ~RaceLog() { ::close(fd_); }
    void Write(const char* event, const QString& name, const QString& tag) {
        const QByteArray line = QStringLiteral("%1 %2 %3 %4\n")
                                    .arg(QLatin1String(event), name)
                                    .arg(MonotonicNs())
                                    .arg(tag)
                                    .toUtf8();
        if (::write(fd_, line.constData(), size_t(line.size())) != line.size()) std::abort();
    }

private:
    int fd_;
};

// Races for the names until the deadline: each lock is held a moment, then
// released by DROP or, now and then, by ending the session (a reconnect).
int Race(const QStringList& arguments) {
    const QString& site = arguments[0];
    RaceLog log(arguments[1]);
    std::mt19937 random(arguments[2].toUInt());
    const QString& tag = arguments[3];
    const qint64 deadline = arguments[4].toLongLong();
    auto store = std::make_shared<db::SessionStore>(site);
    auto session = std::make_unique<db::Session>(store);
    while (MonotonicNs() < deadline) {
        const QString& name = kNames[random() % kNames.size()];
        try {
            session->CreateTempTable(random() % 2 ? name : name.toUpper(), kLockColumns);
        } catch (const EDatabaseError& e) {
            if (e.ErrorNumber() != 2714) throw;
            PauseUs(random() % 500);
            continue;
        }
        log.Write("acquired", name, tag);
        session->InsertTempRow(name, {"UserName"}, {tag});
        PauseUs(random() % 2000);
        log.Write("releasing", name, tag);
        if (random() % 4 == 0)
            session = std::make_unique<db::Session>(store);
        else
            session->DropTempTable(name);
    }
    return 0;
}
const test::ChildRoutineRegistrar race("race", Race);

struct Event {
    QString kind, name, tag;
    qint64 time = 0;
};

std::vector<Event> ReadLog(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<Event> events;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 4)
            events.push_back({QString::fromLatin1(fields[0]), QString::fromLatin1(fields[1]),
                              QString::fromLatin1(fields[3]), fields[2].toLongLong()});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return events;
}

TEST(SessionStress, RacingProcessesNeverShareALock) {
    SessionSite site;
    const QString logPath = site.Path() + QStringLiteral(".race.log");
    std::mt19937 random(20261212);
    const qint64 deadline = MonotonicNs() + kRunNs;
    int nextTag = 0;
    auto start = [&] {
        const QString tag = QString::number(nextTag++);
        return std::make_pair(tag, std::make_unique<ChildProcess>(
                                       QStringLiteral("race"),
                                       QStringList{site.Path(), logPath, QString::number(random()),
                                                   tag, QString::number(deadline)}));
    };
    std::vector<std::pair<QString, std::unique_ptr<ChildProcess>>> children;
    for (int i = 0; i < kChildren; ++i)
        children.push_back(start());

    RaceLog log(logPath);
    int kills = 0;
    while (MonotonicNs() < deadline - 500'000'000) {
        PauseUs(20'000 + random() % 150'000);
        auto& child = children[random() % children.size()];
        // Logged before the signal goes: a lower bound of the moment the lock goes.
        log.Write("killed", "-", child.first);
        child.second->Kill();
        ++kills;
        child = start();
    }
    for (auto& [tag, child] : children)
        EXPECT_EQ(child->Wait(), 0) << "child " << tag.toStdString();

    // Each holder's interval: from its "acquired" to its "releasing" or its
    // kill. A child killed before it could log its release ends at the kill; one
    // killed right after logging an acquire (its kill line came first) ends
    // where it began, a lower bound of its release still.
    std::map<QString, std::pair<QString, qint64>> holding;  // tag -> name, since
    std::map<QString, std::vector<std::pair<qint64, qint64>>> intervals;
    int acquisitions = 0;
    for (const Event& e : ReadLog(logPath)) {
        if (e.kind == u"acquired") {
            ++acquisitions;
            holding[e.tag] = {e.name, e.time};
        } else if (holding.count(e.tag)) {
            intervals[holding[e.tag].first].push_back({holding[e.tag].second, e.time});
            holding.erase(e.tag);
        }
    }
    for (const auto& [tag, held] : holding)
        intervals[held.first].push_back({held.second, held.second});
    for (auto& [name, list] : intervals) {
        std::sort(list.begin(), list.end());
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_GE(list[i].first, list[i - 1].second)
                << name.toStdString() << ": two holders at once";
    }
    EXPECT_GT(kills, 0);
    EXPECT_GE(acquisitions, 10);

    // Whatever the killed children left behind, a fresh session takes every name.
    db::Session fresh(std::make_shared<db::SessionStore>(site.Path()));
    for (const QString& name : kNames)
        EXPECT_NO_THROW(fresh.CreateTempTable(name, kLockColumns)) << name.toStdString();
}

}  // namespace
