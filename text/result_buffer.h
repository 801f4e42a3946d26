// The result of a Convert, handed to the host one UTF-16 unit per call. The
// read index advances by one per unit; when the last unit has been taken (or
// a read finds nothing left) the buffer is emptied and the index reset.
#pragma once

#include <cstdint>
#include <string>

namespace text {

class ResultBuffer {
 public:
  // Replaces the text; the read index is left where the host left it.
  void Assign(std::u16string units) { units_ = std::move(units); }

  // Units not yet read, as a signed 32-bit count.
  int32_t Remaining() const {
    return static_cast<int32_t>(static_cast<uint32_t>(units_.size()) - readIndex_);
  }

  // The next unit, or 0 when there is none.
  uint16_t NextUnit() {
    uint16_t unit = 0;
    if (readIndex_ < units_.size()) unit = units_[readIndex_++];
    if (readIndex_ >= units_.size()) {
      units_.clear();
      units_.shrink_to_fit();
      readIndex_ = 0;
    }
    return unit;
  }

  const std::u16string& Units() const { return units_; }
  uint32_t ReadIndex() const { return readIndex_; }

 private:
  std::u16string units_;
  uint32_t readIndex_ = 0;
};

}  // namespace text
