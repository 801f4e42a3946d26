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

// An argument box spans what its first token reaches, and that may pass the
// point where the group goes on: the tokens between are laid out twice, and
// the second placement stands. The first still widens the boxes it was put in.
//
// \alpha^{2}, \alpha 10 x 20, 2 of 6 x 8: the argument of \alpha is ^{2}, a
// box at x 10 holding the superscript 2 (ascent 8 above the baseline); the
// group goes on after the ^, with {2}, and puts 2 on the baseline at x 16. The
// line has ascent 10 and descent 10, its baseline at 15: \alpha at (0, 5), 2 at
// (16, 15 - 4); width 22, height 25.
//
// x^\alpha y, x and y 10 x 20, \alpha 6 x 10: the superscript's argument is
// the backslash alone, but the superscript box reaches from it to the end of
// \alpha's argument: \alpha at 0 and y at 6, ascent 10, descent 10, so it is
// taller than x's ascent and its bottom sits on the baseline. The line box gets
// ascent 20 and width 26; the group goes on with the name alpha (no label, no
// size) and y again at 26. Baseline at 25: x at (0, 15), \alpha at (10, 10),
// y at (26, 15); width 36, height 35.
//
// \sqrt\beta x, every label 10 x 20: the radicand reaches from \beta to its
// argument x, so the radicand box holds \beta at 0 and x at 10 and the
// overline runs from 8 over 22 units; the group goes on with the name beta and
// x again after the root, at 30. The root box has ascent 12: baseline at 17.
class LabelRepeatedPlacement : public testing::TestWithParam<LayoutCase> {};

TEST_P(LabelRepeatedPlacement, LastPlacementOfATokenStands) {
  const LayoutCase& c = GetParam();
  const LabelLayout layout = LayOut(c.tex, SizesByText(c.sizes));
  EXPECT_EQ(layout, (LabelLayout{true, c.width, c.height, c.labels, c.lines}));
}

// clang-format off
const LayoutCase kRepeatedCases[] = {
    {"ScriptAfterACommandIsItsArgumentAndThenFollowsIt", "\\alpha^{2}",
     {{"alpha", {10, 20}}, {"2", {6, 8}}}, 22, 25, {{10, 20, 0, 5}, {6, 8, 16, 11}}, {}},
    {"ScriptOfACommandTakesTheCommandsArgument", "x^\\alpha y", {{"alpha", {6, 10}}}, 36, 35,
     {{10, 20, 0, 15}, {6, 10, 10, 10}, {10, 20, 26, 15}}, {}},
    {"RadicandOfACommandTakesTheCommandsArgument", "\\sqrt\\beta x", {}, 40, 27,
     {{10, 20, 0, 7}, {10, 20, 10, 7}, {10, 20, 30, 7}}, {{8, 6, 22}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Formulas, LabelRepeatedPlacement, testing::ValuesIn(kRepeatedCases),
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
