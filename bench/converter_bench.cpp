// The text-to-TeX converter on long lines, through the exported functions.
// Roots and function names nested through brackets that never close: their
// operand scans stop at the first "(" of each operand, so what still grows
// with the length is only the moving of the line's tail on every in-place
// insertion. Integrals are shown beside them; their part scans still walk the
// rest of the line for every sign.
#include <benchmark/benchmark.h>

#include <string>

#include "texcalc.h"

namespace {

void ConvertLine(const std::u16string& text) {
  DLL_text2tex_Init();
  for (char16_t unit : text) DLL_text2tex_SetCode(unit);
  DLL_text2tex_Convert();
  benchmark::DoNotOptimize(DLL_text2tex_GetResultCodeSize());
}

void RunRepeated(benchmark::State& state, const std::u16string& piece, const std::u16string& end) {
  std::u16string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += piece;
  text += end;
  for (auto _ : state) ConvertLine(text);
  state.SetComplexityN(state.range(0));
}

void BM_ConvertNestedRoots(benchmark::State& state) { RunRepeated(state, u"\u221A(", u"x"); }
BENCHMARK(BM_ConvertNestedRoots)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ConvertNestedFunctions(benchmark::State& state) { RunRepeated(state, u"sin(", u"x"); }
BENCHMARK(BM_ConvertNestedFunctions)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ConvertIntegrals(benchmark::State& state) { RunRepeated(state, u"\u222B ", u""); }
BENCHMARK(BM_ConvertIntegrals)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
