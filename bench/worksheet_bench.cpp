// The cost of substitution: a worksheet in which every line defines a name
// from the one above (x_{1} = 1, x_{2} = x_{1} + 1, ...) and a last line asks
// for the final name, beside a worksheet of as many lines that define
// nothing. Both run through the exported functions, as a host calls them.
#include <benchmark/benchmark.h>

#include <string>

#include "support/utf.h"
#include "texcalc.h"

namespace {

std::string ChainedWorksheet(int lines) {
  std::string text = "x_{1} = 1";
  for (int i = 2; i <= lines; ++i) {
    text += "\nx_{" + std::to_string(i) + "} = x_{" + std::to_string(i - 1) + "} + 1";
  }
  return text + "\nx_{" + std::to_string(lines) + "} =";
}

std::string IndependentLines(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += std::to_string(i) + " + 1 =\n";
  return text;
}

void Run(benchmark::State& state, const std::string& text) {
  const std::u16string units = testsupport::FromUtf8(text);
  for (auto _ : state) {
    DLL_zodezod_Init();
    for (const char16_t unit : units) DLL_zodezod_SetCode(unit);
    benchmark::DoNotOptimize(DLL_zodezod_Convert(10, 15, 10, 1, 1, 2, 1000, 1));
    int32_t read = 0;
    while (DLL_zodezod_GetResultCodeSize() > 0) read += DLL_zodezod_GetResultCode() != 0;
    benchmark::DoNotOptimize(read);
  }
}

void BM_ChainedDefinitions(benchmark::State& state) {
  Run(state, ChainedWorksheet(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ChainedDefinitions)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_LinesWithoutDefinitions(benchmark::State& state) {
  Run(state, IndependentLines(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LinesWithoutDefinitions)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
