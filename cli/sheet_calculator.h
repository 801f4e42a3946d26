// The calculator as the tool uses it: a whole worksheet of UTF-8 in, the
// result and one record per output line out. It is the tool's one place that
// calls the calculator functions of texcalc2.h; the rest of the tool sees
// only their options struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "texcalc2.h"

namespace cli {

// Every option of a calculation: the library's own options.
using CalcOptions = texcalc_options;

// The library's default options.
CalcOptions DefaultOptions();

// What became of one output line.
enum class LineStatus { kComputed, kAsTyped, kNotComputed, kApproximate, kLimit, kUnknown };

// A byte span [start, end) of the worksheet text.
struct Span {
  size_t start = 0;
  size_t end = 0;
};

struct OutputLine {
  std::string text;
  LineStatus status = LineStatus::kUnknown;
  bool hasInput = false;   // whether `input` is known
  Span input;              // the worksheet line it came from
  std::string reasonCode;  // e.g. "undefined-name"; empty when there is no reason
  std::string reason;      // a short English reason ("x has no value")
  Span reasonSpan;         // what the reason concerns
};

enum class Outcome { kDone, kCancelled, kInvalidUtf8, kFailed };

struct SheetResult {
  Outcome outcome = Outcome::kFailed;
  std::string text;  // the output lines joined by line feeds
  std::vector<OutputLine> lines;
};

// Called on the calculating thread while a calculation runs: `done` of
// `total` units of work.
using ProgressFn = std::function<void(uint64_t done, uint64_t total)>;

// One library calculator. Calculate runs on one thread at a time; Cancel may
// be called from any thread while the object lives.
class SheetCalculator {
 public:
  SheetCalculator();
  ~SheetCalculator();
  SheetCalculator(const SheetCalculator&) = delete;
  SheetCalculator& operator=(const SheetCalculator&) = delete;

  // Whether a library calculator could be created.
  bool Usable() const;
  SheetResult Calculate(std::string_view sheet, const CalcOptions& options);
  // Stops the running calculation, if any; a cancel between calculations
  // does not reach the next one.
  void Cancel();
  void SetProgress(ProgressFn progress);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Byte spans of the lines of `sheet`, whose lines are separated by line feeds.
std::vector<Span> LineSpans(std::string_view sheet);

}  // namespace cli
