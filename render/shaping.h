// Shaping a label's characters into positioned glyphs with HarfBuzz. Each
// character goes to the font that has it (fonts.h), so a label may mix the
// math font and the fallback; binary operators and relations get TeX's
// medium and thick spaces around them. Everything is in ems, x to the right
// and y downward from the left end of the baseline.
#pragma once

#include <cstdint>
#include <vector>

#include "render/fonts.h"
#include "render/label_text.h"

namespace render {

struct Glyph {
  const Font* font = nullptr;
  uint32_t index = 0;  // glyph index in font
  double x = 0;        // origin
  double y = 0;
};

// The ink box of some glyphs; empty when nothing is drawn.
struct InkBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;
  void Add(double l, double t, double r, double b);
};

struct ShapedText {
  std::vector<Glyph> glyphs;
  double advance = 0;  // where the next text would start; covers all the ink
  InkBox ink;
};

// Spaces operators as TeX does at the base size when operatorSpacing is set;
// scripts are set without them.
ShapedText Shape(const FontSet& fonts, const DisplayText& text, bool operatorSpacing = true);

}  // namespace render
