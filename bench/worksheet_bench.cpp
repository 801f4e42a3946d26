// Worksheets and long lines through the exported functions, each beside its
// flat twin or the same arithmetic on Decimal in a plain loop:
// - a chain in which every line defines a name from the one above (x_{1} = 1,
//   x_{2} = x_{1} + 1, ...) and a last line asks for the final name, beside
//   the same lines with the numbers written in (x_{k} = k); up to 512 lines
//   the names are x_{k}, for longer chains one CJK ideograph each, since the
//   calculator keeps at most 512 subscripted names;
// - the same chain defined from below (x_{1} = x_{2} + 1, ..., x_{n} = 1) and
//   asked for after its last line, beside its flat twin (x_{k} = n - k + 1);
// - a line of additions 1+1+...+1=, whose cost must grow with its length; at
//   30000 terms the line and its copy after the result mark hold 60000
//   numbers, nearly all of the 62464 the number table has room for; at 100000
//   the 62464 slots are full long before the copy is read, the copy's terms
//   are question marks, and the line must still end in time linear in its
//   length (the handle interface's wider table computes it);
// - a line of products 2*2*...*2=, which at 60000 terms fills the table too:
//   the copy's question marks are symbols, and the product of the folded
//   number with them one group that must grow in linear time;
// - the handle interface with one calculator kept across calculations, as the
//   JavaScript module calls it (bench/web/texcalc_bench.mjs times the same
//   texts in WebAssembly).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "calc/decimal.h"
#include "calculation.h"
#include "support/utf.h"
#include "texcalc2.h"

namespace {

using calc::Decimal;

std::u16string Number(int64_t k) {
  const std::string digits = std::to_string(k);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string Subscripted(int64_t k) { return u"x_{" + Number(k) + u"}"; }
std::u16string Ideograph(int64_t k) { return std::u16string(1, static_cast<char16_t>(0x4E00 + k)); }
std::u16string NameOf(int64_t k, int64_t lines) {
  return lines <= 512 ? Subscripted(k) : Ideograph(k);
}

std::u16string ChainedWorksheet(int64_t lines) {
  std::u16string text = NameOf(1, lines) + u" = 1";
  for (int64_t k = 2; k <= lines; ++k) {
    text += u"\n" + NameOf(k, lines) + u" = " + NameOf(k - 1, lines) + u" + 1";
  }
  return text + u"\n" + NameOf(lines, lines) + u" =";
}

std::u16string FlatWorksheet(int64_t lines) {
  std::u16string text;
  for (int64_t k = 1; k <= lines; ++k) text += NameOf(k, lines) + u" = " + Number(k) + u"\n";
  return text + NameOf(lines, lines) + u" =";
}

std::u16string ChainedFromBelow(int64_t lines) {
  std::u16string text;
  for (int64_t k = 1; k < lines; ++k) {
    text += NameOf(k, lines) + u" = " + NameOf(k + 1, lines) + u" + 1\n";
  }
  return text + NameOf(lines, lines) + u" = 1\n" + NameOf(1, lines) + u" =";
}

std::u16string FlatFromBelow(int64_t lines) {
  std::u16string text;
  for (int64_t k = 1; k <= lines; ++k) {
    text += NameOf(k, lines) + u" = " + Number(lines - k + 1) + u"\n";
  }
  return text + NameOf(1, lines) + u" =";
}

void BM_ChainedDefinitions(benchmark::State& state) {
  const std::u16string text = ChainedWorksheet(state.range(0));
  for (auto _ : state) bench::Calculate(text);
}
BENCHMARK(BM_ChainedDefinitions)->Arg(250)->Arg(400)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FlatDefinitions(benchmark::State& state) {
  const std::u16string text = FlatWorksheet(state.range(0));
  for (auto _ : state) bench::Calculate(text);
}
BENCHMARK(BM_FlatDefinitions)->Arg(250)->Arg(400)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ChainedFromBelow(benchmark::State& state) {
  const std::u16string text = ChainedFromBelow(state.range(0));
  for (auto _ : state) bench::Calculate(text);
}
BENCHMARK(BM_ChainedFromBelow)->Arg(250)->Arg(400)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FlatFromBelow(benchmark::State& state) {
  const std::u16string text = FlatFromBelow(state.range(0));
  for (auto _ : state) bench::Calculate(text);
}
BENCHMARK(BM_FlatFromBelow)->Arg(250)->Arg(400)->Arg(10000)->Unit(benchmark::kMillisecond);

// The chain's arithmetic: one addition a line.
void BM_ChainOnDecimal(benchmark::State& state) {
  for (auto _ : state) {
    Decimal x = 1;
    for (int64_t k = 2; k <= state.range(0); ++k) x = x + 1;
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_ChainOnDecimal)->Arg(250)->Arg(400)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A line of state.range(0) terms joined by `joint`, with its result mark,
// through the DLL functions.
void CalculateTermLine(benchmark::State& state, const std::u16string& term,
                       const std::u16string& joint) {
  std::u16string text = term;
  for (int64_t i = 1; i < state.range(0); ++i) text += joint + term;
  text += u"=";
  for (auto _ : state) bench::Calculate(text);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AdditionLine(benchmark::State& state) { CalculateTermLine(state, u"1", u"+"); }
BENCHMARK(BM_AdditionLine)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The line's arithmetic: every term read from its text, then added.
void BM_AdditionsOnDecimal(benchmark::State& state) {
  for (auto _ : state) {
    Decimal sum = Decimal("1");
    for (int64_t i = 1; i < state.range(0); ++i) sum += Decimal("1");
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdditionsOnDecimal)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ProductLine(benchmark::State& state) { CalculateTermLine(state, u"2", u"*"); }
BENCHMARK(BM_ProductLine)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);

// The line's arithmetic: every term read from its text, then multiplied.
void BM_ProductsOnDecimal(benchmark::State& state) {
  for (auto _ : state) {
    Decimal product = Decimal("2");
    for (int64_t i = 1; i < state.range(0); ++i) product *= Decimal("2");
    benchmark::DoNotOptimize(product);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProductsOnDecimal)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);

std::string IndependentLines(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += std::to_string(i) + " + 1 =\n";
  return text;
}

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
  RunHandle(state, testsupport::ToUtf8(ChainedWorksheet(state.range(0))));
}
BENCHMARK(BM_HandleChainedDefinitions)->Arg(100)->Unit(benchmark::kMillisecond);

// The handle interface's table holds a line of 100000 additions and its
// copy, so there the line is computed; beside BM_AdditionsOnDecimal/100000.
void BM_HandleAdditionLine(benchmark::State& state) {
  std::string text = "1";
  for (int64_t i = 1; i < state.range(0); ++i) text += "+1";
  RunHandle(state, text + "=");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HandleAdditionLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HandleLinesWithoutDefinitions(benchmark::State& state) {
  RunHandle(state, IndependentLines(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_HandleLinesWithoutDefinitions)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
