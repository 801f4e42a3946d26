// The cost of substitution: a worksheet in which every line defines a name
// from the one above (x_{1} = 1, x_{2} = x_{1} + 1, ...) and a last line asks
// for the final name, beside a worksheet of as many lines that define
// nothing. Both run through the exported functions, as a host calls them:
// the DLL_* functions unit by unit, and the handle interface with one
// calculator kept across calculations, as the JavaScript module calls it
// (bench/web/texcalc_bench.mjs times the same texts in WebAssembly).
#include <benchmark/benchmark.h>

#include <string>

#include "dll_calculation.h"
#include "support/utf.h"
#include "texcalc2.h"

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

void BM_ChainedDefinitions(benchmark::State& state) {
  texcalcbench::CalculateThroughDll(state, ChainedWorksheet(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ChainedDefinitions)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_LinesWithoutDefinitions(benchmark::State& state) {
  texcalcbench::CalculateThroughDll(state, IndependentLines(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LinesWithoutDefinitions)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The handle interface: calculate, then read every line as a host does.
void RunHandle(benchmark::State& state, const std::string& text) {
  texcalc_calculator* calculator = nullptr;
  if (texcalc_calculator_create(&calculator) != TEXCALC_OK) {
    state.SkipWithError("texcalc_calculator_create failed");
    return;
  }
  for (auto _ : state) {
    if (texcalc_calculate(calculator, text.data(), text.size()) != TEXCALC_OK) {
      state.SkipWithError("texcalc_calculate failed");
      break;
    }
    size_t count = 0;
    texcalc_calculator_line_count(calculator, &count);
    texcalc_line line{};
    for (size_t i = 0; i < count; ++i) texcalc_calculator_line(calculator, i, &line);
    benchmark::DoNotOptimize(line.length);
  }
  texcalc_calculator_free(calculator);
}

void BM_HandleOnePlusTwo(benchmark::State& state) { RunHandle(state, "1+2="); }
BENCHMARK(BM_HandleOnePlusTwo)->Unit(benchmark::kMicrosecond);

void BM_HandleChainedDefinitions(benchmark::State& state) {
  RunHandle(state, ChainedWorksheet(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_HandleChainedDefinitions)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_HandleLinesWithoutDefinitions(benchmark::State& state) {
  RunHandle(state, IndependentLines(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_HandleLinesWithoutDefinitions)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
