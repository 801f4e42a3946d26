// texcalc render in a build without the renderer (Cairo, HarfBuzz or FreeType
// were not found): its help says so, and so does every attempt to draw.
#include <cstdio>
#include <string_view>

#include "cli/commands.h"

namespace cli {

namespace {

constexpr const char* kMissing =
    "this texcalc was built without the renderer (it needs Cairo, HarfBuzz,\n"
    "FreeType and fontconfig: tools/setup-debian.sh installs them)\n";

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

int RunRender(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    std::fputs("usage: texcalc render [options] -o FILE [TEX]\n\n", stdout);
    std::fputs(kMissing, stdout);
    return 0;
  }
  std::fputs("texcalc render: ", stderr);
  std::fputs(kMissing, stderr);
  return 1;
}

}  // namespace cli
