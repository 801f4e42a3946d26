// The scanning routines every calculator stage finds its operands with.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "calc/commands.h"
#include "calc/line_builder.h"
#include "calc/random_lines.h"
#include "calc/scan.h"
#include "text/bracket_depths.h"

namespace calc {
namespace {

// A line of the given codes; '#' stands for a number reference.
struct BuiltLine {
  explicit BuiltLine(const CodeString& codes) : line(&context) {
    for (char32_t c : codes) line.push_back(c == U'#' ? context->AppendNumber(Decimal(1)) : c);
  }
  std::unique_ptr<CalcContext> context = std::make_unique<CalcContext>();
  CTString line;
};

struct EndCase {
  CodeString codes;
  uint32_t from;
  uint32_t expressionEnd;
  uint32_t operandEnd;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << test::Utf8(c.codes) << " from " << c.from; }

class ScanEnds : public testing::TestWithParam<EndCase> {};

TEST_P(ScanEnds, FindLevelAndOperandEnds) {
  const BuiltLine b(GetParam().codes);
  EXPECT_EQ(ExpressionEnd(b.line, GetParam().from), GetParam().expressionEnd);
  EXPECT_EQ(OperandEnd(b.line, GetParam().from), GetParam().operandEnd);
}

const char32_t kFrac = CommandCode(Command::kFrac);
const char32_t kSum = CommandCode(Command::kSum);
const char32_t kSin = CommandCode(Command::kSin);

INSTANTIATE_TEST_SUITE_P(
    Lines, ScanEnds,
    testing::Values(EndCase{U"", 0, 0, 0}, EndCase{U"a+b", 0, 3, 1},
                    EndCase{U"a+b ", 0, 3, 1}, EndCase{U"{a+b}c", 0, 6, 5},
                    EndCase{U"{a+b}c", 1, 4, 2}, EndCase{U"12.5+1", 0, 6, 4},
                    EndCase{U"(a]", 0, 2, 2},  // kinds are not matched against each other
                    EndCase{U"a)b", 0, 1, 1}, EndCase{U"{{{", 0, 0, 3},
                    EndCase{CodeString{kFrac} + U"{1}{2}+3", 0, 9, 7},
                    EndCase{CodeString{kSum} + U"_{i=1}^{3}{i}", 0, 14, 8},
                    EndCase{CodeString{kSin} + U" x y", 0, 5, 3},
                    EndCase{CodeString{kSin}, 0, 1, 1}, EndCase{U"ab", 5, 2, 2}));

struct InnerCase {
  CodeString codes;
  uint32_t innerToken;
  OperandKind kind;
};

void PrintTo(const InnerCase& c, std::ostream* os) { *os << test::Utf8(c.codes); }

class ScanInner : public testing::TestWithParam<InnerCase> {};

TEST_P(ScanInner, FindsFirstInnerTokenAndKind) {
  const BuiltLine b(GetParam().codes);
  EXPECT_EQ(FirstInnerToken(b.line, 0), GetParam().innerToken);
  EXPECT_EQ(ClassifyOperand(b.line, 0), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Operands, ScanInner,
    testing::Values(InnerCase{U" ", 0, OperandKind::kBlank}, InnerCase{U")", 0, OperandKind::kClosing},
                    InnerCase{U"{}", 1, OperandKind::kClosing}, InnerCase{U"{", 1, OperandKind::kClosing},
                    InnerCase{U"[m]", 0, OperandKind::kClosing}, InnerCase{U"12", 0, OperandKind::kDigits},
                    InnerCase{U"{12}", 1, OperandKind::kDigits}, InnerCase{U"+", 0, OperandKind::kOperator},
                    InnerCase{U"\U000F0000", 0, OperandKind::kOperator},
                    InnerCase{U"{a\U000F0000}", 1, OperandKind::kOperator},
                    InnerCase{U"#", 0, OperandKind::kNumber}, InnerCase{U"{(#)}", 2, OperandKind::kNumber},
                    InnerCase{U"{##}", 1, OperandKind::kCompound},
                    InnerCase{U"x", 0, OperandKind::kSymbol}, InnerCase{U"\u00B0", 0, OperandKind::kSymbol},
                    InnerCase{U"{{x}}", 2, OperandKind::kMonomial},
                    InnerCase{U"{#xy}", 1, OperandKind::kMonomial},
                    InnerCase{U"{2x}", 1, OperandKind::kCompound},
                    InnerCase{U"{x+y}", 1, OperandKind::kCompound},
                    InnerCase{U"{+}", 1, OperandKind::kCompound},
                    InnerCase{U"{x[m]}", 1, OperandKind::kClosing},
                    InnerCase{U"{x(y)}", 1, OperandKind::kCompound},
                    InnerCase{U"\U000F0102", 0, OperandKind::kCompound}));

// Groups whose kind depends on where their content ends: a first operand that
// is a group, or a bracket after the first operand, that is matched, ends at a
// bracket of another kind, or stays open to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    ContentEnds, ScanInner,
    testing::Values(
        // A content that ends at once, at a bracket of any kind.
        InnerCase{U"{)", 1, OperandKind::kClosing}, InnerCase{U"(]x", 1, OperandKind::kClosing},
        InnerCase{U"{ }", 2, OperandKind::kClosing}, InnerCase{U"{{}}", 2, OperandKind::kClosing},
        // A group first in the content is descended into only when it is all of it.
        InnerCase{U"{{x}", 2, OperandKind::kMonomial}, InnerCase{U"{{x", 1, OperandKind::kCompound},
        InnerCase{U"{(x]}", 2, OperandKind::kMonomial},  // the ] ends the content of (
        InnerCase{U"{{x}(", 2, OperandKind::kMonomial},  // the ( stays open to the end
        InnerCase{U"{{x}[", 2, OperandKind::kMonomial},
        InnerCase{U"{{x} }", 2, OperandKind::kMonomial},
        InnerCase{U"{{x}(}{)x}", 1, OperandKind::kCompound},
        InnerCase{U"{{x}[m]}", 1, OperandKind::kCompound},
        InnerCase{U"{{x}y}", 1, OperandKind::kCompound},
        InnerCase{U"{{{x+x}+x}+x}", 1, OperandKind::kCompound},
        InnerCase{U"({#})", 2, OperandKind::kNumber}, InnerCase{U"{(x)y}", 1, OperandKind::kCompound},
        // A bracket after the first operand counts only when it lies inside the content.
        InnerCase{U"{x(}", 1, OperandKind::kCompound}, InnerCase{U"{x(", 1, OperandKind::kMonomial},
        InnerCase{U"{#(", 1, OperandKind::kNumber}, InnerCase{U"{x([)", 1, OperandKind::kMonomial},
        InnerCase{U"{x[}", 1, OperandKind::kClosing}, InnerCase{U"{x[", 1, OperandKind::kMonomial},
        InnerCase{U"{#[", 1, OperandKind::kNumber}, InnerCase{U"{[m}", 1, OperandKind::kClosing},
        InnerCase{U"{[m", 1, OperandKind::kCompound}, InnerCase{U"{x)y}", 1, OperandKind::kMonomial},
        // The result mark and commands decide at once, wherever they stand.
        InnerCase{U"{x+y\U000F0000}", 1, OperandKind::kOperator},
        InnerCase{U"{\U000F0000[m]}", 1, OperandKind::kOperator},
        InnerCase{U"{x\U000F0102}", 1, OperandKind::kCompound},
        // What the content holds, counted.
        InnerCase{U"{#}", 1, OperandKind::kNumber}, InnerCase{U"{ x }", 2, OperandKind::kMonomial},
        InnerCase{U"{x#y#}", 1, OperandKind::kMonomial}, InnerCase{U"{x\u00B0}", 1, OperandKind::kMonomial},
        InnerCase{U"{\U000F0600}", 1, OperandKind::kMonomial},
        InnerCase{U"\U000F0600", 0, OperandKind::kSymbol}, InnerCase{U"{1,5}", 1, OperandKind::kDigits},
        InnerCase{U"{\uFF11}", 1, OperandKind::kDigits}, InnerCase{U"{1 5}", 1, OperandKind::kCompound},
        InnerCase{U"{#12}", 1, OperandKind::kCompound}, InnerCase{U"{x+}", 1, OperandKind::kCompound},
        InnerCase{U"{x 1}", 1, OperandKind::kCompound}, InnerCase{U"{x\u2202}", 1, OperandKind::kCompound},
        InnerCase{U"(\uFF0B)", 1, OperandKind::kCompound}));

// Each code on its own, by the class the calculator gives it.
INSTANTIATE_TEST_SUITE_P(
    Codes, ScanInner,
    testing::Values(InnerCase{U"\u3000", 0, OperandKind::kBlank}, InnerCase{U"\n", 0, OperandKind::kBlank},
                    InnerCase{U"]", 0, OperandKind::kClosing}, InnerCase{U"}", 0, OperandKind::kClosing},
                    InnerCase{U"\uFF10", 0, OperandKind::kDigits}, InnerCase{U"\uFF0E", 0, OperandKind::kDigits},
                    InnerCase{U",", 0, OperandKind::kDigits}, InnerCase{U".", 0, OperandKind::kDigits},
                    InnerCase{U"=", 0, OperandKind::kOperator}, InnerCase{U"\u2267", 0, OperandKind::kOperator},
                    InnerCase{U"\u00B1", 0, OperandKind::kOperator}, InnerCase{U"\u221A", 0, OperandKind::kOperator},
                    InnerCase{U"\u00D7", 0, OperandKind::kOperator}, InnerCase{U"_", 0, OperandKind::kOperator},
                    InnerCase{U"\uFF01", 0, OperandKind::kOperator}, InnerCase{U"/", 0, OperandKind::kOperator},
                    InnerCase{U"\u2212", 0, OperandKind::kSymbol}, InnerCase{U"\u03B1", 0, OperandKind::kSymbol},
                    InnerCase{U"|", 0, OperandKind::kSymbol}));

TEST(Scan, WrapsOnlyStretchesOfTwoOrMore) {
  BuiltLine b(U"ab+c");
  EXPECT_FALSE(WrapInBraces(b.line, 0, 1));
  EXPECT_TRUE(WrapInBraces(b.line, 0, 3));
  EXPECT_EQ(b.line.Codes(), U"{ab+}c");
}

TEST(Scan, DeepNestingIsDescendedOnlyToTheBound) {
  const uint32_t depth = 100000;
  BuiltLine b(CodeString(depth, U'{') + U"x" + CodeString(depth, U'}'));
  const uint32_t inner = FirstInnerToken(b.line, 0);
  EXPECT_EQ(inner, static_cast<uint32_t>(kMaxNestingDepth) + 1);
}

TEST(Scan, UnbalancedOpenersEndAtOnce) {
  BuiltLine b(CodeString(100000, U'('));
  EXPECT_EQ(ClassifyOperand(b.line, 0), OperandKind::kCompound);
  EXPECT_EQ(ExpressionEnd(b.line, 0), 0u);
}

// The content of a group ends where its level ends: at a closing bracket
// without an opener, or after the last token that leaves every depth at zero.
// Its kind and first inner token follow from that content alone, whatever
// comes after it; so on random lines rich in brackets of all three kinds
// (matched, mismatched and open), the content of every group, put in a line
// of its own with the bracket that ends it, gives what the group gives in its
// line. Groups with no content at all are in the tables above.
TEST(Scan, GroupsAreClassifiedByTheirContentAloneOnRandomLines) {
  test::RandomLines lines(20240917);
  auto context = std::make_unique<CalcContext>();
  for (int round = 0; round < 6000; ++round) {
    const CTString line = lines.Next(round % 3 == 0 ? 60 : 16);
    for (uint32_t p = 0; p < line.Length(); ++p) {
      if (line[p] != U'{' && line[p] != U'(') continue;
      const uint32_t inner = After(line, p);
      const uint32_t end = ExpressionEnd(line, inner);
      if (inner >= end) continue;
      CodeString alone = U"{" + line.Codes().substr(inner, end - inner);
      if (end < line.Length() && IsClosingBracket(line[end])) alone.push_back(line[end]);
      const CTString content(&context, alone);
      ASSERT_EQ(ClassifyOperand(line, p), ClassifyOperand(content, 0))
          << test::Utf8(test::Show(line)) << " at " << p;
      ASSERT_EQ(FirstInnerToken(line, p), inner + FirstInnerToken(content, 0) - 1)
          << test::Utf8(test::Show(line)) << " at " << p;
    }
  }
}

// The ends as a walk over every token finds them, counting brackets: the scans
// skip what lies between brackets, and must end where this walk ends.
uint32_t WalkedEnd(const CTString& line, uint32_t p, bool expression) {
  const uint32_t n = line.Length();
  int32_t count = 1;
  uint32_t s = p;
  if (!expression && p < n && IsCommandCode(line[p])) {
    count = CommandArgumentCount(line[p]);
    s = After(line, p);
  }
  if (p >= n) return n;
  uint32_t ret = p;
  text::BracketDepths depths;
  for (uint32_t t = line.NextToken(s); t < n; t = line.NextToken(line.TokenEnd(t))) {
    depths.Update(line[t]);
    if (depths.AnyNegative()) return t;
    if (!depths.AllZero()) continue;
    if (expression) {
      ret = line.TokenEnd(t);
    } else if (--count == 0) {
      return line.TokenEnd(t);
    }
  }
  return expression ? (line.NextToken(p) >= n ? n : ret) : n;
}

TEST(Scan, EndsAgreeWithAWalkOverEveryTokenOnRandomLines) {
  test::RandomLines lines(20261224);
  for (int round = 0; round < 4000; ++round) {
    const CTString line = lines.Next(round % 4 == 0 ? 80 : 20);
    for (uint32_t p = 0; p <= line.Length(); ++p) {
      ASSERT_EQ(ExpressionEnd(line, p), WalkedEnd(line, p, true))
          << test::Utf8(test::Show(line)) << " at " << p;
      ASSERT_EQ(OperandEnd(line, p), WalkedEnd(line, p, false))
          << test::Utf8(test::Show(line)) << " at " << p;
    }
  }
}

// Wrapping a group again and again in one rebuild leaves what wrapping it
// one group at a time leaves, also for ends that are too close to wrap
// anything or that do not rise.
TEST(Scan, RepeatedWrapsAgreeWithWrappingOneGroupAtATime) {
  test::RandomLines lines(20240921);
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    const CTString line = lines.Next(40);
    if (line.Length() < 2) continue;
    const auto start = static_cast<uint32_t>(random() % line.Length());
    std::vector<uint32_t> ends;
    for (uint32_t e = start; e < line.Length() && ends.size() < 6;) {
      e += static_cast<uint32_t>(random() % 5);
      if (e <= line.Length()) ends.push_back(e);
    }
    if (random() % 4 == 0) std::reverse(ends.begin(), ends.end());
    CTString once = line;
    CTString stepwise = line;
    WrapInBracesRepeatedly(once, start, ends);
    uint32_t shift = 0;
    for (uint32_t e : ends) {
      if (WrapInBraces(stepwise, start, e + shift)) shift += 2;
    }
    ASSERT_EQ(once.Codes(), stepwise.Codes()) << test::Utf8(test::Show(line)) << " from " << start;
  }
}

}  // namespace
}  // namespace calc
