// Evaluating the groups of a level without moving the rest of the line at
// every edit inside them. The evaluator walks a level's groups in turn and
// evaluates each in place; every edit inside a group moves all the codes
// after it, so a long line of groups would be quadratic. While a group whose
// brackets nest is evaluated, the codes after it are held aside instead: no
// scan inside such a group reaches past its end, so the line that ends with
// the group reads the same to it, and the held codes come back once, as the
// walk reaches them.
#pragma once

#include <cstddef>
#include <cstdint>

#include <boost/container/small_vector.hpp>

#include "calc/ct_string.h"

namespace calc {

// A group that the level's walk evaluates: where it opens and where it ends,
// and whether its content's level ends at its last code (ScanGroup).
struct Group {
  uint32_t at;
  uint32_t end;
  bool closed = false;
};

// The groups of a level, the first few kept in place: most levels hold one
// or two, and each level of a long nest would otherwise take memory of its own.
using GroupList = boost::container::small_vector<Group, 4>;

// The groups that the walk of the level from `start` evaluates, in order, on
// the line as it stands: each { or ( group met at the level's depth zero;
// `stopped` when the walk then meets an opening bracket whose content begins
// at the level's end, where nothing more runs.
GroupList FindGroups(const CTString& line, uint32_t start, uint32_t levelEnd, bool& stopped);

// Whether the line from `start` on is long enough for a group in it to have
// codes after it that are worth holding aside; on a shorter one, the level's
// walk evaluates its groups with the rest of the line in place.
bool WorthHolding(const CTString& line, uint32_t start);

// Whether the group at..end-1 may be evaluated with the codes after it held
// aside: its brackets nest, and it holds no fraction, whose difference
// quotient weighs the whole line's length.
bool Holdable(const CTString& line, uint32_t at, uint32_t end);

// The codes after the group being evaluated, held aside; the destructor puts
// back what is still held.
class HeldTail {
 public:
  explicit HeldTail(CTString& line) : line_(line) {}
  HeldTail(const HeldTail&) = delete;
  HeldTail& operator=(const HeldTail&) = delete;
  ~HeldTail() { RestoreAll(); }

  // Before the group at..end-1 is evaluated: makes the line end with it when
  // many codes follow it and it is Holdable, and returns true; else puts
  // every held code back and returns false.
  bool HoldAfter(uint32_t at, uint32_t end);

  void RestoreAll();

 private:
  // Makes the line end at `end`, a position before the whole line's end:
  // held codes come back up to it, or the codes from it on are held.
  void EndAt(uint32_t end);
  size_t WholeLength() const { return line_.Length() + held_.size() - taken_; }

  CTString& line_;
  CodeString held_;
  size_t taken_ = 0;  // the held codes already back
};

}  // namespace calc
