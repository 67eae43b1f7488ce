#pragma once

#include <functional>
#include <vector>

namespace bench {

// A line "ratio <name> <v> (target <= <target>)" printed after the run: the
// median time of one benchmark over the median of another, run side by side.
struct Ratio {
    const char* name;
    const char* numerator;  // benchmark function names
    const char* denominator;
    double target;
};

// Benchmark files declare their ratios with a static registrar, as
// BENCHMARK declares the benchmarks; the executable links them whole.
struct RatioRegistrar {
    explicit RatioRegistrar(Ratio ratio);
};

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

// Widgets kept for the run must go while the application still exists:
// their teardowns run, last registered first, before main ends.
void BeforeApplicationEnds(std::function<void()> teardown);

}  // namespace bench
