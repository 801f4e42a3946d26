#include "calc/reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc/cancel.h"
#include "calc/commands.h"
#include "calc/decimal.h"
#include "calc/dialect.h"
#include "calc/scan.h"
#include "text/debug_assert.h"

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

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// The command whose name follows at p, the longest name that matches (the
// wide dialect's names too when `wide`), and the length of that name.
struct NameMatch {
  const CommandRow* row = nullptr;
  size_t length = 0;
};

void TryName(NameMatch& best, const CommandRow& row, std::u32string_view name,
             std::u32string_view rest) {
  if (!name.empty() && name.size() > best.length && rest.starts_with(name)) {
    best = {&row, name.size()};
  }
}

NameMatch MatchCommand(const CTString& line, size_t p, bool wide) {
  const std::u32string_view rest = std::u32string_view(line).substr(p);
  NameMatch best;
  for (const CommandRow& row : kCommandRows) {
    TryName(best, row, row.name, rest);
    if (!wide) continue;
    for (const std::u32string_view name : row.wideNames) TryName(best, row, name, rest);
  }
  return best;
}

// The length of the name of an unknown command after the backslash at p: its
// letters; 0 when no letter follows.
size_t UnknownNameLength(const CTString& line, size_t p) {
  size_t q = p + 1;
  while (q < line.size() && IsAsciiLetter(line[q])) ++q;
  return q - p - 1;
}

bool HasTwoEqualsSigns(const CTString& line) {
  const auto equals = [](char32_t c) { return IsEqualsSign(c); };
  const auto first = std::find_if(line.begin(), line.end(), equals);
  return first != line.end() && std::find_if(first + 1, line.end(), equals) != line.end();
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

// Each rest starts at a top-level operand of the line, so its own scan meets
// the same operands and stops at the same level end as the scan of the whole
// line from there: its first equals sign is the next one of the line, and the
// rest is cut before the one after that. Cutting the rests one by one would
// copy and scan the tail of the line once per equals sign.
std::vector<std::pair<uint32_t, uint32_t>> ChainPieces(const CTString& line) {
  std::vector<std::pair<uint32_t, uint32_t>> pieces;
  // A cut is made only at a second equals sign, so a line with at most one
  // is one piece without scanning its operands.
  if (!HasTwoEqualsSigns(line)) {
    pieces.emplace_back(0, line.Length());
    return pieces;
  }
  const uint32_t end = ExpressionEnd(line, 0);
  uint32_t start = 0;
  // The value after the equals sign before the last one met: where the next
  // piece starts.
  uint32_t value = 0;
  bool anyEquals = false;
  for (uint32_t a = Next(line, 0); a < end; a = StepOperand(line, a)) {
    if (!IsEqualsSign(line[a])) continue;
    if (anyEquals) {
      pieces.emplace_back(start, a);
      start = value;
    }
    value = NextOperand(line, a);
    anyEquals = true;
  }
  pieces.emplace_back(start, line.Length());
  return pieces;
}

void ReadLine(CTString& line, const ReadOptions& options) {
  line.Codes() = ReadDialect(line.Codes(), options.wide);
  JoinNumberBlanks(line);
  ReadCommands(line, options.wide);
  MarkResult(line);
  ReadSubscripts(line);
  ReadNumbers(line);
}

// One pass that copies the line and skips every run of blanks lying between
// two number characters.
void JoinNumberBlanks(CTString& line) {
  const size_t n = line.size();
  // Only a blank right after a number character can be dropped.
  bool anyJoin = false;
  for (size_t p = 0; p + 1 < n && !anyJoin; ++p) {
    anyJoin = IsNumberChar(line[p]) && IsJoinBlank(line[p + 1]);
  }
  if (!anyJoin) return;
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
// from the start after every replacement gives. An unknown command becomes
// the fragment of its text, so that its letters are never read as names or
// as the constant e; when the fragment list is full it stays as typed. The
// line is rewritten in place: a command's code is shorter than its name, so
// what is written never reaches what is still to be read.
void ReadCommands(CTString& line, bool wide) {
  const size_t first = line.find(U'\\');
  if (first == CodeString::npos) return;
  CodeString& codes = line.Codes();
  size_t kept = first;
  for (size_t p = first; p < codes.size();) {
    if (codes[p] != U'\\') {
      const size_t backslash = std::min(codes.find(U'\\', p), codes.size());
      std::char_traits<char32_t>::move(codes.data() + kept, codes.data() + p, backslash - p);
      kept += backslash - p;
      p = backslash;
      continue;
    }
    if (const NameMatch match = MatchCommand(line, p + 1, wide); match.row) {
      codes[kept++] = CommandCode(match.row->command);
      p += 1 + match.length;
      continue;
    }
    const size_t length = UnknownNameLength(line, p);
    const std::optional<char32_t> code =
        length == 0 ? std::nullopt
                    : line.Context().FindOrAppendFragment(line.substr(p, length + 1));
    if (!code) {
      codes[kept++] = codes[p++];
      continue;
    }
    codes[kept++] = *code;
    p += length + 1;
  }
  codes.resize(kept);
}

namespace {

// The equals sign that becomes the result mark: the first one among the
// operands of the line's top level that is last or followed by a square
// bracket; the length when there is none.
uint32_t ResultEqualsSign(const CTString& line) {
  // The walk goes from one operand to the next at depth zero, so a closing
  // bracket it meets has no opener: the top level ends there. Every operand
  // before it closes its brackets, so an equals sign the walk meets lies
  // before the level's end, which needs no scan of its own.
  for (uint32_t b = Next(line, 0); b < line.Length(); b = StepOperand(line, b)) {
    if (IsClosingBracket(line[b])) break;
    if (!IsEqualsSign(line[b])) continue;
    const uint32_t n = NextOperand(line, b);
    if (n < line.Length() && line[n] != U'[') continue;
    return b;
  }
  return line.Length();
}

#ifdef TEXCALC_ASSERTIONS
// The same, with the level's end found first.
uint32_t ResultEqualsSignWithinEnd(const CTString& line) {
  const uint32_t end = ExpressionEnd(line, 0);
  for (uint32_t b = Next(line, 0); b < end; b = StepOperand(line, b)) {
    if (!IsEqualsSign(line[b])) continue;
    const uint32_t n = NextOperand(line, b);
    if (n < line.Length() && line[n] != U'[') continue;
    return b;
  }
  return line.Length();
}
#endif

// Room for the first edits of the evaluation (wraps in braces), so that they
// do not move the marked line at once.
constexpr size_t kMarkedRoom = 16;

}  // namespace

void MarkResult(CTString& line) {
  const uint32_t b = ResultEqualsSign(line);
#ifdef TEXCALC_ASSERTIONS
  TEXCALC_ASSERT(b == ResultEqualsSignWithinEnd(line));
#endif
  if (b >= line.Length()) return;
  // The left side, the mark, a blank, a copy of the left side and the rest.
  CodeString marked;
  marked.reserve(line.size() + b + 1 + kMarkedRoom);
  marked.append(line, 0, b);
  marked.push_back(kResultMark);
  marked.push_back(U' ');
  marked.append(line, 0, b);
  marked.append(line, b + 1);
  line.Codes() = std::move(marked);
}

namespace {

using Depths = std::array<int32_t, 3>;

// The depth counter a bracket moves, or -1 for any other code.
int32_t BracketKind(char32_t c) {
  switch (c) {
    case U'{':
    case U'}':
      return 0;
    case U'(':
    case U')':
      return 1;
    case U'[':
    case U']':
      return 2;
    default:
      return -1;
  }
}

// Where the operand scan from each opening bracket of a line stops, for a
// line that does not change: found for all of them in one backward pass over
// the brackets, instead of one scan per bracket, which is quadratic on a line
// of many unclosed brackets. Each bracket moves one depth by one, so the scan
// from an opener stops at the first bracket after which the depths are back
// to their values before the opener (the group closes there), or after which
// one depth is one below its value (a closing bracket without an opener).
class GroupEnds {
 public:
  explicit GroupEnds(const CTString& line) : stop_(line.size()), closes_(line.size()) {
    std::vector<uint32_t> positions;
    std::vector<Depths> before;
    Depths d{0, 0, 0};
    for (uint32_t p = 0; p < line.Length(); ++p) {
      const int32_t k = BracketKind(line[p]);
      if (k < 0) continue;
      positions.push_back(p);
      before.push_back(d);
      d[static_cast<size_t>(k)] += IsOpeningBracket(line[p]) ? 1 : -1;
    }
    before.push_back(d);
    Sweep(line, positions, before);
  }

  // For the opener at p: the bracket the scan stops at (the length when the
  // line ends first), and whether the group closes there.
  uint32_t Stop(uint32_t p) const { return stop_[p]; }
  bool Closes(uint32_t p) const { return closes_[p] != 0; }

 private:
  void Sweep(const CTString& line, const std::vector<uint32_t>& positions,
             const std::vector<Depths>& before) {
    const size_t m = positions.size();
    const uint32_t none = line.Length();
    const auto offset = static_cast<int64_t>(m) + 1;  // depths lie in -m .. m
    std::map<Depths, uint32_t> firstWithDepths;
    std::array<std::vector<uint32_t>, 3> firstWithDepth;
    for (auto& first : firstWithDepth) first.assign(2 * m + 3, none);
    for (size_t i = m; i-- > 0;) {
      const Depths& after = before[i + 1];
      firstWithDepths[after] = positions[i];
      for (size_t k = 0; k < 3; ++k) firstWithDepth[k][Index(after[k], offset)] = positions[i];
      if (!IsOpeningBracket(line[positions[i]])) continue;
      const auto found = firstWithDepths.find(before[i]);
      uint32_t stop = found == firstWithDepths.end() ? none : found->second;
      uint8_t closes = stop < none ? 1 : 0;
      for (size_t k = 0; k < 3; ++k) {
        const uint32_t below = firstWithDepth[k][Index(before[i][k] - 1, offset)];
        if (below < stop) {
          stop = below;
          closes = 0;
        }
      }
      stop_[positions[i]] = stop;
      closes_[positions[i]] = closes;
    }
  }

  static size_t Index(int32_t depth, int64_t offset) { return static_cast<size_t>(depth + offset); }

  std::vector<uint32_t> stop_;
  std::vector<uint8_t> closes_;
};

// OperandEnd on a line that does not change, with the ends of the groups
// looked up: a token, a group, or a command with its argument groups.
uint32_t OperandEndIn(const CTString& line, const GroupEnds& groups, uint32_t p) {
  const uint32_t n = line.Length();
  if (p >= n) return n;
  int32_t count = 1;
  uint32_t t = p;
  if (IsCommandCode(line[p])) {
    count = CommandArgumentCount(line[p]);
    t = Next(line, After(line, p));
  }
  for (;;) {
    if (t >= n) return n;
    if (IsClosingBracket(line[t])) return t;
    uint32_t end = line.TokenEnd(t);
    if (IsOpeningBracket(line[t])) {
      if (!groups.Closes(t)) return groups.Stop(t);
      end = groups.Stop(t) + 1;
    }
    if (--count == 0) return end;
    t = Next(line, end);
  }
}

}  // namespace

// One forward pass that copies the line into a new one. The scans after a
// replacement only look forward from the end of the replaced stretch, where
// the old line and the new one agree, so they can all run on the old line.
void ReadSubscripts(CTString& line) {
  if (line.find(U'_') == CodeString::npos) return;
  const GroupEnds groups(line);
  CodeString out;
  size_t copied = 0;
  for (uint32_t a = Next(line, 0); a < line.Length(); a = After(line, a)) {
    if (IsCommandCode(line[a])) continue;
    const uint32_t aEnd = OperandEndIn(line, groups, a);
    const uint32_t u = Next(line, aEnd);
    if (line.At(u) != U'_') continue;
    const uint32_t g = Next(line, u + 1);
    if (g >= line.Length()) continue;
    const uint32_t gEnd = OperandEndIn(line, groups, g);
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

// Reads the number token at codes[start, end) and writes from `at` on, at or
// before `start`, its number reference, or the token itself (with full-width
// digits and stops made ASCII) when the parser rejects it; returns how many
// codes it wrote. A text without any digit (a lone ".", which the parser
// would take as 0) is not a number.
size_t ReadNumberToken(CTString& line, size_t start, size_t end, size_t at) {
  // The commonest number, plain digits, is read without building its text.
  const std::u32string_view codes = std::u32string_view(line).substr(start, end - start);
  if (const std::optional<int64_t> value = ShortDigitsInteger(codes)) {
    line[at] = line.Context().AppendNumber(Decimal(*value));
    return 1;
  }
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
    line[at] = line.Context().AppendNumber(*value);
    return 1;
  }
  std::copy(token.begin(), token.end(), line.begin() + static_cast<std::ptrdiff_t>(at));
  return token.size();
}

}  // namespace

// One pass over the number tokens, left to right, so the slots are taken in
// the order the numbers stand in the line. A bracket group holding one number
// token also counts as digits to the operand classifier, but its text starts
// with the bracket, which the parser always rejects; the token inside is read
// on its own, so only the tokens themselves need reading. The line is
// rewritten in place: a token becomes one code or stays as long as it is.
void ReadNumbers(CTString& line) {
  const size_t n = line.size();
  size_t kept = 0;
  for (size_t p = 0; p < n;) {
    if (!IsDigitClass(line[p])) {
      const size_t start = p;
      while (p < n && !IsDigitClass(line[p])) ++p;
      std::char_traits<char32_t>::move(line.data() + kept, line.data() + start, p - start);
      kept += p - start;
      continue;
    }
    size_t end = p + 1;
    while (end < n && IsDigitClass(line[end])) ++end;
    OfferProgress(line);
    kept += ReadNumberToken(line, p, end, kept);
    p = end;
  }
  line.resize(kept);
}

}  // namespace calc
