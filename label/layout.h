// Placing the labels: a tree of boxes, one per line of text and one per
// argument group, script, fraction and root, built by LayoutGroup; the lines
// are stacked below one another, and every label and rule line is then
// resolved into coordinates relative to the top-left corner of the formula.
//
// The layout knows only the label sizes: no font metrics, no math axis.
// Scripts are placed by comparing heights, and a fraction bar lies on the
// baseline of its line. A box's origin is the left end of its baseline; x grows
// to the right and y downward. All arithmetic saturates (label_token.h).
#pragma once

#include <cstdint>
#include <vector>

#include "label/label_token.h"

namespace label {

class Tex2Label;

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

// Groups nested deeper than this are laid out flat: their tokens stand in one
// row, without scripts, fractions or roots, so that no input can exhaust the
// stack.
inline constexpr uint32_t kMaxGroupDepth = 200;

// Puts token t into box b at (x, 0) and widens b around it.
void PlaceToken(LabelToken& t, LabelBox& b, int32_t x);

// Makes box c a child of box b at (x, y) and widens b around it.
void AttachBox(std::vector<LabelBox>& boxes, uint32_t c, uint32_t b, int32_t x, int32_t y);

// Lays out all tokens of the instance from the sizes the host set, and writes
// the formula's width and height (null pointers are not written). Returns
// false, writing nothing, when there is no token. Repeating it gives the same
// layout: it starts again from the measured sizes and forgets the rule lines
// and boxes of the previous layout.
bool ConstructLabel(Tex2Label& label, int32_t* width, int32_t* height);

}  // namespace label
