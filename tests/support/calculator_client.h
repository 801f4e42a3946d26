// Drives the calculator through the exported C functions only, as a host does:
// Init, one SetCode per unit, Convert, then read the result unit by unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

struct CalcOptions {
  int32_t fractionDigits = 10;
  int32_t largeExponent = 15;
  int32_t smallExponent = 10;
  int32_t napierE = 0;
  int32_t keepDefinitions = 1;
  int32_t integrationRule = 2;
  int32_t integrationSteps = 1000;
  int32_t markApproximate = 0;
};

struct CalcOutcome {
  bool completed = false;    // what Convert returned
  std::string text;          // the result, as UTF-8
  int32_t selfSubstitution = 0;
};

// Feeds UTF-8 text as UTF-16 units (after a fresh Init).
void FeedCalculator(std::string_view utf8);
// Reads the whole result through GetResultCodeSize / GetResultCode.
std::u16string DrainCalculator();
// Init, feed, Convert, drain.
CalcOutcome Calculate(std::string_view utf8, const CalcOptions& options = {});

}  // namespace testsupport
