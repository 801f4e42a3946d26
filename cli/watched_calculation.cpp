/*
 * Runs one calculation under a CancelWatcher while a throttled progress line is redrawn on
 * standard error. The library's progress calls reach ProgressLine::Update through a callback that
 * refers to a local of CalculateWatched, so the callback must be removed before that function
 * returns.
 */
#include "cli/watched_calculation.h"

#include <unistd.h>

#include <cstdio>

namespace cli {

namespace {

constexpr auto kQuietTime = std::chrono::milliseconds(500);
constexpr auto kRedrawTime = std::chrono::milliseconds(100);
constexpr const char* kClearLine = "\r\x1b[K";

}  // namespace

ProgressLine::ProgressLine(bool enabled)
    : enabled_(enabled), start_(Clock::now()), drawn_(start_) {}

void ProgressLine::Update(uint64_t done, uint64_t total) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  // The first drawing waits 500 ms and later ones keep 100 ms apart: calls at 480, 520, 590 and
  // 630 ms draw at 520 and 630.
  if (now - start_ < kQuietTime || (shown_ && now - drawn_ < kRedrawTime)) return;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // A zero total or a `done` beyond it leaves out the percentage, which avoids dividing by zero or
  // showing over 100%.
  if (total > 0 && done <= total) {
    std::fprintf(stderr, "%stexcalc: calculating, %d%% done (%.0f s, Ctrl-C cancels)", kClearLine,
                 static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total)),
                 seconds);
  } else {
    std::fprintf(stderr, "%stexcalc: calculating (%.0f s, Ctrl-C cancels)", kClearLine, seconds);
  }
  std::fflush(stderr);
  shown_ = true;
  drawn_ = now;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  std::fputs(kClearLine, stderr);
  std::fflush(stderr);
  shown_ = false;
}

bool ShowsProgress() { return isatty(2) != 0; }

WatchedResult CalculateWatched(SheetCalculator& calculator, std::string_view sheet,
                               const Arguments& arguments) {
  WatchedResult watched;
  ProgressLine progress(ShowsProgress());
  calculator.SetProgress(
      [&progress](uint64_t done, uint64_t total) { progress.Update(done, total); });
  {
    CancelWatcher watcher(calculator, arguments.timeoutSeconds);
    watched.result = calculator.Calculate(sheet, arguments.calc);
    // Read after Calculate returns but while the watcher still exists.
    watched.cancelled = watcher.Reason();
  }
  calculator.SetProgress(nullptr);
  progress.Clear();
  return watched;
}

}  // namespace cli
