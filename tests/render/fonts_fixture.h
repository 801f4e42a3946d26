// The fonts every renderer test measures with: the installed Latin Modern
// Math and DejaVu Sans, found as the renderer finds them.
#pragma once

#include "render/font_files.h"
#include "render/fonts.h"

namespace rendertest {

inline const render::FontSet& Fonts() {
  static const render::FontSet fonts(render::FindFontFile(render::kMathFont),
                                     render::FindFontFile(render::kFallbackFont));
  return fonts;
}

// One layout unit at the 20-point size the tests use.
inline constexpr double kSize = 20;
inline constexpr double kUnit = kSize / render::kUnitsPerEm;

}  // namespace rendertest
