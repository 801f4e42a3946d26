// Every result mark that gets no number gets a reason and the span of the
// input it concerns, read through the handle interface in the standard
// style: a line handed back as typed says why.
#include <gtest/gtest.h>

#include <string>

#include "support/handle_client.h"

namespace {

testsupport::Calculator StandardCalculator() {
  auto calculator = testsupport::NewCalculator();
  texcalc_options options = testsupport::DefaultOptions();
  options.style = TEXCALC_STYLE_STANDARD;
  texcalc_calculator_set_options(calculator.get(), &options);
  return calculator;
}

struct ReasonCase {
  const char* worksheet;  // the last line is the one looked at
  int32_t status;
  int32_t reason;
  const char* spanText;  // the input the reason's span covers
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.worksheet; }

class HandleReasons : public testing::TestWithParam<ReasonCase> {};

TEST_P(HandleReasons, NameTheReasonAndWhereItLies) {
  const ReasonCase& c = GetParam();
  const auto calculator = StandardCalculator();
  const testsupport::HandleOutcome outcome =
      testsupport::CalculateOn(calculator.get(), c.worksheet);
  ASSERT_EQ(outcome.status, TEXCALC_OK);
  ASSERT_FALSE(outcome.lines.empty());
  const testsupport::HandleLine& line = outcome.lines.back();
  const std::string worksheet = c.worksheet;
  EXPECT_EQ(line.status, c.status) << line.text;
  EXPECT_EQ(line.reason, c.reason) << line.reasonText;
  EXPECT_FALSE(line.reasonText.empty());
  EXPECT_EQ(worksheet.substr(line.reasonStart, line.reasonEnd - line.reasonStart), c.spanText);
  // The standard style hands the line back as typed.
  EXPECT_EQ(line.text, worksheet.substr(line.inputStart, line.inputEnd - line.inputStart));
}

constexpr int32_t kNot = TEXCALC_LINE_NOT_COMPUTED;
constexpr int32_t kLimit = TEXCALC_LINE_LIMIT;

INSTANTIATE_TEST_SUITE_P(
    Reasons, HandleReasons,
    testing::Values(ReasonCase{"x + 1 =", kNot, TEXCALC_REASON_UNDEFINED_NAME, "x"},
                    ReasonCase{"y = 2\n3 z + y =", kNot, TEXCALC_REASON_UNDEFINED_NAME, "z"},
                    ReasonCase{"\\alpha + 1 =", kNot, TEXCALC_REASON_UNDEFINED_NAME, "\\alpha"},
                    ReasonCase{"\\frac{1}{0} =", kNot, TEXCALC_REASON_DIVISION_BY_ZERO,
                               "\\frac{1}{0} ="},
                    ReasonCase{"1 \\div 0 =", kNot, TEXCALC_REASON_DIVISION_BY_ZERO, "1 \\div 0 ="},
                    ReasonCase{"\\sqrt{-4} =", kNot, TEXCALC_REASON_DOMAIN, "\\sqrt{-4} ="},
                    ReasonCase{"\\arcsin{2} =", kNot, TEXCALC_REASON_DOMAIN, "\\arcsin{2} ="},
                    ReasonCase{"\\ln{0} =", kNot, TEXCALC_REASON_DOMAIN, "\\ln{0} ="},
                    ReasonCase{"\\log_1 5 =", kNot, TEXCALC_REASON_DOMAIN, "\\log_1 5 ="},
                    ReasonCase{"\\sqrt[2]{-1} =", kNot, TEXCALC_REASON_DOMAIN, "\\sqrt[2]{-1} ="},
                    ReasonCase{"\\binom{2}{5} =", kNot, TEXCALC_REASON_DOMAIN, "\\binom{2}{5} ="},
                    ReasonCase{"\\sum_{i=1}^{20000} i =", kLimit, TEXCALC_REASON_TOO_MANY_TERMS,
                               "\\sum_{i=1}^{20000} i ="},
                    ReasonCase{"\\foo{2} =", kNot, TEXCALC_REASON_UNKNOWN_COMMAND, "\\foo"},
                    ReasonCase{"2 + \\sec 0 =", kNot, TEXCALC_REASON_UNKNOWN_COMMAND, "\\sec"},
                    ReasonCase{"(1 + 2 =", kNot, TEXCALC_REASON_UNBALANCED, "("},
                    ReasonCase{"1 + 2) \\times 3 =", kNot, TEXCALC_REASON_UNBALANCED, ")"}));

// A result in brackets, or followed by an annotation in square brackets, is
// computed, as the standard style writes it.
TEST(HandleReasons, ResultsInBracketsOrWithAnnotationsAreComputed) {
  const auto calculator = StandardCalculator();
  for (const std::string worksheet : {"\\left[ 2 \\left( 3 + 1 \\right) \\right] =", "1+2 = [m]"}) {
    const testsupport::HandleOutcome outcome =
        testsupport::CalculateOn(calculator.get(), worksheet);
    ASSERT_EQ(outcome.lines.size(), 1u);
    EXPECT_EQ(outcome.lines[0].status, TEXCALC_LINE_COMPUTED) << outcome.lines[0].text;
  }
}

}  // namespace
