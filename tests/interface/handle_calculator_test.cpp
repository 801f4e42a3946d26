// The calculator of the handle interface: what each line says of itself, the
// classic style against the DLL_zodezod functions, spans into the UTF-8
// input, and failures that leave the handle as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/calculator_client.h"
#include "support/converter_client.h"
#include "support/handle_client.h"
#include "support/long_text.h"
#include "texcalc2.h"

namespace {

using testsupport::CalculateOn;
using testsupport::HandleOutcome;
using testsupport::NewCalculator;
using testsupport::Repeat;

// 5 lines of 27000 ones each, read twice: 270000 numbers, more than the
// handle's table of 262144 holds, so the last line finds no slot for its own.
std::string FullTableWorksheet() {
  // Numbers of finished lines keep their slots: four lines take 4 * 27000 * 2 = 216000, and the
  // fifth brings the demand to 270000. The closing 2+3= would be computed on an empty table, so
  // its limit status can come only from what the lines before it used up.
  std::string worksheet;
  for (int line = 0; line < 5; ++line) worksheet += "1" + Repeat("+1", 26999) + "=\n";
  return worksheet + "2+3=";
}

// One worksheet and what its last line must report. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits; reasonText is compared in full and is empty
// where there is no reason.
struct StatusCase {
  const char* name;
  std::string worksheet;
  int32_t status;
  int32_t reason;
  const char* reasonText;
};

class HandleLineStatus : public testing::TestWithParam<StatusCase> {};

// The last line of each worksheet, the same in both styles.
TEST_P(HandleLineStatus, SaysWhatBecameOfTheLineAndWhy) {
  const StatusCase& c = GetParam();
  for (const int32_t style : {TEXCALC_STYLE_STANDARD, TEXCALC_STYLE_CLASSIC}) {
    SCOPED_TRACE(style == TEXCALC_STYLE_CLASSIC ? "classic" : "standard");
    // Each style gets a calculator of its own, so neither names nor table slots from the first
    // pass can influence the second.
    const auto calculator = NewCalculator();
    ASSERT_NE(calculator, nullptr);
    texcalc_options options = testsupport::DefaultOptions();
    options.style = style;
    ASSERT_EQ(texcalc_calculator_set_options(calculator.get(), &options), TEXCALC_OK);
    const HandleOutcome outcome = CalculateOn(calculator.get(), c.worksheet);
    ASSERT_EQ(outcome.status, TEXCALC_OK);
    // Must stay an ASSERT: back() on an empty vector is undefined.
    ASSERT_FALSE(outcome.lines.empty());
    const testsupport::HandleLine& line = outcome.lines.back();
    EXPECT_EQ(line.status, c.status);
    EXPECT_EQ(line.reason, c.reason);
    EXPECT_EQ(line.reasonText, c.reasonText);
    // The reason's span has to lie inside the line's span. This is checked for lines without a
    // reason too, so their span may not point elsewhere either.
    EXPECT_LE(line.inputStart, line.reasonStart);
    EXPECT_LE(line.reasonEnd, line.inputEnd);
  }
}

// Several rows depend on exact content. In 2 + y_{1} + x neither name has a value, and the reason
// names the first. The sum to 10001 is one term past the limit of 10000. The row Computed needs
// the x of its first line to carry over into the second.
INSTANTIATE_TEST_SUITE_P(
    Worksheets, HandleLineStatus,
    testing::Values(
        StatusCase{"Computed", "x = 2\nx^2 + 1 =", TEXCALC_LINE_COMPUTED, TEXCALC_REASON_NONE, ""},
        StatusCase{"AsTyped", "a + b", TEXCALC_LINE_AS_TYPED, TEXCALC_REASON_NONE, ""},
        StatusCase{"Approximate", "\\int_{0}^{1}{x}{dx}=", TEXCALC_LINE_APPROXIMATE,
                   TEXCALC_REASON_NONE, ""},
        StatusCase{"NameWithoutValue", "2 + y_{1} + x =", TEXCALC_LINE_NOT_COMPUTED,
                   TEXCALC_REASON_UNDEFINED_NAME, "y_{1} has no value"},
        StatusCase{"DivisionByZero", "1 ÷ (2 - 2) =", TEXCALC_LINE_NOT_COMPUTED,
                   TEXCALC_REASON_DIVISION_BY_ZERO, "division by zero"},
        StatusCase{"FractionOverZero", "\\frac{1}{0} =", TEXCALC_LINE_NOT_COMPUTED,
                   TEXCALC_REASON_DIVISION_BY_ZERO, "division by zero"},
        StatusCase{"RootOfANegative", "\\sqrt{-4} =", TEXCALC_LINE_NOT_COMPUTED,
                   TEXCALC_REASON_DOMAIN, "outside the domain of the function"},
        StatusCase{"LogarithmOfZero", "\\ln{0} =", TEXCALC_LINE_NOT_COMPUTED,
                   TEXCALC_REASON_DOMAIN, "outside the domain of the function"},
        StatusCase{"SumOverTenThousandTerms", "\\sum_{i=1}^{10001}{i} =", TEXCALC_LINE_LIMIT,
                   TEXCALC_REASON_TOO_MANY_TERMS, "a sum of more than 10000 terms"},
        StatusCase{"NestingTooDeep", testsupport::Nested("(", "1+2", ")", 300) + "=",
                   TEXCALC_LINE_LIMIT, TEXCALC_REASON_TOO_DEEP, "nested too deep"},
        StatusCase{"TableFull", FullTableWorksheet(), TEXCALC_LINE_LIMIT,
                   TEXCALC_REASON_TABLE_FULL, "the table of numbers is full"},
        StatusCase{"NotReducible", "[1+2] + 3 =", TEXCALC_LINE_NOT_COMPUTED,
                   TEXCALC_REASON_NOT_COMPUTABLE,
                   "the expression could not be reduced to a number"}),
    [](const testing::TestParamInfo<StatusCase>& param) { return std::string(param.param.name); });

// The handle's table has room for a line of 100000 terms and its copy, which
// the 62464 slots of the DLL_zodezod functions' table do not hold.
TEST(HandleLineStatus, LineOfAHundredThousandAdditionsIsComputed) {
  const auto calculator = NewCalculator();
  // One 1 and 99999 times +1 make 100000 terms. With the copy that is 200000 numbers, below the
  // handle's 262144 slots but far above 62464.
  const std::string line = "1" + Repeat("+1", 99999) + "=";
  const HandleOutcome outcome = CalculateOn(calculator.get(), line);
  ASSERT_EQ(outcome.status, TEXCALC_OK);
  ASSERT_EQ(outcome.lines.size(), 1u);
  EXPECT_EQ(outcome.lines[0].status, TEXCALC_LINE_COMPUTED);
  EXPECT_EQ(outcome.lines[0].text, line + " 100000");
  // The typed line holds no question mark, so one in the output was written by the calculation in
  // place of a number.
  EXPECT_NE(testsupport::Calculate(line).text.find('?'), std::string::npos);
}

TEST(HandleLineStatus, NameWithoutValueNamesItsPlaceInTheInput) {
  const auto calculator = NewCalculator();
  // "√" is three bytes: the span counts bytes; \exp is a command, not e x p.
  const std::string worksheet = "a = 1\n√2 + \\exp{3} + x =";
  texcalc_options options = testsupport::DefaultOptions();
  options.style = TEXCALC_STYLE_STANDARD;  // the style that reads \exp
  ASSERT_EQ(texcalc_calculator_set_options(calculator.get(), &options), TEXCALC_OK);
  const HandleOutcome outcome = CalculateOn(calculator.get(), worksheet);
  ASSERT_EQ(outcome.lines.size(), 2u);
  const testsupport::HandleLine& line = outcome.lines[1];
  EXPECT_EQ(line.reasonText, "x has no value");
  // The offsets count from the start of the whole worksheet, not of the line. The first line and
  // its separator take 6 bytes, √2 takes 4, and the x stands at byte 23, where counting characters
  // would give 21. rfind is needed because \exp holds an earlier x.
  EXPECT_EQ(worksheet.substr(line.reasonStart, line.reasonEnd - line.reasonStart), "x");
  EXPECT_EQ(line.reasonStart, worksheet.rfind('x'));
}

// A progress callback that asks for cancellation at its first call, by returning a value other
// than zero.
int StopNow(void*, uint64_t, uint64_t) { return 1; }

TEST(HandleLineStatus, CancelledCalculationLeavesNoLinesAndTheHandleUsable) {
  const auto calculator = NewCalculator();
  ASSERT_EQ(CalculateOn(calculator.get(), "1+2=").status, TEXCALC_OK);
  texcalc_options options = testsupport::DefaultOptions();
  // A million steps make the integral long work, during which the callback gets its turn; the test
  // needs at least one call to see a cancellation.
  options.integration_steps = 1000000;
  ASSERT_EQ(texcalc_calculator_set_options(calculator.get(), &options), TEXCALC_OK);
  ASSERT_EQ(texcalc_calculator_set_progress(calculator.get(), StopNow, nullptr), TEXCALC_OK);
  // The simple line before the integral shows that cancelling drops the whole outcome: no partial
  // result is kept, and nothing of the earlier 1+2= either.
  const HandleOutcome cancelled = CalculateOn(calculator.get(), "1+1=\n\\int_{0}^{1}{x^2}{dx}=");
  EXPECT_EQ(cancelled.status, TEXCALC_ERROR_CANCELLED);
  EXPECT_TRUE(cancelled.result.empty());
  EXPECT_TRUE(cancelled.lines.empty());

  // The callback stays set on the handle after a cancellation, so it is removed before checking
  // that the handle still calculates.
  texcalc_calculator_set_progress(calculator.get(), nullptr, nullptr);
  EXPECT_EQ(CalculateOn(calculator.get(), "1+2=").result, "1+2= 3");
}

// The classic style is the DLL_zodezod functions' output, byte for byte.
struct ParityCase {
  std::string worksheet;
  testsupport::CalcOptions options;
};

class HandleClassicStyle : public testing::TestWithParam<ParityCase> {};

TEST_P(HandleClassicStyle, GivesTheResultOfTheDllFunctions) {
  const ParityCase& c = GetParam();
  texcalc_options options = testsupport::DefaultOptions();
  // Every option is copied because the two interfaces start from different defaults: the equation
  // tests must set napierE and markApproximate to 1 to match the handle.
  options.fraction_digits = c.options.fractionDigits;
  options.large_exponent = c.options.largeExponent;
  options.small_exponent = c.options.smallExponent;
  options.napier_e = c.options.napierE;
  options.keep_definitions = c.options.keepDefinitions;
  options.integration_rule = c.options.integrationRule;
  options.integration_steps = c.options.integrationSteps;
  options.mark_approximate = c.options.markApproximate;
  options.style = TEXCALC_STYLE_CLASSIC;
  const auto calculator = NewCalculator();
  ASSERT_EQ(texcalc_calculator_set_options(calculator.get(), &options), TEXCALC_OK);
  const HandleOutcome outcome = CalculateOn(calculator.get(), c.worksheet);
  const testsupport::CalcOutcome classic = testsupport::Calculate(c.worksheet, c.options);
  ASSERT_TRUE(classic.completed);
  EXPECT_EQ(outcome.status, TEXCALC_OK);
  EXPECT_EQ(outcome.result, classic.text);
  std::string joined;
  for (size_t i = 0; i < outcome.lines.size(); ++i) {
    // The parentheses matter: without them the text would belong to the last arm of the
    // conditional, and each line after the first would add only its line feed.
    joined += (i > 0 ? "\n" : "") + outcome.lines[i].text;
  }
  EXPECT_EQ(joined, outcome.result);
}

INSTANTIATE_TEST_SUITE_P(
    Worksheets, HandleClassicStyle,
    testing::Values(
        ParityCase{"1+2=", {}},
        ParityCase{"x = 2\nx + 1 =\n\ny^2 + x =", {3, 15, 10, 0, 0, 2, 1000, 0}},
        ParityCase{"a = b = c\n1 = 2 = 3", {}},
        ParityCase{"\\frac{1}{3}=\n\\sqrt{2}=\n\\sin{30°}=\n5!=", {0, 4, 3, 1, 1, 2, 1000, 1}},
        ParityCase{"\\int_{0}^{1}{x^2}{dx}=", {10, 15, 10, 0, 1, 0, 300, 1}},
        ParityCase{"\\sum_{i=1}^{100}{i^2}=\ne^{2}=", {5, 15, 10, 1, 1, 1, 10, 0}},
        ParityCase{"12345678901234567890=\n0.000000001234=", {4, 6, 5, 0, 1, 2, 1000, 0}},
        ParityCase{"１＋２＝\n😀 + 1 =\n1 ÷ 0 =", {}}, ParityCase{"", {}},
        ParityCase{"\n\n", {}}));

TEST(HandleSpans, AreByteOffsetsOfTheInputWithEverySeparator) {
  const auto calculator = NewCalculator();
  // Lines separated by CRLF, CR and LF; "√" is three bytes, "😀" four.
  const std::string worksheet = "√4 =\r\n😀 + 1 = 2 = 3\rz\n";
  const HandleOutcome outcome = CalculateOn(calculator.get(), worksheet);
  ASSERT_EQ(outcome.status, TEXCALC_OK);
  // Three typed lines give four: the chain in the second becomes two equations, and the line feed
  // after z adds no line. CRLF counts as one separator.
  ASSERT_EQ(outcome.lines.size(), 4u);
  const auto input = [&](size_t i) {
    const testsupport::HandleLine& line = outcome.lines[i];
    return worksheet.substr(line.inputStart, line.inputEnd - line.inputStart);
  };
  EXPECT_EQ(input(0), "√4 =");
  // The two spans overlap, as the middle 2 belongs to both equations: the first covers bytes 8 to
  // 21, end excluded, the second 19 to 24.
  EXPECT_EQ(input(1), "😀 + 1 = 2 ");  // a chain is cut after its first equation
  EXPECT_EQ(input(2), "2 = 3");
  EXPECT_EQ(input(3), "z");
}

TEST(HandleCalculator, RefusedInputLeavesTheLastResult) {
  const auto calculator = NewCalculator();
  const HandleOutcome first = CalculateOn(calculator.get(), "x = 3\nx^2=");
  ASSERT_EQ(first.status, TEXCALC_OK);
  // \xC3 opens a two-byte sequence that the input ends without completing. The next call passes a
  // null pointer with a length other than zero.
  EXPECT_EQ(texcalc_calculate(calculator.get(), "1+\xC3", 3), TEXCALC_ERROR_INVALID_UTF8);
  EXPECT_EQ(texcalc_calculate(calculator.get(), nullptr, 1), TEXCALC_ERROR_NULL_ARGUMENT);
  HandleOutcome after = testsupport::ReadOutcome(calculator.get());
  // ReadOutcome runs no calculation, so the status is taken from the first outcome and the
  // comparison rests on the result and the lines.
  after.status = first.status;
  EXPECT_EQ(after, first);
}

TEST(HandleCalculator, OptionsApplyToTheNextCalculationOnly) {
  const auto calculator = NewCalculator();
  EXPECT_EQ(CalculateOn(calculator.get(), "\\frac{1}{3}=").result, "\\frac{1}{3}= 0.3333333333");
  texcalc_options options = testsupport::DefaultOptions();
  options.fraction_digits = 2;
  ASSERT_EQ(texcalc_calculator_set_options(calculator.get(), &options), TEXCALC_OK);
  // Reading again after the change must still give ten digits: the stored result is not written
  // anew with the new options.
  EXPECT_EQ(testsupport::ReadOutcome(calculator.get()).result, "\\frac{1}{3}= 0.3333333333");
  EXPECT_EQ(CalculateOn(calculator.get(), "\\frac{1}{3}=").result, "\\frac{1}{3}= 0.33");
}

TEST(HandleConverter, GivesTheDllConvertersTexLineByLine) {
  const std::vector<std::string> lines = {"a/b", "x^2 +1", "√2", "sin x", "Σ i=1 n i^2", "😀/2"};
  std::string input;
  std::string expected;
  for (const std::string& line : lines) {
    // Each CRLF comes out as a single line feed, unlike in the exported converter, which keeps the
    // carriage return in its result.
    input += line + "\r\n";
    expected += testsupport::ConvertText(line) + "\n";
  }
  char* tex = nullptr;
  size_t length = 0;
  ASSERT_EQ(texcalc_to_tex(input.data(), input.size(), &tex, &length), TEXCALC_OK);
  // The text is copied by its length before the buffer is released. EXPECT lets a mismatch go on
  // to texcalc_free, where ASSERT would return early and leak the buffer.
  EXPECT_EQ(std::string(tex, length), expected);  // the last separator gives an empty line
  texcalc_free(tex);
}

}  // namespace
