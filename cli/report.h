// What the tool says about a calculation besides its result: a diagnostic on
// standard error for every requested result that was not computed, and the
// JSON form of the lines for scripts.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/sheet_calculator.h"

namespace cli {

// Whether diagnostics on `stream` are coloured under `mode`: at a terminal
// for kAuto, unless NO_COLOR is set or TERM is "dumb".
bool UseColor(ColorMode mode, std::FILE* stream);

// Whether a line's requested result was not computed.
bool NotComputed(const OutputLine& line);

// The 1-based line and column (in code points) of byte `offset` of `sheet`.
struct Position {
  size_t line = 1;
  size_t column = 1;
};
Position PositionOf(std::string_view sheet, size_t offset);

// Writes "texcalc: [SOURCE, ]line L, column C: REASON" to standard error for
// every line not computed; returns how many there were. `source` is empty
// for TeX arguments and the interactive sheet.
size_t ReportNotComputed(const SheetResult& result, std::string_view sheet,
                         const std::string& source, bool color);

// "texcalc: MESSAGE" on standard error, the prefix in bold when coloured.
void ReportError(const std::string& message, bool color);

// One worksheet as a JSON object: its source (null for TeX arguments), and
// every line with its output, status, input span and reason.
std::string JsonSheet(const SheetResult& result, std::string_view sheet, const std::string* source);

// A text as a JSON string literal; the bytes are UTF-8.
std::string JsonString(std::string_view text);

}  // namespace cli
