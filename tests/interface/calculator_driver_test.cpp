// Whole calculations through the exported functions: lines, chains,
// definitions and their substitution, the constants, the options, and
// cancellation. A substituted value keeps its braces in the result and the
// copy of a left side keeps its trailing blank; TeX renders both unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "support/calculator_client.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

using testsupport::CalcOptions;
using testsupport::CalcOutcome;
using testsupport::Calculate;

struct WorksheetCase {
  std::string input;
  std::string output;
  CalcOptions options = {};
  int32_t selfSubstitution = 0;
};

void PrintTo(const WorksheetCase& c, std::ostream* os) { *os << c.input; }

CalcOptions DropDefinitions() {
  CalcOptions o;
  o.keepDefinitions = 0;
  return o;
}

CalcOptions WithNapierE() {
  CalcOptions o;
  o.napierE = 1;
  return o;
}

class Worksheets : public testing::TestWithParam<WorksheetCase> {};

TEST_P(Worksheets, CalculateEveryLine) {
  const CalcOutcome outcome = Calculate(GetParam().input, GetParam().options);
  EXPECT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.text, GetParam().output);
  EXPECT_EQ(outcome.selfSubstitution, GetParam().selfSubstitution);
}

INSTANTIATE_TEST_SUITE_P(
    Driver, Worksheets,
    testing::Values(WorksheetCase{"", ""}, WorksheetCase{"\n\n", ""},
                    // Empty lines go; a line of blanks goes too once it has been tidied.
                    WorksheetCase{"a\n\nb\n   ", "a\nb"}, WorksheetCase{"1+2=", "1+2= 3"},
                    // A chain is cut after its first equation; here b then reaches the
                    // first line from the line below.
                    WorksheetCase{"a = b = c", "a = {c} \nb = c"},
                    WorksheetCase{"1+1 = 2 = 3-1 =", "2 = 2 \n2 = 2 \n3-1 = 2 "},
                    WorksheetCase{"x = 2\nx + 1 =", "x = 2\nx + 1 = {3} "},
                    WorksheetCase{"x = 2\nx + 1 =", "x + 1 = {3} ", DropDefinitions()},
                    // A definition nobody uses stays even when used ones are dropped.
                    WorksheetCase{"x = 2\ny = 3\nx =", "y = 3\nx = {2} ", DropDefinitions()},
                    WorksheetCase{"y = x + 1\nx = 2\ny =", "y = {3}\nx = 2\ny = {3} "},
                    WorksheetCase{"x = 1\nx = x + 1\nx =", "x = 1\nx = {2}\nx = {2} ", {}, 1},
                    WorksheetCase{"x = x + 1", ""}, WorksheetCase{"x = x + 1\n1+1=", "1+1= 2"},
                    // A defined long name is one name: 3ab is 3 times ab, not 3 a b.
                    WorksheetCase{"ab = 2\n3ab =", "ab = 2\n3ab = {6} "},
                    WorksheetCase{"ab = 2\nb = 5\nab + b =", "ab = 2\nb = 5\nab + b = {7} "},
                    WorksheetCase{"x_{1} = 4\nx_{1} \xC3\x97 2 =",
                                  "x_{1} = 4\nx_{1} \xC3\x97 2 = {8} "},
                    WorksheetCase{"\xCF\x80=", "\xCF\x80= {3.1415926536}"},
                    WorksheetCase{"2\xCF\x80 =", "2\xCF\x80 = {6.2831853072} "},
                    WorksheetCase{"e=", "e= e"},
                    WorksheetCase{"e=", "e= {2.7182818285}", WithNapierE()},
                    // A definition of e wins over the constant.
                    WorksheetCase{"e = 3\ne + 1 =", "e = 3\ne + 1 = {4} ", WithNapierE()}));

TEST(Driver, ApproximationMarkerFollowsAnIntegralOnlyWhenAskedFor) {
  const std::string integral = "\\int_{0}^{1}{x^2}{dx}=";
  CalcOptions marked;
  marked.markApproximate = 1;
  const std::string marker = "\u3000\u3000\u30FB\u30FB\u30FB \u8FD1\u4F3C\u5024";
  const CalcOutcome withMarker = Calculate(integral + "\n1+2=", marked);
  EXPECT_EQ(withMarker.text, integral + " 0.3333333333" + marker + "\n1+2= 3");
  EXPECT_EQ(Calculate(integral).text, integral + " 0.3333333333");
}

TEST(Driver, OnlyTheLowByteOfTheByteOptionsCounts) {
  CalcOptions o;
  o.napierE = 0x101;
  o.keepDefinitions = 0x100;
  EXPECT_EQ(Calculate("x = 2\ne + x =", o).text, "e + x = {4.7182818285} ");
}

TEST(Driver, ConvertLeavesNoLinesBehind) {
  DLL_zodezod_Init();
  testsupport::FeedCalculator("1+2=");
  ASSERT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  testsupport::DrainCalculator();
  ASSERT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
}

TEST(Driver, SelfSubstitutionFlagIsClearedByTheNextConvert) {
  EXPECT_EQ(Calculate("x = 1\nx = x + 1").selfSubstitution, 1);
  DLL_zodezod_Init();
  testsupport::FeedCalculator("x = 1\nx = x + 1");
  ASSERT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  testsupport::DrainCalculator();
  testsupport::FeedCalculator("1+2=");
  ASSERT_TRUE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_EQ(DLL_zodezod_ExistSelfSubstitution(), 0);
}

// Factorials of 100000 take a good while each, far longer in all than the
// moment after which the cancel comes.
std::string LongCalculation() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "100000!=\n";
  return text;
}

TEST(Driver, CancelFromAnotherThreadStopsARunningConvert) {
  DLL_zodezod_Init();
  testsupport::FeedCalculator(LongCalculation());
  std::thread canceller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    DLL_zodezod_Cancel();
  });
  const auto start = std::chrono::steady_clock::now();
  const bool completed = DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  canceller.join();
  EXPECT_FALSE(completed);
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
  EXPECT_EQ(DLL_zodezod_GetResultCode(), 0);
  // Uncancelled, the calculation runs for many times this long.
  EXPECT_LT(elapsed, std::chrono::seconds(20));
  // The flag stays set until Init.
  testsupport::FeedCalculator("1+2=");
  EXPECT_FALSE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 1000, 0));
  EXPECT_EQ(Calculate("1+2=").text, "1+2= 3");
}

}  // namespace
