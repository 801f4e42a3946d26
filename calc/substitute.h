// Text substitution and expression copies on a line's code string. A number
// reference copied into new text never shares its slot with the original,
// because the evaluator writes results into slots in place: every copied
// number reference gets a fresh slot holding the same value ("?" when the
// number table is full).
#pragma once

#include <cstdint>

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
// early when the cancel flag is set.
bool SubstituteText(CTString& line, const CodeString& pattern, const CodeString& replacement,
                    uint32_t from, uint32_t to, SubstituteMode mode);

// Inserts at `at` a copy of the expression level from .. ExpressionEnd(from)-1.
void CopyExpression(CTString& line, uint32_t from, uint32_t at);

// In from .. to-1, replaces the variable at `variable` (a symbol or a
// monomial group) by the expression level that starts at `value`.
void SubstituteVariable(CTString& line, uint32_t variable, uint32_t value, uint32_t from,
                        uint32_t to);

// Gives every number reference in from .. to-1 a fresh slot with its value.
void FreshenNumbers(CTString& line, uint32_t from, uint32_t to);

}  // namespace calc
