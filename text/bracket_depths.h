// The depths of the three kinds of brackets, {}, () and [], each counted on
// its own over a scan: the calculator's level and operand scans and the
// converter's operand scans share this one count.
#pragma once

#include <cstdint>
#include <vector>

namespace text {

struct BracketDepths {
  int64_t brace = 0;
  int64_t paren = 0;
  int64_t square = 0;

  // Openers add `step`, closers subtract it, other units leave the depths: a
  // rightward scan passes +1, a leftward scan -1, so that a group seen from
  // outside always rises first.
  constexpr void Update(char32_t u, int64_t step = 1) {
    switch (u) {
      case U'{': brace += step; break;
      case U'}': brace -= step; break;
      case U'(': paren += step; break;
      case U')': paren -= step; break;
      case U'[': square += step; break;
      case U']': square -= step; break;
      default: break;
    }
  }
  // A closer without its opener has been passed.
  constexpr bool AnyNegative() const { return brace < 0 || paren < 0 || square < 0; }
  constexpr bool AllZero() const { return brace == 0 && paren == 0 && square == 0; }
};

// Whether the brackets of the codes from..to-1 (of the whole line) nest:
// every closer closes the latest opener still open, which is of its own kind,
// and none is left open. On such a line no operand reaches past the end of
// the group that holds it.
template <typename Line>
bool BracketsNested(const Line& line, uint32_t from, uint32_t to) {
  std::vector<char32_t> open;
  for (uint32_t i = from; i < to; ++i) {
    const char32_t u = line[i];
    if (u == U'{' || u == U'(' || u == U'[') {
      open.push_back(u == U'{' ? U'}' : u == U'(' ? U')' : U']');
    } else if (u == U'}' || u == U')' || u == U']') {
      if (open.empty() || open.back() != u) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

template <typename Line>
bool BracketsNested(const Line& line) {
  return BracketsNested(line, 0, line.Length());
}

}  // namespace text
