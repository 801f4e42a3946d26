// What evaluating a line can change, kept so that it can be put back after
// an attempt that failed: the line's codes, the values of the numbers it
// refers to (the evaluator writes results into their slots), and how many
// numbers, fragments and names the context holds (an attempt only appends).
// Nothing else of the context is touched by evaluating a line, since every
// number a line refers to has a slot of its own, so this costs in proportion
// to the line rather than to the whole calculation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "calc/ct_string.h"

namespace calc {

class LineSnapshot {
 public:
  explicit LineSnapshot(const CTString& line);

  // Puts the codes, the numbers' values and the context's counts back.
  void Restore(CTString& line) const;

 private:
  CodeString codes_;
  std::vector<std::pair<char32_t, Decimal>> values_;
  int32_t numberCount_;
  size_t fragmentCount_;
  size_t nameCount_;
};

}  // namespace calc
