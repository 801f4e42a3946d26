// Ctrl-C and the timeout, turned into a cancel of the running calculation.
// SIGINT only sets a flag; a watcher thread looks at it while a calculation
// runs and cancels through SheetCalculator::Cancel, which any thread may call.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "cli/sheet_calculator.h"

namespace cli {

enum class CancelReason { kNone, kTimeout, kInterrupt };

// How SIGINT is handled while the tool runs.
enum class InterruptMode {
  kOnce,      // the first Ctrl-C cancels, a second ends the tool at once
  kEveryTime  // every Ctrl-C cancels (the interactive sheet)
};

// Installs the SIGINT handler for the rest of the run.
void InstallInterruptHandler(InterruptMode mode);
// Whether Ctrl-C was pressed since the last call, clearing the flag.
bool TakeInterrupt();

// While it lives, a second thread cancels `calculator` on Ctrl-C or once
// `timeoutSeconds` (if positive) have passed.
class CancelWatcher {
 public:
  CancelWatcher(SheetCalculator& calculator, double timeoutSeconds);
  CancelWatcher(const CancelWatcher&) = delete;
  CancelWatcher& operator=(const CancelWatcher&) = delete;
  ~CancelWatcher();
  CancelReason Reason() const { return reason_.load(); }

 private:
  void Watch();
  void Cancel(CancelReason reason);

  SheetCalculator& calculator_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<CancelReason> reason_{CancelReason::kNone};
  std::chrono::steady_clock::time_point deadline_;
  bool hasDeadline_;
  std::thread thread_;
};

}  // namespace cli
