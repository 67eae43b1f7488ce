#include "bench/Ratios.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

namespace bench {

namespace {

// This process's round and the number of rounds: 1 of 1 when run alone.
struct Round {
    int number = 1;
    int count = 1;
    bool Last() const { return number == count; }
};

Round ThisRound() {
    Round round;
    if (const char* text = std::getenv("TERVALA_BENCH_ROUND"))
        if (std::sscanf(text, "%d/%d", &round.number, &round.count) != 2 || round.count < 1 ||
            round.number < 1 || round.number > round.count)
            round = Round();
    return round;
}

std::vector<Ratio>& RatioList() {
    static std::vector<Ratio> ratios;
    return ratios;
}

double MedianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The console output, and each benchmark's time per iteration of every
// repetition, by round, of this round and of the rounds before it: those left
// their times and errors in the file TERVALA_BENCH_TIMES names, one line each,
// "T <round> <name> <seconds>" or "E <name> <message>", and this round adds
// its own.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text, so that the ratio lines can be read off the output as they stand.
    RatioReporter(const char* timesFile, int round)
        : ConsoleReporter(OO_None), round_(round) {
        if (!timesFile) return;
        ReadEarlierRounds(timesFile);
        rounds_.open(timesFile, std::ios::app);
        rounds_.precision(17);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                errors_[name] = run.error_message;
                if (rounds_.is_open()) rounds_ << "E " << name << ' ' << OneLine(run.error_message) << '\n';
            }
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double seconds =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
                times_[name][round_].push_back(seconds);
                if (rounds_.is_open())
                    rounds_ << "T " << round_ << ' ' << name << ' ' << seconds << '\n';
            }
        }
        rounds_.flush();
        // The next benchmark starts with nothing of this one's left to write
        // out, or its first syncs would pay for this one's writes.
        ::sync();
    }

    // Why the benchmark has no median: its error, or that it did not run.
    std::string Missing(const std::string& name) const {
        const auto error = errors_.find(name);
        return error != errors_.end() ? name + ": " + error->second
                                      : name + " did not run (left out by the filter)";
    }

    // Over the repetitions of every round; 0 when the benchmark did not run.
    double Median(const std::string& name) const {
        std::vector<double> all;
        if (const auto times = times_.find(name); times != times_.end())
            for (const auto& [round, seconds] : times->second)
                all.insert(all.end(), seconds.begin(), seconds.end());
        return MedianOf(std::move(all));
    }

    // The median of the rounds' own ratios, each a round's median of one
    // benchmark over its median of the other: the two sides of a round ran by
    // turns, on the machine as it then was, while rounds minutes apart may
    // find it a third faster or slower. Pooled over all rounds, each
    // side's median could fall in a different one of those phases. 0 when no
    // round ran both.
    double MedianRatio(const std::string& numerator, const std::string& denominator) const {
        const auto top = times_.find(numerator), bottom = times_.find(denominator);
        if (top == times_.end() || bottom == times_.end()) return 0;
        std::vector<double> ratios;
        for (const auto& [round, seconds] : top->second)
            if (const auto other = bottom->second.find(round); other != bottom->second.end())
                ratios.push_back(MedianOf(seconds) / MedianOf(other->second));
        return MedianOf(std::move(ratios));
    }

private:
    // A line each, so that an empty message cannot take the next line as its own.
    static std::string OneLine(std::string message) {
        std::replace(message.begin(), message.end(), '\n', ' ');
        return message;
    }

    void ReadEarlierRounds(const char* path) {
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            if (kind == "T") {
                int round = 0;
                std::string name;
                double seconds = 0;
                if (fields >> round >> name >> seconds) times_[name][round].push_back(seconds);
            } else if (kind == "E") {
                std::string name;
                fields >> name;
                std::getline(fields >> std::ws, errors_[name]);
            }
        }
    }

    const int round_;
    std::map<std::string, std::map<int, std::vector<double>>> times_;  // by name, by round
    std::map<std::string, std::string> errors_;
    std::ofstream rounds_;
};

// The ratio and median lines, over every round.
void PrintRatiosAndMedians(const RatioReporter& reporter) {
    for (const Ratio& ratio : Ratios()) {
        const double numerator = reporter.Median(ratio.numerator);
        const double denominator = reporter.Median(ratio.denominator);
        if (numerator > 0 && denominator > 0)
            std::printf("ratio %s %.2f (target <= %g)\n", ratio.name,
                        reporter.MedianRatio(ratio.numerator, ratio.denominator), ratio.target);
        else
            std::printf(
                "ratio %s skipped: %s\n", ratio.name,
                reporter.Missing(numerator > 0 ? ratio.denominator : ratio.numerator).c_str());
    }
    for (const Median& median : Medians())
        if (const double seconds = reporter.Median(median.benchmark); seconds > 0)
            std::printf("median %s %.1f ms (goal: under %g ms)\n", median.name, seconds * 1000,
                        median.goalMs);
}

}  // namespace

int Repetitions(int wanted) {
    const int rounds = ThisRound().count;
    return (wanted + rounds - 1) / rounds;
}

RatioRegistrar::RatioRegistrar(Ratio ratio, Sides sides) {
    RatioList().push_back(ratio);
    // Each repetition is a benchmark of its own under the side's name: the
    // reporter gathers them by name.
    for (int turn = 0; turn < Repetitions(sides.repetitions); ++turn)
        for (const auto& [name, function] : {std::pair{ratio.numerator, sides.numerator},
                                             std::pair{ratio.denominator, sides.denominator}}) {
            benchmark::internal::Benchmark* repetition =
                benchmark::RegisterBenchmark(name, function);
            if (sides.configure) sides.configure(repetition);
        }
}

void InMilliseconds(benchmark::internal::Benchmark* repetition) {
    repetition->Unit(benchmark::kMillisecond);
}

const std::vector<Ratio>& Ratios() {
    return RatioList();
}

namespace {

std::vector<Median>& MedianList() {
    static std::vector<Median> medians;
    return medians;
}

}  // namespace

MedianRegistrar::MedianRegistrar(Median median) {
    MedianList().push_back(median);
}

const std::vector<Median>& Medians() {
    return MedianList();
}

namespace {

std::vector<std::function<void()>>& Teardowns() {
    static std::vector<std::function<void()>> teardowns;
    return teardowns;
}

}  // namespace

void BeforeApplicationEnds(std::function<void()> teardown) {
    Teardowns().push_back(std::move(teardown));
}

namespace {

std::map<std::string, std::chrono::nanoseconds>& Paces() {
    static std::map<std::string, std::chrono::nanoseconds> paces;
    return paces;
}

}  // namespace

SetsPace::SetsPace(const char* name, const benchmark::State& state)
    : name_(name), state_(state), start_(std::chrono::steady_clock::now()) {}

SetsPace::~SetsPace() {
    if (state_.iterations() > 0)
        Paces()[name_] = (std::chrono::steady_clock::now() - start_) / state_.iterations();
}

KeepsPace::KeepsPace(const char* name) {
    if (const auto set = Paces().find(name); set != Paces().end()) pace_ = set->second;
}

void KeepsPace::Wait() {
    const auto next = last_ + pace_;
    auto now = std::chrono::steady_clock::now();
    while (now < next) now = std::chrono::steady_clock::now();
    last_ = now;
}

void HandlePostedEvents(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

}  // namespace bench

namespace {

QtMessageHandler qtMessages = nullptr;

// The offscreen platform warns on stderr at every showing of a window; a
// desktop's does not, so the forms' benchmarks leave that write out.
void DropOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (message == u"This plugin does not support propagateSizeHints()") return;
    if (qtMessages) qtMessages(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // The main window's benchmarks need widgets; tools/bench runs them offscreen.
    qtMessages = qInstallMessageHandler(DropOffscreenWarnings);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const bench::Round round = bench::ThisRound();
    if (round.count > 1) std::printf("round %d of %d\n", round.number, round.count);
    bench::RatioReporter reporter(std::getenv("TERVALA_BENCH_TIMES"), round.number);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (round.Last()) bench::PrintRatiosAndMedians(reporter);
    benchmark::Shutdown();
    for (auto teardown = bench::Teardowns().rbegin(); teardown != bench::Teardowns().rend();
         ++teardown)
        (*teardown)();
    return 0;
}
