// Fractions, roots, functions, logarithms, sums, integrals and derivatives
// through the exported functions, with the number settings of each case.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/calculator_client.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

using testsupport::CalcOptions;
using testsupport::Calculate;

// Must match what the library appends byte for byte: Result cuts a line at this text, and
// ApproximationMarker looks for it at the end of the output.
constexpr const char* kMarker = "\u3000\u3000\u30FB\u30FB\u30FB \u8FD1\u4F3C\u5024";

// Both exponent limits are 200 so that long values stay written out in digits: the factorial of
// \sqrt{1156} below has 39 digits, beyond the limit of 15 used in other tests. Fields not set here
// keep the defaults of CalcOptions.
CalcOptions Options(int32_t digits, int32_t rule = 2, int32_t steps = 1000, int32_t mark = 0) {
  CalcOptions o;
  o.fractionDigits = digits;
  o.largeExponent = 200;
  o.smallExponent = 200;
  o.integrationRule = rule;
  o.integrationSteps = steps;
  o.markApproximate = mark;
  return o;
}

// Also drops the braces of a command's argument, so text compared with the outcome must have none:
// \ln{0} becomes \ln0.
std::string WithoutBraces(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '{' && c != '}') out += c;
  }
  return out;
}

// What follows the first "= " of the last line, without braces (which TeX
// does not show) and without the approximation marker.
std::string Result(const std::string& text) {
  // Definitions such as x = 3 come on earlier lines, so the last line alone is read; without a
  // line break that is the whole text.
  std::string line = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  const size_t marker = line.find(kMarker);
  if (marker != std::string::npos) line.erase(marker);
  // The blank matters: in "\sum_{i=1}^{3}{i^2}= 14" the sign in i=1 has none after it and is
  // passed over, which leaves 14.
  const size_t equals = line.find("= ");
  // The prefix makes a line without a result fail its comparison and shows that line in the
  // failure message.
  return equals == std::string::npos ? "(no result) " + line
                                     : WithoutBraces(line.substr(equals + 2));
}

struct ValueCase {
  const char* input;
  CalcOptions options;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and describes a failing case by its input.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.input; }

class Computes : public testing::TestWithParam<ValueCase> {};

TEST_P(Computes, WritesTheValueAfterTheEqualsSign) {
  const testsupport::CalcOutcome outcome = Calculate(GetParam().input, GetParam().options);
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(Result(outcome.text), GetParam().expected) << outcome.text;
}

// The digit after the 99th is again 3, so rounding changes nothing here.
const std::string kThird99 = "0." + std::string(99, '3');
// Rounded at 99 places: the digits ...41572 are followed by a 7, so the last one becomes 3.
const std::string kRoot2 =
    "1.41421356237309504880168872420969807856967187537694807317667973799073247846210703885038753"
    "4327641573";
const std::string kRoot3 =
    "1.73205080756887729352744634150587236694280525381038062805580697945193301690880003708114618"
    "6757248576";

// An exact root is exact in every digit the number holds, guard digits
// included, so an integer root is an integer to the factorial.
INSTANTIATE_TEST_SUITE_P(ExactRoots, Computes,
                         testing::Values(ValueCase{"\\sqrt{4}!=", Options(10), "2"},
                                         ValueCase{"\\sqrt{9}!=", Options(10), "6"},
                                         ValueCase{"\\sqrt{1156}!=", Options(10),
                                                   "295232799039604140847618609643520000000"},
                                         ValueCase{"\\sqrt{4}=", Options(0), "2"},
                                         ValueCase{"\\sqrt{0.25}=", Options(0), "0.5"},
                                         ValueCase{"\\sqrt{0}=", Options(0), "0"}));

// Zero fraction digits does not mean rounding to an integer, as \sqrt{0.25} above still gives 0.5;
// \sin{π} must therefore come out as exactly 0. An arcsine outside its range prints nan, while a
// logarithm of zero stays as typed (see Refusals).
INSTANTIATE_TEST_SUITE_P(Functions, Computes,
                         testing::Values(ValueCase{"\\frac{1}{3}=", Options(99), kThird99},
                                         ValueCase{"\\frac{1+2}{-4}=", Options(10), "-0.75"},
                                         ValueCase{"\\sqrt{2}=", Options(99), kRoot2},
                                         ValueCase{"\\sqrt{3}=", Options(99), kRoot3},
                                         ValueCase{"\\sin{30°}=", Options(10), "0.5"},
                                         ValueCase{"\\sin(30°)=", Options(10), "0.5"},
                                         ValueCase{"\\cos{60°}+\\sin{π}=", Options(90), "0.5"},
                                         ValueCase{"\\sin{π}=", Options(0), "0"},
                                         ValueCase{"\\log{1000}=", Options(95), "3"},
                                         ValueCase{"\\ln{1}=", Options(10), "0"},
                                         ValueCase{"\\arcsin{2}=", Options(10), "nan"},
                                         ValueCase{"\\sinh{0}=", Options(10), "0"},
                                         ValueCase{"\\cosh{0}=", Options(10), "1"},
                                         ValueCase{"\\frac{∂5}{∂x}=", Options(10), "0"}));

// The index goes up by 1 from its start while it does not pass the limit: from 0.5 to 2 it takes
// 0.5 and 1.5, sum 2. It hides a definition of the same name, so i = 5 does not matter. The last
// case is 9455 - 30 - (1 - 2^-30), or 9424 + 2^-30, which needs every digit kept.
INSTANTIATE_TEST_SUITE_P(
    Sums, Computes,
    testing::Values(ValueCase{"\\sum_{i=1}^{100}{i}=", Options(10), "5050"},
                    ValueCase{"\\sum_{i=1}^{3}{i^2}=", Options(10), "14"},
                    ValueCase{"\\sum_{i=0.5}^{2}{i}=", Options(10), "2"},
                    ValueCase{"\\sum_{i=1}^{10000}{i}=", Options(10), "50005000"},
                    ValueCase{"\\sum_{k=1}^{4}{\\frac{1}{k}}=", Options(10), "2.0833333333"},
                    ValueCase{"\\sum_{i=1}^{2}{\\sum_{j=1}^{3}{ij}}=", Options(10), "18"},
                    ValueCase{"i = 5\n\\sum_{i=1}^{3}{i}=", Options(10), "6"},
                    ValueCase{
                        "\\sum_{i=1}^{100}{\\frac{1}{i^2}}=", Options(99),
                        "1.63498390018489286507716949818032376668332170003126381385311098048563"
                        "1588881260641124619411444400948"},
                    ValueCase{"\\sum_{i=1}^{30}{(i+1)(i-1)-2^{-i}}=", Options(99),
                              "9424.000000000931322574615478515625"}));

// Rule 0 takes the left end of each step, rule 1 is the trapezoidal rule and rule 2 is Simpson's,
// exact for x^2. From 1 to 0 in 4 steps the width is -0.25, and rule 0 adds 2t at 1, 0.75, 0.5 and
// 0.25, giving 5 × -0.25 = -1.25. A step count of zero or less gives 0.
INSTANTIATE_TEST_SUITE_P(
    Integrals, Computes,
    testing::Values(
        ValueCase{"\\int_{0}^{1}{x^2}{dx}=", Options(10, 1, 100), "0.33335"},
        ValueCase{"\\int_{0}^{1}{x^2}{dx}=", Options(10, 0, 100), "0.32835"},
        ValueCase{"\\int_{0}^{1}{x^2}{dx}=", Options(95, 2, 100), "0." + std::string(95, '3')},
        ValueCase{"\\int_{0}^{1}{x^2}{dx}=", Options(10, 1, 0), "0"},
        ValueCase{"\\int_{0}^{1}{x^2}{dx}=", Options(10, 2, -7), "0"},
        ValueCase{"\\int_{1}^{0}{2t}{dt}=", Options(10, 0, 4), "-1.25"},
        ValueCase{"\\int_{1}^{0}{2t}{dt}=", Options(10, 1, 4), "-1"},
        ValueCase{"\\int_{0}^{1}{\\sum_{i=1}^{3}{x^i}}{dx}=", Options(10, 1, 4), "1.109375"}));

// The derivative is a forward difference quotient with a tiny step h: for x^2 at 3 it is 6 + h, so
// the final 1 of the unrounded case is h itself, and 48 digits round it away. With 10^{40} added,
// h must survive beside a 41-digit number, or the quotient would not be 1.
INSTANTIATE_TEST_SUITE_P(
    Derivatives, Computes,
    testing::Values(ValueCase{"x = 3\n\\frac{∂(x^2)}{∂x}=", Options(48), "6"},
                    ValueCase{"x = 3\n\\frac{∂(x^2)}{∂x}=", Options(0),
                              "6.00000000000000000000000000000000000000000000000001"},
                    ValueCase{"x = 0\n\\frac{∂(\\sin{x})}{∂x}=", Options(40), "1"},
                    ValueCase{"x = 0\n\\frac{∂(x+10^{40})}{∂x}=", Options(10), "1"}));

struct StayCase {
  const char* input;
};

void PrintTo(const StayCase& c, std::ostream* os) { *os << c.input; }

class StaysAsTyped : public testing::TestWithParam<StayCase> {};

// The right side prints like the left side: the command is not evaluated.
TEST_P(StaysAsTyped, RightSideRepeatsTheLeftSide) {
  const testsupport::CalcOutcome outcome = Calculate(GetParam().input, Options(10));
  ASSERT_TRUE(outcome.completed);
  // This searches the whole text while Result reads the last line, so each case must be a single
  // line. For \ln{0}= both sides come down to \ln0.
  const std::string left = outcome.text.substr(0, outcome.text.find("= "));
  EXPECT_EQ(Result(outcome.text), WithoutBraces(left)) << outcome.text;
}

// The cases cover values that do not exist, forms not evaluated (a root with an index, a logarithm
// with a base), undefined variables and incomplete or unusable sums, integrals and derivatives.
// The limit of 10001 is one term more than the longest sum computed above.
INSTANTIATE_TEST_SUITE_P(
    Refusals, StaysAsTyped,
    testing::Values(StayCase{"\\frac{1}{0}="}, StayCase{"\\frac{0}{0}="}, StayCase{"\\sqrt{-4}="},
                    StayCase{"\\sqrt[3]{8}="}, StayCase{"\\ln{0}="}, StayCase{"\\ln{-1}="},
                    StayCase{"\\log_{2}{8}="}, StayCase{"\\sin{x}="},
                    StayCase{"\\sum_{i=1}^{10001}{i}="}, StayCase{"\\sum_{i=5}^{3}{i}="},
                    StayCase{"\\sum_{i=1}^{3}{ai}="}, StayCase{"\\sum_{i}^{3}{i}="},
                    StayCase{"\\sum_{i=1}^{n}{i}="}, StayCase{"\\int_{0}^{b}{x}{dx}="},
                    StayCase{"\\int_{0}^{1}{x}="}, StayCase{"\\frac{∂(y^2)}{∂x}="},
                    StayCase{"\\frac{∂x}{∂2}="}));

TEST(CalculatorFunctions, TangentOfNinetyDegreesIsInfinite) {
  const testsupport::CalcOutcome outcome = Calculate("\\tan{90°}=", Options(10));
  ASSERT_TRUE(outcome.completed);
  const std::string value = Result(outcome.text);
  // Either sign passes, so the test does not depend on which side of 90° the rounded angle falls.
  EXPECT_TRUE(value == "inf" || value == "-inf") << outcome.text;
}

TEST(CalculatorFunctions, DerivativeOfAnUndefinedVariablePrintsTheDifferenceQuotient) {
  const testsupport::CalcOutcome outcome =
      Calculate("\\frac{∂(x^2)}{∂x}=", Options(10, 2, 1000, 1));
  ASSERT_TRUE(outcome.completed);
  // Compared whole, braces included. The marker is asked for but must not appear, since no
  // approximate number was calculated.
  EXPECT_EQ(outcome.text, "\\frac{∂(x^2)}{∂x}= {\\frac{({{(x+Δx)}^2})-(({x^2}))}{Δx}}");
}

struct MarkerCase {
  const char* input;
  int32_t mark;
  bool marked;
};

// The mark is printed too because the same integral occurs with three different marks.
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.input << " mark " << c.mark; }

class ApproximationMarker : public testing::TestWithParam<MarkerCase> {};

TEST_P(ApproximationMarker, FollowsApproximateLinesWhenAsked) {
  const testsupport::CalcOutcome outcome =
      Calculate(GetParam().input, Options(10, 1, 10, GetParam().mark));
  ASSERT_TRUE(outcome.completed);
  const std::string marker = kMarker;
  // The length test comes first because the subtraction is unsigned: for a shorter text it would
  // wrap round and compare would throw.
  const bool marked =
      outcome.text.size() > marker.size() &&
      outcome.text.compare(outcome.text.size() - marker.size(), marker.size(), marker) == 0;
  EXPECT_EQ(marked, GetParam().marked) << outcome.text;
}

// 257 is 0x101, whose low byte is 1, so it counts as on. Sums are not marked, nor is a derivative
// left as a formula.
INSTANTIATE_TEST_SUITE_P(Lines, ApproximationMarker,
                         testing::Values(MarkerCase{"\\int_{0}^{1}{x^2}{dx}=", 1, true},
                                         MarkerCase{"\\int_{0}^{1}{x^2}{dx}=", 0, false},
                                         MarkerCase{"\\int_{0}^{1}{x^2}{dx}=", 257, true},
                                         MarkerCase{"x = 3\n\\frac{∂(x^2)}{∂x}=", 1, true},
                                         MarkerCase{"\\frac{∂(x^2)}{∂x}=", 1, false},
                                         MarkerCase{"\\sum_{i=1}^{3}{i}=", 1, false}));

// Cancels from a second thread once Convert has begun, as a host does, and
// returns what Convert returned.
bool ConvertCancelledFromAnotherThread(const char* input, const CalcOptions& o) {
  DLL_zodezod_Init();
  testsupport::FeedCalculator(input);
  // Holds the canceller back until the main thread is about to call Convert, so that its delay
  // does not run out while the thread is still starting.
  std::atomic<bool> started{false};
  std::thread canceller([&started] {
    while (!started.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    DLL_zodezod_Cancel();
  });
  started.store(true);
  const bool completed = DLL_zodezod_Convert(o.fractionDigits, o.largeExponent, o.smallExponent,
                                             o.napierE, o.keepDefinitions, o.integrationRule,
                                             o.integrationSteps, o.markApproximate);
  // Must come before the return: the thread refers to the local flag, and destroying a thread not
  // yet joined ends the program.
  canceller.join();
  return completed;
}

// Each of the 10000 terms is itself a sum of 10000 terms: far too long to
// finish unless the cancel is acted on within a step.
TEST(CalculatorFunctions, CancelStopsALongSum) {
  // Both limits are within the 10000 terms a sum may have; a larger one would be refused, and
  // Convert would finish with true.
  EXPECT_FALSE(ConvertCancelledFromAnotherThread("\\sum_{i=1}^{10000}{\\sum_{j=1}^{10000}{ij}}=",
                                                 Options(10)));
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
}

TEST(CalculatorFunctions, CancelStopsAnIntegralOfAMillionSteps) {
  EXPECT_FALSE(
      ConvertCancelledFromAnotherThread("\\int_{0}^{1}{x^2}{dx}=", Options(10, 2, 1000000)));
  EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
}

}  // namespace
