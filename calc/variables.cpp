// Definitions and their substitution from line to line. Every step gathers
// the definitions afresh, so what evaluation made of a definition is what the
// next step passes on. Values are read from the defining line at the moment
// they are used: a value that the same step already substituted into is
// passed on with that substitution inside it.
//
// A step tries every definition on every line. Most lines hold few of the
// names, so each line keeps the sorted set of its codes and a definition is
// tried only on a line holding the first code of its name; a line without it
// cannot change, so the result is the same as trying them all.
#include "calc/variables.h"

#include <algorithm>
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

// Marks a self-substitution when line k itself defines the name.
void NoteSelfSubstitution(ZodEzod& calculator, uint32_t k, const CodeString& name) {
  if (DefinitionName(calculator.lines[k]).name == name) calculator.selfSubstitution = 1;
}

// Line k receives, for each name, the value of its last definition above k.
bool SubstituteEarlier(ZodEzod& calculator, const std::vector<Definition>& defs,
                       NameProtection protection) {
  std::vector<CTString>& lines = calculator.lines;
  bool changed = false;
  for (uint32_t k = 1; k < lines.size() && !CancelRequested(); ++k) {
    CodeSet codes(lines[k]);
    for (const Definition& def : defs) {
      if (!codes.MayHold(def.name)) continue;
      const auto below = std::lower_bound(
          def.sites.begin(), def.sites.end(), k,
          [](const DefinitionSite& s, uint32_t line) { return s.line < line; });
      if (below == def.sites.begin()) continue;
      const CodeString value = SiteValue(lines, *(below - 1));
      if (!ReplaceName(lines[k], def.name, value, protection)) continue;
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
  for (uint32_t k = static_cast<uint32_t>(lines.size()); k-- > 0 && !CancelRequested();) {
    CodeSet codes(lines[k]);
    for (const Definition& def : defs) {
      if (!codes.MayHold(def.name)) continue;
      const auto above = std::upper_bound(
          def.sites.begin(), def.sites.end(), k,
          [](uint32_t line, const DefinitionSite& s) { return line < s.line; });
      if (above == def.sites.end()) continue;
      const CodeString value = SiteValue(lines, *above);
      if (!ReplaceName(lines[k], def.name, value, protection)) continue;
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
    if (CancelRequested()) return;
    const DefinedName defined = DefinitionName(line);
    if (defined.name.empty() || line.find(defined.name) == CodeString::npos) continue;
    if (ReplaceName(line, defined.name, CodeString(), protection)) line.clear();
  }
}

// Whether the codes from .. to-1 leave every bracket depth at zero and never
// below it: a group that OperandEnd ended at an unmatched closer is no group.
bool IsBalanced(const CTString& line, uint32_t from, uint32_t to) {
  int32_t braces = 0, parens = 0, squares = 0;
  for (uint32_t i = from; i < to; ++i) {
    switch (line[i]) {
      case U'{': ++braces; break;
      case U'}': --braces; break;
      case U'(': ++parens; break;
      case U')': --parens; break;
      case U'[': ++squares; break;
      case U']': --squares; break;
      default: break;
    }
    if (braces < 0 || parens < 0 || squares < 0) return false;
  }
  return braces == 0 && parens == 0 && squares == 0;
}

// At an opening brace p: when the next token opens a brace group that closes
// right before p's own closing brace, removes the inner pair and returns true.
bool RemoveDoubledBraces(CTString& line, uint32_t p) {
  const uint32_t q = After(line, p);
  if (line.At(q) != U'{') return false;
  const uint32_t innerEnd = OperandEnd(line, q);
  if (innerEnd <= q + 1 || line.At(innerEnd - 1) != U'}') return false;
  if (!IsBalanced(line, q, innerEnd)) return false;
  const uint32_t outerClose = Next(line, innerEnd);
  if (line.At(outerClose) != U'}') return false;
  line.erase(innerEnd - 1, outerClose - (innerEnd - 1));
  line.erase(p + 1, q - p);
  return true;
}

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
  for (uint32_t p = Next(line, 0); p < line.Length();) {
    if (line[p] == U'{' && RemoveDoubledBraces(line, p)) continue;
    p = After(line, p);
  }
}

}  // namespace calc
