// The sheet keeps the typed lines; each change (a new line, an edit, a
// deletion, an option) is calculated on a copy and kept only when the
// calculation ran to its end, so that Ctrl-C or the timeout leave the sheet
// as it was before the change.
#include "cli/interactive_sheet.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cancel_watcher.h"
#include "cli/line_editor.h"
#include "cli/report.h"
#include "cli/sheet_calculator.h"
#include "cli/watched_calculation.h"
#include "cli/worksheet_file.h"
#include "texcalc2.h"

namespace cli {

namespace {

// Runs a read, calculate and show loop for a worksheet typed at a terminal. Run takes a line from
// the editor and Handle either passes it to Command, when it begins with a colon, or puts it into
// a copy of the lines. Changes to lines or options meet in Recalculate, the one place that assigns
// lines_, arguments_ and result_ after construction. It replaces them together, so that Show can
// match the stored result against the stored lines. A pending :edit is kept in editing_ and lasts
// for one input.
constexpr const char* kSheetHelp =
    "Type a line of TeX to add it to the sheet; the whole sheet is calculated\n"
    "again and shown. An equals sign at the end of a line asks for its result.\n"
    "  :list               the typed lines with their numbers\n"
    "  :show               the calculated sheet again\n"
    "  :edit N             edit line N (Enter keeps the change)\n"
    "  :delete N           delete line N\n"
    "  :clear              delete every line\n"
    "  :open FILE          replace the sheet by the lines of FILE\n"
    "  :save FILE          save the typed lines to FILE\n"
    "  :options            the options in force\n"
    "  :digits N  :large-exponent N  :small-exponent N  :rule NAME  :steps N\n"
    "  :style NAME  :timeout SECONDS  :napier-e  :letter-e  :keep-definitions\n"
    "  :drop-definitions  :mark-approximate  :no-mark-approximate\n"
    "                      set an option, as its --option does\n"
    "  :help               this help\n"
    "  :quit               end (so does Ctrl-D)\n"
    "Ctrl-C stops a running calculation and keeps the sheet as it was.\n";

// Newlines go between the lines and not after the last: {"a", "b"} becomes "a\nb", and an empty
// list becomes an empty text. Recalculate and Show both build their text here, so that the input
// positions in a result fit the spans Show works out later.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

class Sheet {
 public:
  explicit Sheet(Arguments arguments)
      : arguments_(std::move(arguments)),
        color_(UseColor(arguments_.color, stderr)),
        editor_(HistoryPath()) {}

  int Run();

 private:
  bool Handle(const std::string& input);
  bool Command(const std::string& name, std::istringstream& rest);
  bool Recalculate(std::vector<std::string> lines, const Arguments& arguments);
  void Show() const;
  void List() const;
  std::optional<size_t> LineNumber(std::istringstream& rest);
  void Error(const std::string& message) const { ReportError(message, color_); }
  void Options() const;

  // Stands before color_ because members are initialized in the order of declaration and color_ is
  // worked out from arguments_.color; the constructor's parameter has been moved from by then.
  Arguments arguments_;
  bool color_;
  LineEditor editor_;
  SheetCalculator calculator_;
  std::vector<std::string> lines_;
  SheetResult result_;
  std::optional<size_t> editing_;  // the line :edit is changing
};

int Sheet::Run() {
  InstallInterruptHandler(InterruptMode::kEveryTime);
  std::printf("texcalc %s: type TeX lines, :help for the commands, Ctrl-D to end.\n",
              texcalc_version());
  for (;;) {
    const std::string prompt =
        editing_ ? "edit " + std::to_string(*editing_ + 1) + "> " : "texcalc> ";
    std::string input;
    const LineEditor::Read read = editor_.ReadLine(prompt, input);
    if (read == LineEditor::Read::kEnd) break;
    // Ctrl-C at the prompt gives up a pending :edit but does not end the sheet.
    if (read == LineEditor::Read::kInterrupted) {
      editing_.reset();
      continue;
    }
    // Remembered before it is handled, so that a line whose calculation fails or is cancelled can
    // still be recalled and corrected.
    editor_.Remember(input);
    if (!Handle(input)) break;
    std::fflush(stdout);
  }
  std::fputc('\n', stdout);
  return 0;
}

// Applies one typed line; false ends the sheet.
bool Sheet::Handle(const std::string& input) {
  // Taken and cleared before anything else, so an edit ends with this input whatever it is: a
  // command, a blank line or a line whose calculation fails. Only a new :edit sets it again.
  const std::optional<size_t> editing = editing_;
  editing_.reset();
  if (!input.empty() && input[0] == ':') {
    std::istringstream rest(input.substr(1));
    std::string name;
    rest >> name;
    return Command(name, rest);
  }
  // A blank line adds nothing, and at the edit prompt it leaves the old line in place; removing a
  // line takes :delete.
  if (input.find_first_not_of(" \t") == std::string::npos) return true;
  std::vector<std::string> lines = lines_;
  if (editing && *editing < lines.size()) {
    lines[*editing] = input;
  } else {
    lines.push_back(input);
  }
  Recalculate(std::move(lines), arguments_);
  return true;
}

// Turns the number the user sees, counted from 1, into an index counted from 0, and reports the
// error itself, so callers just do nothing on nullopt. With three lines, "3" gives 2, while "0",
// "4" and "x" are refused.
std::optional<size_t> Sheet::LineNumber(std::istringstream& rest) {
  size_t number = 0;
  // A typed "-1" wraps to a huge size_t and so fails the upper bound. On an empty sheet no number
  // can pass.
  if (!(rest >> number) || number < 1 || number > lines_.size()) {
    Error(lines_.empty() ? "the sheet has no lines"
                         : "give a line number from 1 to " + std::to_string(lines_.size()));
    return std::nullopt;
  }
  return number - 1;
}

bool Sheet::Command(const std::string& name, std::istringstream& rest) {
  std::string value;
  // Takes the whole rest of the line, so file names may contain spaces. With nothing after the
  // name, value stays empty.
  std::getline(rest >> std::ws, value);
  std::istringstream number(value);
  if (name == "quit" || name == "q" || name == "exit") return false;
  if (name == "help" || name == "h" || name == "?") {
    std::fputs(kSheetHelp, stdout);
  } else if (name == "list") {
    List();
  } else if (name == "show") {
    Show();
  } else if (name == "options") {
    Options();
  } else if (name == "edit") {
    if (const std::optional<size_t> line = LineNumber(number)) {
      editing_ = *line;
      editor_.Preset(lines_[*line]);
    }
  } else if (name == "delete") {
    if (const std::optional<size_t> line = LineNumber(number)) {
      std::vector<std::string> lines = lines_;
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*line));
      Recalculate(std::move(lines), arguments_);
    }
  } else if (name == "clear") {
    // An empty text is calculated like any other, so the lines go only if that ends with kDone.
    Recalculate({}, arguments_);
  } else if (name == "save" || name == "open") {
    std::string error;
    if (value.empty()) {
      Error(":" + name + " needs a file name");
    } else if (name == "save") {
      // The last line gets its newline here because Join adds none. An empty sheet is written as
      // an empty file, since a lone newline would be one blank line.
      if (!WriteFileContent(value, lines_.empty() ? "" : Join(lines_) + "\n", error))
        Error(value + ": cannot save: " + error);
      else
        std::printf("saved %zu lines to %s\n", lines_.size(), value.c_str());
    } else if (const std::optional<std::string> bytes = ReadWholeFile(value, error)) {
      std::vector<std::string> lines;
      std::istringstream in(ParseWorksheet(*bytes).text);
      // A newline at the end of the text makes no extra line: "a\nb\n" gives two.
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      Recalculate(std::move(lines), arguments_);
    } else {
      Error(value + ": " + error);
    }
  } else {
    // The option is applied to a copy, so a refused value or a cancelled calculation leaves
    // arguments_ untouched.
    Arguments changed = arguments_;
    const std::optional<std::string> optionValue =
        value.empty() ? std::nullopt : std::optional<std::string>(value);
    // These names are turned away before ApplyOption sees them, with the same answer as an unknown
    // command.
    if (name == "in-place" || name == "json" || name == "strict" || name == "version") {
      Error("unknown command :" + name + " (:help lists the commands)");
    } else if (const std::optional<UsageError> failure = ApplyOption(name, optionValue, changed)) {
      // Tells an unknown name from a bad value by how the message begins, so rewording "unknown
      // option" in ApplyOption would change the reply given here.
      Error(failure->message.rfind("unknown option", 0) == 0
                ? "unknown command :" + name + " (:help lists the commands)"
                : failure->message);
    } else {
      Recalculate(lines_, changed);
    }
  }
  return true;
}

// Calculates `lines` under `arguments`; keeps both and shows the sheet when
// the calculation ran to its end.
bool Sheet::Recalculate(std::vector<std::string> lines, const Arguments& arguments) {
  const std::string text = Join(lines);
  auto [result, cancelled] = CalculateWatched(calculator_, text, arguments);
  // Tested before the general case below to give it a message of its own.
  if (result.outcome == Outcome::kInvalidUtf8) {
    Error("the line is not valid UTF-8; the sheet is as it was");
    return false;
  }
  if (result.outcome != Outcome::kDone) {
    Error(cancelled == CancelReason::kTimeout
              ? "cancelled: the timeout passed; the sheet is as it was"
          : cancelled == CancelReason::kInterrupt
              ? "cancelled; the sheet is as it was"
              : "the calculation failed; the sheet is as it was");
    return false;
  }
  // Reached only with kDone. The three belong together: Show looks up positions from result_ in
  // the text of lines_.
  lines_ = std::move(lines);
  // May assign arguments_ to itself, since several callers pass that very member by reference.
  arguments_ = arguments;
  result_ = std::move(result);
  Show();
  return true;
}

void Sheet::Show() const {
  if (lines_.empty()) return;
  const std::string text = Join(lines_);
  // The binary search below needs these spans in ascending order of start.
  const std::vector<Span> spans = LineSpans(text);
  for (const OutputLine& line : result_.lines) {
    // The number of the typed line the output came from, found by its start.
    const auto from =
        std::lower_bound(spans.begin(), spans.end(), line.input.start,
                         [](const Span& span, size_t start) { return span.start < start; });
    // The search finds the first span that does not start before the output's input, so equality
    // must still be checked. With spans starting at 0 and 4, an output from 4 is numbered 2, while
    // one from 2 gets no number.
    if (line.hasInput && from != spans.end() && from->start == line.input.start) {
      std::printf("%3zu  %s\n", static_cast<size_t>(from - spans.begin()) + 1, line.text.c_str());
    } else {
      // Five spaces match the width of a three-digit number and its two spaces.
      std::printf("     %s\n", line.text.c_str());
    }
  }
  std::fflush(stdout);
  ReportNotComputed(result_, text, "", color_);
}

void Sheet::List() const {
  if (lines_.empty()) std::puts("the sheet has no lines");
  for (size_t i = 0; i < lines_.size(); ++i) std::printf("%3zu  %s\n", i + 1, lines_[i].c_str());
}

void Sheet::Options() const {
  // Indexed by integration_rule, so the order matters: 0 is rectangle, 1 trapezoid, 2 simpson. A
  // value outside that range is shown as simpson.
  static const char* const kRules[] = {"rectangle", "trapezoid", "simpson"};
  const CalcOptions& c = arguments_.calc;
  std::printf(
      "digits %d, large-exponent %d, small-exponent %d, %s, %s, rule %s, steps %d, %s, "
      "style %s, timeout %g\n",
      c.fraction_digits, c.large_exponent, c.small_exponent, c.napier_e ? "napier-e" : "letter-e",
      c.keep_definitions ? "keep-definitions" : "drop-definitions",
      kRules[c.integration_rule >= 0 && c.integration_rule <= 2 ? c.integration_rule : 2],
      c.integration_steps, c.mark_approximate ? "mark-approximate" : "no-mark-approximate",
      c.style == TEXCALC_STYLE_CLASSIC ? "classic" : "standard", arguments_.timeoutSeconds);
}

}  // namespace

int RunInteractiveSheet(Arguments arguments) {
  Sheet sheet(std::move(arguments));
  return sheet.Run();
}

}  // namespace cli
