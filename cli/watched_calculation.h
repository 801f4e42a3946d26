// One calculation as the tool runs it: Ctrl-C and the timeout cancel it, and
// at a terminal a calculation that takes longer than about half a second
// shows how far it is on standard error.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "cli/arguments.h"
#include "cli/cancel_watcher.h"
#include "cli/sheet_calculator.h"

namespace cli {

// The progress line on standard error: drawn over itself with a carriage
// return, and cleared when the calculation ends. Drawn only when enabled.
class ProgressLine {
 public:
  explicit ProgressLine(bool enabled);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { Clear(); }

  // `done` of `total` units of work; called on the calculating thread.
  void Update(uint64_t done, uint64_t total);
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_;
  Clock::time_point drawn_;
};

// Whether progress is shown: only when standard error is a terminal.
bool ShowsProgress();

struct WatchedResult {
  SheetResult result;
  CancelReason cancelled = CancelReason::kNone;
};

WatchedResult CalculateWatched(SheetCalculator& calculator, std::string_view sheet,
                               const Arguments& arguments);

}  // namespace cli
