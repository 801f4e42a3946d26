/*
 * Keeps fragments, names and numbers in append-only lists and hands out a code built from each
 * entry's index, which the lookup methods turn back into the entry. Numbers fill one flat vector
 * first and fixed-size blocks after it, with count_ deciding which slots are live. Truncation cuts
 * from the end only, so codes below the cut keep their meaning, while those above it may later
 * name other entries.
 */
#include "calc/context.h"

#include <algorithm>

#include "text/debug_assert.h"

namespace calc {

CalcContext::CalcContext() : run_(std::make_shared<Calculation>()) {
  numbers_.reserve(kNumberSlots);
}

CalcContext::CalcContext(const CalcContext& other)
    : fragments_(other.fragments_),
      names_(other.names_),
      count_(other.count_),
      capacity_(other.capacity_),
      run_(other.run_) {
  // Copying a vector need not carry its spare capacity over, so the room is reserved before the
  // values are assigned; otherwise a later append could move the slots.
  numbers_.reserve(kNumberSlots);
  numbers_.assign(other.numbers_.begin(), other.numbers_.end());
  blocks_.reserve(other.blocks_.size());
  for (const std::vector<Decimal>& block : other.blocks_) {
    blocks_.emplace_back().reserve(kBlockSlots);
    blocks_.back().assign(block.begin(), block.end());
  }
}

void CalcContext::Reset() {
  fragments_.clear();
  names_.clear();
  TruncateNumbers(0);
}

void CalcContext::SetNumberCapacity(uint32_t slots) {
  capacity_ = std::clamp(slots, kNumberSlots, kWideNumberSlots);
}

char32_t CalcContext::AppendNumber(const Decimal& value) {
  if (count_ >= capacity_) {
    // NotingFullTable compares this counter before and after its work to learn that a number was
    // refused.
    ++run_->refusedNumbers;
    return kTableFullMark;
  }
  if (count_ < kNumberSlots) {
    numbers_.push_back(value);
  } else {
    const uint32_t wide = count_ - kNumberSlots;
    if (wide % kBlockSlots == 0 && wide / kBlockSlots == blocks_.size()) {
      // Growing blocks_ moves the inner vectors but not their buffers, so pointers from NumberSlot
      // stay valid.
      blocks_.emplace_back().reserve(kBlockSlots);
    }
    blocks_[wide / kBlockSlots].push_back(value);
  }
  return NumberRefCode(count_++);
}

Decimal* CalcContext::NumberSlot(char32_t code) {
  if (!IsNumberRef(code)) return nullptr;
  const uint32_t index = NumberIndex(code);
  if (index >= count_) return nullptr;
  if (index < kNumberSlots) return &numbers_[index];
  const uint32_t wide = index - kNumberSlots;
  // With 4096 slots to a block, index 70000 gives wide 7536, which is block 1, slot 3440.
  return &blocks_[wide / kBlockSlots][wide % kBlockSlots];
}

const Decimal* CalcContext::NumberSlot(char32_t code) const {
  return const_cast<CalcContext*>(this)->NumberSlot(code);
}

void CalcContext::TruncateNumbers(int32_t count) {
  const uint32_t kept = static_cast<uint32_t>(std::max(count, 0));
  if (kept >= count_) return;
  count_ = kept;
  if (kept < numbers_.size()) numbers_.resize(kept);
  const uint32_t wide = kept > kNumberSlots ? kept - kNumberSlots : 0;
  // Rounds up to whole blocks: keeping 67000 numbers gives wide 4536, so two blocks stay and the
  // last is cut to 440.
  const size_t blocks = (wide + kBlockSlots - 1) / kBlockSlots;
  blocks_.resize(std::min(blocks, blocks_.size()));
  if (!blocks_.empty()) blocks_.back().resize(wide - (blocks - 1) * kBlockSlots);
}

void CalcContext::TruncateLists(size_t fragments, size_t names) {
  // Without the comparison, a larger count would make resize append empty texts.
  if (fragments < fragments_.size()) fragments_.resize(fragments);
  if (names < names_.size()) names_.resize(names);
}

std::optional<char32_t> CalcContext::FindOrAppendFragment(const CodeString& text) {
  const auto found = std::find(fragments_.begin(), fragments_.end(), text);
  if (found != fragments_.end()) {
    return kFragmentRefBase + static_cast<char32_t>(found - fragments_.begin());
  }
  if (fragments_.size() >= kFragmentCapacity) return std::nullopt;
  fragments_.push_back(text);
  return kFragmentRefBase + static_cast<char32_t>(fragments_.size() - 1);
}

// Unlike fragments, equal names are not merged: each call yields a new reference.
std::optional<char32_t> CalcContext::AppendName(const CodeString& text) {
  if (names_.size() >= kNameCapacity) return std::nullopt;
  names_.push_back(text);
  return kNameRefBase + static_cast<char32_t>(names_.size() - 1);
}

const CodeString& CalcContext::FragmentText(char32_t code) const {
  TEXCALC_ASSERT(HasFragment(code));
  return fragments_[code - kFragmentRefBase];
}

const CodeString& CalcContext::NameText(char32_t code) const {
  TEXCALC_ASSERT(HasName(code));
  return names_[code - kNameRefBase];
}

bool CalcContext::HasFragment(char32_t code) const {
  return IsFragmentRef(code) && code - kFragmentRefBase < fragments_.size();
}

bool CalcContext::HasName(char32_t code) const {
  return IsNameRef(code) && code - kNameRefBase < names_.size();
}

}  // namespace calc
