// A calculator for hosts that hand over a whole worksheet as UTF-8 and read
// the result line by line. The worksheet's lines are fed to one calculator
// instance that is kept from one calculation to the next; the calculation
// records its written lines, and each is handed back as UTF-8 with the byte
// span of the input it came from and what became of it.
//
// A calculation either completes or leaves the previous result as it was:
// the new result is built aside and swapped in at the end, so a failure
// inside (memory running out) leaves the worksheet usable.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calculation.h"
#include "calc/line_note.h"
#include "calc/zod_ezod.h"
#include "text/utf8_lines.h"

namespace calc {

// The options of a calculation; the defaults are the handle interface's.
struct WorksheetOptions {
  int32_t fractionDigits = 10;
  int32_t largeExponent = 15;
  int32_t smallExponent = 10;
  int32_t napierE = 1;
  int32_t keepDefinitions = 1;
  int32_t integrationRule = 2;
  int32_t integrationSteps = 1000;
  int32_t markApproximate = 1;
  // The standard style with the wide dialect, or the classic style with the
  // calculator's own dialect (the DLL_zodezod functions' output).
  OutputStyle style = OutputStyle::kStandard;
};

// Values as the handle interface numbers them.
enum class LineStatus : int32_t {
  kComputed = 0,
  kAsTyped = 1,
  kNotComputed = 2,
  kApproximate = 3,
  kLimit = 4,
};

struct WorksheetLine {
  std::string text;  // UTF-8
  text::ByteSpan input;
  LineStatus status = LineStatus::kAsTyped;
  Reason reason = Reason::kNone;
  std::string reasonText;  // empty when there is no reason
  text::ByteSpan reasonSpan;
};

class Worksheet {
 public:
  Worksheet() {
    calculator_.recordLines = true;
    // Room for long lines: a line of n terms and its copy need 2n numbers.
    calculator_.context->SetNumberCapacity(kWideNumberSlots);
    Stop().Watch(&cancel_);
  }
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  // Calculates the worksheet `utf8` (valid UTF-8, lines separated by LF, CRLF
  // or CR). True when it ran to its end. False when the stop check stopped
  // it: there is then no result and no line. Throws what allocation throws,
  // and then the previous result stays. A cancel requested before the call
  // is forgotten.
  bool Calculate(std::string_view utf8, const WorksheetOptions& options);

  // Stops the running calculation at its next check. Any thread, any time:
  // it touches nothing but the flag, since the calculating thread may
  // replace the instance's context while it runs.
  void RequestCancel() { cancel_.store(true, std::memory_order_relaxed); }

  // The stop check, for the progress callback; the calculating thread's only.
  StopCheck& Stop() { return calculator_.Run().stop; }

  // The written lines joined by line feeds.
  const std::string& Result() const { return result_; }
  const std::vector<WorksheetLine>& Lines() const { return lines_; }
  bool SelfSubstitution() const { return selfSubstitution_; }

 private:
  void Feed(std::string_view utf8, const std::vector<text::ByteSpan>& spans);

  std::atomic<bool> cancel_{false};
  ZodEzod calculator_;
  std::string result_;
  std::vector<WorksheetLine> lines_;
  bool selfSubstitution_ = false;
};

}  // namespace calc
