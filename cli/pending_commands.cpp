// Subcommands whose service is not built yet. Each file that implements one
// removes it from here.
#include <cstdio>

#include "cli/commands.h"

namespace cli {

int RunCalculator(int, char**) {
  std::fputs("texcalc: the calculator command is not available yet\n", stderr);
  return 2;
}

}  // namespace cli
