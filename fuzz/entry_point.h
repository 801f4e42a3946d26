// The function libFuzzer calls with each input, defined once per fuzz target
// and called by the replay program for saved inputs.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
