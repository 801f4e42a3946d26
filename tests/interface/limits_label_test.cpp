// The label layout at its edges, through the exported functions: deep
// nesting of groups, scripts, fractions and roots, a line of 100000 units,
// and host sizes at the extremes of 32-bit integers. Each must finish, place
// every label, and (under the sanitizer build) compute without overflow.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/label_client.h"
#include "support/long_text.h"
#include "texcalc.h"

namespace {

using testsupport::Repeat;
using testsupport::Nested;
using testsupport::LabelLayout;
using testsupport::LabelMeasure;

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

// Gives every label the same measured size, whatever its text, so a test varies either the
// structure of the input or the size alone. The default of 10 by 20 serves the tests where only
// the structure matters.
LabelLayout LayOutAll(const std::string& tex, LabelMeasure size = {10, 20}) {
  return testsupport::LayOut(tex, [size](const testsupport::LabelInfo&) { return size; });
}

TEST(LabelLimits, LongLineIsLaidOutFromLeftToRight) {
  // 25000 labels a, each followed by a blank and a plus sign: 100000 units.
  const LabelLayout layout = LayOutAll(Repeat("a + ", 25000));
  ASSERT_TRUE(layout.constructed);
  // Each "a + " yields two labels, a and the plus sign, and the blanks yield none: 25000 * 2 =
  // 50000.
  ASSERT_EQ(layout.labels.size(), 50000u);
  for (size_t i = 1; i < layout.labels.size(); ++i) {
    // The comparison is strict, so two neighbours at the same x fail too. ASSERT stops at the
    // first bad pair instead of reporting thousands.
    ASSERT_GT(layout.labels[i].x, layout.labels[i - 1].x) << i;
  }
}

struct Nesting {
  // Becomes the suffix of the test's name, so gtest needs it unique within the list and made of
  // letters, digits or underscores.
  const char* name;
  const char* open;
  const char* close;
};

class LabelLimitNesting : public testing::TestWithParam<Nesting> {};

TEST_P(LabelLimitNesting, FinishesWithEveryLabelPlaced) {
  const Nesting& n = GetParam();
  // The label count differs by construct, so the test asks only for a non-empty result.
  const LabelLayout layout = LayOutAll(Nested(n.open, "x", n.close, 20000));
  EXPECT_TRUE(layout.constructed);
  EXPECT_FALSE(layout.labels.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LabelLimitNesting,
    testing::Values(Nesting{"Braces", "{", "}"}, Nesting{"Superscripts", "x^{", "}"},
                    Nesting{"Subscripts", "x_{", "}"}, Nesting{"Roots", "\\sqrt{", "}"},
                    Nesting{"Denominators", "\\frac{1}{", "}"},
                    Nesting{"Numerators", "\\frac{", "}{1}"}, Nesting{"SumLimits", "\\sum_{", "}"},
                    Nesting{"BareScripts", "x^", ""}),
    [](const testing::TestParamInfo<Nesting>& param) { return std::string(param.param.name); });

TEST(LabelLimits, ScriptDepthsCountEveryLevel) {
  testsupport::StartLabels(Nested("x^{", "y", "}", 1000));
  const auto labels = testsupport::ReadLabels();
  // Each of the 1000 levels contributes its base x, and the innermost y makes 1001. That y sits
  // inside all 1000 superscripts, hence its depth below.
  ASSERT_EQ(labels.size(), 1001u);
  EXPECT_EQ(labels.back().text, "y");
  EXPECT_EQ(labels.back().superscriptDepth, 1000);
}

struct Sizes {
  const char* name;
  LabelMeasure size;
};

class LabelLimitSizes : public testing::TestWithParam<Sizes> {};

TEST_P(LabelLimitSizes, LayOutWithoutOverflow) {
  for (const char* tex : {"a + b", "x^{2}_{i}", "\\frac{\\sqrt{a}}{b^{2}}",
                          "\\sum_{i=1}^{n}{\\frac{1}{i}}\n\\int_{0}^{1}{x}{dx}",
                          "{{a}^{b}}_{c} \\frac{1}{\\frac{2}{3}}"}) {
    // Signed overflow is undefined behaviour and need not change the result, so these expectations
    // alone would not reveal it; the sanitizer build does.
    const LabelLayout layout = LayOutAll(tex, GetParam().size);
    EXPECT_TRUE(layout.constructed) << tex;
  }
}

// The sizes aim at different sums: 1 << 30 fits by itself, but two of them make 2147483648, one
// more than kMaxInt. Negating kMinInt overflows as well.
INSTANTIATE_TEST_SUITE_P(
    Limits, LabelLimitSizes,
    testing::Values(Sizes{"Largest", {kMaxInt, kMaxInt}}, Sizes{"Smallest", {kMinInt, kMinInt}},
                    Sizes{"WideAndNegative", {kMaxInt, kMinInt}}, Sizes{"MinusOne", {-1, -1}},
                    Sizes{"HalfOfLargest", {1 << 30, 1 << 30}}, Sizes{"Zero", {0, 0}}),
    [](const testing::TestParamInfo<Sizes>& param) { return std::string(param.param.name); });

TEST(LabelLimits, ManyLinesOfHugeLabelsStayDefined) {
  // Two heights of kMaxInt / 2 add up to 2147483646 and still fit, a third does not, so stacking
  // 200 lines goes far past the range.
  const LabelLayout layout = LayOutAll(Repeat("\\frac{a}{b}\n", 200), {kMaxInt / 2, kMaxInt / 2});
  EXPECT_TRUE(layout.constructed);
}

}  // namespace
