// The operand a pass stands at, with its end and kind kept across the pass's
// edits. A pass that stays at an operand while it grows (a refused sum wraps
// {x+x}, then {{x+x}+x}, ...) would otherwise scan the whole grown group
// again for its end and kind at every step, which makes a long chain
// quadratic. Both are found by a scan the first time they are asked for, and
// after a wrap they follow from what the pass already knows.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/ct_string.h"
#include "calc/scan.h"

namespace calc {

class KnownOperand {
 public:
  explicit KnownOperand(uint32_t at) : at_(at) {}

  uint32_t At() const { return at_; }

  // OperandEnd and ClassifyOperand of the operand, scanned once.
  uint32_t End(const CTString& line);
  OperandKind Kind(const CTString& line);

  // Stands at the operand at `at`, of which nothing is known yet.
  void MoveTo(uint32_t at);

  // Forgets the operand's end and kind after an edit of it.
  void Forget() { MoveTo(at_); }

  // After WrapInBraces(At(), spanEnd) on a span of two or more whole operands
  // of the level, the last of which closes its brackets (as every operand
  // ending before the level's end does): the group ends two codes after the
  // old span, and its first inner token is the old span's first code, since
  // the content holds a second operand at depth zero.
  void Wrapped(const CTString& line, uint32_t spanEnd);

  // After a rewrite of the span At()..spanEnd-1: a wrap of a span that ended
  // inside the level (`closed`) is known as above; anything else is scanned
  // again when asked for.
  void Rewritten(const CTString& line, bool wrapped, uint32_t spanEnd, bool closed);

  // After a wrap of At()..spanEnd-1 recorded in DeferredWraps, on a span that
  // ends inside the level: the line holds the span without the braces, so the
  // group ends at spanEnd, and its kind is that of its content, which begins
  // with the braces of earlier wraps of the operand when there are some.
  void WrapDeferred(const CTString& line, uint32_t spanEnd);

  // Whether the operand's braces are still to be written.
  bool Deferred() const { return deferred_; }

 private:
  uint32_t at_;
  std::optional<uint32_t> end_;
  std::optional<OperandKind> kind_;
  bool deferred_ = false;
};

}  // namespace calc
