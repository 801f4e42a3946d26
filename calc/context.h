// The calculation context shared by all lines of one calculation: the
// fragment list (texts kept verbatim, named by fragment references), the name
// list (variables bound by sums, integrals and derivatives, named by name
// references) and the number table (the values named by number references).
//
// The number table has room for exactly 62464 values, one per number
// reference code of plane 15. The room is reserved once per context but no
// slot is constructed until a value is appended, so a new context costs one
// allocation and touches no page of the table. Slots at or above the count
// are never read. A context may be widened to kWideNumberSlots values (the
// handle interface's calculator is, so that a line of 100000 terms and its
// copy fit); the slots past the first 62464 are kept in blocks of fixed size
// allocated as they fill, so no slot ever moves.
//
// Capacity: the fragment list holds at most 512 entries and the name list at
// most 1536, the sizes of their code ranges. A request that would need a
// further entry is refused: FindOrAppendFragment and AppendName then return
// nothing and the caller leaves its text as it was. A full number table makes
// AppendNumber return "?" (63), which the caller puts in the line instead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/calculation.h"
#include "calc/codes.h"
#include "calc/decimal.h"

namespace calc {

using CodeString = std::u32string;

class CalcContext {
 public:
  // A context with a calculation record of its own.
  CalcContext();
  // A deep copy: both lists, and the slots in use with the count. The copy
  // shares the calculation record.
  CalcContext(const CalcContext& other);
  CalcContext& operator=(const CalcContext&) = delete;

  // Empties both lists and sets the number count to 0.
  void Reset();

  // Gives the number table room for `slots` values, from 62464 up to
  // kWideNumberSlots; kept across Reset and copies.
  void SetNumberCapacity(uint32_t slots);
  uint32_t NumberCapacity() const { return capacity_; }

  // Stores the value in the next slot and returns its number reference, or
  // "?" when all 62464 slots are in use.
  char32_t AppendNumber(const Decimal& value);

  // The slot of a number reference in use, or null for any other code.
  Decimal* NumberSlot(char32_t code);
  const Decimal* NumberSlot(char32_t code) const;

  int32_t NumberCount() const { return static_cast<int32_t>(count_); }
  // Gives back every slot from `count` on (a count at or above the current
  // one changes nothing).
  void TruncateNumbers(int32_t count);
  // Drops the fragments and names from the given counts on.
  void TruncateLists(size_t fragments, size_t names);

  // The fragment reference of an equal text, appending the text when there is
  // none; nothing when the list is full.
  std::optional<char32_t> FindOrAppendFragment(const CodeString& text);
  // Appends a name and returns its name reference; nothing when the list is full.
  std::optional<char32_t> AppendName(const CodeString& text);

  // The texts behind references; the caller guarantees the entry exists.
  const CodeString& FragmentText(char32_t code) const;
  const CodeString& NameText(char32_t code) const;
  bool HasFragment(char32_t code) const;
  bool HasName(char32_t code) const;

  const std::vector<CodeString>& Fragments() const { return fragments_; }

  // The record of the calculation the context serves: settings and stop check.
  Calculation& Run() const { return *run_; }
  const std::vector<CodeString>& Names() const { return names_; }

 private:
  std::vector<CodeString> fragments_;
  std::vector<CodeString> names_;
  // The slots past the first 62464 come in blocks of this many.
  static constexpr uint32_t kBlockSlots = 4096;

  std::vector<Decimal> numbers_;              // capacity kNumberSlots, never reallocated
  std::vector<std::vector<Decimal>> blocks_;  // each of capacity kBlockSlots
  uint32_t count_ = 0;
  uint32_t capacity_ = kNumberSlots;
  std::shared_ptr<Calculation> run_;
};

}  // namespace calc
