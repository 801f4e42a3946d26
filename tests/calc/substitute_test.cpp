// Replacing names by values and copying expressions on built lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "calc/scan.h"
#include "calc/substitute.h"

namespace calc {
namespace {

// Fixture whose lines all take their numbers from one context. A number in a line is a single code
// referring to a slot there, so the tests compare the shape of a line first and then, where it
// matters, which slot a reference names or what the slot holds.
class Substitution : public testing::Test {
 protected:
  // A line of the given codes; '#' stands for a new number of value 2.
  CTString Line(const CodeString& codes) {
    CTString line(&context_);
    // Each '#' appends a number of its own, so "##" yields two different references although both
    // values are 2.
    for (char32_t c : codes) line.push_back(c == U'#' ? context_->AppendNumber(Decimal(2)) : c);
    return line;
  }
  // The line with every number reference shown as '#'.
  static CodeString Shape(const CTString& line) {
    // Slot identity is lost here: two lines of equal shape may refer to different slots, so
    // sharing has to be checked on the codes themselves.
    CodeString out;
    for (char32_t c : line) out.push_back(IsNumberRef(c) ? U'#' : c);
    return out;
  }
  std::unique_ptr<CalcContext> context_ = std::make_unique<CalcContext>();
};

TEST_F(Substitution, EveryOccurrenceGetsItsOwnSlot) {
  CTString line = Line(U"x+x");
  const CodeString two = Line(U"#");
  EXPECT_TRUE(SubstituteText(line, U"x", two, 0, line.Length(), SubstituteMode::kEverywhere));
  ASSERT_EQ(Shape(line), U"{#}+{#}");
  // In "{#}+{#}" the references stand at 1 and 5. Neither may be the replacement's own, so writing
  // 7 through the first leaves the other two at 2.
  EXPECT_NE(line[1], line[5]);
  EXPECT_NE(line[1], two[0]);
  *context_->NumberSlot(line[1]) = Decimal(7);
  EXPECT_EQ(*context_->NumberSlot(line[5]), Decimal(2));
  EXPECT_EQ(*context_->NumberSlot(two[0]), Decimal(2));
}

TEST_F(Substitution, ReplacementLosesBlanksAndBracketParts) {
  CTString line = Line(U"y+x");
  EXPECT_TRUE(SubstituteText(line, U"x", Line(U"# [m]"), 0, line.Length(),
                             SubstituteMode::kEverywhere));
  EXPECT_EQ(Shape(line), U"y+{#}");
}

// The pattern is x and the value z in each case; a line expected back unchanged has a stopping
// code after its x.
struct ModeCase {
  CodeString line;
  CodeString expected;
};

class RightOfEquals : public Substitution, public testing::WithParamInterface<ModeCase> {};

TEST_P(RightOfEquals, ReplacesOnlyWhereNoEqualsSignFollows) {
  CTString line = Line(GetParam().line);
  SubstituteText(line, U"x", U"z", 0, line.Length(), SubstituteMode::kRightOfEquals);
  EXPECT_EQ(Shape(line), GetParam().expected);
}

// An equals sign after the closing bracket still counts for the x inside, as in "(x+1)=2", but one
// inside a later bracket does not, as in "x+(1=y)". U+F0000 and U+2252 stop like an equals sign,
// so of two x around U+F0000 only the second is replaced.
INSTANTIATE_TEST_SUITE_P(
    Lines, RightOfEquals,
    testing::Values(ModeCase{U"y=x+1", U"y={z}+1"}, ModeCase{U"x=1", U"x=1"},
                    ModeCase{U"(x+1)=2", U"(x+1)=2"}, ModeCase{U"x\U000F0000 x", U"x\U000F0000 {z}"},
                    ModeCase{U"x\u2252 1", U"x\u2252 1"}, ModeCase{U"x+(1=y)", U"{z}+(1=y)"}));

TEST_F(Substitution, SquareBracketGroupsAndNamesAreNotTouched) {
  CTString line = Line(U"[x] x \U000F0600");
  EXPECT_TRUE(SubstituteText(line, U"x", U"1", 0, line.Length(), SubstituteMode::kEverywhere));
  EXPECT_EQ(Shape(line), U"[x] {1} \U000F0600");
}

TEST_F(Substitution, RangeLimitsTheReplacement) {
  CTString line = Line(U"x+x+x");
  // The range is half-open: the x stand at 0, 2 and 4, and from 2 to 3 covers the middle one
  // alone. An empty range or an empty pattern replaces nothing and returns false.
  EXPECT_TRUE(SubstituteText(line, U"x", U"1", 2, 3, SubstituteMode::kEverywhere));
  EXPECT_EQ(Shape(line), U"x+{1}+x");
  EXPECT_FALSE(SubstituteText(line, U"x", U"1", 3, 3, SubstituteMode::kEverywhere));
  EXPECT_FALSE(SubstituteText(line, U"", U"1", 0, line.Length(), SubstituteMode::kEverywhere));
}

TEST_F(Substitution, MultiCodePatternsMatchWhole) {
  CTString line = Line(U"ab+a+b");
  EXPECT_TRUE(SubstituteText(line, U"ab", U"1", 0, line.Length(), SubstituteMode::kEverywhere));
  EXPECT_EQ(Shape(line), U"{1}+a+b");
}

// All occurrences are replaced at once, the line growing, keeping its length
// or shrinking; fresh slots follow the order of the occurrences.
struct LengthCase {
  CodeString line;
  CodeString pattern;
  CodeString replacement;
  CodeString expected;
};

class ReplacedAtOnce : public Substitution, public testing::WithParamInterface<LengthCase> {};

TEST_P(ReplacedAtOnce, GivesTheLineOfOneByOneReplacement) {
  CTString line = Line(GetParam().line);
  const CodeString replacement = Line(GetParam().replacement);
  EXPECT_TRUE(SubstituteText(line, GetParam().pattern, replacement, 0, line.Length(),
                             SubstituteMode::kEverywhere));
  EXPECT_EQ(Shape(line), GetParam().expected);
  // A later slot has a higher code, so ascending references show that slots were handed out from
  // left to right.
  CodeString numbers;
  for (const char32_t c : line) {
    if (IsNumberRef(c)) numbers.push_back(c);
  }
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
}

// With its braces the replacement turns 1 code into 3, 3 into 3, 4 into 2 and 2 into 4. An empty
// replacement still leaves "{}".
INSTANTIATE_TEST_SUITE_P(
    Lengths, ReplacedAtOnce,
    testing::Values(LengthCase{U"x+x*x", U"x", U"#", U"{#}+{#}*{#}"},
                    LengthCase{U"abc+abc-1", U"abc", U"#", U"{#}+{#}-1"},
                    LengthCase{U"abcd+y+abcd", U"abcd", U"", U"{}+y+{}"},
                    LengthCase{U"ab ab ab", U"ab", U"##", U"{##} {##} {##}"}));

TEST_F(Substitution, CopyGivesFreshSlots) {
  CTString line = Line(U"{#+y} ");
  // Copying starts at 1, ends before the "}" that closes the level, and inserts at the line's end,
  // position 6, which is where the copied number lands.
  CopyExpression(line, 1, line.Length());
  ASSERT_EQ(Shape(line), U"{#+y} #+y");
  EXPECT_NE(line[1], line[6]);
}

TEST_F(Substitution, VariableOfAGroupIsItsContent) {
  CTString line = Line(U"{k}={#} k*k");
  // The variable is the operand at 0, its value starts at 5 inside the braces, and replacement
  // runs from 8, so the k at 1 stays.
  SubstituteVariable(line, 0, 5, 8, line.Length());
  EXPECT_EQ(Shape(line), U"{k}={#} {#}*{#}");
}

TEST_F(Substitution, NonSymbolVariableChangesNothing) {
  CTString line = Line(U"#=1 x");
  SubstituteVariable(line, 0, 2, 3, line.Length());
  EXPECT_EQ(Shape(line), U"#=1 x");
}

TEST_F(Substitution, FullTableGivesQuestionMarks) {
  CTString line = Line(U"x+x");
  // Built before the table is filled, since the replacement needs a slot itself; afterwards no
  // occurrence can get a fresh one and each takes '?' instead.
  const CodeString two = Line(U"#");
  while (context_->NumberCount() < static_cast<int32_t>(kNumberSlots)) {
    context_->AppendNumber(Decimal(0));
  }
  SubstituteText(line, U"x", two, 0, line.Length(), SubstituteMode::kEverywhere);
  EXPECT_EQ(Shape(line), U"{?}+{?}");
}

}  // namespace
}  // namespace calc
