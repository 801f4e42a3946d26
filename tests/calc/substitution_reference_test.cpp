// Whole calculations against the plain substitution. The plain step copies
// every value as the text its line holds at that moment, so that a value that
// took values in the same step is passed on with them inside, and names still
// in it take their values in the receiving line; the library evaluates such a
// definition first, after the definitions it uses, and passes on its number.
// On seeded random worksheets (definitions in any order, chains, cycles,
// self-references, unresolved and long names, results asked for) both must
// give the same result wherever the plain step stays within the number table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "calc/brace_tidy.h"
#include "calc/cancel.h"
#include "calc/variables.h"
#include "calc/zod_ezod.h"

namespace calc {
namespace {

// The distinct codes of a line: a name can occur only if its first code does.
class CodeSet {
 public:
  explicit CodeSet(const CTString& line) { Rebuild(line); }
  void Rebuild(const CTString& line) {
    codes_.assign(line.begin(), line.end());
    std::sort(codes_.begin(), codes_.end());
  }
  bool MayHold(const CodeString& name) const {
    return !name.empty() && std::binary_search(codes_.begin(), codes_.end(), name[0]);
  }

 private:
  std::vector<char32_t> codes_;
};

CodeString PlainValue(const std::vector<CTString>& lines, const DefinitionSite& site) {
  const CTString& line = lines[site.line];
  return line.substr(std::min<size_t>(site.valuePosition, line.size()));
}

// Line k takes the value of the definition that `choose` gives for each name
// it holds; `used` marks the definitions whose value it took.
template <typename Choose, typename MarkUsed>
bool PlainSubstituteInto(ZodEzod& calculator, const std::vector<Definition>& defs, uint32_t k,
                         NameProtection protection, Choose choose, MarkUsed used) {
  std::vector<CTString>& lines = calculator.lines;
  bool changed = false;
  CodeSet codes(lines[k]);
  for (const Definition& def : defs) {
    if (!codes.MayHold(def.name)) continue;
    const auto site = choose(def);
    if (site == def.sites.end()) continue;
    const CodeString value = PlainValue(lines, *site);
    if (!MayCopy(lines[k], def.name, value) ||
        !ReplaceName(lines[k], def.name, value, protection)) {
      continue;
    }
    used(def, site);
    NoteSelfSubstitution(calculator, k, def.name);
    codes.Rebuild(lines[k]);
    changed = true;
  }
  return changed;
}

// Empties every definition whose own name is still replaced on its right side.
void PlainRemoveUnresolvedSelfReferences(std::vector<CTString>& lines, NameProtection protection) {
  for (CTString& line : lines) {
    if (CancelRequested(line)) break;
    const DefinedName defined = DefinitionName(line);
    if (defined.name.empty() || line.find(defined.name) == CodeString::npos) continue;
    if (ReplaceName(line, defined.name, CodeString(), protection)) line.clear();
  }
}

bool PlainSubstitutionStep(ZodEzod& calculator, NameProtection protection) {
  std::vector<CTString>& lines = calculator.lines;
  const std::vector<Definition> defs = GatherDefinitions(lines);
  bool changed = false;
  for (uint32_t k = 1; k < lines.size() && !CancelRequested(calculator); ++k) {
    const auto above = [k](const Definition& def) {
      auto s = def.sites.end();
      for (auto i = def.sites.begin(); i != def.sites.end() && i->line < k; ++i) s = i;
      return s;
    };
    const auto used = [&lines](const Definition& def, auto site) {
      for (auto s = def.sites.begin(); s <= site; ++s) lines[s->line].definitionUsed = 1;
    };
    changed = PlainSubstituteInto(calculator, defs, k, protection, above, used) || changed;
  }
  for (uint32_t k = static_cast<uint32_t>(lines.size()); k-- > 0 && !CancelRequested(calculator);) {
    const auto below = [k](const Definition& def) {
      return std::find_if(def.sites.begin(), def.sites.end(),
                          [k](const DefinitionSite& s) { return s.line > k; });
    };
    const auto used = [&lines](const Definition&, auto site) {
      lines[site->line].definitionUsed = 1;
    };
    changed = PlainSubstituteInto(calculator, defs, k, protection, below, used) || changed;
  }
  PlainRemoveUnresolvedSelfReferences(lines, protection);
  if (changed) {
    for (CTString& line : lines) TidyLine(line);
  }
  return changed;
}

// Random worksheets of a few lines over a handful of names.
class RandomWorksheets {
 public:
  explicit RandomWorksheets(uint32_t seed) : random_(seed) {}

  std::u16string Next() {
    std::u16string text;
    const size_t lines = 1 + random_() % 7;
    for (size_t i = 0; i < lines; ++i) {
      if (i > 0) text += u'\n';
      text += Line();
    }
    return text;
  }

 private:
  static constexpr const char16_t* kNames[] = {u"x", u"y", u"z", u"ab", u"x_{1}", u"x_{2}", u"k"};
  static constexpr const char16_t* kNumbers[] = {u"1", u"2", u"0.5", u"3", u"10"};
  static constexpr const char16_t* kOperators[] = {u" + ", u" - ", u" \\times ", u"", u"^"};

  const char16_t* Name() { return kNames[random_() % std::size(kNames)]; }

  std::u16string Term() {
    switch (random_() % 8) {
      case 0:
        return std::u16string(u"\\frac{") + Name() + u"}{" + kNumbers[random_() % 5] + u"}";
      case 1:
        return std::u16string(u"(") + Name() + u" + 1)";
      case 2:
        return u"\\sum_{k=1}^{3}{k}";
      case 3:
        return std::u16string(u"\\sqrt{") + Name() + u"}";
      case 4:
      case 5:
        return kNumbers[random_() % std::size(kNumbers)];
      default:
        return Name();
    }
  }

  std::u16string Expression() {
    std::u16string text = Term();
    for (size_t n = random_() % 3; n > 0; --n) {
      text += kOperators[random_() % std::size(kOperators)];
      text += Term();
    }
    return text;
  }

  std::u16string Line() {
    switch (random_() % 6) {
      case 0:
        return Expression() + u" =";
      case 1: {
        // A chain of equations or a name defined by itself.
        const std::u16string name = Name();
        return name + u" = " + (random_() % 2 ? name + u" + 1" : Expression() + u" = " + name);
      }
      default:
        return std::u16string(Name()) + u" = " + Expression();
    }
  }

  std::mt19937 random_;
};

// Random worksheets built around chains: each name of a chain is defined by
// the next one, the lines in any order, with results asked for anywhere, and
// now and then a name defined twice, a chain closed into a cycle, a name
// defined by itself, a name without a definition or an integral up to a name.
class RandomChains {
 public:
  explicit RandomChains(uint32_t seed) : random_(seed) {}

  std::u16string Next() {
    std::vector<std::u16string> names(std::begin(kNames), std::end(kNames));
    std::shuffle(names.begin(), names.end(), random_);
    names.resize(2 + random_() % (names.size() - 1));
    std::vector<std::u16string> lines;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
      lines.push_back(names[i] + u" = " + Uses(names[i + 1]));
    }
    lines.push_back(names.back() + u" = " + Last(names.front()));
    for (size_t n = random_() % 3; n > 0; --n) lines.push_back(Extra(names));
    std::shuffle(lines.begin(), lines.end(), random_);
    for (size_t n = 1 + random_() % 3; n > 0; --n) {
      const auto at = static_cast<std::ptrdiff_t>(random_() % (lines.size() + 1));
      lines.insert(lines.begin() + at, Pick(names) + (random_() % 3 == 0 ? u" + 1 =" : u" ="));
    }
    std::u16string text;
    for (const std::u16string& line : lines) text += (text.empty() ? u"" : u"\n") + line;
    return text;
  }

 private:
  static constexpr const char16_t* kNames[] = {u"x", u"y", u"z", u"ab", u"x_{1}", u"x_{2}",
                                               u"k", u"w"};

  std::u16string Pick(const std::vector<std::u16string>& names) {
    return names[random_() % names.size()];
  }

  std::u16string Uses(const std::u16string& name) {
    switch (random_() % 6) {
      case 0: return name + u" \\times 2";
      case 1: return u"\\frac{" + name + u"}{2} + 1";
      case 2: return u"(" + name + u" - 1)";
      case 3: return u"\\int_{0}^{" + name + u"}{t}{dt}";
      default: return name + u" + 1";
    }
  }

  // The end of the chain: a number, or now and then its first name (a
  // cycle) or a name that nothing defines.
  std::u16string Last(const std::u16string& first) {
    switch (random_() % 10) {
      case 0: return first + u" + 1";
      case 1: return u"q + 1";
      case 2: return u"\\sum_{k=1}^{3}{k}";
      default: return std::u16string(1, static_cast<char16_t>(u'1' + random_() % 9));
    }
  }

  std::u16string Extra(const std::vector<std::u16string>& names) {
    const std::u16string name = Pick(names);
    switch (random_() % 3) {
      case 0: return name + u" = " + name + u" + 1";
      case 1: return name + u" = " + Uses(Pick(names));
      default: return name + u" = 5";
    }
  }

  std::mt19937 random_;
};

struct Result {
  std::u16string text;
  uint8_t selfSubstitution;
};

Result Calculate(const std::u16string& text, SubstitutionStepFunction step,
                 int32_t keepDefinitions = 1) {
  ZodEzod calculator;
  calculator.substitutionStep = step;
  for (const char16_t unit : text) calculator.AppendUnit(unit);
  calculator.Convert(10, 15, 10, 1, keepDefinitions, 2, 20, 1);
  return {calculator.result.Units(), calculator.selfSubstitution};
}

std::string Printable(const std::u16string& text) {
  std::string out;
  for (const char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '~';
  return out;
}

TEST(SubstitutionAgainstPlainCopies, GivesTheSameResultsOnRandomWorksheets) {
  RandomWorksheets worksheets(20261223);
  int compared = 0;
  for (int i = 0; i < 2500; ++i) {
    const std::u16string text = worksheets.Next();
    const Result plain = Calculate(text, PlainSubstitutionStep);
    if (plain.text.find(u'?') != std::u16string::npos) continue;  // the plain copies overflowed
    const Result result = Calculate(text, nullptr);
    ++compared;
    EXPECT_EQ(Printable(result.text), Printable(plain.text)) << Printable(text);
    EXPECT_EQ(result.selfSubstitution, plain.selfSubstitution) << Printable(text);
  }
  EXPECT_GT(compared, 2000);
}

TEST(SubstitutionAgainstPlainCopies, GivesTheSameResultsOnRandomChains) {
  RandomChains worksheets(20261224);
  int compared = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::u16string text = worksheets.Next();
    const int32_t keepDefinitions = i % 2;
    const Result plain = Calculate(text, PlainSubstitutionStep, keepDefinitions);
    if (plain.text.find(u'?') != std::u16string::npos) continue;  // the plain copies overflowed
    const Result result = Calculate(text, nullptr, keepDefinitions);
    ++compared;
    EXPECT_EQ(Printable(result.text), Printable(plain.text)) << Printable(text);
    EXPECT_EQ(result.selfSubstitution, plain.selfSubstitution) << Printable(text);
  }
  EXPECT_GT(compared, 1200);
}

// The plain copies nest a chain into every line, the library passes numbers:
// on a short chain both give the same lines.
TEST(SubstitutionAgainstPlainCopies, AgreeOnAChainAndItsApproximation) {
  const std::u16string chain =
      u"a = 1\nb = \\int_{0}^{a}{x}{dx}\nc = b + 1\nd = c \\times 2\nd =\nc + d =";
  const Result plain = Calculate(chain, PlainSubstitutionStep);
  EXPECT_EQ(Printable(Calculate(chain, nullptr).text), Printable(plain.text));
}

}  // namespace
}  // namespace calc
