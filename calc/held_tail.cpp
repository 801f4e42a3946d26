// The groups of a level, and the codes held aside while one is evaluated.
#include "calc/held_tail.h"

#include <algorithm>

#include "calc/codes.h"
#include "calc/scan.h"
#include "text/bracket_depths.h"

namespace calc {

GroupList FindGroups(const CTString& line, uint32_t start, uint32_t levelEnd, bool& stopped) {
  GroupList groups;
  stopped = false;
  for (uint32_t c = start; c < levelEnd;) {
    const char32_t code = line[c];
    if (code == U'{' || code == U'(') {
      // Nothing of this group's content lies inside the level, so it is not listed and the walk
      // ends here, keeping the groups found so far.
      if (After(line, c) >= levelEnd) {
        stopped = true;
        break;
      }
      const GroupSpan span = ScanGroup(line, c);
      groups.push_back({c, span.end, span.closed});
      c = Next(line, span.end);
    } else if (code == U'[') {
      // A square bracket operand is stepped over whole, so groups inside it are not listed.
      c = NextOperand(line, c);
    } else {
      c = After(line, c);
    }
  }
  return groups;
}

bool Holdable(const CTString& line, uint32_t at, uint32_t end) {
  for (uint32_t i = at; i < end; ++i) {
    if (IsCommand(line[i], Command::kFrac)) return false;
  }
  return text::BracketsNested(line, at, end);
}

namespace {

// Fewer codes after a group are cheaper to move at every edit than to hold.
constexpr size_t kFewestHeld = 64;

}  // namespace

bool WorthHolding(const CTString& line, uint32_t start) {
  return start + kFewestHeld < line.Length();
}

bool HeldTail::HoldAfter(uint32_t at, uint32_t end) {
  // Both sides count held codes as part of the line: a group ending at 100 needs a whole length of
  // at least 164.
  if (end + kFewestHeld <= WholeLength()) {
    // This must precede Holdable, which reads the group's codes from the line, where some may
    // still be held.
    EndAt(end);
    if (Holdable(line_, at, end)) return true;
  }
  RestoreAll();
  return false;
}

void HeldTail::EndAt(uint32_t end) {
  if (taken_ < held_.size() && end >= line_.Length()) {
    // Only the gap comes back: with 100 codes in the line and an end of 130, 30 are appended and
    // taken_ grows by 30.
    const size_t count = std::min(size_t{end - line_.Length()}, held_.size() - taken_);
    line_.append(held_, taken_, count);
    taken_ += count;
    return;
  }
  // Codes still held must return first, or the assignment below would overwrite them.
  RestoreAll();
  held_.assign(line_, end, CodeString::npos);
  taken_ = 0;
  line_.resize(end);
}

void HeldTail::RestoreAll() {
  line_.append(held_, taken_, CodeString::npos);
  held_.clear();
  taken_ = 0;
}

}  // namespace calc
