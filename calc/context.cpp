#include "calc/context.h"

#include <algorithm>

#include "text/debug_assert.h"

namespace calc {

CalcContext::CalcContext() : run_(std::make_shared<Calculation>()) {
  numbers_.reserve(kNumberSlots);
}

CalcContext::CalcContext(const CalcContext& other)
    : fragments_(other.fragments_), names_(other.names_), run_(other.run_) {
  numbers_.reserve(kNumberSlots);
  numbers_.assign(other.numbers_.begin(), other.numbers_.end());
}

void CalcContext::Reset() {
  fragments_.clear();
  names_.clear();
  numbers_.clear();
}

char32_t CalcContext::AppendNumber(const Decimal& value) {
  if (numbers_.size() >= kNumberSlots) {
    ++run_->refusedNumbers;
    return kTableFullMark;
  }
  const auto index = static_cast<char32_t>(numbers_.size());
  numbers_.push_back(value);
  return kNumberRefBase + index;
}

Decimal* CalcContext::NumberSlot(char32_t code) {
  if (!IsNumberRef(code)) return nullptr;
  const uint32_t index = code - kNumberRefBase;
  return index < numbers_.size() ? &numbers_[index] : nullptr;
}

const Decimal* CalcContext::NumberSlot(char32_t code) const {
  return const_cast<CalcContext*>(this)->NumberSlot(code);
}

void CalcContext::TruncateNumbers(int32_t count) {
  if (count < 0) count = 0;
  if (static_cast<size_t>(count) < numbers_.size()) numbers_.resize(static_cast<size_t>(count));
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
