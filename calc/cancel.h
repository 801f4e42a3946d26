// Whether the running calculation must stop: the stop check of the
// calculation a line belongs to (calculation.h), polled at the driver's and
// the evaluator's fixed points.
#pragma once

#include "calc/ct_string.h"

namespace calc {

inline bool CancelRequested(const CTString& line) { return line.Context().Run().stop.Poll(); }

// Gives the progress callback its turn inside one line's long stretches of
// work (reading a line of many numbers, scanning its operands, writing it),
// where the fixed points lie too far apart. A stop it asks for takes effect
// at the next fixed point, so no loop needs a way out of its own.
inline void OfferProgress(const CTString& line) {
  static_cast<void>(line.Context().Run().stop.Poll());
}

}  // namespace calc
