// The record a calculator instance calculates under: its number format, its
// integration settings and its stop check. Every line reaches it through its
// context (CalcContext::Run), and copies of a context share it, so that the
// rollback of a difference quotient keeps the settings, the stop state and
// what was counted.
//
// The stop check is polled by the driver and the evaluator at their fixed
// points. A poll is one relaxed load of the cancel flag it watches; with a
// progress callback set, every kClockStride-th poll also looks at a steady
// clock and calls the callback when a millisecond or more has passed since
// its last call. A nonzero answer from the callback stops the calculation for
// good: every later poll of that calculation says stop.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "calc/settings.h"

namespace calc {

// Called with the units of work done and the units known so far; nonzero stops.
using ProgressFn = int (*)(void* userData, uint64_t done, uint64_t total);

class StopCheck {
 public:
  // Polls between two looks at the clock: a poll costs a few nanoseconds, so
  // even a rare poll rate keeps the callback well within every 50 ms.
  static constexpr uint32_t kClockStride = 16;

  StopCheck() = default;
  StopCheck(const StopCheck&) = delete;
  StopCheck& operator=(const StopCheck&) = delete;

  // Watches `flag` instead of the check's own flag (null: the own flag again).
  // The flag must outlive the check.
  void Watch(const std::atomic<bool>* flag) { flag_ = flag != nullptr ? flag : &own_; }
  // Sets or clears the check's own flag.
  void RequestCancel() { own_.store(true, std::memory_order_relaxed); }
  void ClearCancel() { own_.store(false, std::memory_order_relaxed); }

  // Sets the progress callback; null removes it.
  void SetProgress(ProgressFn progress, void* userData);

  // Starts a calculation of `lines` lines: forgets a stop the callback asked
  // for and counts the work from zero (one unit per line per cycle).
  void Begin(uint64_t lines);
  // Counts one evaluated line.
  void LineDone();

  // True when the calculation must stop.
  bool Poll() {
    if (stopped_ || flag_->load(std::memory_order_relaxed)) return true;
    if (progress_ == nullptr || ++polls_ < kClockStride) return false;
    return PollProgress();
  }

 private:
  bool PollProgress();

  std::atomic<bool> own_{false};
  const std::atomic<bool>* flag_ = &own_;
  ProgressFn progress_ = nullptr;
  void* userData_ = nullptr;
  uint32_t polls_ = 0;
  bool stopped_ = false;
  uint64_t done_ = 0;
  uint64_t total_ = 0;
  uint64_t linesPerCycle_ = 0;
  std::chrono::steady_clock::time_point lastCall_{};
};

struct Calculation {
  NumberFormat format;
  IntegrationSettings integration;
  StopCheck stop;
  // Numbers the full table refused in this calculation so far.
  uint64_t refusedNumbers = 0;
};

}  // namespace calc
