// Definitions and their substitution from line to line. Every step gathers
// the definitions afresh, so what evaluation made of a definition is what the
// next step passes on. Values are read from the defining line at the moment
// they are used: a value that the same step already substituted into is
// passed on with that substitution inside it, or, where that gives the same
// result, as the number it evaluates to (step_lines.h).
//
// A step tries every definition on every line. Most lines hold few of the
// names, so each line keeps the sorted set of its codes and a definition is
// tried only on a line holding the first code of its name; a line without it
// cannot change, so the result is the same as trying them all.
#include "calc/variables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "calc/brace_tidy.h"
#include "calc/cancel.h"
#include "calc/scan.h"
#include "calc/step_lines.h"
#include "calc/substitute.h"
#include "calc/zod_ezod.h"
#include "text/bracket_depths.h"
#include "text/debug_assert.h"

namespace calc {

namespace {

// The length of the run of symbols that starts at c, position by position.
uint32_t SymbolRunLength(const CTString& line, uint32_t c) {
  uint32_t i = c;
  while (i < line.Length() && ClassifyOperand(line, i) == OperandKind::kSymbol) ++i;
  return i - c;
}

// Whether every bracket of a value is closed within it, each kind counted on
// its own. Only such a value is copied into other lines: an unclosed bracket
// inside the inserted braces changes the levels around the copy, so that an
// occurrence of the name that an equals sign guards in the definition (as in
// a = a(a=) is no longer guarded in the copy, and every cycle would put the
// name back in once more.
bool BracketsBalance(const CodeString& value) {
  text::BracketDepths depths;
  for (char32_t c : value) {
    depths.Update(c);
    if (depths.AnyNegative()) return false;
  }
  return depths.AllZero();
}

// Whether replacing every occurrence of the name by the braced value keeps the
// line within its substitution limit. Occurrences that an equals sign guards
// are counted too, so the test errs on the side of refusing.
bool FitsAfterReplacing(const CTString& line, const CodeString& name, const CodeString& value) {
  uint64_t occurrences = 0;
  for (size_t at = line.find(name); at != CodeString::npos; at = line.find(name, at + name.size())) {
    ++occurrences;
  }
  const uint64_t grown = line.size() + occurrences * (value.size() + 2);
  return grown - occurrences * name.size() <= line.substitutionLimit;
}

// Line k tries the definitions that may occur in it, in list order; `site`
// gives the site whose value a definition offers line k (or none), and
// `mark` marks the definitions used once line k took a value. A value that
// line k takes can bring names of its own, so the candidates are found again
// after each one.
template <typename SiteFor, typename MarkUsed>
void SubstituteInto(StepLines& lines, const std::vector<Definition>& defs, const NameIndex& index,
                    uint32_t k, SiteFor site, MarkUsed mark, NameIndex::Places& places) {
  index.Candidates(lines[k], 0, 0, places);
  lines.BeginReceiving(k);
  for (size_t i = 0; i < places.size(); ++i) {
    const Definition& def = defs[places[i]];
    const auto chosen = site(def);
    if (chosen == def.sites.end()) continue;
    const CodeString value = lines.Value(*chosen);
    if (!MayCopy(lines[k], def.name, value) || !lines.Replace(k, def.name, value)) continue;
    lines.NoteReceived(k, *chosen);
    mark(def, chosen);
    NoteSelfSubstitution(lines.Calculator(), k, def.name);
    index.Candidates(lines[k], places[i] + 1, 0, places);
    i = static_cast<size_t>(-1);
  }
  lines.EndReceiving(k);
}

// Line k receives, for each name, the value of its last definition above k.
void SubstituteEarlier(StepLines& lines, const std::vector<Definition>& defs,
                       const NameIndex& index, NameIndex::Places& places) {
  for (uint32_t k = 1; k < lines.Size() && !CancelRequested(lines.Calculator()); ++k) {
    const auto site = [k](const Definition& def) {
      const auto below =
          std::lower_bound(def.sites.begin(), def.sites.end(), k,
                           [](const DefinitionSite& s, uint32_t line) { return s.line < line; });
      return below == def.sites.begin() ? def.sites.end() : below - 1;
    };
    const auto mark = [&lines](const Definition& def, auto chosen) {
      for (auto s = def.sites.begin(); s <= chosen; ++s) lines[s->line].definitionUsed = 1;
    };
    SubstituteInto(lines, defs, index, k, site, mark, places);
  }
}

// Line k receives, for each name still present, the value of its first
// definition below k.
void SubstituteLater(StepLines& lines, const std::vector<Definition>& defs, const NameIndex& index,
                     NameIndex::Places& places) {
  for (uint32_t k = lines.Size(); k-- > 0 && !CancelRequested(lines.Calculator());) {
    const auto site = [k](const Definition& def) {
      return std::upper_bound(def.sites.begin(), def.sites.end(), k,
                              [](uint32_t line, const DefinitionSite& s) { return line < s.line; });
    };
    const auto mark = [&lines](const Definition&, auto chosen) {
      lines[chosen->line].definitionUsed = 1;
    };
    SubstituteInto(lines, defs, index, k, site, mark, places);
  }
}

}  // namespace

bool MayCopy(CTString& line, const CodeString& name, const CodeString& value) {
  if (!BracketsBalance(value)) return false;
  if (FitsAfterReplacing(line, name, value)) return true;
  NoteRefusal(line, Reason::kTooLong);
  return false;
}

void NoteSelfSubstitution(ZodEzod& calculator, uint32_t k, const CodeString& name) {
  if (DefinitionName(calculator.lines[k]).name == name) calculator.selfSubstitution = 1;
}

DefinedName DefinitionName(const CTString& line) {
  if (line.find(kResultMark) != CodeString::npos) return {};
  const uint32_t b = Next(line, 0);
  const uint32_t c = FirstInnerToken(line, b);
  const uint32_t length = SymbolRunLength(line, c);
  if (length == 0) return {};
  const uint32_t d = c == b ? Next(line, b + length) : NextOperand(line, b);
  const uint32_t n = NextOperand(line, d);
  // A name that is not wrapped starts the run of symbols just measured.
  const OperandKind kind = c == b ? OperandKind::kSymbol : ClassifyOperand(line, b);
  TEXCALC_ASSERT(kind == ClassifyOperand(line, b));
  if (n >= ExpressionEnd(line, b) || line.At(n) == U'[') return {};
  if (kind != OperandKind::kSymbol && kind != OperandKind::kMonomial) return {};
  if (!IsEqualsSign(line.At(d))) return {};
  return {line.substr(c, length), n};
}

namespace {

// The definitions gathered so far, found by name: a few by looking through
// them, more through an ordered index built once they are many, so that a
// short worksheet allocates nothing for the lookup.
class DefinitionTable {
 public:
  static constexpr size_t kLookedThrough = 8;

  explicit DefinitionTable(std::vector<Definition>& defs) : defs_(defs) {}

  // The entry for the name, appended when it is new.
  Definition& Entry(CodeString&& name) {
    if (defs_.size() < kLookedThrough) {
      for (Definition& def : defs_) {
        if (def.name == name) return def;
      }
      return Append(std::move(name));
    }
    if (index_.empty()) {
      for (size_t i = 0; i < defs_.size(); ++i) index_.emplace(defs_[i].name, i);
    }
    const auto [entry, isNew] = index_.try_emplace(name, defs_.size());
    if (isNew) return Append(std::move(name));
    return defs_[entry->second];
  }

 private:
  Definition& Append(CodeString&& name) {
    defs_.push_back({std::move(name), {}});
    return defs_.back();
  }

  std::vector<Definition>& defs_;
  std::map<CodeString, size_t> index_;
};

}  // namespace

std::vector<Definition> GatherDefinitions(const std::vector<CTString>& lines) {
  std::vector<Definition> defs;
  DefinitionTable table(defs);
  for (uint32_t i = 0; i < lines.size(); ++i) {
    DefinedName defined = DefinitionName(lines[i]);
    if (defined.name.empty()) continue;
    table.Entry(std::move(defined.name)).sites.push_back({i, defined.valuePosition});
  }
  const auto longerName = [](const Definition& a, const Definition& b) {
    return a.name.size() > b.name.size();
  };
  // Names of one length, the usual case, need no sorting and no buffer for it.
  if (!std::is_sorted(defs.begin(), defs.end(), longerName)) {
    std::stable_sort(defs.begin(), defs.end(), longerName);
  }
  return defs;
}

void EncodeLongName(CTString& line, const CodeString& name) {
  if (name.size() < 2) return;
  // An occurrence found after a replacement must include the new code, so
  // the search goes on just before it rather than from the start.
  for (size_t from = 0;;) {
    const size_t at = line.find(name, from);
    if (at == CodeString::npos) return;
    const std::optional<char32_t> code = line.Context().FindOrAppendFragment(name);
    if (!code) return;
    line.replace(at, name.size(), 1, *code);
    from = at + 1 >= name.size() ? at + 1 - name.size() : 0;
  }
}

bool IsBoundName(const CTString& line, const CodeString& name) {
  const std::vector<CodeString>& bound = line.Context().Names();
  return std::find(bound.begin(), bound.end(), name) != bound.end();
}

bool ReplaceName(CTString& line, const CodeString& name, const CodeString& value,
                 NameProtection protection) {
  if (protection == NameProtection::kProtectBound && IsBoundName(line, name)) return false;
  return SubstituteText(line, name, value, 0, line.Length(), SubstituteMode::kRightOfEquals);
}

void LimitSubstitutionGrowth(CTString& line) {
  const uint64_t limit = static_cast<uint64_t>(line.size()) * kSubstitutionGrowth;
  line.substitutionLimit = static_cast<uint32_t>(
      std::clamp<uint64_t>(limit, kMinSubstitutionLimit, UINT32_MAX));
}

namespace {

// What a step left: `untouched` when it left every line as it was (no value
// substituted, no definition emptied, no definition evaluated), `idle` when
// besides a step with the other protection would repeat it exactly. Such a
// step makes the same calls on the same lines, up to the first whose answer
// differs: one that this step refused only for a bound name. Where none of
// those would find an occurrence to replace, every answer is the same.
struct StepOutcome {
  bool untouched = false;
  bool idle = false;
};

// Empties every definition that still uses its own name on its right side;
// true when it emptied one.
bool RemoveUnresolvedSelfReferences(StepLines& lines) {
  bool emptied = false;
  for (uint32_t k = 0; k < lines.Size(); ++k) {
    if (CancelRequested(lines[k])) break;
    const CodeString name = lines.DefinedNameOf(k);
    if (name.empty()) continue;
    // The name where the line defines it is followed by its equals sign, so
    // that it is never replaced: only a line holding it once more can change.
    const size_t first = lines[k].find(name);
    if (first == CodeString::npos || lines[k].find(name, first + 1) == CodeString::npos) continue;
    if (!lines.Replace(k, name, CodeString())) continue;
    lines[k].clear();
    emptied = true;
  }
  return emptied;
}

// One step over the definitions gathered from the lines as they stand.
bool RunStep(ZodEzod& calculator, const std::vector<Definition>& defs,
             NameProtection protection, StepOutcome& outcome) {
  if (defs.empty()) {
    // Without definitions no line can take a value or use its own name.
    outcome = {true, true};
    return false;
  }
  const NameIndex index(defs);
  StepLines lines(calculator, defs, index, protection);
  NameIndex::Places places;
  SubstituteEarlier(lines, defs, index, places);
  SubstituteLater(lines, defs, index, places);
  const bool changed = !lines.Receivers().empty();
  const bool emptied = RemoveUnresolvedSelfReferences(lines);
  // Every other line is as the last tidying left it, or as evaluating a
  // definition and tidying it left it, or emptied.
  for (const uint32_t k : lines.Receivers()) TidyLine(calculator.lines[k]);
  outcome.untouched = !changed && !emptied && !lines.Evaluated();
  outcome.idle = outcome.untouched && lines.BoundRefusalsFindNothing();
  return changed;
}

#ifdef TEXCALC_ASSERTIONS
// Whether the step with bound names replaced too, left out after an idle one,
// would indeed have changed nothing: it is run here to see. Compiled with the
// assertions alone, since nothing else calls it.
bool LeftOutStepChangesNothing(ZodEzod& calculator, const std::vector<Definition>& defs) {
  const std::vector<CodeString> before(calculator.lines.begin(), calculator.lines.end());
  StepOutcome outcome;
  const bool changed = RunStep(calculator, defs, NameProtection::kReplaceAll, outcome);
  return !changed && outcome.untouched &&
         std::equal(before.begin(), before.end(), calculator.lines.begin(),
                    calculator.lines.end(),
                    [](const CodeString& a, const CTString& b) { return a == b.Codes(); });
}
#endif

}  // namespace

bool SubstitutionStep(ZodEzod& calculator, NameProtection protection) {
  if (calculator.substitutionStep) return calculator.substitutionStep(calculator, protection);
  StepOutcome outcome;
  return RunStep(calculator, GatherDefinitions(calculator.lines), protection, outcome);
}

bool SubstituteDefinitions(ZodEzod& calculator) {
  if (calculator.substitutionStep) {
    return SubstitutionStep(calculator, NameProtection::kProtectBound) ||
           (!CancelRequested(calculator) &&
            SubstitutionStep(calculator, NameProtection::kReplaceAll));
  }
  std::vector<Definition> defs = GatherDefinitions(calculator.lines);
  StepOutcome outcome;
  if (RunStep(calculator, defs, NameProtection::kProtectBound, outcome)) return true;
  if (CancelRequested(calculator)) return false;
  if (outcome.idle) {
#ifdef TEXCALC_ASSERTIONS
    TEXCALC_ASSERT(LeftOutStepChangesNothing(calculator, defs));
#endif
    return false;
  }
  // Lines the first step left as they were hold the definitions it gathered.
  if (!outcome.untouched) defs = GatherDefinitions(calculator.lines);
  return RunStep(calculator, defs, NameProtection::kReplaceAll, outcome);
}

}  // namespace calc
