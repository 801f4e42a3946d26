// Drawing a laid-out formula with Cairo into an SVG, PNG or PDF file: every
// label's glyphs, every fraction bar and root overline, on a background, with
// a margin around the formula. One point of the formula is one pixel of a PNG.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "render/fonts.h"
#include "render/formula.h"

namespace render {

struct Color {
  double red = 0, green = 0, blue = 0, alpha = 1;
};

// "#rrggbb", "#rrggbbaa" or "transparent"; Error otherwise.
Color ParseColor(std::string_view text);

enum class Format { kSvg, kPng, kPdf };

// The format named by the file's extension (.svg, .png, .pdf, any case);
// Error for any other.
Format FormatOf(std::string_view path);

struct Style {
  Color foreground{0, 0, 0, 1};
  Color background{1, 1, 1, 0};  // transparent
  double margin = 4;             // points on every side
};

// Pictures are refused beyond this many points on either side (Cairo's own
// limit for an image), and PNGs beyond this many pixels (the image is held in
// memory, 4 bytes a pixel: 256 MiB).
inline constexpr double kMaxPictureSize = 32000;
inline constexpr double kMaxPngPixels = 1 << 26;

// The picture's size in points: the formula's bounds and the margins.
double PictureWidth(const Formula& formula, const Style& style);
double PictureHeight(const Formula& formula, const Style& style);

// Draws the formula into path in its format. Error naming the path when it
// cannot be written (nothing is left behind then), or when the picture would
// be larger than the limits above.
void Draw(const Formula& formula, const Style& style, const std::string& path);

// Draws the formula in the format into an open file (the caller's to close).
// Error when the picture is too large or the writing fails.
void DrawToFile(const Formula& formula, const Style& style, Format format, std::FILE* file);

}  // namespace render
