// What a Convert leaves in the instance and in its calculation record.
#include <gtest/gtest.h>

#include "calc/settings.h"
#include "calc/zod_ezod.h"

namespace calc {
namespace {

void Feed(ZodEzod& calculator, const std::u16string& text) {
  for (const char16_t unit : text) calculator.AppendUnit(unit);
}

TEST(Convert, StoresTheNumberFormatAndIntegrationInItsOwnRecord) {
  ZodEzod calculator;
  ZodEzod other;
  Feed(calculator, u"1+2=");
  // The first three arguments are the fraction digits and the large and small exponents; the 77 is
  // the number of integration steps.
  ASSERT_TRUE(calculator.Convert(3, 20, 5, 0, 1, 1, 77, 0));
  const Calculation& run = calculator.Run();
  EXPECT_EQ(run.format.fractionDigits, 3);
  EXPECT_EQ(run.format.largeExponent, 20);
  EXPECT_EQ(run.format.smallExponent, 5);
  EXPECT_EQ(run.integration.rule, 1);
  EXPECT_EQ(run.integration.steps, 77);
  // The other instance never converted, so its record must still hold the default; a format shared
  // between instances would show 3 here.
  EXPECT_EQ(other.Run().format.fractionDigits, NumberFormat{}.fractionDigits);
}

TEST(Convert, CancelOfOneInstanceLeavesTheOtherRunning) {
  ZodEzod cancelled;
  ZodEzod running;
  Feed(cancelled, u"1+2=");
  Feed(running, u"1+2=");
  // Requested before Convert starts: the request must outlast the start of the run, which
  // therefore returns false.
  cancelled.Run().stop.RequestCancel();
  EXPECT_FALSE(cancelled.Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_TRUE(running.Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_EQ(running.result.Units(), u"1+2= 3");
}

TEST(Convert, CancelledCalculationLeavesNoLinesAndNoResult) {
  ZodEzod calculator;
  Feed(calculator, u"x = 2\nx + 1 =");
  calculator.Run().stop.RequestCancel();
  EXPECT_FALSE(calculator.Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  // The lines are used up by a cancelled run as well, so old input cannot mix with units appended
  // later.
  EXPECT_TRUE(calculator.lines.empty());
  EXPECT_EQ(calculator.result.Remaining(), 0);
}

TEST(Convert, CompletedCalculationLeavesNoLinesAndTheResult) {
  ZodEzod calculator;
  Feed(calculator, u"x = 2\nx + 1 =");
  EXPECT_TRUE(calculator.Convert(10, 15, 10, 0, 0, 2, 1000, 0));
  EXPECT_TRUE(calculator.lines.empty());
  // The assignment writes nothing itself; its x = 2 is used by the second line, which gives 2 + 1
  // = 3.
  EXPECT_EQ(calculator.result.Units(), u"x + 1 = {3} ");
}

}  // namespace
}  // namespace calc
