// The calculator instance: the input lines, the result of the last Convert,
// the context shared by all lines, and the flags one Convert leaves behind.
// Lines refer to the instance's context field, so an instance is never copied
// or moved.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "calc/context.h"
#include "calc/ct_string.h"
#include "calc/variables.h"
#include "text/result_buffer.h"

namespace calc {

class ZodEzod {
 public:
  // One empty line, an empty result and empty stores; clears the cancel flag.
  ZodEzod();
  ZodEzod(const ZodEzod&) = delete;
  ZodEzod& operator=(const ZodEzod&) = delete;
  virtual ~ZodEzod() = default;

  // Line feed (10) starts a new line; any other unit is appended, zero-extended,
  // to the last line (a new line is started first when there is none, as after
  // a Convert). Always true.
  bool AppendUnit(uint16_t unit);

  // Runs the whole calculation over the lines and leaves the text in `result`;
  // false when the cancel flag stopped it. Defined with the driver.
  virtual bool Convert(int32_t fractionDigits, int32_t largeExponent, int32_t smallExponent,
                       int32_t napierEOption, int32_t keepDefinitionsOption,
                       int32_t integrationRule, int32_t integrationSteps,
                       int32_t markApproximate);

  // A new empty line bound to this instance's context.
  CTString NewLine() { return CTString(&context); }

  std::vector<CTString> lines;
  text::ResultBuffer result;
  uint8_t napierE = 0;
  uint8_t keepDefinitions = 0;
  std::unique_ptr<CalcContext> context;
  uint8_t selfSubstitution = 0;
  // When set, the substitution step the calculation runs instead of its own.
  SubstitutionStepFunction substitutionStep = nullptr;
};

}  // namespace calc
