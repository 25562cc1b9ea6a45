#include <benchmark/benchmark.h>

#include "base/kl_memory.h"

static void BM_AllocFree(benchmark::State& state) {
  for (auto _ : state) {
    void* p = KL_Alloc(static_cast<size_t>(state.range(0)));
    benchmark::DoNotOptimize(p);
    KL_Free(p);
  }
}
BENCHMARK(BM_AllocFree)->Arg(16)->Arg(4096);
