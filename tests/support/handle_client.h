// Drives the handle interface (texcalc2.h) for tests: a calculator handle
// owned by the test, and the whole outcome of one calculation read back.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "texcalc2.h"

namespace testsupport {

struct HandleDeleter {
  void operator()(texcalc_calculator* calculator) const { texcalc_calculator_free(calculator); }
};
using Calculator = std::unique_ptr<texcalc_calculator, HandleDeleter>;

// A new calculator; null when creation failed.
Calculator NewCalculator();

struct HandleLine {
  std::string text;
  size_t inputStart = 0;
  size_t inputEnd = 0;
  int32_t status = -1;
  int32_t reason = -1;
  std::string reasonText;
  size_t reasonStart = 0;
  size_t reasonEnd = 0;

  bool operator==(const HandleLine&) const = default;
};

struct HandleOutcome {
  texcalc_status status = TEXCALC_ERROR_INTERNAL;
  std::string result;
  std::vector<HandleLine> lines;

  bool operator==(const HandleOutcome&) const = default;
};

// Reads the result and every line the calculator holds now.
HandleOutcome ReadOutcome(const texcalc_calculator* calculator);

// Calculates `worksheet` on `calculator` and reads what it holds afterwards.
HandleOutcome CalculateOn(texcalc_calculator* calculator, std::string_view worksheet);

// Defaults, as texcalc_options_default gives them.
texcalc_options DefaultOptions();

}  // namespace testsupport
