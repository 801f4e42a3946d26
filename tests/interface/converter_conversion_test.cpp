// Plain text to TeX through the exported functions: the forms the converter
// writes, the units it passes through, and input that once could not end.
#include <gtest/gtest.h>

#include <string>

#include "support/converter_client.h"
#include "support/utf.h"

namespace {

using testsupport::ConvertText;
using testsupport::ConvertUnits;

struct Conversion {
  const char* text;
  const char* tex;
};

// The quotes make trailing blanks visible, which matter in inputs such as "sin   " and "x^ ".
void PrintTo(const Conversion& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Converts : public testing::TestWithParam<Conversion> {};

TEST_P(Converts, ToTex) { EXPECT_EQ(ConvertText(GetParam().text), GetParam().tex); }

// A numerator reaches back to a blank or an open bracket: 1+2/3 takes 1+2, while 1 + 2/3 takes
// just the 2 and loses the blank before it. Blanks next to the slash are dropped, and a chain
// nests to the right, so a/b/c puts b/c in the denominator.
INSTANTIATE_TEST_SUITE_P(
    Fractions, Converts,
    testing::Values(Conversion{"a/b", "\\frac{a}{b}"}, Conversion{"1+2/3", "\\frac{1+2}{3}"},
                    Conversion{"1 + 2/3", "1 +\\frac{2}{3}"},
                    Conversion{"a/b/c", "\\frac{a}{\\frac{b}{c}}"},
                    Conversion{"a / b", "\\frac{a}{b}"},
                    Conversion{"(a+b)/(c+d)", "\\frac{(a+b)}{(c+d)}"},
                    Conversion{"a/b +1", "\\frac{a}{b}+1"}, Conversion{"/2", "\\frac{}{2}"},
                    Conversion{"a(b/c", "a(\\frac{b}{c}"}, Conversion{"a/  b", "\\frac{a}{b}"}));

// A script runs on to a blank, which it uses up: x^2 +1 raises to 2, but x^2+1 raises to 2+1.
// Braces already typed are not doubled, while round brackets stay inside the new group.
INSTANTIATE_TEST_SUITE_P(
    ScriptsAndRoots, Converts,
    testing::Values(Conversion{"x^2 +1", "x^{2}+1"}, Conversion{"x^2+1", "x^{2+1}"},
                    Conversion{"x^{2}", "x^{2}"}, Conversion{"x ^ 2", "x ^{2}"},
                    Conversion{"x^   2", "x^{2}"}, Conversion{"a_i b", "a_{i}b"},
                    Conversion{"√2", "\\sqrt{2}"}, Conversion{"√(x+1)", "\\sqrt{(x+1)}"},
                    Conversion{"√ 2", "\\sqrt{2}"}, Conversion{"2*3", "2×3"},
                    Conversion{"2 * 3", "2 × 3"}));

// A name counts at the start of a word or after a digit, so cosine becomes \cos{ine} while basin
// is left alone. Unlike a script, an argument ends at a plus sign. A bare sin at the end gets no
// group, but with blanks after it gets an empty one.
INSTANTIATE_TEST_SUITE_P(
    Functions, Converts,
    testing::Values(Conversion{"sin x", "\\sin{x}"}, Conversion{"asin x", "\\arcsin{x}"},
                    Conversion{"arcsin x", "\\arcsin{x}"}, Conversion{"sin x+1", "\\sin{x}+1"},
                    Conversion{"2sin x", "2\\sin{x}"}, Conversion{"cosine", "\\cos{ine}"},
                    Conversion{"basin", "basin"}, Conversion{"sinhln x", "\\sinh{\\ln{x}}"},
                    Conversion{"sin cos x", "\\sin{\\cos{x}}"}, Conversion{"sin", "\\sin"},
                    Conversion{"sin   ", "\\sin{}"}, Conversion{"log x [note]", "\\log{x} [note]"},
                    Conversion{"sqrt pi exp", "sqrt pi exp"}));

// Blanks separate the limits, the body and, for an integral, a fourth part that need not be a dx.
// A complete form is wrapped in outer braces; one that breaks off keeps the groups it has without
// them, as in ∫ 0 1 x.
INSTANTIATE_TEST_SUITE_P(SumsAndIntegrals, Converts,
                         testing::Values(Conversion{"Σ i=1 n i^2", "{\\sum_{i=1}^{n}{i^{2}}}"},
                                         Conversion{"∫ 0 1 x^2 dx", "{\\int_{0}^{1}{x^{2}}{dx}}"},
                                         Conversion{"∫ 0 1 x", "\\int_{0} ^{1} {x}"},
                                         Conversion{"∫ 0 1 x y", "{\\int_{0}^{1}{x}{y}}"},
                                         Conversion{"Σ i=1 n i+1", "{\\sum_{i=1}^{n}{i}}+1"},
                                         Conversion{"Σ", "Σ"}, Conversion{"Σ i=1", "\\sum_{i=1}"},
                                         Conversion{"∫ 0", "\\int_{0}"}));

// A sign in the last unit, or a line of one unit, is left as it is.
INSTANTIATE_TEST_SUITE_P(LastUnit, Converts,
                         testing::Values(Conversion{"a/", "a/"}, Conversion{"x^", "x^"},
                                         Conversion{"x_", "x_"}, Conversion{"2√", "2√"},
                                         Conversion{"2*", "2*"}, Conversion{"a Σ", "a Σ"},
                                         Conversion{"a ∫", "a ∫"}, Conversion{"/", "/"},
                                         Conversion{"x", "x"}, Conversion{"a /", "a /"},
                                         Conversion{"x^ ", "x^"}));

// Full-width letters and signs are not folded to ASCII, and ÷ stays although * becomes ×.
INSTANTIATE_TEST_SUITE_P(PassedThrough, Converts,
                         testing::Values(Conversion{"a÷b", "a÷b"}, Conversion{"x = 1", "x = 1"},
                                         Conversion{"a<b>c", "a<b>c"}, Conversion{"x≒1", "x≒1"},
                                         Conversion{"ＡＢ＝１", "ＡＢ＝１"},
                                         Conversion{"αβγ", "αβγ"},
                                         Conversion{"[a] (b) {c}", "[a] (b) {c}"},
                                         Conversion{"a\tb", "a\tb"}, Conversion{"x+y-z", "x+y-z"}));

// Unbalanced brackets end every scan and leave the other text in place.
INSTANTIATE_TEST_SUITE_P(UnbalancedBrackets, Converts,
                         testing::Values(Conversion{"(a/b", "(\\frac{a}{b}"},
                                         Conversion{"a)/b", "a)\\frac{}{b}"},
                                         Conversion{"a/(b", "\\frac{a}{(b}"},
                                         Conversion{"x^(2", "x^{(2}"}, Conversion{"x^2)", "x^{2})"},
                                         Conversion{"sin(x", "\\sin{(x}"},
                                         Conversion{"}}a/b{{", "}}\\frac{a}{b{{}"},
                                         Conversion{"∫ (0 1 x dx", "\\int_{(0 1 x dx}"},
                                         Conversion{"Σ (i n x", "\\sum_{(i n x}"}));

// Units are given directly because UTF-8 cannot hold half a surrogate pair. The converter works
// unit by unit, so a lone half can serve as a base, an exponent or an argument.
TEST(ConverterUnits, SurrogatePairsAndHalvesPassThrough) {
  const std::u16string pair = u"a/\xD835\xDC65";
  EXPECT_EQ(ConvertUnits(pair), u"\\frac{a}{\xD835\xDC65}");
  EXPECT_EQ(ConvertUnits(u"\xD800^\xDC00 x"), u"\xD800^{\xDC00}x");
  EXPECT_EQ(ConvertUnits(u"sin\xDBFF"), u"\\sin{\xDBFF}");
}

// Typed private-use units are text: even the units the converter uses for its
// own function codes come out as typed, with no argument group and no name.
TEST(ConverterUnits, TypedPrivateUseUnitsComeOutAsTyped) {
  // A hex escape takes in every hex digit that follows, so the character after one in these
  // literals must not be 0 to 9 or a to f.
  EXPECT_EQ(ConvertUnits(u"\xE000 x"), u"\xE000 x");
  EXPECT_EQ(ConvertUnits(u"\xE00D x\xE00E y\xE061 z\xF8FF"), u"\xE00D x\xE00E y\xE061 z\xF8FF");
  // The name is still found right after a typed unit, unlike after the letters in basin.
  EXPECT_EQ(ConvertUnits(u"\xE003sin x"), u"\xE003\\sin{x}");
  EXPECT_EQ(ConvertUnits(u"sin x\xE000 y"), u"\\sin{x}\xE000 y");
  EXPECT_EQ(ConvertUnits(u"\xFFFF\xE000/2"), u"\\frac{\xFFFF\xE000}{2}");
}

// A typed unit acts as the single-unit operator sign the character table makes
// it: it ends a function argument as a function code would.
TEST(ConverterUnits, TypedPrivateUseUnitEndsAnArgument) {
  // With no blank after x, it is the typed unit that closes the group, so y stays outside.
  EXPECT_EQ(ConvertUnits(u"sin x\xE005y"), u"\\sin{x}\xE005y");
}

TEST(ConverterUnits, ZeroUnitsStayInTheLine) {
  // The length must be given, or the string would end at the zero unit. The expected text has 12
  // units, counting the zero as one.
  const std::u16string units(u"a\0/b", 4);
  EXPECT_EQ(ConvertUnits(units), std::u16string(u"\\frac{a\0}{b}", 12));
}

}  // namespace
