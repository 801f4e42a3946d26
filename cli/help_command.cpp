// texcalc help [SUBCOMMAND]: the tool's help, or a subcommand's own (the
// same as SUBCOMMAND --help).
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace cli {

void PrintToolHelp() {
  std::string list;
  for (const Subcommand& command : Subcommands()) {
    std::string name = command.name;
    // Pads the name so that the summaries line up: "tex" gets seven spaces. A name over ten
    // characters would be cut.
    name.resize(10, ' ');
    list += "  texcalc " + name + " " + command.summary + "\n";
  }
  std::string help = kCalculatorHelp;
  const size_t slot = help.find("%s");
  if (slot != std::string::npos) help.replace(slot, 2, list);
  // The text is not used as a format, so percent signs in a summary print as they are.
  std::fputs(help.c_str(), stdout);
}

int RunHelp(int argc, char** argv) {
  if (argc < 2) {
    PrintToolHelp();
    return 0;
  }
  if (argc > 2) {
    std::fputs("texcalc: help takes one subcommand (see texcalc --help)\n", stderr);
    return 2;
  }
  for (const Subcommand& command : Subcommands()) {
    // Skips itself: "help help" would otherwise call RunHelp with "--help" and report that as an
    // unknown subcommand.
    if (std::strcmp(argv[1], command.name) != 0 || command.run == RunHelp) continue;
    // A writable array, because argv elements are char* and cannot point to a literal.
    char help[] = "--help";
    char* args[] = {argv[1], help, nullptr};
    return command.run(2, args);
  }
  if (std::strcmp(argv[1], "help") == 0) {
    std::fputs("usage: texcalc help [SUBCOMMAND]\nPrints the help of texcalc or of SUBCOMMAND.\n",
               stdout);
    return 0;
  }
  std::fprintf(stderr, "texcalc: unknown subcommand '%s' (see texcalc --help)\n", argv[1]);
  return 2;
}

}  // namespace cli
