// The evaluator on long lines of additions and of products, next to the bare
// decimal operations they perform, and on long chains that cannot be computed. Every pass keeps its level's end across its
// edits instead of rescanning the level, so the time per term must stay about
// the same from 1000 to 10000 terms; a rescan after every edit would make it
// grow with the length of the line.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calc/context.h"
#include "calc/ct_string.h"
#include "calc/decimal.h"
#include "calc/evaluate.h"
#include "calc/line_builder.h"
#include "calc/substitute.h"

namespace {

using calc::CalcContext;
using calc::CTString;
using calc::Decimal;

// "1.0001+1.0001+..." or "1.0001×1.0001×..." with the given number of terms.
std::u32string Chain(int64_t terms, char32_t op) {
  std::u32string text = U"1.0001";
  for (int64_t i = 1; i < terms; ++i) {
    text.push_back(op);
    text += U"1.0001";
  }
  return text;
}

// Evaluates the text as one line from a fresh context in every iteration.
void EvaluateText(benchmark::State& state, const std::u32string& text) {
  auto context = std::make_unique<CalcContext>();
  for (auto _ : state) {
    state.PauseTiming();
    context->Reset();
    CTString line(&context);
    calc::test::AppendText(line, text);
    state.ResumeTiming();
    calc::Evaluate(line, 0);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void EvaluateChain(benchmark::State& state, char32_t op) {
  EvaluateText(state, Chain(state.range(0), op));
}

void BM_EvaluateAdditions(benchmark::State& state) { EvaluateChain(state, U'+'); }
void BM_EvaluateProducts(benchmark::State& state) { EvaluateChain(state, calc::kTimes); }
BENCHMARK(BM_EvaluateAdditions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateProducts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Chains that cannot be computed: "x+x+...", "x(y+1)×x(y+1)×..." and
// "\sin\sin...". Every refused step wraps the chain so far in braces, and the
// passes keep the grown group's end and kind instead of scanning it again, so
// ten times the terms must take about ten times as long.
std::u32string Repeated(int64_t count, const std::u32string& term, const std::u32string& joint) {
  std::u32string text = term;
  for (int64_t i = 1; i < count; ++i) text += joint + term;
  return text;
}

void BM_EvaluateRefusedSums(benchmark::State& state) {
  EvaluateText(state, Repeated(state.range(0), U"x", U"+"));
}
void BM_EvaluateCompoundProducts(benchmark::State& state) {
  EvaluateText(state, Repeated(state.range(0), U"x(y+1)", U"\u00D7"));
}
void BM_EvaluateSines(benchmark::State& state) {
  EvaluateText(state, Repeated(state.range(0), U"\\sin", U""));
}
BENCHMARK(BM_EvaluateRefusedSums)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateCompoundProducts)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateSines)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);

// Short lines nested deep, evaluated with the line built anew each time: a
// level costs its own codes and the scans of its groups, so that a nest of a
// dozen levels stays a few times a flat line's cost.
void EvaluateShort(benchmark::State& state, const std::u32string& text) {
  auto context = std::make_unique<CalcContext>();
  for (auto _ : state) {
    context->Reset();
    CTString line(&context);
    calc::test::AppendText(line, text);
    calc::Evaluate(line, 0);
    benchmark::DoNotOptimize(line.data());
  }
}

void BM_EvaluateShortFlat(benchmark::State& state) { EvaluateShort(state, U"1+2"); }
void BM_EvaluateShortQuotientNest(benchmark::State& state) {
  EvaluateShort(state, U"{\\frac{({{({3}+0.5)}^2})-(({{3}^2}))}{0.5}}");
}
void BM_EvaluateShortSymbolNest(benchmark::State& state) {
  EvaluateShort(state, U"{({{({3}+x)}^2})-(({{3}^2}))}");
}
void BM_EvaluateShortSingleNest(benchmark::State& state) {
  EvaluateShort(state, U"((({{{((({x})))}}})))");
}
// Forty levels of one group each around a sum: long enough for the codes
// after each group to be held aside while it is evaluated.
void BM_EvaluateDeepNest(benchmark::State& state) {
  std::u32string text = U"1+x";
  for (int i = 0; i < 40; ++i) text = (i % 2 == 0 ? U"(" : U"{") + text + (i % 2 == 0 ? U")" : U"}");
  EvaluateShort(state, text);
}
BENCHMARK(BM_EvaluateShortFlat);
BENCHMARK(BM_EvaluateDeepNest);
BENCHMARK(BM_EvaluateShortQuotientNest);
BENCHMARK(BM_EvaluateShortSymbolNest);
BENCHMARK(BM_EvaluateShortSingleNest);

// Substituting a value for x right of equals signs into "x+x+...": whether an
// equals sign follows is kept for the positions already walked, so the time
// per occurrence stays about the same.
void BM_SubstituteRightOfEquals(benchmark::State& state) {
  const std::u32string text = Repeated(state.range(0), U"x", U"+");
  auto context = std::make_unique<CalcContext>();
  for (auto _ : state) {
    state.PauseTiming();
    context->Reset();
    CTString line(&context);
    calc::test::AppendText(line, text);
    const calc::CodeString value(1, context->AppendNumber(Decimal(2)));
    state.ResumeTiming();
    calc::SubstituteText(line, U"x", value, 0, line.Length(),
                         calc::SubstituteMode::kRightOfEquals);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubstituteRightOfEquals)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);

// The decimal work alone: the same sums and products in a loop.
void BareOperations(benchmark::State& state, bool add) {
  const Decimal term("1.0001");
  for (auto _ : state) {
    Decimal r = term;
    for (int64_t i = 1; i < state.range(0); ++i) r = add ? Decimal(r + term) : Decimal(r * term);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareAdditions(benchmark::State& state) { BareOperations(state, true); }
void BM_BareProducts(benchmark::State& state) { BareOperations(state, false); }
BENCHMARK(BM_BareAdditions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareProducts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
