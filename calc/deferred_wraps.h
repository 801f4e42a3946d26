// Wraps in braces that a pass records as it walks on and writes at once.
// Writing each wrap where it is made moves the rest of the line by two codes,
// so a pass that wraps every term of a long line would be quadratic. A pass
// never looks back before its current operand, so wraps behind it may wait:
// the line holds their spans without the braces, and every position the pass
// keeps counts without them, until Write puts them all in with one rebuild
// of the line from the first of them on.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/ct_string.h"

namespace calc {

class DeferredWraps {
 public:
  bool Empty() const { return opens_.empty(); }

  // Records the wrap of start..end-1, a span of two codes or more on the line
  // without the braces still to be written. A wrap either begins where the
  // one before begins and ends after it (it wraps that group and more) or
  // begins at or after the end of every wrap before it.
  void Add(uint32_t start, uint32_t end);

  // Where the code now at p stands once the braces are written: after every
  // brace recorded before p and after the closing ones recorded at p.
  uint32_t Moved(uint32_t p) const;

  // Writes the braces into the line and forgets them.
  void Write(CTString& line);

 private:
  std::vector<uint32_t> opens_;
  std::vector<uint32_t> closes_;
};

}  // namespace calc
