// Writing lines back as TeX: numbers under the three format settings, the
// scaling to a mantissa, and the restoring of stored texts, commands and the
// result mark.
#include "calc/writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "calc/reader.h"
#include "support/utf.h"

namespace calc {
namespace {

Decimal ValueOf(const std::string& text) {
  if (text == "inf") return Decimal(1) / 0;
  if (text == "-inf") return Decimal(-1) / 0;
  if (text == "nan") return Decimal(0) / 0;
  const size_t slash = text.find('/');
  if (slash != std::string::npos) {
    return *ParseDecimal(text.substr(0, slash)) / *ParseDecimal(text.substr(slash + 1));
  }
  return *ParseDecimal(text);
}

std::string ToUtf8(const CodeString& codes) {
  std::u16string units;
  for (char32_t c : codes) units.push_back(static_cast<char16_t>(c));
  return testsupport::ToUtf8(units);
}

struct NumberCase {
  const char* value;
  int32_t fractionDigits;
  int32_t largeExponent;
  int32_t smallExponent;
  const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.value << " with " << c.fractionDigits << ", " << c.largeExponent << ", "
      << c.smallExponent;
}

class WritingNumbers : public testing::TestWithParam<NumberCase> {};

// Through WriteNumber on a line, so that the text replaces the reference in
// place and the returned position follows it.
TEST_P(WritingNumbers, GivesThePlainOrScaledText) {
  const NumberCase& c = GetParam();
  auto context = std::make_unique<CalcContext>();
  context->Run().format = {c.fractionDigits, c.largeExponent, c.smallExponent};
  const char32_t code = context->AppendNumber(ValueOf(c.value));
  CTString line(&context, CodeString{U'a', code, U'b'});
  const uint32_t after = WriteNumber(line, 1);
  const std::string expected = std::string("a") + c.text + "b";
  EXPECT_EQ(ToUtf8(line), expected) << c.value;
  EXPECT_EQ(after, line.size() - 1) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Format543, WritingNumbers,
                         testing::Values(NumberCase{"12345", 5, 4, 3, "{1.2345×10^{4}}"},
                                         NumberCase{"9999", 5, 4, 3, "9999"},
                                         NumberCase{"0.001", 5, 4, 3, "0.001"},
                                         NumberCase{"0.000123", 5, 4, 3, "{1.23×10^{-4}}"},
                                         NumberCase{"-250000", 5, 4, 3, "{-2.5×10^{5}}"},
                                         NumberCase{"2/3", 5, 4, 3, "0.66667"},
                                         NumberCase{"3.00000", 5, 4, 3, "3"},
                                         NumberCase{"1e250", 5, 4, 3, "{1×10^{250}}"},
                                         NumberCase{"-1.5e-3000", 5, 4, 3, "{-1.5×10^{-3000}}"}));

// Around the small bound 10^-3 the reciprocal decides; the decades on either
// side of it are decided by the orders alone, which must agree.
INSTANTIATE_TEST_SUITE_P(
    SmallBound, WritingNumbers,
    testing::Values(NumberCase{"0.001", 5, 4, 3, "0.001"},
                    NumberCase{"0.00099999", 8, 4, 3, "{9.9999×10^{-4}}"},
                    NumberCase{"0.0019", 5, 4, 3, "0.0019"},
                    NumberCase{"-0.0001", 5, 4, 3, "{-1×10^{-4}}"},
                    NumberCase{"0.00001", 5, 4, 3, "{1×10^{-5}}"},
                    NumberCase{"0.01", 5, 4, 3, "0.01"}, NumberCase{"0.5", 5, 4, 0, "{5×10^{-1}}"},
                    NumberCase{"1.5", 5, 4, 0, "1.5"}, NumberCase{"0.05", 5, 4, -1, "{5×10^{-2}}"},
                    NumberCase{"0.2", 5, 4, -1, "{2×10^{-1}}"}, NumberCase{"50", 5, 4, -1, "50"}));

// Values near an integer, which round to it at the digits asked or just do
// not (a tie goes to the even digit).
INSTANTIATE_TEST_SUITE_P(
    NearIntegers, WritingNumbers,
    testing::Values(NumberCase{"5.99999999", 5, 4, 3, "6"},
                    NumberCase{"-2.0000001", 5, 4, 3, "-2"},
                    NumberCase{"-0.0000001", 5, 4, 8, "0"}, NumberCase{"7.000001", 5, 4, 3, "7"},
                    NumberCase{"7.000005", 5, 4, 3, "7"}, NumberCase{"7.000015", 5, 4, 3, "7.00002"},
                    NumberCase{"3.00001", 5, 4, 3, "3.00001"},
                    NumberCase{"2.9999949", 5, 4, 3, "2.99999"},
                    NumberCase{"99999.999999", 5, 4, 3, "{10×10^{4}}"}));

INSTANTIATE_TEST_SUITE_P(
    SpecialValues, WritingNumbers,
    testing::Values(NumberCase{"0", 5, 4, 3, "0"}, NumberCase{"0", 0, 0, 0, "0"},
                    NumberCase{"0", 2, -3, -3, "0"},
                    NumberCase{"0", 3, 2147483647, -2147483647 - 1, "0"},
                    NumberCase{"inf", 5, 4, 3, "inf"}, NumberCase{"-inf", 5, -4, -3, "-inf"},
                    NumberCase{"nan", 5, 4, 3, "nan"}, NumberCase{"nan", 5, -4, -3, "nan"}));

INSTANTIATE_TEST_SUITE_P(
    Rounding, WritingNumbers,
    testing::Values(NumberCase{"99999.96", 1, 4, 3, "{10×10^{4}}"},
                    NumberCase{"0.0004", 3, 4, 4, "0"}, NumberCase{"0.125", 2, 4, 3, "0.12"},
                    NumberCase{"0.135", 2, 4, 3, "0.14"}, NumberCase{"-0.5", 0, 4, 3, "-0.5"},
                    NumberCase{"12345", 0, 4, 3, "{1.2345×10^{4}}"},
                    NumberCase{"0.5", -3, 4, 3, "0.5"},
                    NumberCase{"12345.5", 5, 2147483647, 2147483647, "12345.5"},
                    // A negative value that rounds to zero has no sign.
                    NumberCase{"-0.0004", 3, 4, 5, "0"}, NumberCase{"-1e-30", 5, 4, 40, "0"}));

// With no fraction digits asked, the 100 significant digits a value holds are
// written, not the type's guard digits beyond them, which are not exact.
TEST(WritingHeldDigits, WritesOneHundredSignificantDigits) {
  const NumberFormat format{0, 200, 3};
  EXPECT_EQ(NumberText(Decimal(1) / 3, format), U"0." + CodeString(100, U'3'));
  EXPECT_EQ(NumberText(Decimal(-2) / 3, format), U"-0." + CodeString(99, U'6') + U"7");
  const Decimal big = PowerOfTen(120) + 1;  // its last unit lies beyond the held digits
  EXPECT_EQ(NumberText(big, format), U"1" + CodeString(120, U'0'));
  EXPECT_EQ(NumberText(SquareRoot(Decimal(2)), format).size(), 101u);
}

// Integers are written from their digits directly, wherever the bounds let
// them stand without a power of ten.
INSTANTIATE_TEST_SUITE_P(
    Integers, WritingNumbers,
    testing::Values(NumberCase{"999999999999999", 10, 15, 10, "999999999999999"},
                    NumberCase{"-999999999999999", 0, 15, 10, "-999999999999999"},
                    NumberCase{"1000000000000000", 10, 15, 10, "{1×10^{15}}"},
                    NumberCase{"-42", 3, 15, 10, "-42"}, NumberCase{"1", 10, 15, 0, "1"},
                    NumberCase{"7", 10, 15, -1, "7"},
                    NumberCase{"2e3", 10, 3, 10, "{2×10^{3}}"},
                    NumberCase{"999", 10, 3, 10, "999"}));

INSTANTIATE_TEST_SUITE_P(
    ExponentBounds, WritingNumbers,
    testing::Values(
        // largeExponent <= 1: from 10 on a power of ten, but never exponent 0.
        NumberCase{"10", 5, 1, 3, "{1×10^{1}}"}, NumberCase{"123.4", 5, 0, 3, "{1.234×10^{2}}"},
        NumberCase{"5", 5, 1, 3, "5"}, NumberCase{"5", 5, 0, 3, "5"},
        // largeExponent < 0: from 10^largeExponent up to 1 with a negative exponent.
        NumberCase{"0.05", 5, -2, 3, "{5×10^{-2}}"}, NumberCase{"0.5", 5, -2, 3, "{5×10^{-1}}"},
        NumberCase{"0.001", 5, -2, 3, "0.001"},
        // largeExponent <= 0 with a value that passes the small test.
        NumberCase{"0.05", 5, 0, 1, "{5×10^{-2}}"},
        NumberCase{"7", 5, 2147483647, -2147483647 - 1, "7"}));

// A value near an integer is written as its fixed text with the zeros after
// the point trimmed would be, though its integer is found without that text.
TEST(WritingNumbers, NearAnIntegerAsItsTrimmedFixedText) {
  std::mt19937 random(14);
  for (int round = 0; round < 4000; ++round) {
    const auto whole = static_cast<int64_t>(random() % 41) - 20;
    const auto digits = static_cast<int32_t>(random() % 12) + 1;
    Decimal v = whole == 0 ? Decimal(1) : Decimal(whole);
    switch (random() % 3) {
      case 0: v += PowerOfTen(-static_cast<int64_t>(random() % 60) - 1); break;
      case 1: v -= PowerOfTen(-static_cast<int64_t>(random() % 60) - 1); break;
      default: v += Decimal(static_cast<int64_t>(random() % 2001) - 1000) / 1000; break;
    }
    std::string fixed = FixedText(v, digits);
    if (fixed.find('.') != std::string::npos) {
      while (fixed.back() == '0') fixed.pop_back();
      if (fixed.back() == '.') fixed.pop_back();
    }
    if (fixed == "-0") fixed = "0";
    EXPECT_EQ(ToUtf8(NumberText(v, {digits, 15, 10})), fixed) << fixed << " " << digits;
  }
}

TEST(WritingNumbers, FractionDigitsZeroWritesEveryDigit) {
  const std::string third = ToUtf8(NumberText(Decimal(1) / 3, {0, 4, 3}));
  EXPECT_EQ(third.substr(0, 12), "0.3333333333");
  EXPECT_GT(third.size(), 100u);
  EXPECT_NE(third.back(), '0');
}

TEST(WritingNumbers, CodeWithoutSlotStays) {
  auto context = std::make_unique<CalcContext>();
  CTString line(&context, CodeString{kNumberRefBase + 3, U'x'});
  EXPECT_EQ(WriteNumber(line, 0), 1u);
  EXPECT_EQ(line, (CodeString{kNumberRefBase + 3, U'x'}));
}

struct ScaleCase {
  const char* value;
  const char* mantissa;
  int32_t exponent;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.value; }

class ScalingToMantissa : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScalingToMantissa, KeepsSignAndFindsTheExponent) {
  const ScaleCase& c = GetParam();
  Decimal v = ValueOf(c.value);
  EXPECT_EQ(ScaleToMantissa(v), c.exponent) << c.value;
  EXPECT_EQ(DefaultText(v), DefaultText(ValueOf(c.mantissa))) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Values, ScalingToMantissa,
                         testing::Values(ScaleCase{"12345", "1.2345", 4},
                                         ScaleCase{"-250000", "-2.5", 5},
                                         ScaleCase{"0.000123", "1.23", -4}, ScaleCase{"1", "1", 0},
                                         ScaleCase{"9.99", "9.99", 0}, ScaleCase{"10", "1", 1},
                                         ScaleCase{"0.1", "1", -1},
                                         ScaleCase{"-0.999", "-9.99", -1},
                                         ScaleCase{"1e250", "1", 250},
                                         // The size of 100000! and the ends of the type's range.
                                         ScaleCase{"2.8242294079603478742934215780245355e456573",
                                                   "2.8242294079603478742934215780245355", 456573},
                                         ScaleCase{"-9.5e67108863", "-9.5", 67108863},
                                         ScaleCase{"3e-67108000", "3", -67108000},
                                         // Left as they are.
                                         ScaleCase{"0", "0", 0}, ScaleCase{"inf", "inf", 0},
                                         ScaleCase{"-inf", "-inf", 0}, ScaleCase{"nan", "nan", 0}));

class WritingLines : public testing::Test {
 protected:
  void SetUp() override { context_->Run().format = {5, 4, 3}; }

  std::string Write(const CodeString& codes) {
    CTString line(&context_, codes);
    WriteLineAsTex(line);
    return ToUtf8(line);
  }
  char32_t Fragment(const CodeString& text) { return *context_->FindOrAppendFragment(text); }
  char32_t Number(const char* value) { return context_->AppendNumber(ValueOf(value)); }

  std::unique_ptr<CalcContext> context_ = std::make_unique<CalcContext>();
};

TEST_F(WritingLines, WritesTheMarkAndEveryCommandWithNothingAdded) {
  CodeString codes{kResultMark};
  std::string expected = "=";
  for (uint32_t k = 0; k < kCommandCount; ++k) {
    codes.push_back(kCommandBase + k);
    codes.push_back(k % 3 == 0 ? U'{' : k % 3 == 1 ? U' ' : U'x');
    expected += "?" + std::string(1, k % 3 == 0 ? '{' : k % 3 == 1 ? ' ' : 'x');
  }
  const std::vector<std::string> names = {"frac", "sqrt", "sin",  "cos",  "tan",
                                          "asin", "acos", "atan", "cosh", "sinh",
                                          "tanh", "log",  "ln",   "sum",  "int"};
  for (const std::string& name : names) expected.replace(expected.find('?'), 1, "\\" + name);
  EXPECT_EQ(Write(codes), expected);
}

TEST_F(WritingLines, ReadingThenWritingGivesTheInputBack) {
  for (const std::string input : {"\\frac{1}{3}+\\sqrt{2}", "x_{n} + y_1 + 12.5",
                                  "\\sum_{k=1}^{10}{k^2}", "\\alpha+\\foo{x}"}) {
    CTString line(&context_, CodeString(input.begin(), input.end()));
    ReadLine(line);
    WriteLineAsTex(line);
    EXPECT_EQ(ToUtf8(line), input);
  }
}

TEST_F(WritingLines, RestoresTextsInsideTexts) {
  const char32_t inner = Fragment(U"x_1");
  const char32_t two = Number("2");
  const char32_t outer = Fragment(
      CodeString{U'y', U'_', U'{', inner, CommandCode(Command::kSqrt), U'{', two, U'}', U'}'});
  const char32_t name = *context_->AppendName(CodeString{U'k', inner});
  EXPECT_EQ(Write(CodeString{outer, U'+', name, U'=', Number("0.5")}), "y_{x_1\\sqrt{2}}+kx_1=0.5");
}

TEST_F(WritingLines, CodesWithoutEntriesStay) {
  const CodeString codes{0xF0405, 0xF0700, 0xF0150, kNumberRefBase + 9, 0xFFFF, 0x10FFFF};
  EXPECT_EQ(Write(codes), ToUtf8(codes));
}

// A text that holds its own reference, or references that double at every
// level, would put text in without end; writing still ends.
TEST_F(WritingLines, EndsOnSelfReferringTexts) {
  const char32_t self = kFragmentRefBase;
  EXPECT_EQ(Fragment(CodeString{U'a', self}), self);
  EXPECT_EQ(Write(CodeString{self, U'b'}), ToUtf8(CodeString{U'a', self, U'b'}));

  char32_t previous = Fragment(U"c");
  for (int32_t level = 0; level < 60; ++level) previous = Fragment(CodeString{previous, previous});
  CTString line(&context_, CodeString{previous});
  WriteLineAsTex(line);
  EXPECT_GT(line.size(), size_t{1} << 20);
  EXPECT_LT(line.size(), size_t{1} << 23);
}

}  // namespace
}  // namespace calc
