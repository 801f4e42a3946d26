// The evaluator: rewrites one calculator line in place. Every computable
// sub-expression is replaced by one number reference; what cannot be computed
// is wrapped in a brace group and printed unchanged.
#pragma once

#include <cstdint>

#include "calc/ct_string.h"

namespace calc {

// Evaluates the expression level that begins at `start`: first every bracket
// group of the level (recursively), then the passes of the level in their
// fixed order. Returns at once when the stop check says stop.
void Evaluate(CTString& line, uint32_t start);

// Evaluates a line from its last result mark, or from position 0 when it has none.
void EvaluateLine(CTString& line);

}  // namespace calc
