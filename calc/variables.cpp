// Definitions and their substitution from line to line. Every step gathers
// the definitions afresh, so what evaluation made of a definition is what the
// next step passes on. Values are read from the defining line at the moment
// they are used: a value that the same step already substituted into is
// passed on with that substitution inside it.
//
// A step tries every definition on every line. Most lines hold few of the
// names, so each line keeps the sorted set of its codes and a definition is
// tried only on a line holding the first code of its name; a line without it
// cannot change, so the result is the same as trying them all. Tidying finds
// every brace group's end in one pass instead of scanning each group again,
// since deep nests of braces are what substitution builds.
#include "calc/variables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>

#include "calc/cancel.h"
#include "calc/scan.h"
#include "calc/substitute.h"
#include "calc/zod_ezod.h"

namespace calc {

namespace {

// The length of the run of symbols that starts at c, position by position.
uint32_t SymbolRunLength(const CTString& line, uint32_t c) {
  uint32_t i = c;
  while (i < line.Length() && ClassifyOperand(line, i) == OperandKind::kSymbol) ++i;
  return i - c;
}

// The distinct codes of a line, sorted: a name can occur in the line only if
// its first code is among them.
class CodeSet {
 public:
  explicit CodeSet(const CTString& line) { Rebuild(line); }
  void Rebuild(const CTString& line) {
    codes_.assign(line.begin(), line.end());
    std::sort(codes_.begin(), codes_.end());
    codes_.erase(std::unique(codes_.begin(), codes_.end()), codes_.end());
  }
  bool MayHold(const CodeString& name) const {
    return !name.empty() && std::binary_search(codes_.begin(), codes_.end(), name[0]);
  }

 private:
  std::vector<char32_t> codes_;
};

// The value of a definition site: its line from the value position on.
CodeString SiteValue(const std::vector<CTString>& lines, const DefinitionSite& site) {
  const CTString& line = lines[site.line];
  return line.substr(std::min<size_t>(site.valuePosition, line.size()));
}

// Whether every bracket of a value is closed within it, each kind counted on
// its own. Only such a value is copied into other lines: an unclosed bracket
// inside the inserted braces changes the levels around the copy, so that an
// occurrence of the name that an equals sign guards in the definition (as in
// a = a(a=) is no longer guarded in the copy, and every cycle would put the
// name back in once more.
bool BracketsBalance(const CodeString& value) {
  int32_t braces = 0, parens = 0, squares = 0;
  for (char32_t c : value) {
    braces += (c == U'{') - (c == U'}');
    parens += (c == U'(') - (c == U')');
    squares += (c == U'[') - (c == U']');
    if (braces < 0 || parens < 0 || squares < 0) return false;
  }
  return braces == 0 && parens == 0 && squares == 0;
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

// Whether the value may be copied into line k: its brackets balance and the
// line stays within its limit.
bool MayCopy(CTString& line, const CodeString& name, const CodeString& value) {
  if (!BracketsBalance(value)) return false;
  if (FitsAfterReplacing(line, name, value)) return true;
  NoteRefusal(line, Reason::kTooLong);
  return false;
}

// Marks a self-substitution when line k itself defines the name.
void NoteSelfSubstitution(ZodEzod& calculator, uint32_t k, const CodeString& name) {
  if (DefinitionName(calculator.lines[k]).name == name) calculator.selfSubstitution = 1;
}

// Line k receives, for each name, the value of its last definition above k.
bool SubstituteEarlier(ZodEzod& calculator, const std::vector<Definition>& defs,
                       NameProtection protection) {
  std::vector<CTString>& lines = calculator.lines;
  bool changed = false;
  for (uint32_t k = 1; k < lines.size() && !CancelRequested(calculator); ++k) {
    CodeSet codes(lines[k]);
    for (const Definition& def : defs) {
      if (!codes.MayHold(def.name)) continue;
      const auto below =
          std::lower_bound(def.sites.begin(), def.sites.end(), k,
                           [](const DefinitionSite& s, uint32_t line) { return s.line < line; });
      if (below == def.sites.begin()) continue;
      const CodeString value = SiteValue(lines, *(below - 1));
      if (!MayCopy(lines[k], def.name, value) ||
          !ReplaceName(lines[k], def.name, value, protection)) {
        continue;
      }
      for (auto s = def.sites.begin(); s != below; ++s) lines[s->line].definitionUsed = 1;
      NoteSelfSubstitution(calculator, k, def.name);
      codes.Rebuild(lines[k]);
      changed = true;
    }
  }
  return changed;
}

// Line k receives, for each name still present, the value of its first
// definition below k.
bool SubstituteLater(ZodEzod& calculator, const std::vector<Definition>& defs,
                     NameProtection protection) {
  std::vector<CTString>& lines = calculator.lines;
  bool changed = false;
  for (uint32_t k = static_cast<uint32_t>(lines.size()); k-- > 0 && !CancelRequested(calculator);) {
    CodeSet codes(lines[k]);
    for (const Definition& def : defs) {
      if (!codes.MayHold(def.name)) continue;
      const auto above =
          std::upper_bound(def.sites.begin(), def.sites.end(), k,
                           [](uint32_t line, const DefinitionSite& s) { return line < s.line; });
      if (above == def.sites.end()) continue;
      const CodeString value = SiteValue(lines, *above);
      if (!MayCopy(lines[k], def.name, value) ||
          !ReplaceName(lines[k], def.name, value, protection)) {
        continue;
      }
      lines[above->line].definitionUsed = 1;
      NoteSelfSubstitution(calculator, k, def.name);
      codes.Rebuild(lines[k]);
      changed = true;
    }
  }
  return changed;
}

// Empties every definition that still uses its own name on its right side.
void RemoveUnresolvedSelfReferences(std::vector<CTString>& lines, NameProtection protection) {
  for (CTString& line : lines) {
    if (CancelRequested(line)) return;
    const DefinedName defined = DefinitionName(line);
    if (defined.name.empty() || line.find(defined.name) == CodeString::npos) continue;
    if (ReplaceName(line, defined.name, CodeString(), protection)) line.clear();
  }
}

constexpr uint32_t kNoGroup = UINT32_MAX;

// A brace group being scanned: where it opens, and the parenthesis and
// square-bracket depths at its opening and the lowest ones seen inside.
struct OpenBrace {
  uint32_t position;
  int32_t parens, squares;
  int32_t lowestParens, lowestSquares;
};

// For every "{" the position of its "}" when the group is one operand (the
// parentheses and square brackets inside are balanced, so OperandEnd ends
// the group there), else kNoGroup. One pass; deleting such a group's own
// braces later changes no other entry.
std::vector<uint32_t> BraceGroupEnds(const CTString& line) {
  std::vector<uint32_t> ends(line.size(), kNoGroup);
  std::vector<OpenBrace> open;
  int32_t parens = 0, squares = 0;
  for (uint32_t i = 0; i < line.size(); ++i) {
    const char32_t c = line[i];
    if (c == U'(' || c == U')') parens += c == U'(' ? 1 : -1;
    if (c == U'[' || c == U']') squares += c == U'[' ? 1 : -1;
    if (c == U'{') open.push_back({i, parens, squares, parens, squares});
    if (open.empty()) continue;
    OpenBrace& top = open.back();
    top.lowestParens = std::min(top.lowestParens, parens);
    top.lowestSquares = std::min(top.lowestSquares, squares);
    if (c != U'}') continue;
    const OpenBrace group = top;
    open.pop_back();
    if (group.lowestParens >= group.parens && group.lowestSquares >= group.squares &&
        parens == group.parens && squares == group.squares) {
      ends[group.position] = i;
    }
    if (!open.empty()) {
      open.back().lowestParens = std::min(open.back().lowestParens, group.lowestParens);
      open.back().lowestSquares = std::min(open.back().lowestSquares, group.lowestSquares);
    }
  }
  return ends;
}

// Doubled braces are found on the line as it stands and marked for removal;
// `gone` holds the marks, and blanks and marked codes are stepped over as the
// line without them would be.
class BraceTidier {
 public:
  explicit BraceTidier(const CTString& line)
      : line_(line), ends_(BraceGroupEnds(line)), gone_(line.size(), false) {}

  // The first code at or after i that is neither a blank nor marked.
  uint32_t NextKept(uint32_t i) const {
    while (i < line_.size() && (gone_[i] || text::CalcCharClass(line_[i]) == 0)) ++i;
    return i;
  }

  // At the opening brace p: while the next token opens a brace group that
  // closes right before p's own closing brace, marks the inner pair and what
  // lies between it and the outer pair.
  void CollapseAt(uint32_t p) {
    for (;;) {
      const uint32_t q = NextKept(p + 1);
      if (q >= line_.size() || line_[q] != U'{' || ends_[q] == kNoGroup) return;
      const uint32_t innerClose = ends_[q];
      const uint32_t outerClose = NextKept(innerClose + 1);
      if (outerClose >= line_.size() || line_[outerClose] != U'}') return;
      MarkGone(innerClose, outerClose);
      MarkGone(p + 1, q + 1);
    }
  }

  // Marks the units from `from` up to, not including, `to` as dropped.
  void MarkGone(uint32_t from, uint32_t to) {
    std::fill(gone_.begin() + static_cast<std::ptrdiff_t>(from),
              gone_.begin() + static_cast<std::ptrdiff_t>(to), true);
  }

  CodeString Kept() const {
    CodeString out;
    for (uint32_t i = 0; i < line_.size(); ++i) {
      if (!gone_[i]) out.push_back(line_[i]);
    }
    return out;
  }

 private:
  const CTString& line_;
  std::vector<uint32_t> ends_;
  std::vector<bool> gone_;
};

}  // namespace

DefinedName DefinitionName(const CTString& line) {
  if (line.find(kResultMark) != CodeString::npos) return {};
  const uint32_t b = Next(line, 0);
  const uint32_t c = FirstInnerToken(line, b);
  const uint32_t length = SymbolRunLength(line, c);
  if (length == 0) return {};
  const uint32_t d = c == b ? Next(line, b + length) : NextOperand(line, b);
  const uint32_t n = NextOperand(line, d);
  const OperandKind kind = ClassifyOperand(line, b);
  if (n >= ExpressionEnd(line, b) || line.At(n) == U'[') return {};
  if (kind != OperandKind::kSymbol && kind != OperandKind::kMonomial) return {};
  if (!IsEqualsSign(line.At(d))) return {};
  return {line.substr(c, length), n};
}

std::vector<Definition> GatherDefinitions(const std::vector<CTString>& lines) {
  std::vector<Definition> defs;
  std::map<CodeString, size_t> index;
  for (uint32_t i = 0; i < lines.size(); ++i) {
    DefinedName defined = DefinitionName(lines[i]);
    if (defined.name.empty()) continue;
    const auto [entry, isNew] = index.try_emplace(defined.name, defs.size());
    if (isNew) defs.push_back({std::move(defined.name), {}});
    defs[entry->second].sites.push_back({i, defined.valuePosition});
  }
  std::stable_sort(defs.begin(), defs.end(), [](const Definition& a, const Definition& b) {
    return a.name.size() > b.name.size();
  });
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

bool ReplaceName(CTString& line, const CodeString& name, const CodeString& value,
                 NameProtection protection) {
  if (protection == NameProtection::kProtectBound) {
    const std::vector<CodeString>& bound = line.Context().Names();
    if (std::find(bound.begin(), bound.end(), name) != bound.end()) return false;
  }
  return SubstituteText(line, name, value, 0, line.Length(), SubstituteMode::kRightOfEquals);
}

void LimitSubstitutionGrowth(CTString& line) {
  const uint64_t limit = static_cast<uint64_t>(line.size()) * kSubstitutionGrowth;
  line.substitutionLimit = static_cast<uint32_t>(
      std::clamp<uint64_t>(limit, kMinSubstitutionLimit, UINT32_MAX));
}

bool SubstitutionStep(ZodEzod& calculator, NameProtection protection) {
  const std::vector<Definition> defs = GatherDefinitions(calculator.lines);
  bool changed = SubstituteEarlier(calculator, defs, protection);
  changed = SubstituteLater(calculator, defs, protection) || changed;
  RemoveUnresolvedSelfReferences(calculator.lines, protection);
  if (changed) {
    for (CTString& line : calculator.lines) TidyLine(line);
  }
  return changed;
}

void TidyLine(CTString& line) {
  if (Next(line, 0) >= line.Length()) {
    line.clear();
    return;
  }
  if (line.find(U"{") == CodeString::npos) return;
  BraceTidier tidier(line);
  for (uint32_t p = tidier.NextKept(0); p < line.size(); p = tidier.NextKept(p + 1)) {
    if (line[p] == U'{') tidier.CollapseAt(p);
  }
  line.Codes() = tidier.Kept();
}

}  // namespace calc
