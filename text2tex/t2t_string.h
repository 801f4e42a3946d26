// A converter line: a string of UTF-16 units that splits into tokens by the
// converter's character table. Blanks (tab, line feed, carriage return, space,
// U+3000) separate tokens; operator signs, brackets and every unit from U+E000
// are tokens by themselves; every other unit, surrogate halves included, runs
// together with its neighbours of the same class.
#pragma once

#include <cstdint>

#include "text/char_classes.h"
#include "text/token_string.h"

namespace text2tex {

class T2TString : public text::BaseString<text::ConverterCharClass> {
 public:
  using text::BaseString<text::ConverterCharClass>::BaseString;
  T2TString() = default;
};

}  // namespace text2tex
