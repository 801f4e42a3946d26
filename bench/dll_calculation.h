// One calculation through the DLL_zodezod functions per benchmark iteration,
// as their hosts make it: Init, one SetCode per UTF-16 unit, Convert with the
// default options, and the whole result read unit by unit.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "support/utf.h"
#include "texcalc.h"

namespace texcalcbench {

inline void CalculateThroughDll(benchmark::State& state, const std::string& text) {
  const std::u16string units = testsupport::FromUtf8(text);
  for (auto _ : state) {
    DLL_zodezod_Init();
    for (const char16_t unit : units) DLL_zodezod_SetCode(unit);
    benchmark::DoNotOptimize(DLL_zodezod_Convert(10, 15, 10, 1, 1, 2, 1000, 1));
    int32_t read = 0;
    while (DLL_zodezod_GetResultCodeSize() > 0) read += DLL_zodezod_GetResultCode() != 0;
    benchmark::DoNotOptimize(read);
  }
}

}  // namespace texcalcbench
