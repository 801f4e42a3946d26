// Splitting TeX into labels, through the exported functions: which tokens
// become labels, the text the host gets for each, their script depths, and
// the recording of sizes.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "support/label_client.h"
#include "texcalc.h"

namespace {

using testsupport::LabelInfo;
using testsupport::ReadLabels;
using testsupport::StartLabels;

// StartLabels enters a text and splits it; the tests then read the labels through ReadLabels or
// call the exported functions directly. These functions work on one current formula without a
// handle, so every test begins by starting a text of its own, and sizes must be set after the
// split and before the construction. Refused calls are checked by filling the outputs with marker
// values first and looking at what remains of them.
struct SplitCase {
  const char* tex;
  std::vector<LabelInfo> labels;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its TeX text.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << '"' << c.tex << '"'; }

class LabelSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(LabelSplitting, GivesTheLabelsWithTheirTextsAndDepths) {
  StartLabels(GetParam().tex);
  EXPECT_EQ(ReadLabels(), GetParam().labels);
}

// A label is its text, superscript depth and subscript depth, with depths left out being 0. The
// depths count all enclosing scripts separately: in x_{a^{b}}, b stands in one subscript and one
// superscript, which gives 1, 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, LabelSplitting,
    testing::Values(SplitCase{"", {}}, SplitCase{"  \n \r\n", {}},
                    SplitCase{"a + b", {{"a"}, {"+"}, {"b"}}}, SplitCase{"2x+1", {{"2x+1"}}},
                    SplitCase{"x^{2}", {{"x"}, {"2", 1, 0}}},
                    SplitCase{"x_{i}^{2}", {{"x"}, {"i", 0, 1}, {"2", 1, 0}}},
                    SplitCase{"x^{a^{b}}", {{"x"}, {"a", 1, 0}, {"b", 2, 0}}},
                    SplitCase{"x_{a^{b}}", {{"x"}, {"a", 0, 1}, {"b", 1, 1}}},
                    // A script without braces takes one token: the whole run after it.
                    SplitCase{"x^2y z", {{"x"}, {"2y", 1, 0}, {"z"}}},
                    // The argument of a script never reaches past the end of its line.
                    SplitCase{"x^{2\ny", {{"x"}, {"2", 1, 0}, {"y"}}},
                    // An unmatched } ends the argument before it.
                    SplitCase{"x^}y", {{"x"}, {"y"}}}, SplitCase{"\\frac{1}{2}", {{"1"}, {"2"}}},
                    SplitCase{"\\sqrt{x}", {{"\u221A"}, {"x"}}},
                    SplitCase{"\\sum_{k}^{n}", {{"\u03A3"}, {"k", 0, 1}, {"n", 1, 0}}},
                    SplitCase{"\\int x", {{"\u222B"}, {"x"}}},
                    SplitCase{"a\\times b", {{"a"}, {"\u00D7"}, {"b"}}},
                    SplitCase{"\\alpha", {{"alpha"}}}, SplitCase{"\\{", {{"{"}}},
                    // Only the exact names are symbols or fractions.
                    SplitCase{"\\sqrtx \\frac12", {{"sqrtx"}, {"frac12"}}},
                    SplitCase{"a \\", {{"a"}}}, SplitCase{"a \\ \n ", {{"a"}}},
                    SplitCase{"x^\\alpha y", {{"x"}, {"alpha", 1, 0}, {"y"}}},
                    SplitCase{"\u03B1+\u03B2=\u3000", {{"\u03B1+\u03B2=\u3000"}}}));

// The result is the number of units written, 3, not the full length 5, and the units past the
// length stay as they were.
TEST(LabelText, IsCutToTheBufferLength) {
  StartLabels("12345");
  uint16_t buffer[5] = {0, 0, 0, 0, 0};
  EXPECT_EQ(DLL_tex2label_GetLabelText(0, buffer, 3, nullptr, nullptr), 3);
  EXPECT_EQ(std::vector<uint16_t>(buffer, buffer + 5),
            (std::vector<uint16_t>{'1', '2', '3', 0, 0}));
}

// The name is given without its backslash, so the two units are "al".
TEST(LabelText, ACommandNameIsCutToTheBufferLength) {
  StartLabels("\\alpha");
  uint16_t buffer[4] = {0, 0, 0, 0};
  EXPECT_EQ(DLL_tex2label_GetLabelText(0, buffer, 2, nullptr, nullptr), 2);
  EXPECT_EQ(std::vector<uint16_t>(buffer, buffer + 4), (std::vector<uint16_t>{'a', 'l', 0, 0}));
}

class NoRoomForText : public testing::TestWithParam<int32_t> {};

// The index is valid, so the result is 0 and not -1, and the depth is still written. The second
// text makes label 0 a symbol instead of a piece of the input.
TEST_P(NoRoomForText, WritesNothingAndReturnsZero) {
  for (const char* tex : {"abc", "\\sqrt{x}"}) {
    StartLabels(tex);
    uint16_t buffer[2] = {7, 7};
    int32_t super = -1;
    EXPECT_EQ(DLL_tex2label_GetLabelText(0, buffer, GetParam(), &super, nullptr), 0) << tex;
    EXPECT_EQ(buffer[0], 7) << tex;
    EXPECT_EQ(super, 0) << tex;
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, NoRoomForText, testing::Values(0, -1, INT_MIN));

// A null buffer counts as no room even with a length of 10; the depths can be asked for alone this
// way.
TEST(LabelText, NullBufferWritesNothing) {
  StartLabels("x^{abc}");
  int32_t super = 0;
  EXPECT_EQ(DLL_tex2label_GetLabelText(1, nullptr, 10, &super, nullptr), 0);
  EXPECT_EQ(super, 1);
}

class LabelIndexOutOfRange : public testing::TestWithParam<int32_t> {};

TEST_P(LabelIndexOutOfRange, IsRefusedWithDepthsZeroAndNothingChanged) {
  StartLabels("x^{y} z");  // three labels
  uint16_t buffer[4] = {7, 7, 7, 7};
  int32_t super = 5;
  int32_t sub = 5;
  EXPECT_EQ(DLL_tex2label_GetLabelText(GetParam(), buffer, 4, &super, &sub), -1);
  EXPECT_EQ(super, 0);
  EXPECT_EQ(sub, 0);
  EXPECT_EQ(buffer[0], 7);
  EXPECT_FALSE(DLL_tex2label_SetLabelSize(GetParam(), 10, 20));
  // The layout getters leave their outputs alone on refusal, unlike GetLabelText, which sets the
  // depths to 0.
  int32_t w = 9, h = 9, x = 9, y = 9;
  EXPECT_FALSE(DLL_tex2label_GetLabelData(GetParam(), &w, &h, &x, &y));
  EXPECT_EQ(std::vector<int32_t>({w, h, x, y}), std::vector<int32_t>({9, 9, 9, 9}));
  EXPECT_FALSE(DLL_tex2label_GetLabelLineData(GetParam(), &x, &y, &w));
}

// 3 is the label count and so the first index past the end.
INSTANTIATE_TEST_SUITE_P(Indices, LabelIndexOutOfRange,
                         testing::Values(3, 4, -1, INT_MIN, INT_MAX));

TEST(LabelSize, SplitsTheHeightAtItsHalfWithTheOddUnitBelow) {
  StartLabels("a b");
  ASSERT_TRUE(DLL_tex2label_SetLabelSize(0, 7, 21));
  ASSERT_TRUE(DLL_tex2label_SetLabelSize(1, 3, 4));
  ASSERT_TRUE(DLL_tex2label_SetLabelSize(1, 5, 6));  // the last call counts
  int32_t width = 0, height = 0;
  ASSERT_TRUE(DLL_tex2label_ConstructLabel(&width, &height));
  // a: ascent 10, descent 11; its top is 5 below the top of the formula.
  int32_t w = 0, h = 0, x = 0, y = 0;
  ASSERT_TRUE(DLL_tex2label_GetLabelData(0, &w, &h, &x, &y));
  EXPECT_EQ(std::vector<int32_t>({w, h, x, y}), std::vector<int32_t>({7, 21, 0, 5}));
  // The baseline is at 5 + 10 = 15. The second label, 5 x 6, has ascent 3, so its top is at 12 and
  // its left edge at 7, after the first. The formula is 7 + 5 = 12 wide and 5 + 10 + 11 = 26 high.
  ASSERT_TRUE(DLL_tex2label_GetLabelData(1, &w, &h, &x, &y));
  EXPECT_EQ(std::vector<int32_t>({w, h, x, y}), std::vector<int32_t>({5, 6, 7, 12}));
  EXPECT_EQ(width, 12);
  EXPECT_EQ(height, 26);
}

TEST(LabelSize, InitLabelForgetsSizesAndRuleLines) {
  StartLabels("\\frac{1}{2}");
  DLL_tex2label_SetLabelSize(0, 8, 20);
  DLL_tex2label_SetLabelSize(1, 8, 20);
  ASSERT_TRUE(DLL_tex2label_ConstructLabel(nullptr, nullptr));
  ASSERT_EQ(DLL_tex2label_GetLabelLineNum(), 1);
  // Splitting the same text again, without entering it anew, drops the sizes to 0. With 8 x 20
  // digits the fraction is 12 x 50; without them 12 - 8 = 4 and 50 - 2 * 20 = 10 remain.
  ASSERT_TRUE(DLL_tex2label_InitLabel());
  EXPECT_EQ(DLL_tex2label_GetLabelLineNum(), 0);
  int32_t width = -1, height = -1;
  ASSERT_TRUE(DLL_tex2label_ConstructLabel(&width, &height));
  EXPECT_EQ(width, 4);  // the fraction's margins only
  EXPECT_EQ(height, 10);
}

TEST(LabelInterface, HighBitsOfUnitsAreIgnored) {
  DLL_tex2label_Init();
  // Only the low 16 bits count: 0x10071 is taken as 0x71, the letter q.
  EXPECT_TRUE(DLL_tex2label_SetCode(0x10000u + 'q'));
  EXPECT_TRUE(DLL_tex2label_InitLabel());
  EXPECT_EQ(ReadLabels(), std::vector<LabelInfo>({{"q"}}));
}

TEST(LabelInterface, SecondInitDiscardsTextLabelsAndLayout) {
  StartLabels("\\frac{a}{b}");
  ASSERT_TRUE(DLL_tex2label_ConstructLabel(nullptr, nullptr));
  EXPECT_NE(DLL_tex2label_Init(), nullptr);
  // Asked before any new InitLabel, so Init itself must have dropped the old labels and lines. The
  // construction fails because there is no token yet.
  EXPECT_EQ(DLL_tex2label_GetLabelNum(), 0);
  EXPECT_EQ(DLL_tex2label_GetLabelLineNum(), 0);
  EXPECT_FALSE(DLL_tex2label_ConstructLabel(nullptr, nullptr));
  DLL_tex2label_SetCode('z');
  DLL_tex2label_InitLabel();
  EXPECT_EQ(ReadLabels(), std::vector<LabelInfo>({{"z"}}));
}

}  // namespace
