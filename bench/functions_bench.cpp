// Sums, integrals, a large factorial and a difference quotient through the C
// interface, each beside the same arithmetic done directly on Decimal in a
// plain loop, so that the ratio of the two shows what the rewriting of
// scratch copies costs per step.
#include <benchmark/benchmark.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <string>

#include "calc/context.h"
#include "calc/decimal.h"
#include "calculation.h"

namespace {

namespace mp = boost::multiprecision;
using calc::Decimal;

using bench::Calculate;

void BM_SumOfSquaresThroughInterface(benchmark::State& state) {
  for (auto _ : state) Calculate(u"\\sum_{i=1}^{10000}{i^2}=");
}
BENCHMARK(BM_SumOfSquaresThroughInterface)->Unit(benchmark::kMillisecond);

// The power of the evaluator is the general one, so the loop uses it too.
void BM_SumOfSquaresOnDecimal(benchmark::State& state) {
  for (auto _ : state) {
    Decimal sum = 0;
    for (Decimal i = 1; i <= 10000; i = i + 1) sum += Decimal(mp::pow(i, Decimal(2)));
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SumOfSquaresOnDecimal)->Unit(benchmark::kMillisecond);

void BM_SumOfReciprocalsThroughInterface(benchmark::State& state) {
  for (auto _ : state) Calculate(u"\\sum_{i=1}^{10000}{\\frac{1}{i}}=");
}
BENCHMARK(BM_SumOfReciprocalsThroughInterface)->Unit(benchmark::kMillisecond);

void BM_SumOfReciprocalsOnDecimal(benchmark::State& state) {
  for (auto _ : state) {
    Decimal sum = 0;
    for (Decimal i = 1; i <= 10000; i = i + 1) sum += Decimal(Decimal(1) / i);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SumOfReciprocalsOnDecimal)->Unit(benchmark::kMillisecond);

void BM_SimpsonIntegralThroughInterface(benchmark::State& state) {
  for (auto _ : state) Calculate(u"\\int_{0}^{1}{x^2}{dx}=", 2, 10000);
}
BENCHMARK(BM_SimpsonIntegralThroughInterface)->Unit(benchmark::kMillisecond);

// The same samples and weights as the integration handler.
void BM_SimpsonIntegralOnDecimal(benchmark::State& state) {
  const int32_t n = 10000;
  for (auto _ : state) {
    const Decimal h = Decimal(1) / n;
    const auto f = [](const Decimal& x) { return Decimal(mp::pow(x, Decimal(2))); };
    Decimal sum = 0;
    Decimal carried = f(Decimal(0)) * h / 6;
    for (int32_t k = 0; k < n; ++k) {
      sum += carried;
      sum += Decimal(f(Decimal(h * k + h / 2)) * h * 2 / 3);
      carried = f(Decimal(h * (k + 1))) * h / 6;
      sum += carried;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SimpsonIntegralOnDecimal)->Unit(benchmark::kMillisecond);

void BM_FactorialThroughInterface(benchmark::State& state) {
  for (auto _ : state) Calculate(u"100000!=");
}
BENCHMARK(BM_FactorialThroughInterface)->Unit(benchmark::kMillisecond);

void BM_FactorialOnDecimal(benchmark::State& state) {
  for (auto _ : state) {
    Decimal x = 1;
    for (int32_t n = 100000; n > 0; --n) x *= Decimal(n);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_FactorialOnDecimal)->Unit(benchmark::kMillisecond);

// A partial derivative whose variable has no value: rewritten once, then an
// attempt (with its rollback of the line and the context) in every cycle.
void BM_UndefinedDifferenceQuotientThroughInterface(benchmark::State& state) {
  for (auto _ : state) Calculate(u"\\frac{∂(x^2)}{∂x}=");
}
BENCHMARK(BM_UndefinedDifferenceQuotientThroughInterface)->Unit(benchmark::kMicrosecond);

// The same line without the derivative: what the line costs anyway.
void BM_UndefinedSquareThroughInterface(benchmark::State& state) {
  for (auto _ : state) Calculate(u"x^2=");
}
BENCHMARK(BM_UndefinedSquareThroughInterface)->Unit(benchmark::kMicrosecond);

// A first line, then a line of 1001 numbers: the rollback puts back only the
// attempt's own line and numbers, so the many numbers of the other line must
// not make the attempt dearer.
std::u16string AmongNumbers(const std::u16string& first) {
  std::u16string text = first + u"\n";
  for (int i = 0; i < 1000; ++i) text += u"1+";
  return text + u"1";
}

void BM_UndefinedDifferenceQuotientAmongNumbers(benchmark::State& state) {
  const std::u16string text = AmongNumbers(u"\\frac{∂(x^2)}{∂x}=");
  for (auto _ : state) Calculate(text);
}
BENCHMARK(BM_UndefinedDifferenceQuotientAmongNumbers)->Unit(benchmark::kMicrosecond);

void BM_UndefinedSquareAmongNumbers(benchmark::State& state) {
  const std::u16string text = AmongNumbers(u"x^2=");
  for (auto _ : state) Calculate(text);
}
BENCHMARK(BM_UndefinedSquareAmongNumbers)->Unit(benchmark::kMicrosecond);

// A difference quotient of a defined name beside the line 1+2=: the quotient
// costs its arithmetic and the save and restore around it.
void BM_DifferenceQuotientOfADefinedName(benchmark::State& state) {
  for (auto _ : state) Calculate(u"x = 3\n\\frac{∂(x^2)}{∂x}=");
}
BENCHMARK(BM_DifferenceQuotientOfADefinedName)->Unit(benchmark::kMicrosecond);

// The same worksheet with the square in place of its quotient: what the two
// lines cost without the derivative.
void BM_SquareOfADefinedName(benchmark::State& state) {
  for (auto _ : state) Calculate(u"x = 3\nx^2=");
}
BENCHMARK(BM_SquareOfADefinedName)->Unit(benchmark::kMicrosecond);

void BM_OnePlusTwo(benchmark::State& state) {
  for (auto _ : state) Calculate(u"1+2=");
}
BENCHMARK(BM_OnePlusTwo)->Unit(benchmark::kMicrosecond);

// The arithmetic of the quotient itself, ((x+h)^2 - x^2) / h, on Decimal.
void BM_DifferenceQuotientOnDecimal(benchmark::State& state) {
  const Decimal x = 3;
  for (auto _ : state) {
    const Decimal h = calc::DifferenceStep();
    const Decimal q =
        (Decimal(mp::pow(Decimal(x + h), Decimal(2))) - Decimal(mp::pow(x, Decimal(2)))) / h;
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_DifferenceQuotientOnDecimal)->Unit(benchmark::kMicrosecond);

}  // namespace
