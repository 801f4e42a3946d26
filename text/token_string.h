// Token strings: a string that splits itself into tokens by the class of each
// character. Class 0 (blank) only separates tokens, class 1 (single) is a token
// by itself, and a maximal run of characters of one class >= 2 is one token.
// The class table is part of the string's type, so the scans call it directly
// and a scan over a long line costs no call per character. The scans keep no
// state and cache nothing, so they stay valid across any edit of the string.
// Position n (the length) reads as the character 0, so a caller that steps
// one past the end still gets a defined answer.
#pragma once

#include <cstdint>
#include <string>

namespace text {

// The class of a character: 0 blank, 1 single, 2 (or more) run.
using CharClassTable = int32_t (*)(char32_t c);

template <typename Unit, CharClassTable Table>
class TokenString : public std::basic_string<Unit> {
 public:
  using Base = std::basic_string<Unit>;
  using Base::Base;
  TokenString() = default;
  explicit TokenString(const Base& s) : Base(s) {}
  explicit TokenString(Base&& s) : Base(std::move(s)) {}

  static int32_t CharClass(char32_t c) { return Table(c); }

  // The first token start at or after p; the length when there is none. From
  // inside a run that is the first code after the run and the blanks behind
  // it; from anywhere else, the first code that is no blank.
  uint32_t NextToken(uint32_t p) const {
    const uint32_t n = Length();
    if (p >= n) return n;
    const Unit* s = this->data();
    uint32_t i = p;
    const int32_t k = CharClass(s[i]);
    if (k >= 2 && i > 0 && CharClass(s[i - 1]) == k) {
      while (i < n && CharClass(s[i]) == k) ++i;
    }
    while (i < n && CharClass(s[i]) == 0) ++i;
    return i;
  }

  // The first token start after p.
  uint32_t NextTokenAfter(uint32_t p) const {
    return p >= Length() ? Length() : NextToken(p + 1);
  }

  // Whether a token starts at p (false at or past the end).
  bool IsTokenStart(uint32_t p) const {
    if (p >= Length()) return false;
    const int32_t k = CharClass(At(p));
    if (k == 0) return false;
    if (k == 1 || p == 0) return true;
    return CharClass(At(p - 1)) != k;
  }

  // The end (exclusive) of the token at p; p itself for a blank. Inside a run
  // it returns the end of the run. At or past the end it returns length + 1.
  uint32_t TokenEnd(uint32_t p) const {
    const uint32_t n = Length();
    if (p >= n) return n + 1;
    const int32_t k = CharClass(At(p));
    if (k == 0) return p;
    if (k == 1) return p + 1;
    uint32_t i = p + 1;
    while (i < n && CharClass(At(i)) == k) ++i;
    return i;
  }

  uint32_t Length() const { return static_cast<uint32_t>(this->size()); }

  // The character at p, or 0 at and past the end.
  char32_t At(uint32_t p) const {
    return p < this->size() ? static_cast<char32_t>((*this)[p]) : char32_t{0};
  }
};

// Token strings over 16-bit code units and over 32-bit code points.
template <CharClassTable Table>
using BaseString = TokenString<char16_t, Table>;
template <CharClassTable Table>
using BaseString32 = TokenString<char32_t, Table>;

}  // namespace text
