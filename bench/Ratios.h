#pragma once

#include <chrono>
#include <functional>
#include <vector>

namespace benchmark {
class State;
namespace internal {
class Benchmark;
}
}  // namespace benchmark

namespace bench {

// tools/bench runs the benchmark executable several times over, each process
// one round (TERVALA_BENCH_ROUND="<k>/<n>") taking its share of a benchmark's
// repetitions: one process's memory layout then falls on one round of both
// sides of a ratio rather than on all of one side. Run alone, a process takes
// them all.
int Repetitions(int wanted);

// A line "ratio <name> <v> (target <= <target>)" printed after the run (the
// last round): in each round, the median time of one benchmark over the
// median of another, run by turns (Sides); the line gives the median of the
// rounds' ratios.
struct Ratio {
    const char* name;
    const char* numerator;  // benchmark function names
    const char* denominator;
    double target;
};

// A ratio's two benchmark functions, run by turns: in each round, one
// repetition of the numerator, then one of the denominator, and again. The
// machine drifts over seconds: the file system still writing what an earlier
// benchmark left, the host's own load. Run whole one after the other, the
// side that ran first met that drift alone, and ran up to 1.7 times slower
// than when it ran second.
struct Sides {
    void (*numerator)(benchmark::State&);
    void (*denominator)(benchmark::State&);
    int repetitions;                                               // of each side, over all rounds
    void (*configure)(benchmark::internal::Benchmark*) = nullptr;  // of each repetition
};

// Benchmark files declare their ratios with a static registrar, which
// registers the two sides, as BENCHMARK registers a benchmark; the
// executable links them whole.
struct RatioRegistrar {
    RatioRegistrar(Ratio ratio, Sides sides);
};

// The Sides' configure of most benchmarks.
void InMilliseconds(benchmark::internal::Benchmark* repetition);

const std::vector<Ratio>& Ratios();

// A line "median <name> <ms> ms (goal: under <goal> ms)" after the ratios:
// one benchmark's median time per iteration.
struct Median {
    const char* name;
    const char* benchmark;
    double goalMs;
};

struct MedianRegistrar {
    explicit MedianRegistrar(Median median);
};

const std::vector<Median>& Medians();

// Handles, outside the timing, what an iteration posted. A benchmark whose
// iterations never let the event loop run would otherwise make each later
// iteration search a queue grown over the whole run, and the side that runs
// after it would start on that queue.
void HandlePostedEvents(benchmark::State& state);

// The pace of a side whose iterations sync the site's file, for the side it
// is compared with. A sync costs more once the file system's clock has ticked
// since the file last changed, because the file's times are written too: a
// side with short untimed parts would sync cheaper for that alone. The
// program side sets the pace, its wall time per iteration, untimed parts
// included; the direct side keeps it. Run without its program side, a direct
// side is unpaced.
class SetsPace {
public:
    // Around the program side's loop: the pace is kept when it ends.
    SetsPace(const char* name, const benchmark::State& state);
    ~SetsPace();
    SetsPace(const SetsPace&) = delete;
    SetsPace& operator=(const SetsPace&) = delete;

private:
    const char* name_;
    const benchmark::State& state_;
    std::chrono::steady_clock::time_point start_;
};

class KeepsPace {
public:
    explicit KeepsPace(const char* name);
    // In an untimed part at each iteration's start: waits, busy as the
    // program side's untimed parts are, until the pace has passed since the last.
    void Wait();

private:
    std::chrono::nanoseconds pace_{0};
    std::chrono::steady_clock::time_point last_{};
};

// Widgets kept for the run must go while the application still exists:
// their teardowns run, last registered first, before main ends.
void BeforeApplicationEnds(std::function<void()> teardown);

}  // namespace bench
