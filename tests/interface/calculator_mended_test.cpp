// Readings through the 22 functions that mend wrong numbers: TeX's operators,
// delimiters, spacing and degrees are read as what they mean, and an unknown
// command keeps its letters from being read as names or as the constant e.
// Napier's e is on, so that a command's letter e would show.
#include <gtest/gtest.h>

#include <string>

#include "support/calculator_client.h"

namespace {

struct MendedCase {
  const char* input;
  const char* output;
};

void PrintTo(const MendedCase& c, std::ostream* os) { *os << c.input; }

class CalculatorMendedReadings : public testing::TestWithParam<MendedCase> {};

TEST_P(CalculatorMendedReadings, GiveTheRightNumberOrNone) {
  testsupport::CalcOptions options;
  options.napierE = 1;
  const testsupport::CalcOutcome outcome = testsupport::Calculate(GetParam().input, options);
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.text, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Readings, CalculatorMendedReadings,
                         testing::Values(MendedCase{"3 \\times 4 =", "3 × 4 = 12 "},
                                         MendedCase{"3 \\cdot 4 =", "3 × 4 = 12 "},
                                         MendedCase{"7 \\div 2=", "7 ÷ 2= 3.5"},
                                         MendedCase{"\\left(1+2\\right)^2=", "(1+2)^2= 9"},
                                         MendedCase{"\\sin 30^\\circ=", "\\sin{30°}= 0.5"},
                                         MendedCase{"\\sin 30°=", "\\sin{30°}= 0.5"},
                                         MendedCase{"1{,}000 + 1=", "1000 + 1= 1001"},
                                         MendedCase{"\\sec{0}=", "\\sec{0}= {0\\sec}"},
                                         MendedCase{"x = 2\n\\max{1} =",
                                                    "x = 2\n\\max{1} = {1\\max} "}));

}  // namespace
