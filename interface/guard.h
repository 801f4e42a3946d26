// Every exported function runs its work inside a guard: any exception becomes
// the function's documented fallback result, so nothing escapes to the host.
#pragma once

#include <memory>
#include <utility>

namespace api {

template <typename Result, typename Work>
Result Guarded(Result fallback, Work&& work) noexcept {
  try {
    return std::forward<Work>(work)();
  } catch (...) {
    return fallback;
  }
}

// Destroys the live instance and creates a new one; null when creation fails.
template <typename Instance>
void* Replace(std::unique_ptr<Instance>& live) noexcept {
  live.reset();
  try {
    live = std::make_unique<Instance>();
  } catch (...) {
    live.reset();
  }
  return live.get();
}

}  // namespace api
