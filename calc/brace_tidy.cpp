// Brace tidying: doubled braces around the same content ({{x}} becomes {x})
// are dropped after substitution, which wraps every copied value in braces.
// Tidying finds every brace group's end in one pass instead of scanning each
// group again, since deep nests of braces are what substitution builds.
#include "calc/brace_tidy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "calc/scan.h"
#include "text/debug_assert.h"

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
using OpenBraces = boost::container::small_vector<OpenBrace, 16>;

// Calls found(open, close) for every brace group that is one operand (the
// parentheses and square brackets inside are balanced, so OperandEnd ends
// the group at its "}"), in the order the groups close, among those that open
// at `from` or later and close before `to`, until found returns true; with
// `oneGroup`, until the brace at `from` closes. Returns where the scan ended:
// after the "}" it ended at, or `to`. One pass; the lowest depths inside a group
// move only where a depth falls, at a closing parenthesis or square bracket.
// Which "}" closes a group, and whether it is one operand, depend on the
// codes inside it alone, so the scan from `from` finds those groups as a scan
// of the whole line would: a "}" of a brace opened before `from` finds no
// brace open and is passed over.
template <typename Found>
uint32_t ForEachOperandGroup(const CTString& line, uint32_t from, uint32_t to, bool oneGroup,
                             Found found) {
  OpenBraces open;
  int32_t parens = 0, squares = 0;
  const auto lowerTop = [&open](int32_t lowestParens, int32_t lowestSquares) {
    if (open.empty()) return;
    OpenBrace& top = open.back();
    top.lowestParens = std::min(top.lowestParens, lowestParens);
    top.lowestSquares = std::min(top.lowestSquares, lowestSquares);
  };
  for (uint32_t i = from; i < to; ++i) {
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
      case U'{': open.push_back({i, parens, squares, parens, squares}); break;
      case U'}': {
        if (open.empty()) break;
        const OpenBrace group = open.back();
        open.pop_back();
        if (group.lowestParens >= group.parens && group.lowestSquares >= group.squares &&
            parens == group.parens && squares == group.squares && found(group.position, i)) {
          return i + 1;
        }
        if (oneGroup && open.empty()) return i + 1;
        lowerTop(group.lowestParens, group.lowestSquares);
        break;
      }
      default: break;
    }
  }
  return to;
}

// For every "{" the position of its "}" when the group is one operand, else
// kNoGroup. Deleting such a group's own braces later changes no other entry.
std::vector<uint32_t> BraceGroupEnds(const CTString& line) {
  std::vector<uint32_t> ends(line.size(), kNoGroup);
  const auto n = static_cast<uint32_t>(line.size());
  ForEachOperandGroup(line, 0, n, false, [&ends](uint32_t open, uint32_t close) {
    ends[open] = close;
    return false;
  });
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

// Blanks, braces and other codes alternate without a pattern that a branch
// would predict, so the scans for pairs of braces carry the kind of the
// previous token over blanks by selection.
bool IsBlankCode(char32_t c) {
  const bool blank = (c == U' ') | (c == U'\n') | (c == U'\r') | (c == 0x3000);
  TEXCALC_ASSERT(blank == IsBlank(c));
  return blank;
}

// Where doubled braces can lie: from the first "{" whose previous token is
// another "{" up to, not including, `to`, one past the last "}" whose next
// token is another "}". Empty (from >= to) where the line has no such pairs.
struct PairSpan {
  uint32_t from;
  uint32_t to;
};

PairSpan FindPairSpan(const CTString& line) {
  const auto n = static_cast<uint32_t>(line.size());
  const char32_t* codes = line.data();
  PairSpan span{n, 0};
  bool lastOpens = false, lastCloses = false;  // the previous token is "{", "}"
  uint32_t lastAt = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const char32_t c = codes[i];
    const bool opens = c == U'{', closes = c == U'}';
    if (opens && lastOpens && span.from == n) span.from = i;
    if (closes && lastCloses) span.to = lastAt + 1;
    const bool blank = IsBlankCode(c);
    lastOpens = blank ? lastOpens : opens;
    lastCloses = blank ? lastCloses : closes;
    lastAt = blank ? lastAt : i;
  }
  return span;
}

// The first "{" from p up to `to` whose previous token is another "{", where
// the token before p is none; `to` when there is none.
uint32_t InnerOpening(const CTString& line, uint32_t p, uint32_t to) {
  const char32_t* codes = line.data();
  bool lastOpens = false;  // the previous token is "{"
  for (uint32_t i = p; i < to; ++i) {
    const char32_t c = codes[i];
    const bool opens = c == U'{';
    if (opens && lastOpens) return i;
    lastOpens = IsBlankCode(c) ? lastOpens : opens;
  }
  return to;
}

// Whether tidying changes the line: before anything is marked, an opening
// brace collapses only where its next token opens an operand group whose
// closing brace a closing brace follows, and where none does nothing is ever
// marked. Only the groups that open at such an inner brace, inside the span
// of pairs, are scanned, each with those inside it; after one closes, the
// token before the rest is its "}".
bool AnyDoubledBraces(const CTString& line, PairSpan span) {
  bool any = false;
  const auto doubled = [&](uint32_t open, uint32_t close) {
    any = BraceBefore(line, open, U'{') && BraceAfter(line, close, U'}');
    return any;
  };
  for (uint32_t q = span.from; q < span.to;) {
    const uint32_t scanned = ForEachOperandGroup(line, q, span.to, true, doubled);
    if (any) return true;
    q = InnerOpening(line, scanned, span.to);
  }
  return false;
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

// The line's doubled braces, marked for removal.
BraceTidier Collapsed(const CTString& line) {
  BraceTidier tidier(line);
  for (uint32_t p = tidier.NextKept(0); p < line.size(); p = tidier.NextKept(p + 1)) {
    if (line[p] == U'{') tidier.CollapseAt(p);
  }
  return tidier;
}

}  // namespace

void TidyLine(CTString& line) {
  if (Next(line, 0) >= line.Length()) {
    line.clear();
    return;
  }
  const PairSpan span = FindPairSpan(line);
  if (!AnyDoubledBraces(line, span)) {
#ifdef TEXCALC_ASSERTIONS
    TEXCALC_ASSERT(line.Length() > text::kRescanCheckLength || !Collapsed(line).Changed());
#endif
    return;
  }
  const BraceTidier tidier = Collapsed(line);
  if (tidier.Changed()) tidier.DropMarked(line.Codes());
}

}  // namespace calc
