#include "label/tex2label.h"

#include "label/label_text.h"
#include "text/char_classes.h"

namespace label {

namespace {

// Whether index names one of count records (a negative index never does).
bool InRange(int32_t index, size_t count) { return static_cast<uint32_t>(index) < count; }

}  // namespace

int32_t Tex2Label::CharClass(char32_t c) const { return text::LabelCharClass(c); }

bool Tex2Label::SetCode(uint16_t unit) {
  if (Length() >= kMaxTextLength) return false;
  push_back(static_cast<char16_t>(unit));
  return true;
}

bool Tex2Label::TokenIs(uint32_t i, std::u16string_view name) const {
  const auto pos = static_cast<uint32_t>(tokens[i].pos);
  return std::u16string_view(*this).substr(pos, TokenEnd(pos) - pos) == name;
}

// When an allocation fails part of the way, every record of the text is
// dropped again, so that no later call finds tokens without their sizes or
// argument index; the instance then has no labels until the next InitLabel.
bool Tex2Label::InitLabel() {
  try {
    tokens.clear();
    labels.clear();
    labelLines.clear();
    MakeTokens();
    measured_.assign(tokens.size(), LabelSize{});
    arguments_.Build(*this, tokens);
    AddScriptDepths();
    ChooseLabels();
    return true;
  } catch (...) {
    tokens.clear();
    labels.clear();
    labelLines.clear();
    boxes.clear();
    measured_.clear();
    arguments_.Clear();
    throw;
  }
}

void Tex2Label::MakeTokens() {
  for (uint32_t p = NextToken(0); p < Length(); p = NextTokenAfter(p)) {
    LabelToken token;
    token.pos = static_cast<int32_t>(p);
    tokens.push_back(token);
  }
}

// Every ^ (or _) adds 1 to the superscript (or subscript) depth of itself and
// of the tokens of its argument, so the depths of nested scripts add up. The
// spans are summed through difference counts, one pass for all scripts.
void Tex2Label::AddScriptDepths() {
  const size_t count = tokens.size();
  std::vector<int32_t> super(count + 1, 0);
  std::vector<int32_t> sub(count + 1, 0);
  for (uint32_t i = 0; i < count; ++i) {
    const char16_t c = Lead(i);
    if (c != u'^' && c != u'_') continue;
    std::vector<int32_t>& delta = c == u'^' ? super : sub;
    ++delta[i];
    --delta[ArgumentEnd(i, 1) + 1];
  }
  int32_t superDepth = 0;
  int32_t subDepth = 0;
  for (size_t i = 0; i < count; ++i) {
    tokens[i].superscriptDepth = superDepth += super[i];
    tokens[i].subscriptDepth = subDepth += sub[i];
  }
}

// A backslash and the command's name make one label (the backslash's token),
// except \frac, which is drawn only as its rule line; a backslash at the end of
// the text makes none. Every run is a label; braces and script marks are not.
void Tex2Label::ChooseLabels() {
  const auto count = static_cast<uint32_t>(tokens.size());
  for (uint32_t i = 0; i < count; ++i) {
    const char16_t c = Lead(i);
    if (c == u'\\') {
      if (i + 1 >= count) break;
      if (!TokenIs(i + 1, u"frac")) labels.push_back(i);
      ++i;
    } else if (CharClass(c) == 2) {
      labels.push_back(i);
    }
  }
}

int32_t Tex2Label::GetLabelNum() const { return static_cast<int32_t>(labels.size()); }

int32_t Tex2Label::GetLabelText(int32_t index, uint16_t* buffer, int32_t bufferLength,
                                int32_t* superscriptDepth, int32_t* subscriptDepth) const {
  if (superscriptDepth) *superscriptDepth = 0;
  if (subscriptDepth) *subscriptDepth = 0;
  if (!InRange(index, labels.size())) return -1;
  const LabelToken& r = tokens[labels[static_cast<uint32_t>(index)]];
  if (superscriptDepth) *superscriptDepth = r.superscriptDepth;
  if (subscriptDepth) *subscriptDepth = r.subscriptDepth;
  return WriteLabelText(*this, static_cast<uint32_t>(r.pos), buffer, bufferLength);
}

bool Tex2Label::SetLabelSize(int32_t index, int32_t width, int32_t height) {
  if (!InRange(index, labels.size())) return false;
  const uint32_t t = labels[static_cast<uint32_t>(index)];
  LabelSize& size = measured_[t];
  size.width = width;
  size.ascent = height / 2;
  size.descent = height - size.ascent;
  tokens[t].width = size.width;
  tokens[t].ascent = size.ascent;
  tokens[t].descent = size.descent;
  return true;
}

bool Tex2Label::GetLabelData(int32_t index, int32_t* width, int32_t* height, int32_t* x,
                             int32_t* y) const {
  if (!InRange(index, labels.size())) return false;
  const LabelToken& r = tokens[labels[static_cast<uint32_t>(index)]];
  if (width) *width = r.width;
  if (height) *height = SaturatingAdd(r.ascent, r.descent);
  if (x) *x = r.x;
  if (y) *y = r.y;
  return true;
}

int32_t Tex2Label::GetLabelLineNum() const { return static_cast<int32_t>(labelLines.size()); }

bool Tex2Label::GetLabelLineData(int32_t index, int32_t* x, int32_t* y, int32_t* length) const {
  if (!InRange(index, labelLines.size())) return false;
  const LabelLine& line = labelLines[static_cast<uint32_t>(index)];
  if (x) *x = line.x;
  if (y) *y = line.y;
  if (length) *length = line.length;
  return true;
}

}  // namespace label
