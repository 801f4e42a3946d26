// texcalc render [options] -o FILE [TEX]: draws a TeX formula into an SVG, PNG
// or PDF file with real fonts, through the renderer (render/), a host of the
// layout handle. With --calculate it first calculates the TeX and draws the
// result.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/sheet_calculator.h"
#include "render/draw.h"
#include "render/font_files.h"
#include "render/fonts.h"
#include "render/formula.h"

namespace cli {

namespace {

// Turns a command line into a picture file in stages: Parse fills an Options, RunRender checks it
// and fetches the TeX, Calculate may replace that text by its result, and Render lays it out and
// draws it. Failures travel as exceptions, UsageError for the command line and render::Error from
// the renderer. The stage that catches one decides the exit status, so moving a call from one try
// block to another changes what the caller of the tool sees.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The limits and defaults are written out by hand here, while Parse takes the largest size from
// render::kMaxFontSize and Options holds the default size; a change there needs a change in this
// text.
constexpr const char* kHelp =
    "usage: texcalc render [options] -o FILE [TEX]\n"
    "Draws the TeX formula TEX (or all of standard input) into FILE, as SVG, PNG\n"
    "or PDF by the file's extension. Labels are measured and drawn with Latin\n"
    "Modern Math (fonts-lmodern), DejaVu Sans (fonts-dejavu-core) for what it\n"
    "lacks. A PNG has one pixel per point.\n"
    "\n"
    "options (defaults in brackets):\n"
    "  -o, --output FILE        the picture to write (.svg, .png or .pdf)\n"
    "  --size POINTS            font size, above 0 and at most 2000 [20]\n"
    "  --font FILE              the math font file [Latin Modern Math]\n"
    "  --fallback-font FILE     the font for characters the math font lacks [DejaVu Sans]\n"
    "  --color COLOUR           ink colour, #rrggbb or #rrggbbaa [#000000]\n"
    "  --background COLOUR      #rrggbb, #rrggbbaa or transparent [transparent]\n"
    "  --margin POINTS          space around the formula, 0 to 1000 [4]\n"
    "  --calculate              calculate TEX first and draw the result\n"
    "  -h, --help               print this help\n"
    "\n"
    "A picture may be at most 32000 points on a side, a PNG at most 67108864\n"
    "pixels. Exit status: 0 done,\n"
    "1 the file could not be written or a font not read, 2 usage error or a text\n"
    "with nothing to draw.\n";

// An empty font or fallbackFont means that Render looks up the default file. An empty output means
// that -o was not given, which RunRender refuses unless help was asked for.
struct Options {
  std::string output;
  double size = 20;
  std::string font;
  std::string fallbackFont;
  render::Style style;
  bool calculate = false;
  bool help = false;
  std::vector<std::string> tex;
};

// Carries a message to RunRender, which adds the hint to see --help. It has no base class, so a
// handler for std::exception would not catch it.
struct UsageError {
  std::string message;
};

// The option's value as a number in [low, high], or above low and at most
// high when low itself is excluded.
double Number(std::string_view option, const std::string& text, double low, double high,
              bool lowIncluded = true) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  const bool aboveLow = lowIncluded ? value >= low : value > low;
  // strtod leaves end at the first character it did not use, so "12pt" is refused at the "p".
  // Empty text must be tested by itself because end then points at the terminator too. NaN fails
  // both comparisons and infinity exceeds high.
  if (text.empty() || *end != '\0' || !(aboveLow && value <= high)) {
    char range[64];
    std::snprintf(range, sizeof range, " takes a number %s %g to %g, not ",
                  lowIncluded ? "from" : "above", low, high);
    throw UsageError{std::string(option) + range + text};
  }
  return value;
}

// Rethrows the renderer's complaint as a UsageError, so that a bad colour is reported with the
// --help hint like other bad values.
render::Color Colour(const std::string& text) {
  try {
    return render::ParseColor(text);
  } catch (const render::Error& error) {
    throw UsageError{error.what()};
  }
}

Options Parse(int argc, char** argv) {
  Options options;
  bool flags = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Captures i by reference and moves it on, so the loop skips the value it took. The next
    // argument is taken whatever it looks like: "--margin -1" reaches Number, which refuses it by
    // range, and "-o --size" names a file "--size".
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError{std::string(arg) + " needs a value"};
      return argv[++i];
    };
    // An empty argument and a lone "-" count as TeX. A formula such as "-x" has to follow "--", or
    // it is refused as an unknown option.
    if (!flags || arg.empty() || arg[0] != '-' || arg == "-") {
      options.tex.emplace_back(arg);
    } else if (arg == "--") {
      flags = false;
    } else if (arg == "-h" || arg == "--help") {
      // Parsing goes on, so a bad option after --help is still an error.
      options.help = true;
    } else if (arg == "-o" || arg == "--output") {
      options.output = value();
    } else if (arg == "--size") {
      options.size = Number(arg, value(), 0, render::kMaxFontSize, false);
    } else if (arg == "--font") {
      options.font = value();
    } else if (arg == "--fallback-font") {
      options.fallbackFont = value();
    } else if (arg == "--color") {
      options.style.foreground = Colour(value());
    } else if (arg == "--background") {
      options.style.background = Colour(value());
    } else if (arg == "--margin") {
      options.style.margin = Number(arg, value(), 0, 1000);
    } else if (arg == "--calculate") {
      options.calculate = true;
    } else {
      throw UsageError{"unknown option " + std::string(arg)};
    }
  }
  return options;
}

// The calculated text of tex with the default options, the standard style
// among them, but no approximation marker: a picture of a formula shows the
// formula and its results, and the marker is no part of either.
std::optional<std::string> Calculate(const std::string& tex) {
  SheetCalculator calculator;
  CalcOptions options = DefaultOptions();
  options.mark_approximate = 0;
  SheetResult result = calculator.Calculate(tex, options);
  // Anything but a finished calculation, invalid UTF-8 included, becomes nullopt, which RunRender
  // reports with exit status 1.
  if (result.outcome != Outcome::kDone) return std::nullopt;
  // The move is spelled out because a member of a local, unlike the local itself, is not moved by
  // a plain return.
  return std::move(result.text);
}

int Render(const Options& options, const std::string& tex) {
  // Built outside the try block below, so that a render::Error about a font passes on to RunRender
  // and ends in status 1.
  const render::FontSet fonts(
      options.font.empty() ? render::FindFontFile(render::kMathFont) : options.font,
      options.fallbackFont.empty() ? render::FindFontFile(render::kFallbackFont)
                                   : options.fallbackFont);
  render::Formula formula;
  // Only the layout is guarded here: its errors concern the text and give the usage status 2,
  // while those from Draw pass on and give 1.
  try {
    formula = render::LayOut(fonts, tex, options.size);
  } catch (const render::Error& error) {
    std::fprintf(stderr, "texcalc render: %s\n", error.what());
    return kExitUsage;
  }
  render::Draw(formula, options.style, options.output);
  return 0;
}

}  // namespace

int RunRender(int argc, char** argv) {
  Options options;
  try {
    options = Parse(argc, argv);
    // Comes before the checks below, so --help works without -o.
    if (options.help) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (options.output.empty()) throw UsageError{"name the picture to write with -o FILE"};
    // The result is dropped; the call is made so that a file name it rejects ends the run before
    // standard input is read or anything is calculated.
    render::FormatOf(options.output);
    if (options.tex.size() > 1) throw UsageError{"expected at most one TeX argument"};
  } catch (const UsageError& error) {
    std::fprintf(stderr, "texcalc render: %s (see texcalc render --help)\n", error.message.c_str());
    return kExitUsage;
  } catch (const render::Error& error) {
    std::fprintf(stderr, "texcalc render: %s\n", error.what());
    return kExitUsage;
  }
  // Standard input is read only when no TeX argument was given; an empty argument counts as given.
  std::string tex = options.tex.empty() ? std::string(std::istreambuf_iterator<char>(std::cin),
                                                      std::istreambuf_iterator<char>())
                                        : options.tex[0];
  if (options.calculate) {
    const std::optional<std::string> result = Calculate(tex);
    if (!result) {
      std::fputs("texcalc render: the calculation failed\n", stderr);
      return kExitFailed;
    }
    tex = *result;
  }
  try {
    return Render(options, tex);
  } catch (const render::Error& error) {
    std::fprintf(stderr, "texcalc render: %s\n", error.what());
    return kExitFailed;
  }
}

}  // namespace cli
