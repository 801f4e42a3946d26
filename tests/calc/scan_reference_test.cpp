// FirstInnerToken and ClassifyOperand against straightforward versions that
// scan every group to its end. The library's versions decide without scanning
// to the end of a group's content where the answer does not depend on it; on
// random lines rich in brackets of all three kinds (matched, mismatched and
// left open), blanks, operators, symbols, digits, number references and
// commands, both must give exactly what the straightforward versions give at
// every position.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>
#include <string>

#include "calc/line_builder.h"
#include "calc/random_lines.h"
#include "calc/scan.h"

namespace calc {
namespace {

bool IsGroupOpener(char32_t c) { return c == U'{' || c == U'('; }

// Descends through groups whose whole content is one group, finding the
// content's end at every step.
uint32_t PlainFirstInnerToken(const CTString& line, uint32_t p) {
  const uint32_t n = line.Length();
  if (p >= n) return n;
  for (int32_t depth = 0;; ++depth) {
    if (!IsGroupOpener(line[p])) return p;
    const uint32_t inner = After(line, p);
    const uint32_t e = ExpressionEnd(line, inner);
    if (inner >= e) return inner;
    if (!IsGroupOpener(line[inner])) return inner;
    if (NextOperand(line, inner) < e) return inner;
    if (depth >= kMaxNestingDepth) return inner;
    p = inner;
  }
}

// Walks the operands of the content from u up to its level's end.
OperandKind PlainGroupContent(const CTString& line, uint32_t u) {
  const uint32_t e = ExpressionEnd(line, u);
  int32_t symbols = 0, digits = 0, numbers = 0, operators = 0;
  for (uint32_t q = u; q < e; q = NextOperand(line, q)) {
    const char32_t c = line[q];
    if (IsGroupOpener(c) || IsCommandCode(c)) return OperandKind::kCompound;
    if (c == U'[') return OperandKind::kClosing;
    if (c == kResultMark) return OperandKind::kOperator;
    if (IsDigitClass(c)) {
      ++digits;
    } else if (IsOperatorChar(c)) {
      ++operators;
    } else if (IsNumberRef(c)) {
      ++numbers;
    } else {
      ++symbols;
    }
  }
  if (symbols + digits + numbers + operators == 1) {
    if (numbers) return OperandKind::kNumber;
    if (digits) return OperandKind::kDigits;
    if (symbols) return OperandKind::kMonomial;
    return OperandKind::kCompound;
  }
  if (operators || digits) return OperandKind::kCompound;
  if (symbols > 0) return OperandKind::kMonomial;
  return OperandKind::kCompound;
}

OperandKind PlainClassifyOperand(const CTString& line, uint32_t p) {
  const char32_t c = line.At(p);
  if (text::CalcCharClass(c) == 0) return OperandKind::kBlank;
  if (IsClosingBracket(c)) return OperandKind::kClosing;
  if (IsDigitClass(c)) return OperandKind::kDigits;
  if (IsOperatorChar(c) || c == kResultMark) return OperandKind::kOperator;
  if (IsNumberRef(c)) return OperandKind::kNumber;
  if (IsCommandCode(c)) return OperandKind::kCompound;
  if (!IsOpeningBracket(c)) return OperandKind::kSymbol;
  const uint32_t u = c == U'[' ? p : PlainFirstInnerToken(line, p);
  if (u >= line.Length() || IsClosingBracket(line[u])) return OperandKind::kClosing;
  return PlainGroupContent(line, u);
}

TEST(ScanReference, InnerTokenAndKindAgreeWithScansToTheGroupEndOnRandomLines) {
  test::RandomLines lines(20240917);
  for (int round = 0; round < 6000; ++round) {
    const CTString line = lines.Next(round % 3 == 0 ? 60 : 16);
    for (uint32_t p = 0; p <= line.Length(); ++p) {
      ASSERT_EQ(FirstInnerToken(line, p), PlainFirstInnerToken(line, p))
          << test::Utf8(test::Show(line)) << " at " << p;
      ASSERT_EQ(ClassifyOperand(line, p), PlainClassifyOperand(line, p))
          << test::Utf8(test::Show(line)) << " at " << p;
    }
  }
}

// Wrapping a group again and again in one rebuild leaves what wrapping it
// one group at a time leaves, also for ends that are too close to wrap
// anything or that do not rise.
TEST(ScanReference, RepeatedWrapsAgreeWithWrappingOneGroupAtATime) {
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

// Groups of a chain wrapped again and again, and groups whose first operand is
// a group, with a mismatched or open bracket after the first operand: the
// content's end then decides, and must be found as a full scan finds it.
struct KindCase {
  CodeString codes;
  OperandKind kind;
};

class ScanGroupKinds : public testing::TestWithParam<KindCase> {};

TEST_P(ScanGroupKinds, DependOnWhatFollowsTheFirstOperand) {
  const test::BuiltLine b(GetParam().codes);
  EXPECT_EQ(ClassifyOperand(b.line, 0), GetParam().kind);
  EXPECT_EQ(PlainClassifyOperand(b.line, 0), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, ScanGroupKinds,
    testing::Values(KindCase{U"{{{x+x}+x}+x}", OperandKind::kCompound},
                    KindCase{U"{{x}}", OperandKind::kMonomial},
                    KindCase{U"{(x]}", OperandKind::kMonomial},  // the ] ends the content of (
                    KindCase{U"{{x}(}{)x}", OperandKind::kCompound},
                    KindCase{U"{{x}(", OperandKind::kMonomial},  // the ( stays open to the end
                    KindCase{U"{x(}", OperandKind::kCompound},
                    KindCase{U"{x(", OperandKind::kMonomial},
                    KindCase{U"{x[}", OperandKind::kClosing},
                    KindCase{U"{x[", OperandKind::kMonomial},
                    KindCase{U"{[m}", OperandKind::kClosing},
                    KindCase{U"{[m", OperandKind::kCompound},
                    KindCase{U"{x+y\U000F0000}", OperandKind::kOperator}));

}  // namespace
}  // namespace calc
