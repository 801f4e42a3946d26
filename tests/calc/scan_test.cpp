// The scanning routines every calculator stage finds its operands with.
#include <gtest/gtest.h>

#include <memory>

#include "calc/scan.h"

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

}  // namespace
}  // namespace calc
