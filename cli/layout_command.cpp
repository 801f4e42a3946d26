// texcalc layout [TEX]: a simple host of the label layout. It sends the TeX
// text (the argument, or all of standard input) through the layout handle of
// texcalc2.h, measures every label with a fixed measure, and prints the
// formula's size, every label and every rule line as JSON.
//
// The measure: every UTF-16 unit of a label's text is 10 wide and the label is
// 20 high, both scaled by 0.7 for each script level (superscript depth plus
// subscript depth) and rounded to the nearest integer.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "texcalc2.h"

namespace cli {

namespace {

constexpr const char* kUsage =
    "usage: texcalc layout [--help] [--] [TEX]\n"
    "Lays out TEX (or all of standard input) with a fixed measure: each unit of\n"
    "a label is 10 wide and 20 high, scaled by 0.7 per script level. Prints the\n"
    "formula's size, every label (text, depths, size, top-left corner) and every\n"
    "rule line as JSON.\n";

// Valid UTF-8 as a JSON string literal: quotes, backslashes and control
// characters escaped, everything else as it stands.
std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// n rounded to the nearest integer and held in the int32 range.
int32_t RoundedSize(double n) {
  if (!(n < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(std::lround(n));
}

// The UTF-16 units of valid UTF-8: one per character, two above U+FFFF.
size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

int MeasureFixed(void* /*unused*/, const texcalc_label* label, int32_t* width, int32_t* height) {
  const double scale =
      std::pow(0.7, static_cast<double>(label->superscript_depth) + label->subscript_depth);
  const double units = static_cast<double>(Utf16Length({label->text, label->length}));
  *width = RoundedSize(10.0 * units * scale);
  *height = RoundedSize(20.0 * scale);
  return 0;
}

// Prints the labels as placed; false when one cannot be read.
bool PrintLabels(const texcalc_layout* layout) {
  size_t count = 0;
  if (texcalc_layout_label_count(layout, &count) != TEXCALC_OK) return false;
  std::printf("  \"labels\": [");
  for (size_t i = 0; i < count; ++i) {
    texcalc_label label{};
    if (texcalc_layout_label(layout, i, &label) != TEXCALC_OK) return false;
    std::printf(
        "%s\n    {\"text\": %s, \"superscriptDepth\": %d, \"subscriptDepth\": %d, "
        "\"width\": %d, \"height\": %d, \"x\": %d, \"y\": %d}",
        i ? "," : "", JsonString({label.text, label.length}).c_str(), label.superscript_depth,
        label.subscript_depth, label.width, label.height, label.x, label.y);
  }
  std::printf("%s],\n", count ? "\n  " : "");
  return true;
}

bool PrintRuleLines(const texcalc_layout* layout) {
  size_t count = 0;
  if (texcalc_layout_rule_count(layout, &count) != TEXCALC_OK) return false;
  std::printf("  \"lines\": [");
  for (size_t i = 0; i < count; ++i) {
    texcalc_rule rule{};
    if (texcalc_layout_rule(layout, i, &rule) != TEXCALC_OK) return false;
    std::printf("%s\n    {\"x\": %d, \"y\": %d, \"length\": %d}", i ? "," : "", rule.x, rule.y,
                rule.length);
  }
  std::printf("%s]\n", count ? "\n  " : "");
  return true;
}

int Failed(const char* message, int status) {
  std::fprintf(stderr, "texcalc layout: %s\n", message);
  return status;
}

// Measures, constructs and prints one layout; a text without labels is an
// empty formula.
int Print(texcalc_layout* layout) {
  int32_t width = 0, height = 0;
  const texcalc_status measured =
      texcalc_layout_measure(layout, MeasureFixed, nullptr, &width, &height);
  if (measured == TEXCALC_ERROR_EMPTY) {
    std::printf("{\n  \"width\": 0,\n  \"height\": 0,\n  \"labels\": [],\n  \"lines\": []\n}\n");
    return 0;
  }
  // Sizes are held below 2^24: a label of some 1.7 million units is too wide.
  if (measured == TEXCALC_ERROR_INVALID_ARGUMENT)
    return Failed("a label is too long to lay out", 1);
  if (measured != TEXCALC_OK) return Failed(texcalc_status_text(measured), 1);
  std::printf("{\n  \"width\": %d,\n  \"height\": %d,\n", width, height);
  if (!PrintLabels(layout) || !PrintRuleLines(layout)) return Failed("cannot read the layout", 1);
  std::printf("}\n");
  return 0;
}

int LayOut(const std::string& tex) {
  texcalc_layout* layout = nullptr;
  const texcalc_status created = texcalc_layout_create(tex.data(), tex.size(), &layout);
  switch (created) {
    case TEXCALC_OK:
      break;
    case TEXCALC_ERROR_INVALID_UTF8:
      return Failed("the input is not valid UTF-8", 2);
    case TEXCALC_ERROR_INVALID_ARGUMENT:
      return Failed("the input is too long to lay out", 2);
    case TEXCALC_ERROR_OUT_OF_MEMORY:
      return Failed("cannot create a label instance", 1);
    default:
      return Failed(texcalc_status_text(created), 1);
  }
  const int status = Print(layout);
  texcalc_layout_free(layout);
  return status;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "texcalc layout: %s (see texcalc layout --help)\n", message.c_str());
  return 2;
}

}  // namespace

int RunLayout(int argc, char** argv) {
  std::vector<std::string> texts;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && (arg == "--help" || arg == "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 2 && arg.substr(0, 2) == "--") {
      return UsageError("unknown option " + std::string(arg));
    } else {
      texts.emplace_back(arg);
    }
  }
  if (texts.size() > 1) return UsageError("expected at most one TeX argument");
  if (texts.empty()) {
    texts.emplace_back(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  return LayOut(texts[0]);
}

}  // namespace cli
