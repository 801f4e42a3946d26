// One whole calculation as a host runs it: Init, the units, Convert with the
// given rule and steps, and the result read unit by unit.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "texcalc.h"

namespace bench {

inline void Calculate(const std::u16string& text, int32_t rule = 2, int32_t steps = 1000) {
  DLL_zodezod_Init();
  for (const char16_t unit : text) DLL_zodezod_SetCode(static_cast<uint16_t>(unit));
  benchmark::DoNotOptimize(DLL_zodezod_Convert(10, 15, 10, 0, 1, rule, steps, 1));
  while (DLL_zodezod_GetResultCodeSize() > 0) benchmark::DoNotOptimize(DLL_zodezod_GetResultCode());
}

}  // namespace bench
