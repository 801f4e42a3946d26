// The evaluator against a plain walk of its rules: every group evaluated in
// place, inside out, then every pass in its order over the level, with the
// level's end found again by a scan at every step. The evaluator holds the
// codes after a group aside while it evaluates the group, passes over the
// passes a level's survey rules out and keeps level ends across edits; on
// random lines rich in chains, brackets of all kinds (matched, mismatched and
// open), commands and number references, long enough that groups have long
// tails, both must leave the same codes with the same values.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "calc/command_pass.h"
#include "calc/evaluate.h"
#include "calc/line_builder.h"
#include "calc/passes.h"
#include "calc/random_lines.h"
#include "calc/scan.h"

namespace calc {
namespace {

using Pass = bool (*)(CTString&, uint32_t, FoundEnd);
constexpr std::array<Pass, 8> kPlainOrder = {CommandPass,  PostfixPowerPass,  MonomialPass,
                                             SignPass,     JuxtapositionPass, ProductPass,
                                             AdditivePass, EquationPass};

void PlainLevel(CTString& line, uint32_t start, int32_t depth) {
  const int32_t saved = line.openLevels;
  line.openLevels = depth + 1;
  for (uint32_t c = start; c < ExpressionEnd(line, start);) {
    const char32_t code = line[c];
    if (code == U'{' || code == U'(') {
      const uint32_t inner = After(line, c);
      if (inner >= ExpressionEnd(line, start)) {
        line.openLevels = saved;
        return;
      }
      if (depth < kMaxNestingDepth) PlainLevel(line, inner, depth + 1);
      c = NextOperand(line, c);
    } else if (code == U'[') {
      c = NextOperand(line, c);
    } else {
      c = After(line, c);
    }
  }
  const uint32_t first = Next(line, start);
  const bool single =
      first >= ExpressionEnd(line, start) ||
      (!IsCommandCode(line[first]) && NextOperand(line, first) >= ExpressionEnd(line, start));
  if (!single) {
    for (const Pass pass : kPlainOrder) pass(line, start, FindLevelEnd(line, start));
  }
  line.openLevels = saved;
}

// Evaluates the text on a fresh line of each context, once by the evaluator
// and once by the plain walk, and compares what the two leave.
void ExpectSameAsThePlainWalk(test::TwinLines& twins, const std::u32string& text) {
  auto [fast, plain] = twins.Build(text);
  Evaluate(fast, 0);
  PlainLevel(plain, 0, 0);
  ASSERT_EQ(fast.Codes(), plain.Codes()) << test::Utf8(text);
  ASSERT_EQ(test::Show(fast), test::Show(plain)) << test::Utf8(text);
  ASSERT_EQ(fast.note.reason, plain.note.reason) << test::Utf8(text);
}

TEST(EvaluateReference, LeavesWhatThePlainWalkLeavesOnRandomLines) {
  test::RandomLines lines(20261225);
  test::TwinLines twins;
  for (int round = 0; round < 4000; ++round) {
    const std::u32string text = lines.Text(round % 2 == 0 ? 600 : 60);
    ExpectSameAsThePlainWalk(twins, text);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Deep nests, where each level hands its group's end down and skips groups
// of one token: random lines wrapped in up to forty brackets, now and then
// with codes before or after a layer and with kinds that do not match.
TEST(EvaluateReference, LeavesWhatThePlainWalkLeavesOnDeepNests) {
  test::RandomLines lines(20261226);
  std::mt19937 random(7);
  static const std::u32string kOpeners = U"{({([";
  static const std::u32string kClosers = U"})})]";
  test::TwinLines twins;
  for (int round = 0; round < 3000; ++round) {
    std::u32string text = lines.Text(8);
    const size_t layers = random() % 41;
    for (size_t i = 0; i < layers; ++i) {
      const size_t kind = random() % (random() % 8 == 0 ? kOpeners.size() : 4);
      const size_t closer = random() % 30 == 0 ? random() % kClosers.size() : kind;
      text = kOpeners.substr(kind, 1) + text + kClosers.substr(closer, 1);
      if (random() % 6 == 0) text += lines.Text(4);
      if (random() % 8 == 0) text = lines.Text(3) + text;
    }
    ExpectSameAsThePlainWalk(twins, text);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace calc
