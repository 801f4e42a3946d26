// texcalc [options] [TEX...]: the calculator at the terminal. It is a host
// like any other: it talks to the library only through the exported C
// functions, sending the input one UTF-16 unit per call and reading the
// result back the same way. The TeX arguments, or else the whole of standard
// input, are one calculation, its lines joined by line feeds.
//
// While Convert runs, a second thread watches for Ctrl-C and for the
// timeout and cancels the calculation through DLL_zodezod_Cancel, the one
// function the library allows from another thread.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "text/utf.h"
#include "texcalc.h"

namespace cli {

namespace {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;         // the library refused, or output failed
constexpr int kExitUsage = 2;          // bad arguments or unreadable input
constexpr int kExitTimedOut = 124;     // cancelled by --timeout
constexpr int kExitInterrupted = 130;  // cancelled by Ctrl-C

constexpr const char* kHelp =
    "usage: texcalc [options] [TEX...]\n"
    "Calculates TeX lines and prints them with every result written in.\n"
    "The TEX arguments are the lines of one calculation; without them the whole\n"
    "of standard input is (end it with Ctrl-D). An equals sign at the end of a\n"
    "line asks for its result: texcalc '\\frac{1}{3}='\n"
    "\n"
    "options (defaults in brackets):\n"
    "  --digits N             digits after the decimal point, 0 for all [10]\n"
    "  --large-exponent N     write |v| >= 10^N with a power of ten [15]\n"
    "  --small-exponent N     write |v| < 10^-N with a power of ten [10]\n"
    "  --napier-e             the letter e is Napier's constant [on]\n"
    "  --letter-e             the letter e is an ordinary letter\n"
    "  --keep-definitions     keep definitions whose value was used [on]\n"
    "  --drop-definitions     leave used definitions out of the result\n"
    "  --rule NAME            integration rule: rectangle, trapezoid, simpson [simpson]\n"
    "  --steps N              subintervals of an integral, at least 1 [1000]\n"
    "  --mark-approximate     mark approximate results [on]\n"
    "  --no-mark-approximate  do not mark them\n"
    "  --timeout SECONDS      cancel after SECONDS, 0 for never [0]\n"
    "  -h, --help             print this help\n"
    "  --                     the remaining arguments are TeX, even with a leading -\n"
    "\n"
    "Ctrl-C cancels a running calculation. Exit status: 0 done, 1 failed,\n"
    "2 usage error or unreadable input, 124 timed out, 130 interrupted.\n";

struct Options {
  int32_t fractionDigits = 10;
  int32_t largeExponent = 15;
  int32_t smallExponent = 10;
  int32_t napierE = 1;
  int32_t keepDefinitions = 1;
  int32_t integrationRule = 2;
  int32_t integrationSteps = 1000;
  int32_t markApproximate = 1;
  double timeoutSeconds = 0;
  bool help = false;
  std::vector<std::string> tex;
};

// A failure to be reported in one line on standard error.
struct Failure {
  std::string message;
  int exitCode;
};

int Report(const Failure& failure) {
  std::fprintf(stderr, "texcalc: %s\n", failure.message.c_str());
  return failure.exitCode;
}

Failure UsageError(const std::string& message) {
  return {message + " (see texcalc --help)", kExitUsage};
}

// Parses a whole argument as a 32-bit integer within [low, high].
std::optional<int32_t> ParseInteger(const std::string& text, int64_t low, int64_t high) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<double> ParseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // At most a year, so that the deadline cannot overflow the clock.
  if (*end != '\0' || !(value >= 0) || value > 366.0 * 24 * 3600) return std::nullopt;
  return value;
}

std::optional<int32_t> ParseRule(const std::string& name) {
  if (name == "rectangle") return 0;
  if (name == "trapezoid") return 1;
  if (name == "simpson") return 2;
  return std::nullopt;
}

// The switches that take no value; false when the name is none of them.
bool ApplySwitch(std::string_view name, Options& options) {
  if (name == "--help" || name == "-h")
    options.help = true;
  else if (name == "--napier-e")
    options.napierE = 1;
  else if (name == "--letter-e")
    options.napierE = 0;
  else if (name == "--keep-definitions")
    options.keepDefinitions = 1;
  else if (name == "--drop-definitions")
    options.keepDefinitions = 0;
  else if (name == "--mark-approximate")
    options.markApproximate = 1;
  else if (name == "--no-mark-approximate")
    options.markApproximate = 0;
  else
    return false;
  return true;
}

// Applies an option that takes a value; a failure when the name or the value
// is not one the tool knows.
std::optional<Failure> ApplyValue(const std::string& name, const std::string& value,
                                  Options& options) {
  constexpr int64_t kMin = INT32_MIN, kMax = INT32_MAX;
  std::optional<int32_t> number;
  if (name == "--digits") {
    if ((number = ParseInteger(value, 0, kMax))) options.fractionDigits = *number;
  } else if (name == "--large-exponent") {
    if ((number = ParseInteger(value, kMin, kMax))) options.largeExponent = *number;
  } else if (name == "--small-exponent") {
    if ((number = ParseInteger(value, kMin, kMax))) options.smallExponent = *number;
  } else if (name == "--steps") {
    if ((number = ParseInteger(value, 1, kMax))) options.integrationSteps = *number;
  } else if (name == "--rule") {
    if ((number = ParseRule(value))) options.integrationRule = *number;
  } else if (name == "--timeout") {
    const std::optional<double> seconds = ParseSeconds(value);
    if (seconds) options.timeoutSeconds = *seconds;
    number = seconds ? std::optional<int32_t>(0) : std::nullopt;
  } else {
    return UsageError("unknown option " + name);
  }
  if (!number) return UsageError("invalid value '" + value + "' for " + name);
  return std::nullopt;
}

bool TakesValue(const std::string& name) {
  return name == "--digits" || name == "--large-exponent" || name == "--small-exponent" ||
         name == "--steps" || name == "--rule" || name == "--timeout";
}

// Options are "-h" and the arguments starting with "--"; every other
// argument (also "-1+2=") is TeX. "--name=value" and "--name value" both work.
std::optional<Failure> ParseArguments(int argc, char** argv, Options& options) {
  bool onlyTex = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (onlyTex || (arg.rfind("--", 0) != 0 && arg != "-h")) {
      options.tex.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyTex = true;
      continue;
    }
    if (ApplySwitch(arg, options)) continue;
    std::optional<Failure> failure;
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      failure = ApplyValue(arg.substr(0, eq), arg.substr(eq + 1), options);
    } else if (!TakesValue(arg)) {
      failure = UsageError("unknown option " + arg);
    } else if (i + 1 >= argc) {
      failure = UsageError("missing value for " + arg);
    } else {
      failure = ApplyValue(arg, argv[++i], options);
    }
    if (failure) return failure;
  }
  return std::nullopt;
}

// Standard input as the lines of one calculation: a carriage return before
// a line feed and the final line feed are dropped.
std::optional<std::string> ReadStandardInput() {
  std::string text(std::istreambuf_iterator<char>(std::cin), {});
  if (std::cin.bad()) return std::nullopt;
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  if (!lines.empty() && lines.back() == '\n') lines.pop_back();
  return lines;
}

// Set by the Ctrl-C handler, read by the watcher thread. A lock-free atomic
// may be stored from a signal handler and read from any thread.
std::atomic<bool> interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  interruptRequested.store(true, std::memory_order_relaxed);
  std::signal(SIGINT, SIG_DFL);  // a second Ctrl-C ends the tool at once
}

enum class CancelReason { kNone, kTimeout, kInterrupt };

// While it lives, a second thread cancels the calculation on Ctrl-C or when
// the timeout (if any) has passed.
class CancelWatcher {
 public:
  explicit CancelWatcher(double timeoutSeconds)
      : deadline_(std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(timeoutSeconds))),
        hasDeadline_(timeoutSeconds > 0) {
    interruptRequested.store(false, std::memory_order_relaxed);
    previous_ = std::signal(SIGINT, OnInterrupt);
    thread_ = std::thread([this] { Watch(); });
  }
  CancelWatcher(const CancelWatcher&) = delete;
  CancelWatcher& operator=(const CancelWatcher&) = delete;
  ~CancelWatcher() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
    std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_);
  }
  CancelReason Reason() const { return reason_.load(); }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      // A signal handler cannot notify, so the flag is looked at often.
      wake_.wait_for(lock, std::chrono::milliseconds(20));
      if (done_) return;
      if (interruptRequested.load(std::memory_order_relaxed)) {
        return Cancel(CancelReason::kInterrupt);
      }
      if (hasDeadline_ && std::chrono::steady_clock::now() >= deadline_) {
        return Cancel(CancelReason::kTimeout);
      }
    }
  }
  void Cancel(CancelReason reason) {
    reason_.store(reason);
    DLL_zodezod_Cancel();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<CancelReason> reason_{CancelReason::kNone};
  std::chrono::steady_clock::time_point deadline_;
  bool hasDeadline_;
  void (*previous_)(int) = SIG_DFL;
  std::thread thread_;
};

struct Calculation {
  bool completed = false;
  CancelReason cancelled = CancelReason::kNone;
  std::u16string result;
};

// One calculation through the exported functions, as any host does it.
std::optional<Calculation> Calculate(const std::u16string& input, const Options& o) {
  if (DLL_zodezod_Init() == nullptr) return std::nullopt;
  for (const char16_t unit : input) DLL_zodezod_SetCode(unit);
  Calculation calculation;
  {
    CancelWatcher watcher(o.timeoutSeconds);
    calculation.completed = DLL_zodezod_Convert(o.fractionDigits, o.largeExponent, o.smallExponent,
                                                o.napierE, o.keepDefinitions, o.integrationRule,
                                                o.integrationSteps, o.markApproximate);
    calculation.cancelled = watcher.Reason();
  }
  while (DLL_zodezod_GetResultCodeSize() > 0) {
    calculation.result.push_back(static_cast<char16_t>(DLL_zodezod_GetResultCode()));
  }
  return calculation;
}

// The calculation's input: the TeX arguments joined by line feeds, or else
// standard input.
std::optional<std::string> Input(const Options& options) {
  if (options.tex.empty()) return ReadStandardInput();
  std::string text;
  for (const std::string& line : options.tex) text += (text.empty() ? "" : "\n") + line;
  return text;
}

int Finish(const Calculation& calculation) {
  if (!calculation.completed) {
    switch (calculation.cancelled) {
      case CancelReason::kTimeout:
        return Report({"cancelled: the timeout passed", kExitTimedOut});
      case CancelReason::kInterrupt:
        return Report({"cancelled", kExitInterrupted});
      case CancelReason::kNone:
        return Report({"the calculation failed", kExitFailed});
    }
  }
  const std::string text = text::Utf16ToUtf8(calculation.result) + "\n";
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return Report({"cannot write the result", kExitFailed});
  }
  return kExitOk;
}

}  // namespace

int RunCalculator(int argc, char** argv) {
  Options options;
  if (std::optional<Failure> failure = ParseArguments(argc, argv, options)) {
    return Report(*failure);
  }
  if (options.help) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  const std::optional<std::string> text = Input(options);
  if (!text) return Report({"cannot read standard input", kExitUsage});
  const std::optional<std::u16string> units = text::Utf8ToUtf16(*text);
  if (!units) return Report({"the input is not valid UTF-8", kExitUsage});
  const std::optional<Calculation> calculation = Calculate(*units, options);
  if (!calculation) return Report({"cannot create a calculator", kExitFailed});
  return Finish(*calculation);
}

}  // namespace cli
