// Long worksheets in which every definition uses the one before it. Each
// line's value reaches the next as a number, so the last line holds the
// chain's value at any length; a chain used to nest one copy of every line
// above into the next and came back as walls of braces from about 258 lines.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "support/calculator_client.h"
#include "support/utf.h"

namespace {

// The names of a chain: x_{k}, which the calculator keeps as one fragment
// each (512 of them at most), or CJK ideographs, one code each, for longer
// chains.
std::string Subscripted(int k) { return "x_{" + std::to_string(k) + "}"; }
std::string Ideograph(int k) {
  return testsupport::ToUtf8(std::u16string(1, static_cast<char16_t>(0x4E00 + k)));
}

using NameOf = std::function<std::string(int)>;

struct ChainCase {
  const char* label;
  NameOf name;
  int lines;
  // The right side of line k >= 2 (line 1 is "= 1"), from the names above it.
  std::function<std::string(const NameOf&, int)> rightSide;
  std::string lastLine;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.label; }

std::string Chain(const ChainCase& c) {
  std::string text = c.name(1) + " = 1";
  for (int k = 2; k <= c.lines; ++k) text += "\n" + c.name(k) + " = " + c.rightSide(c.name, k);
  return text + "\n" + c.name(c.lines) + " =";
}

std::string PlusOne(const NameOf& name, int k) { return name(k - 1) + " + 1"; }
std::string MinusOne(const NameOf& name, int k) { return name(k - 1) + " - 1"; }
std::string TwoBefore(const NameOf& name, int k) {
  return k == 2 ? "1" : name(k - 1) + " + " + name(k - 2);
}
std::string Halved(const NameOf& name, int k) { return "\\frac{" + name(k - 1) + "}{2} + 1"; }

class WorksheetChains : public testing::TestWithParam<ChainCase> {};

TEST_P(WorksheetChains, ComputeTheLastLine) {
  const ChainCase& c = GetParam();
  const testsupport::CalcOutcome outcome = testsupport::Calculate(Chain(c));
  ASSERT_TRUE(outcome.completed);
  const size_t last = outcome.text.rfind('\n');
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(outcome.text.substr(last + 1), c.lastLine);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WorksheetChains,
    testing::Values(
        ChainCase{"PlusOne400", Subscripted, 400, PlusOne, "x_{400} = {400} "},
        ChainCase{"MinusOne400", Subscripted, 400, MinusOne, "x_{400} = {-398} "},
        // Fibonacci numbers: each line uses the two above it, which copying
        // text would have doubled with every line.
        ChainCase{"TwoBefore400", Subscripted, 400, TwoBefore,
                  "x_{400} = {1.7602368065×10^{83}} "},
        ChainCase{"Halved300", Subscripted, 300, Halved, "x_{300} = {2} "},
        ChainCase{"PlusOne1000", Ideograph, 1000, PlusOne, Ideograph(1000) + " = {1000} "},
        ChainCase{"PlusOne10000", Ideograph, 10000, PlusOne, Ideograph(10000) + " = {10000} "}),
    [](const testing::TestParamInfo<ChainCase>& param) { return std::string(param.param.label); });

// A chain written bottom up, asked for at its top: the values climb through
// the definitions below each line.
TEST(WorksheetChains, ComputeAChainDefinedFromBelow) {
  std::string text = "y_{1} =";
  for (int k = 1; k < 400; ++k) {
    text += "\ny_{" + std::to_string(k) + "} = y_{" + std::to_string(k + 1) + "} + 1";
  }
  text += "\ny_{400} = 1";
  const testsupport::CalcOutcome outcome = testsupport::Calculate(text);
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.text.substr(0, outcome.text.find('\n')), "y_{1} = {400} ");
}

}  // namespace
