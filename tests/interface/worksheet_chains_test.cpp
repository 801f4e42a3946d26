// Long worksheets in which every definition uses the one before it, written
// top down or from below. Each line's value reaches the next as a number, so
// the line asking for the chain's end holds its value at any length; a chain
// used to nest one copy of every line into the next and came back as walls
// of braces from about 258 lines.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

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

enum class Order {
  kTopDown,    // name 1 = 1, name k from name k-1, then name n =
  kFromBelow,  // name k from name k+1, name n = 1, then name 1 =
};

struct ChainCase {
  const char* label;
  NameOf name;
  int lines;
  // The right side of every line but the one that is "= 1", from the names
  // defined before it in the chain's order.
  std::function<std::string(const NameOf&, int)> rightSide;
  std::string lastLine;
  Order order = Order::kTopDown;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.label; }

std::string Chain(const ChainCase& c) {
  if (c.order == Order::kFromBelow) {
    std::string text;
    for (int k = 1; k < c.lines; ++k) text += c.name(k) + " = " + c.rightSide(c.name, k) + "\n";
    return text + c.name(c.lines) + " = 1\n" + c.name(1) + " =";
  }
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
std::string NextPlusOne(const NameOf& name, int k) { return name(k + 1) + " + 1"; }
std::string TwoAfter400(const NameOf& name, int k) {
  return k == 399 ? "1" : name(k + 1) + " + " + name(k + 2);
}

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
        ChainCase{"PlusOne10000", Ideograph, 10000, PlusOne, Ideograph(10000) + " = {10000} "},
        ChainCase{"FromBelow400", Subscripted, 400, NextPlusOne, "x_{1} = {400} ", Order::kFromBelow},
        // Each line needs the two below it: the values are found once each.
        ChainCase{"TwoAfter400", Subscripted, 400, TwoAfter400,
                  "x_{1} = {1.7602368065×10^{83}} ", Order::kFromBelow},
        ChainCase{"FromBelow10000", Ideograph, 10000, NextPlusOne, Ideograph(1) + " = {10000} ",
                  Order::kFromBelow}),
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

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// The same chain with its lines scattered (line k of the chain goes to place
// 3001 k mod n) and asked for at its start, its middle and its end: every
// definition computes, and so does every request.
TEST(WorksheetChains, ComputeAChainInAnyOrderAskedAnywhere) {
  constexpr int kLines = 10000;
  std::vector<std::string> lines(kLines);
  for (int k = 1; k <= kLines; ++k) {
    lines[static_cast<size_t>((k - 1) * 3001 % kLines)] =
        Ideograph(k) + " = " + (k < kLines ? Ideograph(k + 1) + " + 1" : "1");
  }
  const std::vector<int> asked = {kLines / 2, 1, kLines};
  const std::vector<size_t> places = {0, kLines / 2, kLines + 2};
  for (size_t i = 0; i < asked.size(); ++i) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(places[i]), Ideograph(asked[i]) + " =");
  }
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  const testsupport::CalcOutcome outcome = testsupport::Calculate(text);
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.text.find('+'), std::string::npos);  // every definition is a number
  const std::vector<std::string> written = LinesOf(outcome.text);
  ASSERT_EQ(written.size(), lines.size());
  for (size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(written[places[i]],
              Ideograph(asked[i]) + " = {" + std::to_string(kLines - asked[i] + 1) + "} ");
  }
}

}  // namespace
