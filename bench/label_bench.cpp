// The label layout on long lines: a line of n script groups costs about n, so
// the time per group stays flat as the line grows from 1024 to 65536 groups.
#include <benchmark/benchmark.h>

#include <string>

#include "texcalc.h"

namespace {

void LayOutLine(const std::u16string& tex) {
  DLL_tex2label_Init();
  for (char16_t unit : tex) DLL_tex2label_SetCode(unit);
  DLL_tex2label_InitLabel();
  const int32_t count = DLL_tex2label_GetLabelNum();
  for (int32_t i = 0; i < count; ++i) DLL_tex2label_SetLabelSize(i, 10, 20);
  int32_t width = 0, height = 0;
  benchmark::DoNotOptimize(DLL_tex2label_ConstructLabel(&width, &height));
}

void BM_LayOutLineOfScriptGroups(benchmark::State& state) {
  std::u16string tex;
  for (int64_t i = 0; i < state.range(0); ++i) tex += u"x_{i}^{\\frac{1}{2}} ";
  for (auto _ : state) LayOutLine(tex);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOutLineOfScriptGroups)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace
