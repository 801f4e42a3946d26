// The operand scans, the grouping pass and the function arguments against
// plain versions of their loops. The scan skips runs of units no mode acts on
// and stops early in an open run; the grouping pass and the arguments reuse
// the end of the group they have just closed for the operators inside it; on
// random lines rich in brackets, blanks, signs and operator chains both must
// give exactly what a unit-by-unit scan repeated for every operator gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text2tex/function_names.h"
#include "text2tex/operand_bounds.h"
#include "text2tex/operator_passes.h"

namespace {

using text2tex::OperandEndMode;
using text2tex::T2TString;

bool Opens(char32_t u) { return u == u'{' || u == u'(' || u == u'['; }
bool Closes(char32_t u) { return u == u'}' || u == u')' || u == u']'; }

// Every unit tested in turn, with the three depths kept apart.
uint32_t PlainRightOperandEnd(const T2TString& line, uint32_t s, OperandEndMode mode) {
  const uint32_t n = line.Length();
  if (s >= n) return n;
  if (Closes(line.At(s))) return s + 1;
  const bool openerStart = Opens(line.At(s));
  const bool atOperator = mode == OperandEndMode::EndAtOperator;
  int64_t depth[3] = {0, 0, 0};
  const std::u16string openers = u"{([", closers = u"})]";
  for (uint32_t q = s; q < n; ++q) {
    const char32_t u = line.At(q);
    for (size_t k = 0; k < 3; ++k) {
      if (u == openers[k]) ++depth[k];
      if (u == closers[k]) --depth[k];
    }
    if (depth[0] < 0 || depth[1] < 0 || depth[2] < 0) return q;
    if (depth[0] != 0 || depth[1] != 0 || depth[2] != 0) continue;
    const bool equals = text2tex::IsEqualsSign(u);
    if (openerStart) {
      if (!atOperator) return q + 1;
      if (text2tex::IsOperatorSign(u)) return q;
    } else if (mode == OperandEndMode::EndAtOperator &&
               ((q > s && text2tex::IsOperatorSign(u)) || equals)) {
      return q;
    } else if (mode == OperandEndMode::EndAtDifferential && ((q > s && u == u'd') || equals)) {
      return q;
    } else if (mode == OperandEndMode::EndAtBlank && equals) {
      return q;
    }
    if (!text2tex::IsBlank(u)) continue;
    if (!atOperator) return q;
    const uint32_t next = line.NextTokenAfter(q);
    if (next < n && line.At(next) == u'[') return q;
  }
  return n;
}

// The grouping pass with a fresh scan for every operator.
text2tex::GroupingOutcome PlainGroupOperators(T2TString& line) {
  text2tex::GroupingOutcome outcome;
  const auto space = [&](uint32_t p) { return line.At(p) == u' '; };
  const auto takeOperand = [&](uint32_t n) {
    const uint32_t e = PlainRightOperandEnd(line, n, OperandEndMode::EndAtBlank);
    if (space(e)) line.erase(e, 1);
    return e;
  };
  for (uint32_t n = 0; n + 1 < line.Length(); n = line.NextTokenAfter(n)) {
    const char16_t u = line[n];
    const bool spaced = u == u'/' || u == u'^' || u == u'_' || u == u'\u221A';
    if (u == u'*') {
      line[n] = u'\u00D7';
      outcome.edited = true;
    } else if (!spaced) {
      continue;
    } else if (space(n + 1) || (u == u'/' && n > 0 && space(n - 1))) {
      outcome.retry = true;
    } else if (u == u'/') {
      uint32_t f = text2tex::LeftOperandStart(line, n);
      if (f > 0 && space(f - 1)) line.erase(--f, 1), --n;
      const uint32_t e = takeOperand(n);
      const std::u16string group =
          u"\\frac{" + line.substr(f, n - f) + u"}{" + line.substr(n + 1, e - n - 1) + u"}";
      line.replace(f, e - f, group);
      n += 7;
      outcome.edited = true;
    } else if (u == u'\u221A') {
      line.insert(takeOperand(n), 1, u'}');
      line.replace(n, 1, u"\\sqrt{");
      n += 5;
      outcome.edited = true;
    } else if (line[n + 1] != u'{') {
      line.insert(takeOperand(n), 1, u'}');
      line.insert(++n, 1, u'{');
      outcome.edited = true;
    }
  }
  return outcome;
}

std::u16string RandomLine(std::mt19937& rng, const std::vector<std::u16string>& pieces,
                          uint32_t count) {
  std::u16string line;
  for (auto i = rng() % count; i > 0; --i) line += pieces[rng() % pieces.size()];
  return line;
}

TEST(OperandScan, MatchesTestingEveryUnit) {
  const std::vector<std::u16string> pieces = {
      u"a",      u"d",      u"x2", u" ",          u"\t", u"\u3000", u"(",      u")",
      u"[",      u"]",      u"{",  u"}",          u"=",  u"\uFF1D", u"+",      u"*",
      u"\u00D7", u"\u2252", u"/",  u"^",          u"_",  u"\u221A", u"\u222B", u"\u03A3",
      u"\uE005", u"\\",     u".",  u"\U0001D465", u"dx"};
  std::mt19937 rng(71);
  for (int round = 0; round < 3000; ++round) {
    const T2TString line(RandomLine(rng, pieces, 18));
    for (uint32_t s = 0; s <= line.Length(); ++s) {
      for (const auto mode : {OperandEndMode::EndAtBlank, OperandEndMode::EndAtOperator,
                              OperandEndMode::EndAtBlankOnly, OperandEndMode::EndAtDifferential}) {
        ASSERT_EQ(text2tex::RightOperandEnd(line, s, mode), PlainRightOperandEnd(line, s, mode))
            << "round " << round << " start " << s << " mode " << static_cast<int>(mode);
      }
    }
  }
}

// Chains of operators mixed with brackets that close the group early, open one
// that never closes, or leave another kind open across the group's end.
TEST(GroupOperators, MatchesAFreshScanForEveryOperator) {
  const std::vector<std::u16string> pieces = {
      u"a",  u"b",   u"_", u"_", u"^", u"/", u"/", u"\u221A", u"\u221A", u"*",    u" ",
      u"(",  u")",   u"[", u"]", u"{", u"}", u"=", u"\t",     u"a/a/a",  u"____", u"\u221A\u221A",
      u"_{", u"a{b", u"x("};
  std::mt19937 rng(72);
  for (int round = 0; round < 8000; ++round) {
    const std::u16string typed = RandomLine(rng, pieces, 20);
    T2TString expected(typed);
    const text2tex::GroupingOutcome plain = PlainGroupOperators(expected);
    T2TString line(typed);
    const text2tex::GroupingOutcome outcome = text2tex::GroupOperators(line);
    ASSERT_EQ(std::u16string(line), std::u16string(expected)) << "round " << round;
    ASSERT_EQ(outcome.retry, plain.retry) << "round " << round;
    ASSERT_EQ(outcome.edited, plain.edited) << "round " << round;
  }
}

// Operators nested through brackets that never close, where each scan may
// stop at its first "(" once the group before it has left an open run.
TEST(GroupOperators, MatchesAFreshScanThroughUnclosedBrackets) {
  const std::vector<std::u16string> pieces = {
      u"\u221A(", u"\u221A(", u"\u221A[", u"(", u"[", u"x",  u" ", u"\u221A", u"_(", u"^[",
      u"a/(",     u")",       u"]",       u"{", u"}", u"=", u"+", u"\t",     u"/",  u"__"};
  std::mt19937 rng(73);
  for (int round = 0; round < 8000; ++round) {
    const std::u16string typed = RandomLine(rng, pieces, 24);
    T2TString expected(typed);
    PlainGroupOperators(expected);
    T2TString line(typed);
    text2tex::GroupOperators(line);
    ASSERT_EQ(std::u16string(line), std::u16string(expected)) << "round " << round;
  }
}

// Function arguments braced with a fresh unit-by-unit scan for every code.
void PlainGroupArguments(T2TString& line) {
  if (line.Length() < 2) return;
  for (uint32_t d = 0; d + 1 < line.Length(); d = line.NextTokenAfter(d)) {
    if (!text2tex::IsFunctionCode(line[d])) continue;
    line.erase(d + 1, line.NextToken(d + 1) - (d + 1));
    line.insert(PlainRightOperandEnd(line, d + 1, OperandEndMode::EndAtOperator), 1, u'}');
    line.insert(d + 1, 1, u'{');
  }
}

TEST(FunctionArguments, MatchAFreshScanForEveryFunction) {
  const std::vector<std::u16string> pieces = {
      u"\uE000(", u"\uE000(", u"\uE00C ", u"\uE001[", u"\uE00D", u"(",  u"[", u"x", u" ",
      u"  ",      u")",       u"]",       u"{",       u"}",      u"+", u"=", u"\t", u"(a ", u" [",
      u"\u00D7"};
  std::mt19937 rng(74);
  for (int round = 0; round < 8000; ++round) {
    const std::u16string typed = RandomLine(rng, pieces, 24);
    T2TString expected(typed);
    PlainGroupArguments(expected);
    T2TString line(typed);
    text2tex::GroupFunctionArguments(line);
    ASSERT_EQ(std::u16string(line), std::u16string(expected)) << "round " << round;
  }
}

// A group whose scan stopped at a closer with another kind still open, or ran
// to the end of the line, must not end the operators inside it at its "}".
class GroupingLines : public testing::TestWithParam<const char16_t*> {};

TEST_P(GroupingLines, MatchAFreshScanForEveryOperator) {
  T2TString expected(GetParam());
  PlainGroupOperators(expected);
  T2TString line(GetParam());
  text2tex::GroupOperators(line);
  EXPECT_EQ(std::u16string(line), std::u16string(expected));
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupingLines,
                         testing::Values(u"__a{b)", u"__a{b", u"\u221A\u221Aa(b]", u"a/a/a{b)",
                                         u"__{a)", u"__(a]b", u"_a_{", u"a/a/(b",
                                         u"\u221A\u221A[x}", u"a/b/c)d", u"__a=b", u"__a b_c",
                                         u"x_y_(z)w", u"a/a/a/a", u"\u221A\u221A\u221Ax",
                                         u"_____", u"\u221A(\u221A(x", u"\u221A(\u221A(x) y",
                                         u"\u221A(\u221A{x", u"\u221A(a \u221A(x",
                                         u"_(_(_[a]", u"\u221A(\u221A(\u221A=x"));

}  // namespace
