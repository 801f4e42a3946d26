// DLL_zodezod_Cancel from a second thread while DLL_zodezod_Convert runs: the
// calculation either ends normally with its whole result or stops with false
// and an empty result, the flag stays set until the next Init, and nothing
// else is shared between the threads (the ThreadSanitizer build runs these
// tests to show it).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/calculator_client.h"
#include "support/utf.h"
#include "texcalc.h"

namespace {

// A calculation long enough for a cancel to arrive while it runs.
constexpr const char* kLongInput =
    "\\sum_{i=1}^{10000}{i^2} =\n\\int_{0}^{1}{\\sin{x}}{dx} =\n\\sum_{k=1}^{3000}{\\frac{1}{k}} =";

bool ConvertLong() {
  DLL_zodezod_Init();
  testsupport::FeedCalculator(kLongInput);
  return DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 2000, 0);
}

TEST(CancelFromAnotherThread, StopsTheCalculationOrLeavesItWhole) {
  const std::string whole = testsupport::Calculate(kLongInput, {10, 15, 10, 0, 1, 2, 2000, 0}).text;
  for (int delayMicros = 0; delayMicros < 40000; delayMicros += 2000) {
    ASSERT_NE(DLL_zodezod_Init(), nullptr);
    testsupport::FeedCalculator(kLongInput);
    std::thread canceller([delayMicros] {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
      DLL_zodezod_Cancel();
    });
    const bool completed = DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 2000, 0);
    canceller.join();
    const std::string text = testsupport::ToUtf8(testsupport::DrainCalculator());
    if (completed) {
      EXPECT_EQ(text, whole) << "cancelled after " << delayMicros << " us";
    } else {
      EXPECT_EQ(text, "") << "cancelled after " << delayMicros << " us";
    }
    // The flag stays set: the next Convert on a new input stops at once.
    testsupport::FeedCalculator("1+2=");
    EXPECT_FALSE(DLL_zodezod_Convert(10, 15, 10, 0, 1, 2, 2000, 0));
    EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
  }
  EXPECT_EQ(testsupport::Calculate(kLongInput, {10, 15, 10, 0, 1, 2, 2000, 0}).text, whole);
}

TEST(CancelFromAnotherThread, RepeatedCancelsDuringManyCalculations) {
  std::atomic<bool> stop{false};
  std::thread canceller([&stop] {
    while (!stop.load()) {
      DLL_zodezod_Cancel();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  for (int round = 0; round < 200; ++round) {
    if (!ConvertLong()) {
      EXPECT_EQ(DLL_zodezod_GetResultCodeSize(), 0);
    } else {
      testsupport::DrainCalculator();
    }
  }
  stop.store(true);
  canceller.join();
  const testsupport::CalcOutcome after = testsupport::Calculate("1+2=");
  EXPECT_TRUE(after.completed);
}

}  // namespace
