// Every edit lies at or after the sign's position and the sign itself is
// replaced, so the scan never meets it again; each sign adds a fixed number of
// units, and the scan ends after one walk over the line.
#include "text2tex/sums_integrals.h"

#include "text2tex/operand_bounds.h"

namespace text2tex {

namespace {

constexpr char16_t kSumSign = 0x03A3;
constexpr char16_t kIntegralSign = 0x222B;

uint32_t End(const T2TString& line, uint32_t s, OperandEndMode mode) {
  return RightOperandEnd(line, s, mode);
}

// Replaces the sign at d and the blanks after it by `command` followed by the
// lower limit as a group; the blank that ended the limit stays. False when
// nothing follows the sign.
bool BraceLowerLimit(T2TString& line, uint32_t d, const char16_t* command, OperandEndMode mode) {
  const uint32_t l = line.NextToken(d + 1);
  if (l == line.Length()) return false;
  line.insert(End(line, l, mode), 1, u'}');
  line.erase(d, l - d);
  line.insert(d, command);
  return true;
}

// Braces the upper limit, the part after the command and its lower limit, as
// ^{..}; l receives the position of the "^". False when there is none.
bool BraceUpperLimit(T2TString& line, uint32_t d, uint32_t& l) {
  const uint32_t a =
      End(line, End(line, d, OperandEndMode::EndAtBlank), OperandEndMode::EndAtBlank);
  l = line.NextToken(a);
  if (l == line.Length()) return false;
  line.insert(End(line, l, OperandEndMode::EndAtBlank), 1, u'}');
  line.insert(l, u"^{");
  return true;
}

// Erases the blanks after each of the first `parts` parts of the group that
// opens at d.
void CloseUpParts(T2TString& line, uint32_t d, int parts) {
  uint32_t w = End(line, d + 1, OperandEndMode::EndAtBlank);
  for (int i = 0; i < parts; ++i) {
    if (i > 0) w = End(line, w, OperandEndMode::EndAtBlank);
    line.erase(w, line.NextToken(w) - w);
  }
}

// The Σ at d. The lower limit runs to a blank even across "=" (i=1); the
// summand runs to the next operator sign.
void ConvertSum(T2TString& line, uint32_t d) {
  if (!BraceLowerLimit(line, d, u"\\sum_{", OperandEndMode::EndAtBlankOnly)) return;
  uint32_t l = 0;
  if (!BraceUpperLimit(line, d, l)) return;
  const uint32_t s = line.NextToken(End(line, line.NextTokenAfter(l), OperandEndMode::EndAtBlank));
  if (s == line.Length()) return;
  line.insert(End(line, s, OperandEndMode::EndAtOperator), 1, u'}');
  line.insert(s, 1, u'{');
  line.insert(End(line, s, OperandEndMode::EndAtBlank), 1, u'}');
  line.insert(d, 1, u'{');
  CloseUpParts(line, d, 2);
}

bool IsDifferentialStop(char32_t u) { return u == u'd' || IsEqualsSign(u) || u == 0x2252; }

// Where the integrand starting at s ends and its differential lies. The
// integrand is the pieces up to the first one that starts with d, an equals
// sign or ≒, which is the differential; with no such piece the last piece of
// the line is the differential, and `differential` is the length when the
// integrand is one piece that runs to the end of the line.
struct IntegrandSplit {
  uint32_t integrandEnd = 0;
  uint32_t differential = 0;
  uint32_t differentialEnd = 0;
};

IntegrandSplit SplitIntegrand(const T2TString& line, uint32_t s) {
  const uint32_t n = line.Length();
  IntegrandSplit split;
  split.differentialEnd = End(line, s, OperandEndMode::EndAtDifferential);
  do {
    split.integrandEnd = split.differentialEnd;
    split.differential = line.NextToken(split.differentialEnd);
    split.differentialEnd = End(line, split.differential, OperandEndMode::EndAtDifferential);
    if (split.differential < n && IsDifferentialStop(line[split.differential])) break;
  } while (split.differentialEnd < n);
  return split;
}

// The ∫ at d: limits as for Σ, then the integrand and the differential as two
// groups.
void ConvertIntegral(T2TString& line, uint32_t d) {
  if (!BraceLowerLimit(line, d, u"\\int_{", OperandEndMode::EndAtBlank)) return;
  uint32_t l = 0;
  if (!BraceUpperLimit(line, d, l)) return;
  const uint32_t s = line.NextToken(End(line, l, OperandEndMode::EndAtBlank));
  if (s == line.Length()) return;
  const IntegrandSplit split = SplitIntegrand(line, s);
  if (split.differential == line.Length()) {
    line.push_back(u'}');
    line.insert(s, 1, u'{');
    return;
  }
  line.insert(split.differentialEnd, 1, u'}');
  line.insert(split.differential, 1, u'{');
  line.insert(split.integrandEnd, 1, u'}');
  line.insert(s, 1, u'{');
  const uint32_t integrandEnd = End(line, s, OperandEndMode::EndAtBlank);
  line.insert(End(line, line.NextToken(integrandEnd), OperandEndMode::EndAtBlank), 1, u'}');
  line.insert(d, 1, u'{');
  CloseUpParts(line, d, 3);
}

}  // namespace

void ConvertSumsAndIntegrals(T2TString& line) {
  for (uint32_t d = 0; d + 1 < line.Length(); d = line.NextTokenAfter(d)) {
    if (line[d] == kSumSign) {
      ConvertSum(line, d);
    } else if (line[d] == kIntegralSign) {
      ConvertIntegral(line, d);
    }
  }
}

}  // namespace text2tex
