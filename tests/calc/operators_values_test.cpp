// Operator results on built lines: what each line evaluates to, and lines
// that must evaluate alike because of precedence and left-to-right folding.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "calc/evaluate.h"
#include "calc/line_builder.h"
#include "calc/operators.h"

namespace calc {
namespace {

using test::BuiltLine;
using test::Show;
using test::SingleValue;
using test::ValueText;

struct ValueCase {
  std::u32string input;
  std::u32string value;  // default text of the one number left
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << test::Utf8(c.input); }

class OperatorValues : public testing::TestWithParam<ValueCase> {};

TEST_P(OperatorValues, LeaveOneNumberWithTheValue) {
  BuiltLine b(GetParam().input);
  Evaluate(b.line, 0);
  const std::optional<Decimal> v = SingleValue(b.line);
  ASSERT_TRUE(v.has_value()) << "line left: " << test::Utf8(Show(b.line));
  EXPECT_EQ(ValueText(*v), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, OperatorValues,
    testing::Values(ValueCase{U"2+3×4", U"14"}, ValueCase{U"(2+3)×4", U"20"},
                    ValueCase{U"2^3!", U"40320"}, ValueCase{U"3!^2", U"36"},
                    ValueCase{U"2^3^2", U"64"}, ValueCase{U"-3^2", U"-9"},
                    ValueCase{U"10-10.5", U"-0.5"}, ValueCase{U"0.1+0.2-0.3", U"0"},
                    ValueCase{U"7-2-1", U"4"}, ValueCase{U"8÷2÷2", U"2"},
                    ValueCase{U"10÷4", U"2.5"}, ValueCase{U"3*4+2×5", U"22"},
                    ValueCase{U"2×-3", U"-6"}, ValueCase{U"5-+2", U"3"}, ValueCase{U"+5", U"5"},
                    ValueCase{U"-(3)", U"-3"}, ValueCase{U"(2)(3)", U"6"}, ValueCase{U"2 3", U"6"},
                    ValueCase{U"2^{-1}", U"0.5"}, ValueCase{U"0!", U"1"}, ValueCase{U"(3)!", U"6"},
                    ValueCase{U"1 0 0", U"0"}, ValueCase{U"0÷0", U"nan"},
                    ValueCase{U"{{{{1+2}}}}×2", U"6"}, ValueCase{U"1+10^{-90}-1", U"0"},
                    ValueCase{U"10^{-90}+1-1", U"0"}, ValueCase{U"1+10^{-70}-1", U"1e-70"},
                    // Around the flushing bound of a little above 10^-80 times the left operand.
                    ValueCase{U"1+10^{-78}-1", U"1e-78"}, ValueCase{U"1+10^{-79}-1", U"1e-79"},
                    ValueCase{U"1+10^{-80}-1", U"0"}, ValueCase{U"-1-10^{-79}+1", U"-1e-79"}));

// With flushSuppress set (inside a difference quotient) a tiny difference keeps its value.
TEST(Operators, FlushSuppressKeepsDifferencesBelowTheThreshold) {
  BuiltLine b(U"1+10^{-90}-1");
  b.line.flushSuppress = 1;
  Evaluate(b.line, 0);
  const std::optional<Decimal> v = SingleValue(b.line);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, PowerOfTen(-90));
}

// A random base of up to 110 digits (guard digits included) with a decimal
// exponent from -range to range, either sign.
Decimal RandomBase(std::mt19937_64& random, int32_t range) {
  std::string text = random() % 2 == 0 ? "-" : "";
  text += static_cast<char>('1' + random() % 9);
  text += '.';
  const uint64_t digits = random() % 110;
  for (uint64_t i = 0; i < digits; ++i) text += static_cast<char>('0' + random() % 10);
  const int64_t span = 2 * int64_t{range} + 1;
  text += "e" + std::to_string(static_cast<int64_t>(random() % static_cast<uint64_t>(span)) - range);
  return Decimal(text);
}

// Every power the operator routine computes equals the decimal type's own,
// digit for digit and guard digits included: integer exponents take a
// shorter path than the type's routine, which must not show in any value.
TEST(Operators, PowersEqualTheDecimalTypesOwn) {
  std::mt19937_64 random(20261224);
  const std::array<int32_t, 4> ranges = {0, 3, 60, 40000000};
  for (int trial = 0; trial < 4000; ++trial) {
    const Decimal base = trial < 8 ? Decimal(trial - 4) : RandomBase(random, ranges[static_cast<size_t>(trial % 4)]);
    for (const Decimal& exponent :
         {Decimal(trial % 70), Decimal(-(trial % 5)), Decimal(trial % 7) / 2, Decimal(6) / 3,
          Decimal(trial % 70) + Decimal("1e-60")}) {
      const Decimal expected = boost::multiprecision::pow(base, exponent);
      const std::optional<Decimal> power = ComputeNumbers(true, U'^', base, exponent);
      if (IsInfinite(expected)) {
        EXPECT_FALSE(power.has_value()) << base << " ^ " << exponent;
      } else if (IsNaN(expected)) {
        ASSERT_TRUE(power.has_value()) << base << " ^ " << exponent;
        EXPECT_TRUE(IsNaN(*power)) << base << " ^ " << exponent;
      } else {
        ASSERT_TRUE(power.has_value()) << base << " ^ " << exponent;
        EXPECT_TRUE(*power == expected && power->sign() == expected.sign())
            << base << " ^ " << exponent << ": " << power->str(120) << " for "
            << expected.str(120);
      }
    }
  }
}

TEST(Operators, FactorialOfTheLargestArgumentIsComputed) {
  BuiltLine b(U"100000!");
  Evaluate(b.line, 0);
  const std::optional<Decimal> v = SingleValue(b.line);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->str(20, std::ios_base::scientific).substr(0, 22), "2.82422940796034787429");
  EXPECT_EQ(v->str(20, std::ios_base::scientific).substr(22), "e+456573");
}

struct EquivalentCase {
  std::u32string left;
  std::u32string right;
};

void PrintTo(const EquivalentCase& c, std::ostream* os) {
  *os << test::Utf8(c.left) << " vs " << test::Utf8(c.right);
}

class EquivalentLines : public testing::TestWithParam<EquivalentCase> {};

TEST_P(EquivalentLines, EvaluateToTheSameValue) {
  BuiltLine l(GetParam().left);
  BuiltLine r(GetParam().right);
  Evaluate(l.line, 0);
  Evaluate(r.line, 0);
  const std::optional<Decimal> lv = SingleValue(l.line);
  const std::optional<Decimal> rv = SingleValue(r.line);
  ASSERT_TRUE(lv && rv) << test::Utf8(Show(l.line)) << " / " << test::Utf8(Show(r.line));
  EXPECT_EQ(*lv, *rv);
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, EquivalentLines,
    testing::Values(EquivalentCase{U"2^3!", U"(2^3)!"}, EquivalentCase{U"3!^2", U"(3!)^2"},
                    EquivalentCase{U"2^3^2", U"(2^3)^2"}, EquivalentCase{U"2+3×4", U"2+(3×4)"},
                    EquivalentCase{U"-3^2", U"-(3^2)"}, EquivalentCase{U"8÷2×4", U"(8÷2)×4"},
                    EquivalentCase{U"10-4-3", U"(10-4)-3"}, EquivalentCase{U"2×3 4", U"2×(3×4)"},
                    EquivalentCase{U"1-2×3", U"1-(2×3)"}, EquivalentCase{U"-2×-3", U"6"}));

}  // namespace
}  // namespace calc
