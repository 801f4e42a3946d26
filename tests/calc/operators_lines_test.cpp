// Operator rewrites that leave codes behind: monomial groups, equations, and
// refusals, where the operation stays as written inside a brace group (which
// TeX prints like the input) or, where no pass applies, without one.
#include <gtest/gtest.h>

#include <string>

#include "calc/evaluate.h"
#include "calc/line_builder.h"

namespace calc {
namespace {

using test::BuiltLine;
using test::Show;

struct LineCase {
  std::u32string input;
  std::u32string shown;  // the line after evaluation, numbers written as values
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << test::Utf8(c.input); }

class OperatorLines : public testing::TestWithParam<LineCase> {};

TEST_P(OperatorLines, RewriteToTheExpectedCodes) {
  BuiltLine b(GetParam().input);
  Evaluate(b.line, 0);
  EXPECT_EQ(test::Utf8(Show(b.line)), test::Utf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Monomials, OperatorLines,
                         testing::Values(LineCase{U"2x×3y", U"{6xy}"}, LineCase{U"x2y3", U"{6xy}"},
                                         LineCase{U"xy", U"{xy}"}, LineCase{U"x÷2", U"{0.5x}"},
                                         LineCase{U"x × y × 2", U"{2xy}"},
                                         LineCase{U"-x", U"{-1x}"}, LineCase{U"+x", U"x"},
                                         LineCase{U"-2x", U"{-2x}"}, LineCase{U"2 x", U"{2x}"},
                                         LineCase{U"2(x+1)", U"{2({x+1})}"}));

INSTANTIATE_TEST_SUITE_P(
    Equations, OperatorLines,
    testing::Values(LineCase{U"2x = 6", U"{x} = 3"}, LineCase{U"2x = y", U"{x} = 0.5y"},
                    LineCase{U"2x = 4y", U"{x} = {2y}"}, LineCase{U"x = 5", U"x = 5"},
                    LineCase{U"0x = 5", U"{0x} = 5"}, LineCase{U"2x = [m]", U"{2x} = [m]"},
                    LineCase{U"1+2 = 3", U"3 = 3"}));

INSTANTIATE_TEST_SUITE_P(
    Refusals, OperatorLines,
    testing::Values(
        LineCase{U"6/3", U"6/3"}, LineCase{U"2+x", U"{2+x}"}, LineCase{U"x+x", U"{x+x}"},
        LineCase{U"x+x+2", U"{{x+x}+2}"}, LineCase{U"1÷0", U"{1÷0}"}, LineCase{U"2÷x", U"{2÷x}"},
        LineCase{U"2.5!", U"{2.5!}"}, LineCase{U"100001!", U"{100001!}"}, LineCase{U"x!", U"{x!}"},
        LineCase{U"(-1)!", U"{(-1)!}"}, LineCase{U"10^{100000000000}", U"{10^{100000000000}}"},
        LineCase{U"0^{-1}", U"{0^{-1}}"}, LineCase{U"x^2", U"{x^2}"}, LineCase{U"2 [m]", U"2 [m]"},
        LineCase{U"[1+2]", U"[1+2]"}, LineCase{U"{}", U"{}"}, LineCase{U"x = ", U"x = "}));

// Evaluation starts at the result mark: the left side keeps the text as typed.
TEST(Operators, ResultMarkLeavesTheLeftSideAsTyped) {
  BuiltLine b(U"1+2");
  b.Append(test::kMark + U" 1+2");
  EvaluateLine(b.line);
  EXPECT_EQ(test::Utf8(Show(b.line)), "1+2= 3");
}

TEST(Operators, SignAfterTheResultMarkIsUnary) {
  BuiltLine b(U"-3");
  b.Append(test::kMark + U" -3");
  EvaluateLine(b.line);
  EXPECT_EQ(test::Utf8(Show(b.line)), "-3= -3");
}

TEST(Operators, FailedSumAfterTheMarkIsWrappedOnTheRightOnly) {
  BuiltLine b(U"2+x");
  b.Append(test::kMark + U" 2+x");
  EvaluateLine(b.line);
  EXPECT_EQ(test::Utf8(Show(b.line)), "2+x= {2+x}");
}

// A coefficient that cannot absorb a second number keeps it: multiplying it
// into a monomial would otherwise drop that number.
TEST(Operators, MonomialWithTwoNumbersIsNotMultipliedFurther) {
  BuiltLine b(U"x");
  b.line.push_back(b.context->AppendNumber(PowerOfTen(60000000)));
  b.line.push_back(b.context->AppendNumber(PowerOfTen(60000000)));
  b.Append(U" y");
  Evaluate(b.line, 0);
  EXPECT_EQ(test::Utf8(Show(b.line)), "{1e+60000000x1e+60000000} y");
}

}  // namespace
}  // namespace calc
