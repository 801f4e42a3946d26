#include "label/argument_end.h"

namespace label {

namespace {

// One past the first LF at or after p, or the text length when there is none.
uint32_t LineEndAt(const TexText& text, uint32_t p) {
  const uint32_t n = text.Length();
  while (p < n && text[p] != u'\n') ++p;
  return p < n ? p + 1 : n;
}

}  // namespace

void ArgumentIndex::Clear() {
  lead_.clear();
  lineLast_.clear();
  match_.clear();
}

// Walks the tokens line by line: each line's tokens learn its last token, and
// a stack pairs every { with the } that closes it before the line ends. A { that
// is still open at the end of the line keeps no match.
void ArgumentIndex::Build(const TexText& text, const std::vector<LabelToken>& tokens) {
  const auto count = static_cast<uint32_t>(tokens.size());
  lead_.assign(count, u'\0');
  lineLast_.assign(count, 0);
  match_.assign(count, kNoMatch);
  std::vector<uint32_t> open;
  uint32_t first = 0;
  while (first < count) {
    const uint32_t lineEnd = LineEndAt(text, static_cast<uint32_t>(tokens[first].pos));
    uint32_t last = first;
    while (last + 1 < count && static_cast<uint32_t>(tokens[last + 1].pos) < lineEnd) ++last;
    open.clear();
    for (uint32_t t = first; t <= last; ++t) {
      lead_[t] = text[static_cast<uint32_t>(tokens[t].pos)];
      lineLast_[t] = last;
      if (lead_[t] == u'{') {
        open.push_back(t);
      } else if (lead_[t] == u'}' && !open.empty()) {
        match_[open.back()] = t;
        open.pop_back();
      }
    }
    first = last + 1;
  }
}

// The arguments start after the backslash and the command's name, after a ^, _
// or }, and otherwise at token i itself. Counting braces from there, a group
// ends where its depth returns to 0, which is the } paired with its { on the
// line; the scan never looks at the line's last token.
uint32_t ArgumentIndex::ArgumentEnd(uint32_t i, int32_t n) const {
  if (i >= lineLast_.size()) return i;
  const uint32_t j = lineLast_[i];
  const char16_t c = lead_[i];
  const uint32_t k = c == u'\\' ? i + 2 : (c == u'^' || c == u'_' || c == u'}') ? i + 1 : i;
  if (k >= j) return j;
  if (n <= 0) n = INT32_MAX;
  for (uint32_t t = k; t < j; ++t) {
    if (lead_[t] == u'{') {
      if (match_[t] == kNoMatch || match_[t] >= j) return j;
      t = match_[t];
    } else if (lead_[t] == u'}') {
      return t - 1;
    }
    if (--n == 0) return t;
  }
  return j;
}

}  // namespace label
