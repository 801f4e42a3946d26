#include "calc/scan.h"

#include <algorithm>

#include "calc/cancel.h"
#include "calc/commands.h"
#include "text/bracket_depths.h"

namespace calc {

namespace {

using Depths = text::BracketDepths;

// The tokens of a line from a position on, each with its end.
class Tokens {
 public:
  Tokens(const CTString& line, uint32_t from)
      : line_(line), start_(line.NextToken(from)), end_(line.TokenEnd(start_)) {}
  bool Done() const { return start_ >= line_.Length(); }
  uint32_t Start() const { return start_; }
  uint32_t End() const { return end_; }
  char32_t Code() const { return line_[start_]; }
  // The next token, or, while a bracket is open, the next bracket: the tokens
  // between change no depth, and a bracket is always a token of its own.
  void Advance(const Depths& depths) {
    if (depths.AllZero()) {
      start_ = line_.NextToken(end_);
      end_ = line_.TokenEnd(start_);
      return;
    }
    const uint32_t n = line_.Length();
    const char32_t* codes = line_.data();
    uint32_t i = end_;
    while (i < n && !IsBracket(codes[i])) ++i;
    start_ = i;
    end_ = i + 1;
  }

 private:
  const CTString& line_;
  uint32_t start_;
  uint32_t end_;
};

}  // namespace

// Walked code by code rather than token by token: a bracket is a token of its
// own, and the end of the last token at depth zero is the end of its last code.
uint32_t ExpressionEnd(const CTString& line, uint32_t p, bool& closed) {
  closed = true;
  const uint32_t n = line.Length();
  uint32_t i = line.NextToken(p);
  if (i >= n) return n;
  const char32_t* codes = line.data();
  uint32_t ret = p;
  Depths depths;
  for (; i < n; ++i) {
    const char32_t c = codes[i];
    if (IsBracket(c)) {
      depths.Update(c);
      if (depths.AnyNegative()) {
        // One kind stands at -1 and none below zero: the others are at zero
        // when they add up to -1.
        closed = depths.brace + depths.paren + depths.square == -1;
        return i;
      }
      if (depths.AllZero()) ret = i + 1;
    } else if (depths.AllZero() && CTString::CharClass(c) != 0) {
      ret = i + 1;
    }
  }
  return ret;
}

uint32_t ExpressionEnd(const CTString& line, uint32_t p) {
  bool closed = false;
  return ExpressionEnd(line, p, closed);
}

namespace {

// The end of the group that opens at p: after the closer that brings every
// depth back to zero, at a closer without its opener, or the line's end.
uint32_t GroupEnd(const CTString& line, uint32_t p) {
  const uint32_t n = line.Length();
  const char32_t* codes = line.data();
  Depths depths;
  for (uint32_t i = p; i < n; ++i) {
    if (!IsBracket(codes[i])) continue;
    depths.Update(codes[i]);
    if (depths.AnyNegative()) return i;
    if (depths.AllZero()) return i + 1;
  }
  return n;
}

}  // namespace

// The content's level ends at the first closer without its opener inside the
// content: the first at which the group's own kind comes back to zero, or any
// other kind falls below it. Only when the group's end is that same closer
// is the content's end known.
GroupSpan ScanGroup(const CTString& line, uint32_t p) {
  const uint32_t n = line.Length();
  const char32_t* codes = line.data();
  const char32_t opener = p < n ? codes[p] : char32_t{0};
  if (!IsGroupOpener(opener)) return {OperandEnd(line, p)};
  const char32_t closer = opener == U'{' ? U'}' : U')';
  Depths depths;
  bool ownKindBack = false;  // the group's own kind came back to zero before
  for (uint32_t i = p; i < n; ++i) {
    const char32_t c = codes[i];
    if (!IsBracket(c)) continue;
    depths.Update(c);
    if (depths.AnyNegative()) return {i};
    if (depths.AllZero()) return {i + 1, c == closer && !ownKindBack};
    if (c == closer) ownKindBack = ownKindBack || (opener == U'{' ? depths.brace : depths.paren) == 0;
  }
  return {n};
}

uint32_t OperandEnd(const CTString& line, uint32_t p) {
  const uint32_t n = line.Length();
  if (p >= n) return n;
  // The commonest operands, a group and a single code, need no token walk.
  const char32_t first = line[p];
  if (IsOpeningBracket(first)) return GroupEnd(line, p);
  if (CTString::CharClass(first) == 1 && !IsClosingBracket(first) && !IsCommandCode(first)) {
    return p + 1;
  }
  int32_t count = 1;
  uint32_t s = p;
  if (IsCommandCode(line[p])) {
    count = CommandArgumentCount(line[p]);
    s = After(line, p);
  } else {
    // A token that is no bracket leaves every depth at zero: it is the operand.
    const uint32_t t = line.NextToken(p);
    if (t >= n) return n;
    if (!IsOpeningBracket(line[t]) && !IsClosingBracket(line[t])) return line.TokenEnd(t);
  }
  Depths depths;
  for (Tokens t(line, s); !t.Done(); t.Advance(depths)) {
    depths.Update(t.Code());
    if (depths.AnyNegative()) return t.Start();
    if (depths.AllZero()) {
      if (--count == 0) return t.End();
    }
  }
  return n;
}

// Whether the bracket group that opens at p, at depth zero of a level, lies
// before the level's end: the level ends at a closing bracket without an
// opener, or else after the last token at depth zero, so it goes on past p
// unless the group stays open to the end of the line.
bool InsideLevel(const CTString& line, uint32_t p) {
  Depths depths;
  for (Tokens t(line, p); !t.Done(); t.Advance(depths)) {
    depths.Update(t.Code());
    if (depths.AnyNegative() || depths.AllZero()) return true;
  }
  return false;
}

namespace {

// Whether the inner group at `inner`, first in a group's content, is the
// whole content. Its own scan decides, without the content's end: after it
// the depths stand at zero, so the content goes on only with a token that is
// no closing bracket and, if it opens a bracket, lies inside the level. A
// group that ends at a closing bracket without an opener, or stays open to
// the line's end, ends the content too; one left open has no content end
// past its start, and is then not descended into.
bool AloneInContent(const CTString& line, uint32_t inner) {
  const uint32_t n = line.Length();
  const uint32_t groupEnd = OperandEnd(line, inner);
  if (groupEnd >= n) {
    Depths depths;
    for (Tokens t(line, inner); !t.Done(); t.Advance(depths)) depths.Update(t.Code());
    return depths.AllZero();
  }
  const uint32_t next = Next(line, groupEnd);
  if (next >= n || IsClosingBracket(line[next])) return true;
  return IsOpeningBracket(line[next]) && !InsideLevel(line, next);
}

}  // namespace

// A first inner code that opens no group is the answer whatever follows it:
// the content then either ends at once or begins with an operand that is no
// group.
uint32_t FirstInnerToken(const CTString& line, uint32_t p) {
  const uint32_t n = line.Length();
  if (p >= n) return n;
  for (int32_t depth = 0;; ++depth) {
    if (!IsGroupOpener(line[p])) return p;
    const uint32_t inner = After(line, p);
    if (inner >= n || !IsGroupOpener(line[inner])) return inner;
    if (!AloneInContent(line, inner)) return inner;
    if (depth >= kMaxNestingDepth) return inner;
    p = inner;
  }
}

bool WrapInBraces(CTString& line, uint32_t start, uint32_t end) {
  if (end <= start || end - start < 2) return false;
  line.insert(size_t{end}, 1, U'}');
  line.insert(size_t{start}, 1, U'{');
  return true;
}

void WrapInBracesRepeatedly(CTString& line, uint32_t start, const std::vector<uint32_t>& ends) {
  if (ends.empty()) return;
  const bool rising = std::is_sorted(ends.begin(), ends.end()) && ends.front() >= start + 2 &&
                      ends.back() <= line.Length();
  if (!rising) {
    // Wraps that may do nothing: one at a time, as positions move.
    uint32_t shift = 0;
    for (uint32_t e : ends) {
      if (WrapInBraces(line, start, e + shift)) shift += 2;
    }
    return;
  }
  CodeString wrapped(ends.size(), U'{');
  uint32_t from = start;
  for (uint32_t e : ends) {
    wrapped.append(line, from, e - from);
    wrapped.push_back(U'}');
    from = e;
  }
  line.replace(start, ends.back() - start, wrapped);
}

namespace {

struct ContentCounts {
  int32_t symbols = 0;
  int32_t digits = 0;
  int32_t numbers = 0;
  int32_t operators = 0;

  void Count(char32_t c) {
    if (IsDigitClass(c)) {
      ++digits;
    } else if (IsOperatorChar(c)) {
      ++operators;
    } else if (IsNumberRef(c)) {
      ++numbers;
    } else {
      ++symbols;
    }
  }
  OperandKind Kind() const {
    if (symbols + digits + numbers + operators == 1) {
      if (numbers) return OperandKind::kNumber;
      if (digits) return OperandKind::kDigits;
      if (symbols) return OperandKind::kMonomial;
      return OperandKind::kCompound;
    }
    if (operators || digits) return OperandKind::kCompound;
    if (symbols > 0) return OperandKind::kMonomial;
    return OperandKind::kCompound;
  }
};

// The kind of a group's content, walked operand by operand from u up to the
// level's end. The end is never scanned for: until the walk meets a bracket,
// every operand it passed is one token that is no bracket, so the depths
// stand at zero and a closing bracket is the end; a group or annotation met
// there is looked at only as far as InsideLevel needs. A group first in the
// content gives Compound either way, since an empty count is Compound too.
OperandKind ClassifyGroupContent(const CTString& line, uint32_t u, uint32_t limit) {
  const uint32_t n = std::min(line.Length(), limit);
  ContentCounts counts;
  for (uint32_t q = u; q < n; q = Next(line, line.TokenEnd(q))) {
    const char32_t c = line[q];
    if (IsClosingBracket(c)) break;
    if (IsGroupOpener(c)) {
      if (q == u || InsideLevel(line, q)) return OperandKind::kCompound;
      break;
    }
    if (c == U'[') {
      if (InsideLevel(line, q)) return OperandKind::kClosing;
      break;
    }
    if (IsCommandCode(c)) return OperandKind::kCompound;
    if (c == kResultMark) return OperandKind::kOperator;
    counts.Count(c);
  }
  return counts.Kind();
}

}  // namespace

OperandKind ClassifyOperand(const CTString& line, uint32_t p) {
  OfferProgress(line);
  const char32_t c = line.At(p);
  if (CTString::CharClass(c) == 0) return OperandKind::kBlank;
  if (IsClosingBracket(c)) return OperandKind::kClosing;
  if (IsDigitClass(c)) return OperandKind::kDigits;
  if (IsOperatorChar(c) || c == kResultMark) return OperandKind::kOperator;
  if (IsNumberRef(c)) return OperandKind::kNumber;
  if (IsCommandCode(c)) return OperandKind::kCompound;
  if (!IsOpeningBracket(c)) return OperandKind::kSymbol;
  return ClassifyGroupAt(line, c == U'[' ? p : FirstInnerToken(line, p));
}

OperandKind ClassifyGroupAt(const CTString& line, uint32_t u) {
  if (u >= line.Length() || IsClosingBracket(line[u])) return OperandKind::kClosing;
  return ClassifyGroupContent(line, u, UINT32_MAX);
}

OperandKind ClassifyContent(const CTString& line, uint32_t u, uint32_t end) {
  if (u >= end || u >= line.Length() || IsClosingBracket(line[u])) return OperandKind::kClosing;
  return ClassifyGroupContent(line, u, end);
}

bool AllSymbols(const CTString& line, uint32_t from, uint32_t to) {
  if (from >= to || to > line.Length()) return false;
  for (uint32_t i = from; i < to; ++i) {
    if (ClassifyOperand(line, i) != OperandKind::kSymbol) return false;
  }
  return true;
}

Decimal* SlotAt(CTString& line, uint32_t p) {
  const uint32_t u = FirstInnerToken(line, p);
  if (u >= line.Length()) return nullptr;
  return line.Context().NumberSlot(line[u]);
}

}  // namespace calc
