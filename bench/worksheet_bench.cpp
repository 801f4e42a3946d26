// The cost of substitution: a worksheet in which every line defines a name
// from the one above (x_{1} = 1, x_{2} = x_{1} + 1, ...) and a last line asks
// for the final name, beside a worksheet of as many lines that define
// nothing. Both run through the exported functions, as a host calls them.
#include <benchmark/benchmark.h>

#include <string>

#include "dll_calculation.h"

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

}  // namespace
