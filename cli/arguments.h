// The calculator's command line: options, TeX lines and worksheet files.
//
// Which argument is what:
//  1. After "--", every argument is a TeX line.
//  2. "--NAME" and "--NAME=VALUE" are options ("--NAME VALUE" too).
//  3. "-" alone is standard input, read as a worksheet file.
//  4. "-" and a letter, in an argument without an equals sign ("=" or the
//     full-width one) or a backslash, is a short option ("-h"); any other is
//     a usage error ("-v", "-d").
//  5. An argument naming a file that exists is that worksheet file.
//  6. An argument with an equals sign or a backslash, an empty one, and one
//     that starts with "-" (such as -2+3=) is a TeX line.
//  7. Any other argument is the name of a worksheet file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/sheet_calculator.h"

namespace cli {

enum class ColorMode { kNever, kAuto, kAlways };

struct Arguments {
  CalcOptions calc = DefaultOptions();
  double timeoutSeconds = 0;
  bool help = false;
  bool version = false;
  bool inPlace = false;
  bool strict = false;
  bool json = false;
  ColorMode color = ColorMode::kAuto;
  std::vector<std::string> tex;    // TeX lines, in order
  std::vector<std::string> files;  // worksheet files; "-" is standard input
};

// A usage error: the message names what was wrong.
struct UsageError {
  std::string message;
};

// Parses argv[1..argc). Each argument is looked at once, in order.
std::optional<UsageError> ParseArguments(int argc, char** argv, Arguments& arguments);

// Applies one long option given by its name without the dashes ("digits")
// and its value, if any; the interactive sheet's commands use it as well.
// Only the options that set the calculation, the timeout and the colour are
// known here.
std::optional<UsageError> ApplyOption(const std::string& name,
                                      const std::optional<std::string>& value,
                                      Arguments& arguments);

// Whether the option `name` (without dashes) takes a value.
bool TakesValue(const std::string& name);

// The help of `texcalc --help`.
extern const char* const kCalculatorHelp;

}  // namespace cli
