// The number format and the integration settings a calculation runs under.
// Each calculation keeps its own copy in its record (calculation.h).
#pragma once

#include <cstdint>

namespace calc {

struct NumberFormat {
  int32_t fractionDigits = 0;  // digits after the point; 0 writes every digit
  int32_t largeExponent = 0;   // |v| >= 10^largeExponent gets a power of ten
  int32_t smallExponent = 0;   // |1/v| > 10^smallExponent gets a power of ten
};

struct IntegrationSettings {
  int32_t rule = 0;   // 0 rectangle, 1 trapezoid, any other value Simpson
  int32_t steps = 0;  // number of subintervals
};

}  // namespace calc
