// Process-wide settings of the calculator: the number format and the
// integration rule. Each Convert writes them from its options; they keep
// their last values across calls and across new instances.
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

struct ProcessSettings {
  NumberFormat format;
  IntegrationSettings integration;
};

// The one process-wide record; written by Convert, read by number writing
// and integration on the calculating thread.
ProcessSettings& Settings();

}  // namespace calc
