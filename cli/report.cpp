/*
 * Turns the records of a finished calculation into text, either as diagnostics printed to standard
 * error or as JSON returned to the caller. Both routes take byte spans from the output lines and
 * let PositionOf turn their starts into line and column, so `sheet` has to be the same text the
 * spans were measured in. No state is kept between calls: the colour choice comes in as a bool,
 * which UseColor can supply.
 */
#include "cli/report.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace cli {

namespace {

constexpr const char* kBold = "\x1b[1m";
constexpr const char* kRed = "\x1b[1;31m";
constexpr const char* kReset = "\x1b[0m";

// The switch has no default, so a compiler that checks enum switches can point out a new status;
// until it is named here it prints as "unknown".
const char* StatusName(LineStatus status) {
  switch (status) {
    case LineStatus::kComputed:
      return "computed";
    case LineStatus::kAsTyped:
      return "as-typed";
    case LineStatus::kNotComputed:
      return "not-computed";
    case LineStatus::kApproximate:
      return "approximate";
    case LineStatus::kLimit:
      return "limit";
    case LineStatus::kUnknown:
      break;
  }
  return "unknown";
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Offsets are zero-based bytes while the column counts code points from 1: in "é+x" the x has
// start 3 and column 3.
std::string JsonSpan(std::string_view sheet, Span span) {
  const Position at = PositionOf(sheet, span.start);
  return "{\"start\": " + std::to_string(span.start) + ", \"end\": " + std::to_string(span.end) +
         ", \"line\": " + std::to_string(at.line) + ", \"column\": " + std::to_string(at.column) +
         "}";
}

std::string JsonLine(const OutputLine& line, std::string_view sheet) {
  std::string out = "{\"output\": " + JsonString(line.text) + ", \"status\": \"" +
                    StatusName(line.status) + "\", \"input\": ";
  out += line.hasInput ? JsonSpan(sheet, line.input) : "null";
  out += ", \"reason\": ";
  // An empty reason text gives null here, even when a reason code is set.
  if (line.reason.empty()) return out + "null}";
  return out + "{\"code\": " + JsonString(line.reasonCode) +
         ", \"text\": " + JsonString(line.reason) +
         ", \"span\": " + JsonSpan(sheet, line.reasonSpan) + "}}";
}

}  // namespace

bool UseColor(ColorMode mode, std::FILE* stream) {
  if (mode != ColorMode::kAuto) return mode == ColorMode::kAlways;
  const char* term = std::getenv("TERM");
  const char* noColor = std::getenv("NO_COLOR");
  // An empty NO_COLOR counts as unset.
  if (noColor != nullptr && *noColor != '\0') return false;
  if (term == nullptr || std::strcmp(term, "dumb") == 0) return false;
  return isatty(fileno(stream)) != 0;
}

// kLimit counts as not computed, while approximate and unknown lines cause no diagnostic.
bool NotComputed(const OutputLine& line) {
  return line.status == LineStatus::kNotComputed || line.status == LineStatus::kLimit;
}

Position PositionOf(std::string_view sheet, size_t offset) {
  Position at;
  for (size_t i = 0; i < offset && i < sheet.size(); ++i) {
    if (sheet[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else if (!IsContinuationByte(sheet[i])) {
      ++at.column;
    }
  }
  return at;
}

size_t ReportNotComputed(const SheetResult& result, std::string_view sheet,
                         const std::string& source, bool color) {
  size_t count = 0;
  for (const OutputLine& line : result.lines) {
    if (!NotComputed(line)) continue;
    ++count;
    // Without a reason text the diagnostic points at the start of the input line.
    const Position at =
        PositionOf(sheet, line.reason.empty() ? line.input.start : line.reasonSpan.start);
    const std::string where = "texcalc: " + (source.empty() ? "" : source + ", ") + "line " +
                              std::to_string(at.line) + ", column " + std::to_string(at.column) +
                              ":";
    const std::string reason = line.reason.empty() ? "not computed" : line.reason;
    if (color) {
      std::fprintf(stderr, "%s%s%s %s%s%s\n", kBold, where.c_str(), kReset, kRed, reason.c_str(),
                   kReset);
    } else {
      std::fprintf(stderr, "%s %s\n", where.c_str(), reason.c_str());
    }
  }
  return count;
}

void ReportError(const std::string& message, bool color) {
  if (color) {
    std::fprintf(stderr, "%stexcalc:%s %s\n", kBold, kReset, message.c_str());
  } else {
    std::fprintf(stderr, "texcalc: %s\n", message.c_str());
  }
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would compare below 0x20 and be escaped; as
    // unsigned they pass through and the UTF-8 stays intact.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonSheet(const SheetResult& result, std::string_view sheet,
                      const std::string* source) {
  std::string out =
      "{\"source\": " + (source ? JsonString(*source) : std::string("null")) + ", \"lines\": [";
  for (size_t i = 0; i < result.lines.size(); ++i) {
    out += (i ? ",\n    " : "\n    ") + JsonLine(result.lines[i], sheet);
  }
  return out + (result.lines.empty() ? "]}" : "\n  ]}");
}

}  // namespace cli
