// The calculator at the edges of its limits, through the exported functions:
// the number table running full, more fragments and bound names than their
// code ranges hold, the largest summation and factorial, deep nesting, very
// long lines, and option values far outside their ranges. Every case must
// finish with a defined result; where the limit is a rule, the rule is
// checked on both sides of the edge.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/calculator_client.h"
#include "support/long_text.h"
#include "texcalc.h"

namespace {

using testsupport::Repeat;
using testsupport::Nested;
using testsupport::CalcOptions;
using testsupport::Calculate;

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(text.substr(start, nl - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST(CalculatorLimits, FullNumberTableTurnsFurtherNumbersIntoQuestionMarks) {
  // 64 lines of 500 ones each, read twice (the left side and its copy):
  // 64000 numbers, more than the 62464 slots, so the last line finds none.
  std::string input;
  for (int line = 0; line < 64; ++line) input += "1" + Repeat("+1", 499) + "=\n";
  input += "2+3=";
  const testsupport::CalcOutcome outcome = Calculate(input);
  ASSERT_TRUE(outcome.completed);
  const std::vector<std::string> lines = SplitLines(outcome.text);
  ASSERT_EQ(lines.size(), 65u);
  EXPECT_NE(lines[0].find("= 500"), std::string::npos) << lines[0].substr(0, 80);
  EXPECT_NE(lines[64].find('?'), std::string::npos) << lines[64];
  EXPECT_EQ(lines[64].find('5'), std::string::npos) << lines[64];
}

TEST(CalculatorLimits, NumberTableIsFreshForTheNextCalculation) {
  std::string input;
  for (int line = 0; line < 64; ++line) input += "1" + Repeat("+1", 499) + "=\n";
  Calculate(input);
  EXPECT_EQ(Calculate("2+3=").text, "2+3= 5");
}

// The value written after the result mark, without blanks and braces.
std::string ResultPart(const std::string& line) {
  const size_t mark = line.rfind("= ");
  std::string out;
  if (mark == std::string::npos) return out;
  for (char c : line.substr(mark + 2)) {
    if (c != ' ' && c != '{' && c != '}') out += c;
  }
  return out;
}

TEST(CalculatorLimits, NamesPastTheFragmentRangeAreLeftAsTyped) {
  // 600 subscripted names: the first 512 become fragments, the rest are refused
  // and stay text, so their definitions are not substituted.
  std::string input;
  for (int i = 1; i <= 600; ++i) {
    input += "a_{" + std::to_string(i) + "} = " + std::to_string(i) + "\n";
  }
  input += "a_{1} + a_{2} =\na_{512} + 1 =\na_{513} + 1 =";
  const testsupport::CalcOutcome outcome = Calculate(input);
  ASSERT_TRUE(outcome.completed);
  const std::vector<std::string> lines = SplitLines(outcome.text);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(ResultPart(lines[lines.size() - 3]), "3") << lines[lines.size() - 3];
  EXPECT_EQ(ResultPart(lines[lines.size() - 2]), "513") << lines[lines.size() - 2];
  EXPECT_NE(ResultPart(lines.back()).find("a_"), std::string::npos) << lines.back();
  EXPECT_EQ(outcome.text.find('?'), std::string::npos);
}

// Three-letter names aaa, aab, ...: as many distinct names as asked for.
std::string DistinctName(int i) {
  std::string name(3, 'a');
  for (int k = 2; k >= 0; --k, i /= 26)
    name[static_cast<size_t>(k)] = static_cast<char>('a' + i % 26);
  return name;
}

TEST(CalculatorLimits, SumsPastTheNameRangeStayUnevaluated) {
  // Every summation binds its variable to a name; 1600 distinct variables need
  // more names than the 1536 of the range. The first 1536 sums are computed,
  // the rest stay as typed, and the calculation still ends normally.
  std::string input;
  for (int i = 0; i < 1600; ++i) {
    const std::string name = DistinctName(i);
    input += "\\sum_{" + name + "=1}^{2}{" + name + "} =\n";
  }
  const testsupport::CalcOutcome outcome = Calculate(input);
  ASSERT_TRUE(outcome.completed);
  const std::vector<std::string> lines = SplitLines(outcome.text);
  ASSERT_EQ(lines.size(), 1600u);
  EXPECT_EQ(ResultPart(lines[0]), "3") << lines[0];
  EXPECT_EQ(ResultPart(lines[1535]), "3") << lines[1535];
  EXPECT_NE(ResultPart(lines[1536]).find("\\sum"), std::string::npos) << lines[1536];
  EXPECT_NE(ResultPart(lines[1599]).find("\\sum"), std::string::npos) << lines[1599];
}

struct EdgeCase {
  const char* name;
  const char* input;
  const char* expectedPart;   // found in the result
  const char* forbiddenPart;  // not found in the result ("" for none)
};

class CalculatorLimitEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(CalculatorLimitEdge, ComputesUpToTheLimitAndRefusesPastIt) {
  const testsupport::CalcOutcome outcome = Calculate(GetParam().input);
  ASSERT_TRUE(outcome.completed);
  EXPECT_NE(outcome.text.find(GetParam().expectedPart), std::string::npos) << outcome.text;
  if (*GetParam().forbiddenPart != '\0') {
    EXPECT_EQ(outcome.text.find(GetParam().forbiddenPart), std::string::npos) << outcome.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CalculatorLimitEdge,
    testing::Values(EdgeCase{"TenThousandTerms", "\\sum_{i=1}^{10000}{i}=", "= 50005000", ""},
                    EdgeCase{"TenThousandAndOneTerms", "\\sum_{i=1}^{10001}{i}=", "\\sum",
                             "50015001"},
                    EdgeCase{"FactorialOfAHundredThousand", "100000!=",
                             "= {2.824229408\xC3\x97"
                             "10^{456573}}",
                             ""},
                    EdgeCase{"FactorialPastTheLimit", "100001!=", "100001!",
                             "\xC3\x97"
                             "10^"}),
    [](const testing::TestParamInfo<EdgeCase>& param) { return std::string(param.param.name); });

TEST(CalculatorLimits, DeepParenthesesAreEvaluatedUpToTheNestingBound) {
  // The brackets stay around the result, as they do around (1+2)= (3).
  const std::string inside = Nested("(", "1+2", ")", 250);
  EXPECT_EQ(Calculate(inside + "=").text, inside + "= " + Nested("(", "3", ")", 250));
  // Past the bound of 256 levels the nest is left as written.
  const std::string past = Nested("(", "1+2", ")", 300);
  EXPECT_EQ(Calculate(past + "=").text, past + "= " + past);
}

TEST(CalculatorLimits, NestedSumsAreComputedUpToTheNestingBound) {
  const std::string inside = Nested("\\sum_{i=1}^{1}{", "1", "}", 120);
  EXPECT_EQ(ResultPart(Calculate(inside + "=").text), "1");
  // 300 levels: no longer computed, and without trying the nest once more for
  // every enclosing sum.
  const std::string past = Nested("\\sum_{i=1}^{1}{", "1", "}", 300);
  const testsupport::CalcOutcome outcome = Calculate(past + "=");
  EXPECT_TRUE(outcome.completed);
  EXPECT_NE(ResultPart(outcome.text).find("\\sum"), std::string::npos);
}

struct Nesting {
  const char* name;
  const char* open;
  const char* close;
};

class CalculatorLimitNesting : public testing::TestWithParam<Nesting> {};

TEST_P(CalculatorLimitNesting, FinishesWithoutExhaustingTheStack) {
  const Nesting& n = GetParam();
  // Four times the nesting bound of the evaluator.
  const testsupport::CalcOutcome outcome = Calculate(Nested(n.open, "1", n.close, 1000) + "=");
  EXPECT_TRUE(outcome.completed);
  EXPECT_FALSE(outcome.text.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CalculatorLimitNesting,
    testing::Values(Nesting{"Parentheses", "(", ")"}, Nesting{"Braces", "{", "}"},
                    Nesting{"SquareBrackets", "[", "]"}, Nesting{"Roots", "\\sqrt{", "}"},
                    Nesting{"Fractions", "\\frac{1}{", "}"}, Nesting{"Sines", "\\sin{", "}"},
                    Nesting{"Powers", "2^{", "}"}, Nesting{"Sums", "\\sum_{i=1}^{1}{", "}"}),
    [](const testing::TestParamInfo<Nesting>& param) { return std::string(param.param.name); });

TEST(CalculatorLimits, VeryLongLineIsCalculated) {
  // 100001 units: 16667 numbers added up (read twice, they fit the table).
  const std::string line = "11111" + Repeat("+11111", 16666);
  const testsupport::CalcOutcome outcome = Calculate(line + "=");
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.text, line + "= 185187037");
}

TEST(CalculatorLimits, VeryLongLinesOfOtherKindsFinish) {
  for (const std::string& line :
       {Repeat("x", 100000), Repeat("\\sin", 25000), Repeat("(", 50000) + Repeat(")", 50000),
        Repeat(")", 100000), Repeat("=", 100000), Repeat("1 ", 50000), Repeat("\\", 100000),
        Repeat("a_", 50000), Repeat("}{", 50000)}) {
    const testsupport::CalcOutcome outcome = Calculate(line + "=");
    EXPECT_TRUE(outcome.completed) << line.substr(0, 10);
  }
}

// A sum of 50000 symbols (100000 units): every refused addition wraps the
// sum so far, and the passes keep the grown group's end instead of scanning
// it again, so the whole chain comes back in braces.
TEST(CalculatorLimits, VeryLongSumOfSymbolsIsWrappedTermByTerm) {
  const int32_t terms = 50000;
  const std::string line = "x" + Repeat("+x", terms - 1);
  const testsupport::CalcOutcome outcome = Calculate(line + "=");
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.text, line + "= " + Repeat("{", terms - 1) + "x" + Repeat("+x}", terms - 1));
}

// A definition substituted into a long sum of its name: every x right of the
// result mark takes the value. The substituted sum nests deeper than the
// evaluator's bound and stays as it is; each of the levels the evaluator
// opens down to the bound walks the rest of the nest, so this one is checked
// at a tenth of the length.
TEST(CalculatorLimits, DefinitionIsSubstitutedIntoALongSumOfItsName) {
  const int32_t terms = 5000;
  const std::string line = "x" + Repeat("+x", terms - 1);
  const testsupport::CalcOutcome outcome = Calculate("x = 2\n" + line + "=");
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.text, "x = 2\n" + line + "= " + Repeat("{", terms - 1) + "{2}" +
                              Repeat("+{2}}", terms - 1));
}

// Definitions whose value leaves a bracket open are not copied: inside the
// inserted braces the open bracket would unguard the name in the copy, and the
// calculation went on putting the name back in until its cycle limit, slower
// with every cycle.
TEST(CalculatorLimits, DefinitionWithAnOpenBracketIsNotCopiedIntoOtherLines) {
  for (const char* input : {"a\na=a(a=", "a\na=b(b=\nb=a(a=", "a\na = a a (a =", "a\na = 1)"}) {
    const testsupport::CalcOutcome outcome = Calculate(input);
    EXPECT_TRUE(outcome.completed) << input;
    EXPECT_EQ(SplitLines(outcome.text).front(), "a") << input;
  }
  EXPECT_EQ(Calculate("x = (1+2)\nx+1=").text, "x = (3)\nx+1= {4}");
}

// Definitions that use each other pass each other's values back and forth,
// and every cycle doubled the lines: this worksheet took minutes. Growth by
// substitution now stops at a limit and the calculation ends.
TEST(CalculatorLimits, DefinitionsUsingEachOtherStopGrowing) {
  for (const char* input : {" =a = x + 1\nx =aaa\naa = x + 1Δx\nx =aaa",
                            "y = x + x\nx = y + y\ny =", "a = b b\nb = a a\na + b ="}) {
    const testsupport::CalcOutcome outcome = Calculate(input);
    EXPECT_TRUE(outcome.completed) << input;
    EXPECT_LT(outcome.text.size(), 1000000u) << input;
  }
}

TEST(CalculatorLimits, NegativeFractionDigitsCountAsZero) {
  CalcOptions every;
  every.fractionDigits = 0;
  const std::string all = Calculate("\\frac{1}{3}=", every).text;
  EXPECT_GT(all.size(), 100u);
  for (int32_t digits : {-1, -5, kMinInt}) {
    CalcOptions options;
    options.fractionDigits = digits;
    EXPECT_EQ(Calculate("\\frac{1}{3}=", options).text, all) << digits;
  }
}

TEST(CalculatorLimits, HugeFractionDigitsCountAsAThousand) {
  CalcOptions thousand;
  thousand.fractionDigits = 1000;
  const std::string text = Calculate("\\frac{1}{3}= \n\\frac{2}{3}=\n10^{-200}=", thousand).text;
  for (int32_t digits : {1001, 100000, kMaxInt}) {
    CalcOptions options;
    options.fractionDigits = digits;
    EXPECT_EQ(Calculate("\\frac{1}{3}= \n\\frac{2}{3}=\n10^{-200}=", options).text, text) << digits;
  }
}

TEST(CalculatorLimits, ExtremeOptionValuesGiveAResult) {
  for (int32_t value : {kMinInt, -1000000, -1, 0, 1, 1000000, kMaxInt}) {
    const CalcOptions options{value, value, value, value, value, value, value % 50, value};
    const testsupport::CalcOutcome outcome =
        Calculate("\\frac{1}{3}=\n12345678=\n0.0000123=\n\\int_{0}^{1}{x}{dx}=", options);
    EXPECT_TRUE(outcome.completed) << value;
    EXPECT_NE(outcome.text.find("\\frac{1}{3}="), std::string::npos) << value;
  }
}

}  // namespace
