/*
 * Finds the file of a requested font by asking fontconfig first and trying the request's known
 * path second; when both fail, the Error names the package to install.
 */
#include "render/font_files.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <optional>
#include <strings.h>

#include "render/fonts.h"
#include "render/owned.h"

namespace render {

namespace {

using Pattern = Owned<FcPattern, FcPatternDestroy>;

// The file fontconfig matches for family, when the match is that family. The
// configuration is made and released here, so nothing stays behind.
std::optional<std::string> Match(std::string_view family) {
  const Owned<FcConfig, FcConfigDestroy> config(FcInitLoadConfigAndFonts());
  if (!config) return std::nullopt;
  const std::string name(family);
  Pattern request(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
  if (!request) return std::nullopt;
  // Fontconfig expects both substitutions, the configuration's rules and then the defaults, before
  // a match is asked for.
  FcConfigSubstitute(config.get(), request.get(), FcMatchPattern);
  FcDefaultSubstitute(request.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(config.get(), request.get(), &result));
  FcChar8* matched = nullptr;
  FcChar8* file = nullptr;
  // FcFontMatch returns the nearest font even when the family is not installed, so the matched
  // name is compared, ignoring case, and a substitute is turned down.
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      strcasecmp(reinterpret_cast<const char*>(matched), name.c_str()) != 0) {
    return std::nullopt;
  }
  // The copy is needed because the string belongs to the match, which is released on return.
  return std::string(reinterpret_cast<const char*>(file));
}

}  // namespace

std::string FindFontFile(const FontRequest& request) {
  if (std::optional<std::string> file = Match(request.family)) return *file;
  std::error_code error;
  const std::string known(request.knownPath);
  // With the error code, a path that cannot be examined counts as no file instead of throwing a
  // filesystem exception.
  if (std::filesystem::is_regular_file(known, error)) return known;
  throw Error("font " + std::string(request.family) + " not found (install the Debian package " +
              std::string(request.package) + ", or name a font file with --font)");
}

}  // namespace render
