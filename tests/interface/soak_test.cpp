// Soak: thousands of complete Init / SetCode / Convert / read cycles through
// the exported functions. After a warm-up the heap in use and the process's
// peak resident size must stay where they were: a leak or a buffer that keeps
// growing with every cycle shows up here long before a host runs out of
// memory. Under the sanitizers the allocator is theirs and these figures mean
// nothing; there the leak checker at exit does the work. Elsewhere than on
// Linux the cycles run without the figures.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <malloc.h>
#include <sys/resource.h>
#endif

#include <array>
#include <cstddef>
#include <string>

#include "support/calculator_client.h"
#include "support/converter_client.h"
#include "support/label_client.h"
#include "support/utf.h"
#include "texcalc.h"

#if !defined(__linux__)
#define TEXCALC_NO_FOOTPRINT 1  // the figures below are read from glibc and Linux
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TEXCALC_NO_FOOTPRINT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TEXCALC_NO_FOOTPRINT 1
#endif
#endif

namespace {

constexpr int kWarmUp = 200;
constexpr int kCycles = 3000;

constexpr std::array<const char*, 6> kCalculatorInputs = {
    "1+2=",
    "x = 2\nx^2 + \\frac{x}{3} =",
    "\\sum_{i=1}^{20}{i^2} + \\sqrt{2} + 5! =",
    "\\int_{0}^{1}{x^2}{dx} =",
    "a_{1} = \\sin{30°}\n\\frac{a_{1}}{\\log{100}} = [m]",
    "x = 1\nx = x + 1\nx = y = 3",
};

void CalculatorCycle(int i) {
  const auto& input = kCalculatorInputs[static_cast<size_t>(i) % kCalculatorInputs.size()];
  const testsupport::CalcOutcome outcome =
      testsupport::Calculate(input, {10, 15, 10, 0, 1, 2, 50, 1});
  ASSERT_TRUE(outcome.completed);
}

constexpr std::array<const char*, 4> kConverterInputs = {
    "a/b + x^2 +1",
    "√(x+1) + sin x\n2*3",
    "Σ i=1 n i^2",
    "∫ 0 1 x^2 dx + a/b/c",
};

constexpr std::array<const char*, 4> kLabelInputs = {
    "a + b",
    "\\frac{\\sqrt{a}}{b^{2}}",
    "x_{i}^{2} + \\alpha\n\\sum_{i=1}^{n}{i}",
    "\\int_{0}^{1}{x^{2}}{dx}",
};

void ConverterCycle(int i) {
  const auto& input = kConverterInputs[static_cast<size_t>(i) % kConverterInputs.size()];
  ASSERT_FALSE(testsupport::ConvertText(input).empty());
}

void LabelCycle(int i) {
  const auto& input = kLabelInputs[static_cast<size_t>(i) % kLabelInputs.size()];
  const testsupport::LabelLayout layout =
      testsupport::LayOut(input, [](const testsupport::LabelInfo& label) {
        return testsupport::LabelMeasure{static_cast<int32_t>(8 * label.text.size()), 16};
      });
  ASSERT_TRUE(layout.constructed);
}

// All three families in turn, as a host with all three in use.
void MixedCycle(int i) {
  CalculatorCycle(i);
  ConverterCycle(i);
  LabelCycle(i);
}

// Heap bytes in use and peak resident KiB, taken after a cycle.
struct Footprint {
  size_t heapInUse;
  long peakKiB;
};

Footprint Measure() {
#if defined(__linux__)
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {mallinfo2().uordblks, usage.ru_maxrss};
#else
  return {0, 0};
#endif
}

template <typename Cycle>
void ExpectFlatFootprint(Cycle cycle) {
  for (int i = 0; i < kWarmUp; ++i) cycle(i);
  const Footprint before = Measure();
  for (int i = 0; i < kCycles; ++i) cycle(i);
  const Footprint after = Measure();
#ifndef TEXCALC_NO_FOOTPRINT
  // The same inputs in the same order: the heap holds what it held then.
  EXPECT_LE(after.heapInUse, before.heapInUse + 16 * 1024);
  EXPECT_LE(after.peakKiB, before.peakKiB + 1024);
#else
  (void)before;
  (void)after;
#endif
}

TEST(Soak, CalculatorCyclesKeepMemoryFlat) { ExpectFlatFootprint(CalculatorCycle); }
TEST(Soak, ConverterCyclesKeepMemoryFlat) { ExpectFlatFootprint(ConverterCycle); }
TEST(Soak, LabelCyclesKeepMemoryFlat) { ExpectFlatFootprint(LabelCycle); }
TEST(Soak, MixedCyclesKeepMemoryFlat) { ExpectFlatFootprint(MixedCycle); }

}  // namespace
