// Placing the labels: a tree of boxes, one per line of text and one per
// argument group, script, fraction and root, built by LayoutGroup; the lines
// are stacked below one another, and every label and rule line is then
// resolved into coordinates relative to the top-left corner of the formula.
//
// The layout knows only the label sizes: no font metrics, no math axis.
// Scripts are placed by comparing heights, and a fraction bar lies on the
// baseline of its line. A box's origin is the left end of its baseline; x grows
// to the right and y downward. All arithmetic saturates (label_token.h).
//
// An argument box may span tokens that its group lays out again after it (the
// argument of \alpha in \alpha^{2} is ^{2}, and the group goes on with {2});
// the last placement of a token stands. Such elements nested in one another
// double the work at every level, so these rules run for a budget of token
// visits. A layout that needs more is made again with every argument box kept
// within the element that holds it, which lays out every token once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "label/label_token.h"

namespace label {

class Tex2Label;

// Groups nested deeper than this are laid out flat: their tokens stand in one
// row, without scripts, fractions or roots, so that no input can exhaust the
// stack.
inline constexpr uint32_t kMaxGroupDepth = 200;

// The token visits a layout may make: 64 per token and 4096 more, at most
// 2^22 in all. An ordinary formula visits each token once or twice; each
// element that lays tokens out again doubles the visits of the tokens it
// covers, so only nine such elements nested in one another all along a
// formula (\a^{\b^{...}} nine deep), or eleven in a formula of a few dozen
// tokens, reach the budget. The ceiling bounds the time and the boxes (about
// one per visit) of any layout; only a text of millions of tokens reaches it.
inline constexpr uint64_t kBudgetPerToken = 64;
inline constexpr uint64_t kBudgetBase = 4096;
inline constexpr uint64_t kBudgetCeiling = uint64_t{1} << 22;
uint64_t LayoutBudget(size_t tokens);

// Puts token t into box b at (x, 0) and widens b around it.
void PlaceToken(LabelToken& t, LabelBox& b, int32_t x);

// Makes box c a child of box b at (x, y) and widens b around it.
void AttachBox(std::vector<LabelBox>& boxes, uint32_t c, uint32_t b, int32_t x, int32_t y);

// Lays out all tokens of the instance from the sizes the host set, and writes
// the formula's width and height (null pointers are not written). Returns
// false, writing nothing, when there is no token. Repeating it gives the same
// layout: it starts again from the measured sizes and forgets the rule lines
// and boxes of the previous layout. A layout that needs more token visits
// than LayoutBudget(token count), or than `budget` in the second form, is made
// with every argument box kept within its element.
bool ConstructLabel(Tex2Label& label, int32_t* width, int32_t* height);
bool ConstructLabel(Tex2Label& label, int32_t* width, int32_t* height, uint64_t budget);

}  // namespace label
