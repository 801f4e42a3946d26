// Placing labels and rule lines, through the exported functions. Sizes are
// width x height as the host reports them; a height h gives ascent h / 2 and
// descent h - h / 2. Positions are top-left corners in the formula.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/label_client.h"
#include "texcalc.h"

namespace {

using testsupport::LabelLayout;
using testsupport::LabelMeasure;
using testsupport::LayOut;
using testsupport::PlacedLabel;
using testsupport::RuleLine;
using testsupport::SizesByText;

struct LayoutCase {
  const char* name;
  const char* tex;
  std::map<std::string, LabelMeasure> sizes;  // others are 10 x 20
  int32_t width;
  int32_t height;
  std::vector<PlacedLabel> labels;  // width, height, x, y
  std::vector<RuleLine> lines;      // x, y, length
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class LabelPlacement : public testing::TestWithParam<LayoutCase> {};

TEST_P(LabelPlacement, PutsEveryLabelAndRuleLineInPlace) {
  const LayoutCase& c = GetParam();
  const LabelLayout layout = LayOut(c.tex, SizesByText(c.sizes));
  EXPECT_EQ(layout, (LabelLayout{true, c.width, c.height, c.labels, c.lines}));
}

// clang-format off
const LayoutCase kLayoutCases[] = {
    {"OneLabelHasATopMarginOf5", "x", {}, 10, 25, {{10, 20, 0, 5}}, {}},
    {"LinesStackWith5Between", "a\nb", {}, 10, 50, {{10, 20, 0, 5}, {10, 20, 0, 30}}, {}},
    {"AnEmptyLineAdds20", "a\n\nb", {}, 10, 70, {{10, 20, 0, 5}, {10, 20, 0, 50}}, {}},
    {"EmptyLinesAroundAddNothing", "\n\na\n\n", {}, 10, 25, {{10, 20, 0, 5}}, {}},
    {"RunsInALineStandSideBySide", "a b", {{"b", {6, 10}}}, 16, 25,
     {{10, 20, 0, 5}, {6, 10, 10, 10}}, {}},
    {"SuperscriptTopIsLevelWithBaseTop", "x^{2}", {{"2", {6, 10}}}, 16, 25,
     {{10, 20, 0, 5}, {6, 10, 10, 5}}, {}},
    {"SuperscriptAfterABraceSitsOnTheBaseline", "{x}^{2}", {{"2", {6, 8}}}, 16, 25,
     {{10, 20, 0, 5}, {6, 8, 10, 7}}, {}},
    {"SuperscriptShorterThanBaseHangsFromItsTop", "x^{2}", {{"2", {6, 8}}}, 16, 25,
     {{10, 20, 0, 5}, {6, 8, 10, 5}}, {}},
    {"SubscriptBottomIsLevelWithBaseBottom", "x_{i}", {{"i", {6, 10}}}, 16, 25,
     {{10, 20, 0, 5}, {6, 10, 10, 15}}, {}},
    {"ScriptsOfOneBaseStandOneAboveTheOther", "x_{i}^{2}", {{"i", {6, 10}}, {"2", {6, 10}}},
     16, 25, {{10, 20, 0, 5}, {6, 10, 10, 15}, {6, 10, 10, 5}}, {}},
    {"SecondSubscriptIsMeasuredAgainstTheWholeBox", "x_{1}_{2}",
     {{"1", {6, 30}}, {"2", {6, 10}}}, 22, 45,
     {{10, 20, 0, 5}, {6, 30, 10, 15}, {6, 10, 16, 35}}, {}},
    {"SecondSuperscriptIsMeasuredAgainstTheWholeBox", "x^{1}^{2}",
     {{"1", {6, 30}}, {"2", {6, 10}}}, 22, 45,
     {{10, 20, 0, 25}, {6, 30, 10, 5}, {6, 10, 16, 5}}, {}},
    {"FractionCentresAndDrawsItsBar", "\\frac{1}{2}", {{"1", {8, 20}}, {"2", {8, 20}}}, 12, 50,
     {{8, 20, 2, 5}, {8, 20, 2, 30}}, {{2, 27, 8}}},
    {"FractionCentresTheNarrowerPart", "\\frac{ab}{c}", {{"ab", {20, 20}}, {"c", {8, 20}}}, 24,
     50, {{20, 20, 2, 5}, {8, 20, 8, 30}}, {{2, 27, 20}}},
    {"RootShorterThanRadicandLess1IsNotStretched", "\\sqrt{x}", {}, 20, 27,
     {{10, 20, 0, 7}, {10, 20, 10, 7}}, {{8, 6, 12}}},
    {"RootIsStretchedToATallRadicand", "\\sqrt{\\frac{1}{2}}", {}, 36, 52,
     {{22, 44, 0, 7}, {10, 20, 24, 7}, {10, 20, 24, 32}}, {{24, 29, 10}, {17, 6, 19}}},
    {"SumIsEnlargedAndTakesLimitsAsScripts", "\\sum_{k}^{n}", {{"k", {5, 10}}, {"n", {5, 10}}},
     20, 35, {{15, 30, 0, 5}, {5, 10, 15, 25}, {5, 10, 15, 5}}, {}},
    {"IntegralIsDoubled", "\\int x", {}, 30, 45, {{20, 40, 0, 5}, {10, 20, 20, 15}}, {}},
    {"LargeOperatorEndingItsGroupIsAPlainLabel", "\\sum", {}, 10, 25, {{10, 20, 0, 5}}, {}},
    {"CommandArgumentIsABoxOfItsOwnAndTheBaseOfScripts", "\\vec{x}^{2}", {{"2", {6, 8}}}, 26,
     25, {{10, 20, 0, 5}, {10, 20, 10, 5}, {6, 8, 20, 5}}, {}},
    {"UnmatchedBraceStartsANewLineBoxWithout20", "a}b", {}, 10, 50,
     {{10, 20, 0, 5}, {10, 20, 0, 30}}, {}},
    // The rest of a group after a fraction without its denominator is never
    // reached and keeps box 0: its baseline on the formula's top edge.
    {"FractionWithoutDenominatorEndsTheGroup", "\\frac{1}", {}, 0, 5, {{10, 20, 0, -10}}, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Formulas, LabelPlacement, testing::ValuesIn(kLayoutCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LabelConstruct, NoTokenIsRefusedWritingNothing) {
  for (const char* tex : {"", " \n\r "}) {
    int32_t width = 9, height = 9;
    testsupport::StartLabels(tex);
    EXPECT_FALSE(DLL_tex2label_ConstructLabel(&width, &height)) << tex;
    EXPECT_EQ(width, 9);
    EXPECT_EQ(height, 9);
  }
}

TEST(LabelConstruct, AcceptsNullSizePointers) {
  testsupport::StartLabels("x");
  EXPECT_TRUE(DLL_tex2label_ConstructLabel(nullptr, nullptr));
  EXPECT_TRUE(DLL_tex2label_GetLabelData(0, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
