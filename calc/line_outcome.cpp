#include "calc/line_outcome.h"

#include <optional>

#include "calc/codes.h"

namespace calc {

namespace {

bool IsBlankOrBrace(char32_t c) {
  return c == U' ' || c == U'\n' || c == U'\r' || c == kIdeographicSpace || c == U'{' ||
         c == U'}';
}

// Letters a variable may be written with: Latin, Greek and full-width Latin.
bool IsLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
         (c >= 0xC0 && c <= 0x24F && c != kTimes && c != kDivide) ||
         (c >= 0x391 && c <= 0x3C9 && c != kPi) || (c >= 0xFF21 && c <= 0xFF3A) ||
         (c >= 0xFF41 && c <= 0xFF5A);
}

// A fragment stands for a name when it begins with a letter: a subscripted
// name (x_{1}) or a defined name longer than one letter.
bool IsNamedFragment(const CodeString& text) { return !text.empty() && IsLetter(text[0]); }

// Whether the result part from `from` is one number in use.
bool IsOneNumber(const CTString& line, size_t from) {
  int numbers = 0;
  for (size_t i = from; i < line.size(); ++i) {
    const char32_t c = line[i];
    if (IsBlankOrBrace(c)) continue;
    if (line.Context().NumberSlot(c) == nullptr) return false;
    ++numbers;
  }
  return numbers == 1;
}

// The first name of the result part that has no value: a letter that is not
// part of a command's name, or a named fragment. Names bound by sums and
// integrals are not counted; nothing when there is none.
std::optional<CodeString> NameLeft(const CTString& line, size_t from) {
  bool inCommandName = false;
  for (size_t i = from; i < line.size(); ++i) {
    const char32_t c = line[i];
    if (c == U'\\') {
      inCommandName = true;
      continue;
    }
    const bool letter = IsLetter(c);
    if (letter && !inCommandName) return CodeString(1, c);
    inCommandName = inCommandName && letter;
    if (line.Context().HasFragment(c) && IsNamedFragment(line.Context().FragmentText(c))) {
      return line.Context().FragmentText(c);
    }
  }
  return std::nullopt;
}

WrittenLine OutcomeOf(const CTString& line) {
  WrittenLine out;
  out.source = line.source;
  out.sourceOffset = line.sourceOffset;
  out.sourceEnd = line.sourceEnd;
  const size_t mark = line.rfind(kResultMark);
  if (mark == CodeString::npos) return out;
  out.marked = true;
  if (IsOneNumber(line, mark + 1)) {
    out.computed = true;
    out.approximate = line.approximate != 0;
    return out;
  }
  out.note = line.note;
  if (out.note.reason != Reason::kNone) return out;
  if (std::optional<CodeString> name = NameLeft(line, mark + 1)) {
    NoteRefusal(out.note, Reason::kUndefinedName, {}, std::move(*name));
  } else {
    NoteRefusal(out.note, Reason::kNotComputable);
  }
  return out;
}

}  // namespace

std::vector<WrittenLine> Outcomes(const std::vector<CTString>& lines) {
  std::vector<WrittenLine> out;
  out.reserve(lines.size());
  for (const CTString& line : lines) out.push_back(OutcomeOf(line));
  return out;
}

void KeepTexts(std::vector<CTString>& lines, std::vector<WrittenLine>& written) {
  for (size_t i = 0; i < lines.size() && i < written.size(); ++i) {
    written[i].text = std::move(static_cast<CodeString&>(lines[i]));
  }
}

}  // namespace calc
