// The label layout instance: the TeX text, split into tokens; the tokens that
// become labels, which the host measures with its own fonts; and the boxes and
// rule lines that the layout (layout.h, ConstructLabel) makes from those
// measurements.
//
// Every run of ordinary characters and every command except \frac is one
// label. Labels are named by their index in `labels`, which holds token
// indices in text order.
#pragma once

#include <cstdint>
#include <vector>

#include "label/argument_end.h"
#include "label/label_token.h"
#include "text/token_string.h"

namespace label {

class Tex2Label : public text::BaseString {
 public:
  // The text takes at most this many units; SetCode refuses more.
  static constexpr uint32_t kMaxTextLength = INT32_MAX;

  std::vector<LabelToken> tokens;
  std::vector<uint32_t> labels;
  std::vector<LabelLine> labelLines;
  std::vector<LabelBox> boxes;

  int32_t CharClass(char32_t c) const override;

  // Appends one unit unchanged (LF included); false only when the text is full.
  bool SetCode(uint16_t unit);
  // Rebuilds tokens, script depths and labels from the whole text and forgets
  // all sizes, positions and rule lines. Returns true.
  bool InitLabel();
  int32_t GetLabelNum() const;
  // Writes the label's text (label_text.h) and its depths; -1 when index is
  // out of range.
  int32_t GetLabelText(int32_t index, uint16_t* buffer, int32_t bufferLength,
                       int32_t* superscriptDepth, int32_t* subscriptDepth) const;
  // Records the host's measurement: ascent height / 2 (toward zero), descent
  // the rest. False when index is out of range.
  bool SetLabelSize(int32_t index, int32_t width, int32_t height);
  // Writes the label's size and top-left corner; false when out of range.
  bool GetLabelData(int32_t index, int32_t* width, int32_t* height, int32_t* x, int32_t* y) const;
  int32_t GetLabelLineNum() const;
  bool GetLabelLineData(int32_t index, int32_t* x, int32_t* y, int32_t* length) const;

  // The last token of the n-th argument group after token i (n = 0: no limit),
  // bounded by the end of token i's line.
  uint32_t ArgumentEnd(uint32_t i, int32_t n) const { return arguments_.ArgumentEnd(i, n); }

  // The sizes the host measured, one per token (0 for tokens never sized).
  const std::vector<LabelSize>& MeasuredSizes() const { return measured_; }

  // The unit of the text where token i starts.
  char16_t Lead(uint32_t i) const { return (*this)[static_cast<uint32_t>(tokens[i].pos)]; }
  // Whether token i's text is exactly `name`.
  bool TokenIs(uint32_t i, std::u16string_view name) const;

 private:
  void MakeTokens();
  void AddScriptDepths();
  void ChooseLabels();

  std::vector<LabelSize> measured_;
  ArgumentIndex arguments_;
};

}  // namespace label
