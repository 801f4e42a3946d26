#include "text2tex/operand_bounds.h"

#include <algorithm>

#include "text/bracket_depths.h"
#include "text/debug_assert.h"

namespace text2tex {

namespace {

using Depths = text::BracketDepths;

bool IsOpener(char32_t u) { return u == u'{' || u == u'(' || u == u'['; }
bool IsCloser(char32_t u) { return u == u'}' || u == u')' || u == u']'; }

// The sign tests made at depth zero when the operand did not open with a
// bracket; `afterStart` is false at the start position itself.
bool EndsAtSign(char32_t u, bool afterStart, OperandEndMode mode) {
  switch (mode) {
    case OperandEndMode::EndAtOperator:
      return (afterStart && IsOperatorSign(u)) || IsEqualsSign(u);
    case OperandEndMode::EndAtDifferential:
      return (afterStart && u == u'd') || IsEqualsSign(u);
    case OperandEndMode::EndAtBlank:
      return IsEqualsSign(u);
    case OperandEndMode::EndAtBlankOnly:
      return false;
  }
  return false;
}

// A unit that no scan mode acts on: no bracket, blank, operator or equals sign
// and no "d". A scan passes over such a unit without changing its state, so a
// run of them is skipped in one tight loop.
bool IsPlain(char16_t u) {
  if (u < 0x80) {
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
           (u >= u'a' && u <= u'z' && u != u'd') || u == u'_' || u == u'^' || u == u'/' ||
           u == u'.' || u == u',' || u == u'!' || u == u'|' || u == u'\\';
  }
  return u == 0x221A || u == 0x222B || u == 0x03A3;
}

// The first position from q on, below n, that holds a unit which is not plain.
uint32_t SkipPlain(const T2TString& line, uint32_t q, uint32_t n) {
  const char16_t* units = line.data();
  while (q < n && IsPlain(units[q])) ++q;
  return q;
}

}  // namespace

bool IsBlank(char32_t u) { return text::ConverterCharClass(u) == 0; }

bool IsEqualsSign(char32_t u) { return u == u'=' || u == 0xFF1D; }

bool IsOperatorSign(char32_t u) {
  switch (u) {
    case u'+':
    case u'-':
    case 0xFF0B:
    case 0xFF0D:
    case u'*':
    case 0x00D7:
    case 0x00F7:
    case u'=':
    case 0xFF1D:
    case 0x2252:
    case u'<':
    case 0xFF1C:
    case 0x2266:
    case u'>':
    case 0xFF1E:
    case 0x2267:
    case 0x203B:
      return true;
    default:
      return u >= 0xE000;
  }
}

uint32_t LeftOperandStart(const T2TString& line, uint32_t p) {
  Depths depths;
  uint32_t candidate = p;
  for (uint32_t q = p + 1; q-- > 0;) {
    const char32_t u = line.At(q);
    depths.Update(u, -1);
    if (depths.AnyNegative()) return std::min(q + 1, p);
    if (depths.AllZero()) {
      if (IsBlank(u)) return std::min(q + 1, p);
      candidate = q;
    }
  }
  return candidate;
}

OperandEnd RightOperandEndWithDepth(const T2TString& line, uint32_t s, OperandEndMode mode,
                                    const OpenRun& run) {
  const uint32_t n = line.Length();
  if (s >= n) return {n, false, n};
  if (IsCloser(line.At(s))) return {s + 1, false, s + 1};
  const bool openerStart = IsOpener(line.At(s));
  const bool atOperator = mode == OperandEndMode::EndAtOperator;
  const bool inRun = run.Covers(s);
  TEXCALC_ASSERT(!inRun || (run.close < n && line.At(run.close) == u'}'));
  Depths depths;
  uint32_t cleanFrom = s;
  // A run of blanks shares one following token; remember it so that a long
  // run is not rescanned from every blank in it.
  uint32_t nextToken = 0;
  for (uint32_t q = s; q < n; ++q) {
    q = SkipPlain(line, q, n);
    if (q == n) break;
    const char32_t u = line.At(q);
    const bool zeroBefore = depths.AllZero();
    depths.Update(u, +1);
    if (depths.AnyNegative()) return {q, zeroBefore, cleanFrom};
    if (IsCloser(u) || u == u'{') cleanFrom = q + 1;
    if (!depths.AllZero()) {
      // Inside the run only "(" or "[" can have raised a depth, and nothing
      // up to close can lower it again.
      if (inRun && q < run.close) return {run.close, false, s};
      continue;
    }
    if (openerStart) {
      // Only the matching closer brings the depths back to zero first.
      if (!atOperator) return {q + 1, false, cleanFrom};
      if (IsOperatorSign(u)) return {q, true, cleanFrom};
    } else if (EndsAtSign(u, q > s, mode)) {
      return {q, true, cleanFrom};
    }
    if (!IsBlank(u)) continue;
    if (!atOperator) return {q, true, cleanFrom};
    if (nextToken <= q) nextToken = line.NextTokenAfter(q);
    if (nextToken < n && line.At(nextToken) == u'[') return {q, true, cleanFrom};
  }
  return {n, false, cleanFrom};
}

OperandEnd RightOperandEndWithDepth(const T2TString& line, uint32_t s, OperandEndMode mode) {
  return RightOperandEndWithDepth(line, s, mode, OpenRun{});
}

uint32_t RightOperandEnd(const T2TString& line, uint32_t s, OperandEndMode mode) {
  return RightOperandEndWithDepth(line, s, mode).end;
}

}  // namespace text2tex
