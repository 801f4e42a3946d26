// SheetCalculator over the handle interface of texcalc2.h: one calculator
// handle, the worksheet in as UTF-8, and every output line read back with
// its status, its input span and the reason it was not computed.
#include "cli/sheet_calculator.h"

#include <iterator>
#include <utility>

#include "texcalc2.h"

namespace cli {

// The library gets the address of this struct as callback data, so it has to stay in place while
// the handle lives; holding it through impl_ ensures that. A null `calculator` means creation
// failed.
struct SheetCalculator::Impl {
  texcalc_calculator* calculator = nullptr;
  ProgressFn progress;

  static int OnProgress(void* data, uint64_t done, uint64_t total) {
    // `data` is the Impl pointer that SetProgress registered. Calling an empty std::function would
    // throw, hence the test.
    const ProgressFn& progress = static_cast<Impl*>(data)->progress;
    if (progress) progress(done, total);
    return 0;  // stopping is the cancel watcher's, through Cancel
  }
};

SheetCalculator::SheetCalculator() : impl_(std::make_unique<Impl>()) {
  // A failed creation does not throw: the handle is set to null, Usable returns false and
  // Calculate returns kFailed.
  if (texcalc_calculator_create(&impl_->calculator) != TEXCALC_OK) impl_->calculator = nullptr;
}

// Defined after Impl because unique_ptr needs the complete type to delete it. The handle is freed
// in the body, before impl_ goes, so the callback data outlives the handle.
SheetCalculator::~SheetCalculator() { texcalc_calculator_free(impl_->calculator); }

bool SheetCalculator::Usable() const { return impl_->calculator != nullptr; }

void SheetCalculator::SetProgress(ProgressFn progress) {
  // Stored before the callback is registered, so OnProgress finds the new function. OnProgress
  // reads it without a lock, so set it only between calculations.
  impl_->progress = std::move(progress);
  if (impl_->calculator == nullptr) return;
  if (impl_->progress) {
    texcalc_calculator_set_progress(impl_->calculator, &Impl::OnProgress, impl_.get());
  } else {
    texcalc_calculator_set_progress(impl_->calculator, nullptr, nullptr);
  }
}

// The handle pointer does not change after construction, so another thread can read it here
// without a lock.
void SheetCalculator::Cancel() { texcalc_calculator_cancel(impl_->calculator); }

CalcOptions DefaultOptions() {
  CalcOptions options;
  texcalc_options_default(&options);
  return options;
}

// A text with n line feeds gives n + 1 spans, none of which includes its line feed: "a\n" gives
// [0, 1) and [2, 2), and an empty sheet gives [0, 0).
std::vector<Span> LineSpans(std::string_view sheet) {
  std::vector<Span> spans;
  size_t start = 0;
  for (;;) {
    const size_t end = sheet.find('\n', start);
    if (end == std::string_view::npos) break;
    spans.push_back({start, end});
    start = end + 1;
  }
  spans.push_back({start, sheet.size()});
  return spans;
}

namespace {

LineStatus StatusOf(int32_t status) {
  switch (status) {
    case TEXCALC_LINE_COMPUTED:
      return LineStatus::kComputed;
    case TEXCALC_LINE_AS_TYPED:
      return LineStatus::kAsTyped;
    case TEXCALC_LINE_NOT_COMPUTED:
      return LineStatus::kNotComputed;
    case TEXCALC_LINE_APPROXIMATE:
      return LineStatus::kApproximate;
    case TEXCALC_LINE_LIMIT:
      return LineStatus::kLimit;
    default:
      return LineStatus::kUnknown;
  }
}

// The reason codes of --json, by texcalc_reason.
const char* ReasonCode(int32_t reason) {
  // Indexed by the reason's value, so the order must follow texcalc_reason. The assertion below
  // catches a wrong count but not two swapped entries.
  static const char* const kCodes[] = {"",
                                       "not-computable",
                                       "undefined-name",
                                       "division-by-zero",
                                       "domain",
                                       "too-many-terms",
                                       "too-deep",
                                       "table-full",
                                       "unknown-command",
                                       "unbalanced",
                                       "cancelled",
                                       "too-long"};
  static_assert(std::size(kCodes) == TEXCALC_REASON_TOO_LONG + 1, "a code for every reason");
  // A value outside the table still gets a usable code instead of reading past the array.
  if (reason < 0 || static_cast<size_t>(reason) >= std::size(kCodes)) return "not-computable";
  return kCodes[reason];
}

OutputLine ReadLine(const texcalc_line& line) {
  OutputLine out;
  // Copied by length, so the record owns its text and does not depend on the library's buffer.
  out.text.assign(line.text, line.length);
  out.status = StatusOf(line.status);
  out.hasInput = true;
  out.input = {line.input_start, line.input_end};
  if (line.reason != TEXCALC_REASON_NONE) {
    out.reasonCode = ReasonCode(line.reason);
    // Once a code is set the text must not stay empty, because the JSON and the diagnostics take
    // an empty `reason` to mean there is none.
    out.reason = line.reason_text != nullptr && line.reason_text[0] != '\0' ? line.reason_text
                                                                            : "not computed";
    out.reasonSpan = {line.reason_start, line.reason_end};
  }
  return out;
}

// The result and the lines of the last calculation; false when the
// library cannot hand them out.
bool ReadResult(const texcalc_calculator* calculator, SheetResult& result) {
  const char* text = nullptr;
  size_t length = 0, count = 0;
  if (texcalc_calculator_result(calculator, &text, &length) != TEXCALC_OK ||
      texcalc_calculator_line_count(calculator, &count) != TEXCALC_OK) {
    return false;
  }
  result.text.assign(text, length);
  for (size_t i = 0; i < count; ++i) {
    texcalc_line line{};
    // A failure here leaves the text and the earlier lines in `result`; Calculate then keeps the
    // outcome at kFailed, so callers must check the outcome before using the lines.
    if (texcalc_calculator_line(calculator, i, &line) != TEXCALC_OK) return false;
    result.lines.push_back(ReadLine(line));
  }
  return true;
}

}  // namespace

// The outcome starts as kFailed and becomes kDone only after everything has been read back, so
// each plain early return reports a failure. Invalid UTF-8 and cancellation return before any
// reading, with text and lines empty.
SheetResult SheetCalculator::Calculate(std::string_view sheet, const CalcOptions& options) {
  SheetResult result;
  if (impl_->calculator == nullptr) return result;
  if (texcalc_calculator_set_options(impl_->calculator, &options) != TEXCALC_OK) return result;
  switch (texcalc_calculate(impl_->calculator, sheet.data(), sheet.size())) {
    case TEXCALC_OK:
      break;
    case TEXCALC_ERROR_INVALID_UTF8:
      result.outcome = Outcome::kInvalidUtf8;
      return result;
    case TEXCALC_ERROR_CANCELLED:
      result.outcome = Outcome::kCancelled;
      return result;
    default:
      return result;
  }
  if (ReadResult(impl_->calculator, result)) result.outcome = Outcome::kDone;
  return result;
}

}  // namespace cli
