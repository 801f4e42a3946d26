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

#include <vector>

#include "calc/decimal.h"

namespace {

// What Init would cost if it constructed every slot of the number table.
void BM_ConstructEveryNumberSlotForComparison(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<calc::Decimal> table(62464);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_ConstructEveryNumberSlotForComparison);

}  // namespace
