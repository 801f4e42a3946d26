// The label layout on input a careful host does not send: a repeated layout,
// a root sign of height 0, sizes at the ends of the int32 range, groups nested
// past the depth bound, and very long lines.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/label_client.h"
#include "texcalc.h"

namespace {

using testsupport::Construct;
using testsupport::LabelInfo;
using testsupport::LabelLayout;
using testsupport::LabelMeasure;
using testsupport::LayOut;
using testsupport::PlacedLabel;
using testsupport::SizeLabels;
using testsupport::SizesByText;
using testsupport::StartLabels;

constexpr const char* kEnlarging = "\\sqrt{\\frac{1}{2}}+\\sum_{k}^{n}\\int_{0}^{1}x\n\\sqrt{y}";

TEST(LabelRepeatedLayout, SecondConstructGivesTheSameLayout) {
  const LabelLayout first = LayOut(kEnlarging, SizesByText({}));
  ASSERT_TRUE(first.constructed);
  ASSERT_EQ(first.lines.size(), 3u);
  EXPECT_EQ(Construct(), first);
  EXPECT_EQ(Construct(), first);
}

TEST(LabelRepeatedLayout, UsesTheSizesAsSetLast) {
  StartLabels(kEnlarging);
  SizeLabels(SizesByText({}, {3, 5}));
  Construct();
  SizeLabels(SizesByText({}));
  EXPECT_EQ(Construct(), LayOut(kEnlarging, SizesByText({})));
}

TEST(LabelRoot, SignOfHeightZeroIsNotStretched) {
  const LabelLayout layout = LayOut("\\sqrt{x}", SizesByText({{"\u221A", {10, 0}}}));
  ASSERT_TRUE(layout.constructed);
  EXPECT_EQ(layout.labels[0].width, 10);
  EXPECT_EQ(layout.labels[0].height, 0);
  EXPECT_EQ(layout.labels[1], (PlacedLabel{10, 20, 10, 7}));
}

TEST(LabelSaturation, HugeSizesClampToTheInt32Range) {
  const LabelLayout layout = LayOut("a b", SizesByText({}, {INT32_MAX, INT32_MAX}));
  ASSERT_TRUE(layout.constructed);
  EXPECT_EQ(layout.width, INT32_MAX);
  EXPECT_EQ(layout.height, INT32_MAX);
  EXPECT_EQ(layout.labels[1].x, INT32_MAX);
  EXPECT_EQ(layout.labels[1].height, INT32_MAX);
}

TEST(LabelSaturation, ManyWideLabelsClampInsteadOfWrapping) {
  const LabelLayout layout = LayOut("a b c d e", SizesByText({}, {1 << 30, 20}));
  EXPECT_EQ(layout.width, INT32_MAX);
  EXPECT_EQ(layout.labels[1].x, 1 << 30);
  EXPECT_EQ(layout.labels[2].x, INT32_MAX);
  EXPECT_EQ(layout.labels[4].x, INT32_MAX);
}

// Every rule that computes with sizes, at the ends of the range. Under the
// sanitizer build an overflow would end the test.
class LabelExtremeSizes : public testing::TestWithParam<LabelMeasure> {};

TEST_P(LabelExtremeSizes, LayOutWithoutOverflow) {
  const char* texts[] = {kEnlarging, "x_{1}_{2}^{3}^{4}", "\\frac{\\frac{a}{bc}}{d}\n\n\n}e",
                         "{x}^{\\sqrt{\\sqrt{2}}}", "\\alpha{x}_{\\int}"};
  for (const char* tex : texts) {
    const LabelMeasure size = GetParam();
    const LabelLayout layout = LayOut(tex, [size](const LabelInfo& label) {
      return label.text.size() % 2 ? size : LabelMeasure{size.height, size.width};
    });
    EXPECT_TRUE(layout.constructed) << tex;
    EXPECT_EQ(Construct(), layout) << tex;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LabelExtremeSizes,
                         testing::Values(LabelMeasure{INT32_MAX, INT32_MAX},
                                         LabelMeasure{INT32_MIN, INT32_MIN},
                                         LabelMeasure{INT32_MAX, INT32_MIN}, LabelMeasure{-1, -1},
                                         LabelMeasure{1, INT32_MAX}, LabelMeasure{INT32_MIN, 1}));

// Groups nested deeper than 200 are laid out flat: the roots inside them make
// no rule line, and their labels stand in one row on one baseline.
TEST(LabelNesting, GroupsPastTheDepthBoundStandInOneRow) {
  std::string tex;
  for (int i = 0; i < 300; ++i) tex += "\\sqrt{";
  tex += "x";
  for (int i = 0; i < 300; ++i) tex += "}";
  const LabelLayout layout = LayOut(tex, SizesByText({}));
  ASSERT_TRUE(layout.constructed);
  EXPECT_EQ(layout.lines.size(), 201u);
  ASSERT_EQ(layout.labels.size(), 301u);
  const PlacedLabel& row = layout.labels[201];
  for (size_t i = 201; i < layout.labels.size(); ++i) {
    EXPECT_EQ(layout.labels[i].y, row.y) << i;
    EXPECT_EQ(layout.labels[i].x, row.x + 10 * static_cast<int32_t>(i - 201)) << i;
  }
}

// Elements whose argument boxes reach past the point where their group goes
// on, nested in one another, repeat each other's work at every level. Each of
// these texts needs far more work than the layout's budget allows; the layout
// still returns, with every label inside the formula, in a layout
// that a second call repeats exactly.
struct CostlyText {
  const char* piece;
  int repeats;
  size_t labels;
};

void PrintTo(const CostlyText& c, std::ostream* out) { *out << c.piece << " x " << c.repeats; }

class LabelWorkBudget : public testing::TestWithParam<CostlyText> {};

TEST_P(LabelWorkBudget, CostlyNestingFinishesWithEveryLabelInsideTheFormula) {
  const CostlyText& c = GetParam();
  std::string tex;
  for (int i = 0; i < c.repeats; ++i) tex += c.piece;
  const LabelLayout layout = LayOut(tex, SizesByText({}));
  ASSERT_TRUE(layout.constructed);
  ASSERT_EQ(layout.labels.size(), c.labels);
  for (size_t i = 0; i < layout.labels.size(); ++i) {
    const PlacedLabel& label = layout.labels[i];
    ASSERT_GE(label.x, 0) << i;
    ASSERT_GE(label.y, 0) << i;
    ASSERT_LE(label.x + label.width, layout.width) << i;
    ASSERT_LE(label.y + label.height, layout.height) << i;
  }
  EXPECT_EQ(Construct(), layout);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LabelWorkBudget,
    testing::Values(CostlyText{"^\\a{", 300, 300}, CostlyText{"^\\a{", 3000, 3000},
                    CostlyText{"\\a^{\\b_{", 3000, 6000}, CostlyText{"^\\sqrt\\a{", 3000, 6000},
                    CostlyText{"x^\\a", 3000, 3001}, CostlyText{"\\vec\\alpha^{", 3000, 6000},
                    CostlyText{"\\alpha^{\\beta_{\\frac{1}{", 1000, 3000}));

TEST(LabelSingleLayout, ArgumentsStartingWithACommandNestInLinearTime) {
  std::string tex;
  for (int i = 0; i < 20000; ++i) tex += "^\\a{";
  const LabelLayout layout = LayOut(tex, SizesByText({}));
  ASSERT_TRUE(layout.constructed);
  EXPECT_EQ(layout.labels.size(), 20000u);
}

TEST(LabelNesting, DeepScriptsAndCommandsReturn) {
  const std::string texts[] = {"x" + std::string(100000, '^') + "y", std::string(50000, '_') + "}",
                               [] {
                                 std::string s;
                                 for (int i = 0; i < 30000; ++i) s += "x^{\\frac{1}{";
                                 return s;
                               }(),
                               [] {
                                 std::string s;
                                 for (int i = 0; i < 30000; ++i) s += "\\a";
                                 return s;
                               }()};
  for (const std::string& tex : texts) {
    EXPECT_TRUE(LayOut(tex, SizesByText({})).constructed);
  }
}

TEST(LabelLongText, ALongLineIsLaidOutInFull) {
  std::string tex;
  for (int i = 0; i < 20000; ++i) tex += "a^{b} ";
  const LabelLayout layout = LayOut(tex, SizesByText({{"b", {6, 10}}}));
  ASSERT_EQ(layout.labels.size(), 40000u);
  EXPECT_EQ(layout.width, 16 * 20000);
  EXPECT_EQ(layout.labels.back(), (PlacedLabel{6, 10, 16 * 20000 - 6, 5}));
}

}  // namespace
