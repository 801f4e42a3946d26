// Finding the font files a picture is drawn with: a file named by the user,
// or an installed family found through fontconfig, or the path where Debian's
// package puts it.
#pragma once

#include <string>
#include <string_view>

namespace render {

// The installed fonts used unless others are named, and the packages that
// install them.
struct FontRequest {
  std::string_view family;    // as fontconfig knows it
  std::string_view knownPath; // where Debian's package installs it
  std::string_view package;
};
inline constexpr FontRequest kMathFont{
    "Latin Modern Math", "/usr/share/texmf/fonts/opentype/public/lm-math/latinmodern-math.otf",
    "fonts-lmodern"};
inline constexpr FontRequest kFallbackFont{
    "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"};

// The file of the requested family: the one fontconfig matches when its
// family is the one asked for (fontconfig answers every request with some
// font), else the known path when it exists. Error naming the family and its
// package when neither is there.
std::string FindFontFile(const FontRequest& request);

}  // namespace render
