// The work budget of the layout: within it argument boxes have full reach and
// may take tokens that their group lays out again; a layout that needs
// more is made again with every argument box kept within its element, from
// the measured sizes, without the rule lines of the unfinished attempt.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "label/layout.h"
#include "label/tex2label.h"

namespace {

using label::Tex2Label;

struct Placed {
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Placed&) const = default;
};

struct Layout {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Placed> labels;
  std::vector<label::LabelLine> lines;  // box is not compared
  bool operator==(const Layout& other) const {
    if (width != other.width || height != other.height || labels != other.labels) return false;
    if (lines.size() != other.lines.size()) return false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const label::LabelLine& a = lines[i];
      const label::LabelLine& b = other.lines[i];
      if (a.x != b.x || a.y != b.y || a.length != b.length) return false;
    }
    return true;
  }
};

void PrintTo(const Layout& layout, std::ostream* out) {
  *out << layout.width << "x" << layout.height << ";";
  for (const Placed& p : layout.labels) {
    *out << " " << p.width << "x" << p.height << " at (" << p.x << ", " << p.y << ")";
  }
  for (const label::LabelLine& l : layout.lines) {
    *out << " line (" << l.x << ", " << l.y << ") " << l.length;
  }
}

using Sizes = std::map<std::u16string, std::pair<int32_t, int32_t>>;  // others 10 x 20

// Splits tex and sizes its labels by their text.
void Start(Tex2Label& s, const std::u16string& tex, const Sizes& sizes) {
  for (char16_t unit : tex) s.SetCode(unit);
  s.InitLabel();
  for (int32_t i = 0; i < s.GetLabelNum(); ++i) {
    uint16_t buffer[64];
    const int32_t length = s.GetLabelText(i, buffer, 64, nullptr, nullptr);
    const std::u16string text(buffer, buffer + length);
    const auto size = sizes.find(text);
    const auto [width, height] = size == sizes.end() ? std::pair{10, 20} : size->second;
    s.SetLabelSize(i, width, height);
  }
}

// Lays s out with the budget given, or the default one, and reads it back.
Layout Read(Tex2Label& s, const uint64_t* budget) {
  Layout layout;
  const bool made = budget ? label::ConstructLabel(s, &layout.width, &layout.height, *budget)
                           : label::ConstructLabel(s, &layout.width, &layout.height);
  EXPECT_TRUE(made);
  for (int32_t i = 0; i < s.GetLabelNum(); ++i) {
    Placed p;
    s.GetLabelData(i, &p.width, &p.height, &p.x, &p.y);
    layout.labels.push_back(p);
  }
  layout.lines = s.labelLines;
  return layout;
}

Layout LayOut(const std::u16string& tex, const Sizes& sizes, uint64_t budget) {
  Tex2Label s;
  Start(s, tex, sizes);
  return Read(s, &budget);
}

Layout LayOutByDefault(const std::u16string& tex) {
  Tex2Label s;
  Start(s, tex, {});
  return Read(s, nullptr);
}

struct BudgetCase {
  const char* name;
  const char16_t* tex;
  Sizes sizes;
  uint64_t budget;
  Layout expected;
};

void PrintTo(const BudgetCase& c, std::ostream* out) { *out << c.name; }

class LayoutBudgetCases : public testing::TestWithParam<BudgetCase> {};

TEST_P(LayoutBudgetCases, FullReachWithinTheBudgetEachTokenOnceBeyond) {
  const BudgetCase& c = GetParam();
  EXPECT_EQ(LayOut(c.tex, c.sizes, c.budget), c.expected);
}

// \alpha^{2} visits 8 tokens with full reach: the backslash; the ^ of the
// argument ^{2} and {, 2, } of its superscript; then {, 2, } again in the line.
// x^\alpha y visits 6: x, ^, the backslash of \alpha and y in the superscript,
// then the name alpha and y again. With one visit less, the argument of \alpha
// in \alpha^{2} holds only the ^ and 2 follows \alpha on the baseline; the
// superscript of x^\alpha y holds only \alpha (its top level with the top of
// x) and y follows it.
// clang-format off
const BudgetCase kBudgetCases[] = {
    {"CommandWithScriptAtItsVisits", u"\\alpha^{2}", {{u"2", {6, 8}}}, 8,
     {22, 25, {{10, 20, 0, 5}, {6, 8, 16, 11}}, {}}},
    {"CommandWithScriptOneVisitShort", u"\\alpha^{2}", {{u"2", {6, 8}}}, 7,
     {16, 25, {{10, 20, 0, 5}, {6, 8, 10, 11}}, {}}},
    {"CommandWithScriptNoBudget", u"\\alpha^{2}", {{u"2", {6, 8}}}, 0,
     {16, 25, {{10, 20, 0, 5}, {6, 8, 10, 11}}, {}}},
    {"ScriptOfACommandAtItsVisits", u"x^\\alpha y", {{u"alpha", {6, 10}}}, 6,
     {36, 35, {{10, 20, 0, 15}, {6, 10, 10, 10}, {10, 20, 26, 15}}, {}}},
    {"ScriptOfACommandOneVisitShort", u"x^\\alpha y", {{u"alpha", {6, 10}}}, 5,
     {26, 25, {{10, 20, 0, 5}, {6, 10, 10, 5}, {10, 20, 16, 5}}, {}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Formulas, LayoutBudgetCases, testing::ValuesIn(kBudgetCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Where no argument box reaches past its element, the second way gives the
// layout with full reach: the roots and large operators enlarged once from
// the measured sizes, and only the rule lines of the finished layout.
TEST(LayoutBudget, SecondAttemptStartsAgainFromTheMeasuredSizes) {
  const std::u16string tex = u"\\sqrt{\\frac{1}{2}}+\\sum_{k}^{n}\\int_{0}^{1}x\n\\sqrt{y}";
  const Layout full = LayOut(tex, {}, UINT64_MAX);
  ASSERT_EQ(full.lines.size(), 3u);
  for (const uint64_t budget : {uint64_t{0}, uint64_t{1}, uint64_t{5}, uint64_t{20}}) {
    EXPECT_EQ(LayOut(tex, {}, budget), full) << budget;
  }
}

// Elements that repeat tokens, nested eight deep all along a long text and ten
// deep in a short one, stay within the default budget and get full reach.
TEST(LayoutBudget, DeepNestingOfRepeatingElementsKeepsFullReach) {
  const auto chain = [](int depth) {
    std::u16string tex;
    for (int i = 0; i < depth; ++i)
      tex += u"\\c" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"^{";
    tex += u"2";
    for (int i = 0; i < depth; ++i) tex += u"}";
    return tex;
  };
  std::u16string repeated;
  for (int i = 0; i < 200; ++i) repeated += chain(8) + u" ";
  for (const std::u16string& tex : {chain(10), repeated}) {
    const Layout full = LayOut(tex, {}, UINT64_MAX);
    ASSERT_NE(LayOut(tex, {}, 0), full);
    EXPECT_EQ(LayOutByDefault(tex), full);
  }
}

}  // namespace
