// Brace tidying: doubled braces around the same content ({{x}} becomes {x})
// are dropped after substitution, which wraps every copied value in braces.
// Tidying finds every brace group's end in one pass instead of scanning each
// group again, since deep nests of braces are what substitution builds.
#include "calc/brace_tidy.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/scan.h"

namespace calc {

namespace {

constexpr uint32_t kNoGroup = UINT32_MAX;

// A brace group being scanned: where it opens, and the parenthesis and
// square-bracket depths at its opening and the lowest ones seen inside.
struct OpenBrace {
  uint32_t position;
  int32_t parens, squares;
  int32_t lowestParens, lowestSquares;
};

// The braces open at a point of the scan: the first few in place, so that a
// line of shallow braces allocates nothing for them.
class OpenBraces {
 public:
  bool Empty() const { return size_ == 0; }
  OpenBrace& Top() { return size_ <= kInPlace ? inPlace_[size_ - 1] : more_.back(); }
  void Push(const OpenBrace& brace) {
    if (size_ < kInPlace) {
      inPlace_[size_] = brace;
    } else {
      more_.push_back(brace);
    }
    ++size_;
  }
  OpenBrace Pop() {
    const OpenBrace top = Top();
    if (size_ > kInPlace) more_.pop_back();
    --size_;
    return top;
  }

 private:
  static constexpr size_t kInPlace = 16;
  std::array<OpenBrace, kInPlace> inPlace_{};
  std::vector<OpenBrace> more_;
  size_t size_ = 0;
};

// Calls found(open, close) for every brace group that is one operand (the
// parentheses and square brackets inside are balanced, so OperandEnd ends
// the group at its "}"), in the order the groups close. One pass; the lowest
// depths inside a group move only where a depth falls, at a closing
// parenthesis or square bracket.
template <typename Found>
void ForEachOperandGroup(const CTString& line, Found found) {
  OpenBraces open;
  int32_t parens = 0, squares = 0;
  const auto lowerTop = [&open](int32_t lowestParens, int32_t lowestSquares) {
    if (open.Empty()) return;
    OpenBrace& top = open.Top();
    top.lowestParens = std::min(top.lowestParens, lowestParens);
    top.lowestSquares = std::min(top.lowestSquares, lowestSquares);
  };
  for (uint32_t i = 0; i < line.size(); ++i) {
    switch (line[i]) {
      case U'(': ++parens; break;
      case U'[': ++squares; break;
      case U')':
        --parens;
        lowerTop(parens, squares);
        break;
      case U']':
        --squares;
        lowerTop(parens, squares);
        break;
      case U'{': open.Push({i, parens, squares, parens, squares}); break;
      case U'}': {
        if (open.Empty()) break;
        const OpenBrace group = open.Pop();
        if (group.lowestParens >= group.parens && group.lowestSquares >= group.squares &&
            parens == group.parens && squares == group.squares) {
          found(group.position, i);
        }
        lowerTop(group.lowestParens, group.lowestSquares);
        break;
      }
      default: break;
    }
  }
}

// For every "{" the position of its "}" when the group is one operand, else
// kNoGroup. Deleting such a group's own braces later changes no other entry.
std::vector<uint32_t> BraceGroupEnds(const CTString& line) {
  std::vector<uint32_t> ends(line.size(), kNoGroup);
  ForEachOperandGroup(line, [&ends](uint32_t open, uint32_t close) { ends[open] = close; });
  return ends;
}

bool IsBlank(char32_t c) { return CTString::CharClass(c) == 0; }

// Whether the code before `at`, blanks passed over, is `brace`.
bool BraceBefore(const CTString& line, uint32_t at, char32_t brace) {
  while (at > 0 && IsBlank(line[at - 1])) --at;
  return at > 0 && line[at - 1] == brace;
}

// Whether the code after `at`, blanks passed over, is `brace`.
bool BraceAfter(const CTString& line, uint32_t at, char32_t brace) {
  ++at;
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at < line.size() && line[at] == brace;
}

// Whether tidying changes the line: before anything is marked, an opening
// brace collapses only where its next token opens an operand group whose
// closing brace a closing brace follows, and where none does nothing is ever
// marked.
bool AnyDoubledBraces(const CTString& line) {
  bool any = false;
  ForEachOperandGroup(line, [&](uint32_t open, uint32_t close) {
    any = any || (BraceBefore(line, open, U'{') && BraceAfter(line, close, U'}'));
  });
  return any;
}

// Doubled braces are found on the line as it stands and marked for removal;
// `gone` holds the marks, and blanks and marked codes are stepped over as the
// line without them would be.
class BraceTidier {
 public:
  explicit BraceTidier(const CTString& line)
      : line_(line), ends_(BraceGroupEnds(line)), gone_(line.size(), 0) {}

  // The first code at or after i that is neither a blank nor marked.
  uint32_t NextKept(uint32_t i) const {
    while (i < line_.size() && (gone_[i] || IsBlank(line_[i]))) ++i;
    return i;
  }

  // At the opening brace p: while the next token opens a brace group that
  // closes right before p's own closing brace, marks the inner pair and what
  // lies between it and the outer pair.
  void CollapseAt(uint32_t p) {
    for (;;) {
      const uint32_t q = NextKept(p + 1);
      if (q >= line_.size() || line_[q] != U'{' || ends_[q] == kNoGroup) return;
      const uint32_t innerClose = ends_[q];
      const uint32_t outerClose = NextKept(innerClose + 1);
      if (outerClose >= line_.size() || line_[outerClose] != U'}') return;
      MarkGone(innerClose, outerClose);
      MarkGone(p + 1, q + 1);
    }
  }

  // Marks the units from `from` up to, not including, `to` as dropped.
  void MarkGone(uint32_t from, uint32_t to) {
    changed_ = changed_ || from < to;
    std::fill(gone_.begin() + static_cast<std::ptrdiff_t>(from),
              gone_.begin() + static_cast<std::ptrdiff_t>(to), uint8_t{1});
  }

  bool Changed() const { return changed_; }

  // Drops the marked codes from the line, in place.
  void DropMarked(CodeString& codes) const {
    size_t kept = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
      if (!gone_[i]) codes[kept++] = codes[i];
    }
    codes.resize(kept);
  }

 private:
  const CTString& line_;
  std::vector<uint32_t> ends_;
  std::vector<uint8_t> gone_;
  bool changed_ = false;
};

// Whether some opening brace has another one for its next token, and some
// closing brace another closing one: only there can braces be doubled. One
// scan looks for both.
bool HasBracePairs(const CTString& line) {
  bool opening = false, closing = false;
  char32_t last = 0;
  for (const char32_t c : line) {
    if (IsBlank(c)) continue;
    if (c == last) {
      opening = opening || c == U'{';
      closing = closing || c == U'}';
      if (opening && closing) return true;
    }
    last = c;
  }
  return false;
}

}  // namespace

void TidyLine(CTString& line) {
  if (Next(line, 0) >= line.Length()) {
    line.clear();
    return;
  }
  if (!HasBracePairs(line) || !AnyDoubledBraces(line)) return;
  BraceTidier tidier(line);
  for (uint32_t p = tidier.NextKept(0); p < line.size(); p = tidier.NextKept(p + 1)) {
    if (line[p] == U'{') tidier.CollapseAt(p);
  }
  if (tidier.Changed()) tidier.DropMarked(line.Codes());
}

}  // namespace calc
