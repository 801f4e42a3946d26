// Equations solved for the name on their left side, through the 22 functions
// and the handle interface in both styles: 2x = 6 becomes x = 3, but a right
// side of more than one operand (2x = 1 ± 2) is left as typed, since dividing
// only its first operand would state a wrong solution.
#include <gtest/gtest.h>

#include <string>

#include "support/calculator_client.h"
#include "support/handle_client.h"

namespace {

struct EquationCase {
  const char* worksheet;
  const char* classic;   // the 22 functions, and the handle's classic style
  const char* standard;  // the handle's default
};

void PrintTo(const EquationCase& c, std::ostream* os) { *os << c.worksheet; }

std::string HandleResult(const char* worksheet, int32_t style) {
  const auto calculator = testsupport::NewCalculator();
  texcalc_options options = testsupport::DefaultOptions();
  options.style = style;
  if (texcalc_calculator_set_options(calculator.get(), &options) != TEXCALC_OK) return "refused";
  return testsupport::CalculateOn(calculator.get(), worksheet).result;
}

class Equations : public testing::TestWithParam<EquationCase> {};

TEST_P(Equations, AreSolvedOnlyWhenTheRightSideIsOneOperand) {
  const EquationCase& c = GetParam();
  testsupport::CalcOptions options;  // as texcalc_options_default
  options.napierE = 1;
  options.markApproximate = 1;
  const testsupport::CalcOutcome dll = testsupport::Calculate(c.worksheet, options);
  ASSERT_TRUE(dll.completed);
  EXPECT_EQ(dll.text, c.classic);
  EXPECT_EQ(HandleResult(c.worksheet, TEXCALC_STYLE_CLASSIC), c.classic);
  EXPECT_EQ(HandleResult(c.worksheet, TEXCALC_STYLE_STANDARD), c.standard);
  const auto fresh = testsupport::NewCalculator();
  EXPECT_EQ(testsupport::CalculateOn(fresh.get(), c.worksheet).result, c.standard);
}

// The standard output calculated again comes back as it is, and its line
// still spans the whole typed text, the derived part written before included.
TEST_P(Equations, AreSolvedAnewWhenTheStandardOutputIsCalculatedAgain) {
  const EquationCase& c = GetParam();
  const auto calculator = testsupport::NewCalculator();
  const testsupport::HandleOutcome again = testsupport::CalculateOn(calculator.get(), c.standard);
  EXPECT_EQ(again.result, c.standard);
  ASSERT_EQ(again.lines.size(), 1u);
  EXPECT_EQ(again.lines[0].inputStart, 0u);
  EXPECT_EQ(again.lines[0].inputEnd, std::string(c.standard).size());
}

INSTANTIATE_TEST_SUITE_P(
    Worksheets, Equations,
    testing::Values(
        EquationCase{"2x = 6", "{x} = 3", "2x = 6 \\quad\\Rightarrow\\quad x = 3"},
        EquationCase{"2x = -6", "{x} = -3", "2x = -6 \\quad\\Rightarrow\\quad x = -3"},
        EquationCase{"2x = 6 + 2", "{x} = 4", "2x = 6 + 2 \\quad\\Rightarrow\\quad x = 4"},
        EquationCase{"2x = y", "{x} = 0.5y", "2x = y"},
        EquationCase{"2x = 3 \\times y", "{x} = {1.5y}", "2x = 3 \\times y"},
        EquationCase{"2x = 6 [m]", "{x} = 3 [m]", "2x = 6 [m]"},
        // More than one operand on the right: left unsolved.
        EquationCase{"2x = 1 ± 2", "{2x} = 1 ± 2", "2x = 1 ± 2"},
        EquationCase{"2x = y ± 2", "{2x} = y ± 2", "2x = y ± 2"},
        EquationCase{"2x = 1 < 2", "{2x} = 1 < 2", "2x = 1 < 2"},
        EquationCase{"2x = 6 [m] + 1", "{2x} = 6 {[m] + 1}", "2x = 6 [m] + 1"},
        // The classic dialect leaves 6/3 as written; the wide one divides.
        EquationCase{"2x = 6 / 3", "{2x} = 6 / 3", "2x = 6 / 3 \\quad\\Rightarrow\\quad x = 1"},
        EquationCase{"(2x = 6 = 4y)", "({2x} = 6 = {4y})", "(2x = 6 = 4y)"}));

}  // namespace
