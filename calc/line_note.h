// Why a line's result could not be computed. A pass or handler that refuses
// work for a reason the host should hear of calls NoteRefusal on the line; the
// first note of a line is kept. Once the calculation has ended, a line whose
// result is a number counts as computed whatever was noted on the way; for
// the others the note says why (line_outcome.h).
//
// A span, when known, is given in code points of the line's text as it came
// in (before reading), counted from the start of that text; the driver knows
// where the text lies in its worksheet line.
#pragma once

#include <cstdint>
#include <string>

namespace calc {

// Values as the handle interface numbers its reasons.
enum class Reason : int32_t {
  kNone = 0,
  kNotComputable = 1,
  kUndefinedName = 2,
  kDivisionByZero = 3,
  kDomain = 4,
  kTooManyTerms = 5,
  kTooDeep = 6,
  kTableFull = 7,
  kUnknownCommand = 8,
  kUnbalanced = 9,
  kCancelled = 10,
  kTooLong = 11,
};

struct SourceSpan {
  uint32_t start = 0;
  uint32_t end = 0;
  bool known = false;
};

struct LineNote {
  Reason reason = Reason::kNone;
  SourceSpan span;
  std::u32string subject;  // what the reason is about, such as a name
};

// Whether the reason is a limit of the calculator rather than of the input.
constexpr bool IsLimit(Reason reason) {
  return reason == Reason::kTooManyTerms || reason == Reason::kTooDeep ||
         reason == Reason::kTableFull || reason == Reason::kTooLong;
}

// Keeps `note` unless the line has a note already.
inline void NoteRefusal(LineNote& kept, Reason reason, SourceSpan span = {},
                        std::u32string subject = {}) {
  if (kept.reason != Reason::kNone) return;
  kept.reason = reason;
  kept.span = span;
  kept.subject = std::move(subject);
}

}  // namespace calc
