// The calculator when memory runs out: Init gives null instead of crashing,
// every call on a missing instance is harmless, a calculation cut short by a
// failed allocation returns its fallback, and the next Init works normally.
#include <gtest/gtest.h>

#include <string>

#include "alloc/failing_allocator.h"
#include "support/calculator_client.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

using testsupport::ForEachFailurePoint;

constexpr const char* kInput =
    "x = 2\n\\frac{x^2}{3} + \\sqrt{x} + \\sum_{i=1}^{3}{i} + \\sin{30°} =\n5! + y_{1} =";

// Feeds and drains without allocating in the test itself.
bool CalculateWithoutAllocating(const std::u16string& units) {
  DLL_zodezod_Init();
  for (char16_t unit : units) DLL_zodezod_SetCode(unit);
  const bool completed = DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 100, 0);
  while (DLL_zodezod_GetResultCodeSize() > 0) DLL_zodezod_GetResultCode();
  return completed;
}

void ExpectNoInstance() {
  EXPECT_FALSE(DLL_zodezod_SetCode('1'));
  EXPECT_FALSE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 100, 0));
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
  EXPECT_EQ(DLL_zodezod_GetResultCode(), 0);
  EXPECT_EQ(DLL_zodezod_ExistSelfSubstitution(), 0);
}

TEST(CalculatorAllocation, InitGivesNullWhenMemoryRunsOut) {
  const std::string expected = testsupport::Calculate(kInput).text;
  void* instance = nullptr;
  const int64_t points =
      ForEachFailurePoint([&] { instance = DLL_zodezod_Init(); },
                          [&](int64_t) {
                            EXPECT_EQ(instance, nullptr);
                            ExpectNoInstance();
                            EXPECT_EQ(testsupport::Calculate(kInput).text, expected);
                          });
  EXPECT_GT(points, 0);
  EXPECT_NE(instance, nullptr);
}

TEST(CalculatorAllocation, CalculationCutShortByMemoryLeavesTheLibraryUsable) {
  const std::string expected = testsupport::Calculate(kInput).text;
  const std::u16string units = testsupport::FromUtf8(kInput);
  bool completed = false;
  const int64_t points = ForEachFailurePoint(
      [&] { completed = CalculateWithoutAllocating(units); },
      [&](int64_t n) {
        EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0) << "failing from allocation " << n;
        EXPECT_EQ(testsupport::Calculate(kInput).text, expected) << "after allocation " << n;
      });
  EXPECT_GT(points, 0);
  EXPECT_TRUE(completed);
}

}  // namespace
