// The calculation driver behind DLL_zodezod_Convert. It stores the options,
// cuts chains of equations into lines, reads every line into a code string,
// encodes the defined names longer than one code, and then repeats a cycle
// until nothing changes: evaluate every line (but those a cycle left as they
// were and found so again, settled_lines.h), substitute definitions (bound
// names protected first, then not), and only when neither finds anything the
// constants pi and, by option, e. Every substitution that changes something
// sends the loop back to evaluation. Finally the used definitions are dropped
// by option, the lines are written back as TeX and joined by line feeds.
//
// Cancellation: the stop check is polled after every line read, after every
// line of a cycle and after every step; once it says stop, the result is empty and Convert
// returns false. Whatever goes wrong inside, the instance ends with no lines.
// An instance that records lines keeps them written, with their outcomes
// (line_outcome.h), in place of the joined result.
#include <algorithm>
#include <string>
#include <string_view>

#include "calc/brace_tidy.h"
#include "calc/cancel.h"
#include "calc/decimal.h"
#include "calc/dialect.h"
#include "calc/line_outcome.h"
#include "calc/reader.h"
#include "calc/settings.h"
#include "calc/settled_lines.h"
#include "calc/standard_writer.h"
#include "calc/variables.h"
#include "calc/writer.h"
#include "calc/zod_ezod.h"
#include "text/utf.h"

namespace calc {

namespace {

// Appended to a line that holds the result of a numerical approximation.
constexpr std::u32string_view kApproximateMarker =
    U"\u3000\u3000\u30FB\u30FB\u30FB \u8FD1\u4F3C\u5024";

// A worksheet settles in a handful of cycles; this bound only keeps a
// calculation that would keep substituting forever from hanging the host.
constexpr int32_t kMaxCycles = 1000;

// The codes that stand for pi and e during one calculation.
struct Constants {
  CodeString pi;
  CodeString e;
};

void StoreSettings(Calculation& run, int32_t fractionDigits, int32_t largeExponent,
                   int32_t smallExponent, int32_t integrationRule, int32_t integrationSteps) {
  run.format = {fractionDigits, largeExponent, smallExponent};
  run.integration = {integrationRule, integrationSteps};
}

void RemoveEmptyLines(std::vector<CTString>& lines) {
  std::erase_if(lines, [](const CTString& line) { return line.empty(); });
}

// Removes the lines left empty and their typed texts with them, when there
// are typed texts.
void RemoveEmptyLines(std::vector<CTString>& lines, std::vector<CodeString>& typed) {
  if (typed.empty()) return RemoveEmptyLines(lines);
  size_t kept = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (kept != i) {
      lines[kept] = std::move(lines[i]);
      typed[kept] = std::move(typed[i]);
    }
    ++kept;
  }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.end());
  typed.resize(kept);
}

// Cuts every chain of equations, so that a chain of three equals signs ends as
// three lines. The lines are moved into a new list rather than inserted, so
// that many chains cost no shifting.
void SplitChains(ZodEzod& calculator) {
  std::vector<CTString> split;
  split.reserve(calculator.lines.size());
  for (CTString& line : calculator.lines) {
    const auto pieces = ChainPieces(line);
    const size_t first = split.size();
    split.push_back(std::move(line));
    for (size_t i = 1; i < pieces.size(); ++i) {
      const auto [start, end] = pieces[i];
      split.push_back(split[first].Piece(start, end));
    }
    CTString& head = split[first];
    // A line that lost a derived part keeps the span of its whole typed text.
    if (pieces.size() == 1 && head.sourceEnd != UINT32_MAX) continue;
    head.sourceEnd = head.sourceOffset + pieces.front().second;
    head.erase(pieces.front().second);
  }
  calculator.lines = std::move(split);
}

// Gives every defined name longer than one code a single code in every line,
// longer names first so that a name inside a longer one is not cut out of it.
void EncodeLongNames(std::vector<CTString>& lines) {
  const std::vector<Definition> defs = GatherDefinitions(lines);
  for (CTString& line : lines) {
    for (const Definition& def : defs) {
      if (def.name.size() > 1) EncodeLongName(line, def.name);
    }
  }
}

// For a line that ends in an equals sign but whose brackets do not balance,
// so that no result mark can be read from it: the first unbalanced bracket.
std::optional<size_t> AsksWithUnbalancedBrackets(const CTString& line) {
  const size_t last = line.find_last_not_of(U" \u3000");
  if (last == CodeString::npos || !IsEqualsSign(line[last])) return std::nullopt;
  return UnbalancedBracket(line);
}

// Reads every line; false when the stop check stopped it (long worksheets
// take long to read, and the progress callback is due meanwhile too).
bool ReadAll(ZodEzod& calculator) {
  for (CTString& line : calculator.lines) {
    if (const std::optional<size_t> bracket = AsksWithUnbalancedBrackets(line)) {
      const auto at = static_cast<uint32_t>(*bracket);
      NoteRefusal(line, Reason::kUnbalanced, {at, at + 1, true});
    }
    NotingFullTable(line, [&] { ReadLine(line, calculator.reading); });
    LimitSubstitutionGrowth(line);
    if (CancelRequested(line)) return false;
  }
  return true;
}

// Evaluates and tidies every line but the settled ones; false when the stop
// check stopped it.
bool EvaluateAll(ZodEzod& calculator, SettledLines& settled) {
  for (size_t k = 0; k < calculator.lines.size(); ++k) {
    CTString& line = calculator.lines[k];
    settled.EvaluateAndTidy(line, k);
    if (CancelRequested(line)) return false;
  }
  return !CancelRequested(calculator);
}

// Replaces pi, and e when it stands for Napier's constant, wherever no equals
// sign follows; true when anything was replaced. Every line is tried, so one
// cycle places the constants in all lines at once.
bool SubstituteConstants(ZodEzod& calculator, const Constants& constants) {
  static const CodeString kPiName(1, kPi);
  static const CodeString kEName(1, U'e');
  bool changed = false;
  for (CTString& line : calculator.lines) {
    changed = ReplaceName(line, kPiName, constants.pi, NameProtection::kProtectBound) || changed;
    if (calculator.napierE == 1) {
      changed = ReplaceName(line, kEName, constants.e, NameProtection::kProtectBound) || changed;
    }
    if (CancelRequested(line)) break;
  }
  return changed;
}

// The cycle of evaluation and substitution, until nothing changes or the
// cancel flag is set.
void RunCycles(ZodEzod& calculator, const Constants& constants) {
  SettledLines settled(calculator.lines.size());
  for (int32_t cycle = 0; cycle < kMaxCycles; ++cycle) {
    if (!EvaluateAll(calculator, settled)) return;
    const bool changed =
        SubstituteDefinitions(calculator) ||
        (!CancelRequested(calculator) && SubstituteConstants(calculator, constants));
    if (CancelRequested(calculator) || !changed) return;
  }
}

// Writes every line back as TeX, with the approximation marker when asked for:
// in the classic style the evaluated line, in the standard style its typed
// text with the result.
void WriteLines(std::vector<CTString>& lines, const std::vector<CodeString>& typed,
                bool markApproximate, OutputStyle style) {
  for (size_t i = 0; i < lines.size(); ++i) {
    CTString& line = lines[i];
    if (style == OutputStyle::kStandard) {
      line.Codes() = WriteStandardLine(line, typed[i], markApproximate);
      continue;
    }
    WriteLineAsTex(line);
    if (markApproximate && line.approximate != 0) line.append(kApproximateMarker);
    TidyLine(line);
  }
}

// The lines as UTF-16 when some code point takes two units.
std::u16string JoinLinesBeyondOneUnit(const std::vector<CTString>& lines) {
  std::u16string out;
  for (const CTString& line : lines) {
    for (const char32_t c : line) text::AppendUtf16(c, out);
    out.push_back(u'\n');
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// The lines as UTF-16, joined by single line feeds. A code point above U+FFFF
// (none is left after writing) becomes a surrogate pair rather than losing
// its high bits. Lines of one unit per code point, the rule, are written
// straight into a text of their length.
std::u16string JoinLines(const std::vector<CTString>& lines) {
  const auto beyondOneUnit = [](char32_t c) { return c > 0xFFFF; };
  size_t units = lines.empty() ? 0 : lines.size() - 1;
  bool anyBeyond = false;
  for (const CTString& line : lines) {
    units += line.size();
    anyBeyond = anyBeyond || std::any_of(line.begin(), line.end(), beyondOneUnit);
  }
  if (anyBeyond) return JoinLinesBeyondOneUnit(lines);
  std::u16string out(units, u'\n');
  char16_t* at = out.data();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) ++at;  // past the line feed
    at = std::transform(lines[i].begin(), lines[i].end(), at,
                        [](char32_t c) { return static_cast<char16_t>(c); });
  }
  return out;
}

// A whole calculation once the options are stored: reading the lines, the
// cycle of evaluation and substitution, and writing them back. Returns
// whether it ran to its end.
bool Calculate(ZodEzod& calculator, bool keepDefinitions, bool markApproximate) {
  std::vector<CTString>& lines = calculator.lines;
  calculator.context->Reset();
  calculator.selfSubstitution = 0;
  calculator.written.clear();
  if (calculator.style == OutputStyle::kStandard) {
    for (CTString& line : lines) {
      const uint32_t typedEnd = line.sourceOffset + line.Length();
      if (DropDerivedPart(line.Codes())) line.sourceEnd = typedEnd;
    }
  }
  RemoveEmptyLines(lines);
  SplitChains(calculator);
  std::vector<CodeString> typed;
  if (calculator.style == OutputStyle::kStandard) typed.assign(lines.begin(), lines.end());
  calculator.Run().stop.Begin(lines.size());
  if (ReadAll(calculator)) {
    EncodeLongNames(lines);
    const Constants constants{CodeString(1, calculator.context->AppendNumber(Pi())),
                              CodeString(1, calculator.context->AppendNumber(NapierE()))};
    RunCycles(calculator, constants);
  }
  // Read once, so that a result is handed over exactly when true is returned.
  const bool cancelled = CancelRequested(calculator);
  if (!cancelled) {
    if (!keepDefinitions) {
      for (CTString& line : lines) {
        if (line.definitionUsed) line.clear();
      }
    }
    RemoveEmptyLines(lines, typed);
    if (calculator.recordLines) calculator.written = Outcomes(lines);
    WriteLines(lines, typed, markApproximate, calculator.style);
    if (calculator.recordLines) KeepTexts(lines, calculator.written);
  }
  calculator.result.Assign(cancelled || calculator.recordLines ? std::u16string()
                                                               : JoinLines(lines));
  lines.clear();
  return !cancelled;
}

}  // namespace

bool ZodEzod::Convert(int32_t fractionDigits, int32_t largeExponent, int32_t smallExponent,
                      int32_t napierEOption, int32_t keepDefinitionsOption, int32_t integrationRule,
                      int32_t integrationSteps, int32_t markApproximate) {
  try {
    return ConvertOrThrow(fractionDigits, largeExponent, smallExponent, napierEOption,
                          keepDefinitionsOption, integrationRule, integrationSteps,
                          markApproximate);
  } catch (...) {
    // Out of memory or a fault below: no half-done result.
    result.Assign(std::u16string());
    return false;
  }
}

bool ZodEzod::ConvertOrThrow(int32_t fractionDigits, int32_t largeExponent,
                             int32_t smallExponent, int32_t napierEOption,
                             int32_t keepDefinitionsOption, int32_t integrationRule,
                             int32_t integrationSteps, int32_t markApproximate) {
  StoreSettings(Run(), fractionDigits, largeExponent, smallExponent, integrationRule,
                integrationSteps);
  napierE = static_cast<uint8_t>(napierEOption & 0xFF);
  keepDefinitions = static_cast<uint8_t>(keepDefinitionsOption & 0xFF);
  try {
    return Calculate(*this, keepDefinitions != 0, (markApproximate & 0xFF) == 1);
  } catch (...) {
    lines.clear();
    written.clear();
    throw;
  }
}

}  // namespace calc
