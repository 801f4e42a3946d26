/*
 * Splits a formula into labels once, at construction, and caches each label's UTF-8 text and line
 * number, which no later call changes. The host then sets sizes and asks for a layout. The
 * constructed_ flag joins these steps: it decides whether a label reports its placed geometry or
 * its measured size without a position.
 */
#include "label/host_layout.h"

#include <algorithm>

#include "label/layout.h"
#include "text/utf.h"

namespace label {

namespace {

// The units a label's text may take: a run's length, or a command's name.
uint32_t TextRoom(const Tex2Label& label, uint32_t pos) {
  // Gives an upper bound, not the exact length: \alpha gets room for 5 units and uses them, while
  // \sqrt gets 4 and is written as one symbol. The minimum of 1 keeps the buffer from being empty.
  if (label[pos] != u'\\') return label.TokenEnd(pos) - pos;
  const uint32_t name = label.NextTokenAfter(pos);
  return std::max<uint32_t>(1, label.TokenEnd(name) - name);
}

}  // namespace

HostLayout::HostLayout(std::u16string_view tex) {
  label_.assign(tex);
  label_.InitLabel();
  ReadLabels();
}

// Every label's text, once, as UTF-8, and the line it stands on: the LFs
// before it, counted along the text since labels come in text order.
void HostLayout::ReadLabels() {
  const size_t count = label_.labels.size();
  texts_.reserve(count);
  lines_.reserve(count);
  std::u16string buffer;
  uint32_t scanned = 0;
  int32_t line = 0;
  for (size_t i = 0; i < count; ++i) {
    const auto pos = static_cast<uint32_t>(label_.tokens[label_.labels[i]].pos);
    for (; scanned < pos; ++scanned) line += label_[scanned] == u'\n' ? 1 : 0;
    buffer.resize(TextRoom(label_, pos));
    int32_t super = 0;
    int32_t sub = 0;
    const int32_t written =
        label_.GetLabelText(static_cast<int32_t>(i), reinterpret_cast<uint16_t*>(buffer.data()),
                            static_cast<int32_t>(buffer.size()), &super, &sub);
    // Only the units written are converted, since a symbol leaves the rest of the buffer unused.
    texts_.push_back(
        text::Utf16ToUtf8(std::u16string_view(buffer).substr(0, static_cast<size_t>(written))));
    lines_.push_back(line);
  }
}

HostLabel HostLayout::Label(size_t index) const {
  const uint32_t t = label_.labels[index];
  const LabelToken& token = label_.tokens[t];
  HostLabel out;
  // A view into texts_, so it must not outlive this object.
  out.text = texts_[index];
  out.superscriptDepth = token.superscriptDepth;
  out.subscriptDepth = token.subscriptDepth;
  out.line = lines_[index];
  out.command = label_[static_cast<uint32_t>(token.pos)] == u'\\';
  if (constructed_) {
    label_.GetLabelData(static_cast<int32_t>(index), &out.width, &out.height, &out.x, &out.y);
  } else {
    // The tokens may still hold sizes enlarged by an earlier layout: a \sum measured 10 wide
    // becomes 15 there, and here it must read 10 again.
    const LabelSize& size = label_.MeasuredSizes()[t];
    out.width = size.width;
    out.height = size.ascent + size.descent;
  }
  return out;
}

// Both bounds are tested on each side: 0 and 16777215 pass, -1 and 16777216 do not.
bool HostLayout::ValidSize(int32_t width, int32_t height) {
  return width >= 0 && width < kSizeLimit && height >= 0 && height < kSizeLimit;
}

void HostLayout::SetSize(size_t index, int32_t width, int32_t height) {
  label_.SetLabelSize(static_cast<int32_t>(index), width, height);
  constructed_ = false;
}

bool HostLayout::Construct(int32_t* width, int32_t* height) {
  // ConstructLabel refuses only a text without tokens, so one that has tokens but no label is
  // turned away here.
  if (texts_.empty()) return false;
  constructed_ = false;
  if (!ConstructLabel(label_, width, height)) return false;
  constructed_ = true;
  return true;
}

}  // namespace label
