// The fonts a picture is measured and drawn with: a math font and a fallback
// for the characters it lacks, each loaded once with FreeType and shaped with
// HarfBuzz. Metrics are read in font units and scaled by the caller's size.
#pragma once

#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo.h>
#include <hb.h>
#include <hb-ot.h>

#include "render/error.h"

namespace render {

// One font file: its FreeType face, a Cairo font face that draws it and a
// HarfBuzz font that shapes it, scaled to the font's units per em. Both hold
// the FreeType face by reference, so it lives until the last of them lets go
// (Cairo may keep faces in its caches after the Font is gone).
class Font {
 public:
  // Loads the file; Error naming it when it is missing or not a font.
  Font(FT_Library library, const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  FT_Face face() const { return face_; }
  cairo_font_face_t* drawer() const { return drawer_; }
  hb_font_t* shaper() const { return font_; }
  const std::string& path() const { return path_; }
  double unitsPerEm() const { return unitsPerEm_; }
  bool HasGlyph(char32_t c) const;
  // A constant of the font's MATH table in ems, or fallback when it has none.
  double MathConstant(hb_ot_math_constant_t constant, double fallback) const;

 private:
  std::string path_;
  FT_Face face_ = nullptr;
  cairo_font_face_t* drawer_ = nullptr;
  hb_font_t* font_ = nullptr;
  double unitsPerEm_ = 1000;
};

// The math font and its fallback, with the FreeType library that owns them.
class FontSet {
 public:
  FontSet(const std::string& mathPath, const std::string& fallbackPath);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  const Font& math() const { return *math_; }
  const Font& fallback() const { return *fallback_; }
  // The font that draws c: the math font when it has the glyph, else the
  // fallback, which shows its .notdef box for a character neither has.
  const Font& For(char32_t c) const;

  // Heights in ems: the math axis above the baseline and the rule thickness.
  double axisHeight() const { return axisHeight_; }
  double ruleThickness() const { return ruleThickness_; }

 private:
  FT_Library library_ = nullptr;
  std::unique_ptr<Font> math_;
  std::unique_ptr<Font> fallback_;
  double axisHeight_ = 0.25;
  double ruleThickness_ = 0.04;
};

}  // namespace render
