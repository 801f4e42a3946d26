// Whether the running calculation must stop: the stop check of the
// calculation a line belongs to (calculation.h), polled at the driver's and
// the evaluator's fixed points.
#pragma once

#include "calc/ct_string.h"

namespace calc {

inline bool CancelRequested(const CTString& line) { return line.Context().Run().stop.Poll(); }

}  // namespace calc
