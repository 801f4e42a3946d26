// Fuzz target for the calculator: the first eight bytes choose the eight
// Convert options, the rest is UTF-8 text sent one UTF-16 unit per call.
// Integration steps are kept small so that one input stays fast; a watchdog
// cancels a calculation that still runs after a second (a long but finite
// computation is stopped as a host would stop it, while a scan that never
// reaches a cancel check still shows up as a timeout).
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "fuzz/entry_point.h"
#include "fuzz/fuzz_input.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int64_t> deadline{0};  // steady-clock ticks; 0 when no Convert runs

void Watch() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int64_t due = deadline.load();
    if (due != 0 && Clock::now().time_since_epoch().count() > due) DLL_zodezod_Cancel();
  }
}

void StartWatchdogOnce() {
  static const bool started = [] {
    std::thread(Watch).detach();
    return true;
  }();
  (void)started;
}

struct Options {
  int32_t values[8];
};

Options ReadOptions(fuzzinput::ByteReader& header) {
  Options o{};
  o.values[0] = fuzzinput::WideSigned(header.Next());     // fractionDigits
  o.values[1] = fuzzinput::WideSigned(header.Next());     // largeExponent
  o.values[2] = fuzzinput::WideSigned(header.Next());     // smallExponent
  o.values[3] = header.Next();                            // napierE
  o.values[4] = header.Next();                            // keepDefinitions
  o.values[5] = static_cast<int8_t>(header.Next());       // integrationRule
  o.values[6] = static_cast<int8_t>(header.Next()) % 13;  // integrationSteps, -12..12
  o.values[7] = header.Next();                            // markApproximate
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartWatchdogOnce();
  const size_t headerSize = size < 8 ? size : 8;
  fuzzinput::ByteReader header(data, headerSize);
  const Options o = ReadOptions(header);
  const std::string_view text(reinterpret_cast<const char*>(data) + headerSize, size - headerSize);

  fuzzinput::Require(DLL_zodezod_Init() != nullptr);
  for (char16_t unit : testsupport::FromUtf8(text)) {
    fuzzinput::Require(DLL_zodezod_SetCode(unit));
  }
  deadline.store((Clock::now() + std::chrono::seconds(1)).time_since_epoch().count());
  DLL_zodezod_Convert(o.values[0], o.values[1], o.values[2], o.values[3], o.values[4], o.values[5],
                      o.values[6], o.values[7]);
  deadline.store(0);

  const int32_t size0 = DLL_zodezod_GetResultCodeSize();
  fuzzinput::Require(size0 >= 0);
  for (int32_t i = 0; i < size0; ++i) DLL_zodezod_GetResultCode();
  fuzzinput::Require(DLL_zodezod_GetResultCodeSize() == 0);
  fuzzinput::Require(DLL_zodezod_GetResultCode() == 0);
  const int32_t self = DLL_zodezod_ExistSelfSubstitution();
  fuzzinput::Require(self == 0 || self == 1);
  return 0;
}
