// A formula laid out with real fonts: every label of the layout handle
// (texcalc2.h) shaped with HarfBuzz at the size for its script depth and
// measured from its glyphs, then placed by the library; the result in points,
// y downward from the top-left corner of the formula.
//
// The layout works in whole units. One unit is a twentieth of the base font
// size, the scale the layout's fixed gaps (fraction and line spacing, root
// overline) were made for. The layout puts a label's baseline at half its
// height; the renderer makes that line the math axis (where fraction bars and
// the middle of + and = lie), so a label reports its advance as its width and
// twice the larger reach of its ink above and below the axis as its height.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/fonts.h"
#include "render/shaping.h"

namespace render {

inline constexpr double kUnitsPerEm = 20;
// Font sizes are refused above this many points, so that no picture's
// coordinates leave the layout's range.
inline constexpr double kMaxFontSize = 2000;

// The size of a label's text relative to the base size at a script depth.
double ScriptScale(int32_t depth);

// A rectangle in points, top-left corner and size.
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
};

struct PlacedLabel {
  std::string text;     // the label's text as the layout gives it, UTF-8
  bool command = false;
  int32_t depth = 0;    // superscript and subscript levels
  ShapedText shaped;    // in ems of the label's font size
  double fontSize = 0;  // points
  double axis = 0;      // the math axis above the text's baseline, in ems
  Rect measured;        // the measured size, at the placed corner
  Rect placed;          // where the layout put it; larger for \sqrt, \sum, \int
  // How the glyphs are drawn: origin (x, baseline) and a scale of the ems on
  // each axis (the font size, times the layout's enlargement).
  double originX = 0, originY = 0, scaleX = 0, scaleY = 0;
  // The ink of the glyphs as drawn, in points.
  Rect Ink() const;
};

struct RuleLine {
  double x = 0, y = 0, length = 0;  // points; y is the rule's middle
};

struct Formula {
  double width = 0, height = 0;  // points
  double ruleThickness = 0;      // points
  std::vector<PlacedLabel> labels;
  std::vector<RuleLine> rules;
  // What is drawn: the formula's box, widened over any label, ink or rule
  // outside it (the layout leaves labels it never reaches, as in \frac{1}
  // without a denominator, above the top edge).
  Rect Bounds() const;
};

// Lays out tex (UTF-8) at fontSize points (above 0, at most kMaxFontSize).
// Error when the text is not valid UTF-8, has nothing to lay out, or the
// layout fails.
Formula LayOut(const FontSet& fonts, std::string_view tex, double fontSize);

}  // namespace render
