// The evaluator is not built yet: lines stay as they were read. The file that
// implements the evaluator removes this one.
#include "calc/evaluate.h"

namespace calc {

void Evaluate(CTString&, uint32_t) {}
void EvaluateLine(CTString&) {}

}  // namespace calc
