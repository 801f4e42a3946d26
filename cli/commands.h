// The texcalc tool's subcommands. Each works only through the exported C
// functions of the library, as a host application does, and returns the
// process exit code.
#pragma once

namespace cli {

// texcalc [options] [TEX]: calculates TEX, or every input of standard input.
int RunCalculator(int argc, char** argv);
// texcalc tex [TEXT]: converts plain text to TeX.
int RunConverter(int argc, char** argv);
// texcalc layout [TEX]: lays out TeX with a fixed measure and prints JSON.
int RunLayout(int argc, char** argv);
// texcalc render [options] -o FILE [TEX]: draws TeX into an SVG, PNG or PDF file.
int RunRender(int argc, char** argv);

}  // namespace cli
