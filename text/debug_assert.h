// Debug assertions for what the code itself guarantees: a reference its
// caller knows to exist, a level end or an operand end kept current across
// edits, a box made after its parent. Outside input never decides one; a
// failed assertion is a fault of the library. They are compiled in when
// TEXCALC_ASSERTIONS is defined (the sanitizer build in CI) and are nothing
// otherwise; a failed one names its condition and place, then aborts.
#pragma once

#include <cstdint>

#ifdef TEXCALC_ASSERTIONS
#include <cstdio>
#include <cstdlib>

namespace text {

[[noreturn]] inline void AssertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace text

#define TEXCALC_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::text::AssertionFailed(#condition, __FILE__, __LINE__))
#else
// The condition is not evaluated, but its names still count as used.
#define TEXCALC_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif

namespace text {

// A check that scans the line again costs as much as the work it checks, so
// it is made on lines up to this length only: the long-input tests then stay
// linear with the assertions on.
inline constexpr uint32_t kRescanCheckLength = 2000;

}  // namespace text
