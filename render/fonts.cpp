/*
 * Opens font files with FreeType and ties each face to a HarfBuzz font for shaping and a Cairo
 * face for drawing, keeping their reference counts in balance. FontSet starts the FreeType
 * library, loads the math font and then the fallback, and chooses between them for a given
 * character. HarfBuzz is set to work in font units, so dividing by unitsPerEm_ gives ems.
 */
#include "render/fonts.h"

#include <cairo-ft.h>
#include FT_MODULE_H
#include <hb-ft.h>
#include <hb-ot.h>

namespace render {

namespace {

// What Cairo releases when it drops its font face: the face's reference and
// the reference to the FreeType library it belongs to.
struct FaceRelease {
  FT_Face face;
  FT_Library library;
};

void ReleaseFace(void* data) {
  const auto* release = static_cast<FaceRelease*>(data);
  // The face goes first, because closing it still needs its library.
  FT_Done_Face(release->face);
  FT_Done_Library(release->library);
  delete release;
}

const cairo_user_data_key_t kFaceKey{};

// A Cairo font face over face that takes over one reference to it.
cairo_font_face_t* CairoFace(FT_Library library, FT_Face face) {
  cairo_font_face_t* drawer = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
  auto* release = new FaceRelease{face, library};
  FT_Reference_Library(library);
  // Until this succeeds Cairo has no release to run, so the failure path drops the library
  // reference by hand. The face reference stays with the caller, whose catch block drops it.
  if (cairo_font_face_set_user_data(drawer, &kFaceKey, release, ReleaseFace) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(drawer);
    FT_Done_Library(library);
    delete release;
    throw Error("Cairo could not use a font");
  }
  return drawer;
}

}  // namespace

Font::Font(FT_Library library, const std::string& path) : path_(path) {
  const FT_Error error = FT_New_Face(library, path.c_str(), 0, &face_);
  if (error == FT_Err_Cannot_Open_Resource) throw Error("cannot open font file " + path);
  if (error != 0) throw Error("not a font file FreeType can read: " + path);
  // FreeType gives 0 for a face that is not scalable; 1000 keeps the later divisions defined.
  unitsPerEm_ = face_->units_per_EM > 0 ? face_->units_per_EM : 1000;
  font_ = hb_ft_font_create_referenced(face_);
  try {
    drawer_ = CairoFace(library, face_);
  } catch (...) {
    hb_font_destroy(font_);
    FT_Done_Face(face_);
    throw;
  }
  // Metrics from the font's own tables, in font units, whatever FreeType's size.
  hb_ot_font_set_funcs(font_);
  // With 1000 units per em, an advance of 500 comes back from HarfBuzz as 500 and is read as 0.5
  // em.
  const int scale = static_cast<int>(unitsPerEm_);
  hb_font_set_scale(font_, scale, scale);
}

Font::~Font() {
  // There is no FT_Done_Face here: the reference from FT_New_Face was handed to Cairo, and
  // HarfBuzz drops its own.
  hb_font_destroy(font_);
  cairo_font_face_destroy(drawer_);
}

bool Font::HasGlyph(char32_t c) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is .notdef, so a character mapped to it counts as missing.
  return hb_font_get_nominal_glyph(font_, c, &glyph) != 0 && glyph != 0;
}

double Font::MathConstant(hb_ot_math_constant_t constant, double fallback) const {
  if (hb_ot_math_has_data(hb_font_get_face(font_)) == 0) return fallback;
  return hb_ot_math_get_constant(font_, constant) / unitsPerEm_;
}

FontSet::FontSet(const std::string& mathPath, const std::string& fallbackPath) {
  if (FT_Init_FreeType(&library_) != 0) throw Error("FreeType could not start");
  // The destructor does not run when a constructor throws, so a failed load is undone here, fonts
  // before library.
  try {
    math_ = std::make_unique<Font>(library_, mathPath);
    fallback_ = std::make_unique<Font>(library_, fallbackPath);
  } catch (...) {
    math_.reset();
    fallback_.reset();
    FT_Done_FreeType(library_);
    throw;
  }
  axisHeight_ = math_->MathConstant(HB_OT_MATH_CONSTANT_AXIS_HEIGHT, 0.25);
  ruleThickness_ = math_->MathConstant(HB_OT_MATH_CONSTANT_FRACTION_RULE_THICKNESS, 0.04);
}

FontSet::~FontSet() {
  math_.reset();
  fallback_.reset();
  FT_Done_FreeType(library_);
}

const Font& FontSet::For(char32_t c) const {
  return math_->HasGlyph(c) ? *math_ : *fallback_;
}

}  // namespace render
