// Calculator lines built from text for tests, without the reader: runs of
// digits and '.' become number references, a backslash followed by the name
// of one of the fifteen commands becomes its code, and every other character
// stays as it is ("2+3×4", "\frac{1}{2}", "2x = 6"). Lines are shown back with
// numbers as their values and commands by name, so that a test can state the
// expected line as text.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc::test {

inline constexpr std::array<std::u32string_view, kCommandCount> kCommandNames = {
    U"frac", U"sqrt", U"sin",  U"cos", U"tan", U"asin", U"acos", U"atan",
    U"cosh", U"sinh", U"tanh", U"log", U"ln",  U"sum",  U"int"};

// The result mark, for building lines as the reader leaves them.
inline const std::u32string kMark(1, kResultMark);

namespace detail {

inline bool IsNumberChar(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'.'; }

// Appends what text[i..] begins with; returns the position after it.
inline size_t AppendAt(CTString& line, std::u32string_view text, size_t i) {
  if (IsNumberChar(text[i])) {
    size_t e = i;
    std::string digits;
    while (e < text.size() && IsNumberChar(text[e])) digits.push_back(static_cast<char>(text[e++]));
    const std::optional<Decimal> value = ParseDecimal(digits);
    if (value) {
      line.push_back(line.Context().AppendNumber(*value));
    } else {
      line.append(text.substr(i, e - i));
    }
    return e;
  }
  if (text[i] == U'\\') {
    size_t best = 0;
    uint32_t chosen = 0;
    for (uint32_t k = 0; k < kCommandCount; ++k) {
      const std::u32string_view name = kCommandNames[k];
      if (name.size() > best && text.substr(i + 1, name.size()) == name) {
        best = name.size();  // keep the longest name that matches
        chosen = k;
      }
    }
    if (best > 0) {
      line.push_back(kCommandBase + chosen);
      return i + 1 + best;
    }
  }
  line.push_back(text[i]);
  return i + 1;
}

}  // namespace detail

// Appends the codes of `text` to a line, its numbers to the line's context.
inline void AppendText(CTString& line, std::u32string_view text) {
  size_t i = 0;
  while (i < text.size()) i = detail::AppendAt(line, text, i);
}

// A line with a context of its own.
class BuiltLine {
 public:
  explicit BuiltLine(std::u32string_view text) : line(&context) { AppendText(line, text); }
  BuiltLine(const BuiltLine&) = delete;
  BuiltLine& operator=(const BuiltLine&) = delete;

  void Append(std::u32string_view text) { AppendText(line, text); }

  std::unique_ptr<CalcContext> context = std::make_unique<CalcContext>();
  CTString line;
};

// UTF-8 for test messages.
inline std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    const auto u = static_cast<uint32_t>(c);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (u >> 18)));
      out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

// The default text of a value: "3", "-0.5", "1e-90", "nan".
inline std::u32string ValueText(const Decimal& v) {
  std::u32string out;
  for (char c : DefaultText(v)) out.push_back(static_cast<unsigned char>(c));
  return out;
}

// The line with numbers as their values, commands by name and the result mark as "=".
inline std::u32string Show(const CTString& line) {
  std::u32string out;
  for (char32_t c : line) {
    if (const Decimal* v = line.Context().NumberSlot(c)) {
      out += ValueText(*v);
    } else if (IsKnownCommand(c)) {
      out += U'\\';
      out += kCommandNames[c - kCommandBase];
    } else if (c == kResultMark) {
      out += U'=';
    } else {
      out += c;
    }
  }
  return out;
}

// The value of the one number reference left in the line, or nothing when it
// holds none or more than one.
inline std::optional<Decimal> SingleValue(const CTString& line) {
  std::optional<Decimal> value;
  for (char32_t c : line) {
    const Decimal* v = line.Context().NumberSlot(c);
    if (v == nullptr) continue;
    if (value) return std::nullopt;
    value = *v;
  }
  return value;
}

}  // namespace calc::test
