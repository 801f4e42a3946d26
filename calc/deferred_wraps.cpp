// Writing recorded wraps in one rebuild of the line.
#include "calc/deferred_wraps.h"

#include <algorithm>

#include "text/debug_assert.h"

namespace calc {

void DeferredWraps::Add(uint32_t start, uint32_t end) {
  TEXCALC_ASSERT(end >= start + 2);
  TEXCALC_ASSERT(opens_.empty() || start == opens_.back() || start >= closes_.back());
  TEXCALC_ASSERT(closes_.empty() || end > closes_.back());
  opens_.push_back(start);
  closes_.push_back(end);
}

uint32_t DeferredWraps::Moved(uint32_t p) const {
  const auto opens = std::lower_bound(opens_.begin(), opens_.end(), p) - opens_.begin();
  const auto closes = std::upper_bound(closes_.begin(), closes_.end(), p) - closes_.begin();
  return p + static_cast<uint32_t>(opens + closes);
}

// Braces meet in position order; where a group ends and the next begins at
// the same code, the closing brace comes first.
void DeferredWraps::Write(CTString& line) {
  if (opens_.empty()) return;
  const uint32_t first = opens_.front();
  CodeString rebuilt;
  rebuilt.reserve(line.Length() - first + 2 * opens_.size());
  size_t o = 0;
  size_t c = 0;
  uint32_t from = first;
  while (o < opens_.size() || c < closes_.size()) {
    const bool close = o == opens_.size() || closes_[c] <= opens_[o];
    const uint32_t at = close ? closes_[c] : opens_[o];
    rebuilt.append(line, from, at - from);
    rebuilt.push_back(close ? U'}' : U'{');
    from = at;
    if (close) {
      ++c;
    } else {
      ++o;
    }
  }
  rebuilt.append(line, from, CodeString::npos);
  line.replace(first, line.Length() - first, rebuilt);
  opens_.clear();
  closes_.clear();
}

}  // namespace calc
