// The records the label layout keeps per token of its TeX text, per box and
// per rule line, and the saturating arithmetic that every size and position goes through.
//
// Sizes come from the host and are outside input: any int32 may arrive, and
// sums of many of them may leave the int32 range. Every size and position is
// therefore computed in 64 bits and saturated to the int32 range when stored,
// so huge or negative sizes give a defined (clamped) layout, never an overflow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace label {

// One token of the text. All fields but pos are 0 when the record is made.
// While the layout runs, x and y are relative to the token's box (y is the
// baseline); afterwards they are the label's top-left corner in the formula.
struct LabelToken {
  int32_t pos = 0;
  int32_t width = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t superscriptDepth = 0;
  int32_t subscriptDepth = 0;
  int32_t box = 0;
  int32_t x = 0;
  int32_t y = 0;
};

// A size as the host measured it. The layout enlarges some labels in place,
// so the measured size is kept apart and every layout starts again from it.
struct LabelSize {
  int32_t width = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
};

// A box of the layout tree; a new box has all fields 0.
struct LabelBox {
  int32_t parent = 0;  // the enclosing box; -1 for the root
  int32_t x = 0;       // origin in the parent's coordinates
  int32_t y = 0;       // positive: below the parent's baseline
  int32_t width = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
};

// A rule line: a fraction bar or a root's overline, given in the coordinates
// of `box` while the layout runs and of the formula afterwards.
struct LabelLine {
  int32_t box = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t length = 0;
};

// v clamped to the int32 range.
inline int32_t Saturate(int64_t v) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(v, kLow, kHigh));
}

// a + b and a - b, saturated.
inline int32_t SaturatingAdd(int32_t a, int32_t b) { return Saturate(int64_t{a} + b); }
inline int32_t SaturatingSub(int32_t a, int32_t b) { return Saturate(int64_t{a} - b); }

}  // namespace label
