// The fraction, square root, function and logarithm handlers on built lines,
// called with the argument positions the command pass hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "calc/handlers.h"
#include "calc/scan.h"
#include "tests/calc/built_line.h"

namespace calc {
namespace {

namespace mp = boost::multiprecision;
using testing_lines::BuiltLines;

// Calls the handler of the command at position 0 of the line.
bool RunCommand(CTString& line) {
  // For \frac{#}{(#)} the codes are the command at 0, '{' at 1, the number at 2 and '}' at 3, so
  // the first argument starts at 1 and the second at 4.
  const uint32_t arg = After(line, 0);
  if (IsCommand(line[0], Command::kFrac)) {
    // With one group, as in \frac{#}, no second operand starts at the position passed, and the
    // handler has to refuse it.
    return FractionHandler(line, 0, arg, NextOperand(line, arg));
  }
  if (IsCommand(line[0], Command::kSqrt)) return SquareRootHandler(line, 0, arg);
  if (IsCommand(line[0], Command::kLog) || IsCommand(line[0], Command::kLn)) {
    return LogarithmHandler(line, 0, arg);
  }
  // Whatever was not matched above ends up here, so a new command with a handler of its own needs
  // a branch before this line.
  return ElementaryFunctionHandler(line, 0, arg);
}

class Functions : public BuiltLines, public testing::Test {};

struct ValueCase {
  std::u32string text;
  Decimal input;
  Decimal expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValueCase.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << std::string(c.text.begin(), c.text.end()) << " of " << c.input.str(10);
}

class Computes : public BuiltLines, public testing::TestWithParam<ValueCase> {};

// The command becomes the one number of the argument's slot, close to the
// expected value in the last digits of the arithmetic.
TEST_P(Computes, ReplacesTheCommandByItsValue) {
  CTString line = Line(GetParam().text, {GetParam().input});
  // Taken before the run, which removes the original codes. The result of the search is
  // dereferenced unchecked, so each case text must hold a '#'.
  const char32_t argument = *std::find_if(line.begin(), line.end(), IsNumberRef);
  ASSERT_TRUE(RunCommand(line));
  ASSERT_EQ(Shape(line), U"#");
  // The same reference as before means that the result went into the argument's own slot, not into
  // a new one.
  EXPECT_EQ(line[0], argument);
  // The bound is absolute, which suits these cases because no expected value is larger than 3 in
  // magnitude.
  EXPECT_LT(mp::abs(ValueOf(line) - GetParam().expected), Decimal("1e-95")) << ValueOf(line);
}

// Made by a Decimal division, so it is rounded like the quotient 1/3 that the fraction test
// compares with it for exact equality.
const Decimal kThird = Decimal(1) / 3;

// The three sine cases of 30 degrees differ only in their nesting: the degree sign must be found
// through inner brackets too.
INSTANTIATE_TEST_SUITE_P(
    Handlers, Computes,
    testing::Values(ValueCase{U"\\sqrt{#}", 2, mp::sqrt(Decimal(2))}, ValueCase{U"\\sqrt(#)", 0, 0},
                    ValueCase{U"\\sin{#°}", 30, Decimal("0.5")},
                    ValueCase{U"\\sin({#°})", 30, Decimal("0.5")},
                    ValueCase{U"\\sin{{#°}}", 30, Decimal("0.5")},
                    ValueCase{U"\\cos{#°}", 60, Decimal("0.5")}, ValueCase{U"\\tan{#°}", 45, 1},
                    ValueCase{U"\\sin{#}", Decimal("0.5"), mp::sin(Decimal("0.5"))},
                    ValueCase{U"\\atan{#}", 1, Pi() / 4}, ValueCase{U"\\acos{#}", 1, 0},
                    ValueCase{U"\\sinh{#}", 0, 0}, ValueCase{U"\\cosh{#}", 0, 1},
                    ValueCase{U"\\tanh{#}", 0, 0}, ValueCase{U"\\log{#}", 1000, 3},
                    ValueCase{U"\\log(#)", Decimal("0.01"), -2},
                    ValueCase{U"\\ln{#}", NapierE(), 1}));

TEST_F(Functions, FractionOfTwoNumbersIsTheirQuotient) {
  CTString line = Line(U"\\frac{#}{(#)}", {1, 3});
  const char32_t numerator = line[2];
  ASSERT_TRUE(RunCommand(line));
  ASSERT_EQ(line, CodeString(1, numerator));
  EXPECT_EQ(ValueOf(line), kThird);
}

// Pi() is rounded, so its true sine is a tiny nonzero number; the check allows no such remainder.
TEST_F(Functions, SineOfPiIsExactlyZero) {
  CTString line = Line(U"\\sin{#}", {Pi()});
  ASSERT_TRUE(RunCommand(line));
  EXPECT_TRUE(ValueOf(line).is_zero());
}

// A degree sign outside the argument is not seen: the argument is radians.
TEST_F(Functions, DegreeSignOutsideTheGroupIsNotSeen) {
  CTString line = Line(U"\\sin#°", {30});
  ASSERT_TRUE(RunCommand(line));
  EXPECT_EQ(Shape(line), U"#°");
  EXPECT_EQ(*Context().NumberSlot(line[0]), mp::sin(Decimal(30)));
}

// Unlike a zero divisor or a negative square root, which are refused, these results count as
// computed. The hyperbolic sine of -1000 is finite in exact arithmetic, about -1e434, yet negative
// infinity is expected.
TEST_F(Functions, InfiniteAndNotANumberFunctionValuesAreStored) {
  CTString tangent = Line(U"\\tan{#°}", {90});
  ASSERT_TRUE(RunCommand(tangent));
  EXPECT_TRUE(IsInfinite(ValueOf(tangent)));
  CTString sine = Line(U"\\asin{#}", {2});
  ASSERT_TRUE(RunCommand(sine));
  EXPECT_TRUE(IsNaN(ValueOf(sine)));
  CTString hyperbolic = Line(U"\\sinh{#}", {-1000});
  ASSERT_TRUE(RunCommand(hyperbolic));
  EXPECT_TRUE(IsNegativeInfinity(ValueOf(hyperbolic)));
}

// A number reference whose slot is not in use is no number: every handler
// refuses it instead of reading the slot.
TEST_F(Functions, NumberReferenceWithoutASlotIsRefused) {
  // Reference 40 lies beyond the at most six numbers that the loop below adds, one for each text.
  const CodeString unused(1, kNumberRefBase + 40);
  for (const std::u32string& text :
       {U"\\frac{" + unused + U"}{#}", U"\\frac{#}{" + unused + U"}", U"\\sqrt{" + unused + U"}",
        U"\\sin{" + unused + U"}", U"\\cos{" + unused + U"°}", U"\\ln{" + unused + U"}"}) {
    CTString line = Line(text, {2});
    const CTString before = line;
    EXPECT_FALSE(RunCommand(line));
    EXPECT_EQ(line, before);
  }
}

struct Refusal {
  std::u32string text;
  // One value for each '#', in the order of the text; the slot check below steps through them in
  // that order.
  std::vector<Decimal> values;
};

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << std::string(c.text.begin(), c.text.end());
}

class Refuses : public BuiltLines, public testing::TestWithParam<Refusal> {};

// A refused command leaves the line and every slot exactly as they were.
TEST_P(Refuses, LeavesTheLineAsItWas) {
  const CTString line = Line(GetParam().text, GetParam().values);
  CTString attempt = line;
  EXPECT_FALSE(RunCommand(attempt));
  EXPECT_EQ(Shape(attempt), Shape(line));
  EXPECT_EQ(attempt, line);
  auto value = GetParam().values.begin();
  for (char32_t c : line) {
    if (IsNumberRef(c)) {
      // Equal codes would not reveal a handler that overwrote a slot before refusing, so the
      // stored values are compared as well.
      const Decimal& slot = *Context().NumberSlot(c);
      // NaN never equals itself, so the logarithm case with a NaN argument needs the second half.
      EXPECT_TRUE(slot == *value || (IsNaN(slot) && IsNaN(*value)));
      ++value;
    }
  }
}

// Some refused commands do have a value: the cube root of 8 is 2 and the base-2 logarithm of 8 is
// 3, but an index or a written base is not computed here.
INSTANTIATE_TEST_SUITE_P(
    Handlers, Refuses,
    testing::Values(Refusal{U"\\frac{#}{#}", {1, 0}}, Refusal{U"\\frac{#}{#}", {0, 0}},
                    Refusal{U"\\frac{#}{x}", {1}}, Refusal{U"\\frac{#}", {1}},
                    Refusal{U"\\sqrt{#}", {-4}}, Refusal{U"\\sqrt[#]{#}", {3, 8}},
                    Refusal{U"\\sqrt{x}", {}}, Refusal{U"\\sin{x}", {}},
                    Refusal{U"\\sin{#°x}", {30}}, Refusal{U"\\sin{{#°}x}", {30}},
                    Refusal{U"\\cosh{}", {}}, Refusal{U"\\ln{#}", {0}}, Refusal{U"\\ln{#}", {-1}},
                    Refusal{U"\\log_{#}{#}", {2, 8}},
                    Refusal{U"\\log{#}", {std::numeric_limits<Decimal>::quiet_NaN()}}));

}  // namespace
}  // namespace calc
