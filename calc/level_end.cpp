// Keeping a level's end across edits: a shift by the change in length, or a
// rescan from the level's start when an edit may have moved its brackets.
#include "calc/level_end.h"

#include "calc/scan.h"
#include "text/bracket_depths.h"
#include "text/debug_assert.h"

namespace calc {

FoundEnd FindLevelEnd(const CTString& line, uint32_t start) {
  FoundEnd found{0, false};
  found.at = ExpressionEnd(line, start, found.closed);
  return found;
}

// ExpressionEnd stops at a closing bracket that takes a depth below zero,
// which then is its next token; else it ends after the last token at depth
// zero, where every depth stands at zero, so that no closing bracket can come
// next, and only blanks lie between it and the next token.
FoundEnd ExactLevelEnd(const CTString& line, uint32_t start, FoundEnd nearly) {
  const uint32_t next = Next(line, nearly.at);
  FoundEnd exact{next, nearly.closed};
  if (next >= line.Length() || !IsClosingBracket(line[next])) {
    exact.closed = true;
    if (Next(line, start) >= line.Length()) {
      exact.at = line.Length();
    } else {
      while (exact.at > start && CTString::CharClass(line[exact.at - 1]) == 0) --exact.at;
    }
  }
  TEXCALC_ASSERT(line.Length() > text::kRescanCheckLength ||
                 (exact.at == ExpressionEnd(line, start) &&
                  exact.closed == BracketsClosed(line, start, exact.at)));
  return exact;
}

LevelEnd::LevelEnd(const CTString& line, uint32_t start, FoundEnd found)
    : line_(line), start_(start), end_(found.at), closed_(found.closed) {
  TEXCALC_ASSERT(line.Length() > text::kRescanCheckLength ||
                 (end_ == ExpressionEnd(line, start) && closed_ == BracketsClosed(line, start, end_)));
}

bool BracketsClosed(const CTString& line, uint32_t from, uint32_t to) {
  text::BracketDepths depths;
  const uint32_t stop = to < line.Length() ? to : line.Length();
  for (uint32_t i = from; i < stop; ++i) depths.Update(line[i]);
  return depths.AllZero();
}

bool LevelEnd::Balanced(uint32_t from, uint32_t to) const {
  if (to < end_) return true;
  if (to == end_) {
    TEXCALC_ASSERT(line_.Length() > text::kRescanCheckLength ||
                   closed_ == BracketsClosed(line_, from, to));
    return closed_;
  }
  return BracketsClosed(line_, from, to);
}

void LevelEnd::Edited(uint32_t spanEnd, bool depthsKept, uint32_t oldLength) {
  if (depthsKept && spanEnd <= end_) {
    Shift(static_cast<int64_t>(line_.Length()) - static_cast<int64_t>(oldLength));
  } else {
    Rescan();
  }
}

void LevelEnd::Shift(int64_t delta) {
  const int64_t moved = static_cast<int64_t>(end_) + delta;
  if (moved < static_cast<int64_t>(start_) || moved > static_cast<int64_t>(line_.Length())) {
    Rescan();
    return;
  }
  end_ = static_cast<uint32_t>(moved);
  // Exact up to the blanks before the next token, unless an operand is left
  // open at the level's end, which takes brackets that do not nest.
  TEXCALC_ASSERT(line_.Length() > text::kRescanCheckLength || !text::BracketsNested(line_) ||
                 Next(line_, end_) == Next(line_, ExpressionEnd(line_, start_)));
}

void LevelEnd::Rescan() {
  end_ = ExpressionEnd(line_, start_, closed_);
  reshaped_ = true;
}

}  // namespace calc
