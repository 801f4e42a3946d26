#include "label/layout.h"

#include <algorithm>
#include <utility>

#include "label/tex2label.h"
#include "text/debug_assert.h"

namespace label {

namespace {

// The layout's gaps and margins, in the units of the host's sizes.
constexpr int32_t kNumeratorGap = 2;    // a numerator's bottom above the baseline
constexpr int32_t kDenominatorGap = 3;  // a denominator's top below the baseline
constexpr int32_t kFractionMargin = 2;  // beside the wider part, on each side
constexpr int32_t kOverlineGap = 1;     // a root's overline above its radicand
constexpr int32_t kRootHeadroom = 2;    // a root's box above its sign and radicand
constexpr int32_t kSignShortfall = 1;   // a stretched root sign below the radicand's height
constexpr int32_t kOverlineReach = 4;   // the overline reaches 1/4 of the sign back
constexpr int32_t kLineGap = 5;         // between one line's bottom and the next one's top
constexpr int32_t kEmptyLineHeight = 20;

// How much a large operator is enlarged: numerator / denominator.
struct Scale {
  int32_t numerator;
  int32_t denominator;
};
constexpr Scale kSumScale{3, 2};
constexpr Scale kIntegralScale{2, 1};

// Where the next script of a group attaches and the element it attaches to.
struct GroupState {
  int32_t scriptX = 0;
  int32_t baseAscent = 0;
  int32_t baseDescent = 0;
  bool subscriptPlaced = false;
  bool superscriptPlaced = false;

  // A new base ends at x: scripts after it start there and measure against it.
  void SetBase(int32_t x, int32_t ascent, int32_t descent) {
    scriptX = x;
    baseAscent = ascent;
    baseDescent = descent;
    subscriptPlaced = false;
    superscriptPlaced = false;
  }
};

// The step functions return the next token of the group, or this to end it.
constexpr uint32_t kGroupEnds = UINT32_MAX;

// What the name after a backslash makes of the command.
enum class Command : uint8_t { kOther, kFrac, kSqrt, kSum, kInt };

// How far the argument box of an element may reach. With full reach it
// spans what ArgumentEnd gives from its first token, which may pass the point
// where the group goes on after the element (the argument of \alpha in
// \alpha^{2} is ^{2}, and the group goes on with {2}); those tokens are laid
// out again, and their last placement stands. Within the element, the box
// stops at that point, so every token is laid out once.
enum class Reach { kFull, kWithinElement };

// Lays out groups recursively. Boxes are named by index: a recursive call
// appends boxes and so moves the vector, and no reference is held across one.
//
// With full reach, elements that lay out tokens again, nested in one
// another, repeat each other's work, which doubles at every level. The layout
// therefore visits tokens for a budget only; once it is spent, every group
// ends at once and Exhausted() tells the caller that the layout is unfinished.
class GroupLayout {
 public:
  GroupLayout(Tex2Label& label, Reach reach, uint64_t budget);

  // Lays out tokens t to ArgumentEnd(t, n), but not past limit, into a new box
  // and returns its index.
  uint32_t LayoutGroup(uint32_t t, int32_t n, uint32_t depth, uint32_t limit);
  // Whether a token visit was refused: the layout is unfinished.
  bool Exhausted() const { return exhausted_; }

 private:
  uint32_t NewBox();
  // Takes one token visit from the budget; false when none is left.
  bool Visit();
  // The limit of an argument box inside an element that spans tokens up to
  // end, in a group that ends at last.
  uint32_t Limit(uint32_t end, uint32_t last) const {
    return reach_ == Reach::kWithinElement ? std::min(end, last) : UINT32_MAX;
  }
  void Place(uint32_t t, uint32_t b) { PlaceToken(label_.tokens[t], boxes_[b], boxes_[b].width); }
  void LayoutFlat(uint32_t t, uint32_t last, uint32_t b);
  uint32_t Step(uint32_t t, uint32_t last, uint32_t b, GroupState& state, uint32_t depth);
  uint32_t LayoutScript(uint32_t t, uint32_t last, uint32_t b, GroupState& state, uint32_t depth,
                        bool super);
  uint32_t LayoutCommand(uint32_t t, uint32_t last, uint32_t b, GroupState& state, uint32_t depth);
  uint32_t LayoutFraction(uint32_t t, uint32_t last, uint32_t b, GroupState& state, uint32_t depth);
  uint32_t LayoutRoot(uint32_t t, uint32_t last, uint32_t b, GroupState& state, uint32_t depth);
  uint32_t LayoutLargeOperator(uint32_t t, uint32_t b, GroupState& state, Scale scale);
  uint32_t LayoutOtherCommand(uint32_t t, uint32_t last, uint32_t b, GroupState& state,
                              uint32_t depth);

  Tex2Label& label_;
  std::vector<LabelBox>& boxes_;
  std::vector<Command> commands_;  // for a backslash, what its name makes of it
  Reach reach_;
  uint64_t budget_;  // token visits left
  bool exhausted_ = false;
};

// Reads every command's name once, so that a command laid out many times
// costs the same whatever the length of its name.
GroupLayout::GroupLayout(Tex2Label& label, Reach reach, uint64_t budget)
    : label_(label),
      boxes_(label.boxes),
      commands_(label.tokens.size()),
      reach_(reach),
      budget_(budget) {
  for (uint32_t t = 0; t + 1 < commands_.size(); ++t) {
    if (label_.Lead(t) != u'\\') continue;
    if (label_.TokenIs(t + 1, u"frac")) commands_[t] = Command::kFrac;
    if (label_.TokenIs(t + 1, u"sqrt")) commands_[t] = Command::kSqrt;
    if (label_.TokenIs(t + 1, u"sum")) commands_[t] = Command::kSum;
    if (label_.TokenIs(t + 1, u"int")) commands_[t] = Command::kInt;
  }
}

uint32_t GroupLayout::NewBox() {
  boxes_.emplace_back();
  return static_cast<uint32_t>(boxes_.size() - 1);
}

bool GroupLayout::Visit() {
  if (budget_ == 0) {
    exhausted_ = true;
    return false;
  }
  --budget_;
  return true;
}

// Past the depth bound a group's tokens stand in one plain row.
uint32_t GroupLayout::LayoutGroup(uint32_t t, int32_t n, uint32_t depth, uint32_t limit) {
  const uint32_t b = NewBox();
  const uint32_t last = std::min(label_.ArgumentEnd(t, n), limit);
  if (depth > kMaxGroupDepth) {
    LayoutFlat(t, last, b);
    return b;
  }
  GroupState state;
  while (t <= last && Visit()) t = Step(t, last, b, state, depth);
  return b;
}

// Every token in a row is a visit too, so that the rows of groups past the
// depth bound cannot repeat without limit either.
void GroupLayout::LayoutFlat(uint32_t t, uint32_t last, uint32_t b) {
  for (; t <= last && Visit(); ++t) {
    label_.tokens[t].box = static_cast<int32_t>(b);
    Place(t, b);
  }
}

// Lays out the element that starts at token t. A brace token has no size but
// still becomes the base, so a script after } measures against height 0.
uint32_t GroupLayout::Step(uint32_t t, uint32_t last, uint32_t b, GroupState& state,
                           uint32_t depth) {
  label_.tokens[t].box = static_cast<int32_t>(b);
  const char16_t c = label_.Lead(t);
  if (c == u'_' || c == u'^') {
    if (t + 1 > last) return kGroupEnds;
    return LayoutScript(t, last, b, state, depth, c == u'^');
  }
  if (c == u'\\') return LayoutCommand(t, last, b, state, depth);
  Place(t, b);
  const LabelToken& token = label_.tokens[t];
  state.SetBase(boxes_[b].width, token.ascent, token.descent);
  return t + 1;
}

// The first subscript after a base starts where the base ends, its bottom level
// with the base's bottom, or its top on the baseline when it is taller than the
// base's descent; a superscript mirrors this above the baseline, so the two
// scripts of one base stand one above the other. A second script of the same
// kind in a row goes after everything in the box, is measured against the whole
// box, and becomes the base itself.
uint32_t GroupLayout::LayoutScript(uint32_t t, uint32_t last, uint32_t b, GroupState& state,
                                   uint32_t depth, bool super) {
  const uint32_t end = label_.ArgumentEnd(t, 1);
  const uint32_t s = LayoutGroup(t + 1, 1, depth + 1, Limit(end, last));
  const LabelBox script = boxes_[s];
  const LabelBox box = boxes_[b];
  const int32_t h = SaturatingAdd(script.ascent, script.descent);
  const bool again = super ? state.superscriptPlaced : state.subscriptPlaced;
  const int32_t x = again ? box.width : state.scriptX;
  int64_t y = 0;
  if (super) {
    const int64_t against = again ? box.ascent : state.baseAscent;
    y = h > against ? -int64_t{script.descent} : script.ascent - against;
  } else {
    const int64_t against = again ? box.descent : state.baseDescent;
    y = h > against ? int64_t{script.ascent} : against - script.descent;
  }
  AttachBox(boxes_, s, b, x, Saturate(y));
  if (again) state.SetBase(boxes_[b].width, script.ascent, script.descent);
  (super ? state.superscriptPlaced : state.subscriptPlaced) = true;
  return end + 1;
}

// A command: token t is the backslash, t + 1 its name. A command whose name is
// the group's last token is a plain label.
uint32_t GroupLayout::LayoutCommand(uint32_t t, uint32_t last, uint32_t b, GroupState& state,
                                    uint32_t depth) {
  if (t + 2 > last) {
    Place(t, b);
    return kGroupEnds;
  }
  switch (commands_[t]) {
    case Command::kFrac:
      return LayoutFraction(t, last, b, state, depth);
    case Command::kSqrt:
      return LayoutRoot(t, last, b, state, depth);
    case Command::kSum:
      return LayoutLargeOperator(t, b, state, kSumScale);
    case Command::kInt:
      return LayoutLargeOperator(t, b, state, kIntegralScale);
    case Command::kOther:
      break;
  }
  return LayoutOtherCommand(t, last, b, state, depth);
}

// The numerator's bottom lies above the baseline and the denominator's top
// below it, the narrower centred over the wider, with a margin on each side;
// the bar runs on the baseline over the wider part. A fraction without
// its denominator ends the group.
uint32_t GroupLayout::LayoutFraction(uint32_t t, uint32_t last, uint32_t b, GroupState& state,
                                     uint32_t depth) {
  const uint32_t e = label_.ArgumentEnd(t + 2, 1) + 1;
  if (e > last) return kGroupEnds;
  const uint32_t end = label_.ArgumentEnd(t, 2);
  const uint32_t f = NewBox();
  const uint32_t numerator = LayoutGroup(t + 2, 1, depth + 1, Limit(end, last));
  const uint32_t denominator = LayoutGroup(e, 1, depth + 1, Limit(end, last));
  const LabelBox nb = boxes_[numerator];
  const LabelBox db = boxes_[denominator];
  const int32_t nx = nb.width < db.width
                         ? Saturate((int64_t{db.width} - nb.width) / 2 + kFractionMargin)
                         : kFractionMargin;
  const int32_t dx = nb.width < db.width
                         ? kFractionMargin
                         : Saturate((int64_t{nb.width} - db.width) / 2 + kFractionMargin);
  AttachBox(boxes_, numerator, f, nx, Saturate(-int64_t{kNumeratorGap} - nb.descent));
  AttachBox(boxes_, denominator, f, dx, SaturatingAdd(db.ascent, kDenominatorGap));
  boxes_[f].width = SaturatingAdd(boxes_[f].width, kFractionMargin);
  AttachBox(boxes_, f, b, boxes_[b].width, 0);
  label_.labelLines.push_back(LabelLine{static_cast<int32_t>(f), kFractionMargin, 0,
                                        SaturatingSub(boxes_[f].width, 2 * kFractionMargin)});
  state.SetBase(boxes_[b].width, boxes_[f].ascent, boxes_[f].descent);
  return end + 1;
}

// The sign stands at the left and the radicand after it. A sign shorter than
// the radicand (less the shortfall) is stretched to it, its width in
// proportion; a sign the host measured as height 0 has no proportion and keeps
// its size. The overline lies above the radicand and reaches back into the
// sign; the box grows by the headroom above.
uint32_t GroupLayout::LayoutRoot(uint32_t t, uint32_t last, uint32_t b, GroupState& state,
                                 uint32_t depth) {
  const uint32_t end = label_.ArgumentEnd(t, 1);
  const uint32_t r = NewBox();
  const uint32_t radicand = LayoutGroup(t + 2, 1, depth + 1, Limit(end, last));
  LabelToken& sign = label_.tokens[t];
  sign.box = static_cast<int32_t>(r);
  const LabelBox rb = boxes_[radicand];
  const int32_t stretched = SaturatingSub(SaturatingAdd(rb.ascent, rb.descent), kSignShortfall);
  const int32_t measured = SaturatingAdd(sign.ascent, sign.descent);
  if (stretched > measured && measured != 0) {
    sign.width = Saturate(int64_t{sign.width} * stretched / measured);
    sign.ascent = rb.ascent;
    sign.descent = SaturatingSub(rb.descent, kSignShortfall);
  }
  PlaceToken(sign, boxes_[r], 0);
  AttachBox(boxes_, radicand, r, boxes_[r].width, 0);
  const int32_t reach = sign.width / kOverlineReach;
  label_.labelLines.push_back(LabelLine{static_cast<int32_t>(radicand), -reach,
                                        Saturate(-int64_t{kOverlineGap} - rb.ascent),
                                        SaturatingAdd(reach, rb.width)});
  boxes_[r].ascent = SaturatingAdd(boxes_[r].ascent, kRootHeadroom);
  AttachBox(boxes_, r, b, boxes_[b].width, 0);
  state.SetBase(boxes_[b].width, boxes_[r].ascent, boxes_[r].descent);
  return end + 1;
}

// \sum is enlarged by half and \int doubled. The operator takes no argument, so
// scripts after it attach to its right as limits.
uint32_t GroupLayout::LayoutLargeOperator(uint32_t t, uint32_t b, GroupState& state, Scale scale) {
  LabelToken& op = label_.tokens[t];
  op.width = Saturate(int64_t{op.width} * scale.numerator / scale.denominator);
  op.ascent = Saturate(int64_t{op.ascent} * scale.numerator / scale.denominator);
  op.descent = Saturate(int64_t{op.descent} * scale.numerator / scale.denominator);
  Place(t, b);
  state.SetBase(boxes_[b].width, op.ascent, op.descent);
  return t + 2;
}

// Any other command's label is followed by one argument in a box of its own.
uint32_t GroupLayout::LayoutOtherCommand(uint32_t t, uint32_t last, uint32_t b, GroupState& state,
                                         uint32_t depth) {
  const uint32_t end = label_.ArgumentEnd(t, 1);
  Place(t, b);
  const uint32_t argument = LayoutGroup(t + 2, 1, depth + 1, Limit(end, last));
  AttachBox(boxes_, argument, b, boxes_[b].width, 0);
  state.SetBase(boxes_[b].width, boxes_[argument].ascent, boxes_[argument].descent);
  return end + 1;
}

}  // namespace

void PlaceToken(LabelToken& t, LabelBox& b, int32_t x) {
  t.x = x;
  t.y = 0;
  b.width = std::max(b.width, SaturatingAdd(x, t.width));
  b.ascent = std::max(b.ascent, t.ascent);
  b.descent = std::max(b.descent, t.descent);
}

void AttachBox(std::vector<LabelBox>& boxes, uint32_t c, uint32_t b, int32_t x, int32_t y) {
  TEXCALC_ASSERT(b < c && c < boxes.size());
  LabelBox& child = boxes[c];
  child.parent = static_cast<int32_t>(b);
  child.x = x;
  child.y = y;
  LabelBox& box = boxes[b];
  box.width = std::max(box.width, SaturatingAdd(x, child.width));
  box.ascent = std::max(box.ascent, SaturatingSub(child.ascent, y));
  box.descent = std::max(box.descent, SaturatingAdd(child.descent, y));
}

namespace {

// The rule that starts a layout again from the host's sizes: every token gets
// its measured size back and leaves its box, and the boxes and rule lines of an
// earlier layout are forgotten.
void ResetLayout(Tex2Label& label) {
  const std::vector<LabelSize>& measured = label.MeasuredSizes();
  for (size_t i = 0; i < label.tokens.size(); ++i) {
    LabelToken& token = label.tokens[i];
    token.width = measured[i].width;
    token.ascent = measured[i].ascent;
    token.descent = measured[i].descent;
    token.box = 0;
    token.x = 0;
    token.y = 0;
  }
  label.labelLines.clear();
  label.boxes.assign(1, LabelBox{});
  label.boxes[0].parent = -1;
}

// One past the first LF at or after p (lineFeeds holds the LF positions in
// order), or the text length when there is none.
uint32_t NextLineStart(const std::vector<uint32_t>& lineFeeds, uint32_t p, uint32_t length) {
  const auto lf = std::lower_bound(lineFeeds.begin(), lineFeeds.end(), p);
  return lf == lineFeeds.end() ? length : *lf + 1;
}

std::vector<uint32_t> LineFeeds(const Tex2Label& label) {
  std::vector<uint32_t> lineFeeds;
  for (uint32_t p = 0; p < label.Length(); ++p) {
    if (label[p] == u'\n') lineFeeds.push_back(p);
  }
  return lineFeeds;
}

// Hangs line box l below what the root holds, a line gap below its bottom.
void StackLine(std::vector<LabelBox>& boxes, uint32_t l) {
  LabelBox& line = boxes[l];
  LabelBox& root = boxes[0];
  line.parent = 0;
  line.x = 0;
  line.y = Saturate(int64_t{root.descent} + line.ascent + kLineGap);
  root.width = std::max(root.width, line.width);
  root.ascent = std::max(root.ascent, SaturatingSub(line.ascent, line.y));
  root.descent = std::max(root.descent, SaturatingAdd(line.descent, line.y));
}

// Lays out the lines one below the other. A line ends with its text line or at
// a } without its { on the line; the tokens after such a brace start a new
// line box. Every empty text line between two lines adds its height.
// Returns false, leaving the layout unfinished, when the budget runs out.
bool StackLines(Tex2Label& label, Reach reach, uint64_t budget) {
  const std::vector<uint32_t> lineFeeds = LineFeeds(label);
  const uint32_t length = label.Length();
  const auto count = static_cast<uint32_t>(label.tokens.size());
  GroupLayout layout(label, reach, budget);
  uint32_t t = 0;
  while (true) {
    StackLine(label.boxes, layout.LayoutGroup(t, 0, 0, UINT32_MAX));
    if (layout.Exhausted()) return false;
    const auto pos = static_cast<uint32_t>(label.tokens[t].pos);
    uint32_t next = NextLineStart(lineFeeds, NextLineStart(lineFeeds, pos, length), length);
    t = label.ArgumentEnd(t, 0) + 1;
    if (t >= count) return true;
    while (next <= static_cast<uint32_t>(label.tokens[t].pos)) {
      label.boxes[0].descent = SaturatingAdd(label.boxes[0].descent, kEmptyLineHeight);
      next = NextLineStart(lineFeeds, next, length);
    }
  }
}

// Each box's origin in the root's coordinates. A box is always appended after
// its parent, so one pass in index order resolves every chain of parents.
std::vector<std::pair<int64_t, int64_t>> BoxOrigins(const std::vector<LabelBox>& boxes) {
  std::vector<std::pair<int64_t, int64_t>> origins(boxes.size());
  for (size_t c = 0; c < boxes.size(); ++c) {
    const int32_t p = boxes[c].parent;
    const auto parent = static_cast<size_t>(p);
    TEXCALC_ASSERT(c == 0 ? p == -1 : p >= 0 && parent < c);
    std::pair<int64_t, int64_t> origin{0, 0};
    if (p >= 0 && parent < c) origin = origins[parent];
    origins[c] = {origin.first + boxes[c].x, origin.second + boxes[c].y};
  }
  return origins;
}

// Turns the positions relative to boxes into positions relative to the
// formula's top-left corner; a label's y becomes its top edge.
void ResolvePositions(Tex2Label& label) {
  const auto origins = BoxOrigins(label.boxes);
  const int64_t top = label.boxes[0].ascent;
  for (LabelToken& token : label.tokens) {
    const auto& origin = origins[static_cast<size_t>(token.box)];
    token.x = Saturate(token.x + origin.first);
    token.y = Saturate(token.y + origin.second - token.ascent + top);
  }
  for (LabelLine& line : label.labelLines) {
    const auto& origin = origins[static_cast<size_t>(line.box)];
    line.x = Saturate(line.x + origin.first);
    line.y = Saturate(line.y + origin.second + top);
  }
}

}  // namespace

uint64_t LayoutBudget(size_t tokens) {
  return std::min(kBudgetPerToken * uint64_t{tokens} + kBudgetBase, kBudgetCeiling);
}

bool ConstructLabel(Tex2Label& label, int32_t* width, int32_t* height) {
  return ConstructLabel(label, width, height, LayoutBudget(label.tokens.size()));
}

bool ConstructLabel(Tex2Label& label, int32_t* width, int32_t* height, uint64_t budget) {
  if (label.tokens.empty()) return false;
  ResetLayout(label);
  if (!StackLines(label, Reach::kFull, budget)) {
    // The unfinished attempt may have made millions of boxes; their room is
    // given back, since this way needs about one per token.
    ResetLayout(label);
    label.boxes.shrink_to_fit();
    StackLines(label, Reach::kWithinElement, UINT64_MAX);
  }
  ResolvePositions(label);
  const LabelBox& root = label.boxes[0];
  if (width) *width = root.width;
  if (height) *height = SaturatingAdd(root.ascent, root.descent);
  return true;
}

}  // namespace label
