// texcalc: the library's command-line host. The first argument chooses the
// service: "tex" converts plain text, "layout" lays out TeX, "render" draws it,
// and anything else is handed to the calculator.
#include <cstring>

#include "cli/commands.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "tex") == 0) return cli::RunConverter(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "layout") == 0) return cli::RunLayout(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "render") == 0) return cli::RunRender(argc - 1, argv + 1);
  return cli::RunCalculator(argc, argv);
}
