/*
 * Runs a worksheet through state held inside the calculator library: Calculate resets it, feeds
 * the text, converts and drains the result, so two calculations must not overlap.
 */
#include "support/calculator_client.h"

#include "support/utf.h"
#include "texcalc.h"

namespace testsupport {

void FeedCalculator(std::string_view utf8) {
  for (char16_t unit : FromUtf8(utf8)) DLL_zodezod_SetCode(unit);
}

std::u16string DrainCalculator() {
  std::u16string out;
  // The size is asked again before each unit, since reading is what brings it down to zero.
  while (DLL_zodezod_GetResultCodeSize() > 0) {
    out += static_cast<char16_t>(DLL_zodezod_GetResultCode());
  }
  return out;
}

CalcOutcome Calculate(std::string_view utf8, const CalcOptions& o) {
  DLL_zodezod_Init();
  FeedCalculator(utf8);
  CalcOutcome outcome;
  outcome.completed =
      DLL_zodezod_Convert(o.fractionDigits, o.largeExponent, o.smallExponent, o.napierE,
                          o.keepDefinitions, o.integrationRule, o.integrationSteps,
                          o.markApproximate);
  outcome.text = ToUtf8(DrainCalculator());
  outcome.selfSubstitution = DLL_zodezod_ExistSelfSubstitution();
  return outcome;
}

}  // namespace testsupport
