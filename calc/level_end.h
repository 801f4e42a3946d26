// The end of one expression level, kept current while a pass rewrites the
// level. Rescanning the level after every edit would make a pass over a long
// chain of terms quadratic, so the end moves by the change in length instead.
// That is exact, up to the blanks before the next token, whenever the bracket
// depths after the edited span are what they were: the span is replaced by text whose depths add up like the old
// ones (a wrap in braces, a balanced span replaced by balanced text, a code
// that is no bracket inserted or erased). Only an operand left open at the
// level's end (kinds of brackets mismatched, as in {y) ) can break that; the
// end is then rescanned and the level reports that it reshaped the line, so
// that the levels around it rescan theirs as well.
#pragma once

#include <cstdint>

#include "calc/ct_string.h"

namespace calc {

// Whether every kind of bracket opened in the codes from..to-1 is closed there.
bool BracketsClosed(const CTString& line, uint32_t from, uint32_t to);

// Where a level ends, as ExpressionEnd finds it, and whether every depth
// stands at zero there.
struct FoundEnd {
  uint32_t at;
  bool closed;
};

FoundEnd FindLevelEnd(const CTString& line, uint32_t start);

// FindLevelEnd's answer from an end that is exact up to the blanks before the
// next token (as one kept across edits is) and whose `closed` still holds,
// without scanning the level: a closing bracket as that token is the level's
// end, and otherwise the level ends after the last token before it.
FoundEnd ExactLevelEnd(const CTString& line, uint32_t start, FoundEnd nearly);

class LevelEnd {
 public:
  LevelEnd(const CTString& line, uint32_t start) : LevelEnd(line, start, FindLevelEnd(line, start)) {}
  // A level whose end the caller has found already.
  LevelEnd(const CTString& line, uint32_t start, FoundEnd found);

  uint32_t Get() const { return end_; }
  FoundEnd Found() const { return {end_, closed_}; }

  // Whether the codes from..to-1, from an operand start of the level, have
  // every kind of bracket closed. A span that ends before the level's end
  // always has; one that ends at it has when the level closes its brackets
  // there, which edits that keep the depths keep as well.
  bool Balanced(uint32_t from, uint32_t to) const;

  // After an edit of the codes up to spanEnd (old positions) that left the
  // line `oldLength` codes long before: moves the end by the change in length
  // when `depthsKept` and the span lay inside the level, else rescans.
  void Edited(uint32_t spanEnd, bool depthsKept, uint32_t oldLength);

  // Moves the end by a change in length made inside the level.
  void Shift(int64_t delta);

  // Finds the end again from the start and marks the level as reshaped.
  void Rescan();

  bool Reshaped() const { return reshaped_; }

 private:
  const CTString& line_;
  uint32_t start_;
  uint32_t end_;
  bool closed_;  // every depth at zero at the end
  bool reshaped_ = false;
};

}  // namespace calc
