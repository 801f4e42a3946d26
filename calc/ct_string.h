// A calculator line: a string of 32-bit code points with the calculator's
// character classes, and the per-line fields the evaluator uses. A line
// reaches the shared context through the instance's context field, not the
// context itself, so that replacing the whole context (the rollback of a
// difference quotient) is seen by every line at once.
#pragma once

#include <cstdint>
#include <memory>

#include "calc/context.h"
#include "calc/line_note.h"
#include "text/char_classes.h"
#include "text/token_string.h"

namespace calc {

class CTString : public text::BaseString32 {
 public:
  explicit CTString(std::unique_ptr<CalcContext>* slot) : contextSlot(slot) {}
  CTString(std::unique_ptr<CalcContext>* slot, const CodeString& codes)
      : text::BaseString32(codes), contextSlot(slot) {}

  int32_t CharClass(char32_t c) const override { return text::CalcCharClass(c); }

  CalcContext& Context() const { return **contextSlot; }
  const CodeString& Codes() const { return *this; }
  CodeString& Codes() { return *this; }

  uint8_t definitionUsed = 0;  // a definition whose value reached another line
  uint8_t approximate = 0;     // holds the result of a numerical approximation
  std::unique_ptr<CalcContext>* contextSlot;
  int32_t flushSuppress = 0;  // while nonzero, sums are not flushed to zero
  // Levels of the evaluator open on this line (its recursion through groups and
  // through the copies that sums, integrals and derivatives evaluate), and
  // whether it reached its nesting bound on this line.
  int32_t openLevels = 0;
  uint8_t nestingBoundReached = 0;
  // The length that substituting definitions may grow the line to.
  uint32_t substitutionLimit = UINT32_MAX;
  // The worksheet line the line came from, and the stretch of it the line's
  // text came from, in input units (a chain of equations is cut into several
  // lines of one worksheet line); UINT32_MAX as the end: to the line's end.
  uint32_t source = 0;
  uint32_t sourceOffset = 0;
  uint32_t sourceEnd = UINT32_MAX;
  // Why its result could not be computed, when something said so.
  LineNote note;

  // A new line of the codes from `start` to `end`, from the same worksheet line.
  CTString Piece(uint32_t start, uint32_t end) const {
    CTString piece(contextSlot, substr(start, end - start));
    piece.source = source;
    piece.sourceOffset = sourceOffset + start;
    piece.sourceEnd = sourceOffset + end;
    return piece;
  }
};

// Notes why the line's result could not be computed (see line_note.h).
inline void NoteRefusal(CTString& line, Reason reason, SourceSpan span = {},
                        std::u32string subject = {}) {
  NoteRefusal(line.note, reason, span, std::move(subject));
}

// Runs `work` on the line and notes a full number table when the table
// refused a number meanwhile.
template <typename Work>
void NotingFullTable(CTString& line, Work&& work) {
  const uint64_t refused = line.Context().Run().refusedNumbers;
  work();
  if (line.Context().Run().refusedNumbers != refused) NoteRefusal(line, Reason::kTableFull);
}

}  // namespace calc
