// A calculation starts with Init: creating an instance must stay cheap even
// though its number table has room for 62464 values.
#include <benchmark/benchmark.h>

#include "texcalc.h"

namespace {

void BM_InitAndReadEmptyResult(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(DLL_zodezod_Init());
    benchmark::DoNotOptimize(DLL_zodezod_GetResultCodeSize());
    benchmark::DoNotOptimize(DLL_zodezod_GetResultCode());
  }
}
BENCHMARK(BM_InitAndReadEmptyResult);

}  // namespace
