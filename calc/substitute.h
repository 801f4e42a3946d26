// Text substitution and expression copies on a line's code string. A number
// reference copied into new text never shares its slot with the original,
// because the evaluator writes results into slots in place: every copied
// number reference gets a fresh slot holding the same value ("?" when the
// number table is full).
#pragma once

#include <cstdint>
#include <vector>

#include "calc/ct_string.h"

namespace calc {

enum class SubstituteMode : int32_t {
  kEverywhere = 0,       // every occurrence in the range
  kRightOfEquals = 1,    // only occurrences that no equals sign follows
};

// Replaces occurrences of `pattern` (codes that each classify as a symbol)
// in from .. to-1 by "{" + replacement + "}", the replacement cleaned of
// blanks and square-bracket parts; square-bracket groups of the line are
// skipped. True when anything was replaced. In kRightOfEquals mode it stops
// early when the stop check says stop.
bool SubstituteText(CTString& line, const CodeString& pattern, const CodeString& replacement,
                    uint32_t from, uint32_t to, SubstituteMode mode);

// Whether SubstituteText in kRightOfEquals mode over the whole line would
// replace anything, the line left as it is.
bool HasOccurrenceRightOfEquals(const CTString& line, const CodeString& pattern);

// Inserts at `at` a copy of the expression level from .. ExpressionEnd(from)-1.
void CopyExpression(CTString& line, uint32_t from, uint32_t at);

// In from .. to-1, replaces the variable at `variable` (a symbol or a
// monomial group) by the expression level that starts at `value`.
void SubstituteVariable(CTString& line, uint32_t variable, uint32_t value, uint32_t from,
                        uint32_t to);

// The codes that end the search for a name to substitute into: =, U+FF1D,
// U+2252 and the result mark.
bool IsStoppingCode(char32_t c);

// Whether a stopping code follows a position on its own level or on an
// enclosing one: walking the operands of the level from the position (only
// the first code of each operand counts), then over the closing bracket into
// the enclosing level, to the line's end. Answers are kept for the positions
// each walk passes, so asking for many positions of one line walks it about
// once. Between questions, the line may only change before the positions
// asked for next, and by `shift` codes in all (the answers are kept by
// position on the line as it was). The first two questions cost no allocation.
class StoppingCodes {
 public:
  explicit StoppingCodes(const CTString& line) : positions_(line.Length() + 1) {}

  bool Follows(const CTString& line, uint32_t p, int64_t shift);

 private:
  static constexpr int8_t kUnknown = -1;
  static constexpr int8_t kNo = 0;
  static constexpr int8_t kYes = 1;

  static uint32_t NextStep(const CTString& line, uint32_t q);
  static bool StopsAt(const CTString& line, uint32_t q);
  size_t Original(uint32_t q, int64_t shift) const;

  // Questions answered by a plain walk that keeps nothing, before answers are kept.
  static constexpr uint32_t kUnkeptQuestions = 2;
  static constexpr size_t kFirstVisits = 64;

  size_t positions_;
  uint32_t questions_ = 0;
  std::vector<int8_t> known_;
  std::vector<uint32_t> visited_;
};

// Gives every number reference in from .. to-1 a fresh slot with its value.
void FreshenNumbers(CTString& line, uint32_t from, uint32_t to);

}  // namespace calc
