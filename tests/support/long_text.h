// Long and deeply nested test texts, built from a repeated piece.
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

inline std::string Repeat(const std::string& piece, int count) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// `depth` openings, the inner text, and `depth` closings.
inline std::string Nested(const std::string& open, const std::string& inner,
                          const std::string& close, int depth) {
  return Repeat(open, depth) + inner + Repeat(close, depth);
}

}  // namespace testsupport
