// Reading and writing stay linear in the length of a line, and scaling a
// number to its mantissa grows with the digits of its exponent, not with the
// exponent: run side by side, each pair should differ by about its size ratio
// (lines) or by a small factor (exponents 4 and 456573).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calc/reader.h"
#include "calc/writer.h"

namespace {

std::u32string Additions(int64_t terms) {
  std::u32string line = U"1";
  for (int64_t i = 1; i < terms; ++i) line += U" + 12,345.5 \\sin x_{n}";
  return line + U"=";
}

// Reads the text as one line from a fresh context in every iteration.
void ReadText(benchmark::State& state, const std::u32string& text, bool wide = false) {
  auto context = std::make_unique<calc::CalcContext>();
  for (auto _ : state) {
    context->Reset();
    calc::CTString line(&context, text);
    calc::ReadLine(line, {wide});
    benchmark::DoNotOptimize(line.data());
  }
  state.SetComplexityN(state.range(0));
}

void BM_ReadLineOfAdditions(benchmark::State& state) { ReadText(state, Additions(state.range(0))); }
BENCHMARK(BM_ReadLineOfAdditions)->Arg(1000)->Arg(10000)->Complexity();

// The forms TeX users write, read in the calculator's own dialect and in the
// wide one: side by side, the pair shows what the wide dialect costs.
std::u32string TexUsersForms(int64_t terms) {
  std::u32string line = U"1";
  for (int64_t i = 1; i < terms; ++i) {
    line += U" + \\frac12 \\cdot \\left|\\sin^2 30^\\circ\\right| + \\sum_{i=1}^{3} i^2";
  }
  return line + U"=";
}

void BM_ReadTexUsersFormsOwnDialect(benchmark::State& state) {
  ReadText(state, TexUsersForms(state.range(0)), false);
}
BENCHMARK(BM_ReadTexUsersFormsOwnDialect)->Arg(1000)->Arg(10000)->Complexity();

void BM_ReadTexUsersFormsWideDialect(benchmark::State& state) {
  ReadText(state, TexUsersForms(state.range(0)), true);
}
BENCHMARK(BM_ReadTexUsersFormsWideDialect)->Arg(1000)->Arg(10000)->Complexity();

// Opening brackets that never close, with a subscripted group at the end.
void BM_ReadLineOfOpenBrackets(benchmark::State& state) {
  ReadText(state, std::u32string(static_cast<size_t>(state.range(0)), U'(') + U"x)_1 =");
}
BENCHMARK(BM_ReadLineOfOpenBrackets)->Arg(10000)->Arg(100000)->Complexity();

void BM_WriteLineOfNumbers(benchmark::State& state) {
  auto context = std::make_unique<calc::CalcContext>();
  context->Run().format = {5, 4, 3};
  calc::CodeString codes;
  for (int64_t i = 0; i < state.range(0); ++i) {
    codes += context->AppendNumber(calc::Decimal(i) / 7);
    codes += U'+';
  }
  for (auto _ : state) {
    calc::CTString line(&context, codes);
    calc::WriteLineAsTex(line);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteLineOfNumbers)->Arg(1000)->Arg(10000)->Complexity();

void BM_ScaleToMantissa(benchmark::State& state) {
  const calc::Decimal value = calc::Decimal(3) * calc::PowerOfTen(state.range(0));
  for (auto _ : state) {
    calc::Decimal v = value;
    benchmark::DoNotOptimize(calc::ScaleToMantissa(v));
  }
}
BENCHMARK(BM_ScaleToMantissa)->Arg(4)->Arg(456573)->Arg(-456573);

}  // namespace
