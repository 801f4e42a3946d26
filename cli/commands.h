// The texcalc tool's subcommands. Each works only through the exported C
// functions of the library, as a host application does, and returns the
// process exit code.
#pragma once

#include <span>

namespace cli {

// texcalc [options] [TEX... | FILE...]: calculates, or runs the interactive sheet.
int RunCalculator(int argc, char** argv);
// texcalc tex [TEXT]: converts plain text to TeX.
int RunConverter(int argc, char** argv);
// texcalc layout [TEX]: lays out TeX with a fixed measure and prints JSON.
int RunLayout(int argc, char** argv);
// texcalc render [options] -o FILE [TEX]: draws TeX into an SVG, PNG or PDF file.
int RunRender(int argc, char** argv);
// texcalc help [SUBCOMMAND]: the help of the tool or of one subcommand.
int RunHelp(int argc, char** argv);

// A subcommand: its name as typed, a line for the help, and its entry point,
// which receives argv from the subcommand's name on.
struct Subcommand {
  const char* name;
  const char* summary;
  int (*run)(int argc, char** argv);
};

// Prints texcalc --help, listing every subcommand.
void PrintToolHelp();

// Every subcommand, in the order the help lists them (defined in main.cpp).
std::span<const Subcommand> Subcommands();

}  // namespace cli
