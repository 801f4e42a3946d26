#include "calc/reader.h"

#include <algorithm>
#include <optional>
#include <string>

#include "calc/decimal.h"
#include "calc/scan.h"

namespace calc {

namespace {

constexpr char32_t kFullWidthDigitZero = 0xFF10;
constexpr char32_t kFullWidthDigitNine = 0xFF19;
constexpr char32_t kFullWidthStop = 0xFF0E;

// The operand after the one at p. The scans always move forward at a
// top-level position; the guard keeps every walk finite even if they did not.
uint32_t StepOperand(const CTString& line, uint32_t p) {
  return std::max(NextOperand(line, p), p + 1);
}

bool IsFullWidthDigit(char32_t c) { return c >= kFullWidthDigitZero && c <= kFullWidthDigitNine; }

// Characters that blanks are removed between. The full-width stop belongs to a
// number token but is not one of them.
bool IsNumberChar(char32_t c) {
  return (c >= U'0' && c <= U'9') || IsFullWidthDigit(c) || c == U'.' || c == U',';
}

bool IsJoinBlank(char32_t c) { return c == U' ' || c == kIdeographicSpace; }

// The command whose name follows at p, trying the names in reading order.
const CommandEntry* MatchCommand(const CTString& line, size_t p) {
  const std::u32string_view rest = std::u32string_view(line).substr(p);
  for (const CommandEntry& entry : kCommandTable) {
    if (rest.starts_with(entry.name)) return &entry;
  }
  return nullptr;
}

}  // namespace

CodeString SplitChain(CTString& line) {
  const uint32_t end = ExpressionEnd(line, 0);
  std::optional<uint32_t> valueStart;
  for (uint32_t a = Next(line, 0); a < end; a = StepOperand(line, a)) {
    if (!IsEqualsSign(line[a])) continue;
    if (!valueStart) {
      valueStart = NextOperand(line, a);
      continue;
    }
    CodeString rest = line.substr(*valueStart);
    line.erase(a);
    return rest;
  }
  return {};
}

void ReadLine(CTString& line) {
  JoinNumberBlanks(line);
  ReadCommands(line);
  MarkResult(line);
  ReadSubscripts(line);
  ReadNumbers(line);
}

// One pass that copies the line and skips every run of blanks lying between
// two number characters.
void JoinNumberBlanks(CTString& line) {
  const size_t n = line.size();
  CodeString out;
  out.reserve(n);
  for (size_t p = 0; p < n;) {
    out.push_back(line[p]);
    size_t i = p + 1;
    if (IsNumberChar(line[p])) {
      while (i < n && IsJoinBlank(line[i])) ++i;
      if (i == n || !IsNumberChar(line[i])) i = p + 1;
    }
    p = i;
  }
  line.Codes() = std::move(out);
}

// One pass from the start. A replacement never makes an earlier backslash
// match (a code follows it, not a letter), so this gives what searching again
// from the start after every replacement gives.
void ReadCommands(CTString& line) {
  if (line.find(U'\\') == CodeString::npos) return;
  CodeString out;
  out.reserve(line.size());
  for (size_t p = 0; p < line.size();) {
    if (line[p] == U'\\') {
      if (const CommandEntry* entry = MatchCommand(line, p + 1)) {
        out.push_back(CommandCode(entry->command));
        p += 1 + entry->name.size();
        continue;
      }
    }
    out.push_back(line[p++]);
  }
  line.Codes() = std::move(out);
}

void MarkResult(CTString& line) {
  const uint32_t end = ExpressionEnd(line, 0);
  for (uint32_t b = Next(line, 0); b < end; b = StepOperand(line, b)) {
    if (!IsEqualsSign(line[b])) continue;
    const uint32_t n = NextOperand(line, b);
    if (n < line.Length() && line[n] != U'[') continue;
    const CodeString left = line.substr(0, b);
    line[b] = kResultMark;
    line.insert(b + 1, 1, U' ');
    line.insert(b + 2, left);
    return;
  }
}

namespace {

// Whether some "_" follows a closing bracket with only blanks between. Only
// then can a bracket group take a subscript, so the reading of subscripts
// skips the scan to the end of every group otherwise (a line of many opening
// brackets would make that scan quadratic). Replacing a subscript never makes
// a new such pair.
bool GroupMayTakeSubscript(const CTString& line) {
  bool afterClosing = false;
  for (char32_t c : line) {
    if (c == U'_' && afterClosing) return true;
    if (text::CalcCharClass(c) != 0) afterClosing = IsClosingBracket(c);
  }
  return false;
}

}  // namespace

// One forward pass that copies the line into a new one. The scans after a
// replacement only look forward from the end of the replaced stretch, where
// the old line and the new one agree, so they can run on the old line.
void ReadSubscripts(CTString& line) {
  const bool groupsMayTakeSubscripts = GroupMayTakeSubscript(line);
  CodeString out;
  size_t copied = 0;
  for (uint32_t a = Next(line, 0); a < line.Length(); a = After(line, a)) {
    const char32_t c = line[a];
    if (IsCommandCode(c) || (IsOpeningBracket(c) && !groupsMayTakeSubscripts)) continue;
    const uint32_t aEnd = OperandEnd(line, a);
    const uint32_t u = Next(line, aEnd);
    if (line.At(u) != U'_') continue;
    const uint32_t g = NextOperand(line, u);
    if (g >= line.Length()) continue;
    const uint32_t gEnd = OperandEnd(line, g);
    CodeString text = line.substr(a, aEnd - a);
    text.push_back(U'_');
    text.append(line, g, gEnd - g);
    const std::optional<char32_t> code = line.Context().FindOrAppendFragment(text);
    if (!code) continue;
    out.append(line, copied, a - copied);
    out.push_back(*code);
    copied = gEnd;
    a = gEnd - 1;  // the scan goes on at the first token after the replaced stretch
  }
  if (copied == 0) return;
  out.append(line, copied);
  line.Codes() = std::move(out);
}

namespace {

// Reads the number token at codes[start, end): appends its number reference
// to `out`, or the token itself (with full-width digits and stops made ASCII)
// when the parser rejects it. A text without any digit (a lone ".", which the
// parser would take as 0) is not a number.
void ReadNumberToken(const CTString& line, size_t start, size_t end, CodeString& out) {
  CodeString token;
  std::string text;
  bool hasDigit = false;
  for (size_t q = start; q < end; ++q) {
    char32_t c = line[q];
    if (IsFullWidthDigit(c)) c -= 0xFEE0;
    if (c == kFullWidthStop) c = U'.';
    token.push_back(c);
    if (c == U',') continue;
    hasDigit = hasDigit || (c >= U'0' && c <= U'9');
    text.push_back(static_cast<char>(c & 0xFF));
  }
  const std::optional<Decimal> value = hasDigit ? ParseDecimal(text) : std::nullopt;
  if (value) {
    out.push_back(line.Context().AppendNumber(*value));
  } else {
    out.append(token);
  }
}

}  // namespace

// One pass over the number tokens, left to right, so the slots are taken in
// the order the numbers stand in the line. A bracket group holding one number
// token also counts as digits to the operand classifier, but its text starts
// with the bracket, which the parser always rejects; the token inside is read
// on its own, so only the tokens themselves need reading.
void ReadNumbers(CTString& line) {
  const size_t n = line.size();
  CodeString out;
  out.reserve(n);
  for (size_t p = 0; p < n;) {
    if (!IsDigitClass(line[p])) {
      out.push_back(line[p++]);
      continue;
    }
    size_t end = p + 1;
    while (end < n && IsDigitClass(line[end])) ++end;
    ReadNumberToken(line, p, end, out);
    p = end;
  }
  line.Codes() = std::move(out);
}

}  // namespace calc
