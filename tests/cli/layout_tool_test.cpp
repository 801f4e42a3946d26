// texcalc layout from the outside: the JSON of the fixed measure for a few
// formulas, the empty formula, and a clear message and exit status when the
// text cannot be laid out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

using tooltest::RunTool;
using tooltest::ToolRun;

// The name becomes part of the test's name, so it must be unique in the list and hold only ASCII
// letters, digits or underscores.
struct LayoutCase {
  std::string name;
  std::string tex;
  std::string json;
};

class LayoutTool : public testing::TestWithParam<LayoutCase> {};

// The output is compared byte for byte, so key order, indentation and the final newline count as
// much as the numbers.
TEST_P(LayoutTool, PrintsTheFormulaUnderTheFixedMeasure) {
  const ToolRun run = RunTool({"layout", "--", GetParam().tex});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, GetParam().json);
}

// Empty lists stay on one line as [], unlike filled ones, which put each entry on a line of its
// own.
const char* const kEmptyFormula =
    "{\n  \"width\": 0,\n  \"height\": 0,\n  \"labels\": [],\n  \"lines\": []\n}\n";

// Full-size text measures 10 per UTF-16 unit and 20 high, and a script at depth one 7 by 14. In
// the second case the label is 3 * 10 = 30 wide and the scripts add 7, giving 37; the lower script
// starts at 19 and is 14 high, giving 33. In the root, the line starts at 8 and runs 12, so it
// ends at the full width of 20. A fraction with both parts empty yields no line at all.
INSTANTIATE_TEST_SUITE_P(
    Formulas, LayoutTool,
    testing::Values(
        LayoutCase{"RootWithItsOverline", "\\sqrt{x}",
                   "{\n  \"width\": 20,\n  \"height\": 27,\n  \"labels\": [\n"
                   "    {\"text\": \"√\", \"superscriptDepth\": 0, \"subscriptDepth\": 0, "
                   "\"width\": 10, \"height\": 20, \"x\": 0, \"y\": 7},\n"
                   "    {\"text\": \"x\", \"superscriptDepth\": 0, \"subscriptDepth\": 0, "
                   "\"width\": 10, \"height\": 20, \"x\": 10, \"y\": 7}\n  ],\n"
                   "  \"lines\": [\n    {\"x\": 8, \"y\": 6, \"length\": 12}\n  ]\n}\n"},
        // 𝑥 lies above U+FFFF: two UTF-16 units, so the label is three wide.
        LayoutCase{"UnitsAboveTheBasicPlaneCountTwiceAndScriptsShrink", "é𝑥^{2}_3",
                   "{\n  \"width\": 37,\n  \"height\": 33,\n  \"labels\": [\n"
                   "    {\"text\": \"é𝑥\", \"superscriptDepth\": 0, \"subscriptDepth\": 0, "
                   "\"width\": 30, \"height\": 20, \"x\": 0, \"y\": 9},\n"
                   "    {\"text\": \"2\", \"superscriptDepth\": 1, \"subscriptDepth\": 0, "
                   "\"width\": 7, \"height\": 14, \"x\": 30, \"y\": 5},\n"
                   "    {\"text\": \"3\", \"superscriptDepth\": 0, \"subscriptDepth\": 1, "
                   "\"width\": 7, \"height\": 14, \"x\": 30, \"y\": 19}\n  ],\n"
                   "  \"lines\": []\n}\n"},
        LayoutCase{"QuotesAndControlCharactersEscaped", "a\"\x01",
                   "{\n  \"width\": 30,\n  \"height\": 25,\n  \"labels\": [\n"
                   "    {\"text\": \"a\\\"\\u0001\", \"superscriptDepth\": 0, "
                   "\"subscriptDepth\": 0, \"width\": 30, \"height\": 20, \"x\": 0, \"y\": 5}\n"
                   "  ],\n  \"lines\": []\n}\n"},
        LayoutCase{"NothingAtAll", "", kEmptyFormula},
        LayoutCase{"BracesOnly", "{}", kEmptyFormula},
        LayoutCase{"FractionWithoutLabels", "\\frac{}{}", kEmptyFormula}),
    tooltest::CaseName());

// The byte FF occurs nowhere in valid UTF-8, so the whole input is refused and nothing reaches
// standard output.
TEST(LayoutToolFailures, RefusesInvalidUtf8WithStatusTwo) {
  const ToolRun run = RunTool({"layout", "--", "a\xff"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "texcalc layout: the input is not valid UTF-8\n");
}

// The layout takes sizes below 2^24; this label would be 17000000 wide.
TEST(LayoutToolFailures, RefusesALabelTooLongForTheLayoutWithStatusOne) {
  tooltest::RunSettings settings;
  // 1700000 letters at 10 each pass 2^24 = 16777216. The text goes through standard input because
  // Linux caps a single argument at 128 KiB, and execv would fail before the tool started.
  settings.input = std::string(1700000, 'x');
  const ToolRun run = RunTool({"layout"}, settings);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "texcalc layout: a label is too long to lay out\n");
}

}  // namespace
