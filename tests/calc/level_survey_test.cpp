// The level survey lets the evaluator pass over a pass only when that pass
// would leave the level as it is: on random lines rich in every kind of code,
// from the line's start and inside every group, each pass the survey says
// nothing about must leave the same codes with the same values.
#include "calc/level_survey.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "calc/command_pass.h"
#include "calc/line_builder.h"
#include "calc/passes.h"
#include "calc/random_lines.h"
#include "calc/scan.h"

namespace calc {
namespace {

using Pass = bool (*)(CTString&, uint32_t, FoundEnd);
using Says = bool (LevelSurvey::*)() const;

struct Row {
  const char* name;
  Pass pass;
  Says may;
};

constexpr std::array<Row, 8> kRows = {{
    {"command", CommandPass, &LevelSurvey::MayHaveCommands},
    {"power", PostfixPowerPass, &LevelSurvey::MayHavePowers},
    {"monomial", MonomialPass, &LevelSurvey::MayHaveMonomials},
    {"sign", SignPass, &LevelSurvey::MayHaveSigns},
    {"juxtaposition", JuxtapositionPass, &LevelSurvey::MayHaveJuxtaposition},
    {"product", ProductPass, &LevelSurvey::MayHaveProducts},
    {"additive", AdditivePass, &LevelSurvey::MayHaveSums},
    {"equation", EquationPass, &LevelSurvey::MayHaveEquations},
}};

TEST(LevelSurvey, PassesItRulesOutLeaveTheLevelOnRandomLines) {
  test::RandomLines lines(20261224);
  auto context = std::make_unique<CalcContext>();
  auto copyContext = std::make_unique<CalcContext>();
  int ruledOut = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::u32string text = lines.Text(round % 4 == 0 ? 80 : 24);
    for (uint32_t start = 0; start <= text.size(); ++start) {
      if (start > 0 && text[start - 1] != U'{' && text[start - 1] != U'(') continue;
      context->Reset();
      const CTString line = test::RandomLines::Build(context, text);
      const LevelSurvey survey(line, start, ExpressionEnd(line, start));
      for (const Row& row : kRows) {
        if ((survey.*row.may)()) continue;
        ++ruledOut;
        copyContext->Reset();
        CTString copy = test::RandomLines::Build(copyContext, text);
        row.pass(copy, start, FindLevelEnd(copy, start));
        ASSERT_EQ(copy.Codes(), line.Codes()) << row.name << ": " << test::Utf8(text) << " from " << start;
        ASSERT_EQ(test::Show(copy), test::Show(line)) << row.name << ": " << test::Utf8(text);
      }
    }
  }
  EXPECT_GT(ruledOut, 1000);  // the survey does rule passes out
}

// A long sum needs the additive pass alone; a product of symbols the product
// pass, not the sign or equation passes; a product of a group the product
// pass alone, whatever signs the group holds.
TEST(LevelSurvey, RulesOutWhatASumAndAProductDoNotHold) {
  auto context = std::make_unique<CalcContext>();
  const std::u32string sum = test::RandomLines::Build(context, U"#+#+#-#").Codes();
  CTString line(&context, sum);
  const LevelSurvey s(line, 0, line.Length());
  EXPECT_FALSE(s.MayHaveCommands() || s.MayHavePowers() || s.MayHaveMonomials() ||
               s.MayHaveSigns() || s.MayHaveJuxtaposition() || s.MayHaveProducts() ||
               s.MayHaveEquations());
  EXPECT_TRUE(s.MayHaveSums());
  CTString product(&context, U"-x\u00D7y \u00D7 #");
  const LevelSurvey p(product, 0, product.Length());
  EXPECT_TRUE(p.MayHaveProducts());
  EXPECT_TRUE(p.MayHaveSigns());  // the sign at the start
  EXPECT_FALSE(p.MayHaveMonomials() || p.MayHaveJuxtaposition() || p.MayHaveEquations());
  CTString group(&context, U"{-x+y}\u00D7y");
  const LevelSurvey g(group, 0, group.Length());
  EXPECT_TRUE(g.MayHaveProducts());
  EXPECT_FALSE(g.MayHaveSums() || g.MayHaveSigns() || g.MayHaveJuxtaposition());
}

// The codes inside a group are no operators of the level: the group is one
// operand there. A sign after a group is binary, unless a result mark inside
// the group makes it classify as an operator; the sign pass then signs what
// follows, as it does here.
TEST(LevelSurvey, LooksAtAGroupOnlyWhereItMeetsTheLevel) {
  auto context = std::make_unique<CalcContext>();
  const std::u32string groups =
      test::RandomLines::Build(context, U"{x\u00D7y}+(#^2!)-{-x=y}").Codes();
  CTString line(&context, groups);
  const LevelSurvey s(line, 0, line.Length());
  EXPECT_FALSE(s.MayHaveCommands() || s.MayHavePowers() || s.MayHaveMonomials() ||
               s.MayHaveSigns() || s.MayHaveJuxtaposition() || s.MayHaveProducts() ||
               s.MayHaveEquations());

  const std::u32string marked =
      test::RandomLines::Build(context, std::u32string(U"{x") + kResultMark + U"}-#").Codes();
  CTString markedLine(&context, marked);
  EXPECT_TRUE(LevelSurvey(markedLine, 0, markedLine.Length()).MayHaveSigns());
  CTString signed_ = markedLine;
  SignPass(signed_, 0, FindLevelEnd(signed_, 0));
  EXPECT_NE(signed_.Codes(), markedLine.Codes());
}

}  // namespace
}  // namespace calc
