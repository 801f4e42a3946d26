// Formulas measured with the real fonts: every label's glyphs lie within the
// box the layout gave it, scripts are set smaller, fraction bars span their
// wider part, a stretched root sign covers its radicand, and text that cannot
// be laid out is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/formula.h"
#include "render/shaping.h"
#include "fonts_fixture.h"

namespace {

using render::Formula;
using render::PlacedLabel;
using render::Rect;
using rendertest::Fonts;
using rendertest::kSize;
using rendertest::kUnit;

// Slack for rounding in floating-point sums, so that edges meant to coincide still compare as
// touching.
constexpr double kEpsilon = 1e-6;
const char* const kRootSign = "\xE2\x88\x9A";

Formula LayOut(const std::string& tex) { return render::LayOut(Fonts(), tex, kSize); }

// Edges that touch count as inside, and each of the four may overshoot by up to the slack. A
// rectangle of zero height is handled like the rest, which the check on rules relies on.
bool Inside(const Rect& inner, const Rect& outer, double slack = kEpsilon) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) +
         " x " + std::to_string(r.height);
}

// Returns the first label whose whole text matches, as a reference into the formula's own list, so
// the formula must be a named object that outlives the result. A missing label throws, which fails
// the test instead of dereferencing the end of the list.
const PlacedLabel& Find(const Formula& formula, const std::string& text) {
  const auto it = std::find_if(formula.labels.begin(), formula.labels.end(),
                               [&](const PlacedLabel& l) { return l.text == text; });
  if (it == formula.labels.end()) throw std::runtime_error("no label " + text);
  return *it;
}

class EveryLabel : public testing::TestWithParam<const char*> {};

// The root sign alone reaches up to its overline, 1 unit above its box.
TEST_P(EveryLabel, HasItsInkWithinItsBoxAndTheBoxWithinTheFormula) {
  const Formula formula = LayOut(GetParam());
  const Rect whole{0, 0, formula.width, formula.height};
  ASSERT_FALSE(formula.labels.empty());
  for (const PlacedLabel& label : formula.labels) {
    // Checked apart from the boxes, since a label without ink has nothing that could stick out of
    // its box.
    EXPECT_FALSE(label.shaped.ink.empty) << label.text << " draws nothing";
    Rect box = label.placed;
    if (label.text == kRootSign) {
      // Moving the top up and adding the same amount to the height leaves the bottom edge where it
      // was.
      box.y -= kUnit;
      box.height += kUnit;
    }
    EXPECT_TRUE(Inside(label.Ink(), box, 0.01))
        << label.text << ": ink " << Show(label.Ink()) << " box " << Show(box);
    EXPECT_TRUE(Inside(label.placed, whole)) << label.text << " " << Show(label.placed);
    // A label may be placed wider than its text measures, but never narrower.
    EXPECT_GE(label.placed.width, label.measured.width - kEpsilon) << label.text;
  }
  for (const render::RuleLine& rule : formula.rules) {
    // Only the rule's centre line is tested, as a rectangle of zero height; its thickness is not
    // counted.
    EXPECT_TRUE(Inside({rule.x, rule.y, rule.length, 0}, whole)) << rule.x << ", " << rule.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Formulas, EveryLabel,
                         testing::Values("x", "a+b=c", "x^{2}", "x_{i}^{2}", "e^{x^{2}}",
                                         "\\frac{1}{2}", "\\frac{a+b}{c-d}", "\\sqrt{x}",
                                         "\\sqrt{\\frac{1}{2}}", "\\sqrt{\\sqrt{\\sqrt{y}}}",
                                         "\\sum_{i=1}^{n}{i^2}", "\\int_{0}^{1}{x^2}{dx}",
                                         "\\alpha\\beta\\Gamma", "\\sin{x}+\\log{y}", "a\n\nb",
                                         "g_{j}y^{q}", "\xE2\x88\x9E\xE2\x89\xA0\xC3\xB7",
                                         "\xE4\xB8\x80"));

TEST(LabelSize, ComesFromTheShapedGlyphsAtTheScriptSize) {
  const Formula formula = LayOut("2^{2^{2}}");
  // The indexes below rely on this count and on the order: the base, its exponent, then the
  // exponent's exponent.
  ASSERT_EQ(formula.labels.size(), 3u);
  const double base = formula.labels[0].Ink().height;
  // Both ratios are taken against the base, not the level before. At 20 points the exponents are
  // thus set at about 14 and 10 points. Ink heights can stand in for font sizes because all three
  // labels are the same digit.
  EXPECT_NEAR(formula.labels[1].Ink().height / base, 0.7, 0.01);
  EXPECT_NEAR(formula.labels[2].Ink().height / base, 0.5, 0.01);
  // The advance of "2" in Latin Modern Math is half an em: 10 points wide,
  // exactly 10 units.
  EXPECT_DOUBLE_EQ(formula.labels[0].placed.width, 10);
  // Each label is as wide as the advance, rounded up to whole units.
  for (const PlacedLabel& label : formula.labels) {
    // The shaped advance is for a font size of 1, so it is multiplied by the label's own size,
    // which differs between scripts.
    const double advance = label.shaped.advance * label.fontSize;
    EXPECT_GE(label.placed.width, advance - kEpsilon);
    EXPECT_LT(label.placed.width, advance + kUnit);
  }
}

TEST(LabelSize, SharesOneBaselineAlongARow) {
  // Labels of different heights in one row: x, the Greek letter and g stand
  // on one baseline.
  const Formula formula = LayOut("x\\alpha{g}");
  ASSERT_EQ(formula.labels.size(), 3u);
  EXPECT_DOUBLE_EQ(formula.labels[0].originY, formula.labels[1].originY);
  EXPECT_DOUBLE_EQ(formula.labels[0].originY, formula.labels[2].originY);
}

TEST(FractionBar, SpansTheWiderPartAndLiesBetweenThem) {
  // The first fraction is wider above the bar and the second below it, so a bar sized from one
  // fixed part would fail one of them.
  for (const char* tex : {"\\frac{a+b+c}{d}", "\\frac{1}{x+y+z}"}) {
    const Formula formula = LayOut(tex);
    ASSERT_EQ(formula.rules.size(), 1u) << tex;
    const render::RuleLine& bar = formula.rules[0];
    // Each part is expected to be a single label, so the first label stands for the numerator and
    // the last for the denominator.
    Rect numerator = formula.labels.front().Ink();
    Rect denominator = formula.labels.back().Ink();
    const Rect& wider = numerator.width > denominator.width ? numerator : denominator;
    EXPECT_LE(bar.x, wider.x) << tex;
    EXPECT_GE(bar.x + bar.length, wider.right()) << tex;
    // The bar may exceed the wider ink by less than 2 * 20 / 10 = 4 points in total, both ends
    // together.
    EXPECT_LT(bar.length, wider.width + 2 * kSize / 10) << tex;
    // The bar's y is its centre line and y grows downwards, so half the thickness is taken off on
    // each side before comparing.
    EXPECT_LT(numerator.bottom(), bar.y - formula.ruleThickness / 2) << tex;
    EXPECT_GT(denominator.y, bar.y + formula.ruleThickness / 2) << tex;
  }
}

TEST(RootSign, IsStretchedToCoverItsRadicand) {
  const Formula formula = LayOut("\\sqrt{\\frac{\\sum_{k}{k}}{2}}");
  const Rect sign = Find(formula, kRootSign).Ink();
  const Rect two = Find(formula, "2").Ink();
  // Labels are matched on their whole text, so these must be the exact bytes the layout stores for
  // the sum.
  const Rect sum = Find(formula, "\xCE\xA3").Ink();
  EXPECT_GT(sign.height, 2.5 * kSize) << Show(sign);
  EXPECT_LE(sign.y, sum.y);
  EXPECT_GE(sign.bottom(), two.bottom() - kUnit);
  // The overline starts inside the sign and runs past the radicand.
  const render::RuleLine& overline = formula.rules.back();
  EXPECT_GT(overline.x, sign.x);
  EXPECT_LT(overline.x, sign.right());
  EXPECT_GE(overline.x + overline.length, two.right());
  EXPECT_NEAR(overline.y, sign.y, kEpsilon);
}

TEST(LargeOperators, AreDrawnAtTheSizeTheLayoutGivesThem) {
  const Formula formula = LayOut("\\sum x\\int y");
  const PlacedLabel& sum = formula.labels[0];
  const PlacedLabel& integral = formula.labels[2];
  // The ratio is the vertical stretch: at a font size of 20, a scaleY of 30 gives 1.5. The x
  // between the operators is label 1, hence the index 2 above.
  EXPECT_NEAR(sum.scaleY / sum.fontSize, 1.5, 0.1);
  EXPECT_NEAR(integral.scaleY / integral.fontSize, 2, 0.1);
}

TEST(LayOut, RefusesTextWithNothingToDraw) {
  // Braces and script marks alone produce no label, so they are refused just as blank text is.
  for (const char* tex : {"", " ", "\n\n", "{}", "^_"}) {
    EXPECT_THROW(LayOut(tex), render::Error) << tex;
  }
  try {
    LayOut(" ");
    FAIL();
  } catch (const render::Error& error) {
    EXPECT_STREQ(error.what(), "nothing to draw: the TeX text has no label");
  }
  // The text ends in the middle of a UTF-8 character.
  EXPECT_THROW(LayOut("x^{\xE2\x82"), render::Error);
  EXPECT_THROW(render::LayOut(Fonts(), "x", 0), render::Error);
  // The limit itself is allowed, as the last check shows, while twice the limit is refused.
  EXPECT_THROW(render::LayOut(Fonts(), "x", render::kMaxFontSize * 2), render::Error);
  EXPECT_NO_THROW(render::LayOut(Fonts(), "\\frac{x}{y}", render::kMaxFontSize));
}

TEST(FontSet, NamesAFontFileItCannotRead) {
  try {
    render::FontSet fonts("/nonexistent/math.otf", render::FindFontFile(render::kFallbackFont));
    FAIL();
  } catch (const render::Error& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/math.otf"), std::string::npos);
  }
  // A file that is not a font.
  EXPECT_THROW(render::FontSet(TEXCALC_SOURCE_FILE, render::FindFontFile(render::kFallbackFont)),
               render::Error);
}

TEST(FontSet, DrawsWhatTheMathFontLacksWithTheFallback) {
  const render::FontSet& fonts = Fonts();
  // Addresses are compared because For must return one of the set's own two fonts, not an equal
  // copy.
  EXPECT_EQ(&fonts.For(U'\U0001D465'), &fonts.math());  // math italic x
  EXPECT_EQ(&fonts.For(U'\u2603'), &fonts.fallback());  // snowman
  EXPECT_GT(fonts.axisHeight(), 0.2);
  EXPECT_LT(fonts.axisHeight(), 0.3);
}

}  // namespace
