// Coefficients, implicit and explicit products, sums and differences. The
// monomial pass folds runs of symbols and numbers written together; the other
// three walk operator by operator through ApplyOperator and fold a chain from
// the left (x × y × 2 gives {xy}, then {2xy}), keeping the end and kind of
// the operand they fold into instead of scanning it again after each step.
// Runs of numbers, and runs of products of a monomial with single numbers and
// symbols, are folded at once.
#include <vector>

#include "calc/decimal.h"
#include "calc/deferred_wraps.h"
#include "calc/known_operand.h"
#include "calc/level_end.h"
#include "calc/operators.h"
#include "calc/passes.h"
#include "calc/scan.h"

namespace calc {

namespace {

bool IsProductSign(char32_t c) { return c == kTimes || c == U'*' || c == kDivide; }
bool IsAdditiveSign(char32_t c) {
  return c == kFullWidthPlus || c == U'+' || c == kFullWidthMinus || c == U'-';
}

// Folds the run of symbols and numbers that begins at s: the numbers are
// multiplied into the first one, whose code moves to the front; a number whose
// product would be infinite stays where it is. A run of two or more codes is
// wrapped. The run never reaches past the level, which ends at a bracket, a
// blank or the end of the line.
void FoldRun(CTString& line, uint32_t s, LevelEnd& level) {
  CodeString kept;
  Decimal* first = nullptr;
  char32_t firstCode = 0;
  uint32_t i = s;
  for (; i < line.Length() && !IsBracket(line[i]); ++i) {
    const char32_t c = line[i];
    const OperandKind k = ClassifyOperand(line, i);
    Decimal* slot = k == OperandKind::kNumber ? line.Context().NumberSlot(c) : nullptr;
    if (k == OperandKind::kSymbol) {
      kept.push_back(c);
    } else if (slot == nullptr) {
      break;
    } else if (first == nullptr) {
      first = slot;
      firstCode = c;
    } else {
      const Decimal product = *first * *slot;
      if (IsInfinite(product)) {
        kept.push_back(c);
      } else {
        *first = product;
      }
    }
  }
  CodeString run = first != nullptr ? CodeString(1, firstCode) + kept : kept;
  if (run.size() >= 2) run = U'{' + run + U'}';
  if (line.compare(s, i - s, run) == 0) return;  // a single code stays as it is
  const uint32_t length = line.Length();
  line.replace(s, i - s, run);
  level.Edited(i, true, length);
}

// Whether ApplyOperator can compute anything with the operand at a.
bool MayCompute(OperandKind k) {
  return k == OperandKind::kNumber || k == OperandKind::kSymbol || k == OperandKind::kMonomial;
}

// The steps of a chain from an operand that is no number, symbol or monomial
// can only wrap: ApplyOperator wraps the operand with the next one or
// refuses, and the pass then wraps the same span. The group stays such an
// operand, so every following pass sign wraps too. Collects the span ends of
// those steps whose span ends inside the level and makes all the wraps at
// once; false when there is none.
bool WrapChain(CTString& line, LevelEnd& level, KnownOperand& a, bool (*isPassSign)(char32_t)) {
  std::vector<uint32_t> ends;
  for (uint32_t end = a.End(line);;) {
    const uint32_t op = Next(line, end);
    const uint32_t b = NextOperand(line, op);
    if (b >= level.Get() || !isPassSign(line[op])) break;
    end = OperandEnd(line, b);
    if (end >= level.Get()) break;
    ends.push_back(end);
  }
  if (ends.empty()) return false;
  const uint32_t length = line.Length();
  WrapInBracesRepeatedly(line, a.At(), ends);
  level.Edited(ends.back(), true, length);
  // The last wrap took the line with the earlier groups' braces in it.
  a.Wrapped(line, ends.back() + 2 * static_cast<uint32_t>(ends.size() - 1));
  return true;
}

// A run of numbers from a on that the pass's signs join is folded into a at
// once: combining them one by one would move the rest of the line at every
// step. False when the first operation is refused, the line as it was.
bool FoldNumbers(CTString& line, LevelEnd& level, KnownOperand& a, uint32_t op, uint32_t b,
                 bool (*isPassSign)(char32_t)) {
  if (a.Kind(line) != OperandKind::kNumber) return false;
  const uint32_t length = line.Length();
  const uint32_t start = a.At();
  const std::optional<uint32_t> spanEnd =
      CombineNumberRun(line, start, op, b, level.Get(), isPassSign);
  if (!spanEnd) return false;
  const bool closed = *spanEnd < level.Get();
  const bool balanced = level.Balanced(start, *spanEnd);
  line.replace(start, *spanEnd - start, 1, line[FirstInnerToken(line, start)]);
  level.Edited(*spanEnd, balanced, length);
  a.Rewritten(line, false, *spanEnd, closed);
  return true;
}

// A run of products of a monomial with single numbers and symbols, from a
// on, joined by `joins` (null: written side by side), is folded into one
// group at once. False when a is no such monomial or the first step is not
// taken, the line as it was.
bool FoldMonomials(CTString& line, LevelEnd& level, KnownOperand& a, bool (*joins)(char32_t)) {
  if (!MayCompute(a.Kind(line))) return false;
  const uint32_t length = line.Length();
  const uint32_t levelEnd = level.Get();
  const std::optional<uint32_t> spanEnd =
      CombineMonomialRun(line, a.At(), a.End(line), levelEnd, joins);
  if (!spanEnd) return false;
  // The run holds no bracket but the group's own, so its depths are kept.
  level.Edited(*spanEnd, true, length);
  a.Rewritten(line, false, *spanEnd, *spanEnd < levelEnd);
  return true;
}

// ProductPass and AdditivePass: the operator between a and b is applied when
// it is one of the pass's signs; a refusal wraps a, the operator and b. The
// end and kind of the operand at a are kept while the chain folds into it.
bool ChainPass(CTString& line, uint32_t start, FoundEnd found,
               bool (*isPassSign)(char32_t), bool products) {
  LevelEnd level(line, start, found);
  KnownOperand a(Next(line, start));
  while (a.At() < level.Get()) {
    const uint32_t op = Next(line, a.End(line));
    const uint32_t b = NextOperand(line, op);
    if (b >= level.Get()) break;
    if (!isPassSign(line[op])) {
      a.MoveTo(op);
      continue;
    }
    if (!MayCompute(a.Kind(line)) && WrapChain(line, level, a, isPassSign)) continue;
    if (FoldNumbers(line, level, a, op, b, isPassSign)) continue;
    if (products && FoldMonomials(line, level, a, isPassSign)) continue;
    const uint32_t spanEnd = OperandEnd(line, b);
    const bool closed = spanEnd < level.Get();
    const bool balanced = level.Balanced(a.At(), spanEnd);
    const uint32_t length = line.Length();
    const Applied applied = ApplyOperatorTo(line, op, a.At(), a.Kind(line), b);
    if (applied != Applied::kRefused) {
      level.Edited(spanEnd, balanced, length);
    } else {
      WrapInBraces(line, a.At(), spanEnd);
      level.Edited(spanEnd, true, length);
    }
    a.Rewritten(line, applied != Applied::kComputed, spanEnd, closed);
  }
  return level.Reshaped();
}

}  // namespace

bool MonomialPass(CTString& line, uint32_t start, FoundEnd found) {
  LevelEnd level(line, start, found);
  uint32_t s = Next(line, start);
  while (s < level.Get()) {
    FoldRun(line, s, level);
    s = IsCommandCode(line[s]) ? After(line, s) : NextOperand(line, s);
  }
  return level.Reshaped();
}

namespace {

// Writes the wraps still to be written, before a step that may rescan the
// level or read the codes of a wrapped operand at a, and at the pass's end.
void WriteWraps(CTString& line, DeferredWraps& wraps, LevelEnd& level, KnownOperand& a) {
  if (wraps.Empty()) return;
  const uint32_t length = line.Length();
  const uint32_t at = wraps.Moved(a.At());
  wraps.Write(line);
  level.Shift(static_cast<int64_t>(line.Length()) - static_cast<int64_t>(length));
  a.MoveTo(at);
}

}  // namespace

bool JuxtapositionPass(CTString& line, uint32_t start, FoundEnd found) {
  LevelEnd level(line, start, found);
  KnownOperand a(Next(line, start));
  // A wrap inside the level is written when the pass ends: the pass goes on
  // from the wrapped group or past it, and never looks back.
  DeferredWraps wraps;
  while (a.At() < level.Get()) {
    // Only a computation reads the codes of a wrapped group.
    if (a.Deferred() && MayCompute(a.Kind(line))) WriteWraps(line, wraps, level, a);
    const uint32_t n = Next(line, a.End(line));
    if (n >= level.Get()) break;
    if (FoldMonomials(line, level, a, nullptr)) continue;
    const uint32_t spanEnd = OperandEnd(line, n);
    const bool closed = spanEnd < level.Get();
    const OperandKind kind = ClassifyOperand(line, n);
    if (closed && Wraps(U'*', a.Kind(line), kind)) {
      wraps.Add(a.At(), spanEnd);
      a.WrapDeferred(line, spanEnd);
      continue;
    }
    // A span that reaches the level's end may make the level rescan.
    if (!closed && !wraps.Empty()) {
      WriteWraps(line, wraps, level, a);
      continue;
    }
    const bool balanced = level.Balanced(a.At(), spanEnd);
    const uint32_t length = line.Length();
    const Applied applied = ApplyOperatorTo(line, std::nullopt, a.At(), a.Kind(line), n, kind);
    if (applied == Applied::kRefused) {
      a.MoveTo(n);
      continue;
    }
    level.Edited(spanEnd, balanced, length);
    a.Rewritten(line, applied == Applied::kWrapped, spanEnd, closed);
  }
  WriteWraps(line, wraps, level, a);
  return level.Reshaped();
}

bool ProductPass(CTString& line, uint32_t start, FoundEnd found) {
  return ChainPass(line, start, found, IsProductSign, true);
}

bool AdditivePass(CTString& line, uint32_t start, FoundEnd found) {
  return ChainPass(line, start, found, IsAdditiveSign, false);
}

}  // namespace calc
