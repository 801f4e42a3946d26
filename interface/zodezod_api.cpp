// The calculator's exported functions: thin wrappers over the one live
// calculator instance. The family's process-wide state lives here: the one
// cancel flag, which only Init clears and every instance watches, and the
// settings of the last Convert, which a new instance starts from.
#include <atomic>
#include <memory>

#include "calc/settings.h"
#include "calc/zod_ezod.h"
#include "interface/guard.h"
#include "interface/texcalc.h"

namespace {

std::unique_ptr<calc::ZodEzod> calculator;
// Atomic because Cancel may store it while a Convert on another thread watches it. Relaxed order
// is enough, since the flag publishes no other data.
std::atomic<bool> cancelFlag{false};
calc::NumberFormat lastFormat;
calc::IntegrationSettings lastIntegration;

void* CreateInstance() {
  // Cleared before the new instance exists, so a cancel meant for an earlier run does not stop it,
  // while one that arrives after this store still counts.
  cancelFlag.store(false, std::memory_order_relaxed);
  // A null result ends the call here, before calculator is dereferenced and before anything is set
  // up.
  if (api::Replace(calculator) == nullptr) return nullptr;
  calc::Calculation& run = calculator->Run();
  run.stop.Watch(&cancelFlag);
  run.format = lastFormat;
  run.integration = lastIntegration;
  return calculator.get();
}

// Requires a live calculator, which the exported function checks before it calls this.
bool Convert(int32_t fractionDigits, int32_t largeExponent, int32_t smallExponent,
             int32_t napierE, int32_t keepDefinitions, int32_t integrationRule,
             int32_t integrationSteps, int32_t markApproximate) {
  // The outcome is held back so that the settings are saved after a failed conversion as well as a
  // successful one. If the call throws, the two assignments are skipped and the earlier settings
  // stay.
  const bool done = calculator->Convert(fractionDigits, largeExponent, smallExponent, napierE,
                                        keepDefinitions, integrationRule, integrationSteps,
                                        markApproximate);
  lastFormat = calculator->Run().format;
  lastIntegration = calculator->Run().integration;
  return done;
}

}  // namespace

extern "C" {

void* DLL_zodezod_Init(void) { return CreateInstance(); }

bool DLL_zodezod_SetCode(uint32_t unit) {
  return api::Guarded(false, [&] {
    return calculator && calculator->AppendUnit(static_cast<uint16_t>(unit));
  });
}

bool DLL_zodezod_Convert(int32_t fractionDigits, int32_t largeExponent, int32_t smallExponent,
                         int32_t napierE, int32_t keepDefinitions, int32_t integrationRule,
                         int32_t integrationSteps, int32_t markApproximate) {
  return api::Guarded(false, [&] {
    // The && keeps the helper from running on a null calculator. Inside the lambda, Convert names
    // the helper above, which also remembers the settings, not the member function.
    return calculator && Convert(fractionDigits, largeExponent, smallExponent, napierE,
                                 keepDefinitions, integrationRule, integrationSteps,
                                 markApproximate);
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

// Touches the atomic flag and not calculator, so it needs no instance. The flag stays set after
// the run it stops, so later runs of the same instance see it too, until the next Init.
void DLL_zodezod_Cancel(void) { cancelFlag.store(true, std::memory_order_relaxed); }

int32_t DLL_zodezod_ExistSelfSubstitution(void) {
  return api::Guarded(
      0, [] { return calculator ? static_cast<int32_t>(calculator->selfSubstitution) : 0; });
}

}  // extern "C"
