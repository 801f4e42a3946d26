// How the decimal type parses, rounds and writes: number writing depends on it.
#include <gtest/gtest.h>

#include "calc/decimal.h"

namespace calc {
namespace {

// The parse result is dereferenced without a check, so this takes only texts that ParseDecimal
// accepts.
Decimal D(const char* text) { return *ParseDecimal(text); }

struct FixedCase {
  const char* value;
  int32_t digits;
  const char* text;
};

class FixedTextWriting : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedTextWriting, RoundsToNearestWithTiesToEven) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(FixedText(D(c.value), c.digits), c.text);
}

// 0.125 and 0.135 are exact ties at two digits and go to the even neighbour, 0.12 and 0.14.
// 99999.96 carries through all its nines to 100000.0, and missing digits are filled with zeros.
INSTANTIATE_TEST_SUITE_P(
    Values, FixedTextWriting,
    testing::Values(FixedCase{"0.125", 2, "0.12"}, FixedCase{"0.135", 2, "0.14"},
                    FixedCase{"-0.125", 2, "-0.12"}, FixedCase{"0.5", 2, "0.50"},
                    FixedCase{"2", 1, "2.0"}, FixedCase{"99999.96", 1, "100000.0"},
                    FixedCase{"0.0004", 3, "0.000"}, FixedCase{"12345", 2, "12345.00"},
                    FixedCase{"0", 2, "0.00"}));

// A count of 0 asks for all digits instead of none, so 1/3 takes 2 + 128 = 130 characters.
TEST(FixedTextWriting, ZeroDigitsWritesEveryInternalDigit) {
  const std::string third = FixedText(Decimal(1) / 3, 0);
  EXPECT_EQ(third.size(), 130u);  // "0." and 128 digits, guard digits included
  EXPECT_EQ(third.substr(0, 12), "0.3333333333");
  EXPECT_EQ(FixedText(D("0.125"), 0).substr(0, 6), "0.1250");
}

TEST(FixedTextWriting, NegativeDigitCountsWriteLikeZero) {
  // The type's own routine throws for most negative counts; they are taken as 0.
  EXPECT_EQ(FixedText(D("0.125"), -1), FixedText(D("0.125"), 0));
  EXPECT_EQ(FixedText(D("12345.678"), -2), FixedText(D("12345.678"), 0));
}

TEST(FixedTextWriting, HugeDigitCountsAreCapped) {
  // The 2 stands for the "0." before the digits; without the cap the text would run to more than
  // two thousand million characters.
  EXPECT_EQ(FixedText(D("0.5"), 2147483647).size(), 2u + kMaxFractionDigits);
}

TEST(FixedTextWriting, SpecialValuesHaveTheirNames) {
  const Decimal inf = Decimal(1) / 0;
  EXPECT_EQ(FixedText(inf, 5), "inf");
  EXPECT_EQ(FixedText(Decimal(-inf), 5), "-inf");
  EXPECT_EQ(FixedText(Decimal(Decimal(0) / 0), 5), "nan");
  EXPECT_EQ(DefaultText(inf), "inf");
}

TEST(DecimalParsing, ReportsRejection) {
  // A rejected text gives an empty optional, not a zero, so callers can tell "" from "0".
  EXPECT_FALSE(ParseDecimal("1.2.3"));
  EXPECT_FALSE(ParseDecimal(""));
  EXPECT_FALSE(ParseDecimal("{1}"));
  EXPECT_EQ(D("1000"), Decimal(1000));
  EXPECT_EQ(D("."), Decimal(0));  // the type reads a lone point as zero
}

TEST(DecimalArithmetic, TypedDecimalsAreExact) {
  // In binary doubles 0.1 + 0.2 is not equal to 0.3; here the digits are added as typed.
  EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
  EXPECT_EQ(D("10") - D("10.5"), D("-0.5"));
}

TEST(DecimalConstants, DoubleTenthIsTheExactBinaryValue) {
  // The constant is the double nearest to 0.1 with all its digits, so it lies slightly above the
  // decimal 0.1.
  EXPECT_EQ(DoubleTenth(), D("0.1000000000000000055511151231257827021181583404541015625"));
  EXPECT_EQ(Half(), D("0.5"));
  EXPECT_EQ(OneEighty(), D("180"));
}

TEST(DecimalConstants, ThresholdsHaveTheirMagnitudes) {
  EXPECT_EQ(DifferenceStep(), Decimal(1) / PowerOfTen(50));
  EXPECT_EQ(TenTo100(), D("1e100"));
  // Multiplying by the power of ten brings the digits up to where they can be written: the factor
  // is slightly more than 1e-80, and the tiny result below slightly more than 1e-100.
  EXPECT_EQ(FixedText(FlushFactor() * PowerOfTen(80), 15), "1.000000000000004");
  EXPECT_EQ(FixedText(TinyResult() * PowerOfTen(100), 16), "1.0000000000000056");
  EXPECT_EQ(Pi().str(12), "3.14159265359");
  EXPECT_EQ(NapierE().str(12), "2.71828182846");
}

TEST(DecimalClasses, InfinitiesAndNotANumber) {
  const Decimal inf = Decimal(1) / 0;
  const Decimal nan = Decimal(0) / 0;
  EXPECT_TRUE(IsPositiveInfinity(inf));
  EXPECT_TRUE(IsNegativeInfinity(Decimal(-inf)));
  EXPECT_TRUE(IsNaN(nan));
  EXPECT_TRUE(IsNonFinite(nan));
  EXPECT_FALSE(IsNonFinite(Decimal(3)));
  EXPECT_FALSE(nan < 0);
  // A NaN is not equal even to itself, so it has to be found with IsNaN and not by comparing.
  EXPECT_FALSE(nan == nan);
}

TEST(DecimalRange, LargeFactorialsStayFinite) {
  Decimal x = 1;
  // 100000! has 456574 digits, far beyond a double, which already overflows at 171!.
  for (int i = 2; i <= 100000; ++i) x *= i;
  EXPECT_FALSE(IsNonFinite(x));
}

// Short digit strings are read directly as integers; the value and every
// digit written must be those the type's own reading of the text gives.
TEST(ReadingDigits, GivesTheValueTheTypeReadsFromTheText) {
  // The texts include leading zeros, the step from 18 to 19 digits, and 2^64, which no longer fits
  // an unsigned 64-bit integer.
  for (const char* text : {"0", "7", "007", "123456789", "999999999999999999",
                           "1000000000000000000", "18446744073709551616"}) {
    // The type's own constructor gives the reference. The written digits are compared as well as
    // the values, since equal values alone would not show a difference in how they are written.
    const Decimal read(text);
    const std::optional<Decimal> parsed = ParseDecimal(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, read) << text;
    EXPECT_EQ(FixedText(*parsed, 0), FixedText(read, 0)) << text;
    EXPECT_EQ(DefaultText(*parsed), DefaultText(read)) << text;
  }
}

TEST(ReadingDigits, SmallIntegersOnlyBelowTenToTheFifteen) {
  EXPECT_EQ(SmallInteger(D("999999999999999")), 999999999999999);
  EXPECT_EQ(SmallInteger(D("-42")), -42);
  EXPECT_EQ(SmallInteger(D("1000000000000000")), std::nullopt);
  EXPECT_EQ(SmallInteger(D("2.5")), std::nullopt);
  // Zero gives no small integer, as fractions, infinity and 10^15 do, so an empty answer does not
  // mean that the value is large or has a fraction.
  EXPECT_EQ(SmallInteger(D("0")), std::nullopt);
  EXPECT_EQ(SmallInteger(Decimal(1) / 0), std::nullopt);
}

}  // namespace
}  // namespace calc
