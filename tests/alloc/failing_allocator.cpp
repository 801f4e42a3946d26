/*
 * Replaces the global operator new and delete with forms over malloc, aligned_alloc and free that
 * count allocations and, while armed, throw std::bad_alloc from a chosen index on. Arming restarts
 * the count and clears the flag that the first refused allocation sets; disarming reads that flag.
 * ForEachFailurePoint puts the two around single runs of the work, moving the failure one
 * allocation later each time until a run meets none. The state is shared by the whole process, so
 * allocations of other threads count too.
 */
#include "alloc/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> failFrom{-1};  // -1: never fail
std::atomic<int64_t> allocations{0};
std::atomic<bool> failed{false};

void* Allocate(std::size_t size) {
  const int64_t index = allocations.fetch_add(1);
  const int64_t from = failFrom.load();
  // With failFrom at 2, indexes 0 and 1 get memory and 2, 3 and later ones throw.
  if (from >= 0 && index >= from) {
    failed.store(true);
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhausted memory, so at least one byte is
  // asked for.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  const int64_t index = allocations.fetch_add(1);
  const int64_t from = failFrom.load();
  if (from >= 0 && index >= from) {
    failed.store(true);
    throw std::bad_alloc();
  }
  // The size is rounded up to a multiple of the alignment, as aligned_alloc requires: 20 bytes at
  // alignment 16 give (20 + 15) / 16 * 16 = 32.
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// A refused allocation becomes null here, but the flag is set, so the run still counts as a
// failing one.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace testsupport {

void FailAllocationsFrom(int64_t n) {
  failed.store(false);
  allocations.store(0);
  // Stored last, so that failures begin with the count at 0 and the flag clear.
  failFrom.store(n);
}

bool Disarm() {
  failFrom.store(-1);
  return failed.exchange(false);
}

int64_t ForEachFailurePoint(const std::function<void()>& work,
                            const std::function<void(int64_t)>& check) {
  for (int64_t n = 0;; ++n) {
    FailAllocationsFrom(n);
    work();
    // The flag decides, not the outcome of the work, so a failure the work swallows still counts.
    // Work that makes three allocations however it fails is checked for n = 0, 1 and 2, and the
    // clean run at n = 3 returns 3. The work must not let an exception out, or the allocator stays
    // armed.
    if (!Disarm()) return n;
    check(n);
  }
}

}  // namespace testsupport
