// The two C interfaces side by side on the same work: 1+2= alone and a
// worksheet of 100 lines (definitions, arithmetic, fractions, roots,
// functions and sums). The DLL_zodezod functions get the text already as
// UTF-16 units and start each calculation with Init, as their hosts do; the
// handle interface gets the UTF-8 text, keeps one calculator handle, and the
// result and every line are read back. The handle writes the classic style,
// the DLL functions' own, so that both do the same work; the standard style,
// the handle's default, is measured beside it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "dll_calculation.h"
#include "texcalc2.h"

namespace {

using texcalcbench::CalculateThroughDll;

std::string HundredLines() {
  std::string text;
  for (int i = 1; i <= 20; ++i) {
    const std::string n = std::to_string(i);
    text += "a_{" + n + "} = " + n + "\n";
    text += "a_{" + n + "}^2 + 3 \\times 2 =\n";
    text += "\\frac{" + n + "}{7} + \\sqrt{" + n + "} =\n";
    text += "\\sin{" + n + "0°} + \\ln{" + n + "} =\n";
    text += "\\sum_{i=1}^{" + n + "}{i^2} =\n";
  }
  return text;
}

void CalculateThroughHandle(benchmark::State& state, const std::string& text,
                            int32_t style = TEXCALC_STYLE_CLASSIC) {
  texcalc_calculator* calculator = nullptr;
  if (texcalc_calculator_create(&calculator) != TEXCALC_OK) {
    state.SkipWithError("no calculator");
    return;
  }
  texcalc_options options;
  texcalc_options_default(&options);
  options.style = style;
  if (texcalc_calculator_set_options(calculator, &options) != TEXCALC_OK) {
    state.SkipWithError("options refused");
    texcalc_calculator_free(calculator);
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(texcalc_calculate(calculator, text.data(), text.size()));
    const char* result = nullptr;
    size_t length = 0;
    texcalc_calculator_result(calculator, &result, &length);
    size_t count = 0;
    texcalc_calculator_line_count(calculator, &count);
    size_t statuses = 0;
    for (size_t i = 0; i < count; ++i) {
      texcalc_line line;
      texcalc_calculator_line(calculator, i, &line);
      statuses += static_cast<size_t>(line.status);
    }
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(statuses + length);
  }
  texcalc_calculator_free(calculator);
}

void BM_OnePlusTwoThroughDll(benchmark::State& state) { CalculateThroughDll(state, "1+2="); }
void BM_OnePlusTwoThroughHandle(benchmark::State& state) { CalculateThroughHandle(state, "1+2="); }
BENCHMARK(BM_OnePlusTwoThroughDll);
BENCHMARK(BM_OnePlusTwoThroughHandle);

void BM_HundredLinesThroughDll(benchmark::State& state) {
  CalculateThroughDll(state, HundredLines());
}
void BM_HundredLinesThroughHandle(benchmark::State& state) {
  CalculateThroughHandle(state, HundredLines());
}
void BM_HundredLinesThroughHandleStandard(benchmark::State& state) {
  CalculateThroughHandle(state, HundredLines(), TEXCALC_STYLE_STANDARD);
}
BENCHMARK(BM_HundredLinesThroughDll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredLinesThroughHandle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredLinesThroughHandleStandard)->Unit(benchmark::kMillisecond);

}  // namespace
