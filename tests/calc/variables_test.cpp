// Definitions, long names and the substitution step on lines built by hand
// (digits stay plain digits here; the reader is not involved).
#include "calc/variables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "calc/brace_tidy.h"
#include "calc/codes.h"
#include "calc/scan.h"
#include "calc/zod_ezod.h"

namespace calc {
namespace {

// Codes as readable text in test names and messages.
std::string Readable(const CodeString& codes) {
  std::string out;
  for (const char32_t c : codes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "<%X>", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

class Variables : public testing::Test {
 protected:
  CTString Line(const CodeString& codes) { return CTString(&calculator_.context, codes); }
  void SetLines(const std::vector<CodeString>& texts) {
    calculator_.lines.clear();
    for (const CodeString& t : texts) calculator_.lines.push_back(Line(t));
  }
  std::vector<CodeString> Texts() const {
    std::vector<CodeString> out;
    for (const CTString& line : calculator_.lines) out.push_back(line.Codes());
    return out;
  }
  ZodEzod calculator_;
};

struct DefinitionCase {
  CodeString line;
  CodeString name;  // empty: not a definition
  uint32_t valuePosition = 0;
};

void PrintTo(const DefinitionCase& c, std::ostream* os) { *os << Readable(c.line); }

class DefinitionNames : public Variables, public testing::WithParamInterface<DefinitionCase> {};

TEST_P(DefinitionNames, FindsTheNameAndWhereTheValueStarts) {
  const DefinedName defined = DefinitionName(Line(GetParam().line));
  EXPECT_EQ(defined.name, GetParam().name);
  if (!GetParam().name.empty()) {
    EXPECT_EQ(defined.valuePosition, GetParam().valuePosition);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DefinitionNames,
    testing::Values(DefinitionCase{U"x = 2", U"x", 4}, DefinitionCase{U"ab = 3", U"ab", 5},
                    DefinitionCase{U"{ab} = 3 + c", U"ab", 7},
                    DefinitionCase{U"({y}) = 2x", U"y", 8},
                    DefinitionCase{U"\u03B1\uFF1D0.5", U"\u03B1", 2},
                    DefinitionCase{U"\U000F0400 = 1", U"\U000F0400", 4},
                    DefinitionCase{U"2 = x", U""}, DefinitionCase{U"f(x) = 1", U""},
                    DefinitionCase{U"x = [m]", U""}, DefinitionCase{U"x =", U""},
                    DefinitionCase{U"{2x} = 1", U""}, DefinitionCase{U"x + 1 = 2", U""},
                    DefinitionCase{U"x = 1\U000F0000 1", U""}, DefinitionCase{U"   ", U""},
                    DefinitionCase{U"x = 1)", U"x", 4}, DefinitionCase{U"x = )", U""}));

TEST_F(Variables, GatheringKeepsSitesInLineOrderAndPutsLongNamesFirst) {
  SetLines({U"a = 1", U"abc = 2", U"y + 1", U"a = 3", U"ab = 4"});
  const std::vector<Definition> defs = GatherDefinitions(calculator_.lines);
  ASSERT_EQ(defs.size(), 3u);
  EXPECT_EQ(defs[0].name, U"abc");
  EXPECT_EQ(defs[1].name, U"ab");
  EXPECT_EQ(defs[2].name, U"a");
  ASSERT_EQ(defs[2].sites.size(), 2u);
  EXPECT_EQ(defs[2].sites[0].line, 0u);
  EXPECT_EQ(defs[2].sites[1].line, 3u);
  EXPECT_EQ(defs[2].sites[1].valuePosition, 4u);
}

TEST_F(Variables, LongNameBecomesOneFragmentEverywhere) {
  CTString line = Line(U"ab = 3ab + cab + abab");
  EncodeLongName(line, U"ab");
  const char32_t code = kFragmentRefBase;
  EXPECT_EQ(line.Codes(),
            CodeString(1, code) + U" = 3" + code + U" + c" + code + U" + " + code + code);
  EXPECT_EQ(calculator_.context->FragmentText(code), U"ab");
}

TEST_F(Variables, LongNameStaysWhenTheFragmentListIsFull) {
  for (uint32_t i = 0; i < kFragmentCapacity; ++i) {
    calculator_.context->FindOrAppendFragment(CodeString(1, U'A') + std::u32string(i + 1, U'.'));
  }
  CTString line = Line(U"ab = 1");
  EncodeLongName(line, U"ab");
  EXPECT_EQ(line.Codes(), U"ab = 1");
}

struct StepCase {
  std::vector<CodeString> before;
  std::vector<CodeString> after;
  std::vector<uint8_t> used;
  uint8_t selfSubstitution;
  bool changed;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  for (const CodeString& line : c.before) *os << "[" << Readable(line) << "] ";
}

class Steps : public Variables, public testing::WithParamInterface<StepCase> {};

TEST_P(Steps, SubstitutesMarksAndRemoves) {
  SetLines(GetParam().before);
  calculator_.selfSubstitution = 0;
  EXPECT_EQ(SubstitutionStep(calculator_, NameProtection::kProtectBound), GetParam().changed);
  EXPECT_EQ(Texts(), GetParam().after);
  std::vector<uint8_t> used;
  for (const CTString& line : calculator_.lines) used.push_back(line.definitionUsed);
  EXPECT_EQ(used, GetParam().used);
  EXPECT_EQ(calculator_.selfSubstitution, GetParam().selfSubstitution);
}

INSTANTIATE_TEST_SUITE_P(
    Worksheets, Steps,
    testing::Values(
        // The nearest definition above wins, and every one above is marked.
        StepCase{
            {U"x = 1", U"x = 2", U"x + 1"}, {U"x = 1", U"x = 2", U"{2} + 1"}, {1, 1, 0}, 0, true},
        // Without one above, the first below is used and only it is marked.
        StepCase{
            {U"x + 1", U"x = 5", U"x = 6"}, {U"{5} + 1", U"x = 5", U"x = 6"}, {0, 1, 0}, 0, true},
        // A definition receiving its own name is a self-substitution.
        StepCase{{U"x = 1", U"x = x + 1"}, {U"x = 1", U"x = {1} + 1"}, {1, 0}, 1, true},
        // A definition still using its own name is emptied.
        StepCase{{U"x = x + 1"}, {U""}, {0}, 0, false},
        // Values are read live: b passes on what it received from a, and the
        // doubled braces are tidied.
        StepCase{
            {U"a = 1", U"b = a", U"b + 1"}, {U"a = 1", U"b = {1}", U"{1} + 1"}, {1, 1, 0}, 0, true},
        // y's definition takes x from the line below.
        StepCase{{U"y = x + 1", U"x = 2", U"y \U000F0000 y"},
                 {U"y = {2} + 1", U"x = 2", U"y \U000F0000 {{2}+1}"},
                 {1, 1, 0},
                 0,
                 true},
        // Nothing to the left of an equals sign and nothing in [ ] changes.
        StepCase{{U"x = 2", U"x = [x]"}, {U"x = 2", U"x = [x]"}, {0, 0}, 0, false}));

TEST_F(Variables, BoundNamesAreReplacedOnlyWithoutProtection) {
  ASSERT_TRUE(calculator_.context->AppendName(U"k").has_value());
  SetLines({U"k = 2", U"k + 1"});
  EXPECT_FALSE(SubstitutionStep(calculator_, NameProtection::kProtectBound));
  EXPECT_EQ(Texts(), (std::vector<CodeString>{U"k = 2", U"k + 1"}));
  EXPECT_TRUE(SubstitutionStep(calculator_, NameProtection::kReplaceAll));
  EXPECT_EQ(Texts(), (std::vector<CodeString>{U"k = 2", U"{2} + 1"}));
}

// The cycle's substitution leaves out the step without protection only where
// it could not differ from the protected one: its lines and flags must be
// what the two steps one after the other make of them.
TEST_F(Variables, CycleSubstitutionDoesWhatBothStepsDo) {
  const std::vector<std::vector<CodeString>> worksheets = {
      {U"k = 2", U"k + 1"},                      // a bound name: only the second step replaces it
      {U"x = 2", U"x \U000F0000 x"},            // nothing left to substitute
      {U"x = x + 1", U"y = 3", U"y + 1"},        // a self-reference is emptied, y goes in
      {U"x = (", U"x = x + (", U"z = x"},        // unbalanced values are refused
      {U"a = b", U"b = a", U"a + b"},            // a cycle
      {U"k = 2", U"k + 1 = 3"},                  // a bound name with nothing to replace
      {U"k = 2", U"k + 1 = 3", U"k \U000F0000 k"},  // one line with nothing, one with some
      {U"k = 2", U"k = k + 1"},                  // a bound self-reference
  };
  for (const bool bound : {false, true}) {
    for (const std::vector<CodeString>& texts : worksheets) {
      ZodEzod both;
      ZodEzod once;
      for (ZodEzod* calculator : {&both, &once}) {
        if (bound) {
          ASSERT_TRUE(calculator->context->AppendName(U"k").has_value());
        }
        calculator->lines.clear();
        for (const CodeString& t : texts) calculator->lines.emplace_back(&calculator->context, t);
      }
      const bool changedByBoth = SubstitutionStep(both, NameProtection::kProtectBound) ||
                                 SubstitutionStep(both, NameProtection::kReplaceAll);
      EXPECT_EQ(SubstituteDefinitions(once), changedByBoth) << Readable(texts.front());
      ASSERT_EQ(once.lines.size(), both.lines.size());
      for (size_t i = 0; i < both.lines.size(); ++i) {
        EXPECT_EQ(Readable(once.lines[i]), Readable(both.lines[i])) << Readable(texts.front());
        EXPECT_EQ(once.lines[i].definitionUsed, both.lines[i].definitionUsed);
      }
      EXPECT_EQ(once.selfSubstitution, both.selfSubstitution);
    }
  }
}

// A value is copied in only while the grown line stays within the line's
// limit: here "y+y" grows by 2 × (value + 2 braces - 1 name code).
TEST_F(Variables, ValueIsCopiedOnlyWhileTheLineStaysWithinItsLimit) {
  const CodeString value(100, U'q');
  for (const uint32_t limit : {3U + 2U * 101U, 3U + 2U * 101U - 1U}) {
    SetLines({U"y = " + value, U"y+y"});
    calculator_.lines[1].substitutionLimit = limit;
    const bool fits = limit == 3U + 2U * 101U;
    EXPECT_EQ(SubstitutionStep(calculator_, NameProtection::kProtectBound), fits) << limit;
    EXPECT_EQ(calculator_.lines[1].Codes(),
              fits ? U"{" + value + U"}+{" + value + U"}" : CodeString(U"y+y"));
  }
}

TEST_F(Variables, SubstitutionLimitGrowsWithTheLineAsRead) {
  CTString shortLine = Line(U"x + 1");
  LimitSubstitutionGrowth(shortLine);
  EXPECT_EQ(shortLine.substitutionLimit, kMinSubstitutionLimit);
  CTString longLine = Line(CodeString(100000, U'x'));
  LimitSubstitutionGrowth(longLine);
  EXPECT_EQ(longLine.substitutionLimit, 100000U * kSubstitutionGrowth);
}

struct TidyCase {
  CodeString before;
  CodeString after;
};

void PrintTo(const TidyCase& c, std::ostream* os) { *os << Readable(c.before); }

class Tidy : public Variables, public testing::WithParamInterface<TidyCase> {};

TEST_P(Tidy, RemovesDoubledBracesAndBlankLines) {
  CTString line = Line(GetParam().before);
  TidyLine(line);
  EXPECT_EQ(line.Codes(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Lines, Tidy,
                         testing::Values(TidyCase{U"{{x}}", U"{x}"}, TidyCase{U"{{{x}}}", U"{x}"},
                                         TidyCase{U"{ {x} }", U"{x}"},
                                         TidyCase{U"{{x}}+{{y}}", U"{x}+{y}"},
                                         TidyCase{U"{{x}+1}", U"{{x}+1}"},
                                         TidyCase{U"{(x)}", U"{(x)}"}, TidyCase{U"{{(}}", U"{{(}}"},
                                         TidyCase{U"{{x}", U"{{x}"}, TidyCase{U" \u3000 ", U""},
                                         TidyCase{U"{{x}^{2}}", U"{{x}^{2}}"},
                                         TidyCase{U"{{x}^2}+{{{y}}}", U"{{x}^2}+{y}"},
                                         TidyCase{U"{(x)}+{ \u3000{[y]} }", U"{(x)}+{[y]}"},
                                         TidyCase{U"", U""}));

// Whether from .. to-1 closes every bracket it opens and no other.
bool AllDepthsReturnToZero(const CTString& line, uint32_t from, uint32_t to) {
  const CodeString opens = U"{([", closes = U"})]";
  int32_t depth[3] = {0, 0, 0};
  for (uint32_t i = from; i < to; ++i) {
    for (size_t k = 0; k < 3; ++k) {
      depth[k] += line[i] == opens[k] ? 1 : line[i] == closes[k] ? -1 : 0;
      if (depth[k] < 0) return false;
    }
  }
  return depth[0] == 0 && depth[1] == 0 && depth[2] == 0;
}

// Tidying as a direct reading of the rule: at every "{" whose next token
// opens a group (OperandEnd ending on its own "}") that closes right before the outer
// "}", remove the inner pair, and look again at the same place.
void TidyByRescanning(CTString& line) {
  if (Next(line, 0) >= line.Length()) return line.clear();
  for (uint32_t p = Next(line, 0); p < line.Length();) {
    const uint32_t q = After(line, p);
    if (line[p] == U'{' && line.At(q) == U'{') {
      const uint32_t innerEnd = OperandEnd(line, q);
      const uint32_t outer = Next(line, innerEnd);
      const bool isGroup = innerEnd > q + 1 && line.At(innerEnd - 1) == U'}' &&
                           AllDepthsReturnToZero(line, q, innerEnd);
      if (isGroup && line.At(outer) == U'}') {
        line.erase(innerEnd - 1, outer - (innerEnd - 1));
        line.erase(p + 1, q - p);
        continue;
      }
    }
    p = After(line, p);
  }
}

class RandomTidy : public Variables {
 protected:
  // Random text of brackets, blanks and a few other codes, `rounds` lines of
  // 1 .. maxLength codes each, tidied both ways.
  void ExpectTidyingAgreesWithRescanning(const CodeString& alphabet, uint32_t maxLength,
                                         int rounds) {
    uint32_t seed = 12345;
    for (int round = 0; round < rounds; ++round) {
      CodeString text;
      const uint32_t length = 1 + seed % maxLength;
      for (uint32_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        text.push_back(alphabet[(seed >> 16) % alphabet.size()]);
      }
      CTString fast = Line(text);
      CTString reference = Line(text);
      TidyLine(fast);
      TidyByRescanning(reference);
      ASSERT_EQ(fast.Codes(), reference.Codes()) << "for " << Readable(text);
    }
  }
};

TEST_F(RandomTidy, TidyingAgreesWithRescanningOnRandomBracketText) {
  ExpectTidyingAgreesWithRescanning(U"{{{}}}()[] x1", 14, 20000);
}

// Long lines hold several doubled pairs, groups that do not collapse between
// them, and blanks of every kind between the braces. (The rescanning reading
// and the tidier part where kinds of brackets interleave, so
// these lines hold braces alone.)
TEST_F(RandomTidy, TidyingAgreesWithRescanningOnLongBraceText) {
  ExpectTidyingAgreesWithRescanning(U"{{{{}}}}} \u3000\nx1^", 60, 20000);
}

}  // namespace
}  // namespace calc
