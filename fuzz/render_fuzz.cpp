// Fuzz target for the renderer: the TeX text runs up to the first zero byte;
// the bytes after it choose the font size (tiny to huge), the margin, the
// format and the colours. Text that does not lay out and pictures beyond the
// limits must be refused with render::Error; anything else must draw.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/entry_point.h"
#include "fuzz/fuzz_input.h"
#include "render/draw.h"
#include "render/font_files.h"
#include "render/formula.h"

namespace {

const render::FontSet& Fonts() {
  static const render::FontSet fonts(render::FindFontFile(render::kMathFont),
                                     render::FindFontFile(render::kFallbackFont));
  return fonts;
}

// Mostly small sizes, so that pictures stay cheap; now and then the extremes.
double FontSize(uint8_t byte) {
  switch (byte) {
    case 255: return render::kMaxFontSize;
    case 254: return render::kMaxFontSize * 2;  // refused
    case 253: return 0;                         // refused
    case 252: return 1e-3;
    default: return 1 + byte % 40;
  }
}

render::Format FormatOf(uint8_t byte) {
  switch (byte % 3) {
    case 0: return render::Format::kSvg;
    case 1: return render::Format::kPng;
    default: return render::Format::kPdf;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::FILE* const sink = std::fopen("/dev/null", "wb");
  fuzzinput::ByteReader options(nullptr, 0);
  const std::string_view text = fuzzinput::SplitAtZero(data, size, &options);
  const double fontSize = FontSize(options.Next());
  render::Style style;
  style.margin = options.Next() % 50;
  render::Format format = FormatOf(options.Next());
  style.background.alpha = options.Next() / 255.0;
  render::Formula formula;
  try {
    formula = render::LayOut(Fonts(), text, fontSize);
  } catch (const render::Error&) {
    return 0;
  }
  fuzzinput::Require(formula.width >= 0 && formula.height >= 0 && !formula.labels.empty());
  // Encoding a PNG of millions of pixels takes seconds and tells nothing new:
  // such pictures are drawn as SVG.
  if (format == render::Format::kPng &&
      render::PictureWidth(formula, style) * render::PictureHeight(formula, style) > 1 << 20) {
    format = render::Format::kSvg;
  }
  try {
    render::DrawToFile(formula, style, format, sink);
  } catch (const render::Error&) {
    fuzzinput::Require(render::PictureWidth(formula, style) > 4000 ||
                       render::PictureHeight(formula, style) > 4000);
  }
  return 0;
}
