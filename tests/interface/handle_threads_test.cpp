// Calculator handles on many threads at once: each with its own options and
// worksheet gives exactly what it gives alone, and cancel and progress reach
// only the handle they are meant for. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/handle_client.h"
#include "texcalc2.h"

namespace {

using testsupport::CalculateOn;
using testsupport::HandleOutcome;
using testsupport::NewCalculator;

// Runs calculator handles and the converter on several threads and compares the outcomes with
// those of a single thread. A job pairs a worksheet with its options, and RunJob gives each run a
// calculator of its own, so equal outcomes show that no state leaks between handles. The cancel
// and progress tests use a calculation too long to finish, which has to be stopped from another
// thread or by its callback. Results are plain variables, read only after the writing thread is
// joined.
struct Job {
  std::string worksheet;
  texcalc_options options;
};

// keep_definitions follows the parity of digits, so the jobs differ in it without another
// parameter: 3 digits turn it on, 6 turn it off.
texcalc_options Options(int32_t digits, int32_t rule, int32_t steps, int32_t napierE) {
  texcalc_options o = testsupport::DefaultOptions();
  o.fraction_digits = digits;
  o.integration_rule = rule;
  o.integration_steps = steps;
  o.napier_e = napierE;
  o.keep_definitions = digits % 2;
  return o;
}

std::vector<Job> Jobs() {
  return {
      {"\\int_{0}^{1}{x^2}{dx}=\n\\frac{1}{3}=", Options(3, TEXCALC_RULE_RECTANGLE, 400, 0)},
      {"\\int_{0}^{2}{\\sin{x}}{dx}=\ne^{2}=", Options(6, TEXCALC_RULE_TRAPEZOID, 300, 1)},
      {"x = 2\ny = x^3\ny + \\sqrt{x} =", Options(9, TEXCALC_RULE_SIMPSON, 100, 0)},
      {"\\sum_{i=1}^{500}{\\frac{1}{i^2}}=", Options(12, TEXCALC_RULE_SIMPSON, 10, 0)},
      {"r = 3\n\\pi r^2 =\n\\int_{0}^{r}{t}{dt}=", Options(4, TEXCALC_RULE_SIMPSON, 200, 1)},
      {"\\frac{d}{dx}{x^3}=\n5!=\n\\ln{10}=", Options(15, TEXCALC_RULE_TRAPEZOID, 50, 0)},
      {"a = 1 = b\n1 ÷ 0 =\nz + 1 =", Options(0, TEXCALC_RULE_RECTANGLE, 1, 1)},
      {"\\int_{1}^{2}{\\frac{1}{x}}{dx}=\n\\log{2}=", Options(8, TEXCALC_RULE_SIMPSON, 600, 0)},
  };
}

HandleOutcome RunJob(const Job& job) {
  const auto calculator = NewCalculator();
  if (!calculator) return {};
  if (texcalc_calculator_set_options(calculator.get(), &job.options) != TEXCALC_OK) return {};
  return CalculateOn(calculator.get(), job.worksheet);
}

TEST(HandleThreads, EightCalculatorsAtOnceGiveWhatEachGivesAlone) {
  const std::vector<Job> jobs = Jobs();
  std::vector<HandleOutcome> alone;
  for (const Job& job : jobs) {
    alone.push_back(RunJob(job));
    // Stands before any thread is started: a failed ASSERT returns from the test, and destroying a
    // std::thread that was not joined ends the process.
    ASSERT_EQ(alone.back().status, TEXCALC_OK) << job.worksheet;
  }
  // Sized in advance, so the outer vector never reallocates and each thread appends only to its
  // own element, without a lock.
  std::vector<std::vector<HandleOutcome>> together(jobs.size());
  // Each thread takes one off and spins until the count is 0, so no job begins before all the
  // threads exist.
  std::atomic<size_t> waiting{jobs.size()};
  std::vector<std::thread> threads;
  for (size_t k = 0; k < jobs.size(); ++k) {
    // k is captured by value because the loop changes it while the threads run; the rest is shared
    // by reference and outlives them, as they are joined below.
    threads.emplace_back([&, k] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();  // start together
      for (int round = 0; round < 2; ++round) together[k].push_back(RunJob(jobs[k]));
    });
  }
  for (std::thread& t : threads) t.join();
  for (size_t k = 0; k < jobs.size(); ++k) {
    for (const HandleOutcome& outcome : together[k]) {
      EXPECT_EQ(outcome, alone[k]) << jobs[k].worksheet;
    }
  }
}

// A worksheet that runs until it is stopped, within any reasonable time.
constexpr const char* kLong = "1+1=\n\\int_{0}^{1}{x^2}{dx}=";

texcalc_options LongOptions() {
  texcalc_options o = testsupport::DefaultOptions();
  // Close to the top of the int32_t range, which ends at 2147483647.
  o.integration_steps = 2000000000;
  return o;
}

// Progress callback that tells the test the calculation runs.
int SignalRunning(void* userData, uint64_t done, uint64_t total) {
  // The flag turns true only if done is within total; otherwise the test would keep waiting for
  // it. Returning 0 lets the calculation go on.
  static_cast<std::atomic<bool>*>(userData)->store(done <= total);
  return 0;
}

TEST(HandleThreads, CancelFromAnotherThreadStopsOnlyItsHandle) {
  const auto stopped = NewCalculator();
  const auto running = NewCalculator();
  const texcalc_options o = LongOptions();
  ASSERT_EQ(texcalc_calculator_set_options(stopped.get(), &o), TEXCALC_OK);
  std::atomic<bool> started{false};
  texcalc_calculator_set_progress(stopped.get(), SignalRunning, &started);

  texcalc_status stoppedStatus = TEXCALC_OK;
  std::thread first([&] { stoppedStatus = CalculateOn(stopped.get(), kLong).status; });
  const std::vector<Job> jobs = Jobs();
  // Computed on this thread with a third calculator, possibly while the long calculation is
  // running.
  const HandleOutcome expected = RunJob(jobs[0]);
  HandleOutcome other;
  std::thread second([&] {
    texcalc_calculator_set_options(running.get(), &jobs[0].options);
    other = CalculateOn(running.get(), jobs[0].worksheet);
  });
  while (!started.load()) std::this_thread::yield();
  // Must come after the wait for started: a cancel that arrives while nothing runs does not reach
  // the next calculation, and the join would then wait for the full two billion steps.
  texcalc_calculator_cancel(stopped.get());
  first.join();
  second.join();
  EXPECT_EQ(stoppedStatus, TEXCALC_ERROR_CANCELLED);
  EXPECT_EQ(other, expected);
  // The cancelled handle can be used again, with its long options and callback still in place.
  EXPECT_EQ(CalculateOn(stopped.get(), "1+2=").result, "1+2= 3");
}

struct Countdown {
  std::atomic<int> calls{0};
  // Needs no atomic, since it is set before the worker starts and only read afterwards.
  int stopAfter = 0;
  std::atomic<bool> orderKept{true};
};

int CountDown(void* userData, uint64_t done, uint64_t total) {
  auto* countdown = static_cast<Countdown*>(userData);
  if (done > total) countdown->orderKept.store(false);
  // fetch_add returns the count before this call, so adding 1 gives the call's own number: with
  // stopAfter 5, the fifth call sees 4 and answers 1.
  return countdown->calls.fetch_add(1) + 1 >= countdown->stopAfter ? 1 : 0;
}

TEST(HandleThreads, ProgressIsCalledWhileItRunsAndItsAnswerStopsIt) {
  const auto calculator = NewCalculator();
  const texcalc_options o = LongOptions();
  ASSERT_EQ(texcalc_calculator_set_options(calculator.get(), &o), TEXCALC_OK);
  Countdown countdown;
  countdown.stopAfter = 5;
  texcalc_calculator_set_progress(calculator.get(), CountDown, &countdown);
  texcalc_status status = TEXCALC_OK;
  std::thread worker([&] { status = CalculateOn(calculator.get(), kLong).status; });
  worker.join();
  EXPECT_EQ(status, TEXCALC_ERROR_CANCELLED);
  // Exactly 5 means that no further call came after the one that asked to stop.
  EXPECT_EQ(countdown.calls.load(), 5);
  EXPECT_TRUE(countdown.orderKept.load());
}

TEST(HandleThreads, ConverterCallsOnManyThreadsAgree) {
  const std::string input = "a/b\nx^2 +1\n√2\nΣ i=1 n i^2";
  char* alone = nullptr;
  size_t aloneLength = 0;
  ASSERT_EQ(texcalc_to_tex(input.data(), input.size(), &alone, &aloneLength), TEXCALC_OK);
  const std::string expected(alone, aloneLength);
  texcalc_free(alone);
  std::vector<std::string> got(8);
  std::vector<std::thread> threads;
  for (std::string& out : got) {
    // Each thread writes to its own string in got, which has its final size before the first
    // thread starts.
    threads.emplace_back([&] {
      for (int round = 0; round < 20; ++round) {
        char* tex = nullptr;
        size_t length = 0;
        if (texcalc_to_tex(input.data(), input.size(), &tex, &length) != TEXCALC_OK) return;
        // Copies the text before the buffer is released, as each round gets a new one.
        out.assign(tex, length);
        texcalc_free(tex);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (const std::string& out : got) EXPECT_EQ(out, expected);
}

}  // namespace
