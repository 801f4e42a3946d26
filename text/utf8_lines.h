// The lines of a UTF-8 text as hosts of the handle interface write them:
// separated by LF, CRLF or CR. A text of n separators has n + 1 lines, so the
// empty text is one empty line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// A stretch of bytes of a text: start inclusive, end exclusive.
struct ByteSpan {
  size_t start = 0;
  size_t end = 0;
};

// The byte spans of the lines, the separators left out.
std::vector<ByteSpan> LineSpans(std::string_view bytes);

// The lines as UTF-16 units joined by single line feeds (unit 10), as the
// unit-by-unit instances take them. The bytes must be valid UTF-8.
std::u16string LinesAsUnits(std::string_view bytes, const std::vector<ByteSpan>& lines);

// The byte offset in `line` (valid UTF-8) after its first `units` UTF-16
// units; the line's length when it has fewer.
size_t ByteOffsetOfUnit(std::string_view line, size_t units);

}  // namespace text
