// One formula's label layout as a host of the handle interface sees it: the
// TeX text split into labels, each with its text as UTF-8 and the line of the
// formula it stands on; the sizes the host measured; and the positions and
// rule lines once the layout is constructed.
//
// It owns its Tex2Label and shares nothing with any other object, so layouts
// on different threads run at once. Setting a size forgets the construction:
// positions and rule lines are then unknown until the next Construct, which
// always starts again from the sizes as set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "label/tex2label.h"

namespace label {

// What the host reads of one label.
struct HostLabel {
  std::string_view text;  // UTF-8
  int32_t superscriptDepth = 0;
  int32_t subscriptDepth = 0;
  int32_t line = 0;
  bool command = false;  // a command's name or symbol, not a run as typed
  int32_t width = 0;     // as set; after Construct, as placed (\sqrt, \sum, \int grow)
  int32_t height = 0;
  int32_t x = 0;  // top-left corner; 0 until constructed
  int32_t y = 0;
};

class HostLayout {
 public:
  // Sizes are at least 0 and below this bound.
  static constexpr int32_t kSizeLimit = int32_t{1} << 24;

  // Splits the TeX text (UTF-16 units) into labels.
  explicit HostLayout(std::u16string_view tex);

  size_t LabelCount() const { return texts_.size(); }
  // Label index, which must be below LabelCount().
  HostLabel Label(size_t index) const;

  // Whether width x height is a size a host may set.
  static bool ValidSize(int32_t width, int32_t height);
  // Records the size of label index (below LabelCount(), size valid) and
  // forgets the construction.
  void SetSize(size_t index, int32_t width, int32_t height);

  // Places every label and rule line from the sizes as set and writes the
  // formula's size (null pointers are not written). False, changing nothing,
  // when there is no label.
  bool Construct(int32_t* width, int32_t* height);
  bool Constructed() const { return constructed_; }

  size_t RuleCount() const { return label_.labelLines.size(); }
  // Rule line index, which must be below RuleCount().
  const LabelLine& Rule(size_t index) const { return label_.labelLines[index]; }

 private:
  void ReadLabels();

  Tex2Label label_;
  std::vector<std::string> texts_;
  std::vector<int32_t> lines_;
  bool constructed_ = false;
};

}  // namespace label
