/*
 * Runs a whole UTF-8 worksheet through one calculator instance and describes each line it writes.
 * Calculate splits the input into byte spans, Feed passes the same lines to the calculator as
 * UTF-16 units, and the conversion leaves its output in calculator_.written. Described then turns
 * each written line into text, status, reason and byte spans, using the source index and unit
 * offsets the line carries. Those indexes only make sense against the spans of the same input, so
 * feeding, converting and describing must stay in this order within one call.
 */
#include "calc/worksheet.h"

#include <algorithm>
#include <utility>

#include "text/utf.h"

namespace calc {

namespace {

std::string ReasonText(const LineNote& note) {
  switch (note.reason) {
    case Reason::kNone: return {};
    case Reason::kNotComputable: return "the expression could not be reduced to a number";
    case Reason::kUndefinedName: return text::CodePointsToUtf8(note.subject) + " has no value";
    case Reason::kDivisionByZero: return "division by zero";
    case Reason::kDomain: return "outside the domain of the function";
    case Reason::kTooManyTerms: return "a sum of more than 10000 terms";
    case Reason::kTooDeep: return "nested too deep";
    case Reason::kTableFull: return "the table of numbers is full";
    case Reason::kUnknownCommand: return "a command the calculator does not know";
    case Reason::kUnbalanced: return "unbalanced brackets";
    case Reason::kCancelled: return "cancelled";
    case Reason::kTooLong: return "substitution would make the line too long";
  }
  return "not computed";
}

// The order of the tests matters: an unmarked line counts as typed whatever its note says, and a
// computed one never reports a reason.
LineStatus StatusOf(const WrittenLine& line) {
  if (!line.marked) return LineStatus::kAsTyped;
  if (line.computed) return line.approximate ? LineStatus::kApproximate : LineStatus::kComputed;
  return IsLimit(line.note.reason) ? LineStatus::kLimit : LineStatus::kNotComputed;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the match at `at` is part of a command's name (\max for x).
bool InsideCommandName(std::string_view text, size_t at) {
  // Walks back to the start of the run of letters. For \max and the x at 3, i stops at 1 and the
  // backslash at 0 gives true; for 2x, i stays at 1 and the digit before it gives false.
  size_t i = at;
  while (i > 0 && IsAsciiLetter(text[i - 1])) --i;
  return i > 0 && text[i - 1] == '\\';
}

// The first place of `name` in `span` of `text` outside command names, or
// the whole span when there is none.
text::ByteSpan NameSpan(std::string_view text, text::ByteSpan span, const std::string& name) {
  // Matches are offsets within the span, so span.start is added back on return. An empty name
  // would match everywhere and is ruled out by the loop condition.
  const std::string_view inside = text.substr(span.start, span.end - span.start);
  for (size_t at = inside.find(name); !name.empty() && at != std::string_view::npos;
       at = inside.find(name, at + 1)) {
    if (!InsideCommandName(inside, at)) {
      return {span.start + at, span.start + at + name.size()};
    }
  }
  return span;
}

// The byte span of the input that a written line came from.
text::ByteSpan InputSpan(std::string_view utf8, const std::vector<text::ByteSpan>& spans,
                         const WrittenLine& line) {
  // A source index past the end falls back to the last span; spans must not be empty, or size() -
  // 1 wraps around.
  const text::ByteSpan whole = spans[line.source < spans.size() ? line.source : spans.size() - 1];
  const std::string_view source = utf8.substr(whole.start, whole.end - whole.start);
  // Offsets count UTF-16 units, not bytes: in "éx" the x is at unit 1 but at byte 2.
  return {whole.start + text::ByteOffsetOfUnit(source, line.sourceOffset),
          whole.start + text::ByteOffsetOfUnit(source, line.sourceEnd)};
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// A line's codes as UTF-8. Input characters above U+FFFF arrive as two
// surrogate codes, which are joined again through UTF-16.
std::string LineText(const CodeString& codes) {
  if (std::none_of(codes.begin(), codes.end(), IsSurrogate)) return text::CodePointsToUtf8(codes);
  std::u16string units;
  units.reserve(codes.size());
  for (const char32_t c : codes) text::AppendUtf16(c, units);
  return text::Utf16ToUtf8(units);
}

WorksheetLine Described(std::string_view utf8, const std::vector<text::ByteSpan>& spans,
                        const WrittenLine& written) {
  WorksheetLine line;
  line.text = LineText(written.text);
  line.input = InputSpan(utf8, spans, written);
  line.status = StatusOf(written);
  if (line.status == LineStatus::kNotComputed || line.status == LineStatus::kLimit) {
    line.reason = written.note.reason;
    line.reasonText = ReasonText(written.note);
    line.reasonSpan = line.reason == Reason::kUndefinedName
                          ? NameSpan(utf8, line.input, text::CodePointsToUtf8(written.note.subject))
                          : line.input;
  } else {
    line.reasonSpan = line.input;
  }
  return line;
}

}  // namespace

void Worksheet::Feed(std::string_view utf8, const std::vector<text::ByteSpan>& spans) {
  // Clearing before StartLine gives the first line source 0, so source numbers match the indexes
  // of spans.
  calculator_.lines.clear();
  calculator_.StartLine();
  try {
    for (const char16_t unit : text::LinesAsUnits(utf8, spans)) calculator_.AppendUnit(unit);
  } catch (...) {
    // Drops a half-fed worksheet before passing the exception on.
    calculator_.lines.clear();
    throw;
  }
}

bool Worksheet::Calculate(std::string_view utf8, const WorksheetOptions& options) {
  const std::vector<text::ByteSpan> spans = text::LineSpans(utf8);
  Feed(utf8, spans);
  // Nothing else in this class resets the flag, so without this a cancelled run would stop the
  // next one too.
  cancel_.store(false, std::memory_order_relaxed);
  const bool done = calculator_.ConvertOrThrow(
      options.fractionDigits, options.largeExponent, options.smallExponent, options.napierE,
      options.keepDefinitions, options.integrationRule, options.integrationSteps,
      options.markApproximate);
  if (!done) {
    result_.clear();
    lines_.clear();
    selfSubstitution_ = false;
    return false;
  }
  // Allocations happen on these locals; the members change only by moves afterwards, so a throw
  // here keeps the previous result.
  std::vector<WorksheetLine> lines;
  lines.reserve(calculator_.written.size());
  std::string result;
  result.reserve(utf8.size() * 2);
  for (const WrittenLine& written : calculator_.written) {
    lines.push_back(Described(utf8, spans, written));
    if (lines.size() > 1) result += '\n';
    result += lines.back().text;
  }
  calculator_.written.clear();
  result_ = std::move(result);
  lines_ = std::move(lines);
  selfSubstitution_ = calculator_.selfSubstitution != 0;
  return true;
}

}  // namespace calc
