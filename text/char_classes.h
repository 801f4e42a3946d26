// The three character tables: the calculator's lines, the converter's lines and
// the label layout's TeX text each split into tokens by one of them.
#pragma once

#include <cstdint>

namespace text {

// Calculator lines: blanks LF, CR, space and U+3000; number runs of digits,
// full-width digits, full stops and commas; every other code point single.
int32_t CalcCharClass(char32_t c);

// Converter lines: blanks tab, LF, CR, space and U+3000; the operator and
// bracket characters and every unit from U+E000 single; everything else runs.
int32_t ConverterCharClass(char32_t c);

// Label text: blanks LF, CR and space; backslash, braces, ^ and _ single;
// everything else runs.
int32_t LabelCharClass(char32_t c);

}  // namespace text
