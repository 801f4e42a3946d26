// The three character tables: the calculator's lines, the converter's lines and
// the label layout's TeX text each split into tokens by one of them. They are
// defined here so that the token scans, which call them once per character,
// can inline them.
#pragma once

#include <cstdint>

namespace text {

// Calculator lines: blanks LF, CR, space and U+3000; number runs of digits,
// full-width digits, full stops and commas; every other code point single.
inline int32_t CalcCharClass(char32_t c) {
  if (c <= U'9') {
    if (c >= U'0' || c == U'.' || c == U',') return 2;
    return c == 0x000A || c == 0x000D || c == 0x0020 ? 0 : 1;
  }
  if (c < 0x3000) return 1;
  if (c == 0x3000) return 0;
  return (c >= 0xFF10 && c <= 0xFF19) || c == 0xFF0E ? 2 : 1;
}

// Converter lines: blanks tab, LF, CR, space and U+3000; the operator and
// bracket characters and every unit from U+E000 single; everything else runs.
int32_t ConverterCharClass(char32_t c);

// Label text: blanks LF, CR and space; backslash, braces, ^ and _ single;
// everything else runs.
inline int32_t LabelCharClass(char32_t c) {
  switch (c) {
    case 0x000A:
    case 0x000D:
    case 0x0020:
      return 0;
    case U'\\':
    case U'{':
    case U'}':
    case U'^':
    case U'_':
      return 1;
    default:
      return 2;
  }
}

}  // namespace text
