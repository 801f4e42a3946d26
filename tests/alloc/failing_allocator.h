// An allocator that fails on demand. This test program replaces the global
// operator new and delete; the shared library takes its memory from the same
// functions, so a test can make every allocation from the n-th on throw
// std::bad_alloc, as when memory runs out, and check what the library's calls
// return then.
#pragma once

#include <cstdint>
#include <functional>

namespace testsupport {

// From now on the allocation with index `n` (0 = the next one) and every later
// one fail, until Disarm.
void FailAllocationsFrom(int64_t n);
// Allocations succeed again. Returns true when an allocation failed since the
// last FailAllocationsFrom.
bool Disarm();

// Runs `work` with the allocations failing from the n-th on, for n = 0, 1, 2,
// ... until one run needs no failure; `check` runs after each failing run, with
// allocations working again. Returns the number of failing runs.
int64_t ForEachFailurePoint(const std::function<void()>& work,
                            const std::function<void(int64_t)>& check);

}  // namespace testsupport
