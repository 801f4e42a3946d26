// The lines of one substitution step with what the step knows of them: which
// defined names may occur in a line, and the value a definition passes on.
//
// The step copies a definition's value into every line that uses its name,
// read from the defining line as it stands then. Names that are still in
// that value arrive with it and take their own values in the receiving line,
// so a chain of definitions would reach the line that asks for its end as one
// copy of every line, nested one level deeper with each. Instead a definition
// passes on a single number wherever that number is what the receiving line
// would have computed from the copy:
// - a definition that took values in this step is evaluated first (settled),
//   which the receiving line would have done to the copied text;
// - a definition whose value still holds names takes their values first, in
//   dependency order, when each of those names has one definition only: such
//   a name means the same line in every other line, so it does not matter in
//   which line it takes its value. A name defined twice may mean different
//   lines above and below, and a value that holds one is passed on as text.
// Each such evaluation is kept only when it leaves the value a single number;
// otherwise the line is put back as it was and its text is passed on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "calc/ct_string.h"
#include "calc/variables.h"

namespace calc {

class ZodEzod;

// The places in the definition list of the names that may occur in a line,
// in list order: a name can occur only if the line holds its first code.
class NameIndex {
 public:
  // Room for the candidates of a line without allocating, a line's codes
  // each adding at most one.
  using Places = boost::container::small_vector<uint32_t, 32>;

  explicit NameIndex(const std::vector<Definition>& defs);

  // Sets `places` to the places from `from` on whose names may occur in the
  // line from position `start` on (kept by the caller, so that its room
  // serves every line).
  void Candidates(const CTString& line, uint32_t from, uint32_t start, Places& places) const;

 private:
  // Up to this many names, the line is searched for each first code rather
  // than each code looked up.
  static constexpr size_t kLookedFor = 4;

  // (first code, place) of every named definition, in that order: one
  // allocation however many names there are, none for a few.
  boost::container::small_vector<std::pair<char32_t, uint32_t>, kLookedFor> byFirstCode_;
};

class StepLines {
 public:
  StepLines(ZodEzod& calculator, const std::vector<Definition>& defs, const NameIndex& index,
            NameProtection protection);

  CTString& operator[](uint32_t k);
  uint32_t Size() const;
  ZodEzod& Calculator() { return calculator_; }

  // The value of a definition site, settled or resolved first where it can be.
  CodeString Value(const DefinitionSite& site);

  // Line k takes values now, and no value passed on meanwhile may depend on it.
  void BeginReceiving(uint32_t k);
  void EndReceiving(uint32_t k);

  // Line k took the value of the site's line.
  void NoteReceived(uint32_t k, const DefinitionSite& site);

  // The lines that took a value in this step, each once, in the order of
  // their first value.
  const std::vector<uint32_t>& Receivers() const { return receivers_; }

  // The name line k defines: as gathered at the start of the step for a line
  // that took no value since (settling keeps the name, an undone attempt puts
  // the line back), found again for one that took a value.
  CodeString DefinedNameOf(uint32_t k) const;

  // Replaces the name in line k as ReplaceName does with the step's
  // protection, keeping each refusal for a bound name.
  bool Replace(uint32_t k, const CodeString& name, const CodeString& value);

  // Whether a step that replaces bound names too would replace nothing where
  // this one refused for a bound name, the lines as they stand now.
  bool BoundRefusalsFindNothing() const;

  // Whether a definition was evaluated (settled or resolved) in this step,
  // kept or not.
  bool Evaluated() const { return evaluated_; }

 private:
  enum class Resolution : uint8_t {
    kOpen,     // not looked at since it last changed
    kPending,  // being resolved or receiving: a value that needs it is in a cycle
    kNumber,   // its value is a single number
    kText,     // its value is passed on as written
  };

  // What the step knows of a line besides its text.
  struct StepLine {
    // It took a value in this step and has not been settled since.
    bool received = false;
    // It took a value in this step, settled since or not.
    bool receiver = false;
    // A value it took stands for a numerical approximation made in this step,
    // which the copied text would have made again in the receiving line.
    bool approximated = false;
    Resolution resolution = Resolution::kOpen;
    // The definition list's place of the name it defines, or UINT32_MAX.
    uint32_t place = UINT32_MAX;
    // Where its value starts; it moves when settling evaluates the line.
    uint32_t valuePosition = 0;
  };

  // A definition waiting for the lines whose values it needs.
  struct Waiting {
    uint32_t line;
    std::vector<uint32_t> needs;  // definition-list places, in list order
    size_t next = 0;
  };

  void Resolve(uint32_t line);
  // Finds what the line needs and marks it pending, or passed on as text
  // when it cannot be resolved (false).
  bool Open(uint32_t line, std::vector<uint32_t>& needs);
  // The places of the names the line's value needs, or false when one of them
  // is its own name or has more than one definition.
  bool Needs(uint32_t line, std::vector<uint32_t>& places);
  // Settles or resolves a line whose needs all have numbers.
  Resolution Conclude(const Waiting& waiting);
  // Copies the values in; `taken` gets the lines whose values went in.
  bool TakeNeededValues(const Waiting& waiting, std::vector<uint32_t>& taken, bool& approximated);
  bool EvaluateToNumber(uint32_t line, bool approximated);

  ZodEzod& calculator_;
  const std::vector<Definition>& defs_;
  const NameIndex& index_;
  NameProtection protection_;
  // A short worksheet's lines need no allocation.
  boost::container::small_vector<StepLine, 8> state_;
  NameIndex::Places candidates_;  // room for Needs
  std::vector<uint32_t> receivers_;
  // (line, name) of every refusal for a bound name.
  std::vector<std::pair<uint32_t, CodeString>> boundRefusals_;
  // The line taking values now, and its resolution before it began.
  uint32_t receiving_ = UINT32_MAX;
  bool evaluated_ = false;
  Resolution before_ = Resolution::kOpen;
};

}  // namespace calc
