/*
 * Sorts argv in one pass into TeX lines, worksheet files and settings, all held in one Arguments
 * record. A long option is split into name and value and handed to ApplyOption, which asks
 * TakesValue whether to go on to ApplyValue or to ApplySwitch. An empty optional means success and
 * a UsageError stops the pass at once, so options read before the bad one stay applied. An option
 * given twice keeps its last value.
 */
#include "cli/arguments.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "texcalc2.h"

namespace cli {

// PrintToolHelp finds the "%s" by string search and puts the subcommand list there, so it must
// stay the first one in the text. The defaults in brackets are typed by hand: change them together
// with DefaultOptions and the initial values in Arguments.
const char* const kCalculatorHelp =
    "usage: texcalc [options] [TEX... | FILE...]\n"
    "       texcalc SUBCOMMAND [options] [ARGUMENTS]\n"
    "Calculates TeX lines and prints them with every result written in. An\n"
    "equals sign at the end of a line asks for its result: texcalc '\\frac{1}{3}='\n"
    "\n"
    "The TEX arguments are the lines of one calculation. Each FILE is a worksheet\n"
    "calculated on its own ('-' is standard input). Without arguments, standard\n"
    "input is the worksheet, or, at a terminal, an interactive sheet starts.\n"
    "An argument that names an existing file is that file; otherwise one with an\n"
    "equals sign or a backslash, or one starting with '-' and no letter after it\n"
    "(-2+3=), is TeX, and any other is a file name. After --, every argument is TeX.\n"
    "\n"
    "options (defaults in brackets):\n"
    "  --digits N             digits after the point, 0 to 1000, 0 for all [10]\n"
    "  --large-exponent N     write |v| >= 10^N with a power of ten [15]\n"
    "  --small-exponent N     write |v| < 10^-N with a power of ten [10]\n"
    "  --napier-e             the letter e is Napier's constant [on]\n"
    "  --letter-e             the letter e is an ordinary letter\n"
    "  --keep-definitions     keep definitions whose value was used [on]\n"
    "  --drop-definitions     leave used definitions out of the result\n"
    "  --rule NAME            integration rule: rectangle, trapezoid, simpson [simpson]\n"
    "  --steps N              subintervals of an integral, at least 1 [1000]\n"
    "  --mark-approximate     mark approximate results [on]\n"
    "  --no-mark-approximate  do not mark them\n"
    "  --style NAME           how results are written: standard (the line as typed,\n"
    "                         each result after its equals sign) or classic (the\n"
    "                         whole line rewritten, as DLL_zodezod writes it) [standard]\n"
    "  --timeout SECONDS      cancel after SECONDS, 0 for never [0]\n"
    "  --in-place             write each FILE's results back into it\n"
    "  --strict               exit with status 3 when a result was not computed\n"
    "  --json                 print the lines with status and reason as JSON\n"
    "  --color WHEN           colour the diagnostics: never, auto, always [auto]\n"
    "  -h, --help             print this help\n"
    "  --version              print the library's version\n"
    "  --                     the remaining arguments are TeX\n"
    "\n"
    "subcommands (texcalc help SUBCOMMAND tells more):\n"
    "%s"
    "\n"
    "Ctrl-C cancels a running calculation. Exit status: 0 done, 1 failed or\n"
    "cannot write, 2 usage error or unreadable input, 3 a result not computed\n"
    "(with --strict), 124 timed out, 130 interrupted.\n";

namespace {

// Parses a whole argument as a 32-bit integer within [low, high].
std::optional<int32_t> ParseInteger(const std::string& text, int64_t low, int64_t high) {
  // Without this an empty text would pass as 0, since strtoll would stop at once on the
  // terminator.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a stale error would reject
  // a good number.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // A rest after the digits fails, as in "12x". The range is compared in 64 bits before the cast;
  // narrowed first, 4294967297 would become 1 and pass.
  if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
  return static_cast<int32_t>(value);
}

// Fractions and exponents are accepted, so "0.5" and "1e2" are valid. The test is written as
// !(value >= 0) because strtod also reads "nan", for which value < 0 would be false.
std::optional<double> ParseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // At most a year, so that the deadline cannot overflow the clock.
  if (*end != '\0' || !(value >= 0) || value > 366.0 * 24 * 3600) return std::nullopt;
  return value;
}

// The numbers go unchanged into integration_rule. Names must match exactly, case included.
std::optional<int32_t> ParseRule(const std::string& name) {
  if (name == "rectangle") return 0;
  if (name == "trapezoid") return 1;
  if (name == "simpson") return 2;
  return std::nullopt;
}

std::optional<int32_t> ParseStyle(const std::string& name) {
  if (name == "standard") return TEXCALC_STYLE_STANDARD;
  if (name == "classic") return TEXCALC_STYLE_CLASSIC;
  return std::nullopt;
}

std::optional<ColorMode> ParseColor(const std::string& name) {
  if (name == "never") return ColorMode::kNever;
  if (name == "auto") return ColorMode::kAuto;
  if (name == "always") return ColorMode::kAlways;
  return std::nullopt;
}

// The options without a value; false when `name` is none of them.
bool ApplySwitch(std::string_view name, Arguments& a) {
  CalcOptions& c = a.calc;
  // Opposite switches write the same field, so "--napier-e --letter-e" ends with 0.
  if (name == "help")
    a.help = true;
  else if (name == "version")
    a.version = true;
  else if (name == "in-place")
    a.inPlace = true;
  else if (name == "strict")
    a.strict = true;
  else if (name == "json")
    a.json = true;
  else if (name == "napier-e")
    c.napier_e = 1;
  else if (name == "letter-e")
    c.napier_e = 0;
  else if (name == "keep-definitions")
    c.keep_definitions = 1;
  else if (name == "drop-definitions")
    c.keep_definitions = 0;
  else if (name == "mark-approximate")
    c.mark_approximate = 1;
  else if (name == "no-mark-approximate")
    c.mark_approximate = 0;
  else
    return false;
  return true;
}

// Applies an option with a value; false when the value is not valid.
bool ApplyValue(const std::string& name, const std::string& value, Arguments& a) {
  constexpr int64_t kMin = INT32_MIN, kMax = INT32_MAX;
  constexpr int64_t kMaxDigits = 1000;  // the most the library writes
  CalcOptions& c = a.calc;
  // Stays empty both for a value that does not parse and for a name not listed below, so the last
  // return covers either case.
  std::optional<int32_t> number;
  if (name == "digits") {
    // Assigns and tests in one step; on a bad value the setting keeps what it had.
    if ((number = ParseInteger(value, 0, kMaxDigits))) c.fraction_digits = *number;
  } else if (name == "large-exponent") {
    if ((number = ParseInteger(value, kMin, kMax))) c.large_exponent = *number;
  } else if (name == "small-exponent") {
    if ((number = ParseInteger(value, kMin, kMax))) c.small_exponent = *number;
  } else if (name == "steps") {
    if ((number = ParseInteger(value, 1, kMax))) c.integration_steps = *number;
  } else if (name == "rule") {
    if ((number = ParseRule(value))) c.integration_rule = *number;
  } else if (name == "style") {
    if ((number = ParseStyle(value))) c.style = *number;
  } else if (name == "timeout") {
    // Seconds are a double and do not fit `number`, so this branch returns its own outcome, as the
    // colour branch does.
    const std::optional<double> seconds = ParseSeconds(value);
    if (seconds) a.timeoutSeconds = *seconds;
    return seconds.has_value();
  } else if (name == "color") {
    const std::optional<ColorMode> mode = ParseColor(value);
    if (mode) a.color = *mode;
    return mode.has_value();
  }
  return number.has_value();
}

// Plain ASCII ranges, so the bytes of a UTF-8 character do not count as letters in any locale.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An equals sign (also the full-width one the calculator reads as it) or a
// backslash never appear in a file name one would type, but in TeX they do.
bool HasTexSign(const std::string& arg) {
  return arg.find('=') != std::string::npos || arg.find("\xEF\xBC\x9D") != std::string::npos ||
         arg.find('\\') != std::string::npos;
}

// ParseArguments asks this only after "-", the options and existing files are dealt with, so a
// leading '-' here means something like "-2".
bool LooksLikeTex(const std::string& arg) {
  return arg.empty() || arg[0] == '-' || HasTexSign(arg);
}

// True for a directory as well. Any failure of stat, such as a forbidden path, counts as not
// existing.
bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// A short option: "-" and a letter, with neither "=" nor a backslash.
bool IsShortOption(const std::string& arg) {
  // "-x" is a short option, but "-x=" and "-2" are not and go on to be judged as TeX.
  return arg.size() >= 2 && arg[0] == '-' && IsLetter(arg[1]) && !HasTexSign(arg);
}

// "--NAME", "--NAME=VALUE" or "--NAME VALUE"; advances i past a value taken.
std::optional<UsageError> ParseLongOption(const std::string& arg, int argc, char** argv, int& i,
                                          Arguments& arguments) {
  const size_t eq = arg.find('=');
  // For "--digits=5" eq is 8, so the six characters from index 2 give "digits".
  const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
  std::optional<std::string> value;
  if (eq != std::string::npos) {
    // Splits at the first equals sign only. "--digits=" gives an empty value, which is then
    // reported as invalid, not as missing.
    value = arg.substr(eq + 1);
  } else if (TakesValue(name)) {
    if (i + 1 >= argc) return UsageError{"missing value for --" + name};
    // The next argument is taken whatever it looks like, so "--large-exponent -5" works. Moving i
    // also moves the caller's loop, which would otherwise read the value again as an argument.
    value = argv[++i];
  }
  return ApplyOption(name, value, arguments);
}

}  // namespace

// Keep this list equal to the names in ApplyValue: a name only here would have every value
// refused, and one only there would never be reached.
bool TakesValue(const std::string& name) {
  return name == "digits" || name == "large-exponent" || name == "small-exponent" ||
         name == "steps" || name == "rule" || name == "style" || name == "timeout" ||
         name == "color";
}

std::optional<UsageError> ApplyOption(const std::string& name,
                                      const std::optional<std::string>& value,
                                      Arguments& arguments) {
  if (TakesValue(name)) {
    if (!value) return UsageError{"missing value for --" + name};
    if (!ApplyValue(name, *value, arguments)) {
      return UsageError{"invalid value '" + *value + "' for --" + name};
    }
    return std::nullopt;
  }
  // Works on a copy, so that a switch wrongly given a value, as in "--json=1", is refused without
  // taking effect, while an unknown name is still reported as unknown first.
  Arguments probe = arguments;
  if (!ApplySwitch(name, probe)) return UsageError{"unknown option --" + name};
  if (value) return UsageError{"--" + name + " takes no value"};
  arguments = probe;
  return std::nullopt;
}

// The order of the tests decides what an argument is, since several of them can match the same
// text.
std::optional<UsageError> ParseArguments(int argc, char** argv, Arguments& arguments) {
  bool onlyTex = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (onlyTex) {
      arguments.tex.push_back(arg);
    } else if (arg == "--") {
      // The marker itself is dropped; a second "--" is a TeX line.
      onlyTex = true;
    } else if (arg.rfind("--", 0) == 0) {
      if (auto failure = ParseLongOption(arg, argc, argv, i, arguments)) return failure;
    } else if (arg == "-") {
      // Must come before the TeX test, which would accept "-" for its first character.
      arguments.files.push_back(arg);
    } else if (IsShortOption(arg)) {
      if (arg != "-h") return UsageError{"unknown option " + arg};
      arguments.help = true;
    } else if (Exists(arg) || !LooksLikeTex(arg)) {
      // An existing file wins over its spelling, so one named "a=b" is read as a worksheet.
      arguments.files.push_back(arg);
    } else {
      arguments.tex.push_back(arg);
    }
  }
  // Checked after the loop because either kind may come first. Naming the file shows which
  // argument was taken for one.
  if (!arguments.tex.empty() && !arguments.files.empty()) {
    return UsageError{"give TeX lines or files, not both (" + arguments.files.front() +
                      " is a file)"};
  }
  return std::nullopt;
}

}  // namespace cli
