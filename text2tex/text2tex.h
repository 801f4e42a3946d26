// The converter instance: the lines the host has entered and the result of the
// last Convert. Units arrive one at a time; a line feed starts a new line.
// Convert turns every line into TeX, joins them with line feeds into the
// result, and leaves the instance without lines until the next Init.
#pragma once

#include <cstdint>
#include <vector>

#include "text/result_buffer.h"
#include "text2tex/t2t_string.h"

namespace text2tex {

class Text2Tex {
 public:
  // One empty line and an empty result.
  Text2Tex();

  // Line feed (10) starts a new line; any other unit, carriage return, tab and
  // 0 included, is appended to the last line. After a Convert, which leaves no
  // lines, the first unit starts an empty line first, as in a new instance.
  // Always true.
  bool AppendUnit(uint16_t unit);

  // Converts every line and replaces the result with the lines joined by line
  // feeds (n lines give n - 1 of them); then removes all lines. The read index
  // is left as it is. Always true.
  bool Convert();

  std::vector<T2TString> lines;
  text::ResultBuffer result;
};

}  // namespace text2tex
