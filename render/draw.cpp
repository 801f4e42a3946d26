/*
 * Turns a laid-out formula into a picture by painting it on a Cairo surface whose output goes
 * through a stdio stream. Both entry points check the picture's size first and then share one
 * drawing path, which makes the surface for the format, paints the background, rule lines and
 * glyphs in that order, and finishes the surface. Cairo's status carries failures back to the
 * entry points, which turn them into an Error. The picture's size and the shift of the formula
 * both come from its bounds and the margin, so they must change together.
 */
#include "render/draw.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "render/owned.h"

namespace render {

namespace {

using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;
using Context = Owned<cairo_t, cairo_destroy>;

// Gives -1 for a character that is no hex digit. The cast is needed because tolower is undefined
// for a negative char.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

void SetSource(cairo_t* cr, const Color& color) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// Glyphs are placed where HarfBuzz put them, unhinted, so that what is drawn
// is what was measured.
void SetUnhinted(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  // Cairo copied the options into the context, so this copy is ours to release.
  cairo_font_options_destroy(options);
}

// One label's glyphs, in runs of one font each.
void DrawLabel(cairo_t* cr, const PlacedLabel& label) {
  const std::vector<Glyph>& glyphs = label.shaped.glyphs;
  cairo_matrix_t scale;
  // The font matrix sizes the glyph shapes, while the positions are scaled by hand below with the
  // same factors: originX 10, x 0.5 and scaleX 12 put a glyph at 16.
  cairo_matrix_init_scale(&scale, label.scaleX, label.scaleY);
  for (size_t begin = 0; begin < glyphs.size();) {
    const Font* font = glyphs[begin].font;
    std::vector<cairo_glyph_t> run;
    size_t end = begin;
    // cairo_show_glyphs draws with one font face, so a change of font ends the run. The glyph at
    // begin matches its own font, so each run holds at least one glyph and the outer loop
    // advances.
    for (; end < glyphs.size() && glyphs[end].font == font; ++end) {
      run.push_back({glyphs[end].index, label.originX + glyphs[end].x * label.scaleX,
                     label.originY + glyphs[end].y * label.scaleY});
    }
    cairo_set_font_face(cr, font->drawer());
    cairo_set_font_matrix(cr, &scale);
    cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
    begin = end;
  }
}

void Paint(cairo_t* cr, const Formula& formula, const Style& style) {
  // Painted before the shift below, though cairo_paint covers the whole surface either way. With
  // alpha 0 the surface stays transparent, as it was made.
  if (style.background.alpha > 0) {
    SetSource(cr, style.background);
    cairo_paint(cr);
  }
  const Rect bounds = formula.Bounds();
  // Moves the top-left corner of the bounds to (margin, margin): with bounds.x -3 and margin 4 the
  // shift is 7, and the left edge lands at 4.
  cairo_translate(cr, style.margin - bounds.x, style.margin - bounds.y);
  SetSource(cr, style.foreground);
  SetUnhinted(cr);
  for (const RuleLine& rule : formula.rules) {
    // rule.y is the middle of the bar, so a thickness of 2 at y 10 covers 9 to 11.
    cairo_rectangle(cr, rule.x, rule.y - formula.ruleThickness / 2, rule.length,
                    formula.ruleThickness);
  }
  // The rectangles were gathered into one path; filling draws them together and clears the path.
  cairo_fill(cr);
  for (const PlacedLabel& label : formula.labels) DrawLabel(cr, label);
}

// A short write becomes a Cairo error, which stays in the surface's status until DrawInto reads
// it.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

// Draws onto the surface of the format, written through file.
cairo_status_t DrawInto(std::FILE* file, Format format, const Formula& formula,
                        const Style& style) {
  const double width = PictureWidth(formula, style);
  const double height = PictureHeight(formula, style);
  Surface surface;
  switch (format) {
    case Format::kSvg:
      surface.reset(cairo_svg_surface_create_for_stream(WriteToFile, file, width, height));
      break;
    case Format::kPdf:
      surface.reset(cairo_pdf_surface_create_for_stream(WriteToFile, file, width, height));
      break;
    case Format::kPng:
      // An image has whole pixels, so a width of 100.2 is rounded up to 101 and no edge is cut
      // off; the SVG and PDF surfaces take the fraction as it is.
      surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                               static_cast<int>(std::ceil(width)),
                                               static_cast<int>(std::ceil(height))));
      break;
  }
  const Context cr(cairo_create(surface.get()));
  Paint(cr.get(), formula, style);
  // If the surface could not be made, cairo_create returns a context already in an error state, so
  // this one check covers that failure too.
  cairo_status_t status = cairo_status(cr.get());
  if (status == CAIRO_STATUS_SUCCESS && format == Format::kPng) {
    status = cairo_surface_write_to_png_stream(surface.get(), WriteToFile, file);
  }
  // Finishing writes out what an SVG or PDF surface still holds, so the surface's status is read
  // only afterwards, and the file must still be open here.
  cairo_surface_finish(surface.get());
  return status != CAIRO_STATUS_SUCCESS ? status : cairo_surface_status(surface.get());
}

void CheckPictureSize(const Formula& formula, const Style& style, Format format) {
  const double width = PictureWidth(formula, style);
  const double height = PictureHeight(formula, style);
  const std::string size = std::to_string(std::lround(width)) + " x " +
                           std::to_string(std::lround(height)) + " points";
  if (!(width <= kMaxPictureSize && height <= kMaxPictureSize)) {
    throw Error("the picture would be " + size + ", more than the limit of " +
                std::to_string(static_cast<int>(kMaxPictureSize)) + " on a side");
  }
  // Counts the pixels as rounded up for the image: 8192 x 8192 is exactly the limit and passes,
  // while 10000 x 7000 is refused although each side is allowed.
  if (format == Format::kPng && std::ceil(width) * std::ceil(height) > kMaxPngPixels) {
    throw Error("the picture would be " + size + ", more than the limit of " +
                std::to_string(static_cast<int64_t>(kMaxPngPixels)) + " pixels for a PNG");
  }
}

}  // namespace

Color ParseColor(std::string_view text) {
  if (text == "transparent") return {0, 0, 0, 0};
  double parts[4] = {0, 0, 0, 1};
  // Lengths 7 and 9 leave whole pairs of digits after the #, so the loop never reads half a pair.
  const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
  for (size_t i = 0; shaped && 1 + 2 * i < text.size(); ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) break;
    parts[i] = (high * 16 + low) / 255.0;
    // Returns only after the last pair: #ff8000 gives 1, 128/255 and 0 with alpha still 1. A wrong
    // shape or digit leaves the loop early and ends in the Error.
    if (3 + 2 * i >= text.size()) return {parts[0], parts[1], parts[2], parts[3]};
  }
  throw Error("not a colour: " + std::string(text) + " (use #rrggbb, #rrggbbaa or transparent)");
}

Format FormatOf(std::string_view path) {
  // Only the last dot counts, so a.b.SVG is an SVG; a path without a dot has an empty extension
  // and is refused.
  const size_t dot = path.rfind('.');
  std::string extension(dot == std::string_view::npos ? "" : path.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "svg") return Format::kSvg;
  if (extension == "png") return Format::kPng;
  if (extension == "pdf") return Format::kPdf;
  throw Error("cannot tell the format of " + std::string(path) +
              " (the file name must end in .svg, .png or .pdf)");
}

// At least a point on each side, so that every surface can be made.
double PictureWidth(const Formula& formula, const Style& style) {
  return std::max(1.0, formula.Bounds().width + 2 * style.margin);
}

double PictureHeight(const Formula& formula, const Style& style) {
  return std::max(1.0, formula.Bounds().height + 2 * style.margin);
}

void DrawToFile(const Formula& formula, const Style& style, Format format, std::FILE* file) {
  CheckPictureSize(formula, style, format);
  const cairo_status_t status = DrawInto(file, format, formula, style);
  if (status != CAIRO_STATUS_SUCCESS) throw Error(cairo_status_to_string(status));
}

void Draw(const Formula& formula, const Style& style, const std::string& path) {
  // The format and size are checked before fopen, because "wb" empties an existing file; a refused
  // picture leaves the old file as it was.
  const Format format = FormatOf(path);
  CheckPictureSize(formula, style, format);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw Error("cannot write " + path + ": " + std::strerror(errno));
  const cairo_status_t status = DrawInto(file, format, formula, style);
  // fclose writes what stdio still buffers, so a full disk may show only here; its result counts
  // as much as Cairo's status.
  const bool closed = std::fclose(file) == 0;
  if (status != CAIRO_STATUS_SUCCESS || !closed) {
    std::remove(path.c_str());
    throw Error("cannot write " + path + ": " +
                (status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status)
                                                : "the file could not be completed"));
  }
}

}  // namespace render
