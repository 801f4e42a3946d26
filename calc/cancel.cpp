/*
 * Holds one process-wide cancel flag; relaxed atomics suffice for a lone flag that orders no other
 * data.
 */
#include "calc/cancel.h"

#include <atomic>

namespace calc {

namespace {
std::atomic<bool> cancelFlag{false};
}  // namespace

void RequestCancel() { cancelFlag.store(true, std::memory_order_relaxed); }
void ClearCancel() { cancelFlag.store(false, std::memory_order_relaxed); }
bool CancelRequested() { return cancelFlag.load(std::memory_order_relaxed); }

}  // namespace calc
