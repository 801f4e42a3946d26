// The phases of a line against plain reference versions of their loops: the
// name search that starts over after every replacement, and the grouping and
// space passes repeated one by one. The phases take shortcuts for long lines (one walk for
// all names, idle repetitions made at once); on random lines rich in names,
// operators and runs of spaces they must give exactly the reference result.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text2tex/convert_line.h"
#include "text2tex/function_names.h"
#include "text2tex/operator_passes.h"

namespace {

using text2tex::T2TString;

bool IsAsciiLetter(char16_t u) { return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'); }

// Names replaced one at a time: the first acceptable occurrence of the highest
// code, then the search starts over.
void ReplaceNamesOneByOne(std::u16string& line) {
  for (bool replaced = true; replaced;) {
    replaced = false;
    for (uint32_t k = text2tex::kFunctionCount; k-- > 0 && !replaced;) {
      const std::u16string name(text2tex::FunctionNames[k].name);
      for (size_t i = line.find(name); i != std::u16string::npos; i = line.find(name, i + 1)) {
        if (i > 0 && IsAsciiLetter(line[i - 1])) continue;
        line.replace(i, name.size(), 1, text2tex::FunctionCode(k));
        replaced = true;
        break;
      }
    }
  }
}

void RepeatPassesOneByOne(T2TString& line) {
  while (text2tex::GroupOperators(line).retry) text2tex::RemoveOperatorSpaces(line);
}

std::u16string RandomLine(std::mt19937& rng, const std::vector<std::u16string>& pieces,
                          uint32_t count) {
  std::u16string line;
  for (auto i = rng() % count; i > 0; --i) line += pieces[rng() % pieces.size()];
  return line;
}

TEST(FunctionNamePhase, MatchesReplacingOneNameAtATime) {
  const std::vector<std::u16string> pieces = {
      u"s", u"i", u"n",   u"h",   u"c",   u"o",  u"a",   u"t",   u"r", u"l", u"g",
      u"x", u" ", u"sin", u"cos", u"tan", u"ln", u"log", u"arc", u"h", u"2", u"("};
  std::mt19937 rng(61);
  for (int round = 0; round < 4000; ++round) {
    const std::u16string typed = RandomLine(rng, pieces, 14);
    std::u16string expected = typed;
    ReplaceNamesOneByOne(expected);
    T2TString line(typed);
    text2tex::ReplaceFunctionNames(line);
    ASSERT_EQ(std::u16string(line), expected) << "round " << round;
  }
}

TEST(OperatorPhase, MatchesRepeatingThePassesOneByOne) {
  const std::vector<std::u16string> pieces = {u"a", u"b", u"2", u" ",      u" ",  u"   ",   u"/",
                                              u"/", u"^", u"_", u"\u221A", u"*",  u"(",     u")",
                                              u"{", u"}", u"+", u"=",      u"\t", u"      "};
  std::mt19937 rng(62);
  for (int round = 0; round < 6000; ++round) {
    const std::u16string typed = RandomLine(rng, pieces, 16);
    T2TString expected(typed);
    RepeatPassesOneByOne(expected);
    T2TString line(typed);
    text2tex::ConvertOperators(line);
    ASSERT_EQ(std::u16string(line), std::u16string(expected)) << "round " << round;
  }
}

// Lines whose operators stop waiting at different repetitions: a "/" whose
// trailing spaces run out first becomes the last unit and keeps the spaces
// before it; runs between two operators shrink from both ends.
class OperatorPhaseLines : public testing::TestWithParam<const char16_t*> {};

TEST_P(OperatorPhaseLines, MatchRepeatingThePassesOneByOne) {
  T2TString expected(GetParam());
  RepeatPassesOneByOne(expected);
  T2TString line(GetParam());
  text2tex::ConvertOperators(line);
  EXPECT_EQ(std::u16string(line), std::u16string(expected));
}

INSTANTIATE_TEST_SUITE_P(Spaces, OperatorPhaseLines,
                         testing::Values(u"a   / ", u"a    /   ", u"x^    ", u"a /   b  /  c",
                                         u"^   /  x", u"    /x", u"a/    b^  c d",
                                         u"x_     /      y", u"\u221A    \u221A  2", u"a  /\t  b",
                                         u"a^   {b}  /  c", u"a / b/c", u"a/ b/c"));

// Each space beside an operator takes one repetition; a long run of them ends
// with the same line as a short one.
TEST(OperatorPhase, LongRunsOfSpacesBesideOperatorsAreRemoved) {
  const std::u16string spaces(100000, u' ');
  T2TString fraction(u"a" + spaces + u"/" + spaces + u"b");
  text2tex::ConvertOperators(fraction);
  EXPECT_EQ(std::u16string(fraction), u"\\frac{a}{b}");
  T2TString power(u"x^" + spaces + u"2 +1 y_" + spaces.substr(7) + u"i");
  text2tex::ConvertOperators(power);
  EXPECT_EQ(std::u16string(power), u"x^{2}+1 y_{i}");
}

// A line that holds every private-use unit the shield could use leaves a typed
// function code in place, and it is then taken for that function.
TEST(TypedCodes, WithNoFreeStandInATypedCodeIsTakenForItsFunction) {
  std::u16string typed = u"\xE000 x ";
  for (char16_t u = 0xE00E; u <= 0xF8FF; ++u) typed += u;
  T2TString line(typed);
  text2tex::ConvertLine(line);
  EXPECT_EQ(std::u16string(line).substr(0, 9), u"\\sin{x }\xE00E");
}

}  // namespace
