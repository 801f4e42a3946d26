// Keeping the end and kind of a pass's current operand across its edits.
#include "calc/known_operand.h"

#include "text/debug_assert.h"

namespace calc {

uint32_t KnownOperand::End(const CTString& line) {
  if (!end_) end_ = OperandEnd(line, at_);
  // While a wrap is deferred the line lacks its braces, so a scan from at_ could not confirm the
  // kept end.
  TEXCALC_ASSERT(deferred_ || line.Length() > text::kRescanCheckLength ||
                 *end_ == OperandEnd(line, at_));
  return *end_;
}

OperandKind KnownOperand::Kind(const CTString& line) {
  if (!kind_) kind_ = ClassifyOperand(line, at_);
  TEXCALC_ASSERT(deferred_ || line.Length() > text::kRescanCheckLength ||
                 *kind_ == ClassifyOperand(line, at_));
  return *kind_;
}

void KnownOperand::MoveTo(uint32_t at) {
  at_ = at;
  deferred_ = false;
  end_.reset();
  kind_.reset();
}

void KnownOperand::Wrapped(const CTString& line, uint32_t spanEnd) {
  // The two codes are the braces: x+x at 0 has spanEnd 3, and {x+x} ends at 5.
  end_ = spanEnd + 2;
  kind_ = ClassifyGroupAt(line, at_ + 1);
}

void KnownOperand::WrapDeferred(const CTString& line, uint32_t spanEnd) {
  // deferred_ must be read before it is set below: from the second wrap on, the content starts
  // with an unwritten group and is compound without a scan.
  kind_ = deferred_ ? OperandKind::kCompound : ClassifyContent(line, at_, spanEnd);
  end_ = spanEnd;
  deferred_ = true;
}

void KnownOperand::Rewritten(const CTString& line, bool wrapped, uint32_t spanEnd, bool closed) {
  if (wrapped && closed) {
    Wrapped(line, spanEnd);
  } else {
    Forget();
  }
}

}  // namespace calc
