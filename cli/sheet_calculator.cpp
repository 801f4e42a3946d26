// SheetCalculator over the exported DLL_zodezod_* functions: the worksheet
// goes in one UTF-16 unit per call and the result comes back the same way.
// These functions tell no status per line, so every line's status is
// unknown; its input span is known when the output has as many lines as the
// input.
#include "cli/sheet_calculator.h"

#include <mutex>
#include <utility>

#include "texcalc.h"
#include "text/utf.h"

namespace cli {

struct SheetCalculator::Impl {
  // Guards `running`, so that a cancel reaches only a calculation that runs:
  // the library's cancel flag lasts until the next Init.
  std::mutex mutex;
  bool running = false;
  ProgressFn progress;
};

SheetCalculator::SheetCalculator() : impl_(std::make_unique<Impl>()) {}
SheetCalculator::~SheetCalculator() = default;

bool SheetCalculator::Usable() const { return true; }

void SheetCalculator::SetProgress(ProgressFn progress) { impl_->progress = std::move(progress); }

void SheetCalculator::Cancel() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (impl_->running) DLL_zodezod_Cancel();
}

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

std::vector<OutputLine> SplitLines(const std::string& result, std::string_view sheet) {
  std::vector<OutputLine> lines;
  for (const Span span : LineSpans(result)) {
    OutputLine line;
    line.text = result.substr(span.start, span.end - span.start);
    lines.push_back(std::move(line));
  }
  const std::vector<Span> inputs = LineSpans(sheet);
  if (inputs.size() == lines.size()) {
    for (size_t i = 0; i < lines.size(); ++i) {
      lines[i].hasInput = true;
      lines[i].input = inputs[i];
    }
  }
  return lines;
}

}  // namespace

SheetResult SheetCalculator::Calculate(std::string_view sheet, const CalcOptions& o) {
  SheetResult result;
  const std::optional<std::u16string> units = text::Utf8ToUtf16(sheet);
  if (!units) {
    result.outcome = Outcome::kInvalidUtf8;
    return result;
  }
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (DLL_zodezod_Init() == nullptr) return result;
    impl_->running = true;
  }
  for (const char16_t unit : *units) DLL_zodezod_SetCode(unit);
  const bool completed = DLL_zodezod_Convert(o.fractionDigits, o.largeExponent, o.smallExponent,
                                             o.napierE, o.keepDefinitions, o.integrationRule,
                                             o.integrationSteps, o.markApproximate);
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->running = false;
  }
  std::u16string out;
  while (DLL_zodezod_GetResultCodeSize() > 0) {
    out.push_back(static_cast<char16_t>(DLL_zodezod_GetResultCode()));
  }
  if (!completed) {
    result.outcome = Outcome::kCancelled;
    return result;
  }
  result.outcome = Outcome::kDone;
  result.text = text::Utf16ToUtf8(out);
  result.lines = SplitLines(result.text, sheet);
  return result;
}

}  // namespace cli
