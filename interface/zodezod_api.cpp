// The calculator's exported functions: thin wrappers over the one live
// calculator instance.
#include <memory>

#include "calc/cancel.h"
#include "calc/zod_ezod.h"
#include "interface/guard.h"
#include "interface/texcalc.h"

namespace {

std::unique_ptr<calc::ZodEzod> calculator;

}  // namespace

extern "C" {

void* DLL_zodezod_Init(void) { return api::Replace(calculator); }

bool DLL_zodezod_SetCode(uint32_t unit) {
  return api::Guarded(false, [&] {
    return calculator && calculator->AppendUnit(static_cast<uint16_t>(unit));
  });
}

bool DLL_zodezod_Convert(int32_t fractionDigits, int32_t largeExponent, int32_t smallExponent,
                         int32_t napierE, int32_t keepDefinitions, int32_t integrationRule,
                         int32_t integrationSteps, int32_t markApproximate) {
  return api::Guarded(false, [&] {
    return calculator && calculator->Convert(fractionDigits, largeExponent, smallExponent,
                                             napierE, keepDefinitions, integrationRule,
                                             integrationSteps, markApproximate);
  });
}

int32_t DLL_zodezod_GetResultCodeSize(void) {
  return api::Guarded(0, [] { return calculator ? calculator->result.Remaining() : 0; });
}

uint32_t DLL_zodezod_GetResultCode(void) {
  return api::Guarded(uint32_t{0}, [] {
    return calculator ? uint32_t{calculator->result.NextUnit()} : uint32_t{0};
  });
}

void DLL_zodezod_Cancel(void) { calc::RequestCancel(); }

int32_t DLL_zodezod_ExistSelfSubstitution(void) {
  return api::Guarded(
      0, [] { return calculator ? static_cast<int32_t>(calculator->selfSubstitution) : 0; });
}

}  // extern "C"
