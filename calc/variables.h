// Variables: lines such as x = 2 or {ab} = 3 + c define a name, and its value
// is copied, as text in braces, into every other line that uses the name to
// the right of an equals sign. Substitution is purely textual; the driver
// evaluates again after every step that changed something.
//
// A line receives the value of the nearest definition above it; names still
// present afterwards take the first definition below it. A definition that
// receives a value for its own name is a self-substitution; one that still
// uses its own name after a step is unresolved and is emptied.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/ct_string.h"

namespace calc {

class ZodEzod;

// Whether names bound by sums, integrals and difference quotients (the name
// list's entries) are protected from substitution.
enum class NameProtection : int32_t {
  kProtectBound = 0,
  kReplaceAll = 1,
};

struct DefinedName {
  CodeString name;             // empty when the line defines nothing
  uint32_t valuePosition = 0;  // the first token of the value
};

struct DefinitionSite {
  uint32_t line = 0;
  uint32_t valuePosition = 0;
};

struct Definition {
  CodeString name;
  std::vector<DefinitionSite> sites;  // in increasing line order
};

// The name a line defines: an optional wrapping of braces or parentheses
// around a run of symbols, an equals sign, and at least one further operand
// of the top level that is not a square-bracket group. A line holding a
// result mark defines nothing.
DefinedName DefinitionName(const CTString& line);

// Every distinct defined name with the lines that define it, longest names
// first (so that a longer name is handled before a shorter one inside it).
std::vector<Definition> GatherDefinitions(const std::vector<CTString>& lines);

// Replaces every occurrence of a name of two codes or more, wherever it
// stands, by one fragment reference; the text stays when the fragment list
// is full.
void EncodeLongName(CTString& line, const CodeString& name);

// Whether the name is one of the bound names of the line's calculation.
bool IsBoundName(const CTString& line, const CodeString& name);

// Replaces each occurrence of the name that no equals sign follows by
// "{" + value + "}"; with kProtectBound a name that is also a bound name is
// left alone. True when anything was replaced.
bool ReplaceName(CTString& line, const CodeString& name, const CodeString& value,
                 NameProtection protection);

// A line may grow by substitution to kSubstitutionGrowth times its length as
// read, and at least to kMinSubstitutionLimit codes. Definitions that use each
// other (x = y + 1 and y = x + 1) would otherwise double their lines with
// every cycle; at the limit a value is no longer copied in and the name stays.
constexpr uint32_t kMinSubstitutionLimit = 1U << 14;
constexpr uint32_t kSubstitutionGrowth = 16;

// Sets the line's substitution limit from its present length.
void LimitSubstitutionGrowth(CTString& line);

// Whether the value may be copied into the line in place of the name: its
// brackets balance (an unclosed one would unguard occurrences of the name
// that an equals sign guards in the definition) and the line stays within
// its substitution limit (a refusal for length is noted on the line).
bool MayCopy(CTString& line, const CodeString& name, const CodeString& value);

// Marks a self-substitution when line k itself defines the name.
void NoteSelfSubstitution(ZodEzod& calculator, uint32_t k, const CodeString& name);

// A substitution step to run instead of this library's own; tests put a
// plain reference version here to compare whole calculations against it.
using SubstitutionStepFunction = bool (*)(ZodEzod& calculator, NameProtection protection);

// One pass of substitution over all lines of the instance: definitions from
// above, then from below, then the removal of unresolved self-references.
// Marks used definitions and self-substitutions. True when a value was
// substituted. Returns early, with whatever it changed, when the stop check
// says stop.
bool SubstitutionStep(ZodEzod& calculator, NameProtection protection);

// The substitution of one cycle: a step with bound names protected and, when
// it substituted nothing and the stop check says go on, a step that replaces
// them too. The second step is left out where it could only repeat the first:
// when the first changed no line and, wherever it refused a name for being
// bound, there is no occurrence to replace. True when a value was substituted.
bool SubstituteDefinitions(ZodEzod& calculator);

}  // namespace calc
