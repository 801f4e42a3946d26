#include "cli/cancel_watcher.h"

#include <csignal>

namespace cli {

namespace {

// Set by the SIGINT handler. A lock-free atomic may be stored from a signal
// handler and read from any thread.
std::atomic<bool> interruptRequested{false};
std::atomic<bool> interruptOnce{true};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  interruptRequested.store(true, std::memory_order_relaxed);
  if (interruptOnce.load(std::memory_order_relaxed)) std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void InstallInterruptHandler(InterruptMode mode) {
  interruptOnce.store(mode == InterruptMode::kOnce);
  interruptRequested.store(false);
  // Without SA_RESTART, so that a read waiting at the prompt returns.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool TakeInterrupt() { return interruptRequested.exchange(false, std::memory_order_relaxed); }

CancelWatcher::CancelWatcher(SheetCalculator& calculator, double timeoutSeconds)
    : calculator_(calculator),
      deadline_(std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(timeoutSeconds))),
      hasDeadline_(timeoutSeconds > 0) {
  interruptRequested.store(false, std::memory_order_relaxed);
  thread_ = std::thread([this] { Watch(); });
}

CancelWatcher::~CancelWatcher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CancelWatcher::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!done_) {
    // A signal handler cannot notify, so the flag is looked at often.
    wake_.wait_for(lock, std::chrono::milliseconds(20));
    if (done_) return;
    if (TakeInterrupt()) return Cancel(CancelReason::kInterrupt);
    if (hasDeadline_ && std::chrono::steady_clock::now() >= deadline_) {
      return Cancel(CancelReason::kTimeout);
    }
  }
}

void CancelWatcher::Cancel(CancelReason reason) {
  reason_.store(reason);
  calculator_.Cancel();
}

}  // namespace cli
