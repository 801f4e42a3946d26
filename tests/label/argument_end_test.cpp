// The indexed ArgumentEnd and the script depths built on it give exactly what
// the plain scan of the rule gives: one brace at a time from the first token
// of the arguments to the line's last token, which is never examined.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "label/tex2label.h"

namespace {

using label::Tex2Label;

// The scan, step by step, on the token list of an instance.
uint32_t ScanArgumentEnd(const Tex2Label& s, uint32_t i, int32_t n) {
  const auto count = static_cast<uint32_t>(s.tokens.size());
  uint32_t lineEnd = static_cast<uint32_t>(s.tokens[i].pos);
  while (lineEnd < s.text.Length() && s.text[lineEnd] != u'\n') ++lineEnd;
  lineEnd = lineEnd < s.text.Length() ? lineEnd + 1 : s.text.Length();
  uint32_t j = i;
  while (j + 1 < count && static_cast<uint32_t>(s.tokens[j + 1].pos) < lineEnd) ++j;
  const char16_t c = s.Lead(i);
  const uint32_t k = c == u'\\' ? i + 2 : (c == u'^' || c == u'_' || c == u'}') ? i + 1 : i;
  if (k >= j) return j;
  if (n == 0) n = INT32_MAX;
  int32_t depth = 0;
  for (uint32_t t = k; t < j; ++t) {
    if (s.Lead(t) == u'{') ++depth;
    if (s.Lead(t) == u'}') --depth;
    if (depth == 0 && --n == 0) return t;
    if (depth < 0) return t - 1;
  }
  return j;
}

Tex2Label Split(const std::u16string& tex) {
  Tex2Label s;
  for (char16_t unit : tex) s.SetCode(unit);
  s.InitLabel();
  return s;
}

std::u16string RandomTex(std::mt19937& random) {
  static const char16_t kUnits[] = u"{{{}}}^_\\ab \n";
  std::u16string tex;
  const auto length = random() % 40;
  for (unsigned i = 0; i < length; ++i) tex += kUnits[random() % (std::size(kUnits) - 1)];
  return tex;
}

TEST(ArgumentEnd, MatchesTheBraceByBraceScan) {
  std::mt19937 random(31);
  for (int round = 0; round < 3000; ++round) {
    const Tex2Label s = Split(RandomTex(random));
    for (uint32_t i = 0; i < s.tokens.size(); ++i) {
      for (int32_t n : {0, 1, 2, 3}) {
        ASSERT_EQ(s.ArgumentEnd(i, n), ScanArgumentEnd(s, i, n))
            << "token " << i << " n " << n << " round " << round;
      }
    }
  }
}

TEST(ArgumentEnd, ScriptDepthsMatchAddingOverEachArgument) {
  std::mt19937 random(32);
  for (int round = 0; round < 3000; ++round) {
    const Tex2Label s = Split(RandomTex(random));
    std::vector<int32_t> super(s.tokens.size(), 0);
    std::vector<int32_t> sub(s.tokens.size(), 0);
    for (uint32_t i = 0; i < s.tokens.size(); ++i) {
      if (s.Lead(i) != u'^' && s.Lead(i) != u'_') continue;
      for (uint32_t t = i; t <= ScanArgumentEnd(s, i, 1); ++t)
        ++(s.Lead(i) == u'^' ? super : sub)[t];
    }
    for (uint32_t i = 0; i < s.tokens.size(); ++i) {
      ASSERT_EQ(s.tokens[i].superscriptDepth, super[i]) << "token " << i << " round " << round;
      ASSERT_EQ(s.tokens[i].subscriptDepth, sub[i]) << "token " << i << " round " << round;
    }
  }
}

struct EndCase {
  const char16_t* tex;
  uint32_t token;
  int32_t n;
  uint32_t end;
};

class ArgumentEndCases : public testing::TestWithParam<EndCase> {};

TEST_P(ArgumentEndCases, EndsWhereTheRuleSays) {
  const Tex2Label s = Split(GetParam().tex);
  EXPECT_EQ(s.ArgumentEnd(GetParam().token, GetParam().n), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, ArgumentEndCases,
    testing::Values(EndCase{u"x^{ab}c", 1, 1, 4},        // the brace group
                    EndCase{u"\\frac{a}{b}c", 0, 2, 7},  // two groups after the name
                    EndCase{u"a}b", 0, 0, 0},            // an unmatched } ends it before
                    EndCase{u"x^{a b", 1, 1, 4},         // a group that never closes
                    EndCase{u"x^{a}", 1, 1, 4},          // a group closing at the line's end
                    EndCase{u"x^{a\nb}", 1, 1, 3},       // bounded by the line
                    EndCase{u"a b c", 0, 0, 2}));

}  // namespace
