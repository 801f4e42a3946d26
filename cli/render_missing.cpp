// texcalc render in a build without the renderer (Cairo, HarfBuzz or FreeType
// were not found): it says so.
#include <cstdio>

#include "cli/commands.h"

namespace cli {

int RunRender(int, char**) {
  std::fputs("texcalc render: this texcalc was built without the renderer (it needs Cairo,\n"
             "HarfBuzz, FreeType and fontconfig: tools/setup-debian.sh installs them)\n",
             stderr);
  return 1;
}

}  // namespace cli
