#include "render/shaping.h"

#include <algorithm>

namespace render {

namespace {

constexpr double kMediumSpace = 4.0 / 18;  // around a binary operator
constexpr double kThickSpace = 5.0 / 18;   // around a relation

// Whether c ends an operand, so that an operator after it is binary: not an
// operator itself and not an opening bracket (-x and (-x are unary minus).
bool EndsOperand(char32_t c) {
  return SpacingOf(c) == Spacing::kNone && c != U'(' && c != U'[' && c != U'{';
}

// The space on each side of text[i]: relations always; binary operators
// between operands, or standing alone as a whole label (a + b typed apart).
double SpaceAround(const std::u32string& text, size_t i) {
  switch (SpacingOf(text[i])) {
    case Spacing::kRelation:
      return kThickSpace;
    case Spacing::kBinary:
      if (text.size() == 1 || (i > 0 && EndsOperand(text[i - 1]))) return kMediumSpace;
      return 0;
    default:
      return 0;
  }
}

// Shapes text[begin, end) in one font from pen x, appending to out.
void ShapePiece(const Font& font, const std::u32string& text, size_t begin, size_t end,
                ShapedText& out) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()),
                      static_cast<int>(text.size()), static_cast<unsigned>(begin),
                      static_cast<int>(end - begin));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font.shaper(), buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  const double em = font.unitsPerEm();
  for (unsigned g = 0; g < count; ++g) {
    Glyph glyph{&font, info[g].codepoint, out.advance + pos[g].x_offset / em,
                -pos[g].y_offset / em};
    hb_glyph_extents_t extents{};
    if (hb_font_get_glyph_extents(font.shaper(), glyph.index, &extents) != 0 &&
        extents.width != 0 && extents.height != 0) {
      const double left = glyph.x + extents.x_bearing / em;
      const double top = glyph.y - extents.y_bearing / em;
      out.ink.Add(left, top, left + extents.width / em, top - extents.height / em);
    }
    out.glyphs.push_back(glyph);
    out.advance += pos[g].x_advance / em;
  }
  hb_buffer_destroy(buffer);
}

// Moves glyphs that reach left of the origin (an italic j) right, and widens
// the advance over ink that reaches past it, so that the text's box from the
// origin to its advance holds all its ink.
void FitInk(ShapedText& text) {
  if (text.ink.empty) return;
  const double shift = std::max(0.0, -text.ink.left);
  for (Glyph& glyph : text.glyphs) glyph.x += shift;
  text.ink.left += shift;
  text.ink.right += shift;
  text.advance = std::max(text.advance + shift, text.ink.right);
}

}  // namespace

void InkBox::Add(double l, double t, double r, double b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (empty) {
    *this = {l, t, r, b, false};
    return;
  }
  left = std::min(left, l);
  top = std::min(top, t);
  right = std::max(right, r);
  bottom = std::max(bottom, b);
}

// Cuts the text into pieces of one font each, with every spaced operator a
// piece of its own so that its spaces go between the pieces.
ShapedText Shape(const FontSet& fonts, const DisplayText& text, bool operatorSpacing) {
  ShapedText out;
  const std::u32string& s = text.text;
  size_t begin = 0;
  while (begin < s.size()) {
    const Font& font = fonts.For(s[begin]);
    const double space = operatorSpacing ? SpaceAround(s, begin) : 0;
    size_t end = begin + 1;
    if (space == 0) {
      while (end < s.size() && (!operatorSpacing || SpaceAround(s, end) == 0) &&
             &fonts.For(s[end]) == &font) {
        ++end;
      }
    }
    out.advance += space;
    ShapePiece(font, s, begin, end, out);
    out.advance += space;
    begin = end;
  }
  out.advance += text.spaceAfter;
  FitInk(out);
  return out;
}

}  // namespace render
