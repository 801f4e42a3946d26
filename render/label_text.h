// What a label shows: the text the layout gives, turned into the characters
// of mathematical typesetting. Letters of runs are set in math italic, the
// hyphen as a minus sign; commands show their symbol (\alpha as α, \le as ≤)
// or, for function names and commands not known here, their name upright.
#pragma once

#include <string>
#include <string_view>

namespace render {

// How one character is spaced from its neighbours, in the manner of TeX's
// binary operators and relations.
enum class Spacing { kNone, kBinary, kRelation };

struct DisplayText {
  std::u32string text;
  // Extra space after the text in ems (function names are followed by a thin
  // space, as in sin x).
  double spaceAfter = 0;
};

// The characters label text (UTF-8, valid) is drawn as; command tells
// whether it is a command's name rather than a run as typed.
DisplayText ToDisplay(std::string_view text, bool command);

// How c is spaced when it stands between two operands.
Spacing SpacingOf(char32_t c);

}  // namespace render
