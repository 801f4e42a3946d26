// Finding argument groups: which tokens an argument of a command or script
// spans, bounded by the end of the token's line of text.
//
// An argument is a brace group or a single token; an unmatched } ends the
// arguments before it; the last token of a line is never examined, so a group
// that closes there, or never closes, ends at it. The plain scan of this rule
// walks the rest of the group on every call, which makes a layout quadratic in
// the length of a line. The index below is built once per token list instead:
// the last token of each token's line and, for every {, the } that closes it
// on its line, so a call jumps over whole groups and costs one step per
// argument.
#pragma once

#include <cstdint>
#include <vector>

#include "label/label_token.h"
#include "label/tex_text.h"

namespace label {

class ArgumentIndex {
 public:
  // Indexes the tokens of text (as InitLabel made them).
  void Build(const TexText& text, const std::vector<LabelToken>& tokens);
  void Clear();

  // The index of the last token of the n-th argument group after token i
  // (n = 0: no limit), never past the last token of token i's line.
  uint32_t ArgumentEnd(uint32_t i, int32_t n) const;

  // The last token of token i's line of text.
  uint32_t LineLast(uint32_t i) const { return lineLast_[i]; }

 private:
  static constexpr uint32_t kNoMatch = UINT32_MAX;

  std::vector<char16_t> lead_;      // the first unit of each token
  std::vector<uint32_t> lineLast_;  // the last token on each token's line
  std::vector<uint32_t> match_;     // for a {, the } closing it on its line
};

}  // namespace label
