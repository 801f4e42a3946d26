// texcalc layout [TEX]: a simple host of the label layout. It sends the TeX
// text (the argument, or all of standard input) through the exported label
// functions, measures every label with a fixed measure, and prints the
// formula's size, every label and every rule line as JSON.
//
// The measure: every UTF-16 unit of a label's text is 10 wide and the label is
// 20 high, both scaled by 0.7 for each script level (superscript depth plus
// subscript depth) and rounded to the nearest integer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "text/utf.h"
#include "texcalc.h"

namespace cli {

namespace {

constexpr const char* kUsage =
    "usage: texcalc layout [--help] [--] [TEX]\n"
    "Lays out TEX (or all of standard input) with a fixed measure: each unit of\n"
    "a label is 10 wide and 20 high, scaled by 0.7 per script level. Prints the\n"
    "formula's size, every label (text, depths, size, top-left corner) and every\n"
    "rule line as JSON.\n";

// UTF-16 units as a JSON string literal: quotes, backslashes and control
// characters escaped, surrogate pairs joined, a lone surrogate as \uXXXX.
std::string JsonString(const std::u16string& units) {
  std::string out = "\"";
  for (size_t i = 0; i < units.size();) {
    const char32_t c = text::NextUtf16(units, i);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || (c >= 0xD800 && c < 0xE000)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      text::AppendUtf8(c, out);
    }
  }
  return out + "\"";
}

// n rounded to the nearest integer and held in the int32 range.
int32_t RoundedSize(double n) {
  if (!(n < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(std::lround(n));
}

struct Label {
  std::u16string text;
  int32_t superscriptDepth = 0;
  int32_t subscriptDepth = 0;
};

// Reads every label and reports its size under the fixed measure. A label is
// never longer than the text, so a buffer of the text's length holds it.
std::vector<Label> MeasureLabels(size_t textLength) {
  std::vector<Label> labels;
  std::vector<uint16_t> buffer(textLength + 1);
  const int32_t count = DLL_tex2label_GetLabelNum();
  for (int32_t i = 0; i < count; ++i) {
    Label label;
    const int32_t length =
        DLL_tex2label_GetLabelText(i, buffer.data(), static_cast<int32_t>(buffer.size()),
                                   &label.superscriptDepth, &label.subscriptDepth);
    label.text.assign(buffer.begin(), buffer.begin() + std::max(length, 0));
    const double scale =
        std::pow(0.7, static_cast<double>(label.superscriptDepth) + label.subscriptDepth);
    DLL_tex2label_SetLabelSize(i,
                               RoundedSize(10.0 * static_cast<double>(label.text.size()) * scale),
                               RoundedSize(20.0 * scale));
    labels.push_back(std::move(label));
  }
  return labels;
}

void PrintLabels(const std::vector<Label>& labels) {
  std::printf("  \"labels\": [");
  for (size_t i = 0; i < labels.size(); ++i) {
    int32_t width = 0, height = 0, x = 0, y = 0;
    DLL_tex2label_GetLabelData(static_cast<int32_t>(i), &width, &height, &x, &y);
    std::printf(
        "%s\n    {\"text\": %s, \"superscriptDepth\": %d, \"subscriptDepth\": %d, "
        "\"width\": %d, \"height\": %d, \"x\": %d, \"y\": %d}",
        i ? "," : "", JsonString(labels[i].text).c_str(), labels[i].superscriptDepth,
        labels[i].subscriptDepth, width, height, x, y);
  }
  std::printf("%s],\n", labels.empty() ? "" : "\n  ");
}

void PrintRuleLines() {
  const int32_t count = DLL_tex2label_GetLabelLineNum();
  std::printf("  \"lines\": [");
  for (int32_t i = 0; i < count; ++i) {
    int32_t x = 0, y = 0, length = 0;
    DLL_tex2label_GetLabelLineData(i, &x, &y, &length);
    std::printf("%s\n    {\"x\": %d, \"y\": %d, \"length\": %d}", i ? "," : "", x, y, length);
  }
  std::printf("%s]\n", count ? "\n  " : "");
}

// The whole protocol for one text; a text without tokens is an empty formula.
int LayOut(const std::u16string& tex) {
  if (DLL_tex2label_Init() == nullptr) {
    std::fputs("texcalc layout: cannot create a label instance\n", stderr);
    return 1;
  }
  for (char16_t unit : tex) DLL_tex2label_SetCode(unit);
  DLL_tex2label_InitLabel();
  const std::vector<Label> labels = MeasureLabels(tex.size());
  int32_t width = 0, height = 0;
  DLL_tex2label_ConstructLabel(&width, &height);
  std::printf("{\n  \"width\": %d,\n  \"height\": %d,\n", width, height);
  PrintLabels(labels);
  PrintRuleLines();
  std::printf("}\n");
  return 0;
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
  const std::optional<std::u16string> tex = text::Utf8ToUtf16(texts[0]);
  if (!tex) {
    std::fputs("texcalc layout: the input is not valid UTF-8\n", stderr);
    return 2;
  }
  return LayOut(*tex);
}

}  // namespace cli
