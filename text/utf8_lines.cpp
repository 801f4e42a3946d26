/*
 * Splits UTF-8 text into byte spans, joins those lines as UTF-16, and maps a unit count within a
 * line back to a byte offset. LineSpans can compare single bytes because no byte of a multi-byte
 * sequence equals CR or LF.
 */
#include "text/utf8_lines.h"

#include <optional>

#include "text/utf.h"

namespace text {

std::vector<ByteSpan> LineSpans(std::string_view bytes) {
  std::vector<ByteSpan> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    lines.push_back({start, i});
    // CRLF counts as one separator; without this skip it would add an empty line.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back({start, bytes.size()});
  return lines;
}

std::u16string LinesAsUnits(std::string_view bytes, const std::vector<ByteSpan>& lines) {
  std::u16string units;
  units.reserve(bytes.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) units.push_back(u'\n');
    const std::optional<std::u16string> line =
        Utf8ToUtf16(bytes.substr(lines[k].start, lines[k].end - lines[k].start));
    if (line) units += *line;
  }
  return units;
}

size_t ByteOffsetOfUnit(std::string_view line, size_t units) {
  size_t i = 0;
  // A count that ends inside a surrogate pair moves past the whole character: 1 unit into a
  // four-byte sequence gives offset 4.
  for (size_t counted = 0; counted < units && i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    counted += length == 4 ? 2 : 1;  // a code point above U+FFFF is a surrogate pair
    i += length;
  }
  return i < line.size() ? i : line.size();
}

}  // namespace text
