#include "platform/core/Exceptions.h"

#include <benchmark/benchmark.h>

// Every exception takes its stack when it is made; this is what a throw and
// catch costs with it, as code that uses exceptions for conversions pays it.
static void BM_ThrowAndCatchException(benchmark::State& state) {
    for (auto _ : state) {
        try {
            throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
        } catch (const Exception& e) {
            benchmark::DoNotOptimize(e.Stack().Frames().size());
        }
    }
}
BENCHMARK(BM_ThrowAndCatchException);
