// Replacing names by values and copying expressions, in place on a line.
// Occurrences inside square-bracket groups (annotations) are never touched,
// and every number reference that lands in new text gets a slot of its own.
#include "calc/substitute.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "calc/cancel.h"
#include "calc/scan.h"

namespace calc {

bool IsStoppingCode(char32_t c) { return IsEqualsSign(c) || c == kApproxEquals || c == kResultMark; }

namespace {

// The replacement as it is inserted: without blanks and without
// square-bracket parts (an unclosed one runs to the end).
CodeString CleanReplacement(const CodeString& replacement) {
  CodeString out;
  bool inBrackets = false;
  for (char32_t c : replacement) {
    if (inBrackets) {
      inBrackets = c != U']';
    } else if (c == U'[') {
      inBrackets = true;
    } else if (c != U' ' && c != kIdeographicSpace) {
      out.push_back(c);
    }
  }
  return out;
}

bool MatchesAt(const CTString& line, const CodeString& pattern, uint32_t p) {
  for (uint32_t i = 0; i < pattern.size(); ++i) {
    if (line[p + i] != pattern[i]) return false;
    if (ClassifyOperand(line, p + i) != OperandKind::kSymbol) return false;
  }
  return true;
}

}  // namespace

// Where the walk from a position goes on. Inside a level the walk goes from
// operand to operand; at the level's end it steps over the closing bracket
// into the enclosing level. The level's end is found only where the operands
// around the position do not show it: after an operand that closes its
// brackets the depths stand at zero, so the next token lies inside the level
// unless it is a closing bracket or a group left open to the line's end.
uint32_t StoppingCodes::NextStep(const CTString& line, uint32_t q) {
  const uint32_t n = line.Length();
  if (IsClosingBracket(line[q])) return After(line, q);
  const uint32_t operandEnd = OperandEnd(line, q);
  if (operandEnd >= n) {
    // The operand runs to the line's end, closed or not: the plain rule.
    return After(line, std::max(ExpressionEnd(line, q), q));
  }
  const uint32_t next = Next(line, operandEnd);
  if (next >= n) return n;
  if (IsClosingBracket(line[next])) return After(line, next);
  if (!IsOpeningBracket(line[next]) || InsideLevel(line, next)) return next;
  return After(line, operandEnd);
}

// Whether the walk meets a stopping code at q: one that lies inside its level
// (its operand is looked at). A stopping code is no closing bracket, so it
// lies inside its level unless its operand runs to the line's end past the
// level's end. The walk ends there, so where it would go on is not looked for
// (that could mean scanning a group that runs to the line's end).
bool StoppingCodes::StopsAt(const CTString& line, uint32_t q) {
  if (!IsStoppingCode(line[q])) return false;
  if (OperandEnd(line, q) < line.Length()) return true;
  return q < ExpressionEnd(line, q);
}

bool StoppingCodes::Follows(const CTString& line, uint32_t p, int64_t shift) {
  const uint32_t n = line.Length();
  if (questions_ < kUnkeptQuestions) {
    // Most lines are asked once or twice: those walks keep nothing.
    ++questions_;
    for (uint32_t q = p; q < n; q = NextStep(line, q)) {
      if (StopsAt(line, q)) return true;
    }
    return false;
  }
  if (known_.empty()) {
    known_.assign(positions_, kUnknown);
    visited_.reserve(kFirstVisits);
  }
  visited_.clear();
  bool follows = false;
  for (uint32_t q = p; q < n;) {
    const int8_t known = known_[Original(q, shift)];
    if (known != kUnknown) {
      follows = known == kYes;
      break;
    }
    visited_.push_back(q);
    if (StopsAt(line, q)) {
      follows = true;
      break;
    }
    q = NextStep(line, q);
  }
  for (uint32_t q : visited_) known_[Original(q, shift)] = follows ? kYes : kNo;
  return follows;
}

size_t StoppingCodes::Original(uint32_t q, int64_t shift) const {
  return static_cast<size_t>(static_cast<int64_t>(q) - shift);
}

namespace {

// Gives every number reference among the codes a fresh slot with its value.
template <typename Codes>
void FreshenCodes(CalcContext& context, Codes& codes, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (!IsNumberRef(codes[i])) continue;
    const Decimal* slot = context.NumberSlot(codes[i]);
    codes[i] = slot ? context.AppendNumber(*slot) : kTableFullMark;
  }
}

// Whether the pattern occurs as codes within from .. to-1: where it does not,
// nothing can be replaced and nothing need be prepared.
bool OccursWithin(const CTString& line, const CodeString& pattern, uint32_t from, uint32_t to) {
  if (from >= to) return false;
  const size_t at = line.find(pattern, from);
  return at != CodeString::npos && at + pattern.size() <= to;
}

// The first position from p on that holds the code `head` or a square
// bracket, or the line's length.
uint32_t NextOfInterest(const CTString& line, uint32_t p, char32_t head) {
  const uint32_t n = line.Length();
  while (p < n && line[p] != head && line[p] != U'[' && line[p] != U']') ++p;
  return p;
}

}  // namespace

void FreshenNumbers(CTString& line, uint32_t from, uint32_t to) {
  FreshenCodes(line.Context(), line, from, std::min(to, line.Length()));
}

namespace {

// One past the last stopping code of the line, or 0 when it holds none.
uint32_t AfterLastStoppingCode(const CTString& line) {
  for (uint32_t i = line.Length(); i > 0; --i) {
    if (IsStoppingCode(line[i - 1])) return i;
  }
  return 0;
}

// The positions of the occurrences to replace, found on the line as it
// stands: the first apart, so that a single occurrence needs no list.
struct Occurrences {
  uint32_t first = UINT32_MAX;
  std::vector<uint32_t> rest;

  bool Empty() const { return first == UINT32_MAX; }
  size_t Count() const { return Empty() ? 0 : 1 + rest.size(); }
  uint32_t operator[](size_t i) const { return i == 0 ? first : rest[i - 1]; }
  void Add(uint32_t p) {
    if (Empty()) {
      first = p;
    } else {
      rest.push_back(p);
    }
  }
};

Occurrences FindOccurrences(const CTString& line, const CodeString& pattern, uint32_t from,
                            uint32_t to, SubstituteMode mode) {
  Occurrences found;
  const auto patternLength = static_cast<uint32_t>(pattern.size());
  bool inside = false;
  // Substituting definitions polls the stop check at every position, since
  // one call on a long line that substitution has grown can take long.
  const bool pollCancel = mode == SubstituteMode::kRightOfEquals;
  std::optional<StoppingCodes> stopping;
  if (mode == SubstituteMode::kRightOfEquals) stopping.emplace(line);
  // No stopping code can follow an occurrence after the last one on the line,
  // so that its walk is spared.
  const uint32_t stopsBefore = stopping ? AfterLastStoppingCode(line) : 0;
  const char32_t head = pattern.front();
  for (uint32_t p = Next(line, from); p + patternLength <= to;) {
    // Every token between here and the next code that can start an
    // occurrence or open or close a square-bracket group is only stepped
    // over; such codes are tokens of their own, so the scan lands on the
    // token it would have reached step by step.
    p = NextOfInterest(line, p, head);
    if (p + patternLength > to) break;
    if (pollCancel && CancelRequested(line)) break;
    const char32_t c = line[p];
    if (!inside && c == U'[') {
      inside = true;
      p = After(line, p);
      continue;
    }
    if (inside) {
      inside = c != U']';
      p = After(line, p);
      continue;
    }
    if (!MatchesAt(line, pattern, p) ||
        (p < stopsBefore && stopping->Follows(line, p, 0))) {
      p = After(line, p);
      continue;
    }
    found.Add(p);
    p += patternLength;
  }
  return found;
}

// Writes "{" + cleaned + "}" at `at`.
void WriteBraced(CodeString& line, size_t at, const CodeString& cleaned) {
  line[at] = U'{';
  std::copy(cleaned.begin(), cleaned.end(), line.begin() + static_cast<std::ptrdiff_t>(at + 1));
  line[at + 1 + cleaned.size()] = U'}';
}

// Replaces the occurrences, each `patternLength` codes, by the braced text in
// place: the codes between them move once, from the back when the line
// grows and from the front when it shrinks.
void ReplaceOccurrences(CodeString& line, const Occurrences& found, size_t patternLength,
                        const CodeString& cleaned) {
  const size_t inserted = cleaned.size() + 2;
  const size_t count = found.Count();
  const size_t n = line.size();
  const auto at = [&](size_t i) { return static_cast<std::ptrdiff_t>(i); };
  if (inserted >= patternLength) {
    line.resize(n + count * (inserted - patternLength));
    size_t sourceEnd = n;
    size_t targetEnd = line.size();
    for (size_t i = count; i-- > 0;) {
      const size_t p = found[i];
      const size_t tail = sourceEnd - (p + patternLength);
      std::copy_backward(line.begin() + at(p + patternLength), line.begin() + at(sourceEnd),
                         line.begin() + at(targetEnd));
      targetEnd -= tail + inserted;
      WriteBraced(line, targetEnd, cleaned);
      sourceEnd = p;
    }
    return;
  }
  size_t target = found[0];
  for (size_t i = 0; i < count; ++i) {
    const size_t p = found[i];
    WriteBraced(line, target, cleaned);
    target += inserted;
    const size_t sourceEnd = i + 1 < count ? found[i + 1] : n;
    std::copy(line.begin() + at(p + patternLength), line.begin() + at(sourceEnd),
              line.begin() + at(target));
    target += sourceEnd - (p + patternLength);
  }
  line.resize(target);
}

}  // namespace

// The occurrences are all found on the line as it stands, since every
// question the scan asks looks only at the codes from its position on, which
// replacing earlier occurrences does not change; then they are replaced in
// one pass, so that many of them cost one move of the line rather than one
// each.
bool SubstituteText(CTString& line, const CodeString& pattern, const CodeString& replacement,
                    uint32_t from, uint32_t to, SubstituteMode mode) {
  if (pattern.empty()) return false;
  to = std::min(to, line.Length());
  if (!OccursWithin(line, pattern, from, to)) return false;
  const Occurrences found = FindOccurrences(line, pattern, from, to, mode);
  if (found.Empty()) return false;
  const CodeString cleaned = CleanReplacement(replacement);
  ReplaceOccurrences(line.Codes(), found, pattern.size(), cleaned);
  // Fresh slots in the order of the occurrences, as replacing them one by
  // one gives them.
  const int64_t growth = static_cast<int64_t>(cleaned.size() + 2) - static_cast<int64_t>(pattern.size());
  for (size_t i = 0; i < found.Count(); ++i) {
    const auto p = static_cast<size_t>(static_cast<int64_t>(found[i]) + static_cast<int64_t>(i) * growth);
    FreshenCodes(line.Context(), line, p + 1, p + 1 + cleaned.size());
  }
  return true;
}

bool HasOccurrenceRightOfEquals(const CTString& line, const CodeString& pattern) {
  if (pattern.empty() || !OccursWithin(line, pattern, 0, line.Length())) return false;
  return !FindOccurrences(line, pattern, 0, line.Length(), SubstituteMode::kRightOfEquals).Empty();
}

void CopyExpression(CTString& line, uint32_t from, uint32_t at) {
  const uint32_t end = ExpressionEnd(line, from);
  if (end <= from) return;
  at = std::min(at, line.Length());
  const CodeString copy = line.substr(from, end - from);
  line.insert(at, copy);
  FreshenNumbers(line, at, at + static_cast<uint32_t>(copy.size()));
}

void SubstituteVariable(CTString& line, uint32_t variable, uint32_t value, uint32_t from,
                        uint32_t to) {
  const OperandKind kind = ClassifyOperand(line, variable);
  if (kind != OperandKind::kSymbol && kind != OperandKind::kMonomial) return;
  const uint32_t u = FirstInnerToken(line, variable);
  const uint32_t patternEnd = kind == OperandKind::kSymbol ? u + 1 : ExpressionEnd(line, u);
  if (patternEnd <= u || value >= line.Length()) return;
  const CodeString pattern = line.substr(u, patternEnd - u);
  const uint32_t valueEnd = ExpressionEnd(line, value);
  const CodeString replacement =
      valueEnd > value ? line.substr(value, valueEnd - value) : CodeString();
  SubstituteText(line, pattern, replacement, from, to, SubstituteMode::kEverywhere);
}

}  // namespace calc
