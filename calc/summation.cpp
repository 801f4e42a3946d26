// \sum_{i=a}^{b}{body}: adds the body for i = a, a+1, ... while i <= b, at
// most 10000 terms. The variable is first bound: its letters become a name
// reference, in the lower group and in the body, so that no definition of
// the same letter is put in for it. Each term is one scratch copy of the body
// with the running value put in for the name (see scratch_copy.h), or the
// same value computed without the copy (see prepared_body.h). The slot
// of the start value holds the running value and gets its first value back
// when the sum fails.
#include "calc/bind_variable.h"
#include "calc/cancel.h"
#include "calc/handlers.h"
#include "calc/prepared_body.h"
#include "calc/scan.h"

namespace calc {

namespace {

constexpr int32_t kMaxTerms = 10000;

// Binds the variable at v: a single code, or the letters of a group, which a
// new name reference then replaces with the group's brackets.
bool BindSumVariable(CTString& line, uint32_t v, uint32_t body, char32_t& name) {
  const uint32_t w = FirstInnerToken(line, v);
  const uint32_t end = IsGroupOpener(line.At(v)) ? ExpressionEnd(line, w) : w + 1;
  return BindVariable(line, {w, end, v, OperandEnd(line, v)}, body, name);
}

// Adds the terms from the running value's slot up to `last`; nothing when a
// term fails, the stop check says stop, or the terms would not end (a start so
// large that adding 1 no longer changes it). Each term is what a scratch copy
// of the body gives (see prepared_body.h).
std::optional<Decimal> AddTerms(CTString& line, uint32_t body, char32_t name, char32_t running,
                                const Decimal& last) {
  BodyTerms values(line, body, name, running, line.Context().NumberCount());
  Decimal sum = 0;
  for (int32_t terms = 0;; ++terms) {
    const Decimal* slot = line.Context().NumberSlot(running);
    if (slot == nullptr) return std::nullopt;
    const Decimal i = *slot;
    if (!(i <= last)) return sum;
    if (terms == kMaxTerms) {
      NoteRefusal(line, Reason::kTooManyTerms);
      return std::nullopt;
    }
    const std::optional<Decimal> term = values.Evaluate(line);
    if (!term || CancelRequested(line)) return std::nullopt;
    sum += *term;
    if (Decimal* next = line.Context().NumberSlot(running)) *next = i + 1;
  }
}

}  // namespace

bool SummationHandler(CTString& line, uint32_t c, uint32_t lower, uint32_t upper, uint32_t body) {
  if (!IsGroupOpener(line.At(lower)) || !IsGroupOpener(line.At(body))) return false;
  const uint32_t v = Next(line, FirstInnerToken(line, lower));
  const uint32_t levelEnd = ExpressionEnd(line, v);
  const uint32_t eq = NextOperand(line, v);
  if (eq >= levelEnd || !IsEqualsSign(line[eq])) return false;
  const OperandKind kind = ClassifyOperand(line, v);
  if (kind != OperandKind::kSymbol && kind != OperandKind::kMonomial) return false;

  char32_t name = 0;
  const bool changed = BindSumVariable(line, v, body, name);
  if (name == 0) return false;
  const uint32_t s0 = NextOperand(line, NextOperand(line, v));
  upper = NextOperand(line, NextOperand(line, lower));
  body = NextOperand(line, upper);
  if (s0 >= ExpressionEnd(line, v) || ClassifyOperand(line, s0) != OperandKind::kNumber ||
      ClassifyOperand(line, upper) != OperandKind::kNumber) {
    return changed;
  }
  const char32_t running = line[FirstInnerToken(line, s0)];
  if (SlotAt(line, s0) == nullptr || SlotAt(line, upper) == nullptr) return changed;
  const Decimal start = *SlotAt(line, s0);
  const Decimal last = *SlotAt(line, upper);
  if (start > last) return changed;
  if (!(last < start + kMaxTerms)) {
    NoteRefusal(line, Reason::kTooManyTerms);
    return changed;
  }

  const int32_t numberCount = line.Context().NumberCount();
  const std::optional<Decimal> sum = AddTerms(line, body, name, running, last);
  line.Context().TruncateNumbers(numberCount);
  if (!sum) {
    if (Decimal* slot = line.Context().NumberSlot(running)) *slot = start;
    return changed;
  }
  const char32_t code = line.Context().AppendNumber(*sum);
  line.replace(c, OperandEnd(line, body) - c, 1, code);
  return true;
}

}  // namespace calc
