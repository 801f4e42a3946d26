// Where the converter's operands begin and end, as tables of
// {line, start, expected position}.
#include "text2tex/operand_bounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using text2tex::LeftOperandStart;
using text2tex::OperandEndMode;
using text2tex::RightOperandEnd;
using text2tex::T2TString;

// A scan of line from start under mode should stop at end, which is exclusive: the operand is the
// units from start up to but not including end.
struct RightCase {
  const char16_t* line;
  uint32_t start;
  OperandEndMode mode;
  uint32_t end;
};

// GoogleTest finds this by argument type and uses it to describe a failing case. Units are cut
// down to char, so non-ASCII ones do not print as themselves.
void PrintTo(const RightCase& c, std::ostream* os) {
  const std::u16string line = c.line;
  *os << "from " << c.start << " mode " << static_cast<int>(c.mode) << " in \""
      << std::string(line.begin(), line.end()) << '"';
}

class RightEnd : public testing::TestWithParam<RightCase> {};

TEST_P(RightEnd, EndsWhereTheModeSays) {
  const RightCase& c = GetParam();
  EXPECT_EQ(RightOperandEnd(T2TString(c.line), c.start, c.mode), c.end);
}

constexpr auto kBlank = OperandEndMode::EndAtBlank;
constexpr auto kOperator = OperandEndMode::EndAtOperator;
constexpr auto kBlankOnly = OperandEndMode::EndAtBlankOnly;
constexpr auto kDifferential = OperandEndMode::EndAtDifferential;

// With "i=1 n", EndAtBlank stops at the equals sign, 1, while EndAtBlankOnly goes on to the blank
// at 3. Blanks inside brackets do not count: "a{x = 1}b c" ends at 9. One literal is split because
// the digit 1 would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Blanks, RightEnd,
    testing::Values(RightCase{u"x^2+1", 1, kBlank, 5}, RightCase{u"x^2 +1", 1, kBlank, 3},
                    RightCase{u"x^2\t+1", 1, kBlank, 3}, RightCase{u"x^2\x3000+1", 1, kBlank, 3},
                    RightCase{u"i=1 n", 0, kBlank, 1}, RightCase{u"i=1 n", 0, kBlankOnly, 3},
                    RightCase{u"i\xFF1D"
                              u"1 n",
                              0, kBlank, 1},
                    RightCase{u"=1", 0, kBlank, 0}, RightCase{u" x", 0, kBlank, 0},
                    RightCase{u"{x = 1} y", 0, kBlank, 7}, RightCase{u"a{x = 1}b c", 0, kBlank, 9},
                    RightCase{u"(a+b) c", 0, kBlankOnly, 5}));

// A plain blank does not end the operand here, so "x y+1" ends at 3, but a blank before "[" does.
// A leading sign is stepped over, as in "+x-1", which ends at 2; a leading equals sign gives an
// empty operand. The signs "/", "^" and "_" never end one in these cases.
INSTANTIATE_TEST_SUITE_P(
    Operators, RightEnd,
    testing::Values(RightCase{u"x+1", 0, kOperator, 1}, RightCase{u"(a+b)c+d", 0, kOperator, 6},
                    RightCase{u"x y+1", 0, kOperator, 3}, RightCase{u"x [note]", 0, kOperator, 1},
                    RightCase{u"x  [note]", 0, kOperator, 1}, RightCase{u"+x-1", 0, kOperator, 2},
                    RightCase{u"=x", 0, kOperator, 0}, RightCase{u"x\xE000y", 0, kOperator, 1},
                    RightCase{u"\xE000y+", 0, kOperator, 2},
                    RightCase{u"a\xFF0B"
                              u"b",
                              0, kOperator, 1},
                    RightCase{u"a≦b", 0, kOperator, 1}, RightCase{u"a/b^c_d", 0, kOperator, 7},
                    RightCase{u"(a+b", 0, kOperator, 4}));

// A "d" ends the operand unless it is the first unit: from 4, "x^2 dx" runs to 6. A start on a
// bracket ends just after its closer, so "(d)dx" gives 3.
INSTANTIATE_TEST_SUITE_P(Differentials, RightEnd,
                         testing::Values(RightCase{u"x^2 dx", 0, kDifferential, 3},
                                         RightCase{u"x^2 dx", 4, kDifferential, 6},
                                         RightCase{u"x^{2}dx", 0, kDifferential, 5},
                                         RightCase{u"(d)dx", 0, kDifferential, 3},
                                         RightCase{u"x=1", 0, kDifferential, 1},
                                         RightCase{u"d=1", 0, kDifferential, 1}));

// Closers, ends of the line and unmatched brackets.
INSTANTIATE_TEST_SUITE_P(
    Brackets, RightEnd,
    testing::Values(RightCase{u")x", 0, kBlank, 1}, RightCase{u"a)x", 1, kOperator, 2},
                    RightCase{u"ab", 2, kBlank, 2}, RightCase{u"ab", 7, kOperator, 2},
                    RightCase{u"", 0, kBlank, 0}, RightCase{u"a)b c", 0, kBlank, 1},
                    RightCase{u"a]b c", 0, kOperator, 1}, RightCase{u"(a]b) c", 0, kBlank, 2},
                    RightCase{u"(a b", 0, kBlank, 4}, RightCase{u"{a(b}c) d", 0, kBlank, 7},
                    RightCase{u"(a)", 0, kOperator, 3}, RightCase{u"(a) x", 0, kOperator, 5}));

// slash is the index of the "/", and start is where its numerator should begin; equal values mean
// an empty numerator.
struct LeftCase {
  const char16_t* line;
  uint32_t slash;
  uint32_t start;
};

class LeftStart : public testing::TestWithParam<LeftCase> {};

TEST_P(LeftStart, TakesTheNumerator) {
  const LeftCase& c = GetParam();
  EXPECT_EQ(LeftOperandStart(T2TString(c.line), c.slash), c.start);
}

// The numerator reaches back to a blank or an unmatched bracket, not to a sign: "1+2/3" starts at
// 0 but "1 + 2/3" at 4. Adjacent groups are taken together, as in "{a}[b](c)/d". In "x ([a)/b" the
// unmatched "[" stops the walk at 4, before the "(" is reached.
INSTANTIATE_TEST_SUITE_P(Numerators, LeftStart,
                         testing::Values(LeftCase{u"(a+b)/c", 5, 0}, LeftCase{u"a(b/c", 3, 2},
                                         LeftCase{u"/2", 0, 0}, LeftCase{u"1+2/3", 3, 0},
                                         LeftCase{u"1 + 2/3", 5, 4}, LeftCase{u"a /b", 2, 2},
                                         LeftCase{u"x (a b)/c", 7, 2}, LeftCase{u"a)/b", 2, 2},
                                         LeftCase{u"a)b/c", 3, 2}, LeftCase{u"{a}[b](c)/d", 9, 0},
                                         LeftCase{u"a\tb/c", 3, 2}, LeftCase{u"x ([a)/b", 6, 4}));

}  // namespace
