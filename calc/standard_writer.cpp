#include "calc/standard_writer.h"

#include "calc/codes.h"
#include "calc/scan.h"
#include "calc/settings.h"
#include "calc/writer.h"

namespace calc {

namespace {

using View = std::u32string_view;

bool IsBlankCode(char32_t c) { return c == U' ' || c == U'\t' || c == kIdeographicSpace; }

View TrimEnd(View s) {
  while (!s.empty() && IsBlankCode(s.back())) s.remove_suffix(1);
  return s;
}
View TrimStart(View s) {
  while (!s.empty() && IsBlankCode(s.front())) s.remove_prefix(1);
  return s;
}

// The end of the equals sign at the end of a typed line that asked for the
// result: the last code before the trailing blanks and a trailing
// square-bracket group. Zero when the typed line does not end so.
size_t AskingEqualsEnd(View typed) {
  View s = TrimEnd(typed);
  if (!s.empty() && s.back() == U']') {
    const size_t open = s.rfind(U'[');
    if (open == View::npos) return 0;
    s = TrimEnd(s.substr(0, open));
  }
  if (s.empty() || !IsEqualsSign(s.back())) return 0;
  return s.size();
}

// The operand that stands alone in [p, end): a single operand, nothing after
// it but blanks and (when `annotation`) a square-bracket group.
bool StandsAlone(const CTString& line, uint32_t p, bool annotation) {
  const uint32_t n = NextOperand(line, p);
  return n >= line.Length() || (annotation && line[n] == U'[');
}

// For a line without a result mark that is name = number after evaluation:
// the name's operand and the number's position.
struct Derived {
  uint32_t name;
  uint32_t value;
};

// A symbol, alone or as the whole content of groups ({x} after an equation
// lost its coefficient).
bool IsName(const CTString& line, uint32_t a) {
  const uint32_t inner = FirstInnerToken(line, a);
  if (ClassifyOperand(line, inner) != OperandKind::kSymbol) return false;
  return inner == a || IsClosingBracket(line.At(NextOperand(line, inner)));
}

std::optional<Derived> DerivedValue(CTString& line) {
  const uint32_t a = Next(line, 0);
  if (a >= line.Length()) return std::nullopt;
  if (!IsName(line, a)) return std::nullopt;
  const uint32_t op = NextOperand(line, a);
  if (op >= line.Length() || !IsEqualsSign(line[op])) return std::nullopt;
  const uint32_t b = NextOperand(line, op);
  if (b >= line.Length() || ClassifyOperand(line, b) != OperandKind::kNumber) return std::nullopt;
  if (!StandsAlone(line, b, false)) return std::nullopt;
  return Derived{a, b};
}

// Whether the typed line already reads name = plain number, so that nothing
// was derived from it. The name is compared as written; := and \coloneqq
// count as the equals sign.
bool TypedAsDerived(View typed, View name) {
  size_t eq = typed.find_first_of(U"=\uFF1D");
  size_t eqEnd = eq + 1;
  if (const size_t coloneqq = typed.find(U"\\coloneqq"); coloneqq < eq) {
    eq = coloneqq;
    eqEnd = coloneqq + 9;
  }
  if (eq == View::npos) return false;
  View left = TrimStart(TrimEnd(typed.substr(0, eq)));
  if (left.ends_with(U':')) left = TrimEnd(left.substr(0, left.size() - 1));
  if (left != name) return false;
  View right = TrimStart(TrimEnd(typed.substr(eqEnd)));
  if (!right.empty() && (right.front() == U'-' || right.front() == U'+')) right.remove_prefix(1);
  if (right.empty()) return false;
  for (const char32_t c : right) {
    if (!((c >= U'0' && c <= U'9') || c == U'.' || c == U',' || IsBlankCode(c))) return false;
  }
  return true;
}

// The TeX of a stretch of an evaluated line: the classic writer's texts with
// the standard names of the commands.
CodeString WrittenName(CTString& line, uint32_t a) {
  CTString copy(line.contextSlot, line.substr(a, OperandEnd(line, a) - a));
  WriteLineAsTex(copy, OutputStyle::kStandard);
  CodeString text = copy.Codes();
  while (text.size() >= 2 && text.front() == U'{' && text.back() == U'}') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

CodeString NumberAt(CTString& line, uint32_t p) {
  return NumberText(*SlotAt(line, p), line.Context().Run().format, OutputStyle::kStandard);
}

}  // namespace

const Decimal* ResultValue(CTString& evaluated) {
  const size_t mark = evaluated.find(kResultMark);
  if (mark == CodeString::npos) return nullptr;
  const uint32_t r = Next(evaluated, static_cast<uint32_t>(mark) + 1);
  if (r >= evaluated.Length() || ClassifyOperand(evaluated, r) != OperandKind::kNumber) {
    return nullptr;
  }
  if (!StandsAlone(evaluated, r, true)) return nullptr;
  const Decimal* value = SlotAt(evaluated, r);
  return value != nullptr && !IsNaN(*value) ? value : nullptr;
}

bool DropDerivedPart(CodeString& line) {
  const size_t separator = line.find(TrimStart(TrimEnd(kDerivedSeparator)));
  if (separator == CodeString::npos) return false;
  line.resize(TrimEnd(View(line).substr(0, separator)).size());
  return true;
}

CodeString WriteStandardLine(CTString& evaluated, std::u32string_view typed, bool markApproximate) {
  const size_t mark = evaluated.find(kResultMark);
  if (mark == CodeString::npos) {
    const std::optional<Derived> derived = DerivedValue(evaluated);
    if (!derived) return CodeString(typed);
    const CodeString name = WrittenName(evaluated, derived->name);
    if (TypedAsDerived(typed, name)) return CodeString(typed);
    CodeString out(TrimEnd(typed));
    out += kDerivedSeparator;
    out += name + U" = " + NumberAt(evaluated, derived->value);
    return out;
  }
  const Decimal* value = ResultValue(evaluated);
  if (value == nullptr) return CodeString(typed);
  const size_t equalsEnd = AskingEqualsEnd(typed);
  const View left = equalsEnd == 0 ? TrimEnd(typed) : typed.substr(0, equalsEnd);
  const View rest = equalsEnd == 0 ? View() : TrimStart(TrimEnd(typed.substr(equalsEnd)));
  CodeString out(left);
  out += U" ";
  out += NumberText(*value, evaluated.Context().Run().format, OutputStyle::kStandard);
  if (!rest.empty()) out += U" " + CodeString(rest);
  if (markApproximate && evaluated.approximate != 0) out += kStandardApproximateMarker;
  return out;
}

}  // namespace calc
