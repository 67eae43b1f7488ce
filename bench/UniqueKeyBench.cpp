/*
 * Times the making of a whole unique key and, apart from it, the encoding of one GUID made before
 * the timed loop starts.
 */
#include "foundation/utTransLog.h"
#include "platform/core/UniqueKey.h"

#include <benchmark/benchmark.h>
#include <QUuid>

static void BM_CreateUniqueKey(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateUniqueKey());
}
BENCHMARK(BM_CreateUniqueKey);

// The encoding alone, without making the GUID.
static void BM_EncodeUniqueKey(benchmark::State& state) {
    const QUuid guid = QUuid::createUuid();
    for (auto _ : state)
        benchmark::DoNotOptimize(core::EncodeUniqueKey(guid));
}
BENCHMARK(BM_EncodeUniqueKey);
