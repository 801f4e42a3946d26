// The handle interface when memory runs out: each call reports
// TEXCALC_ERROR_OUT_OF_MEMORY and leaves its handle as it was, usable, and
// the same call succeeds once memory is back.
#include <gtest/gtest.h>

#include <string>

#include "alloc/failing_allocator.h"
#include "support/handle_client.h"
#include "texcalc2.h"

namespace {

using testsupport::ForEachFailurePoint;

constexpr const char* kFirst = "x = 3\nx^2 =";
// The lines use an assigned variable, a fraction, a root, a sum, a sine in degrees, a factorial
// and an indexed name, so the calculation goes through many handlers while memory fails.
constexpr const char* kWorksheet =
    "x = 2\n\\frac{x^2}{3} + \\sqrt{x} + \\sum_{i=1}^{3}{i} + \\sin{30°} =\n5! + y_{1} =";

TEST(HandleAllocation, CreateReportsOutOfMemoryAndStoresNull) {
  texcalc_calculator* calculator = nullptr;
  texcalc_status status = TEXCALC_OK;
  const int64_t points = ForEachFailurePoint(
      [&] { status = texcalc_calculator_create(&calculator); },
      [&](int64_t n) {
        EXPECT_EQ(status, TEXCALC_ERROR_OUT_OF_MEMORY) << n;
        EXPECT_EQ(calculator, nullptr) << n;
      });
  EXPECT_GT(points, 0);
  // The last run had its memory, so its handle exists and is freed below; the failing runs stored
  // null and leave nothing to free.
  ASSERT_EQ(status, TEXCALC_OK);
  texcalc_calculator_free(calculator);
}

TEST(HandleAllocation, CalculationCutShortLeavesTheLastResultAndTheHandleUsable) {
  // This handle holds the result of kFirst before the failures begin; a second, fresh handle
  // supplies the worksheet's expected result without touching it.
  const auto calculator = testsupport::NewCalculator();
  const testsupport::HandleOutcome first = testsupport::CalculateOn(calculator.get(), kFirst);
  const auto fresh = testsupport::NewCalculator();
  const testsupport::HandleOutcome expected = testsupport::CalculateOn(fresh.get(), kWorksheet);
  // Copied before the runs, so that the string's own allocation is not among those made to fail.
  const std::string worksheet = kWorksheet;
  texcalc_status status = TEXCALC_OK;
  const int64_t points = ForEachFailurePoint(
      [&] { status = texcalc_calculate(calculator.get(), worksheet.data(), worksheet.size()); },
      [&](int64_t n) {
        EXPECT_EQ(status, TEXCALC_ERROR_OUT_OF_MEMORY) << n;
        testsupport::HandleOutcome now = testsupport::ReadOutcome(calculator.get());
        // The status is set equal on both sides, so the comparison covers what the handle still
        // holds and not how the last call ended.
        now.status = first.status;
        EXPECT_EQ(now, first) << "after failing from allocation " << n;
        // Shows that the handle calculates again and also leaves it holding the result of kFirst,
        // which the next failing run is compared with.
        EXPECT_EQ(testsupport::CalculateOn(calculator.get(), kFirst), first) << n;
      });
  EXPECT_GT(points, 0);
  EXPECT_EQ(status, TEXCALC_OK);
  // After the clean run the handle holds the worksheet's result, the same as on a handle that
  // never met a failure.
  EXPECT_EQ(testsupport::ReadOutcome(calculator.get()).result, expected.result);
}

TEST(HandleAllocation, ConverterReportsOutOfMemoryWithNoText) {
  const std::string input = "a/b\nx^2 +1\n√2";
  char* tex = nullptr;
  size_t length = 0;
  texcalc_status status = TEXCALC_OK;
  const int64_t points = ForEachFailurePoint(
      [&] { status = texcalc_to_tex(input.data(), input.size(), &tex, &length); },
      [&](int64_t n) {
        EXPECT_EQ(status, TEXCALC_ERROR_OUT_OF_MEMORY) << n;
        EXPECT_EQ(tex, nullptr) << n;
      });
  EXPECT_GT(points, 0);
  ASSERT_EQ(status, TEXCALC_OK);
  // The string is built from the pointer and the length, which checks the reported length too. The
  // blank in "x^2 +1" is gone in "x^{2}+1".
  EXPECT_EQ(std::string(tex, length), "\\frac{a}{b}\nx^{2}+1\n\\sqrt{2}");
  texcalc_free(tex);
}

}  // namespace
