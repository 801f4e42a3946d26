/*
 * Gathers incoming units into lines, then converts each line by itself, so an operand cannot reach
 * across a line feed.
 */
#include "text2tex/text2tex.h"

#include <string>
#include <utility>

#include "text2tex/convert_line.h"

namespace text2tex {

Text2Tex::Text2Tex() : lines(1) {}

bool Text2Tex::AppendUnit(uint16_t unit) {
  if (lines.empty()) lines.emplace_back();
  if (unit == 10) {
    lines.emplace_back();
  } else {
    lines.back().push_back(static_cast<char16_t>(unit));
  }
  return true;
}

bool Text2Tex::Convert() {
  for (T2TString& line : lines) ConvertLine(line);
  std::u16string joined;
  for (const T2TString& line : lines) {
    joined += line;
    joined += u'\n';
  }
  // Drops the feed after the last line; without lines, joined is empty and pop_back would be
  // undefined.
  if (!joined.empty()) joined.pop_back();
  result.Assign(std::move(joined));
  lines.clear();
  return true;
}

}  // namespace text2tex
