/*
 * Counts finished lines and passes the count to the progress callback at least a millisecond
 * apart, keeping a nonzero answer as a stop until Begin clears it.
 */
#include "calc/calculation.h"

namespace calc {

void StopCheck::SetProgress(ProgressFn progress, void* userData) {
  progress_ = progress;
  userData_ = userData;
  if (progress_ != nullptr) lastCall_ = std::chrono::steady_clock::now();
}

void StopCheck::Begin(uint64_t lines) {
  stopped_ = false;
  polls_ = 0;
  done_ = 0;
  total_ = lines;
  linesPerCycle_ = lines;
  // Only the callback needs the clock.
  if (progress_ != nullptr) lastCall_ = std::chrono::steady_clock::now();
}

void StopCheck::LineDone() {
  ++done_;
  // More cycles than announced extend the total: with 3 lines per cycle, the fourth line raises it
  // from 3 to 6.
  if (done_ > total_) total_ += linesPerCycle_ > 0 ? linesPerCycle_ : 1;
}

bool StopCheck::PollProgress() {
  polls_ = 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastCall_ < std::chrono::milliseconds(1)) return false;
  lastCall_ = now;
  stopped_ = progress_(userData_, done_, total_) != 0;
  return stopped_;
}

}  // namespace calc
