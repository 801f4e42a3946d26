// texcalc: the library's command-line host. The first argument may name a
// subcommand; anything else is handed to the calculator.
#include <cstring>

#include "cli/commands.h"

namespace cli {

namespace {

// One line per subcommand; its summary appears in texcalc --help.
constexpr Subcommand kSubcommands[] = {
    {"tex", "convert plain text (a/b, x^2 +1, sin x) to TeX", RunConverter},
    {"layout", "split TeX into labels and lay them out, as JSON", RunLayout},
    {"render", "draw TeX with real fonts into an SVG, PNG or PDF file", RunRender},
    {"help", "the help of texcalc or of one subcommand", RunHelp},
};

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

}  // namespace cli

int main(int argc, char** argv) {
  if (argc > 1) {
    for (const cli::Subcommand& command : cli::Subcommands()) {
      if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
    }
  }
  return cli::RunCalculator(argc, argv);
}
