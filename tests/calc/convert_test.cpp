// What a Convert leaves in the instance and in the process-wide settings.
#include <gtest/gtest.h>

#include "calc/cancel.h"
#include "calc/settings.h"
#include "calc/zod_ezod.h"

namespace calc {
namespace {

void Feed(ZodEzod& calculator, const std::u16string& text) {
  for (const char16_t unit : text) calculator.AppendUnit(unit);
}

TEST(Convert, NumberFormatAndIntegrationOutliveTheInstance) {
  {
    ZodEzod calculator;
    Feed(calculator, u"1+2=");
    ASSERT_TRUE(calculator.Convert(3, 20, 5, 0, 1, 1, 77, 0));
  }
  ZodEzod next;
  EXPECT_EQ(Settings().format.fractionDigits, 3);
  EXPECT_EQ(Settings().format.largeExponent, 20);
  EXPECT_EQ(Settings().format.smallExponent, 5);
  EXPECT_EQ(Settings().integration.rule, 1);
  EXPECT_EQ(Settings().integration.steps, 77);
}

TEST(Convert, CancelledCalculationLeavesNoLinesAndNoResult) {
  ZodEzod calculator;
  Feed(calculator, u"x = 2\nx + 1 =");
  RequestCancel();
  EXPECT_FALSE(calculator.Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_TRUE(calculator.lines.empty());
  EXPECT_EQ(calculator.result.Remaining(), 0);
}

TEST(Convert, CompletedCalculationLeavesNoLinesAndTheResult) {
  ZodEzod calculator;
  Feed(calculator, u"x = 2\nx + 1 =");
  EXPECT_TRUE(calculator.Convert(10, 15, 10, 0, 0, 2, 1000, 0));
  EXPECT_TRUE(calculator.lines.empty());
  EXPECT_EQ(calculator.result.Units(), u"x + 1 = {3} ");
}

}  // namespace
}  // namespace calc
