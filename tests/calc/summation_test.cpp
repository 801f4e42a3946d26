// Sums and integrals on built lines, called with the argument positions the
// command pass hands over. Bodies here are plain enough to need no pass of
// the evaluator beyond the copy itself; the rest is covered through the C
// interface.
#include <gtest/gtest.h>

#include <vector>

#include "calc/handlers.h"
#include "calc/scan.h"
#include "calc/settings.h"
#include "tests/calc/built_line.h"

namespace calc {
namespace {

namespace mp = boost::multiprecision;
using testing_lines::BuiltLines;

class Loops : public BuiltLines, public testing::Test {
 protected:
  // Runs the handler of the \sum or \int at position 0 until it stops
  // changing the line, as the command pass does.
  static bool Run(CTString& line) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const uint32_t lower = NextOperand(line, After(line, 0));
      const uint32_t upper = NextOperand(line, NextOperand(line, lower));
      const uint32_t body = NextOperand(line, upper);
      const uint32_t before = line.Length();
      const CodeString codes = line;
      const bool changed =
          IsCommand(line[0], Command::kSum)
              ? SummationHandler(line, 0, lower, upper, body)
              : IntegrationHandler(line, 0, lower, upper, body, NextOperand(line, body));
      if (!changed) return false;
      if (line.Length() == 1) return true;
      EXPECT_TRUE(line != codes || line.Length() != before);
    }
    return false;
  }
};

struct SumCase {
  Decimal start;
  Decimal end;
  Decimal expected;
};

class Sums : public Loops, public testing::WithParamInterface<SumCase> {};

TEST_P(Sums, AddTheBodyForEachValue) {
  CTString line = Line(U"\\sum_{i=#}^{#}{i}", {GetParam().start, GetParam().end});
  const int32_t count = Context().NumberCount();
  ASSERT_TRUE(Run(line));
  ASSERT_EQ(Shape(line), U"#");
  EXPECT_EQ(ValueOf(line), GetParam().expected);
  EXPECT_EQ(Context().NumberCount(), count + 1);  // only the result stays
}

INSTANTIATE_TEST_SUITE_P(Bounds, Sums,
                         testing::Values(SumCase{1, 100, 5050}, SumCase{Decimal("0.5"), 2, 2},
                                         SumCase{3, 3, 3}, SumCase{-2, 2, 0},
                                         SumCase{1, 10000, 50005000},
                                         SumCase{1, Decimal("10000.5"), 50005000}));

struct Refusal {
  std::u32string text;
  std::vector<Decimal> values;
};

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << std::string(c.text.begin(), c.text.end());
}

class RefusedLoops : public Loops, public testing::WithParamInterface<Refusal> {};

// A refused sum or integral keeps its text (with the variable bound) and
// every number of the line keeps its value; no scratch text is left.
TEST_P(RefusedLoops, LeaveTheNumbersAsTheyWere) {
  Context().Run().integration = {1, 10};
  CTString line = Line(GetParam().text, GetParam().values);
  EXPECT_FALSE(Run(line));
  std::vector<Decimal> values;
  for (char32_t c : line) {
    if (IsNumberRef(c)) values.push_back(*Context().NumberSlot(c));
  }
  EXPECT_EQ(values, GetParam().values);
  EXPECT_EQ(line.find(U' '), CodeString::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Sums, RefusedLoops,
    testing::Values(Refusal{U"\\sum_{i=#}^{#}{i}", {5, 3}},
                    Refusal{U"\\sum_{i=#}^{#}{i}", {1, 10001}}, Refusal{U"\\sum_{i=#}^{n}{i}", {1}},
                    Refusal{U"\\sum_{i}^{#}{i}", {3}}, Refusal{U"\\sum_{#=#}^{#}{i}", {1, 1, 3}},
                    Refusal{U"\\sum_{i=#}^{#}{ai}", {1, 3}}, Refusal{U"\\sum_{i=#}^{#}{}", {1, 3}},
                    Refusal{U"\\sum_{i=#}^{#}i", {1, 3}}, Refusal{U"\\sum_{i=#}^{#}", {1, 3}},
                    Refusal{U"\\sum_{i=#}^{#}{i}", {Decimal("1e200"), Decimal("1e200")}},
                    Refusal{U"\\sum_{i=#}^{#}{i}", {1, std::numeric_limits<Decimal>::infinity()}}));

INSTANTIATE_TEST_SUITE_P(Integrals, RefusedLoops,
                         testing::Values(Refusal{U"\\int_{#}^{b}{x}{dx}", {0}},
                                         Refusal{U"\\int_{#}^{#}{x}{x}", {0, 1}},
                                         Refusal{U"\\int_{#}^{#}{x}{d#}", {0, 1, 2}},
                                         Refusal{U"\\int_{#}^{#}{x}", {0, 1}},
                                         Refusal{U"\\int_{#}^{#}{ax}{dx}", {0, 1}},
                                         Refusal{U"\\int_{#}^{#}{x}dx", {0, 1}}));

TEST_F(Loops, SumBindsItsVariableEvenWhenRefused) {
  CTString line = Line(U"\\sum_{i=#}^{#}{ai}", {1, 3});
  EXPECT_FALSE(Run(line));
  EXPECT_EQ(Shape(line), U"\\sum_{<i>=#}^{#}{a{<i>}}");
}

TEST_F(Loops, CancelledSumLeavesNoScratchAndRestoresTheStart) {
  CTString line = Line(U"\\sum_{i=#}^{#}{i}", {1, 100});
  const int32_t count = Context().NumberCount();
  Context().Run().stop.RequestCancel();
  EXPECT_FALSE(Run(line));
  EXPECT_EQ(Shape(line), U"\\sum_{<i>=#}^{#}{{<i>}}");
  ASSERT_NE(SlotAt(line, 5), nullptr);
  EXPECT_EQ(*SlotAt(line, 5), Decimal(1));
  EXPECT_EQ(Context().NumberCount(), count);
}

// Each term attempts a difference quotient that fails and puts back a saved
// copy of the whole context, destroying the one the sum started in; the sum
// must reach its running value through the new one (a slot held across the
// term would be read after it was freed).
TEST_F(Loops, SumSurvivesTheContextBeingReplacedDuringATerm) {
  const CodeString dx(1, *Context().AppendName(U"Δx"));
  CTString line = Line(U"\\sum_{i=#}^{#}{\\frac{x+i+" + dx + U"}{" + dx + U"}}", {1, 3});
  EXPECT_FALSE(Run(line));
  ASSERT_NE(SlotAt(line, 5), nullptr);
  EXPECT_EQ(*SlotAt(line, 5), Decimal(1));
  EXPECT_EQ(line.find(U' '), CodeString::npos);
}

struct RuleCase {
  int32_t rule;
  int32_t steps;
  Decimal expected;
};

class Integrals : public Loops, public testing::WithParamInterface<RuleCase> {};

TEST_P(Integrals, FollowTheRuleAndMarkTheLineApproximate) {
  Context().Run().integration = {GetParam().rule, GetParam().steps};
  CTString line = Line(U"\\int_{#}^{#}{x}{dx}", {0, 1});
  const int32_t count = Context().NumberCount();
  ASSERT_TRUE(Run(line));
  ASSERT_EQ(Shape(line), U"#");
  EXPECT_LT(mp::abs(ValueOf(line) - GetParam().expected), Decimal("1e-95")) << ValueOf(line);
  EXPECT_EQ(line.approximate, 1);
  EXPECT_EQ(Context().NumberCount(), count + 1);
}

INSTANTIATE_TEST_SUITE_P(Rules, Integrals,
                         testing::Values(RuleCase{0, 100, Decimal("0.495")},
                                         RuleCase{1, 100, Decimal("0.5")},
                                         RuleCase{2, 100, Decimal("0.5")},
                                         RuleCase{7, 3, Decimal("0.5")}, RuleCase{1, 0, 0},
                                         RuleCase{0, -5, 0}));

TEST_F(Loops, CancelledIntegralRestoresTheLowerBound) {
  Context().Run().integration = {2, 1000};
  CTString line = Line(U"\\int_{#}^{#}{x}{dx}", {Decimal("0.25"), 1});
  Context().Run().stop.RequestCancel();
  EXPECT_FALSE(Run(line));
  EXPECT_EQ(Shape(line), U"\\int_{#}^{#}{{<x>}}{<d><x>}");
  EXPECT_EQ(*SlotAt(line, 3), Decimal("0.25"));
  EXPECT_EQ(line.approximate, 0);
}

}  // namespace
}  // namespace calc
