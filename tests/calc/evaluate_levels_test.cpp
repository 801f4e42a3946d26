// The evaluator's walk over levels: groups before their level, the depth
// bound, square-bracket annotations, the cancel flag, commands whose handler
// refuses, and lines that must end however they are formed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "calc/evaluate.h"
#include "calc/line_builder.h"
#include "calc/scan.h"

namespace calc {
namespace {

using test::BuiltLine;
using test::Show;
using test::SingleValue;
using test::Utf8;

std::u32string Nested(uint32_t depth, std::u32string_view inside) {
  return std::u32string(depth, U'(') + std::u32string(inside) + std::u32string(depth, U')');
}

TEST(Evaluate, GroupsNestedWithinTheBoundAreEvaluated) {
  BuiltLine b(Nested(static_cast<uint32_t>(kMaxNestingDepth), U"1+2") + U"×2");
  Evaluate(b.line, 0);
  const std::optional<Decimal> v = SingleValue(b.line);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, 6);
}

TEST(Evaluate, LevelsNestedDeeperThanTheBoundStayAsWritten) {
  const std::u32string text = Nested(static_cast<uint32_t>(kMaxNestingDepth) + 1, U"1+2");
  BuiltLine b(text);
  Evaluate(b.line, 0);
  EXPECT_EQ(Show(b.line), text);
}

TEST(Evaluate, FiftyThousandNestedPairsAroundANumberEnd) {
  const std::u32string text = Nested(50000, U"5");
  BuiltLine b(text);
  Evaluate(b.line, 0);
  EXPECT_EQ(Show(b.line), text);
}

TEST(Evaluate, HundredThousandOpeningBracesEnd) {
  const std::u32string text(100000, U'{');
  BuiltLine b(text + U"1+2");
  Evaluate(b.line, 0);
  EXPECT_EQ(Show(b.line), text + U"1+2");
}

TEST(Evaluate, RecomputesSumsAfterEveryGroupOfALongLine) {
  std::u32string text;
  for (int i = 0; i < 2000; ++i) text += U"(1+1)+";
  BuiltLine b(text + U"0");
  Evaluate(b.line, 0);
  const std::optional<Decimal> v = SingleValue(b.line);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, 4000);
}

TEST(Evaluate, CancelFlagStopsBeforeAnyChange) {
  BuiltLine b(U"1+2");
  b.line.Context().Run().stop.RequestCancel();
  Evaluate(b.line, 0);
  EXPECT_EQ(Show(b.line), U"1+2");
}

TEST(Evaluate, EvaluatedLineChangesNoMoreWhenEvaluatedAgain) {
  BuiltLine b(U"2^3!+(1+2)×4-10÷4");
  Evaluate(b.line, 0);
  const std::u32string once = Show(b.line);
  Evaluate(b.line, 0);
  EXPECT_EQ(Show(b.line), once);
}

struct LineCase {
  std::u32string input;
  std::u32string shown;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << Utf8(c.input); }

class EvaluatedLines : public testing::TestWithParam<LineCase> {};

TEST_P(EvaluatedLines, RewriteToTheExpectedCodes) {
  BuiltLine b(GetParam().input);
  Evaluate(b.line, 0);
  EXPECT_EQ(Utf8(Show(b.line)), Utf8(GetParam().shown));
}

// Commands whose handler cannot compute them are wrapped with their arguments;
// their argument groups are evaluated first; a command missing arguments at
// the end of its level ends the pass and is left to the later passes.
INSTANTIATE_TEST_SUITE_P(Commands, EvaluatedLines,
                         testing::Values(LineCase{U"\\sqrt{x}", U"{\\sqrt{x}}"},
                                         LineCase{U"\\frac{1+2}{x}", U"{\\frac{3}{x}}"},
                                         LineCase{U"\\sin{x}+1", U"{{\\sin{x}}+1}"},
                                         LineCase{U"\\frac{x}", U"\\frac{x}"},
                                         LineCase{U"\\sqrt", U"\\sqrt"},
                                         LineCase{U"\\sum_{i=1}^{x}", U"{\\sum_{i=1}^{x}}"},
                                         LineCase{U"\U000F0120{2×3}", U"\U000F0120{6}"}));

// Malformed brackets: scans stop at the first closer without an opener, and
// an opening bracket whose content starts at the level's end stops the level.
INSTANTIATE_TEST_SUITE_P(Brackets, EvaluatedLines,
                         testing::Values(LineCase{U"1+2)+3", U"3)+3"}, LineCase{U"(1+2", U"(1+2"},
                                         LineCase{U"(1+2]", U"(3]"}, LineCase{U"({1+2)}", U"({3)}"},
                                         LineCase{U"x+{y)", U"{x+{y})"},
                                         LineCase{U"(x×{y)}+1", U"({xy})}+1"},
                                         LineCase{U"[1+2](3+4)", U"[1+2](7)"},
                                         LineCase{U"2^", U"2^"}, LineCase{U"\\", U"\\"},
                                         LineCase{U"1+\\", U"{1+\\}"}));

size_t Count(const std::u32string& text, char32_t c) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// Random lines of brackets, operators, digits, commands, private-use codes and
// blanks: every evaluation ends, and no letter or annotation is lost.
TEST(Evaluate, RandomLinesEndAndLoseNoSymbol) {
  const std::u32string alphabet =
      U"{}()[]{}()+-×÷*/^!=＝ xy.\\\U0000E000\U0000F8FF\U000F0000\U000F0100\U000F0101"
      U"\U000F0102\U000F010D\U000F010E\U000F0200_1234567890,．０";
  std::mt19937 random(20240501);
  auto context = std::make_unique<CalcContext>();
  for (int round = 0; round < 3000; ++round) {
    std::u32string text;
    if (round % 100 == 0) text.append(2000, U'(');
    const size_t length = random() % 40;
    for (size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    if (round % 100 == 0) text.append(1000, U']');
    context->Reset();
    CTString line(&context);
    test::AppendText(line, text);
    EvaluateLine(line);
    Evaluate(line, 0);
    const std::u32string shown = Show(line);
    SCOPED_TRACE(Utf8(text));
    for (char32_t kept : std::u32string(U"xy[]\U0000E000\U0000F8FF")) {
      ASSERT_EQ(Count(shown, kept), Count(text, kept)) << Utf8(shown);
    }
  }
}

}  // namespace
}  // namespace calc
