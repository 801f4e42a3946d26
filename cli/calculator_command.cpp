// texcalc [options] [TEX... | FILE...]: the calculator at the terminal. The
// TeX arguments are the lines of one calculation; each file is a worksheet
// of its own; without either, standard input is the worksheet, or at a
// terminal the interactive sheet runs.
//
// While a calculation runs, a second thread watches for Ctrl-C and for the
// timeout and cancels it (see CancelWatcher).
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/interactive_sheet.h"
#include "cli/report.h"
#include "cli/sheet_calculator.h"
#include "cli/watched_calculation.h"
#include "cli/worksheet_file.h"
#include "texcalc2.h"

namespace cli {

namespace {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;         // the library failed, or output could not be written
constexpr int kExitUsage = 2;          // bad arguments, unreadable or invalid input
constexpr int kExitNotComputed = 3;    // --strict: a requested result was not computed
constexpr int kExitTimedOut = 124;     // cancelled by --timeout
constexpr int kExitInterrupted = 130;  // cancelled by Ctrl-C

// Of two exit statuses the one that says more is wrong: an error that kept
// a file from being read or written outranks a result not computed.
int Worse(int a, int b) {
  const auto rank = [](int status) {
    return status == kExitOk ? 0 : status == kExitNotComputed ? 1 : 2 + status;
  };
  return rank(a) >= rank(b) ? a : b;
}

bool Cancelled(int status) { return status == kExitTimedOut || status == kExitInterrupted; }

// What --in-place writes back: every line of the worksheet, replaced by the
// output lines that came from it; a line that gave none (a blank line, a
// definition left out) stays as typed, so that the file loses nothing. When
// some output line does not say where it came from, the result as it stands.
std::string WrittenBack(const SheetResult& result, std::string_view sheet) {
  std::string text;
  size_t next = 0;  // the first output line not yet written
  for (const Span span : LineSpans(sheet)) {
    if (span.start > 0) text += '\n';
    bool gaveOutput = false;
    for (; next < result.lines.size() && result.lines[next].hasInput &&
           result.lines[next].input.start == span.start;
         ++next) {
      text += (gaveOutput ? "\n" : "") + result.lines[next].text;
      gaveOutput = true;
    }
    if (!gaveOutput) text += sheet.substr(span.start, span.end - span.start);
  }
  return next == result.lines.size() ? text : result.text;
}

bool WriteOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

// One run over the TeX arguments or the files.
class Batch {
 public:
  explicit Batch(const Arguments& arguments)
      : arguments_(arguments), color_(UseColor(arguments.color, stderr)) {}

  int RunTex();
  int RunFiles();

 private:
  int RunFile(const std::string& path);
  int Calculate(const std::string& sheet, const std::string* source, const Worksheet* inPlace);
  int Output(const SheetResult& result, const std::string& sheet, const std::string* source,
             const Worksheet* inPlace);
  int Fail(const std::string& message, int status) {
    ReportError(message, color_);
    return status;
  }
  int FinishJson(int status);

  const Arguments& arguments_;
  bool color_;
  SheetCalculator calculator_;
  std::vector<std::string> jsonSheets_;
};

int Batch::RunTex() {
  std::string sheet;
  for (size_t i = 0; i < arguments_.tex.size(); ++i) {
    sheet += (i ? "\n" : "") + arguments_.tex[i];
  }
  // Arguments hold their lines as typed; only line endings are made uniform.
  return FinishJson(Calculate(ParseWorksheet(sheet + "\n").text, nullptr, nullptr));
}

// Every file in turn; a file that fails does not stop the others, but a
// cancel stops the run. The status is the worst of the files'.
int Batch::RunFiles() {
  int status = kExitOk;
  for (const std::string& path : arguments_.files) {
    const int fileStatus = RunFile(path);
    if (Cancelled(fileStatus)) return fileStatus;
    status = Worse(status, fileStatus);
  }
  return FinishJson(status);
}

int Batch::RunFile(const std::string& path) {
  const std::string name = path == "-" ? "standard input" : path;
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(path, error);
  if (!bytes) return Fail(name + ": cannot read: " + error, kExitUsage);
  const Worksheet sheet = ParseWorksheet(*bytes);
  return Calculate(sheet.text, &path, arguments_.inPlace ? &sheet : nullptr);
}

int Batch::Calculate(const std::string& sheet, const std::string* source,
                     const Worksheet* inPlace) {
  const std::string prefix = source ? (*source == "-" ? "standard input" : *source) + ": " : "";
  const auto [result, cancelled] = CalculateWatched(calculator_, sheet, arguments_);
  switch (result.outcome) {
    case Outcome::kDone:
      return Output(result, sheet, source, inPlace);
    case Outcome::kInvalidUtf8:
      return Fail(prefix + "the input is not valid UTF-8", kExitUsage);
    case Outcome::kCancelled:
      if (cancelled == CancelReason::kTimeout) {
        return Fail(prefix + "cancelled: the timeout passed", kExitTimedOut);
      }
      if (cancelled == CancelReason::kInterrupt)
        return Fail(prefix + "cancelled", kExitInterrupted);
      [[fallthrough]];
    case Outcome::kFailed:
      break;
  }
  return Fail(prefix + "the calculation failed", kExitFailed);
}

int Batch::Output(const SheetResult& result, const std::string& sheet, const std::string* source,
                  const Worksheet* inPlace) {
  const std::string name = source ? (*source == "-" ? "standard input" : *source) : "";
  const bool notComputed = std::any_of(result.lines.begin(), result.lines.end(), NotComputed);
  const int status = arguments_.strict && notComputed ? kExitNotComputed : kExitOk;
  if (arguments_.json) {
    jsonSheets_.push_back(JsonSheet(result, sheet, source));
    return status;
  }
  if (inPlace) {
    std::string error;
    if (!ReplaceFileContent(*source, FormatWorksheet(WrittenBack(result, sheet), *inPlace),
                            error)) {
      return Fail(name + ": cannot write: " + error + "; the file is unchanged", kExitFailed);
    }
  } else if (!WriteOut(result.text + "\n")) {
    return Fail("cannot write the result", kExitFailed);
  }
  // After the result, so that at a terminal the reasons follow the lines.
  ReportNotComputed(result, sheet, name, color_);
  return status;
}

// With --json, prints every sheet calculated as one document.
int Batch::FinishJson(int status) {
  if (!arguments_.json || Cancelled(status)) return status;
  std::string document = "{\"version\": " + JsonString(texcalc_version()) + ", \"sheets\": [";
  for (size_t i = 0; i < jsonSheets_.size(); ++i) {
    document += (i ? ",\n  " : "\n  ") + jsonSheets_[i];
  }
  document += jsonSheets_.empty() ? "]}\n" : "\n]}\n";
  if (!WriteOut(document)) return Fail("cannot write the result", kExitFailed);
  return status;
}

std::optional<UsageError> CheckCombination(const Arguments& a) {
  if (!a.inPlace) return std::nullopt;
  if (a.files.empty()) return UsageError{"--in-place needs FILE arguments"};
  if (std::find(a.files.begin(), a.files.end(), "-") != a.files.end()) {
    return UsageError{"--in-place cannot write standard input back"};
  }
  if (a.json) return UsageError{"--in-place and --json do not go together"};
  return std::nullopt;
}

}  // namespace

int RunCalculator(int argc, char** argv) {
  Arguments arguments;
  std::optional<UsageError> failure = ParseArguments(argc, argv, arguments);
  if (!failure) failure = CheckCombination(arguments);
  if (failure) {
    ReportError(failure->message + " (see texcalc --help)", UseColor(arguments.color, stderr));
    return kExitUsage;
  }
  if (arguments.help) {
    PrintToolHelp();
    return kExitOk;
  }
  if (arguments.version) {
    std::printf("texcalc %s\n", texcalc_version());
    return kExitOk;
  }
  // Nothing else may end the tool on SIGXFSZ: a file too large to write is an error.
  std::signal(SIGXFSZ, SIG_IGN);
  if (arguments.tex.empty() && arguments.files.empty()) {
    if (isatty(0) && !arguments.json) return RunInteractiveSheet(arguments);
    arguments.files.push_back("-");
  }
  InstallInterruptHandler(InterruptMode::kOnce);
  Batch batch(arguments);
  return arguments.tex.empty() ? batch.RunFiles() : batch.RunTex();
}

}  // namespace cli
