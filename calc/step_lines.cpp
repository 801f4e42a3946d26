#include "calc/step_lines.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "calc/brace_tidy.h"
#include "calc/cancel.h"
#include "calc/codes.h"
#include "calc/evaluate.h"
#include "calc/line_snapshot.h"
#include "calc/substitute.h"
#include "calc/zod_ezod.h"
#include "text/debug_assert.h"

namespace calc {

namespace {

// Whether the codes from p on are a single number reference, alone or in
// braces.
bool IsOneNumber(const CTString& line, uint32_t p) {
  int32_t open = 0, close = 0, numbers = 0;
  for (uint32_t i = p; i < line.Length(); ++i) {
    const char32_t c = line[i];
    if (CTString::CharClass(c) == 0) continue;
    if (c == U'{' && numbers == 0) {
      ++open;
    } else if (c == U'}' && numbers == 1) {
      ++close;
    } else if (IsNumberRef(c) && numbers == 0) {
      ++numbers;
    } else {
      return false;
    }
  }
  return numbers == 1 && open == close;
}

// Everything an attempt at a line's value can change, to be put back when the
// attempt does not leave a single number.
class Attempt {
 public:
  explicit Attempt(const CTString& line)
      : snapshot_(line),
        approximate_(line.approximate),
        nestingBoundReached_(line.nestingBoundReached),
        note_(line.note) {}

  void Undo(CTString& line) const {
    snapshot_.Restore(line);
    line.approximate = approximate_;
    line.nestingBoundReached = nestingBoundReached_;
    line.note = note_;
  }

  uint8_t Approximate() const { return approximate_; }

 private:
  LineSnapshot snapshot_;
  uint8_t approximate_;
  uint8_t nestingBoundReached_;
  LineNote note_;
};

}  // namespace

NameIndex::NameIndex(const std::vector<Definition>& defs) {
  byFirstCode_.reserve(defs.size());
  for (uint32_t place = 0; place < defs.size(); ++place) {
    if (!defs[place].name.empty()) byFirstCode_.emplace_back(defs[place].name[0], place);
  }
  std::sort(byFirstCode_.begin(), byFirstCode_.end());
}

void NameIndex::Candidates(const CTString& line, uint32_t from, uint32_t start,
                           Places& places) const {
  places.clear();
  if (byFirstCode_.empty()) return;
  if (byFirstCode_.size() <= kLookedFor) {
    // Few names: each first code is looked for along the line.
    const std::u32string_view codes(line);
    for (const auto& [code, place] : byFirstCode_) {
      if (place >= from && codes.find(code, start) != std::u32string_view::npos) {
        places.push_back(place);
      }
    }
    std::sort(places.begin(), places.end());
    return;
  }
  // Each code is looked up as it stands; a run of one code is looked up once.
  for (size_t i = start; i < line.size(); ++i) {
    if (i > start && line[i] == line[i - 1]) continue;
    const char32_t code = line[i];
    if (code < byFirstCode_.front().first || code > byFirstCode_.back().first) continue;
    auto entry = std::lower_bound(byFirstCode_.begin(), byFirstCode_.end(),
                                  std::pair<char32_t, uint32_t>{code, from});
    for (; entry != byFirstCode_.end() && entry->first == code; ++entry) {
      places.push_back(entry->second);
    }
  }
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
}

StepLines::StepLines(ZodEzod& calculator, const std::vector<Definition>& defs,
                     const NameIndex& index, NameProtection protection)
    : calculator_(calculator),
      defs_(defs),
      index_(index),
      protection_(protection),
      state_(calculator.lines.size()) {
  for (uint32_t place = 0; place < defs.size(); ++place) {
    for (const DefinitionSite& site : defs[place].sites) {
      state_[site.line].place = place;
      state_[site.line].valuePosition = site.valuePosition;
    }
  }
}

CTString& StepLines::operator[](uint32_t k) { return calculator_.lines[k]; }

uint32_t StepLines::Size() const { return static_cast<uint32_t>(calculator_.lines.size()); }

CodeString StepLines::Value(const DefinitionSite& site) {
  Resolve(site.line);
  const CTString& line = calculator_.lines[site.line];
  return line.substr(std::min<size_t>(state_[site.line].valuePosition, line.size()));
}

void StepLines::BeginReceiving(uint32_t k) {
  receiving_ = k;
  before_ = state_[k].resolution;
  if (before_ != Resolution::kNumber) state_[k].resolution = Resolution::kPending;
}

void StepLines::EndReceiving(uint32_t k) {
  StepLine& state = state_[k];
  state.resolution = state.received ? Resolution::kOpen : before_;
  receiving_ = UINT32_MAX;
}

void StepLines::NoteReceived(uint32_t k, const DefinitionSite& site) {
  state_[k].received = true;
  if (!state_[k].receiver) {
    state_[k].receiver = true;
    receivers_.push_back(k);
  }
  if (k != receiving_) state_[k].resolution = Resolution::kOpen;
  if (state_[site.line].approximated) {
    state_[k].approximated = true;
    calculator_.lines[k].approximate = 1;
  }
}

bool StepLines::Replace(uint32_t k, const CodeString& name, const CodeString& value) {
  CTString& line = calculator_.lines[k];
  if (protection_ == NameProtection::kProtectBound && IsBoundName(line, name)) {
    boundRefusals_.emplace_back(k, name);
    return false;
  }
  return ReplaceName(line, name, value, NameProtection::kReplaceAll);
}

bool StepLines::BoundRefusalsFindNothing() const {
  return std::none_of(boundRefusals_.begin(), boundRefusals_.end(), [this](const auto& refusal) {
    return HasOccurrenceRightOfEquals(calculator_.lines[refusal.first], refusal.second);
  });
}

CodeString StepLines::DefinedNameOf(uint32_t k) const {
  const StepLine& state = state_[k];
  if (state.receiver) return DefinitionName(calculator_.lines[k]).name;
  const CodeString name = state.place == UINT32_MAX ? CodeString() : defs_[state.place].name;
  TEXCALC_ASSERT(calculator_.lines[k].Length() > text::kRescanCheckLength ||
                 DefinitionName(calculator_.lines[k]).name == name);
  return name;
}

// Depth first through the lines whose values the line needs, without
// recursion (a chain may be thousands of lines long): a line is concluded
// once every line it needs is, and a line met again while it waits closes a
// cycle, which no number can resolve.
void StepLines::Resolve(uint32_t root) {
  if (state_[root].resolution != Resolution::kOpen) return;
  std::vector<uint32_t> rootNeeds;
  if (!Open(root, rootNeeds)) return;
  // A value that needs no other is concluded at once, the usual case.
  if (rootNeeds.empty()) {
    state_[root].resolution =
        CancelRequested(calculator_) ? Resolution::kText : Conclude({root, {}});
    return;
  }
  std::vector<Waiting> waiting;
  waiting.push_back({root, std::move(rootNeeds)});
  const auto open = [&](uint32_t line) {
    std::vector<uint32_t> needs;
    if (!Open(line, needs)) return false;
    waiting.push_back({line, std::move(needs)});
    return true;
  };
  while (!waiting.empty()) {
    if (CancelRequested(calculator_)) {
      for (const Waiting& w : waiting) state_[w.line].resolution = Resolution::kText;
      return;
    }
    bool failed = false;
    bool deeper = false;
    // Opening a line adds to `waiting`, so the top is looked up each time.
    while (!failed && !deeper && waiting.back().next < waiting.back().needs.size()) {
      Waiting& top = waiting.back();
      const uint32_t needed = defs_[top.needs[top.next]].sites.front().line;
      switch (state_[needed].resolution) {
        case Resolution::kNumber: ++top.next; break;
        case Resolution::kOpen:
          deeper = open(needed);
          failed = !deeper;
          break;
        case Resolution::kPending:
        case Resolution::kText: failed = true; break;
      }
    }
    if (deeper) continue;
    const Waiting done = std::move(waiting.back());
    waiting.pop_back();
    state_[done.line].resolution = failed ? Resolution::kText : Conclude(done);
  }
}

bool StepLines::Open(uint32_t line, std::vector<uint32_t>& needs) {
  const bool resolvable = Needs(line, needs);
  state_[line].resolution = resolvable ? Resolution::kPending : Resolution::kText;
  return resolvable;
}

bool StepLines::Needs(uint32_t line, std::vector<uint32_t>& places) {
  const StepLine& state = state_[line];
  const CTString& text = calculator_.lines[line];
  index_.Candidates(text, 0, state.valuePosition, candidates_);
  for (const uint32_t place : candidates_) {
    const Definition& def = defs_[place];
    if (def.name.size() > 1 && text.find(def.name, state.valuePosition) == CodeString::npos) {
      continue;
    }
    if (place == state.place || def.sites.size() != 1) return false;
    places.push_back(place);
  }
  return true;
}

StepLines::Resolution StepLines::Conclude(const Waiting& waiting) {
  StepLine& state = state_[waiting.line];
  CTString& line = calculator_.lines[waiting.line];
  if (waiting.needs.empty() && !state.received) {
    return IsOneNumber(line, state.valuePosition) ? Resolution::kNumber : Resolution::kText;
  }
  state.received = false;
  evaluated_ = true;
  const Attempt attempt(line);
  std::vector<uint32_t> taken;
  bool approximated = false;
  if (!TakeNeededValues(waiting, taken, approximated) ||
      !EvaluateToNumber(waiting.line, approximated)) {
    attempt.Undo(line);
    return Resolution::kText;
  }
  line.approximate = static_cast<uint8_t>(line.approximate | attempt.Approximate());
  for (const uint32_t used : taken) calculator_.lines[used].definitionUsed = 1;
  return Resolution::kNumber;
}

// The values of the names the line needs, each a single number, in list
// order as the line would have taken them in its own turn.
bool StepLines::TakeNeededValues(const Waiting& waiting, std::vector<uint32_t>& taken,
                                 bool& approximated) {
  CTString& line = calculator_.lines[waiting.line];
  for (const uint32_t place : waiting.needs) {
    const Definition& def = defs_[place];
    const uint32_t needed = def.sites.front().line;
    const CTString& source = calculator_.lines[needed];
    const CodeString value =
        source.substr(std::min<size_t>(state_[needed].valuePosition, source.size()));
    if (!MayCopy(line, def.name, value)) return false;
    if (!Replace(waiting.line, def.name, value)) continue;
    taken.push_back(needed);
    approximated = approximated || state_[needed].approximated;
  }
  return true;
}

// Evaluates the line; true when its value is then a single number. An
// approximation made on the way, or standing behind a value it took, marks
// the values it passes on.
bool StepLines::EvaluateToNumber(uint32_t k, bool approximated) {
  StepLine& state = state_[k];
  CTString& line = calculator_.lines[k];
  line.approximate = 0;
  EvaluateLine(line);
  TidyLine(line);
  const DefinedName settled = DefinitionName(line);
  if (settled.name != defs_[state.place].name || !IsOneNumber(line, settled.valuePosition)) {
    return false;
  }
  approximated = approximated || line.approximate != 0;
  state.approximated = state.approximated || approximated;
  if (approximated) line.approximate = 1;
  state.valuePosition = settled.valuePosition;
  return true;
}

}  // namespace calc
