// Partial derivatives and difference quotients on built lines, called as the
// fraction handler calls them from the command pass.
#include "calc/derivatives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "calc/handlers.h"
#include "calc/scan.h"
#include "tests/calc/built_line.h"

namespace calc {
namespace {

using testing_lines::BuiltLines;

class Derivatives : public BuiltLines, public testing::Test {
 protected:
  // Runs the fraction handler on the \frac at position 0.
  static bool RunFraction(CTString& line) {
    const uint32_t num = After(line, 0);
    return FractionHandler(line, 0, num, NextOperand(line, num));
  }
  // A name reference with the given text, for building lines.
  char32_t Name(const CodeString& text) { return *Context().AppendName(text); }
  // Every slot value of the table, for comparing whole tables.
  std::vector<std::string> Table() {
    std::vector<std::string> values;
    for (int32_t i = 0; i < Context().NumberCount(); ++i) {
      values.push_back(Context().NumberSlot(kNumberRefBase + static_cast<char32_t>(i))->str());
    }
    return values;
  }
};

TEST_F(Derivatives, DerivativeOfAConstantIsZero) {
  CTString line = Line(U"\\frac{∂#}{∂x}", {5});
  ASSERT_TRUE(RunFraction(line));
  ASSERT_EQ(Shape(line), U"#");
  EXPECT_TRUE(ValueOf(line).is_zero());
}

TEST_F(Derivatives, PartialDerivativeBecomesAForwardDifferenceQuotient) {
  CTString line = Line(U"\\frac{∂({x^#})}{∂x}", {2});
  const char32_t original = line[6];
  ASSERT_TRUE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{({{(x+<Δx>)}^#})-(({x^#}))}{<Δx>}");
  std::vector<char32_t> numbers;
  std::copy_if(line.begin(), line.end(), std::back_inserter(numbers), IsNumberRef);
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_NE(numbers[0], numbers[1]);
  EXPECT_NE(numbers[0], original);
  EXPECT_NE(numbers[1], original);
  EXPECT_EQ(*Context().NumberSlot(numbers[0]), Decimal(2));
  EXPECT_EQ(*Context().NumberSlot(numbers[1]), Decimal(2));
}

// A variable of several letters (here a bound name) is put in as a whole.
TEST_F(Derivatives, VariableOfSeveralLettersIsReplacedAsAWhole) {
  CTString line = Line(U"\\frac{∂{ab}}{∂" + CodeString(1, Name(U"ab")) + U"}");
  ASSERT_TRUE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{{{(ab+<Δab>)}}-({ab})}{<Δab>}");
}

// A variable that f does not contain becomes a name, and trying again
// neither changes the line nor adds names.
TEST_F(Derivatives, VariableMissingFromTheFunctionBecomesAName) {
  CTString line = Line(U"\\frac{∂({y^#})}{∂x}", {2});
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{∂({y^#})}{∂<x>}");
  const size_t names = Context().Names().size();
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{∂({y^#})}{∂<x>}");
  EXPECT_EQ(Context().Names().size(), names);
}

TEST_F(Derivatives, DenominatorThatIsNotAVariableIsKeptAsTyped) {
  CTString line = Line(U"\\frac{∂x}{∂#}", {2});
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(Shape(line), U"\\frac{∂x}«{∂#}»");
  CTString sum = Line(U"\\frac{∂x}{∂x+y}");
  EXPECT_FALSE(RunFraction(sum));
  EXPECT_EQ(Shape(sum), U"\\frac{∂x}«{∂x+y}»");
}

// Each rewrite doubles the text of f; a line that would outgrow the limit
// stays as it is.
TEST_F(Derivatives, RewriteThatWouldGrowTooLongIsRefused) {
  const CodeString f(kMaxRewrittenLength / 2, U'x');
  CTString line = Line(U"\\frac{∂" + f + U"}{∂x}");
  const CTString before = line;
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(line, before);
}

TEST_F(Derivatives, FractionsWithoutGroupsAreNotDerivatives) {
  CTString line = Line(U"\\frac∂∂x");
  const CTString before = line;
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(line, before);
}

// The numerator's own numbers are evaluated in place during the attempt; the
// rollback puts back the line, the count and every slot. The numerators hold
// x, which keeps them from becoming a number: the first is given up before it
// is evaluated, the division of the second, the denominator of the third and
// the annotation of the fourth make the attempt evaluate them.
TEST_F(Derivatives, FailedDifferenceQuotientLeavesLineAndTableAsBefore) {
  const CodeString dx(1, Name(U"Δx"));
  for (const CodeString& text : {U"\\frac{#+#+x+" + dx + U"}{" + dx + U"}",
                                 U"\\frac{#÷#+x+" + dx + U"}{" + dx + U"}",
                                 U"\\frac{#+#+x+" + dx + U"}{#" + dx + U"}",
                                 U"\\frac{#+#+x[m]+" + dx + U"}{" + dx + U"}"}) {
    SCOPED_TRACE(testing::PrintToString(Shape(text)));
    CTString line = Line(text, {1, 2, 3});
    const CTString before = line;
    const std::vector<std::string> table = Table();
    const size_t names = Context().Names().size();
    EXPECT_FALSE(RunFraction(line));
    EXPECT_EQ(line, before);
    EXPECT_EQ(Table(), table);
    EXPECT_EQ(Context().Names().size(), names);
    EXPECT_EQ(line.approximate, 0);
    EXPECT_EQ(line.flushSuppress, 0);
  }
}

// A zero divisor that only the step makes a division of numbers is noted as
// the attempt meets it, though the quotient fails for its undefined x.
TEST_F(Derivatives, FailedAttemptNotesADivisionByZeroItMeets) {
  const CodeString dx(1, Name(U"Δx"));
  CTString line = Line(U"\\frac{x+" + dx + U"÷#}{" + dx + U"}", {0});
  EXPECT_FALSE(RunFraction(line));
  EXPECT_EQ(line.note.reason, Reason::kDivisionByZero);
}

}  // namespace
}  // namespace calc
