// Replacing names by values and copying expressions, in place on a line.
// Occurrences inside square-bracket groups (annotations) are never touched,
// and every number reference that lands in new text gets a slot of its own.
#include "calc/substitute.h"

#include <algorithm>

#include "calc/cancel.h"
#include "calc/scan.h"

namespace calc {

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

bool IsStoppingCode(char32_t c) { return IsEqualsSign(c) || c == kApproxEquals || c == kResultMark; }

// Whether an equals sign, an approximate-equals sign or a result mark follows
// position p on its own level or on an enclosing one. Only the first code of
// each operand counts.
bool StoppingCodeFollows(const CTString& line, uint32_t p) {
  const uint32_t n = line.Length();
  for (uint32_t u = p; u < n;) {
    const uint32_t end = ExpressionEnd(line, u);
    for (uint32_t q = u; q < end; q = NextOperand(line, q)) {
      if (IsStoppingCode(line[q])) return true;
    }
    u = After(line, std::max(end, u));
  }
  return false;
}

}  // namespace

void FreshenNumbers(CTString& line, uint32_t from, uint32_t to) {
  CalcContext& context = line.Context();
  to = std::min(to, line.Length());
  for (uint32_t i = from; i < to; ++i) {
    if (!IsNumberRef(line[i])) continue;
    const Decimal* slot = context.NumberSlot(line[i]);
    line[i] = slot ? context.AppendNumber(*slot) : kTableFullMark;
  }
}

bool SubstituteText(CTString& line, const CodeString& pattern, const CodeString& replacement,
                    uint32_t from, uint32_t to, SubstituteMode mode) {
  if (pattern.empty()) return false;
  const CodeString cleaned = CleanReplacement(replacement);
  const auto patternLength = static_cast<uint32_t>(pattern.size());
  const auto insertedLength = static_cast<uint32_t>(cleaned.size()) + 2;
  to = std::min(to, line.Length());
  bool replaced = false;
  bool inside = false;
  // Substituting definitions polls the cancel flag at every position: finding
  // which occurrences an equals sign follows scans the rest of the line, so
  // one call on a long line that substitution has grown can take long.
  const bool pollCancel = mode == SubstituteMode::kRightOfEquals;
  for (uint32_t p = Next(line, from); p + patternLength <= to;) {
    if (pollCancel && CancelRequested()) break;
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
        (mode == SubstituteMode::kRightOfEquals && StoppingCodeFollows(line, p))) {
      p = After(line, p);
      continue;
    }
    line.replace(p, patternLength, U"{" + cleaned + U"}");
    FreshenNumbers(line, p, p + insertedLength);
    to = to - patternLength + insertedLength;
    p += insertedLength;
    replaced = true;
  }
  return replaced;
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
