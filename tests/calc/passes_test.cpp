// Each pass of one expression level on its own: a line before the pass and
// the line after it, so that a fault shows in the pass that makes it rather
// than at the end of a whole evaluation. Lines are built without the reader
// (calc/line_builder.h) and shown with every number as '#' and its value, so
// that a number the pass computed ("#-3") differs from a sign left before
// one ("-#3"); commands are shown by name and the result mark as "<=>".
// Each pass also tells whether it reshaped the brackets beyond what it
// rewrote, which only an operand left open at the level's end can make it do.
#include "calc/passes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "calc/command_pass.h"
#include "calc/line_builder.h"

namespace calc {
namespace {

std::u32string ShowCodes(const CTString& line) {
  std::u32string out;
  for (char32_t c : line) {
    if (const Decimal* v = line.Context().NumberSlot(c)) {
      out += U'#' + test::ValueText(*v);
    } else if (IsKnownCommand(c)) {
      out += U'\\';
      out += test::kCommandNames[c - kCommandBase];
    } else if (c == kResultMark) {
      out += U"<=>";
    } else {
      out += c;
    }
  }
  return out;
}

struct PassCase {
  std::u32string before;
  std::u32string after;
  uint32_t start = 0;  // where the level begins, in codes of the built line
  bool reshaped = false;
};

void PrintTo(const PassCase& c, std::ostream* os) {
  *os << test::Utf8(c.before) << " from " << c.start;
}

using Pass = bool (*)(CTString&, uint32_t, FoundEnd);

struct PassRow {
  Pass pass;
  PassCase row;
};

void PrintTo(const PassRow& r, std::ostream* os) { PrintTo(r.row, os); }

std::vector<PassRow> Rows(Pass pass, std::initializer_list<PassCase> rows) {
  std::vector<PassRow> out;
  for (const PassCase& row : rows) out.push_back({pass, row});
  return out;
}

class OnePass : public testing::TestWithParam<PassRow> {};

TEST_P(OnePass, RewritesItsLevel) {
  const PassCase& c = GetParam().row;
  test::BuiltLine b(c.before);
  EXPECT_EQ(GetParam().pass(b.line, c.start, FindLevelEnd(b.line, c.start)), c.reshaped);
  EXPECT_EQ(test::Utf8(ShowCodes(b.line)), test::Utf8(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    PostfixPower, OnePass,
    testing::ValuesIn(Rows(
        PostfixPowerPass,
        {PassCase{U"2^3", U"#8"}, PassCase{U"2 ^ {3}", U"#8"}, PassCase{U"(2)^2", U"#4"},
         PassCase{U"3!", U"#6"}, PassCase{U"3\uFF01", U"#6"}, PassCase{U"0!", U"#1"},
         PassCase{U"3!!", U"#720"},
         // Equal rank, from the left.
         PassCase{U"2^3!", U"#40320"}, PassCase{U"3!^2", U"#36"}, PassCase{U"2^3^2", U"#64"},
         // Only the operand before the ! goes: a blank between them stays.
         PassCase{U"2 !", U"#2 "},
         // Other operators are passed over, a sign included.
         PassCase{U"2×3^2", U"#2×#9"}, PassCase{U"-3^2", U"-#9"}, PassCase{U"2*3", U"#2*#3"},
         PassCase{U"2<3", U"#2<#3"},
         // Refusals are wrapped and the pass goes on after the group.
         PassCase{U"2.5!", U"{#2.5!}"}, PassCase{U"100001!", U"{#100001!}"},
         PassCase{U"x!", U"{x!}"}, PassCase{U"(-1)!", U"{(-#1)!}"}, PassCase{U"x^2", U"{x^#2}"},
         PassCase{U"2^x", U"{#2^x}"}, PassCase{U"0^{-1}", U"{#0^{-#1}}"},
         PassCase{U"2^^3", U"{#2^^}#3"}, PassCase{U"x! 2^2", U"{x!} #4"},
         // A compound operand takes its powers into one group after another.
         PassCase{U"{x+1}^2", U"{{x+#1}^#2}"}, PassCase{U"{x+1}^y^z", U"{{{x+#1}^y}^z}"},
         // Nothing after the operator: the pass ends.
         PassCase{U"2^", U"#2^"},
         // Groups are not entered; a level inside one ends at its bracket.
         PassCase{U"{2^3}", U"{#2^#3}"}, PassCase{U"{2^3}+2^2", U"{#8}+#2^#2", 1},
         // An operand open at the level's end loses its bracket.
         PassCase{U"2^{3)", U"#8)", 0, true}})));

INSTANTIATE_TEST_SUITE_P(
    Monomial, OnePass,
    testing::ValuesIn(Rows(MonomialPass,
                           {PassCase{U"x2y3", U"{#6xy}"}, PassCase{U"2x3", U"{#6x}"},
                            PassCase{U"x2", U"{#2x}"}, PassCase{U"xy", U"{xy}"},
                            PassCase{U"x", U"x"}, PassCase{U"2", U"#2"},
                            // Runs end at blanks, brackets and operators.
                            PassCase{U"2 x", U"#2 x"}, PassCase{U"x+y2", U"x+{#2y}"},
                            PassCase{U"2x(y)", U"{#2x}(y)"}, PassCase{U"{x2}y3", U"{x#2}{#3y}"},
                            // A command's argument is a run of its own.
                            PassCase{U"\\sin2x", U"\\sin{#2x}"}})));

INSTANTIATE_TEST_SUITE_P(
    Sign, OnePass,
    testing::ValuesIn(Rows(
        SignPass,
        {// Numbers take the sign into their value.
         PassCase{U"-3", U"#-3"}, PassCase{U"+3", U"#3"}, PassCase{U"\uFF0D3", U"#-3"},
         PassCase{U"\uFF0B3", U"#3"}, PassCase{U"- 3", U"#-3"}, PassCase{U"-(3)", U"#-3"},
         // Symbols and monomials carry it in their coefficient.
         PassCase{U"-x", U"#-1x"}, PassCase{U"+x", U"x"}, PassCase{U"-{x}", U"{#-1x}"},
         PassCase{U"-{2x}", U"{#-2x}"}, PassCase{U"+{2x}", U"{#2x}"},
         // Unary after an operator or the result mark, binary elsewhere.
         PassCase{U"2×-3", U"#2×#-3"}, PassCase{U"x=-x", U"x=#-1x"},
         PassCase{U"x" + test::kMark + U" -3", U"x<=> #-3"}, PassCase{U"2-3", U"#2-#3"},
         PassCase{U"x-3", U"x-#3"}, PassCase{U"x--3", U"x-#-3"}, PassCase{U"(2)-3", U"(#2)-#3"},
         // Not a sign of this pass.
         PassCase{U"\u00B13", U"\u00B1#3"}, PassCase{U"*3", U"*#3"},
         // What cannot be signed is wrapped with its sign.
         PassCase{U"-(x+1)", U"{-(x+#1)}"}, PassCase{U"-[m]", U"{-[m]}"},
         PassCase{U"--3", U"{--}#3"}, PassCase{U"-\\sin x", U"{-\\sin x}"},
         // Nothing to sign.
         PassCase{U"-", U"-"},
         // Groups are not entered.
         PassCase{U"(-3)", U"(-#3)"}, PassCase{U"(-3)", U"(#-3)", 1},
         // An operand open at the level's end loses its bracket; one that
         // keeps it is reported too, since only a rescan tells the two apart.
         PassCase{U"-{3)", U"#-3)", 0, true}, PassCase{U"-{x)", U"{#-1x)", 0, true}})));

INSTANTIATE_TEST_SUITE_P(
    Juxtaposition, OnePass,
    testing::ValuesIn(Rows(JuxtapositionPass,
                           {PassCase{U"(2)(3)", U"#6"}, PassCase{U"2 3", U"#6"},
                            PassCase{U"2 x", U"{#2x}"}, PassCase{U"x y", U"{xy}"},
                            PassCase{U"2 x 3", U"{#6x}"}, PassCase{U"2(x+1)", U"{#2(x+#1)}"},
                            PassCase{U"2+x", U"#2+x"}, PassCase{U"2 [m]", U"#2 [m]"},
                            PassCase{U"2 {3)", U"#6)", 0, true}})));

INSTANTIATE_TEST_SUITE_P(
    Product, OnePass,
    testing::ValuesIn(
        Rows(ProductPass,
             {PassCase{U"2×3", U"#6"}, PassCase{U"2*3", U"#6"}, PassCase{U"6÷3", U"#2"},
              PassCase{U"2 × 3", U"#6"}, PassCase{U"2×3÷4", U"#1.5"}, PassCase{U"0÷0", U"#nan"},
              PassCase{U"x×y×2", U"{#2xy}"}, PassCase{U"x÷2", U"{#0.5x}"},
              // Not signs of this pass.
              PassCase{U"6/3", U"#6/#3"}, PassCase{U"2+3", U"#2+#3"}, PassCase{U"2-3", U"#2-#3"},
              PassCase{U"2^3", U"#2^#3"}, PassCase{U"2=3", U"#2=#3"}, PassCase{U"2+3×4", U"#2+#12"},
              PassCase{U"2×3+4", U"#6+#4"},
              // Refusals and compound operands are wrapped, a chain from the left.
              PassCase{U"1÷0", U"{#1÷#0}"}, PassCase{U"2÷x", U"{#2÷x}"},
              PassCase{U"(x+1)×2", U"{(x+#1)×#2}"}, PassCase{U"(x+1)×2×3", U"{{(x+#1)×#2}×#3}"},
              PassCase{U"(x+1)×2+3×4", U"{(x+#1)×#2}+#12"}, PassCase{U"2×", U"#2×"},
              PassCase{U"(2×3)", U"(#2×#3)"}, PassCase{U"(2×3)", U"(#6)", 1},
              PassCase{U"2×{3)", U"#6)", 0, true}})));

// A difference far below the left operand is flushed to zero.
const std::u32string kTiny = U"0." + std::u32string(89, U'0') + U"1";

INSTANTIATE_TEST_SUITE_P(
    Additive, OnePass,
    testing::ValuesIn(Rows(AdditivePass,
                           {PassCase{U"1+2", U"#3"}, PassCase{U"5-7", U"#-2"},
                            PassCase{U"1\uFF0B2", U"#3"}, PassCase{U"5\uFF0D7", U"#-2"},
                            PassCase{U"10-10.5", U"#-0.5"}, PassCase{U"0.1+0.2-0.3", U"#0"},
                            PassCase{U"1+" + kTiny + U"-1", U"#0"}, PassCase{U"2+3=5", U"#5=#5"},
                            // Not signs of this pass.
                            PassCase{U"1+2×3", U"#3×#3"}, PassCase{U"2×3", U"#2×#3"},
                            PassCase{U"1\u00B12", U"#1\u00B1#2"}, PassCase{U"6/3", U"#6/#3"},
                            // Symbols never add: refused and wrapped, a chain from the left.
                            PassCase{U"2+x", U"{#2+x}"}, PassCase{U"x-y", U"{x-y}"},
                            PassCase{U"x+x+2", U"{{x+x}+#2}"}, PassCase{U"(x)+2", U"{(x)+#2}"},
                            PassCase{U"1+", U"#1+"}, PassCase{U"(1+2)", U"(#3)", 1},
                            PassCase{U"1+{2)", U"#3)", 0, true}})));

INSTANTIATE_TEST_SUITE_P(
    Equation, OnePass,
    testing::ValuesIn(Rows(
        EquationPass,
        {// The left side's coefficient divides the right side.
         PassCase{U"{2x} = 6", U"{x} = #3"}, PassCase{U"{2x}\uFF1D6", U"{x}\uFF1D#3"},
         PassCase{U"{2x} = (6)", U"{x} = (#3)"}, PassCase{U"{2x} = {4y}", U"{x} = {#2y}"},
         PassCase{U"{2x} = y", U"{x} = #0.5y"}, PassCase{U"{2xy} = 6", U"{xy} = #3"},
         // Without a coefficient the right side keeps its value.
         PassCase{U"{x} = 5", U"{x} = #5"}, PassCase{U"{x} = y", U"{x} = #1y"},
         // Left sides that are no monomial, right sides that are no number,
         // symbol or monomial, and a coefficient of zero are left alone.
         PassCase{U"x = 5", U"x = #5"}, PassCase{U"2 = 5", U"#2 = #5"},
         PassCase{U"{2x} = {x+1}", U"{#2x} = {x+#1}"}, PassCase{U"{0x} = 5", U"{#0x} = #5"},
         // Not an equals sign of this pass.
         PassCase{U"{2x} < 6", U"{#2x} < #6"}, PassCase{U"{2x} \u2252 6", U"{#2x} \u2252 #6"},
         PassCase{U"{2x} " + test::kMark + U" 6", U"{#2x} <=> #6"},
         // A right side of more than one operand is not divided: halving
         // its first operand would give x = 0.5 ± 2. Annotations after a
         // single operand are no part of its value.
         PassCase{U"{2x} = 1\u00B12", U"{#2x} = #1\u00B1#2"},
         PassCase{U"{2x} = 1 < 2", U"{#2x} = #1 < #2"}, PassCase{U"{2x} = 6/3", U"{#2x} = #6/#3"},
         PassCase{U"{2x} = y \u00B1 2", U"{#2x} = y \u00B1 #2"},
         PassCase{U"{2x} = 6 [m]", U"{x} = #3 [m]"},
         PassCase{U"{2x} = 6 [m] [s]", U"{x} = #3 [m] [s]"},
         PassCase{U"{2x} = 6 [m] + 1", U"{#2x} = #6 [m] + #1"},
         PassCase{U"({2x} = 1\u00B12)", U"({#2x} = #1\u00B1#2)", 1},
         // Each equals sign of a chain, from the left, whose right side is
         // one operand.
         PassCase{U"{2x} = 6 = {4y}", U"{#2x} = #6 = {#4y}"},
         PassCase{U"5 = {2x} = 6", U"#5 = {x} = #3"},
         // An annotation on the right ends the pass.
         PassCase{U"{2x} = [m]", U"{#2x} = [m]"},
         PassCase{U"{2x} = [m] {2y} = 4", U"{#2x} = [m] {#2y} = #4"},
         PassCase{U"{2x} =", U"{#2x} ="}, PassCase{U"({2x} = 6)", U"({x} = #3)", 1}})));

INSTANTIATE_TEST_SUITE_P(
    Commands, OnePass,
    testing::ValuesIn(Rows(
        CommandPass,
        {// Each command with its arguments becomes its value.
         PassCase{U"\\frac{1}{4}", U"#0.25"}, PassCase{U"\\frac 1 4", U"#0.25"},
         PassCase{U"\\sqrt{9}", U"#3"}, PassCase{U"\\sqrt 9", U"#3"}, PassCase{U"\\sin{0}", U"#0"},
         PassCase{U"\\cos{0}", U"#1"}, PassCase{U"\\tan{0}", U"#0"}, PassCase{U"\\asin{0}", U"#0"},
         PassCase{U"\\acos{1}", U"#0"}, PassCase{U"\\atan{0}", U"#0"},
         PassCase{U"\\cosh{0}", U"#1"}, PassCase{U"\\sinh{0}", U"#0"},
         PassCase{U"\\tanh{0}", U"#0"}, PassCase{U"\\log{1}", U"#0"}, PassCase{U"\\ln{1}", U"#0"},
         PassCase{U"\\sin 0", U"#0"}, PassCase{U"\\asin{2}", U"#nan"},
         PassCase{U"\\sum_{i=1}^{3}{i}", U"#6"},
         // Degrees inside the group of a sine, cosine or tangent.
         PassCase{U"\\sin{0°}", U"#0"}, PassCase{U"\\cos{0°}", U"#1"},
         PassCase{U"\\tan{0°}", U"#0"}, PassCase{U"\\cosh{0°}", U"{\\cosh{#0°}}"},
         PassCase{U"\\asin{0°}", U"{\\asin{#0°}}"},
         // One after another, and with other operands between them.
         PassCase{U"\\sqrt{4}\\sqrt{9}", U"#2#3"},
         PassCase{U"\\frac{1}{2}+\\frac{1}{4}", U"#0.5+#0.25"},
         PassCase{U"2×\\sqrt{4} x", U"#2×#2 x"},
         // Refusals wrap the command with its arguments.
         PassCase{U"\\frac{1}{0}", U"{\\frac{#1}{#0}}"},
         PassCase{U"\\frac{0}{0}", U"{\\frac{#0}{#0}}"}, PassCase{U"\\sqrt{x}", U"{\\sqrt{x}}"},
         PassCase{U"\\sin{x}+1", U"{\\sin{x}}+#1"}, PassCase{U"\\ln{0}", U"{\\ln{#0}}"},
         PassCase{U"\\log_{2}{8}", U"{\\log_}{#2}{#8}"},
         PassCase{U"\\frac{x}{2}\\sqrt{4}", U"{\\frac{x}{#2}}#2"},
         PassCase{U"\\frac{1}\\sqrt{4}", U"{\\frac{#1}\\sqrt{#4}}"},
         // A command whose last argument is past the level's end ends the pass.
         PassCase{U"\\frac{1}", U"\\frac{#1}"}, PassCase{U"\\sqrt", U"\\sqrt"},
         PassCase{U"\\sqrt{4}+\\frac{1}", U"#2+\\frac{#1}"},
         PassCase{U"\\sum_{i=1}^{3}", U"\\sum_{i=#1}^{#3}"},
         // Groups are not entered; a level inside one ends at its bracket.
         PassCase{U"{\\sqrt{4}}", U"{\\sqrt{#4}}"}, PassCase{U"{\\sqrt{4}}", U"{#2}", 1},
         PassCase{U"{\\sqrt}{4}", U"{\\sqrt}{#4}", 1},
         // An argument open at the level's end loses its bracket.
         PassCase{U"\\sqrt{4)", U"#2)", 0, true}})));

}  // namespace
}  // namespace calc
