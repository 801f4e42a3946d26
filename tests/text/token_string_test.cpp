// The token rule over the three character tables.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/char_classes.h"
#include "text/token_string.h"

namespace {

using CalcLine = text::BaseString32<text::CalcCharClass>;
using ConverterLine = text::BaseString<text::ConverterCharClass>;
using LabelText = text::BaseString<text::LabelCharClass>;

// Lists the tokens of a text as half-open pairs of start and end, so "12.5" kept whole is {0, 4}.
// NextToken(0) skips leading blanks, and both search calls return the length when no token is
// left, which ends the loop; an empty or blank text gives no pairs.
template <typename S>
std::vector<std::pair<uint32_t, uint32_t>> Tokens(const S& s) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (uint32_t p = s.NextToken(0); p < s.Length(); p = s.NextTokenAfter(p)) {
    out.emplace_back(p, s.TokenEnd(p));
  }
  return out;
}

using Spans = std::vector<std::pair<uint32_t, uint32_t>>;

// One text with the spans expected under each of the three tables, which differ in what they treat
// as blank, single or run.
struct TokenCase {
  const char16_t* text;
  Spans calc;
  Spans converter;
  Spans label;
};

class TokenRule : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenRule, SplitsByEachTable) {
  const TokenCase& c = GetParam();
  // The calculator's line has 32-bit characters, so each UTF-16 unit is widened by itself; a
  // surrogate pair would arrive as two characters.
  const std::u16string units = c.text;
  EXPECT_EQ(Tokens(CalcLine(std::u32string(units.begin(), units.end()))), c.calc);
  EXPECT_EQ(Tokens(ConverterLine(units)), c.converter);
  EXPECT_EQ(Tokens(LabelText(units)), c.label);
}

// The cases show where the tables part. In "\frac" the calculator splits off each letter, the
// converter keeps one run of five, and the label table cuts after the backslash. A tab is a token
// to the calculator, a blank to the converter and part of the run to the label table. Fullwidth
// digits form one number except in the converter, which splits them into three.
INSTANTIATE_TEST_SUITE_P(
    Texts, TokenRule,
    testing::Values(
        TokenCase{u"", {}, {}, {}},
        TokenCase{u"  \r\n", {}, {}, {}},
        TokenCase{u"ab", {{0, 1}, {1, 2}}, {{0, 2}}, {{0, 2}}},
        TokenCase{u"12.5", {{0, 4}}, {{0, 4}}, {{0, 4}}},
        TokenCase{u"x2", {{0, 1}, {1, 2}}, {{0, 2}}, {{0, 2}}},
        TokenCase{u" 1,0", {{1, 4}}, {{1, 4}}, {{1, 4}}},
        TokenCase{u"\\frac", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}},
                  {{0, 5}},
                  {{0, 1}, {1, 5}}},
        TokenCase{u"a\tb", {{0, 1}, {1, 2}, {2, 3}}, {{0, 1}, {2, 3}}, {{0, 3}}},
        TokenCase{u"\uFF21\uFF22", {{0, 1}, {1, 2}}, {{0, 1}, {1, 2}}, {{0, 2}}},
        TokenCase{u"\uFF11\uFF0E\uFF15", {{0, 3}}, {{0, 1}, {1, 2}, {2, 3}}, {{0, 3}}},
        TokenCase{u"a\u3000b", {{0, 1}, {2, 3}}, {{0, 1}, {2, 3}}, {{0, 3}}},
        TokenCase{u"x^{2}", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}},
                  {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}},
                  {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        TokenCase{u"a+b=c", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}},
                  {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}},
                  {{0, 5}}}));

TEST(TokenString, BlankTokenEndsAtItself) {
  const CalcLine s(U"a b");
  // A blank has an empty span: its end equals its own position.
  EXPECT_EQ(s.TokenEnd(1), 1u);
  EXPECT_FALSE(s.IsTokenStart(1));
}

TEST(TokenString, RunFollowingBlankStartsAToken) {
  const ConverterLine s(u"ab cd");
  EXPECT_TRUE(s.IsTokenStart(3));
  EXPECT_FALSE(s.IsTokenStart(4));
  EXPECT_EQ(s.TokenEnd(4), 5u);  // inside a run: the end of the run
}

TEST(TokenString, PositionsAtAndPastTheEndAreDefined) {
  const LabelText s(u"ab");
  EXPECT_EQ(s.NextToken(2), 2u);
  EXPECT_EQ(s.NextToken(100), 2u);
  EXPECT_EQ(s.NextTokenAfter(2), 2u);
  // At the length itself TokenEnd gives one past it, 3 for a text of two units, so a caller must
  // compare the position with Length() before using the end as a bound.
  EXPECT_EQ(s.TokenEnd(2), 3u);
  EXPECT_FALSE(s.IsTokenStart(2));
  EXPECT_EQ(s.At(2), 0u);
}

TEST(TokenString, ConverterTakesEveryUnitFromE000AsSingle) {
  // Class 0 is a blank, 1 a token by itself and 2 part of a run. Surrogates are in class 2, so the
  // halves of a pair stay in one token.
  EXPECT_EQ(text::ConverterCharClass(0xDFFF), 2);
  EXPECT_EQ(text::ConverterCharClass(0xD800), 2);
  EXPECT_EQ(text::ConverterCharClass(0xE000), 1);
  EXPECT_EQ(text::ConverterCharClass(0xFFFF), 1);
}

TEST(TokenString, CalculatorCodesArePrivateSingles) {
  EXPECT_EQ(text::CalcCharClass(0xF0000), 1);
  EXPECT_EQ(text::CalcCharClass(0xFFFFF), 1);
  EXPECT_EQ(text::CalcCharClass(0x0009), 1);
  // The fullwidth comma stands alone, whereas the ASCII comma belongs to a number's run.
  EXPECT_EQ(text::CalcCharClass(0xFF0C), 1);
  EXPECT_EQ(text::CalcCharClass(0), 1);
  EXPECT_EQ(text::LabelCharClass(0), 2);
  EXPECT_EQ(text::ConverterCharClass(0), 2);
}

// NextToken steps over a run and its blanks at once; it must find what the
// token rule finds position by position, from every position of random text.
template <typename S>
void ExpectNextTokenByTheRule(const S& s) {
  // Goes one beyond the length to cover starts at and past the end, where the expected answer
  // stays the length.
  for (uint32_t p = 0; p <= s.Length() + 1; ++p) {
    uint32_t expected = s.Length();
    for (uint32_t i = p; i < s.Length(); ++i) {
      if (s.IsTokenStart(i)) {
        expected = i;
        break;
      }
    }
    ASSERT_EQ(s.NextToken(p), expected) << "at " << p;
  }
}

TEST(TokenString, NextTokenFindsTheFirstTokenStartOfTheRule) {
  const std::u16string units = u"12 ab..,3\\frac{x}  \u3000+\t1\n\r ";
  // The fixed seed makes a failing text come up again on the next run. Texts have 0 to 23 units.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    for (size_t n = random() % 24; n > 0; --n) text += units[random() % units.size()];
    ExpectNextTokenByTheRule(CalcLine(std::u32string(text.begin(), text.end())));
    ExpectNextTokenByTheRule(ConverterLine(text));
    ExpectNextTokenByTheRule(LabelText(text));
  }
}

// The calculator's table, written as its list of characters, over every
// code point and the calculator's private codes beyond.
int32_t ListedCalcClass(char32_t c) {
  // Tab is missing here, so it falls through to class 1.
  for (const char32_t blank : {0x000AU, 0x000DU, 0x0020U, 0x3000U}) {
    if (c == blank) return 0;
  }
  for (const char32_t run : {0x002EU, 0xFF0EU, 0x002CU}) {
    if (c == run) return 2;
  }
  if ((c >= U'0' && c <= U'9') || (c >= 0xFF10 && c <= 0xFF19)) return 2;
  return 1;
}

TEST(TokenString, CalculatorTableIsItsListOfCharacters) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    ASSERT_EQ(text::CalcCharClass(c), ListedCalcClass(c)) << static_cast<uint32_t>(c);
  }
}

}  // namespace
