// Helpers shared by the handlers that bind a variable (sums, integrals and
// partial derivatives): the name reference for a variable's letters, and the
// evaluation of one scratch copy of a body with a value put in for the
// variable.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc {

// The name reference whose text is `letters`: an equal entry of the name
// list when there is one, otherwise a new entry; nothing when the list is
// full. Equal texts share an entry, so that a handler run once per step of a
// sum does not fill the list with copies of one name.
std::optional<char32_t> NameFor(CalcContext& context, const CodeString& letters);

// Appends a copy of the content of the body group at `body` to the end of
// the line, puts the number `value` (with a fresh slot) for every occurrence
// of the single code `variable` in it, and evaluates the copy. The copy
// counts only when it has become exactly one number; its value is returned.
// Afterwards the copy is erased and the number table is cut back to
// `numberCount`, in every case. Evaluation may replace the whole context (a
// difference quotient rolls back), so no slot is held across it.
std::optional<Decimal> EvaluateCopy(CTString& line, uint32_t body, char32_t variable,
                                    char32_t value, int32_t numberCount);

}  // namespace calc
